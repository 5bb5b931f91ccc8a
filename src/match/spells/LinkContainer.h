#pragma once

// The scene's one link to the arena systems that spells reach (runes, scores, the falling-hexagon ring).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

namespace VT::Gameplay {

class LinkContainer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(LinkContainer);

public:
    // The live container of this world; none without one.
    static LinkContainer* Instance() { return _instance->Get(); }

    // Set in the scene.
    Engine::Ref<Engine::MonoBehaviour> RuneSystem;
    Engine::Ref<Engine::MonoBehaviour> ScoresManager;
    Engine::Ref<Engine::MonoBehaviour> RingHexSystemModel;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::PerWorld<Engine::Ref<LinkContainer>> _instance;
};

} // namespace VT::Gameplay
