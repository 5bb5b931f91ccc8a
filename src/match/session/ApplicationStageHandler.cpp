/*
 * Turns the stage machine's transition states into start, progress and finish events. The
 * constructor starts a follower that feeds TransitionStateChangedHandler, and _transitionStart
 * remembers between calls that the start was already announced. Destruction goes through Dispose.
 */
#include "match/session/ApplicationStageHandler.h"

#include "core/util/CommonExtensions.h"

namespace VT {

ApplicationStageHandler::ApplicationStageHandler(bool flush) {
    _follower = std::make_unique<TransitionStateFollower>(
        [this](const auto& oldState, const auto& newState) { TransitionStateChangedHandler(oldState, newState); },
        true);
    _follower->Start(flush);
    _initialized = true;
}

ApplicationStageHandler::~ApplicationStageHandler() {
    Dispose();
}

bool ApplicationStageHandler::IsTransitionStarted(const ApplicationStageTransitionState& state) {
    return !CommonExtensions::Approximately(state.Progress, static_cast<float>(state.Total));
}

bool ApplicationStageHandler::IsTransitionFinished(const ApplicationStageTransitionState& state) {
    return CommonExtensions::Approximately(state.Progress, static_cast<float>(state.Total));
}

void ApplicationStageHandler::TransitionStateChangedHandler(
    const std::shared_ptr<const ApplicationStageTransitionState>& oldState,
    const std::shared_ptr<const ApplicationStageTransitionState>& newState) {
    // When the new state is null, the old one is reported once more; with neither there is nothing
    // to announce.
    const std::shared_ptr<const ApplicationStageTransitionState> state = newState ? newState : oldState;
    if (!state) {
        return;
    }
    // With Total 3, progress 1, 2, 3 raises start once, progress three times and finish once.
    if (IsTransitionStarted(*state) && !_transitionStart) {
        _transitionStart = true;
        OnTransitionStart.Invoke(state->From, state->To);
    }
    OnTransitionProgressStatus.Invoke(state->From, state->To, state->Progress);
    if (IsTransitionFinished(*state)) {
        // Cleared before the finish events, so the next transition can announce its start.
        _transitionStart = false;
        OnTransitionFinish.Invoke(state->From, state->To);
        TransitionFinished.Invoke();
    }
}

void ApplicationStageHandler::Dispose() {
    if (!_initialized) {
        return;
    }
    if (_follower) {
        // The follower's callback holds this object, so it is stopped before the events are
        // cleared.
        _follower->Stop();
    }
    OnTransitionStart.Clear();
    OnTransitionFinish.Clear();
}

} // namespace VT
