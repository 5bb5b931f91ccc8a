/*
 * Shows the area of a running heal by listening to the ability's events. Serialisation caches the
 * owner's transform, the start places the view there and shows the radius, and each later frame
 * moves it along until the end event hides it. Visibility changes go through the same show-or-hide
 * routine as start and end, so the match-mode rule and the tint are decided in one place.
 */
#include "match/spells/area/HealAbilityView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/spells/area/ModifierSpells.h"

namespace VT::Gameplay::Abilities {

void HealAbilityView::Awake() {
    healAbility = GetComponent<HealAbility>();
    if (HealAbility* heal = healAbility.Get()) {
        heal->OnAfterSerialize.Subscribe({this, &HealAbilityView::AfterSerialize});
        heal->OnStart.Subscribe({this, &HealAbilityView::OnStart});
        heal->OnEnd.Subscribe({this, &HealAbilityView::OnEnd});
    }
}

void HealAbilityView::OnDestroy() {
    if (HealAbility* heal = healAbility.Get()) {
        heal->OnAfterSerialize.Unsubscribe({this, &HealAbilityView::AfterSerialize});
        heal->OnStart.Unsubscribe({this, &HealAbilityView::OnStart});
        heal->OnEnd.Unsubscribe({this, &HealAbilityView::OnEnd});
    }
}

void HealAbilityView::AfterSerialize() {
    HealAbility* heal = healAbility.Get();
    // The start-up has resolved the owner by the time the spell's own set-up runs.
    VT::Player* owner = heal ? heal->Owner() : nullptr;
    _followTransform = owner ? &owner->transform() : nullptr;
}

void HealAbilityView::OnStart() {
    // The owner may have been unknown when the ability was serialised, so an empty reference is
    // looked up once more before the first placement.
    if (!_followTransform) {
        AfterSerialize();
    }
    if (Engine::Transform* follow = _followTransform.Get()) {
        transform().setPosition(follow->position());
    }
    _heal = true;
    SetRadiusObject(true);
}

void HealAbilityView::OnEnd() {
    _heal = false;
    SetRadiusObject(false);
}

void HealAbilityView::LateUpdate() {
    if (Engine::Transform* follow = _followTransform.Get(); _heal && follow) {
        transform().setPosition(follow->position());
    }
}

void HealAbilityView::SetRadiusObject(bool show) {
    Engine::GameObject* radius = _radiusObject.Get();
    if (!radius) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    // With no session the mode counts as not Team, so the radius is hidden whatever show says.
    const bool team = session && session->LocalGameModeType.Get() == static_cast<std::int32_t>(GameModeType::Team);
    if (!team) {
        if (radius->activeSelf()) {
            radius->SetActive(false);
        }
        return;
    }
    radius->SetActive(show);
    if (!show) {
        if (Engine::ParticleSystem* particle = _particle.Get()) {
            particle->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        return;
    }
    const HealAbility* heal = healAbility.Get();
    const float r = heal && heal->Data() ? heal->Data()->Radius() : 0.0F;
    // The scale is a diameter: a radius of 3 gives 6 by 6. Without card data the radius is 0 and
    // the object shrinks to nothing in the plane.
    radius->transform().setLocalScale({2 * r, 2 * r, 1});
    if (Engine::SpriteRenderer* sprite = _radiusSprite.Get()) {
        sprite->setColor(GetTargetColor());
    }
    if (Engine::ParticleSystem* particle = _particle.Get()) {
        particle->Play();
    }
}

Engine::Color HealAbilityView::GetTargetColor() const {
    const VT::Player* local = VT::Player::My();
    const HealAbility* heal = healAbility.Get();
    if (!local || !heal) {
        // While either side of the comparison is missing, the radius takes the enemy colour.
        return radiusColorEnemy;
    }
    return Team::Same(heal->OwnerId.Get(), local->AsNetId()) ? radiusColorTeam : radiusColorEnemy;
}

// _heal stays untouched here, so a heal hidden halfway keeps following the caster and reappears at
// the right place, while one that ended in the meantime stays hidden.
void HealAbilityView::OnInivisibility(bool isInvisible) {
    if (isInvisible) {
        SetRadiusObject(false);
    } else if (_heal) {
        SetRadiusObject(true);
    }
}

} // namespace VT::Gameplay::Abilities
