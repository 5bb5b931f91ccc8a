#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
class Renderer;
} // namespace Engine

namespace VT {

class JustLava;

// The blizzard's dress of the closing zone: materials, particles and objects held at their start until the
// zone first moves, then driven to their end state once.
class BlizzardEffects : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BlizzardEffects);

public:
    struct BlizzardElement {
        Engine::Ref<Engine::Renderer> Renderer;
        // A colour property rather than a float.
        bool SetColor = false;
        Engine::Color StartColor;
        Engine::Color EndColor;
        std::string PropertyName;
        float StartValue = 0;
        float EndValue = 0;
        // Seconds to the end value; 0 sets it at once.
        float Time = 0;

        void ApplyStart() const;
        void Play() const;
    };

    static BlizzardEffects* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::ParticleSystem> _blizzardVolume;
    int _qualityForEnable = 1;
    Engine::Ref<Engine::GameObject> _goForEnable;
    std::vector<Engine::Ref<Engine::GameObject>> _goEnableWithStartMove;
    std::vector<BlizzardElement> _blizzardElements;
    Engine::Ref<Engine::GameObject> _visualGroup;
    float _startPosition = -0.06F;

    bool Started() const { return _started; }
    // A developer's switch of the whole visual group.
    void EnableDisableBlizzardVisual();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPositionChanged(float height);

    Engine::Ref<JustLava> _justLava;
    bool _started = false;
    static Engine::PerWorld<Engine::Ref<BlizzardEffects>> _instance;
};

} // namespace VT
