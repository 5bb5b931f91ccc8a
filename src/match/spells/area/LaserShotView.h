#pragma once

// The laser shot on the clients: on the owner's client, the charge effects and the aim line growing with the
// charge, shortened in front of walls; on every client, the charge sound let go at the release, the beam and
// the blast scaled to the length fired, and the end of the charge effects.

#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <vector>

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class LaserShotAbility;

class LaserShotView : public Engine::MonoBehaviour {
public:
    static constexpr const char* ChargeSoundPath = "event:/PLAYER/ability/lasershot/lasershot";
    static constexpr const char* EndParameter = "end";

    // An effect that loops over a share of its particles' lives while the charge lasts.
    struct Looper {
        Engine::Ref<Engine::ParticleSystem> Particle;
        Engine::Vector2 LoopRegion{0, 1};
        // The effect's own settings, kept while the charge loops it.
        bool _loop = false;
        Engine::Vector2 _region{0, 1};

        void SetLoop();
        void Reset();
    };

    // Set by the template.
    Engine::Ref<LaserShotAbility> _laserShotAbility;
    Engine::Ref<Engine::ParticleSystem> _chargeParticles;
    Engine::Ref<Engine::ParticleSystem> _shootParticles;
    Engine::Ref<Engine::ParticleSystem> _chargeLine;
    Engine::Ref<Engine::ParticleSystem> _chargeGroundGlow;
    Engine::Ref<Engine::ParticleSystem> _blastParticles;
    Engine::Ref<Engine::ParticleSystem> _endChargeParticles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _beamParticles;
    Engine::Ref<Engine::ParticleSystem> _prewarmLine;
    int _wallMask = 0;
    std::vector<Looper> _loopers;
    Engine::Event<void()> OnStartChargeEvent;
    Engine::Event<void()> OnShootEvent;

    bool IsCharging() const { return _charging; }
    bool IsReleased() const { return _release; }

    void StartCharge();
    void Break(CastData data);
    void Shoot(float ratio, Engine::Vector3 direction);
    void EndChargeParticles();
    void UpdateBeamLength();
    // The shortest distance to a wall along the direction from any of the origins (each at the height of this
    // client's own avatar), or the whole length.
    float WallDetection(const std::vector<Engine::Vector3>& origins, Engine::Vector3 direction, float length) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialise();
    Engine::Task<> ChargeLasershotVisual();
    void PlayChargeSound();
    Engine::Transform* ChargePoint() const;

    std::vector<float> _beamParticleStartSizes;
    Engine::Ref<Engine::Transform> _castSourceTransform;
    Engine::Vector3 _castOffset;
    float _blastParticlesStartRadius = 0;
    bool _charging = false;
    bool _release = false;
    bool _subscribed = false;
    Engine::EventInstance _chargeSound;
    Engine::TaskHandle _chargeVisual;
};

} // namespace VT::Gameplay::Abilities
