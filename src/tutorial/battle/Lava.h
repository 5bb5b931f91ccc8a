#pragma once

// Marks the tutorial battle's lava: its object is published for the hints that keep it visible.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

namespace Engine {
class GameObject;
}

namespace VT::Tutorial {

class Lava : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Lava);

public:
    static Engine::GameObject* Instance() { return _instance->Get(); }

    // Marks the zone of the tutorial battle: the one built now and every one its template builds later.
    static void MarkArenaZone();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::PerWorld<Engine::Ref<Engine::GameObject>> _instance;
};

} // namespace VT::Tutorial
