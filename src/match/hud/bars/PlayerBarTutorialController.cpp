/*
 * Shows and hides bars by setting the alpha of their groups from two stored values, one for
 * players and one for bots, so a hidden bar's object stays active and keeps running.
 */
#include "match/hud/bars/PlayerBarTutorialController.h"

#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/HPBarTutorial.h"
#include "match/session/Player.h"

namespace VT::Hud {

namespace {
void SetBarGroups(HPBar& bar, float alpha) {
    for (Engine::CanvasGroup* group : {bar._mainGroup.Get(), bar.TextGroup.Get()}) {
        if (group) {
            group->setAlpha(alpha);
        }
    }
}
} // namespace

void PlayerBarTutorialController::Awake() {
    HPBarTutorial::BarCount(0);
}

void PlayerBarTutorialController::TutorialChangeVisibility(bool player, bool bot) {
    playerBarVisibility = player ? 1.0F : 0.0F;
    botBarVisibility = bot ? 1.0F : 0.0F;
    for (const Engine::Ref<HPBar>& bar : HpBars()) {
        if (bar) {
            ApplyVisibility(*bar);
        }
    }
}

void PlayerBarTutorialController::HideBar(HPBar& bar) {
    SetBarGroups(bar, 0);
}

Engine::Task<> PlayerBarTutorialController::ShowBarAfter(Engine::Ref<HPBar> bar, float seconds) {
    // Real time is used, so the wait goes on when game time is slowed or paused. The bar may be
    // destroyed meanwhile and is tested afterwards.
    co_await Engine::WaitForSecondsRealtime(seconds);
    if (bar) {
        ApplyVisibility(*bar);
    }
}

void PlayerBarTutorialController::ApplyVisibility(HPBar& bar) const {
    const VT::Player* player = bar.Player();
    float alpha = 0;
    // A bar that is not to show stays at 0 whatever the tutorial asks. One without a player
    // follows the players' value.
    if (bar.Show()) {
        alpha = player && player->IsBot() ? botBarVisibility : playerBarVisibility;
    }
    SetBarGroups(bar, alpha);
}

} // namespace VT::Hud
