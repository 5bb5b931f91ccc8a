/*
 * Listens to the state of the matchmaking on its own game object and stores the id of a
 * successfully found match in the player preferences.
 */
#include "app/MatchmakingAnalyticObserver.h"

#include "engine/core/GameObject.h"
#include "engine/resources/PlayerPrefs.h"

namespace VT {

// Without a matchmaking component here nothing is subscribed. A state reached earlier is not
// replayed.
void MatchmakingAnalyticObserver::Start() {
    _matchmaking = gameObject().GetComponent<Matchmaking>();
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Subscribe({this, &MatchmakingAnalyticObserver::MatchmakingStateHandler});
    }
}

void MatchmakingAnalyticObserver::OnDestroy() {
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Unsubscribe({this, &MatchmakingAnalyticObserver::MatchmakingStateHandler});
    }
}

void MatchmakingAnalyticObserver::MatchmakingStateHandler(Matchmaking* sender, MatchmakingState oldState,
                                                          MatchmakingState newState) {
    // Complete alone is not enough: a closed search passes through it too, with Canceled or Closed
    // as its result.
    if (!sender || oldState == newState || newState != MatchmakingState::Complete ||
        sender->Result != MatchmakingResult::Succeed || sender->MatchId.empty()) {
        return;
    }
    // An id already stored is not written or saved again. "error" stands in for a missing key, so
    // a first id normally differs.
    if (Engine::PlayerPrefs::GetString(FoundMatchIdKey, "error") == sender->MatchId) {
        return;
    }
    Engine::PlayerPrefs::SetString(FoundMatchIdKey, sender->MatchId);
    Engine::PlayerPrefs::Save();
}

} // namespace VT
