/*
 * Turns matchmaking state changes into a running clock, sounds and a stop message. Four
 * independent components each receive a view and the matchmaking system in Construct, act on the
 * new state while ignoring the old one, and detach in OnDestroy. The timer waits until Start to
 * subscribe and then applies the state it finds; the others subscribe in Construct and react from
 * the next change on. One change can reach several of them, so none may rely on another having run
 * first.
 */
#include "menu/league/play/SearchFeedback.h"

namespace VT::MainMenu {

void SearchTimerPresenter::Construct(ISearchTimerView& view, IMatchmakingSystem& system) {
    _searchTimerView = &view;
    _matchmakingSystem = &system;
}

void SearchTimerPresenter::Start() {
    if (!_matchmakingSystem) {
        return;
    }
    // Construct may have run without Start, so this flag, not the pointer, tells OnDestroy whether
    // there is a handler to remove.
    _subscribed = true;
    _matchmakingSystem->OnStateChanged() += {this, &SearchTimerPresenter::OnStateChanged};
    // Catches up with a search that is already in Preparing; its clock then counts from now, not
    // from when the search began.
    OnStateChanged(MatchmakingState::None, _matchmakingSystem->GetCurrentState());
}

void SearchTimerPresenter::OnDestroy() {
    if (_subscribed) {
        _matchmakingSystem->OnStateChanged() -= {this, &SearchTimerPresenter::OnStateChanged};
    }
    StopTimer();
}

void SearchTimerPresenter::StopTimer() {
    if (_timer.IsRunning()) {
        StopCoroutine(_timer);
    }
    _timer = {};
}

void SearchTimerPresenter::OnStateChanged(MatchmakingState, MatchmakingState newState) {
    switch (newState) {
    case MatchmakingState::Preparing:
        // A repeated Preparing would otherwise leave two coroutines writing to the same text. The
        // count starts again from 0.
        StopTimer();
        _timer = StartCoroutine(Timer());
        _searchTimerView->PlayLoadingAnimation();
        break;
    case MatchmakingState::None:
    case MatchmakingState::Placing:
    case MatchmakingState::Complete:
        StopTimer();
        _searchTimerView->StopLoadingAnimation();
        break;
    // Other states leave the clock and the animation as they are.
    default:
        break;
    }
}

Engine::Task<> SearchTimerPresenter::Timer() {
    std::int64_t clock = 0;
    const std::int64_t start = clock;
    _searchTimerView->SetTimeText(0);
    // Never ends by itself; StopTimer has to stop it. After three waits the view shows 3.
    for (;;) {
        co_await Engine::WaitForSeconds(1);
        ++clock;
        _searchTimerView->SetTimeText(clock - start);
    }
}

void SearchStopChecker::Construct(ISearchStopCheckerView& view, IMatchmakingSystem& system) {
    _searchStopCheckerView = &view;
    _matchmakingSystem = &system;
    system.OnStateChanged() += {this, &SearchStopChecker::OnStateChanged};
}

void SearchStopChecker::OnDestroy() {
    if (_matchmakingSystem) {
        _matchmakingSystem->OnStateChanged() -= {this, &SearchStopChecker::OnStateChanged};
    }
}

void SearchStopChecker::OnStateChanged(MatchmakingState, MatchmakingState newState) {
    // The result is asked for only once the search is complete, and endings other than Closed stay
    // silent.
    if (newState == MatchmakingState::Complete && _matchmakingSystem->GetCurrentResult() == MatchmakingResult::Closed) {
        _searchStopCheckerView->ShowSearchStoppedMessage();
    }
}

void MatchmakingSoundPresenter::Construct(IMatchmakingSoundView& view, IMatchmakingSystem& system) {
    _view = &view;
    _matchmakingSystem = &system;
    system.OnStateChanged() += {this, &MatchmakingSoundPresenter::OnStateChanged};
}

void MatchmakingSoundPresenter::OnDestroy() {
    if (_matchmakingSystem) {
        _matchmakingSystem->OnStateChanged() -= {this, &MatchmakingSoundPresenter::OnStateChanged};
    }
}

void MatchmakingSoundPresenter::OnStateChanged(MatchmakingState, MatchmakingState newState) {
    switch (newState) {
    case MatchmakingState::Preparing:
        _view->PlaySearchSound();
        break;
    case MatchmakingState::Placing:
        // The search loop ends first so that it does not play on under the match-found sound.
        _view->StopSearchingSound();
        _view->PlayMatchFoundState();
        break;
    case MatchmakingState::None:
    case MatchmakingState::Complete:
        _view->StopSearchingSound();
        break;
    default:
        break;
    }
}

void LoopSoundDisabler::Construct(ILoopSoundDisablerView& view, IMatchmakingSystem& system) {
    _loopSoundDisablerView = &view;
    _matchmakingSystem = &system;
    system.OnStateChanged() += {this, &LoopSoundDisabler::OnStateChanged};
}

void LoopSoundDisabler::OnDestroy() {
    if (_matchmakingSystem) {
        _matchmakingSystem->OnStateChanged() -= {this, &LoopSoundDisabler::OnStateChanged};
    }
}

void LoopSoundDisabler::OnStateChanged(MatchmakingState, MatchmakingState newState) {
    if (newState != MatchmakingState::Placing) {
        return;
    }
    // The list is read at this moment, so keys set after Construct still count, and an empty list
    // does nothing.
    for (const std::string& key : _loopSounds) {
        _loopSoundDisablerView->StopLoopSound(key);
    }
}

} // namespace VT::MainMenu
