/*
 * Drives projectile particles, trails, sounds and camera shake from the model's events. Awake
 * subscribes and detaches the particles that must outlive or stay behind the flight; a shot then
 * cleans up after the previous one and starts the flight look, and the destroy event plays the end
 * effects and may schedule a delayed clear. Since one object serves many shots, whatever an ending
 * changes has to be restored by the next shot. The arcane bolt adjusts its look first and then
 * runs the shared shot, while the stand-alone view repeats the cycle with its own simpler rules.
 */
#include "match/presentation/spell-views/ProjectileView.h"

#include "core/scene/TransformExtensions.h"
#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/presentation/camera/CameraShaker.h"
#include "match/presentation/spell-views/ParticleRefs.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/projectiles/ArcaneBoltAbility.h"
#include "match/spells/projectiles/ProjectileModel.h"

#include <exception>

namespace VT::Gameplay::View {

namespace {

// A field left at -1 counts as not set, so 0 is a real value: a delay of 0 still schedules a clear
// and a sound parameter of 0 is still sent.
bool IsSet(float value) {
    return !CommonExtensions::Approximately(value, -1.0F);
}

void Detach(const Engine::Ref<Engine::ParticleSystem>& particles) {
    if (Engine::ParticleSystem* system = particles.Get()) {
        system->transform().SetParent(nullptr, true);
    }
}

void Shake(const Engine::Vector3& position, const Engine::Ref<Abilities::ProjectileModel>& model) {
    Abilities::ProjectileModel* projectile = model.Get();
    CameraShaker* shaker = CameraShaker::Instance();
    if (!projectile || !shaker) {
        return;
    }
    // A projectile without card data still shakes the camera, with an empty id.
    const auto card = projectile->Data();
    shaker->Shake(position, card ? card->Id : std::string());
}

} // namespace

bool LoopEventExists(const Engine::AudioEmitter& emitter) {
    return Engine::AudioSystem::HasEvent(emitter.eventPath());
}

void ReleaseLoop(Engine::AudioEmitter& emitter) {
    if (emitter.instance().TriggerCue() != Engine::AudioResult::Ok) {
        emitter.Stop();
    }
}

// ---- ProjectileView ----

void ProjectileView::Awake() {
    ProjectileModel = GetComponent<Abilities::ProjectileModel>();
    // The handlers work on these copies, so changing the public particle fields after Awake has no
    // effect on later shots.
    _startParticles = _startParticleSystem;
    _impactParticles = _impactParticleSystem;
    _dampingParticles = _dampingParticleSystem;
    _projectileParticles = _projectileParticleSystem;
    if (Abilities::ProjectileModel* model = ProjectileModel.Get()) {
        model->OnProjectileShoot.Subscribe({this, &ProjectileView::OnShoot});
        model->OnProjectileShoot.Subscribe({this, &ProjectileView::PlayStartSound});
        model->OnProjectileDestroy.Subscribe({this, &ProjectileView::OnDestroyProjectile});
        model->OnProjectileImpact.Subscribe({this, &ProjectileView::PlayImpactSound});
        model->OnReflect.Subscribe({this, &ProjectileView::OnReflect});
    }
    Detach(_startParticles);
    // The start burst is detached in any case, since it stays at the launch point. Impact and
    // damping particles that remain attached already follow the projectile, which is why
    // PlayEndEffects passes this same flag to PlayHere as its move argument.
    if (_separateImpact) {
        Detach(_impactParticles);
        Detach(_dampingParticles);
    }
    ActivateTrailRenderers(false);
}

void ProjectileView::OnDestroy() {
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        loop->Stop();
    }
    // Mirrors the subscriptions in Awake: a handler added there needs its removal here, or the
    // model would go on calling a destroyed view.
    if (Abilities::ProjectileModel* model = ProjectileModel.Get()) {
        model->OnProjectileShoot.Unsubscribe({this, &ProjectileView::OnShoot});
        model->OnProjectileShoot.Unsubscribe({this, &ProjectileView::PlayStartSound});
        model->OnProjectileDestroy.Unsubscribe({this, &ProjectileView::OnDestroyProjectile});
        model->OnProjectileImpact.Unsubscribe({this, &ProjectileView::PlayImpactSound});
        model->OnReflect.Unsubscribe({this, &ProjectileView::OnReflect});
    }
}

void ProjectileView::PlayHere(Engine::ParticleSystem& particles, bool move) {
    if (move) {
        particles.transform().setPosition(transform().position());
        particles.transform().setRotation(transform().rotation());
    }
    particles.Play();
}

void ProjectileView::OnShoot(CastData /*data*/) {
    // A pooled projectile can be shot again before the last shot's delayed clear has run. Left
    // running, that clear would switch off the flight particles in the middle of the new flight.
    if (_clearTask.IsRunning()) {
        StopCoroutine(_clearTask);
    }
    _clearTask = {};
    _OnShootEvent.Invoke();
    if (Engine::ParticleSystem* start = _startParticles.Get()) {
        PlayHere(*start, true);
    }
    ActivateTrailRenderers(true);
    // Leftovers of the previous ending are wiped, or they would still show while the new shot
    // flies.
    ClearIfPresent(_impactParticles);
    ClearIfPresent(_dampingParticles);
    if (Engine::ParticleSystem* flight = _projectileParticles.Get()) {
        // ClearProjectileEffect may have switched this object off after the last shot, so it has
        // to be active again before it plays.
        flight->gameObject().SetActive(true);
        flight->Play();
    }
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        // Leaves the whole method, so a step that every shot needs has to go above the loop
        // handling.
        if (!LoopEventExists(*loop)) {
            return;
        }
        loop->Stop();
        loop->Play();
    }
}

void ProjectileView::PlayStartSound(CastData /*data*/) {
    if (!_startSound.empty()) {
        AOneShotPlayer::PlayOneShot(_startSound, transform().position());
    }
}

void ProjectileView::PlayImpactSound(HitData data) {
    if (!_impactSound.empty()) {
        // Uses the hit's own position, which may differ from where the view stands.
        AOneShotPlayer::PlayOneShot(_impactSound, data.Position);
    }
}

void ProjectileView::OnReflect() {
    AOneShotPlayer::PlayOneShot(std::string(ReflectSound), transform().position());
    _OnReflectEvent.Invoke();
}

void ProjectileView::ActivateTrailRenderers(bool value) {
    for (const Engine::Ref<Engine::TrailRenderer>& trail : _trailRenderers) {
        if (Engine::TrailRenderer* renderer = trail.Get()) {
            renderer->setEnabled(value);
        }
    }
}

void ProjectileView::PlayEndEffects(const DestroyData& data) {
    Engine::AudioEmitter* loop = _loopEmitter.Get();
    if (data.Explode) {
        if (Engine::ParticleSystem* impact = _impactParticles.Get()) {
            PlayHere(*impact, _separateImpact);
        }
        if (_shakeCamera) {
            Shake(transform().position(), ProjectileModel);
        }
        if (loop) {
            // A hit value wins over the explode value, and an unset one falls through: with on-hit
            // at -1 and on-explode at 0.5, a hit sends 0.5. With both unset the parameter stays as
            // it was. It is set before the release so that the loop's tail plays with it.
            if (data.Hit && IsSet(_soundPastParameterOnHit)) {
                loop->SetParameter(_soundPastParameterName, _soundPastParameterOnHit);
            } else if (IsSet(_soundPastParameterOnExplode)) {
                loop->SetParameter(_soundPastParameterName, _soundPastParameterOnExplode);
            }
            ReleaseLoop(*loop);
        }
    } else {
        if (loop) {
            if (IsSet(_soundPastParameterOnMiss)) {
                loop->SetParameter(_soundPastParameterName, _soundPastParameterOnMiss);
            }
            ReleaseLoop(*loop);
        }
        if (!_dumpingSound.empty()) {
            AOneShotPlayer::PlayOneShot(_dumpingSound, transform().position());
        }
    }
    // Runs after both branches, so an explosion shows the damping particles as well as the impact.
    if (Engine::ParticleSystem* damping = _dampingParticles.Get()) {
        PlayHere(*damping, _separateImpact);
    }
}

void ProjectileView::OnDestroyProjectile(DestroyData data) {
    // With the delay unset no clear is scheduled, and the flight particles' object stays active
    // after the projectile ends.
    if (IsSet(_projectileParticleSystemDelay)) {
        _clearTask = StartCoroutine(ClearProjectileEffect());
    }
    ActivateTrailRenderers(false);
    // An exception from the effects is logged and goes no further, so the destroy event below is
    // still raised for its listeners.
    try {
        PlayEndEffects(data);
    } catch (const std::exception& error) {
        KLogger::LogError(std::string(GuardText) + error.what());
    }
    _OnStartDestroyEvent.Invoke();
}

Engine::Task<> ProjectileView::ClearProjectileEffect() {
    co_await Engine::WaitForSeconds(_projectileParticleSystemDelay);
    if (Engine::ParticleSystem* flight = _projectileParticles.Get()) {
        flight->gameObject().SetActive(false);
    }
    // Drops the finished task's handle, leaving nothing for the next shot to stop.
    _clearTask = {};
}

// ---- ArcaneBoltProjectileView ----

void ArcaneBoltProjectileView::OnShoot(CastData data) {
    // Without a model, or with an ability of another type, the bolt counts as not boosted and gets
    // its default look.
    auto* bolt = ProjectileModel ? dynamic_cast<Abilities::ArcaneBoltAbility*>(ProjectileModel->Ability()) : nullptr;
    const bool boosted = bolt && bolt->IsBoosted();
    // Both looks are written at every shot, because a pooled bolt may still carry the colours,
    // size and loop of a boosted one.
    for (const ColorableParticle& entry : _poweredUpParticles) {
        if (Engine::ParticleSystem* particles = entry.Particle.Get()) {
            ParticleSystemExtensions::SetStartColor(*particles, boosted ? entry.PoweredUpColor : entry.DefaultColor);
        }
    }
    if (Engine::ParticleSystem* particles = _resizeableParticle.Particle.Get()) {
        particles->transform().setLocalScale(boosted ? _resizeableParticle.PoweredUpSize
                                                     : _resizeableParticle.DefaultSize);
    }
    // The path has to be chosen before the base call, which checks that this event exists and then
    // starts the loop.
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        loop->setEventPath(boosted ? boostEventEmitter : defaultEventEmitter);
    }
    ProjectileView::OnShoot(data);
}

// ---- NetProjectileView ----

VT_DESCRIBE(NetProjectileView) {
    // OnDestroyProjectile schedules this method by its name as a string, so a rename has to change
    // both places.
    VT_METHOD(ClearProjectileEffect);
}

void NetProjectileView::Awake() {
    _projectileModel = GetComponent<Abilities::ProjectileModel>();
    if (Abilities::ProjectileModel* model = _projectileModel.Get()) {
        model->OnProjectileShoot.Subscribe({this, &NetProjectileView::OnShoot});
        model->OnProjectileDestroy.Subscribe({this, &NetProjectileView::OnDestroyProjectile});
        model->OnReflect.Subscribe({this, &NetProjectileView::OnReflect});
    }
    Detach(_startParticleSystem);
    // The same flag decides in OnDestroyProjectile whether the pose is copied: attached particles
    // move with the view and need no placing.
    if (_separateImpact) {
        Detach(_impactParticleSystem);
        Detach(_dampingParticleSystem);
    }
}

void NetProjectileView::OnDestroy() {
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        loop->Stop();
    }
    if (Abilities::ProjectileModel* model = _projectileModel.Get()) {
        model->OnProjectileShoot.Unsubscribe({this, &NetProjectileView::OnShoot});
        model->OnProjectileDestroy.Unsubscribe({this, &NetProjectileView::OnDestroyProjectile});
        model->OnReflect.Unsubscribe({this, &NetProjectileView::OnReflect});
    }
}

void NetProjectileView::OnShoot(CastData /*data*/) {
    _OnShootEvent.Invoke();
    if (Engine::ParticleSystem* start = _startParticleSystem.Get()) {
        start->transform().setPosition(transform().position());
        start->transform().setRotation(transform().rotation());
        start->Play();
    }
    ClearIfPresent(_impactParticleSystem);
    ClearIfPresent(_dampingParticleSystem);
    // Switching off and on takes the object through a full deactivation and leaves it active
    // whatever the last clear did; on a client that clear switches it off. The flight particles
    // and the loop start only afterwards, so the switch cannot cut them short.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (Engine::ParticleSystem* flight = _projectileParticleSystem.Get()) {
        flight->Play();
    }
    // Stopped first, so a loop still sounding from the last shot starts over.
    if (Engine::AudioEmitter* loop = _loopEmitter.Get(); loop && LoopEventExists(*loop)) {
        loop->Stop();
        loop->SetParameter("past", 1);
        loop->Play();
        // The emitter makes its instance at its first start: the value holds from the first shot on.
        loop->SetParameter("past", 1);
    }
    if (!_startSound.empty()) {
        AOneShotPlayer::PlayOneShot(_startSound, transform().position());
    }
}

void NetProjectileView::OnReflect() {
    AOneShotPlayer::PlayOneShot(std::string(ProjectileView::ReflectSound), transform().position());
}

void NetProjectileView::OnDestroyProjectile(DestroyData data) {
    try {
        Engine::AudioEmitter* loop = _loopEmitter.Get();
        if (data.Explode) {
            if (Engine::ParticleSystem* impact = _impactParticleSystem.Get()) {
                if (_separateImpact) {
                    impact->transform().setPosition(transform().position());
                    impact->transform().setRotation(transform().rotation());
                }
                impact->Play();
            }
            if (_shakeCamera) {
                Shake(transform().position(), _projectileModel);
            }
            if (loop) {
                // Only a hit moves the parameter to 0; an explosion without one is released with
                // the 1 set at the shot.
                if (data.Hit) {
                    loop->SetParameter("past", 0);
                }
                ReleaseLoop(*loop);
            }
        } else {
            if (loop) {
                // A projectile that ends without exploding cuts its loop at once instead of
                // releasing it through the cue.
                loop->Stop();
            }
            if (!_dumpingSound.empty()) {
                AOneShotPlayer::PlayOneShot(_dumpingSound, transform().position());
            }
        }
        if (Engine::ParticleSystem* damping = _dampingParticleSystem.Get()) {
            if (_separateImpact) {
                damping->transform().setPosition(transform().position());
                damping->transform().setRotation(transform().rotation());
            }
            damping->Play();
        }
    } catch (const std::exception& error) {
        KLogger::LogError(std::string(ProjectileView::GuardText) + error.what());
    }
    // Stands outside the try block together with the event, so a failing effect prevents neither
    // the clean-up nor the notification.
    Invoke("ClearProjectileEffect", _projectileParticleSystemDelay);
    _OnStartDestroyEvent.Invoke();
}

void NetProjectileView::ClearProjectileEffect() {
    if (Engine::ParticleSystem* flight = _projectileParticleSystem.Get()) {
        flight->Stop();
        flight->Clear();
    }
    const Abilities::ProjectileModel* model = _projectileModel.Get();
    // The server keeps the object active and loses only the particles; elsewhere, or with no
    // model, the whole object goes off until OnShoot switches it on again.
    if (!model || !model->isServer()) {
        gameObject().SetActive(false);
    }
}

} // namespace VT::Gameplay::View
