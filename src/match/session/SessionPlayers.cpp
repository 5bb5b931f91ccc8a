#include "match/session/SessionPlayers.h"

#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"

namespace VT {

std::vector<SessionAvatar*> SessionPlayers::AllPlayers() const {
    std::vector<SessionAvatar*> all;
    for (const auto& [netId, avatar] : SessionAvatar::PlayersByNetIds()) {
        if (SessionAvatar* live = avatar.Get()) {
            all.push_back(live);
        }
    }
    return all;
}

std::vector<SessionAvatar*> SessionPlayers::AlivePlayers() const {
    std::vector<SessionAvatar*> alive;
    for (SessionAvatar* avatar : AllPlayers()) {
        if (avatar->IsAlive()) {
            alive.push_back(avatar);
        }
    }
    return alive;
}

SessionAvatar* SessionPlayers::GetPlayer(std::string_view userId) const {
    for (SessionAvatar* avatar : AllPlayers()) {
        if (avatar->UserId() == userId) {
            return avatar;
        }
    }
    return nullptr;
}

void SessionPlayers::SetIsReady(const GameSession& session) {
    _isReady = true;
    _localGameModeType = session.LocalGameModeType;
}

} // namespace VT
