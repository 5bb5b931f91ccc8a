/*
 * Runs the menu's start-up checks as one coroutine that waits for each unit to appear before
 * calling it. The routine first waits for the profile, the loaded menu and the end of the forced
 * tutorial, then goes from the welcome screen through review, login reward, match reports and
 * gifts to the daily quests. A unit that never appears holds back everything after it, except the
 * login reward and the review window, which are skipped when absent.
 */
#include "menu/shell/ServicesOrderController.h"

#include "app/CanvasController.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT::Shell {

void GameReviewWindowController::Awake() {
    // The newest menu's controller takes over.
    _instance = this;
}

void GameReviewWindowController::OnDestroy() {
    // When a newer controller has already taken the slot, the old one's destruction leaves it
    // alone.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void GameReviewWindowController::Check() {
    if (IGameReviewsWindow* window = MenuServiceInstances::GameReviewsWindow.Get()) {
        window->Check();
    }
}

void ServicesOrderController::Start() {
    StartCoroutine(CheckServices());
}

Engine::Task<> ServicesOrderController::CheckServices() {
    // The step is set before its wait, so a routine that hangs shows which condition it is stuck
    // at.
    _step = 1;
    Engine::WaitUntil profileHolder([] { return Profile::Instance() != nullptr; });
    co_await profileHolder;
    _step = 2;
    // The holder is tested again because it may go away while the routine waits for a profile.
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    _step = 3;
    Engine::WaitUntil canvas([] { return CanvasController::Instance() != nullptr; });
    co_await canvas;
    _step = 4;
    Engine::WaitUntil loaded(
        [] { return CanvasController::Instance() && CanvasController::Instance()->IsMainMenuLoaded(); });
    co_await loaded;
    _step = 5;
    Engine::WaitUntil tutorialOver([] { return !Profile::HardTutorialIsActive(); });
    co_await tutorialOver;
    _step = 6;
    Engine::WaitUntil welcome([] { return MenuServiceInstances::WelcomeScreenPresenter.Get() != nullptr; });
    co_await welcome;
    MenuServiceInstances::WelcomeScreenPresenter.Get()->Check();
    _step = 7;
    Engine::WaitUntil review([] { return GameReviewWindowController::Instance() != nullptr; });
    co_await review;
    GameReviewWindowController::Instance()->Check();
    // The login reward is the review's neighbour in the same frame; the unit not being there skips it.
    if (ILoginRewardManagerPresenter* loginReward = MenuServiceInstances::LoginRewardManagerPresenter.Get()) {
        loginReward->Check();
    }
    _step = 8;
    // Any state but Checking lets the routine go on, including None, which remains when Check
    // started no fetch. An opened welcome screen therefore does not hold up the reports.
    Engine::WaitUntil newsAnswered([] {
        const IWelcomeScreenPresenter* presenter = MenuServiceInstances::WelcomeScreenPresenter.Get();
        return presenter && presenter->State() != WelcomeScreenState::Checking;
    });
    co_await newsAnswered;
    _step = 9;
    Engine::WaitUntil reports([] { return MenuServiceInstances::MatchReportProcessor.Get() != nullptr; });
    co_await reports;
    // This check is awaited to its end, unlike the others, so gifts and quests start only after
    // the reports have been handled.
    co_await MenuServiceInstances::MatchReportProcessor.Get()->Check();
    _step = 10;
    Engine::WaitUntil gifts([] { return MenuServiceInstances::GiftsManagerController.Get() != nullptr; });
    co_await gifts;
    MenuServiceInstances::GiftsManagerController.Get()->Check();
    _step = 11;
    Engine::WaitUntil quests([] { return MenuServiceInstances::DailyQuestManager.Get() != nullptr; });
    co_await quests;
    MenuServiceInstances::DailyQuestManager.Get()->CheckProgress();
    _step = 12;
}

} // namespace VT::Shell
