/*
 * Answers questions about the running match by reading the session singleton anew on each call, so
 * nothing is cached here and a missing session gives false or an empty list.
 */
#include "match/bots/BotSessionQueries.h"

#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT::BotSessionQueries {
namespace {

std::vector<Player*> AsPlayers(const ISessionPlayers::Avatars& avatars) {
    std::vector<Player*> players;
    for (SessionAvatar* avatar : avatars) {
        // The cast drops avatars that are not Player objects, and null entries too, so the result
        // can be shorter than the session's own list.
        if (auto* player = dynamic_cast<Player*>(avatar)) {
            players.push_back(player);
        }
    }
    return players;
}

} // namespace

bool HasSession() {
    return GameSession::Instance() != nullptr;
}

bool IsInProgress() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

bool IsReady() {
    GameSession* session = GameSession::Instance();
    return session && session->SessionPlayers().IsReady();
}

std::vector<Player*> AlivePlayers() {
    GameSession* session = GameSession::Instance();
    return session ? AsPlayers(session->SessionPlayers().AlivePlayers()) : std::vector<Player*>{};
}

std::vector<Player*> AliveAllies(const Player& player) {
    GameSession* session = GameSession::Instance();
    return session ? AsPlayers(session->SessionPlayers().GetAliveAllies(&player)) : std::vector<Player*>{};
}

} // namespace VT::BotSessionQueries
