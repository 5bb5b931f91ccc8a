/*
 * Waits until the spell object has an owner and card data, then hooks the spell model's events: a
 * beginning cast sets the animator trigger named by the card's clip, and the modifier's start and
 * end are passed on to this component's own events. Destruction removes the same three handlers.
 */
#include "match/spells/ModifierAbilityView.h"

#include "engine/tasks/WaitUntil.h"
#include "match/session/Player.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::Gameplay::Abilities {

void ModifierAbilityView::Start() {
    StartCoroutine(Initialize());
}

Engine::Task<> ModifierAbilityView::Initialize() {
    _ability = GetComponent<ModifierAbilityModel>();
    // Both waits come first because the lines after them dereference the owner and the card data
    // without a check.
    Engine::WaitUntil owner([this] { return _ability && _ability->Owner() != nullptr; });
    co_await owner;
    Engine::WaitUntil card([this] { return _ability && _ability->Data() != nullptr; });
    co_await card;
    animationClip = _ability->Data()->CastAnimationClip();
    aLNetworkAnimator = _ability->Owner()->GetComponent<VT::ANetworkAnimator>();
    _ability->OnStart.Subscribe({this, &ModifierAbilityView::ForwardStart});
    _ability->OnEnd.Subscribe({this, &ModifierAbilityView::ForwardEnd});
    _ability->BeforeCast.Subscribe({this, &ModifierAbilityView::BeforeCast});
    _initialized = true;
}

void ModifierAbilityView::OnDestroy() {
    // _initialized is set after the last subscription, so a spell destroyed during the waits has
    // nothing to unsubscribe.
    if (ModifierAbilityModel* ability = _ability.Get(); ability && _initialized) {
        ability->OnStart.Unsubscribe({this, &ModifierAbilityView::ForwardStart});
        ability->OnEnd.Unsubscribe({this, &ModifierAbilityView::ForwardEnd});
        ability->BeforeCast.Unsubscribe({this, &ModifierAbilityView::BeforeCast});
    }
}

void ModifierAbilityView::BeforeCast(CastData) {
    ModifierAbilityModel* ability = _ability.Get();
    // An empty clip name means there is no trigger to set.
    if (!ability || !ability->isClient() || animationClip.empty()) {
        return;
    }
    if (VT::ANetworkAnimator* animator = aLNetworkAnimator.Get()) {
        animator->SetTrigger(animationClip);
    }
}

void ModifierAbilityView::PlayOneShot(const std::string& soundEvent) {
    VT::AOneShotPlayer::PlayOneShotAttached(soundEvent, gameObject());
}

} // namespace VT::Gameplay::Abilities
