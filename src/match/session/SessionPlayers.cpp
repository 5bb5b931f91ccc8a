/*
 * Maintains this peer's list of created avatars, with an index by user id, and answers team and
 * enemy queries over it. Avatars enter through the static creation event and leave through their
 * own destroy event, so the two subscriptions keep the list and index in step. The filtered
 * queries scan the list in creation order and return copies. Ally and enemy answers depend on the
 * game mode, which is copied in when the session becomes ready.
 */
#include "match/session/SessionPlayers.h"

#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"
#include "match/session/Team.h"

#include <algorithm>

namespace VT {

SessionPlayers::SessionPlayers() {
    SessionAvatar::OnPlayerCreated().Subscribe({this, &SessionPlayers::AddPlayer});
    _listening = true;
}

SessionPlayers::~SessionPlayers() {
    // The avatars may outlive this object, so each must drop its handler here; otherwise its
    // destroy event would call into a dead list.
    for (SessionAvatar* avatar : _allPlayers) {
        avatar->OnGameObjectDestroy.Unsubscribe({this, &SessionPlayers::RemovePlayer});
    }
    StopListening();
}

void SessionPlayers::StopListening() {
    // Reached both when the last avatar leaves and from the destructor; the flag lets only the
    // first call unsubscribe.
    if (_listening) {
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &SessionPlayers::AddPlayer});
        _listening = false;
    }
}

void SessionPlayers::AddPlayer(SessionAvatar* avatar) {
    // A repeated avatar is dropped before the subscription below, so each listed avatar has one
    // destroy handler and one slot in the list.
    if (!avatar || std::find(_allPlayers.begin(), _allPlayers.end(), avatar) != _allPlayers.end()) {
        return;
    }
    _allPlayers.push_back(avatar);
    avatar->OnGameObjectDestroy.Subscribe({this, &SessionPlayers::RemovePlayer});
    // User ids are unique among a session's avatars; a second one under the same id takes the entry.
    _userPlayerMap[avatar->UserId()] = avatar;
}

void SessionPlayers::RemovePlayer(SessionAvatar* avatar) {
    _allPlayers.erase(std::remove(_allPlayers.begin(), _allPlayers.end(), avatar), _allPlayers.end());
    // The index entry may belong to a newer avatar with the same user id. If A and then B register
    // under one id, the entry points to B, and removing A must leave it there.
    if (auto found = _userPlayerMap.find(avatar->UserId()); found != _userPlayerMap.end() && found->second == avatar) {
        _userPlayerMap.erase(found);
    }
    avatar->OnGameObjectDestroy.Unsubscribe({this, &SessionPlayers::RemovePlayer});
    if (_allPlayers.empty()) {
        StopListening();
    }
}

void SessionPlayers::SetIsReady(const GameSession& session) {
    _isReady = true;
    // The mode is a copy taken at this moment: a later change in the session is not seen until
    // this is called again. Before the first call it is -1.
    _gameModeType = session.LocalGameModeType;
}

bool SessionPlayers::TeamMode() const {
    return _gameModeType == GameModeType::Team;
}

// Shared scan behind the list queries: it applies the predicate to each avatar and keeps list
// order. The result is a fresh vector, so callers may edit it without touching the live list.
template <class P> ISessionPlayers::Avatars SessionPlayers::Where(P predicate) const {
    Avatars result;
    for (SessionAvatar* avatar : _allPlayers) {
        if (predicate(avatar)) {
            result.push_back(avatar);
        }
    }
    return result;
}

namespace {
bool Alive(const SessionAvatar* avatar) {
    return avatar->IsAlive();
}
// Maps a null avatar to 0, which lets the "except" and enemy queries accept null, as when My is
// unset on a dedicated server: no avatar with a non-zero net id is then excluded.
std::uint32_t IdOf(const SessionAvatar* avatar) {
    return avatar ? avatar->AsNetId() : 0;
}
} // namespace

ISessionPlayers::Avatars SessionPlayers::AlivePlayers() const {
    return Where(Alive);
}
ISessionPlayers::Avatars SessionPlayers::Bots() const {
    return Where([](const SessionAvatar* a) { return a->IsBot(); });
}
ISessionPlayers::Avatars SessionPlayers::AliveBots() const {
    return Where([](const SessionAvatar* a) { return a->IsBot() && Alive(a); });
}
ISessionPlayers::Avatars SessionPlayers::RealPlayers() const {
    return Where([](const SessionAvatar* a) { return !a->IsBot(); });
}
ISessionPlayers::Avatars SessionPlayers::AliveRealPlayers() const {
    return Where([](const SessionAvatar* a) { return !a->IsBot() && Alive(a); });
}
ISessionPlayers::Avatars SessionPlayers::MyAllies() const {
    return GetAllies(SessionAvatar::My());
}
ISessionPlayers::Avatars SessionPlayers::MyAliveAllies() const {
    return GetAliveAllies(SessionAvatar::My());
}
ISessionPlayers::Avatars SessionPlayers::MyEnemies() const {
    return GetEnemies(SessionAvatar::My());
}
ISessionPlayers::Avatars SessionPlayers::MyAliveEnemies() const {
    return GetAliveEnemies(SessionAvatar::My());
}

SessionAvatar* SessionPlayers::FirstPlayer() const {
    return _allPlayers.empty() ? nullptr : _allPlayers.front();
}

SessionAvatar* SessionPlayers::GetPlayer(std::string_view userId) const {
    auto found = _userPlayerMap.find(userId);
    return found == _userPlayerMap.end() ? nullptr : found->second;
}

// Goes by Team::Same alone, with no check of the mode. Outside team mode GetAliveAllies is
// therefore empty while this count can still be above zero.
std::int32_t SessionPlayers::GetAliveAlliesCount(const SessionAvatar* avatar) const {
    return static_cast<std::int32_t>(
        std::count_if(_allPlayers.begin(), _allPlayers.end(),
                      [avatar](const SessionAvatar* a) { return Alive(a) && Team::Same(a, avatar); }));
}

std::int32_t SessionPlayers::GetAliveEnemiesCount(const SessionAvatar* avatar) const {
    return static_cast<std::int32_t>(
        std::count_if(_allPlayers.begin(), _allPlayers.end(),
                      [avatar](const SessionAvatar* a) { return Alive(a) && !Team::Same(a, avatar); }));
}

ISessionPlayers::Avatars SessionPlayers::GetAllPlayersExcept(const SessionAvatar* avatar) const {
    return Where([avatar](const SessionAvatar* a) { return a != avatar; });
}

ISessionPlayers::Avatars SessionPlayers::GetAlivePlayersExcept(const SessionAvatar* avatar) const {
    // Compares net ids, whereas GetAllPlayersExcept compares pointers.
    return Where([avatar](const SessionAvatar* a) { return Alive(a) && a->AsNetId() != IdOf(avatar); });
}

bool SessionPlayers::IsEnemy(const SessionAvatar* avatar, const SessionAvatar* other, bool aliveOnly) const {
    // With teams, an avatar is an enemy when it is not on the same team, so teammates never
    // qualify. Without them only the net id counts: for avatar 4 among 4, 5 and 6, the enemies are
    // 5 and 6.
    const bool enemy = TeamMode() ? !Team::Same(other, avatar) : other->AsNetId() != IdOf(avatar);
    return enemy && (!aliveOnly || Alive(other));
}

ISessionPlayers::Avatars SessionPlayers::GetEnemies(const SessionAvatar* avatar) const {
    return Where([&](const SessionAvatar* a) { return IsEnemy(avatar, a, false); });
}

ISessionPlayers::Avatars SessionPlayers::GetAliveEnemies(const SessionAvatar* avatar) const {
    return Where([&](const SessionAvatar* a) { return IsEnemy(avatar, a, true); });
}

ISessionPlayers::Avatars SessionPlayers::GetAllies(const SessionAvatar* avatar) const {
    // Without teams nobody is an ally, so the team comparison is not consulted at all.
    if (!TeamMode()) {
        return {};
    }
    // The avatar itself is left out by net id. In a team of 4, 5 and 6, asking for 4 gives 5 and
    // 6, while GetAlliedTeam gives all three.
    return Where([avatar](const SessionAvatar* a) { return Team::Same(a, avatar) && a->AsNetId() != IdOf(avatar); });
}

ISessionPlayers::Avatars SessionPlayers::GetAliveAllies(const SessionAvatar* avatar) const {
    Avatars allies = GetAllies(avatar);
    // Filters the copy GetAllies returned; the live list is untouched.
    std::erase_if(allies, [](const SessionAvatar* a) { return !Alive(a); });
    return allies;
}

ISessionPlayers::Avatars SessionPlayers::GetAlliedTeam(const SessionAvatar* avatar) const {
    if (!TeamMode()) {
        return {};
    }
    return Where([avatar](const SessionAvatar* a) { return Team::Same(a, avatar); });
}

ISessionPlayers::Avatars SessionPlayers::GetAliveAlliedTeam(const SessionAvatar* avatar) const {
    Avatars team = GetAlliedTeam(avatar);
    // Drops the dead from the copy, the asking avatar included if it is dead.
    std::erase_if(team, [](const SessionAvatar* a) { return !Alive(a); });
    return team;
}

} // namespace VT
