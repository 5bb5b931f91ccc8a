#pragma once

// The arena's ambient life, run by every peer that has it on its own: water whose transparency follows the
// closing zone's height, electric shocks on water and a flock that moves about.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Animator;
class Material;
class ParticleSystem;
} // namespace Engine

namespace VT {

// Makes the water more opaque low and clearer high, between the lowest and the highest stage of the zone.
class WaterDepth : public Engine::MonoBehaviour {
public:
    static constexpr const char* ColorProperty = "_Color";

    Engine::Color colorWithoutAlpha = Engine::Color::white;
    float startAlpha = 1;
    float endAlpha = 1;
    float min = 0;
    float max = 0;
    float range = 0;
    float current = 0;
    std::shared_ptr<Engine::Material> material;

    // 0 for a zone without height, else where the height stands from the lowest stage (1 at the highest).
    float GetNormalizedPosition(float pos) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

// Shocks on the water at random intervals.
class WaterElectric : public Engine::MonoBehaviour {
public:
    static constexpr const char* Shock = "StartShock";
    static constexpr const char* StopShock = "StopShock";

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::ParticleSystem> _particle;
    float _minDelay = 1;
    float _maxDelay = 1;

protected:
    void Start() override;

private:
    Engine::Task<> ShockLoop();
};

// A flock that flies to a new spot along z every few seconds.
class Birds : public Engine::MonoBehaviour {
public:
    // Whole seconds; the highest is never drawn unless both are equal.
    std::int32_t _minDelay = 1;
    std::int32_t _maxDelay = 1;
    float _radiusTerrain = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Fly();

    Engine::TaskHandle _routine;
};

} // namespace VT
