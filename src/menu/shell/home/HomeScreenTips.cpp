/*
 * Shows the home screen's tips, each at once if the show animation is complete and otherwise when
 * it completes. The public Show methods go through RunOrWait, which runs the matching OnOpen step
 * or subscribes it to the animator's event. A flag per tip records the subscription, so several
 * different tips can wait together, and StopWaiting clears it after the step or on Dispose.
 */
#include "menu/shell/home/HomeScreenTips.h"

#include "data/localization/Localization.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuUnits.h"

namespace VT::Shell {

// Keeps plain pointers to injected objects it does not own. The Named wrapper selects the chest
// panel bound under that name.
HomeScreenTipPresenter::HomeScreenTipPresenter(
    IHomeScreenAnimationPresenter& homeScreenAnimator, IHomeScreenHighlightPresenter& homeScreenHighlightPresenter,
    MainMenu::IGameModePopupPresenter& gameModePresenter,
    Engine::Named<ILootboxPanelPresenter, "HomeScreenChestPanel"> lootboxPanel)
    : _homeScreenAnimator(&homeScreenAnimator), _homeScreenHighlightPresenter(&homeScreenHighlightPresenter),
      _gameModePresenter(&gameModePresenter), _lootboxPanel(&lootboxPanel.Get()) {}

void HomeScreenTipPresenter::RunOrWait(bool& subscribed, void (HomeScreenTipPresenter::*step)()) {
    if (_homeScreenAnimator->IsAnimationComplete()) {
        (this->*step)();
    } else if (!subscribed) {
        // Asking twice for the same tip during the animation subscribes once, because the flag is
        // already set the second time.
        _homeScreenAnimator->OnShowAnimationComplete().Subscribe({this, step});
        subscribed = true;
    }
}

void HomeScreenTipPresenter::StopWaiting(bool& subscribed, void (HomeScreenTipPresenter::*step)()) {
    if (subscribed) {
        // Must name the same object and step as the subscription did. The steps call this while
        // the event is being raised, so they rely on it allowing removal at that moment.
        _homeScreenAnimator->OnShowAnimationComplete().Unsubscribe({this, step});
        subscribed = false;
    }
}

void HomeScreenTipPresenter::ShowPlayTip() {
    RunOrWait(_showDuelSubscribed, &HomeScreenTipPresenter::ShowPlayTipOnOpen);
}

void HomeScreenTipPresenter::ShowTeamPlayTip() {
    RunOrWait(_showTeamSubscribed, &HomeScreenTipPresenter::ShowTeamPlayTipOnOpen);
}

void HomeScreenTipPresenter::ShowTomeTip() {
    RunOrWait(_showTomeSubscribed, &HomeScreenTipPresenter::ShowTomeTipOnOpen);
}

void HomeScreenTipPresenter::ShowPlayTipOnOpen() {
    // Play is highlighted only if it would start a duel. With TeamBattle selected, the mode button
    // is highlighted instead, since the mode has to change first.
    if (_gameModePresenter->CurrentGameMode() == MainMenu::GameModes::Duel) {
        _homeScreenHighlightPresenter->HighlightPlayButton();
    } else {
        _homeScreenHighlightPresenter->HighlightModeButton();
    }
    // Without this the tip would return at every later show animation. After an immediate run the
    // flag is false and nothing happens.
    StopWaiting(_showDuelSubscribed, &HomeScreenTipPresenter::ShowPlayTipOnOpen);
}

void HomeScreenTipPresenter::ShowTeamPlayTipOnOpen() {
    if (_gameModePresenter->CurrentGameMode() == MainMenu::GameModes::TeamBattle) {
        _homeScreenHighlightPresenter->HighlightPlayButton();
    } else {
        _homeScreenHighlightPresenter->HighlightModeButton();
    }
    StopWaiting(_showTeamSubscribed, &HomeScreenTipPresenter::ShowTeamPlayTipOnOpen);
}

void HomeScreenTipPresenter::ShowTomeTipOnOpen() {
    // Done first so that the early return below cannot leave the subscription behind.
    StopWaiting(_showTomeSubscribed, &HomeScreenTipPresenter::ShowTomeTipOnOpen);
    ILootboxPresenter* acquiring = _lootboxPanel->FindAcquiringChest();
    ILootboxPresenter* notAcquiring = _lootboxPanel->FindNotAcquiringChest();
    // An acquiring chest wins over one that is not; the warning appears only when both searches
    // return null.
    if (ILootboxPresenter* chest = acquiring ? acquiring : notAcquiring) {
        chest->OpenInfoWindowWithTip();
        return;
    }
    if (WarningWindow* warnings = WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, Localization::GetText("ID_DAILY_QUEST_POPUP_PLAY_3X3"),
                              WarningWindow::WarningType::MESSAGE, "BattleWindow", nullptr, nullptr,
                              WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
    }
}

// Removes steps still waiting, so the animator cannot call a disposed object. Repeating it is
// harmless, as the flags are then false.
void HomeScreenTipPresenter::Dispose() {
    StopWaiting(_showDuelSubscribed, &HomeScreenTipPresenter::ShowPlayTipOnOpen);
    StopWaiting(_showTeamSubscribed, &HomeScreenTipPresenter::ShowTeamPlayTipOnOpen);
    StopWaiting(_showTomeSubscribed, &HomeScreenTipPresenter::ShowTomeTipOnOpen);
}

} // namespace VT::Shell
