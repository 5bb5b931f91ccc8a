#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace VT {

class SessionAvatar;

// A team of the match: the network ids of its avatars. Every match has teams, free-for-all too (a team of
// one each); friend and foe anywhere in the match is decided by which team lists an id, on every peer from
// the synchronised lists.
class Team : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Team);
    VT_REFLECTABLE(Team);

public:
    Engine::SyncVar<std::string> TeamId;
    Engine::SyncListUInt PlayersIds;

    // Every started team of this world, in start order.
    static std::vector<Engine::Ref<Team>>& Teams() { return *_teams; }
    // Team numbers handed out in team mode, by team id; kept until a soft reset.
    static std::map<std::string, std::int32_t>& TeamNumbers() { return *_teamNumbers; }
    static Engine::Event<void(std::uint32_t playerId)>& OnPlayerAddedToTeam() { return *_onPlayerAddedToTeam; }

    static bool Has(std::uint32_t playerId);
    // The net id of the first team listing the id; 0 when none does.
    static std::uint32_t ByPlayer(std::uint32_t playerId);
    static bool Same(std::uint32_t a, std::uint32_t b) { return ByPlayer(a) == ByPlayer(b); }
    // False when either avatar is missing.
    static bool Same(const SessionAvatar* a, const SessionAvatar* b);
    static int GetPlayerTeamIndex(const SessionAvatar* avatar);
    // Some avatar of the avatar's team, itself included, is alive.
    static bool IsTeammatesAlive(const SessionAvatar* avatar);

    std::int32_t TeamNumber() const { return _teamNumber; }
    std::int32_t Points() const { return _points; }
    void Points(std::int32_t value);
    std::uint32_t AsNetId();

    // Server.
    void AddPlayer(std::uint32_t playerId);
    void RemovePlayer(std::uint32_t playerId);
    bool Contains(std::uint32_t playerId) const { return PlayersIds.Contains(playerId); }
    bool Contains(const SessionAvatar* avatar) const;
    bool Contain(std::span<const std::uint32_t> playerIds) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TakeNumber();

    static Engine::PerWorld<std::vector<Engine::Ref<Team>>> _teams;
    static Engine::PerWorld<std::map<std::string, std::int32_t>> _teamNumbers;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t)>> _onPlayerAddedToTeam;

    Engine::SyncVar<std::int32_t> _teamNumber;
    Engine::SyncVar<std::int32_t> _points;
    std::uint32_t _netId = 0;
    bool _listed = false;
};

} // namespace VT
