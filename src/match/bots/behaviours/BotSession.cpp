#include "match/bots/behaviours/BotSession.h"

#include "match/session/GameSession.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "profile/model/ProfileModel.h"

namespace VT::BotSession {

bool Exists() {
    return GameSession::Instance() != nullptr;
}

std::int32_t LocalGameModeType() {
    GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : -1;
}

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

namespace {
std::vector<Player*> AsPlayers(const ISessionPlayers::Avatars& avatars, const Player* except = nullptr) {
    std::vector<Player*> players;
    for (SessionAvatar* avatar : avatars) {
        if (auto* player = dynamic_cast<Player*>(avatar); player && player != except) {
            players.push_back(player);
        }
    }
    return players;
}
} // namespace

std::vector<Player*> AlivePlayers() {
    const ISessionPlayers* players = Players();
    return players ? AsPlayers(players->AlivePlayers()) : std::vector<Player*>{};
}

void AlivePlayers(std::vector<Player*>& into) {
    into.clear();
    const ISessionPlayers* players = Players();
    if (!players) {
        return;
    }
    for (SessionAvatar* avatar : players->AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar); player && avatar->IsAlive()) {
            into.push_back(player);
        }
    }
}

std::vector<Player*> AliveAllies(const Player& player) {
    const ISessionPlayers* players = Players();
    return players ? AsPlayers(players->GetAliveAllies(&player), &player) : std::vector<Player*>{};
}

} // namespace VT::BotSession
