/*
 * Turns the rush's activation, impact and end events into effects on the caster. Awake subscribes
 * the three handlers and OnDestroy removes the same three, both doing nothing when the ability is
 * missing. Start runs a coroutine that waits for the owner id and keeps the owner's transform,
 * which OnActivate uses as the parent of the effects; the animator flag and the impact sound look
 * the owner up anew each time.
 */
#include "match/spells/area/RushAbilityView.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/Player.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/area/RushAbility.h"

namespace VT::Gameplay::Abilities {

void RushAbilityView::Awake() {
    _rushAbility = GetComponent<RushAbility>();
    if (RushAbility* rush = _rushAbility.Get()) {
        rush->OnImpact.Subscribe({this, &RushAbilityView::OnImpact});
        rush->OnActivate.Subscribe({this, &RushAbilityView::OnActivate});
        rush->OnDeactivate.Subscribe({this, &RushAbilityView::OnDeactivate});
    }
}

void RushAbilityView::Start() {
    StartCoroutine(Initialize());
}

Engine::Task<> RushAbilityView::Initialize() {
    // A destroyed ability also ends the wait, which would otherwise never finish; that is why the
    // ability is tested again after it.
    Engine::WaitUntil owner([this] { return !_rushAbility || _rushAbility->OwnerId.Get() != 0; });
    co_await owner;
    VT::Player* player = _rushAbility ? VT::Player::GetPlayerByNetID(_rushAbility->OwnerId.Get()) : nullptr;
    _ownerTransform = player ? &player->transform() : nullptr;
}

void RushAbilityView::OnDestroy() {
    if (RushAbility* rush = _rushAbility.Get()) {
        rush->OnImpact.Unsubscribe({this, &RushAbilityView::OnImpact});
        rush->OnActivate.Unsubscribe({this, &RushAbilityView::OnActivate});
        rush->OnDeactivate.Unsubscribe({this, &RushAbilityView::OnDeactivate});
    }
}

void RushAbilityView::OnImpact(HitData) {
    VT::Player* owner = _rushAbility ? _rushAbility->Owner() : nullptr;
    if (owner && !ImpactSound.empty()) {
        AOneShotPlayer::PlayOneShot(ImpactSound, owner->transform().position());
    }
}

void RushAbilityView::SetDash(bool value) const {
    VT::Player* owner = _rushAbility ? _rushAbility->Owner() : nullptr;
    if (auto* animator = owner ? owner->GetComponentInChildren<Engine::Animator>() : nullptr) {
        animator->SetBool(DashFlag, value);
    }
}

void RushAbilityView::ResetTrail() const {
    if (Engine::TrailRenderer* trail = _trail.Get()) {
        trail->Clear();
        trail->setTime(0);
    }
}

void RushAbilityView::OnActivate() {
    Engine::ParticleSystem* effects = _effects.Get();
    if (effects) {
        // Particles left from an earlier dash are cleared before the node moves to the caster, so
        // they don't reappear there.
        effects->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    SetDash(true);
    if (effects) {
        // Until the owner has been found this is null, and the effects then play unattached,
        // wherever their node is.
        if (Engine::Transform* follow = _ownerTransform.Get()) {
            Engine::Transform& node = effects->transform();
            node.SetParent(follow, false);
            node.setLocalPosition(Engine::Vector3::zero);
            node.setLocalRotation(Engine::Quaternion::identity);
        }
        effects->Play();
    }
    ResetTrail();
}

void RushAbilityView::OnDeactivate() {
    SetDash(false);
    if (Engine::ParticleSystem* effects = _effects.Get()) {
        // Detached with its world placement kept, so the effects stay where the dash ended instead
        // of moving on with the caster.
        effects->transform().SetParent(nullptr, true);
        effects->Stop();
    }
    ResetTrail();
}

} // namespace VT::Gameplay::Abilities
