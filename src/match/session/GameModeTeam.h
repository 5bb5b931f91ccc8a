#pragma once

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/GameMode.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VT {

class GameSession;
class ScorePoint;
class Team;

// The arena's closing ring as the team battle hears it: raised on the server when a ring of hexes falls
// (its index, and how many hexes there are).
Engine::Event<void(std::int32_t hexIndex, std::int32_t hexCount)>& RingGroundFall();

// Three against three with lives: a dead avatar with lives left rests in the tavern, comes back after the
// revive time at a random spawn point of its team with 3 mana and is protected for a while; the last team
// with lives wins. Newcomers and bots join the teams in turn, squads are kept together by AssignTeams.
class GameModeTeam : public GameMode {
    VT_NETWORK_CLASS(GameModeTeam);

public:
    struct Resting {
        Engine::Ref<VT::Player> Player;
        float ReviveCooldown = 0;
    };
    bool ticker = false;
    std::vector<Resting> _tavern;
    float _spawnProtectionTime = 0;
    float _reviveTime = 0;
    // The arena's capture points; each counts for the team holding it.
    std::vector<Engine::Ref<ScorePoint>> _scorePoints;
    float _calculateDelay = 0;
    std::map<std::uint32_t, std::int32_t> _teamPoints;
    // Client: the last status text the server sent, which the respawn panel shows as its team points.
    std::string TeamPoints;

    bool CheckWin() override;
    void InitialPlayer(Player& avatar) override;
    void AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) override;
    std::shared_ptr<KnownPlayer> AddBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                        bool autoShoot) override;
    void AssignTeams(KnownPlayers& knownPlayers) override;

    // Server.
    Team* GetWinnerTeam();
    void OnDied(const Gameplay::Model::DeathData& data);
    void Respawn(Player& avatar);
    Engine::Transform* GetSpawnPoint(Player& avatar);
    Engine::Task<> ProtectSpawn(Engine::Ref<Player> avatar, float seconds);
    void FastDeathMode(std::int32_t hexIndex, std::int32_t hexCount);
    void SpawnScorePoints();
    void CalculatePoints();
    void ShowPoints();
    void RpcShowStatus(std::string data);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> SubscribeToSession();
    std::string NextTeam();

    Engine::Ref<Team> _winnerTeam;
    Engine::Ref<GameSession> _subscribedSession;
    bool _ringSubscribed = false;
    std::vector<Engine::Ref<Player>> _subscribedDeaths;
};

} // namespace VT
