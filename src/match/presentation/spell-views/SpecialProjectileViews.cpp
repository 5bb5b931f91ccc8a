/*
 * Turns the events of four projectile models into effects, animation and sound. Each view looks
 * for its model on its own object, hooks handlers to the model's events and from then on mostly
 * reacts, with null checks that let it run without some of its effects or emitters. The gravity
 * well is driven by coroutines that share two flags: activation leads into a pull loop, and
 * deactivation ends that loop by clearing the active flag. The divine wave keeps flags per flight,
 * which its shoot handler must reset because the same view can be shot again.
 */
#include "match/presentation/spell-views/SpecialProjectileViews.h"

#include "core/net/NetworkPeers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "match/presentation/spell-views/ParticleRefs.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"
#include "match/spells/catalogue/Gravity.h"
#include "match/spells/projectiles/DivineWaveProjectileModel.h"
#include "match/spells/projectiles/GlobalProjectile.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"

#include <algorithm>

namespace VT::Gameplay::View {

namespace {

// Nearly nothing but not zero, so a shrunken transform still has an invertible scale.
const Engine::Vector3 Tiny{0.001F, 0.001F, 0.001F};

} // namespace

// ---- GlobalProjectileView ----

void GlobalProjectileView::Awake() {
    ProjectileView::Awake();
    _globalProjectileModel = GetComponent<Model::GlobalProjectileModel>();
    if (Model::GlobalProjectileModel* model = _globalProjectileModel.Get()) {
        model->OnMoveJoystick.Subscribe({this, &GlobalProjectileView::MoveJoystick});
        model->OnProjectileShoot.Subscribe({this, &GlobalProjectileView::OnActivate});
        model->OnProjectileDestroy.Subscribe({this, &GlobalProjectileView::OnDeactivate});
    }
}

// Mirrors Awake pair for pair: the model's events hold a pointer to this view, so a handler left
// behind would be called on a destroyed object.
void GlobalProjectileView::OnDestroy() {
    ProjectileView::OnDestroy();
    if (Model::GlobalProjectileModel* model = _globalProjectileModel.Get()) {
        model->OnMoveJoystick.Unsubscribe({this, &GlobalProjectileView::MoveJoystick});
        model->OnProjectileShoot.Unsubscribe({this, &GlobalProjectileView::OnActivate});
        model->OnProjectileDestroy.Unsubscribe({this, &GlobalProjectileView::OnDeactivate});
    }
}

void GlobalProjectileView::MoveJoystick(Engine::Vector2 input) {
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        // The input's length is capped at 1 before scaling, so direction does not matter: (0.3,
        // 0.4) has length 0.5 and gives 30, while (3, 4) has length 5 and still gives 60.
        loop->SetParameter(HomingParameter, FullHoming * std::min(input.magnitude(), 1.0F));
    }
}

void GlobalProjectileView::OnActivate(CastData /*data*/) {
    Model::GlobalProjectileModel* model = _globalProjectileModel.Get();
    if (Abilities::View::BaseProjectileTimer* timer = _timerUI.Get(); timer && model) {
        timer->StartTimer(model->Lifetime(), model->OwnerId());
    }
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        const VT::Player* my = VT::Player::My();
        // Without a local player or a model the projectile counts as someone else's and the
        // parameter is set to 0.
        const bool own = my && model && my->AsNetId() == model->OwnerId();
        loop->SetParameter(YourAlienParameter, own ? 1.0F : 0.0F);
    }
}

void GlobalProjectileView::OnDeactivate(DestroyData /*data*/) {
    if (Abilities::View::BaseProjectileTimer* timer = _timerUI.Get()) {
        timer->CloseTimer();
    }
}

// ---- GravityProjectileView ----

float GravityProjectileView::Radius() {
    // Read from the card on each call; a missing model or card gives 0 instead of failing.
    Model::GravityProjectileModel* model = _model.Get();
    const auto card = model ? model->Data() : nullptr;
    return card ? card->Radius() : 0.0F;
}

// A spectator has no side of their own, so the colour follows the owner's team: "team1" is blue
// and other teams are red. For a player it is relative: red unless the owner shares their team,
// and red too while there is no local player.
bool GravityProjectileView::IsRedColor(std::uint32_t ownerId) {
    if (PlayerController::Spectator()) {
        const std::uint32_t teamId = Team::ByPlayer(ownerId);
        for (const Engine::Ref<Team>& team : Team::Teams()) {
            if (team && team->AsNetId() == teamId) {
                return static_cast<const std::string&>(team->TeamId) != "team1";
            }
        }
        // The owner's team is not in the list, so the well is shown as hostile.
        return true;
    }
    Player* me = Player::My();
    return !me || !Team::Same(me->AsNetId(), ownerId);
}

void GravityProjectileView::Awake() {
    _model = GetComponent<Model::GravityProjectileModel>();
    if (Model::GravityProjectileModel* model = _model.Get()) {
        model->OnActivate.Subscribe({this, &GravityProjectileView::OnActivate});
        model->OnDeactivate.Subscribe({this, &GravityProjectileView::OnDeactivate});
    }
    // Created once and reused by each activation; the deactivation sends it a cue, and OnDestroy
    // releases it.
    _impactSoundEvent = AudioEvent(_impactSoundEventPath);
    // An emitter assigned beforehand wins; the one on this object is only the fallback.
    if (!_loopEmitter) {
        _loopEmitter = GetComponent<Engine::AudioEmitter>();
    }
}

void GravityProjectileView::OnDestroy() {
    if (Model::GravityProjectileModel* model = _model.Get()) {
        model->OnActivate.Unsubscribe({this, &GravityProjectileView::OnActivate});
        model->OnDeactivate.Unsubscribe({this, &GravityProjectileView::OnDeactivate});
    }
    _impactSoundEvent.Release();
}

void GravityProjectileView::OnActivate() {
    StartCoroutine(ActivateRoutine());
}

void GravityProjectileView::OnDeactivate() {
    StartDeactivation();
}

// The one gate for both ways a well can end: the model's event and the lifetime check in Update.
// _isActive alone would not do, because DeactivateRoutine leaves it true for its first 0.2 s;
// _isEnding covers that gap, so whichever call comes second is dropped and the count rises once
// per well.
void GravityProjectileView::StartDeactivation() {
    if (!_isActive || _isEnding) {
        return;
    }
    _isEnding = true;
    ++_deactivations;
    StartCoroutine(DeactivateRoutine());
}

Engine::Task<> GravityProjectileView::ActivateRoutine() {
    _startTime = Engine::Time::time();
    _isActive = true;
    _isEnding = false;
    // A well without a known owner keeps this value and gets the blue ring.
    bool red = false;
    Model::GravityProjectileModel* model = _model.Get();
    Player* owner = model ? model->Owner() : nullptr;
    if (owner) {
        red = IsRedColor(owner->AsNetId());
    }
    SetActiveIfPresent(_distanceRingRed, red);
    SetActiveIfPresent(_distanceRingBlue, !red);
    // Remembers the chosen ring, so that the deactivation flattens, stops and clears the one that
    // was shown.
    _distanceRing = red ? _distanceRingRed : _distanceRingBlue;
    // The previous deactivation left the base effect at Tiny and the ring flattened; without this
    // reset a well activated again would stay practically invisible.
    ScaleIfPresent(_baseEffect, Engine::Vector3::one);
    ScaleIfPresent(_distanceRing, Engine::Vector3::one);
    PlayIfPresent(_startEffect);
    PlayIfPresent(_baseEffect);
    PlayIfPresent(_distanceRing);
    if (Engine::AudioEmitter* loop = _loopEmitter.Get(); loop && LoopEventExists(*loop)) {
        loop->Stop();
        loop->Play();
    }
    Player* me = Player::My();
    // The impact sound is skipped only when the local player and the owner are both known and on
    // the same team. Opponents hear it, and so does a peer without a local player.
    if (!(me && owner && Team::Same(me->AsNetId(), owner->AsNetId()))) {
        _impactSoundEvent.Stop(true);
        _impactSoundEvent.Play(transform().position());
    }
    // The pull starts half a second after the effects. If the well is ended 0.1 s in, _isActive
    // falls at about 0.3 s, so the loop finds it false and makes no pass.
    co_await Engine::WaitForSeconds(0.5);
    StartCoroutine(PullRoutine());
}

// Runs a pass about every 0.1 s until _isActive falls, so props are still pulled during the first
// 0.2 s of the ending. The centre and radius are read anew in each pass.
Engine::Task<> GravityProjectileView::PullRoutine() {
    while (_isActive) {
        const Engine::Vector3 centre = transform().position();
        for (Engine::Collider* collider : Engine::Physics::OverlapSphere(centre, Radius())) {
            if (!collider || !collider->CompareTag(PropTag)) {
                continue;
            }
            const Engine::Vector3 prop = collider->transform().position();
            // The offset is not normalized, so the force grows with distance: at the default 25 a
            // prop 2 units away gets 50 and one at 0.5 gets 12.5. A prop without a rigidbody is
            // not pulled but can still be swallowed.
            if (Engine::Rigidbody* body = collider->attachedRigidbody()) {
                body->AddForce((centre - prop) * _propGravityForce);
            }
            // A swallowed prop takes a second to shrink and may be found by several more passes;
            // the list keeps them from starting another tween on it.
            const bool swallowed = std::any_of(_destroyedProps.begin(), _destroyedProps.end(),
                                               [collider](const auto& known) { return known.Get() == collider; });
            if (!swallowed && Engine::Vector3::Distance(centre, prop) < _distanceToDestroyProp) {
                _destroyedProps.emplace_back(collider);
                // Held as a Ref because the callback runs a second later, when the object may
                // already be gone.
                Engine::Ref<Engine::GameObject> object = &collider->gameObject();
                Engine::Tweens::ScaleTo(collider->transform(), Tiny, 1.0F)->OnComplete([object] {
                    if (Engine::GameObject* gone = object.Get()) {
                        gone->SetActive(false);
                    }
                });
            }
        }
        co_await Engine::WaitForSeconds(0.1);
    }
}

// The base swells for 0.3 s and shrinks for 0.4 s, so the tweens are over at about 0.7 s.
// Meanwhile the end effect starts at 0.2 s, and the final clearing comes at 1.0 s, after the
// shrinking has finished.
Engine::Task<> GravityProjectileView::DeactivateRoutine() {
    if (!_isActive) {
        co_return;
    }
    _impactSoundEvent.TriggerCue();
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::ParticleSystem* base = _baseEffect.Get()) {
        auto grow = Engine::Tweens::ScaleTo(base->transform(), Engine::Vector3{1.4F, 1.4F, 1.4F}, 0.3F);
        grow->SetEase(Engine::Ease::OutQuad);
        auto shrink = Engine::Tweens::ScaleTo(base->transform(), Tiny, 0.4F);
        shrink->SetEase(Engine::Ease::InQuad);
        sequence->Append(grow);
        sequence->Append(shrink);
    } else {
        sequence->AppendInterval(0.3F);
    }
    if (Engine::ParticleSystem* ring = _distanceRing.Get()) {
        // Height stays at 1, so the ring closes in towards its centre. It is joined, not appended,
        // to run beside the base's shrink of equal length.
        auto flatten = Engine::Tweens::ScaleTo(ring->transform(), Engine::Vector3{0.001F, 1, 0.001F}, 0.4F);
        flatten->SetEase(Engine::Ease::InQuad);
        sequence->Join(flatten);
    }
    co_await Engine::WaitForSeconds(0.2);
    if (Engine::ParticleSystem* base = _baseEffect.Get()) {
        base->Stop();
    }
    PlayIfPresent(_endEffect);
    // Ends PullRoutine at its next check; from here on StartDeactivation refuses through this flag
    // as well.
    _isActive = false;
    co_await Engine::WaitForSeconds(0.8);
    if (Engine::ParticleSystem* ring = _distanceRing.Get()) {
        ring->Stop();
    }
    ClearIfPresent(_startEffect);
    ClearIfPresent(_baseEffect);
    ClearIfPresent(_distanceRing);
}

// Fallback on a client for a well whose end has not been reported: once the local clock has passed
// the model's lifetime, the view ends it itself. An event arriving afterwards is dropped by
// StartDeactivation.
void GravityProjectileView::Update() {
    Model::GravityProjectileModel* model = _model.Get();
    if (model && NetworkPeers::IsClientActive() && _isActive && !_isEnding &&
        Engine::Time::time() - _startTime > model->LifeTime()) {
        StartDeactivation();
    }
}

// ---- IcePathProjectileView ----

void IcePathProjectileView::Awake() {
    _model = GetComponent<Abilities::IcePathProjectileModel>();
    if (Abilities::IcePathProjectileModel* model = _model.Get()) {
        model->OnProjectileShoot.Subscribe({this, &IcePathProjectileView::OnShoot});
        model->OnProjectileDestroy.Subscribe({this, &IcePathProjectileView::OnEnd});
        model->OnProjectileImpact.Subscribe({this, &IcePathProjectileView::PlayImpactSound});
    }
}

void IcePathProjectileView::OnDestroy() {
    End();
}

void IcePathProjectileView::OnShoot(CastData /*data*/) {
    OnShootEvent.Invoke();
    if (Engine::AudioEmitter* loop = _loopEmitter.Get(); loop && LoopEventExists(*loop)) {
        loop->Stop();
        loop->Play();
    }
}

void IcePathProjectileView::OnEnd(DestroyData /*data*/) {
    End();
}

// Shared by the model's destroy event and the view's own destruction, so the loop is released and
// listeners are told whichever way the path ends.
void IcePathProjectileView::End() {
    if (Engine::AudioEmitter* loop = _loopEmitter.Get()) {
        ReleaseLoop(*loop);
    }
    OnDestroyEvent.Invoke();
}

void IcePathProjectileView::PlayImpactSound(HitData data) {
    // Without a configured path the hit is silent. The sound is placed at the hit, not at the
    // view.
    if (!_impactSound.empty()) {
        AOneShotPlayer::PlayOneShot(_impactSound, data.Position);
    }
}

// ---- DivineWaveProjectileView ----

void DivineWaveProjectileView::Start() {
    _damageImpactSound = AudioEvent(_damageImpactSoundPath);
    _healImpactSound = AudioEvent(_healImpactSoundPath);
    if (!_emitter) {
        _emitter = GetComponent<Engine::AudioEmitter>();
    }
    _divineWaveProjectileModel = GetComponent<Abilities::DivineWaveProjectileModel>();
    if (Abilities::DivineWaveProjectileModel* model = _divineWaveProjectileModel.Get()) {
        model->OnProjectileImpact.Subscribe({this, &DivineWaveProjectileView::OnImpact});
        model->OnProjectileDestroy.Subscribe({this, &DivineWaveProjectileView::DestroyProjectile});
        model->OnMoveToBack.Subscribe({this, &DivineWaveProjectileView::MoveToBack});
    }
    // The body stays hidden until OnShoot shows it; HideAfter hides it again after the wave's end.
    if (Engine::GameObject* body = _viewObject.Get()) {
        body->SetActive(false);
    }
}

void DivineWaveProjectileView::OnDestroy() {
    if (Abilities::DivineWaveProjectileModel* model = _divineWaveProjectileModel.Get()) {
        model->OnProjectileImpact.Unsubscribe({this, &DivineWaveProjectileView::OnImpact});
        model->OnProjectileDestroy.Unsubscribe({this, &DivineWaveProjectileView::DestroyProjectile});
        model->OnMoveToBack.Unsubscribe({this, &DivineWaveProjectileView::MoveToBack});
    }
    _damageImpactSound.Release();
    _healImpactSound.Release();
    ProjectileView::OnDestroy();
}

void DivineWaveProjectileView::OnShoot(CastData data) {
    if (Engine::GameObject* body = _viewObject.Get()) {
        // Undoes the turn that Update gave the body on the last flight's way back.
        body->transform().setLocalRotation(Engine::Quaternion::identity);
        body->SetActive(true);
    }
    _isActivated = false;
    _moveToBack = false;
    // A hide from the previous flight may still be waiting. If the wave is shot again 0.1 s after
    // its end, that task would otherwise hide the new body 0.2 s into its flight.
    if (_clearTask.IsRunning()) {
        StopCoroutine(_clearTask);
    }
    _clearTask = {};
    for (const Engine::Ref<Engine::TrailRenderer>& trail : _trails) {
        if (Engine::TrailRenderer* renderer = trail.Get()) {
            // Points kept from the last flight would draw a streak from its end to the new
            // starting place.
            renderer->Clear();
            renderer->setTime(0);
            renderer->setTime(0.3F);
        }
    }
    if (Engine::Animator* animator = _animatorController.Get()) {
        // Starts the animator afresh, so the last flight's state does not carry over into the
        // transformation.
        animator->Rebind();
        animator->Play(TransformationState);
    }
    ProjectileView::OnShoot(data);
}

// Only damage activates the wave, and OnActivate fires once per flight. For the hits heal, damage,
// damage, heal, the first is silent, the second fires OnActivate and plays the damage sound, the
// third only plays that sound, and the last plays the heal sound.
void DivineWaveProjectileView::OnImpact(HitData data) {
    if (data.IsHealImpact) {
        if (_isActivated) {
            _healImpactSound.Play(transform().position());
        }
        return;
    }
    if (!_isActivated) {
        _isActivated = true;
        OnActivate.Invoke();
    }
    _damageImpactSound.Play(transform().position());
}

// The flag set here makes Update turn the body and changes how DestroyProjectile treats the
// emitter. The event raised at the end is the view's own, not the model's event of the same name
// that led here.
void DivineWaveProjectileView::MoveToBack() {
    _moveToBack = true;
    if (Engine::Animator* animator = _animatorController.Get()) {
        animator->Play(HealState);
    }
    PlayIfPresent(_healParticle);
    OnMoveToBack.Invoke();
}

// Only turns the body towards its owner on the way back; the position is not touched here.
void DivineWaveProjectileView::Update() {
    if (!_moveToBack) {
        return;
    }
    Engine::GameObject* body = _viewObject.Get();
    Abilities::DivineWaveProjectileModel* model = _divineWaveProjectileModel.Get();
    Player* owner = model ? model->Owner() : nullptr;
    if (body && owner) {
        body->transform().LookAt(owner->transform());
    }
}

void DivineWaveProjectileView::DestroyProjectile(DestroyData data) {
    // A wave that had turned back leaves its emitter alone; one that ends on the way out stops it.
    if (_moveToBack) {
        _moveToBack = false;
    } else if (Engine::AudioEmitter* emitter = _emitter.Get()) {
        emitter->Stop();
    }
    Engine::Animator* animator = _animatorController.Get();
    // Without a hit the attack animation closes the flight. With one, the heal particles are
    // removed at once, including those already in the air, and the animator is told to leave the
    // healing.
    if (!data.Hit) {
        if (animator) {
            animator->Play(AttackState);
        }
    } else {
        if (Engine::ParticleSystem* heal = _healParticle.Get()) {
            heal->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        if (animator) {
            animator->SetTrigger(StopHealTrigger);
        }
    }
    // The handle is kept so that a new shot within the delay can cancel the hide.
    _clearTask = StartCoroutine(HideAfter(HideDelay));
    PlayIfPresent(_divineImpact);
}

Engine::Task<> DivineWaveProjectileView::HideAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    _clearTask = {};
    if (Engine::GameObject* body = _viewObject.Get()) {
        body->SetActive(false);
    }
}

} // namespace VT::Gameplay::View
