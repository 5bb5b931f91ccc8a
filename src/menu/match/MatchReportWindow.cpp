/*
 * Carries one match's rewards pop-up through the menu's window queue. SetData records the windows
 * and listens for their hiding, and TryShow waits for the welcome screen before joining the queue.
 * The queue's turn arrives as ShowWindow, so SetData has to come first. Each hide event clears its
 * own flag and tries HideWindow, which acts once both flags are down.
 */
#include "menu/match/MatchReportWindow.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "menu/shell/ServicesOrderController.h"

namespace VT::MainMenu {

void MatchReportWindow::Awake() {
    // The first instance keeps the slot. A duplicate stays unregistered, and the identity check in
    // OnDestroy stops it from clearing the first one's entry.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of MatchReportWindow singleton!");
        return;
    }
    *_instance = this;
}

// The tracked windows can outlive this object, so their events must drop the handlers bound to it.
// The windows themselves are not destroyed here.
void MatchReportWindow::OnDestroy() {
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
        rewards->OnHided.Unsubscribe({this, &MatchReportWindow::RewardsWindowHidedHandler});
    }
    if (GameOverResultWindow* results = _resultWindow.Get()) {
        results->OnHided.Unsubscribe({this, &MatchReportWindow::ResultsWindowHidedHandler});
    }
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void MatchReportWindow::SetData(GameOverNewRewardsWindow* rewardsWindow, GameOverResultWindow* resultWindow,
                                std::string infoText) {
    _rewardsWindow = rewardsWindow;
    _resultWindow = resultWindow;
    _infoText = std::move(infoText);
    // An absent window counts as already hidden. With rewards and a null resultWindow the flags
    // are true and false, so the first hide event finishes; with both windows it takes two.
    _isRewardsShown = rewardsWindow != nullptr;
    _isResultsShown = resultWindow != nullptr;
    if (rewardsWindow) {
        rewardsWindow->OnHided.Subscribe({this, &MatchReportWindow::RewardsWindowHidedHandler});
    }
    if (resultWindow) {
        resultWindow->OnHided.Subscribe({this, &MatchReportWindow::ResultsWindowHidedHandler});
    }
}

void MatchReportWindow::TryShow() {
    Opening = true;
    StartCoroutine(QueueAfterWelcomeScreen());
}

Engine::Task<> MatchReportWindow::QueueAfterWelcomeScreen() {
    // A missing presenter counts as answered; only the Checking state holds the pop-up back.
    Engine::WaitUntil newsAnswered([] {
        const Shell::IWelcomeScreenPresenter* welcome = Shell::MenuServiceInstances::WelcomeScreenPresenter.Get();
        return !welcome || welcome->State() != Shell::WelcomeScreenState::Checking;
    });
    co_await newsAnswered;
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    } else {
        KLogger::LogError("[MatchReportWindow] There is no waiting windows queue: the match's rewards stay hidden");
    }
}

void MatchReportWindow::ShowWindow() {
    // Opening spans the wait for the welcome screen and the time in the queue, and ends here as
    // _opened takes over.
    Opening = false;
    _opened = true;
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
        rewards->Show(true, true, true, true, _infoText);
    }
}

void MatchReportWindow::HideWindow() {
    // Calls made while a tracked window is still up do nothing, so the last one to hide triggers
    // the cleanup.
    if (_isRewardsShown || _isResultsShown) {
        return;
    }
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
        rewards->OnHided.Unsubscribe({this, &MatchReportWindow::RewardsWindowHidedHandler});
        Engine::Object::Destroy(&rewards->gameObject());
    }
    if (GameOverResultWindow* results = _resultWindow.Get()) {
        results->OnHided.Unsubscribe({this, &MatchReportWindow::ResultsWindowHidedHandler});
        Engine::Object::Destroy(&results->gameObject());
    }
    _opened = false;
}

void MatchReportWindow::RewardsWindowHidedHandler() {
    _isRewardsShown = false;
    HideWindow();
}

void MatchReportWindow::ResultsWindowHidedHandler() {
    _isResultsShown = false;
    HideWindow();
}

} // namespace VT::MainMenu
