#pragma once

// Projectiles whose look goes beyond launch, flight and end: the gravity well that pulls and swallows loose
// props, the ice path's wave with its impact sound, and the divine wave that flies out, turns and comes back.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/presentation/spell-views/ProjectileView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Collider;
class GameObject;
} // namespace Engine

namespace VT::Gameplay::Model {
class GlobalProjectileModel;
class GravityProjectileModel;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities::View {
class BaseProjectileTimer;
}

namespace VT::Gameplay::Abilities {
class DivineWaveProjectileModel;
class IcePathProjectileModel;
} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::View {

// The steerable projectile: its lifetime countdown, and its homing loop that rises with the steering.
class GlobalProjectileView : public ProjectileView {
public:
    static constexpr const char* HomingParameter = "homing";
    static constexpr const char* YourAlienParameter = "your_alien";
    // The homing parameter at full steering.
    static constexpr float FullHoming = 60;

    Engine::Ref<Abilities::View::BaseProjectileTimer> _timerUI;

    void MoveJoystick(Engine::Vector2 input);
    void OnActivate(CastData data);
    void OnDeactivate(DestroyData data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Model::GlobalProjectileModel> _globalProjectileModel;
};

class GravityProjectileView : public Engine::MonoBehaviour {
public:
    static constexpr const char* PropTag = "Prop";

    Engine::Ref<Engine::ParticleSystem> _startEffect;
    Engine::Ref<Engine::ParticleSystem> _baseEffect;
    Engine::Ref<Engine::ParticleSystem> _endEffect;
    Engine::Ref<Engine::ParticleSystem> _distanceRingRed;
    Engine::Ref<Engine::ParticleSystem> _distanceRingBlue;
    Engine::Ref<Engine::ParticleSystem> _distanceRing;
    Engine::Ref<Engine::AudioEmitter> _loopEmitter;
    std::string _impactSoundEventPath;
    AudioEvent _impactSoundEvent;
    float _propGravityForce = 25;
    float _distanceToDestroyProp = 0.8F;

    // The card's radius.
    float Radius();
    bool IsActive() const { return _isActive; }
    // Red for an enemy's well (a spectator sees team "team1" friendly).
    static bool IsRedColor(std::uint32_t ownerId);
    // Deactivations started in this view's life: one per well, however its end arrives.
    int DeactivationCount() const { return _deactivations; }

    void OnActivate();
    void OnDeactivate();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> ActivateRoutine();
    Engine::Task<> PullRoutine();
    Engine::Task<> DeactivateRoutine();
    void StartDeactivation();

    Engine::Ref<Model::GravityProjectileModel> _model;
    bool _isActive = false;
    // A deactivation of the current well has begun: the client fallback starts no second one.
    bool _isEnding = false;
    float _startTime = 0;
    std::vector<Engine::Ref<Engine::Collider>> _destroyedProps;
    int _deactivations = 0;
};

class IcePathProjectileView : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnShootEvent;
    Engine::Event<void()> OnDestroyEvent;
    Engine::Ref<Engine::AudioEmitter> _loopEmitter;
    std::string _impactSound;

    void OnShoot(CastData data);
    void PlayImpactSound(HitData data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEnd(DestroyData data);
    void End();

    Engine::Ref<Abilities::IcePathProjectileModel> _model;
};

class DivineWaveProjectileView : public ProjectileView {
public:
    static constexpr const char* TransformationState = "DivineTransformation";
    static constexpr const char* AttackState = "DivineAttack";
    static constexpr const char* HealState = "HealTransformation";
    static constexpr const char* StopHealTrigger = "StopHeal";
    // The body hides this long after the wave's end.
    static constexpr float HideDelay = 0.3F;

    Engine::Ref<Engine::Animator> _animatorController;
    Engine::Ref<Engine::ParticleSystem> _divineImpact;
    Engine::Ref<Engine::ParticleSystem> _healParticle;
    Engine::Ref<Engine::GameObject> _viewObject;
    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnMoveToBack;
    std::vector<Engine::Ref<Engine::TrailRenderer>> _trails;
    std::string _damageImpactSoundPath;
    std::string _healImpactSoundPath;
    AudioEvent _damageImpactSound;
    AudioEvent _healImpactSound;
    Engine::Ref<Engine::AudioEmitter> _emitter;

    bool IsActivated() const { return _isActivated; }
    bool MovingBack() const { return _moveToBack; }

    void OnShoot(CastData data) override;
    void OnImpact(HitData data);
    void MoveToBack();
    void DestroyProjectile(DestroyData data);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> HideAfter(float delay);

    Engine::Ref<Abilities::DivineWaveProjectileModel> _divineWaveProjectileModel;
    bool _isActivated = false;
    bool _moveToBack = false;
};

} // namespace VT::Gameplay::View
