#pragma once

// Follows one player of the running match by user id and tells its presenters two things: how the player
// stands towards the local user (the local user, a numbered teammate, or an enemy of the mode) and where the
// player is in its life (alive, spirit, resurrected, dead, resurrected in a duel). The relationship starts
// from the user id, then a full squad or, in team matches, the teams and colour index decide it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VT {
class GameSession;
class Player;
class SquadModel;
} // namespace VT

namespace VT::Hud {

class PlayerStatusTracker : public Engine::MonoBehaviour {
public:
    // Single bits, so that sets of them are tested with masks.
    enum class RelationshipStatus : std::int32_t {
        None = 0,
        Me = 1,
        EnemyFfa = 2,
        Player1 = 4,
        Player2 = 8,
        Player3 = 16,
        Enemy3X3 = 32,
        EnemyDuel = 64,
    };
    enum class LifeStatus : std::int32_t {
        Alive = 1024,
        Spirit = 2048,
        Resurrected = 4096,
        Dead = 8192,
        DuelResurrected = 16384,
    };
    using Callback = std::function<void(RelationshipStatus, LifeStatus)>;

    // Once per tracker: a presenter that follows another player replaces its tracker.
    void Init(std::string userId, Callback relationshipChanged, Callback lifeChanged, bool meOverwritesPlayer);

    RelationshipStatus CurrentRelationshipStatus() const { return _currentRelationshipStatus; }
    void CurrentRelationshipStatus(RelationshipStatus value);
    LifeStatus CurrentLifeStatus() const { return _currentLifeStatus; }
    void CurrentLifeStatus(LifeStatus value);
    const std::string& UserId() const { return _userId; }
    bool IsInitialized() const { return _isInitialized; }

    // Drops both callbacks: the presenter replacing this tracker hears no more from it.
    void Detach();

    static RelationshipStatus GetDefaultEnemyStatus();

protected:
    void OnDestroy() override;

private:
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    void GameSessionStarted(GameSession* session);
    void SwitchStatusBasedOnListIndex(std::int32_t index);
    Engine::Task<> TeammateTask();
    Engine::Task<> LifeTask();
    void SubscribeAgent(bool on);
    void PlayerDied(const Gameplay::Model::DeathData& data);
    void PlayerBecameSpirit(Gameplay::Model::SpiritData data);
    void PlayerResurrected(std::vector<std::uint32_t> helpers);
    void DuelResurrect(std::uint32_t netId);

    Callback _relationshipStatusChanged;
    Callback _lifeStatusChanged;
    Engine::Ref<VT::Player> _sessionPlayer;
    std::string _userId;
    bool _isInitialized = false;
    bool _squadBasedStatus = false;
    bool _meOverwritesPlayer = false;
    bool _agentHooked = false;
    RelationshipStatus _currentRelationshipStatus = RelationshipStatus::None;
    LifeStatus _currentLifeStatus = LifeStatus::Alive;
};

using RelationshipStatus = PlayerStatusTracker::RelationshipStatus;
using LifeStatus = PlayerStatusTracker::LifeStatus;

// Predicates over the relationship.
struct StatusExtension {
    static bool IsEnemy(RelationshipStatus status) { return (static_cast<std::int32_t>(status) & (2 | 32 | 64)) != 0; }
    static bool IsPlayer3X3(RelationshipStatus status) { return (static_cast<std::int32_t>(status) & 28) != 0; }
};

} // namespace VT::Hud
