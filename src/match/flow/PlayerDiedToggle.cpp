/*
 * Fades the HUD groups with the local player's state: a coroutine finds its damage agent, and two
 * handlers on that agent run the tweeners out and in.
 */
#include "match/flow/PlayerDiedToggle.h"

#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "match/flow/HudTweens.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {

void PlayerDiedToggle::Start() {
    StartCoroutine(BindLocalAvatar());
}

void PlayerDiedToggle::OnDestroy() {
    // Empty if the local player never appeared or its agent was of another type.
    if (_agent) {
        _agent->OnKnockDown.Unsubscribe({this, &PlayerDiedToggle::OnKnockDown});
        _agent->OnDuelResurrect.Unsubscribe({this, &PlayerDiedToggle::OnDuelResurrect});
    }
}

Engine::Task<> PlayerDiedToggle::BindLocalAvatar() {
    // Checks once per frame, as the local player may be created after this object starts.
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
    if (!agent) {
        co_return;
    }
    _agent = agent;
    agent->OnKnockDown.Subscribe({this, &PlayerDiedToggle::OnKnockDown});
    agent->OnDuelResurrect.Subscribe({this, &PlayerDiedToggle::OnDuelResurrect});
}

void PlayerDiedToggle::OnKnockDown(const Gameplay::Model::DeathData&) {
    for (const auto& tweener : _fadeTweeners) {
        if (!tweener) {
            continue;
        }
        // The tweener must be enabled before it is used, since it may still be in its initial
        // disabled state.
        tweener->setEnabled(true);
        tweener->SetTargetAlpha(0);
        tweener->PrepareTween();
        tweener->StartTweening();
        if (Engine::CanvasGroup* group = tweener->CanvasGroup()) {
            // Transparency alone does not stop a group's controls from reacting, so input is
            // switched off as well, without waiting for the fade.
            group->setInteractable(false);
        }
    }
}

void PlayerDiedToggle::OnDuelResurrect(std::uint32_t) {
    for (const auto& tweener : _fadeTweeners) {
        if (!tweener) {
            continue;
        }
        tweener->setEnabled(true);
        // Fades to full alpha over half a second; input returns at once.
        tweener->Fade(1, ShowSeconds);
        if (Engine::CanvasGroup* group = tweener->CanvasGroup()) {
            group->setInteractable(true);
        }
    }
}

} // namespace VT
