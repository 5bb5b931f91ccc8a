/*
 * Presents the cone from the events of the ConicAbilityModel on the same object and, on a client
 * that is not the server, drives the sweep that pushes props. Start launches a coroutine that
 * waits for the model to have its owner and card, and only then caches the card's data and
 * subscribes the handlers. Each cast first moves this object to the spell's position and heading;
 * the sweep then shifts the collider in local space, so its path follows that pose. The trigger
 * callback reads the same pose for the push direction.
 */
#include "match/spells/area/ConicAbilityView.h"

#include "core/util/KLogger.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/PlayerController.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/PropsPusher.h"
#include "match/spells/SpellWaits.h"
#include "match/spells/area/ConicAbilityModel.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

void ConicAbilityView::Awake() {
    _collider = GetComponent<Engine::BoxCollider>();
    if (Engine::BoxCollider* collider = _collider.Get()) {
        // Kept off until a sweep runs, so the trigger does not push props before a cast.
        collider->setEnabled(false);
    }
    _conicAbilityModel = GetComponent<ConicAbilityModel>();
}

void ConicAbilityView::Start() {
    StartCoroutine(Initialize());
}

Engine::Task<> ConicAbilityView::Initialize() {
    co_await UntilOwnerAndCard(_conicAbilityModel);
    if (!PlayerController::Spectator()) {
        // The wait also ends when the model is gone; otherwise the coroutine would wait for an
        // owner id that can no longer arrive.
        Engine::WaitUntil ownerId([this] { return !_conicAbilityModel || _conicAbilityModel->OwnerId.Get() != 0; });
        co_await ownerId;
    }
    // Read again after the waits, since the model may have been destroyed while the coroutine was
    // suspended.
    ConicAbilityModel* model = _conicAbilityModel.Get();
    if (!model) {
        co_return;
    }
    const int wallMask = Engine::LayerMask::GetMask({"Wall"});
    for (Engine::ParticleSystem* particles : GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        if (particles->collision().enabled) {
            particles->collision().collidesWith = wallMask;
        }
    }
    _data = model->Data();
    _sourceTransform = model->CastSource();
    model->OnCast.Subscribe({this, &ConicAbilityView::OnCast});
    model->OnImpact.Subscribe({this, &ConicAbilityView::OnImpact});
    _subscribed = true;
    if (Engine::ParticleSystem* cast = _castParticle.Get()) {
        // Detached with its world pose kept, so moving this object to the spell's position in
        // OnCast does not drag the effect away from the cast source.
        cast->transform().SetParent(nullptr, true);
    }
    _physicsData = _data->GetDataModule<DataContainers::PhysicsDataModule>();
    _conicData = _data->GetDataModule<DataContainers::ConicDataModule>();
}

void ConicAbilityView::OnDestroy() {
    // Being destroyed during the waits in Initialize leaves _subscribed false, and there is then
    // nothing to remove.
    if (ConicAbilityModel* model = _conicAbilityModel.Get(); model && _subscribed) {
        model->OnCast.Unsubscribe({this, &ConicAbilityView::OnCast});
        model->OnImpact.Unsubscribe({this, &ConicAbilityView::OnImpact});
    }
}

void ConicAbilityView::OnCast(CastData data) {
    Engine::Transform* source = _sourceTransform.Get();
    const Engine::Vector3 castPoint = source ? source->position() : data.Position;
    if (!_castSound.empty()) {
        AOneShotPlayer::PlayOneShot(_castSound, castPoint);
    }
    // A zero direction has no heading to look along, so both rotations keep their previous value.
    const bool facing = data.Direction.sqrMagnitude() > 0;
    if (Engine::ParticleSystem* cast = _castParticle.Get()) {
        cast->transform().setPosition(castPoint);
        if (facing) {
            cast->transform().setRotation(Engine::Quaternion::LookRotation(data.Direction));
        }
        cast->Play();
    }
    transform().setPosition(data.Position);
    if (facing) {
        transform().setRotation(Engine::Quaternion::LookRotation(data.Direction));
    }
    ConicAbilityModel* model = _conicAbilityModel.Get();
    if (model && model->isClient() && !model->isServer()) {
        // One collider serves every sweep, so a running one is stopped before the next starts; two
        // coroutines would otherwise move the same box in turns.
        StopCoroutine(_pushPropsRoutine);
        _pushPropsRoutine = StartCoroutine(AttackProps());
    }
}

Engine::Task<> ConicAbilityView::AttackProps() {
    Engine::BoxCollider* collider = _collider.Get();
    if (!collider || !_data || !_conicData || !_physicsData) {
        co_return;
    }
    collider->setCenter(Engine::Vector3::zero);
    collider->setEnabled(true);
    const float reach = _data->MaxDistance();
    const float speed = _physicsData->Acceleration();
    // Written as a negation so that a NaN speed is caught too; the flag limits the warning to one
    // per view.
    if (!(speed > 0) && !_stallReported) {
        _stallReported = true;
        KLogger::LogWarning("ConicAbilityView: card " + _data->Id + " sweeps its props at speed " +
                            std::to_string(speed) + "; the sweep jumps to its end");
    }
    // The box is 1 deep, so taking off 0.5 puts its front face, not its centre, at 80% of the
    // reach. For a reach of 10 the centre goes from 0 to 7.5 while widening, then to 9.5 while
    // narrowing to 1, and the front face ends at 10.
    const float middle = reach * 0.8F - 0.5F;
    co_await ColliderChange(_conicData->ConicMinWidth(), _conicData->ConicMaxWidth(), 0, middle, speed);
    co_await ColliderChange(_conicData->ConicMaxWidth(), 1, middle, reach - 0.5F, speed);
    if (Engine::BoxCollider* box = _collider.Get()) {
        box->setEnabled(false);
    }
}

Engine::Task<> ConicAbilityView::ColliderChange(float fromSize, float toSize, float fromDistance, float toDistance,
                                                float speed) {
    // A very short reach can make this negative: a reach of 0.5 puts the middle at -0.1, and the
    // first stage then jumps straight to its end.
    const float duration = (toDistance - fromDistance) / speed;
    // Without a usable speed (none in the card) a stage would never move: it takes one frame at its end.
    if (!(speed > 0) || !std::isfinite(duration) || duration <= 0) {
        SetCollider(toSize, toDistance);
        co_await Engine::NextFrame();
        co_return;
    }
    float timer = 0;
    while (timer < duration) {
        // Capping the timer makes the last step land exactly on the end: with a duration of 0.1
        // and frames of 0.06, t is 0.6 and then 1.
        timer = std::min(duration, timer + Engine::Time::deltaTime());
        const float t = timer / duration;
        SetCollider(Engine::Mathf::Lerp(fromSize, toSize, t), Engine::Mathf::Lerp(fromDistance, toDistance, t));
        co_await Engine::NextFrame();
    }
}

void ConicAbilityView::SetCollider(float size, float distance) {
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setCenter({0, 0, distance});
        collider->setSize({size, SweepHeight, SweepDepth});
    }
}

void ConicAbilityView::OnTriggerEnter(Engine::Collider& other) {
    if (_pushProps && _physicsData) {
        // Every prop is pushed along the spell's forward axis, wherever in the wedge it is met.
        PropsPusher::PushIfProp(other, transform().forward() * _physicsData->ExplosionForce());
    }
}

void ConicAbilityView::OnImpact(HitData hit) {
    if (!_impactSound.empty()) {
        AOneShotPlayer::PlayOneShot(_impactSound, hit.Position);
    }
}

} // namespace VT::Gameplay::Abilities
