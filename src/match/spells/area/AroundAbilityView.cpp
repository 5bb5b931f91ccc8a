/*
 * Follows the model's events on clients. Initialize waits until the model can supply its owner,
 * card and cast point, caches what the handlers need and subscribes last, so no handler runs with
 * unset values. OnActivate and OnDeactivate then switch the flag that lets LateUpdate move the
 * effects.
 */
#include "match/spells/area/AroundAbilityView.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/PropsPusher.h"
#include "match/spells/SpellWaits.h"
#include "match/spells/area/AroundAbilityModel.h"

namespace VT::Gameplay::Abilities {

void AroundAbilityView::Start() {
    _aroundAbility = GetComponent<AroundAbilityModel>();
    if (_aroundAbility && _aroundAbility->isClient()) {
        StartCoroutine(Initialize());
    }
}

Engine::Task<> AroundAbilityView::Initialize() {
    co_await UntilOwnerAndCard(_aroundAbility);
    // Like the waits before it, this one also ends when the model is gone, hence the null check
    // that follows.
    Engine::WaitUntil source([this] { return !_aroundAbility || _aroundAbility->CastSource() != nullptr; });
    co_await source;
    AroundAbilityModel* model = _aroundAbility.Get();
    if (!model) {
        co_return;
    }
    _abilityTransform = model->CastSource();
    _radius = model->Data()->Radius();
    const auto* physics = model->Data()->GetDataModule<DataContainers::PhysicsDataModule>();
    _force = physics ? physics->ExplosionForce() : 0.0F;
    model->OnCast.Subscribe({this, &AroundAbilityView::OnCast});
    model->OnActivate.Subscribe({this, &AroundAbilityView::OnActivate});
    model->OnImpact.Subscribe({this, &AroundAbilityView::OnImpact});
    model->OnDeactivate.Subscribe({this, &AroundAbilityView::OnDeactivate});
    // Tells OnDestroy that there are handlers to remove; a view destroyed while still waiting has
    // none.
    _subscribed = true;
}

void AroundAbilityView::OnDestroy() {
    if (AroundAbilityModel* model = _aroundAbility.Get(); model && _subscribed) {
        model->OnCast.Unsubscribe({this, &AroundAbilityView::OnCast});
        model->OnActivate.Unsubscribe({this, &AroundAbilityView::OnActivate});
        model->OnImpact.Unsubscribe({this, &AroundAbilityView::OnImpact});
        model->OnDeactivate.Unsubscribe({this, &AroundAbilityView::OnDeactivate});
    }
}

void AroundAbilityView::PlaySound(const std::string& soundId) const {
    // Silent without a cast point as well as with an empty id.
    if (const Engine::Transform* point = _abilityTransform.Get(); point && !soundId.empty()) {
        AOneShotPlayer::PlayOneShot(soundId, point->position());
    }
}

void AroundAbilityView::PlayAtCastPoint(Engine::ParticleSystem* effect) {
    const Engine::Transform* point = _abilityTransform.Get();
    if (effect && point) {
        effect->transform().setPosition(point->position());
        effect->Play();
    }
}

void AroundAbilityView::OnCast(CastData) {
    PlaySound(_castSound);
    PlayAtCastPoint(castParticle.Get());
}

void AroundAbilityView::OnActivate() {
    PlaySound(_activateSound);
    PlayAtCastPoint(activateParticle.Get());
    if (const Engine::Transform* point = _abilityTransform.Get()) {
        // Props and bushes react at once over the card's full radius, not as the ring reaches
        // them.
        PropsPusher::PushPropsFrom(point->position(), _radius, _force);
        if (_triggerBushes) {
            BushesTrigger::TriggerFrom(point->position(), _radius);
        }
    }
    _activate = true;
}

void AroundAbilityView::OnDeactivate() {
    _activate = false;
}

void AroundAbilityView::LateUpdate() {
    const Engine::Transform* point = _abilityTransform.Get();
    // Effects are moved only while the ring is active, so between the cast and the activation the
    // cast effect stays where it was started.
    if (!_activate || !point) {
        return;
    }
    // The list holds pointers to the refs, and each ref is resolved again every frame, so an
    // effect that is unset or gone is skipped.
    for (const auto* effect : {&activateParticle, &castParticle}) {
        if (Engine::ParticleSystem* live = effect->Get()) {
            live->transform().setPosition(point->position());
        }
    }
}

void AroundAbilityView::OnImpact(HitData hit) {
    if (_impactSound.empty()) {
        return;
    }
    // A duration that is nearly zero is passed on as exactly 0.
    const bool plain = Engine::Mathf::Approximately(_impactDuration, 0);
    AOneShotPlayer::PlayOneShot(_impactSound, hit.Position, plain ? 0.0F : _impactDuration);
}

} // namespace VT::Gameplay::Abilities
