/*
 * Gives each announced shield a health bar and keeps it in step with that shield. The controller
 * listens to a static event of the shield spell, makes a bar from its template and hands it the
 * shield. The bar then lives on events: health changes redraw it, while activation, deactivation
 * and the owner's invisibility set the alpha of its canvas group. Its place is refreshed in
 * LateUpdate. Every subscription made in an Init has its counterpart on the destroy path.
 */
#include "match/hud/overlays/ShieldBars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/hud/overlays/OverlayParts.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ShieldAbility.h"

#include <cmath>
#include <string>

namespace VT::Hud {

using Gameplay::Abilities::ShieldAbility;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::VisibilityController;

void GenericHPBar::Init(Engine::GameObject& attached, DamageAgent& agent) {
    // Lets go of an earlier agent first, so that a repeated call neither doubles the handlers nor
    // leaves the bar following the old one.
    UnsubscribeGeneric();
    _attached = &attached;
    _agent = &agent;
    Engine::Vector3 position = attached.transform().position() + Engine::Vector3{0, InitHeight, 0};
    transform().setPosition(position);
    // Setting the world position can leave a depth relative to the parent; zeroing local z puts
    // the bar in its parent's plane and keeps x and y.
    Engine::Vector3 local = transform().localPosition();
    local.z = 0;
    transform().setLocalPosition(local);
    ShowHealth();
    agent.HealthChangedOnClient.Subscribe({this, &GenericHPBar::OnHealthChanged});
    agent.FullHealthChanged.Subscribe({this, &GenericHPBar::OnFullHealth});
}

void GenericHPBar::ShowHealth() {
    if (!_agent) {
        return;
    }
    const std::int32_t remain = _agent->RemainHealth.Get();
    const std::int32_t full = _agent->FullHealth.Get();
    if (_healthText) {
        _healthText->setText(std::to_string(remain));
    }
    if (_fillImage) {
        // 150 of 600 health fills 0.25. The casts prevent an integer division, and a full health
        // of 0 gives an empty bar instead of a division by zero.
        _fillImage->setFillAmount(full > 0 ? static_cast<float>(remain) / static_cast<float>(full) : 0.0F);
    }
}

void GenericHPBar::OnHealthChanged(DamageAgent* /*agent*/, std::int32_t health) {
    // Returns before the redraw, so the text keeps its last number. The alpha goes to 0 together
    // with the switch-off because ActivateHPBar recognises a hidden bar by its alpha.
    if (health < 1) {
        SetAlpha(_canvasGroup.Get(), 0);
        gameObject().SetActive(false);
        return;
    }
    ShowHealth();
}

void GenericHPBar::OnFullHealth(std::int32_t /*full*/) {
    ShowHealth();
}

void GenericHPBar::UnsubscribeGeneric() {
    if (_agent) {
        _agent->HealthChangedOnClient.Unsubscribe({this, &GenericHPBar::OnHealthChanged});
        _agent->FullHealthChanged.Unsubscribe({this, &GenericHPBar::OnFullHealth});
    }
}

void GenericHPBar::OnDestroy() {
    UnsubscribeGeneric();
}

// --- Shield bar

VisibilityController* ShieldHPBar::OwnerVisibility() const {
    // Null when the shield had no owner or the owner's modifiers are of another type; callers then
    // skip the invisibility events.
    return _ownerModifiers ? _ownerModifiers->VisibilityController.get() : nullptr;
}

void ShieldHPBar::Init(ShieldAbility& shield) {
    _shield = &shield;
    _damageAgent = shield.DamageAgent();
    // Without an agent the bar still follows the shield and its activation, but ShowHealth writes
    // nothing.
    if (_damageAgent) {
        GenericHPBar::Init(shield.gameObject(), *_damageAgent);
        _damageAgent->FullHealthChanged.Subscribe({this, &ShieldHPBar::OnFullHealthChanged});
    }
    shield.OnActivateShield.Subscribe({this, &ShieldHPBar::ActivateHPBar});
    shield.OnDeactivateShield.Subscribe({this, &ShieldHPBar::OnShieldDown});
    if (Player* owner = shield.Owner()) {
        _ownerModifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(owner->ModifiersBehaviour.Get());
    }
    if (VisibilityController* visibility = OwnerVisibility()) {
        (*visibility)[VisibilityController::Invisible].OnEnter.Subscribe({this, &ShieldHPBar::StartInvisibility});
        (*visibility)[VisibilityController::Invisible].OnExit.Subscribe({this, &ShieldHPBar::EndInvisibility});
    }
}

void ShieldHPBar::ActivateHPBar(Engine::Vector3 /*direction*/) {
    // An alpha of about 0 marks a bar that was hidden, perhaps with its object switched off by
    // OnHealthChanged, so the object is made active again here.
    if (_canvasGroup && std::fabs(_canvasGroup->alpha()) < 1e-4F) {
        gameObject().SetActive(true);
        Engine::Tweens::FadeTo(*_canvasGroup, 1, RaiseFade);
    }
    ShowHealth();
    if (_shield) {
        transform().setPosition(_shield->transform().position() + Engine::Vector3{0, RaiseHeight, 0});
    }
    SetAlpha(_canvasGroup.Get(), 1);
}

void ShieldHPBar::OnFullHealthChanged(std::int32_t /*full*/) {
    ShowHealth();
}

// Also serves as the reaction to a lowered shield. Only the alpha changes; the object stays active
// and keeps following.
void ShieldHPBar::StartInvisibility() {
    SetAlpha(_canvasGroup.Get(), 0);
}

void ShieldHPBar::EndInvisibility() {
    // The owner may become visible again after the shield has died, and its bar must then stay
    // hidden.
    if (_shield && _damageAgent && _damageAgent->IsAlive()) {
        SetAlpha(_canvasGroup.Get(), 1);
    }
}

// Replaces the heights set by Init and ActivateHPBar with _offset, after the frame's ordinary
// updates.
void ShieldHPBar::LateUpdate() {
    if (_shield) {
        transform().setPosition(_shield->transform().position() + _offset);
    }
}

void ShieldHPBar::OnDestroy() {
    // Shield, owner and agent are tested one by one, as any of them may be unset by now.
    if (_shield) {
        _shield->OnActivateShield.Unsubscribe({this, &ShieldHPBar::ActivateHPBar});
        _shield->OnDeactivateShield.Unsubscribe({this, &ShieldHPBar::OnShieldDown});
    }
    if (VisibilityController* visibility = OwnerVisibility()) {
        (*visibility)[VisibilityController::Invisible].OnEnter.Unsubscribe({this, &ShieldHPBar::StartInvisibility});
        (*visibility)[VisibilityController::Invisible].OnExit.Unsubscribe({this, &ShieldHPBar::EndInvisibility});
    }
    if (_damageAgent) {
        _damageAgent->FullHealthChanged.Unsubscribe({this, &ShieldHPBar::OnFullHealthChanged});
    }
    // This override replaces the base version, so without the call the generic health handlers
    // would stay subscribed to the agent.
    GenericHPBar::OnDestroy();
}

// --- Controller

void ShieldHPBarController::Awake() {
    // The event belongs to the class and not to one shield, so a single subscription covers them
    // all. A shield announced before this point gets no bar.
    ShieldAbility::OnInitialiseShield().Subscribe({this, &ShieldHPBarController::InitialiseShield});
}

void ShieldHPBarController::OnDestroy() {
    ShieldAbility::OnInitialiseShield().Unsubscribe({this, &ShieldHPBarController::InitialiseShield});
}

void ShieldHPBarController::InitialiseShield(ShieldAbility* shield) {
    if (!shield || !_shieldHPBarTemplate) {
        return;
    }
    // Bars go under the controller itself when no parent is set.
    Engine::Transform& parent = _shieldHPBarParent ? *_shieldHPBarParent : transform();
    _shieldHPBarTemplate(parent).Init(*shield);
}

} // namespace VT::Hud
