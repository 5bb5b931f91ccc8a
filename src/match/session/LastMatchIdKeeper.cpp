/*
 * Follows the matchmaking's state changes and turns them into LastMatchId. Start registers the
 * handler with the state observation and OnDestroy takes it off again, provided the application
 * and the matchmaking still exist.
 */
#include "match/session/LastMatchIdKeeper.h"

#include "app/Application.h"

namespace VT {

void LastMatchIdKeeper::Start() {
    ApplicationSingleton* application = ApplicationSingleton::Instance();
    _matchmaking = application ? application->Matchmaking() : nullptr;
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation()
            .Subscribe({this, &LastMatchIdKeeper::MatchmakingStateHandler})
            .Flush({this, &LastMatchIdKeeper::MatchmakingStateHandler});
    }
}

void LastMatchIdKeeper::MatchmakingStateHandler(Matchmaking* sender, MatchmakingState oldState,
                                                MatchmakingState newState) {
    // A notice without a change of state is dropped, so a repeated Complete does not write the id
    // again.
    if (oldState == newState) {
        return;
    }
    switch (newState) {
    case MatchmakingState::Preparing:
    case MatchmakingState::Searching:
        LastMatchId = "0";
        return;
    case MatchmakingState::Complete:
        if (!sender) {
            return;
        }
        if (sender->Result == MatchmakingResult::Succeed) {
            LastMatchId = sender->MatchId;
        } else if (sender->Result == MatchmakingResult::Failed || sender->Result == MatchmakingResult::Canceled) {
            LastMatchId = "0";
        }
        return;
    // Other states keep the id, so it outlives the Complete state until a new search begins.
    default:
        return;
    }
}

void LastMatchIdKeeper::OnDestroy() {
    // Either object may be gone first at shutdown; the base OnDestroy runs in both cases.
    if (ApplicationSingleton::Instance() && _matchmaking) {
        _matchmaking->StateObservation().Unsubscribe({this, &LastMatchIdKeeper::MatchmakingStateHandler});
    }
    Singleton<LastMatchIdKeeper>::OnDestroy();
}

} // namespace VT
