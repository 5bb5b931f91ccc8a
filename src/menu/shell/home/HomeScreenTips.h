#pragma once

#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"

namespace VT::MainMenu {
class IGameModePopupPresenter;
}

namespace VT::Shell {

class IHomeScreenAnimationPresenter;
class IHomeScreenHighlightPresenter;
class ILootboxPanelPresenter;

// Tips that point the player at the play button, the game-mode button or a chest.
class IHomeScreenTipPresenter {
public:
    virtual ~IHomeScreenTipPresenter() = default;
    virtual void ShowPlayTip() = 0;
    virtual void ShowTeamPlayTip() = 0;
    virtual void ShowTomeTip() = 0;
};

// Each tip waits for the home screen's show animation when it has not ended; a second request while one
// waits is the same request.
class HomeScreenTipPresenter final : public IHomeScreenTipPresenter, public Engine::IDisposable {
public:
    static constexpr const char* ChestPanelId = "HomeScreenChestPanel";
    using InjectConstructor = Engine::InjectArgs<IHomeScreenAnimationPresenter&, IHomeScreenHighlightPresenter&,
                                                 MainMenu::IGameModePopupPresenter&,
                                                 Engine::Named<ILootboxPanelPresenter, "HomeScreenChestPanel">>;
    HomeScreenTipPresenter(IHomeScreenAnimationPresenter& homeScreenAnimator,
                           IHomeScreenHighlightPresenter& homeScreenHighlightPresenter,
                           MainMenu::IGameModePopupPresenter& gameModePresenter,
                           Engine::Named<ILootboxPanelPresenter, "HomeScreenChestPanel"> lootboxPanel);

    void ShowPlayTip() override;
    void ShowTeamPlayTip() override;
    void ShowTomeTip() override;
    void Dispose() override;

private:
    void ShowPlayTipOnOpen();
    void ShowTeamPlayTipOnOpen();
    void ShowTomeTipOnOpen();
    // Runs the step now when the show animation has ended, otherwise once it ends.
    void RunOrWait(bool& subscribed, void (HomeScreenTipPresenter::*step)());
    void StopWaiting(bool& subscribed, void (HomeScreenTipPresenter::*step)());

    IHomeScreenAnimationPresenter* _homeScreenAnimator;
    IHomeScreenHighlightPresenter* _homeScreenHighlightPresenter;
    MainMenu::IGameModePopupPresenter* _gameModePresenter;
    ILootboxPanelPresenter* _lootboxPanel;
    bool _showDuelSubscribed = false;
    bool _showTeamSubscribed = false;
    bool _showTomeSubscribed = false;
};

} // namespace VT::Shell
