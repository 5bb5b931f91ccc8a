/*
 * Answers the bots' questions about the running match. Each function fetches the current session
 * anew and keeps nothing between calls, so it may be called before a session exists or after it
 * ends and then gives a neutral answer: false, 0, -1, null or an empty list. The player queries go
 * through Players, and the list-filling forms clear the caller's vector first, so one buffer can
 * be reused from call to call.
 */
#include "match/bots/behaviours/BotSession.h"

#include "match/session/GameSession.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "profile/model/ProfileModel.h"

namespace VT::BotSession {

bool Exists() {
    return GameSession::Instance() != nullptr;
}

// -1 stands for no session, so it must not be taken for a mode.
std::int32_t LocalGameModeType() {
    GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : -1;
}

// Relies on the order of the GameSessionState values: each state declared after PreStart counts as
// past it.
bool IsPastPreStart() {
    GameSession* session = GameSession::Instance();
    return session && session->State.Get() > GameSessionState::PreStart;
}

std::int32_t GetAverageRating() {
    GameSession* session = GameSession::Instance();
    return session ? session->GetAverageRating() : 0;
}

std::int32_t GetBotsCount() {
    GameSession* session = GameSession::Instance();
    return session ? session->GetBotsCount() : 0;
}

// A human without a profile still counts, as 0, and pulls the mean down: 6, 6 and a missing
// profile average to 4.
std::vector<std::int32_t> HumanBotRatings() {
    std::vector<std::int32_t> ratings;
    if (GameSession* session = GameSession::Instance()) {
        for (const auto& known : session->GetKnownPlayers()) {
            if (known && !known->IsBot) {
                ratings.push_back(known->Profile() ? known->Profile()->BotRating : 0);
            }
        }
    }
    return ratings;
}

// The pointer leads into the session, so fetch it again rather than keep it beyond the session's
// life.
ISessionPlayers* Players() {
    GameSession* session = GameSession::Instance();
    return session ? &session->SessionPlayers() : nullptr;
}

bool IsInProgress() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

bool IsReady() {
    const ISessionPlayers* players = Players();
    return players && players->IsReady();
}

// Builds a new vector on each call; frequent callers can pass their own buffer to the other form.
std::vector<Player*> AlivePlayers() {
    std::vector<Player*> alive;
    AlivePlayers(alive);
    return alive;
}

void AlivePlayers(std::vector<Player*>& into) {
    into.clear();
    const ISessionPlayers* players = Players();
    if (!players) {
        return;
    }
    // Room for every avatar at once, not grown step by step as more of them are alive at a call.
    into.reserve(players->AllPlayers().size());
    for (SessionAvatar* avatar : players->AllPlayers()) {
        // Avatars that are not a Player are left out even when alive.
        if (Player* player = avatar->AsPlayer(); player && avatar->IsAlive()) {
            into.push_back(player);
        }
    }
}

std::vector<Player*> AliveAllies(const Player& player) {
    std::vector<Player*> allies;
    AliveAllies(player, allies);
    return allies;
}

bool HasTeams() {
    const ISessionPlayers* players = Players();
    return players && players->HasTeams();
}

void AliveAllies(const Player& player, std::vector<Player*>& into) {
    into.clear();
    // Without teams every avatar of another net id is an enemy: none can pass the walk below.
    if (!HasTeams()) {
        // This also covers a missing session, for which HasTeams is false, so the players pointer
        // below needs no check of its own.
        return;
    }
    const ISessionPlayers* players = Players();
    // ISessionPlayers::GetAliveAllies walked in place: on the avatar's side (never an enemy) but not the avatar.
    const std::uint32_t own = player.AsNetId();
    for (SessionAvatar* avatar : players->AllPlayers()) {
        Player* ally = avatar->AsPlayer();
        // The net id is compared as well as the pointer, so another avatar sharing the player's id
        // is not listed as its ally.
        if (ally && ally != &player && avatar->IsAlive() && avatar->AsNetId() != own &&
            !players->IsEnemy(&player, avatar, false)) {
            into.push_back(ally);
        }
    }
}

} // namespace VT::BotSession
