#pragma once

// The look of a pooled projectile: launch, flight and end particles, trails, the flight loop and one-shot
// sounds, and the camera shake of an explosion. Set up once per pooled object and reset at every shot; it only
// follows the model's shoot, impact, reflect and destroy events and never decides anything.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AudioEmitter;
class ParticleSystem;
class TrailRenderer;
} // namespace Engine

namespace VT::Gameplay::Abilities {
class ProjectileModel;
}

namespace VT::Gameplay::View {

using Abilities::CastData;
using Abilities::DestroyData;
using Abilities::HitData;

// The loop emitter's event exists in the audio runtime.
bool LoopEventExists(const Engine::AudioEmitter& emitter);
// The cue of the loop's running instance (it plays out); stopped when the runtime does not answer with success.
void ReleaseLoop(Engine::AudioEmitter& emitter);

class ProjectileView : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view ReflectSound =
        "event:/PLAYER/ability/reflectshield/ability_reflectshield_trigger";
    static constexpr std::string_view GuardText = "Pyroblast bug happened, please notify devs ";

    bool _shakeCamera = false;
    bool _separateImpact = true;
    Engine::Event<void()> _OnShootEvent;
    Engine::Event<void()> _OnStartDestroyEvent;
    Engine::Event<void()> _OnReflectEvent;
    float _projectileParticleSystemDelay = -1;
    Engine::Ref<Engine::ParticleSystem> _projectileParticleSystem;
    Engine::Ref<Engine::ParticleSystem> _impactParticleSystem;
    Engine::Ref<Engine::ParticleSystem> _dampingParticleSystem;
    Engine::Ref<Engine::ParticleSystem> _startParticleSystem;
    std::vector<Engine::Ref<Engine::TrailRenderer>> _trailRenderers;
    std::string _impactSound;
    std::string _startSound;
    std::string _dumpingSound;
    Engine::Ref<Engine::AudioEmitter> _loopEmitter;
    float _soundPastParameterOnMiss = -1;
    float _soundPastParameterOnExplode = -1;
    float _soundPastParameterOnHit = -1;
    std::string _soundPastParameterName = "past";

    Engine::Ref<Abilities::ProjectileModel> ProjectileModel;

    virtual void OnShoot(CastData data);
    virtual void OnDestroyProjectile(DestroyData data);
    void PlayStartSound(CastData data);
    void PlayImpactSound(HitData data);
    void OnReflect();
    void ActivateTrailRenderers(bool value);
    bool ClearTaskPending() const { return _clearTask.IsRunning(); }

protected:
    // The creation set-up and the teardown; derived views extend them.
    void Awake() override;
    void OnDestroy() override;

    Engine::TaskHandle _clearTask;
    Engine::Ref<Engine::ParticleSystem> _startParticles;
    Engine::Ref<Engine::ParticleSystem> _impactParticles;
    Engine::Ref<Engine::ParticleSystem> _dampingParticles;
    Engine::Ref<Engine::ParticleSystem> _projectileParticles;

private:
    Engine::Task<> ClearProjectileEffect();
    void PlayEndEffects(const DestroyData& data);
    // The particles at the view's pose (when they live apart from it), then played.
    void PlayHere(Engine::ParticleSystem& particles, bool move);
};

// The arcane bolt: a boosted bolt changes its particles' colours, one particle's size and its loop.
class ArcaneBoltProjectileView : public ProjectileView {
public:
    struct ColorableParticle {
        Engine::Ref<Engine::ParticleSystem> Particle;
        Engine::Color DefaultColor = Engine::Color::white;
        Engine::Color PoweredUpColor = Engine::Color::white;
    };
    struct ResizableParticle {
        Engine::Ref<Engine::ParticleSystem> Particle;
        Engine::Vector3 DefaultSize = Engine::Vector3::one;
        Engine::Vector3 PoweredUpSize = Engine::Vector3::one;
    };

    std::string boostEventEmitter;
    std::string defaultEventEmitter;
    std::vector<ColorableParticle> _poweredUpParticles;
    ResizableParticle _resizeableParticle;

    void OnShoot(CastData data) override;
};

// The plain stand-alone view: no trails, no impact sound, its loop's "past" set by the view itself.
class NetProjectileView : public Engine::MonoBehaviour {
    VT_REFLECTABLE(NetProjectileView);

public:
    Engine::Ref<Engine::ParticleSystem> _projectileParticleSystem;
    float _projectileParticleSystemDelay = -1;
    Engine::Ref<Engine::ParticleSystem> _impactParticleSystem;
    Engine::Ref<Engine::ParticleSystem> _dampingParticleSystem;
    Engine::Ref<Engine::ParticleSystem> _startParticleSystem;
    std::string _startSound;
    Engine::Ref<Engine::AudioEmitter> _loopEmitter;
    std::string _dumpingSound;
    bool _shakeCamera = false;
    bool _separateImpact = true;
    Engine::Event<void()> _OnShootEvent;
    Engine::Event<void()> _OnStartDestroyEvent;
    Engine::Ref<Abilities::ProjectileModel> _projectileModel;

    virtual void OnDestroyProjectile(DestroyData data);
    void ClearProjectileEffect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnShoot(CastData data);
    void OnReflect();
};

} // namespace VT::Gameplay::View
