#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <vector>

namespace VT {

class RingHexSystemModel;

// The snowstorm of a blizzard arena: fills the band between the safe circle and the level's edge, grows
// inward while rings fall, and thunders where its strikes land. Client side; changes no match state.
class BlizzardShapeThickness : public Engine::MonoBehaviour {
public:
    static constexpr const char* ThunderEvent = "event:/AMBIENT/arena_temple_of_fire_thunder";
    // A strike nearer than this to the last one is the same strike.
    static constexpr float StrikeSpacing = 0.1F;

    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Event<void()> _onInitialize;
    Engine::Event<void()> _onPlayerCanMove;

    bool Initialized() const { return _initialized; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> SetUp();
    void StartStorm();
    void StopStorm();
    Engine::Task<> Grow();
    void UpdateThickness();

    Engine::Ref<RingHexSystemModel> _ringHex;
    bool _initialized = false;
    std::vector<Engine::ParticleSystem::Particle> _subParticles;
    Engine::Vector3 _lastPos;
    Engine::TaskHandle _growth;
};

} // namespace VT
