/*
 * Keeps the list of started teams and answers who is on whose side by searching it. Start lists a
 * team and, on the server, gives it a number; OnDestroy takes it out again. The static questions
 * all go through ByPlayer, which walks the list and asks each team's synchronised id list.
 * AddPlayer runs on the server and raises the class-wide event after the id is listed, so a
 * handler already finds the player in the team.
 */
#include "match/session/Team.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"

#include <algorithm>

namespace VT {

// Not registered with ResetUtility, unlike the two below: entries come in Start and leave in
// OnDestroy.
Engine::PerWorld<std::vector<Engine::Ref<Team>>> Team::_teams;
Engine::PerWorld<std::map<std::string, std::int32_t>> Team::_teamNumbers =
    ResetUtility::Register<Team, std::map<std::string, std::int32_t>>("TeamNumbers");
Engine::PerWorld<Engine::Event<void(std::uint32_t)>> Team::_onPlayerAddedToTeam =
    ResetUtility::Register<Team, Engine::Event<void(std::uint32_t)>>("OnPlayerAddedToTeam");

VT_DESCRIBE(Team) {
    t.Field<&Team::_teamNumbers>("TeamNumbers").Private();
    t.Field<&Team::_onPlayerAddedToTeam>("OnPlayerAddedToTeam").Private();
}

VT_NETWORK_DESCRIBE(Team, Engine::NetworkBehaviour) {
    t.SyncVar("TeamId", &Team::TeamId);
    t.SyncList("PlayersIds", &Team::PlayersIds);
    t.SyncVar("_teamNumber", &Team::_teamNumber);
    t.SyncVar("_points", &Team::_points);
    t.ServerOnly(&Team::AddPlayer, "void VT::Team::AddPlayer(uint32_t)");
}

bool Team::Has(std::uint32_t playerId) {
    return ByPlayer(playerId) != 0;
}

std::uint32_t Team::ByPlayer(std::uint32_t playerId) {
    for (const auto& entry : *_teams) {
        if (Team* team = entry.Get(); team && team->Contains(playerId)) {
            return team->AsNetId();
        }
    }
    return 0;
}

bool Team::Same(const SessionAvatar* a, const SessionAvatar* b) {
    return a && b && ByPlayer(a->AsNetId()) == ByPlayer(b->AsNetId());
}

// The position in this peer's start order, or -1 for a null avatar or one that no team lists.
int Team::GetPlayerTeamIndex(const SessionAvatar* avatar) {
    if (!avatar) {
        return -1;
    }
    const std::uint32_t team = ByPlayer(avatar->AsNetId());
    for (std::size_t i = 0; team != 0 && i < _teams->size(); ++i) {
        if (Team* entry = (*_teams)[i].Get(); entry && entry->AsNetId() == team) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Team::IsTeammatesAlive(const SessionAvatar* avatar) {
    const int index = GetPlayerTeamIndex(avatar);
    if (index < 0) {
        return false;
    }
    // The index was found through a live entry just now, so the reference needs no null check.
    const Team* team = (*_teams)[static_cast<std::size_t>(index)].Get();
    return std::any_of(team->PlayersIds.begin(), team->PlayersIds.end(), [](std::uint32_t id) {
        const SessionAvatar* member = SessionAvatar::FindByNetId(id);
        return member && member->IsAlive();
    });
}

void Team::Points(std::int32_t value) {
    if (isServer()) {
        _points = value;
    }
}

// Kept once it is non-zero; a call made while the id is still 0 asks again next time.
std::uint32_t Team::AsNetId() {
    if (_netId == 0) {
        _netId = netId();
    }
    return _netId;
}

void Team::AddPlayer(std::uint32_t playerId) {
    if (!ServerGuard(&Team::AddPlayer) || PlayersIds.Contains(playerId)) {
        return;
    }
    PlayersIds.Add(playerId);
    _onPlayerAddedToTeam->Invoke(playerId);
}

void Team::RemovePlayer(std::uint32_t playerId) {
    PlayersIds.Remove(playerId);
}

bool Team::Contains(const SessionAvatar* avatar) const {
    return avatar && Contains(avatar->AsNetId());
}

bool Team::Contain(std::span<const std::uint32_t> playerIds) const {
    return std::all_of(playerIds.begin(), playerIds.end(), [this](std::uint32_t id) { return Contains(id); });
}

void Team::Start() {
    // Listed before TakeNumber, which counts this team among the started ones.
    _teams->push_back(this);
    _listed = true;
    if (isServer()) {
        TakeNumber();
    }
}

// Outside team mode the number is the count of teams at this start, so the third to start gets 3.
// In team mode it belongs to the TeamId: ids "a" and "b" get 1 and 2, and a later team with id "a"
// gets 1 again.
void Team::TakeNumber() {
    GameSession* session = GameSession::Instance();
    const bool teamMode = session && session->LocalGameModeType.Get() == GameModeType::Team;
    if (!teamMode) {
        _teamNumber = static_cast<std::int32_t>(_teams->size());
        return;
    }
    auto& numbers = *_teamNumbers;
    for (const auto& entry : *_teams) {
        if (Team* team = entry.Get(); team && !numbers.contains(team->TeamId.Get())) {
            numbers.emplace(team->TeamId.Get(), static_cast<std::int32_t>(numbers.size()) + 1);
        }
    }
    if (auto found = numbers.find(TeamId.Get()); found != numbers.end()) {
        _teamNumber = found->second;
    }
}

void Team::OnDestroy() {
    if (_listed) {
        auto& teams = *_teams;
        // Drops references that have gone empty along with this team.
        teams.erase(std::remove_if(teams.begin(), teams.end(),
                                   [this](const auto& entry) { return !entry || entry.Get() == this; }),
                    teams.end());
    }
    Engine::NetworkBehaviour::OnDestroy();
}

} // namespace VT
