/*
 * Adapts the current world's GameSession to the activity-watch interface, holding no state of its
 * own.
 */
#include "match/session/SessionActivity.h"

#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

Transport::IActivitySession* SessionActivity::Current() {
    // The view keeps nothing: every call reads the current world's session.
    static SessionActivity view;
    // Callers learn from null that no session runs; the other methods look the session up again on
    // each call.
    return GameSession::Instance() ? &view : nullptr;
}

bool SessionActivity::IsInProgress() const {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

// Needs a live session: unlike its neighbours it dereferences the instance without a check.
Engine::Event<void()>& SessionActivity::OnGameFinishedOnServer() {
    return GameSession::Instance()->OnGameFinishedOnServer;
}

std::vector<Transport::IActivityPlayer*> SessionActivity::AllPlayers() const {
    std::vector<Transport::IActivityPlayer*> players;
    if (GameSession* session = GameSession::Instance()) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            // An avatar of another kind casts to null and keeps its slot, so indexes match the
            // session's list.
            players.push_back(dynamic_cast<Player*>(avatar));
        }
    }
    return players;
}

} // namespace VT
