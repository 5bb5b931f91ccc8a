/*
 * Works out how one player relates to the local player and what life state they are in, and
 * reports changes through two callbacks. Init makes a first guess from the profile and game mode,
 * then listens for squad and session events and replays whichever of these already exist. The
 * relationship is refined either by a squad change or by TeammateTask, which gives way once a
 * squad has settled it. LifeTask hooks the player's damage agent, whose events drive the life
 * status from then on. Both statuses pass through setters that drop repeats.
 */
#include "match/hud/bars/PlayerStatusTracker.h"

#include "app/Squad.h"
#include "data/records/GameModeType.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <stdexcept>

namespace VT::Hud {

using Gameplay::Model::DamageAgent;

namespace {
// Null covers three cases alike: no session, no such player, and a participant that is not a
// Player.
Player* Tracked(GameSession* session, const std::string& userId) {
    return session ? dynamic_cast<Player*>(session->SessionPlayers().GetPlayer(userId)) : nullptr;
}

std::int32_t LocalMode() {
    const GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : -1;
}

bool IsPlayerStatus(RelationshipStatus status) {
    return status == RelationshipStatus::Player1 || status == RelationshipStatus::Player2 ||
           status == RelationshipStatus::Player3;
}
} // namespace

// The enemy look follows from the mode alone: duel first, then team, and any other mode counts as
// free for all.
RelationshipStatus PlayerStatusTracker::GetDefaultEnemyStatus() {
    const std::int32_t mode = LocalMode();
    if (GameModeType::IsDuel(mode)) {
        return RelationshipStatus::EnemyDuel;
    }
    return mode == GameModeType::Team ? RelationshipStatus::Enemy3X3 : RelationshipStatus::EnemyFfa;
}

// A tracker serves one user id for its whole life; following another player takes a new tracker,
// and a second Init throws. The fields are filled before the first status is set because that
// setter may call back at once.
void PlayerStatusTracker::Init(std::string userId, Callback relationshipChanged, Callback lifeChanged,
                               bool meOverwritesPlayer) {
    if (_isInitialized) {
        throw std::logic_error("Re-initializing a PlayerStatusTracker is currently not supported.");
    }
    _userId = std::move(userId);
    _relationshipStatusChanged = std::move(relationshipChanged);
    _lifeStatusChanged = std::move(lifeChanged);
    _meOverwritesPlayer = meOverwritesPlayer;
    _isInitialized = true;

    const Profile* profile = Profile::Instance();
    const std::shared_ptr<ProfileModel> model = profile ? profile->CurrentProfile() : nullptr;
    // Until teams are known, anyone but the profile's own user is taken for an enemy. Teammates
    // are corrected later by SquadChanged or TeammateTask.
    CurrentRelationshipStatus(model && model->UserId == _userId ? RelationshipStatus::Me : GetDefaultEnemyStatus());

    Squad* squad = Squad::Instance();
    if (squad) {
        squad->OnCurrentSquadChanged.Subscribe({this, &PlayerStatusTracker::SquadChanged});
    }
    GameSession::GameSessionReady().Subscribe({this, &PlayerStatusTracker::GameSessionStarted});
    // The events tell only of later changes, so a tracker made mid-match replays the present squad
    // and session itself. The squad goes first: if it settles the relationship, the TeammateTask
    // started by the session step ends at once.
    if (squad && squad->CurrentSquad()) {
        SquadChanged(nullptr, squad->CurrentSquad());
    }
    if (GameSession* session = GameSession::Instance()) {
        GameSessionStarted(session);
    }
}

// With _meOverwritesPlayer set, Me resists the three teammate statuses. The local player with
// colour index 1 then stays Me; without the flag they become Player2. Enemy statuses are not held
// back.
void PlayerStatusTracker::CurrentRelationshipStatus(RelationshipStatus value) {
    if (value == _currentRelationshipStatus ||
        (_currentRelationshipStatus == RelationshipStatus::Me && _meOverwritesPlayer && IsPlayerStatus(value))) {
        return;
    }
    _currentRelationshipStatus = value;
    if (_relationshipStatusChanged) {
        _relationshipStatusChanged(value, _currentLifeStatus);
    }
}

void PlayerStatusTracker::CurrentLifeStatus(LifeStatus value) {
    if (value == _currentLifeStatus) {
        return;
    }
    // Stored before the callback runs, so a listener that reads the tracker sees the new value.
    _currentLifeStatus = value;
    if (_lifeStatusChanged) {
        _lifeStatusChanged(_currentRelationshipStatus, value);
    }
}

// Silences the callbacks only. The event subscriptions stay until OnDestroy, and statuses may
// still change unheard.
void PlayerStatusTracker::Detach() {
    _relationshipStatusChanged = nullptr;
    _lifeStatusChanged = nullptr;
}

void PlayerStatusTracker::SquadChanged(const SquadModel* /*oldSquad*/, const SquadModel* newSquad) {
    // Cleared first, so that each early return below leaves the relationship open for
    // TeammateTask.
    _squadBasedStatus = false;
    GameSession* session = GameSession::Instance();
    if (!session || !newSquad || newSquad->Players.size() != 3) {
        return;
    }
    // The squad only opens the gate by having three players. The index comes from the session's
    // teams and colour indices, not from a place in the squad's list, and -1 stands for an enemy.
    const Player* tracked = Tracked(session, _userId);
    std::int32_t index = -1;
    // For a spectator the first player's team plays the friendly side, and its members all get
    // index 1, which is Player2.
    if (PlayerController::Spectator()) {
        if (tracked && Team::Same(tracked, session->SessionPlayers().FirstPlayer())) {
            index = 1;
        }
    } else if (const Player* me = Player::My(); tracked && me && Team::Same(me, tracked)) {
        index = tracked->ColorIndex.Get();
    }
    SwitchStatusBasedOnListIndex(index);
    _squadBasedStatus = true;
}

void PlayerStatusTracker::GameSessionStarted(GameSession* /*session*/) {
    StartCoroutine(TeammateTask());
    StartCoroutine(LifeTask());
}

Engine::Task<> PlayerStatusTracker::TeammateTask() {
    if (_squadBasedStatus || !GameSession::Instance() || LocalMode() != GameModeType::Team) {
        co_return;
    }
    const bool spectator = PlayerController::Spectator();
    // Teams can be compared only once both exist and, unless spectating, the local player has
    // arrived, so this checks again every frame.
    while (!((spectator || Player::My()) && Team::Teams().size() == 2)) {
        co_await Engine::NextFrame();
    }
    Engine::Ref<Player> tracked;
    for (;;) {
        tracked = Tracked(GameSession::Instance(), _userId);
        // A negative colour index means waiting on: passed along now, -1 would turn a teammate
        // into Enemy3X3.
        if (tracked && tracked->ColorIndex.Get() >= 0) {
            break;
        }
        co_await Engine::NextFrame();
    }
    GameSession* session = GameSession::Instance();
    const SessionAvatar* reference =
        spectator ? (session ? session->SessionPlayers().FirstPlayer() : nullptr) : Player::My();
    // The local player may have gone during the waits; with no side to compare, the tracked player
    // is shown as an enemy.
    if (!spectator && !reference) {
        SwitchStatusBasedOnListIndex(-1);
        co_return;
    }
    SwitchStatusBasedOnListIndex(Team::Same(reference, tracked.Get()) ? tracked->ColorIndex.Get() : -1);
}

Engine::Task<> PlayerStatusTracker::LifeTask() {
    while (!GameSession::Instance() || !GameSession::Instance()->SessionPlayers().IsReady()) {
        co_await Engine::NextFrame();
    }
    Player* tracked = Tracked(GameSession::Instance(), _userId);
    // A repeated session start finds the same player here and stops, so the agent is not hooked
    // again.
    if (!tracked || tracked == _sessionPlayer.Get()) {
        co_return;
    }
    // SubscribeAgent acts on _sessionPlayer, so the old player must be released before the field
    // is reassigned.
    SubscribeAgent(false);
    _sessionPlayer = tracked;
    SubscribeAgent(true);
    const auto* agent = dynamic_cast<DamageAgent*>(tracked->DamageAgent.Get());
    if (!agent) {
        co_return;
    }
    // The hooks report only what happens from now on, so the state already reached is read once.
    // The order matters: a spirit or resurrected player is named as such before the plain test for
    // being dead.
    if (agent->IsSpirit) {
        CurrentLifeStatus(LifeStatus::Spirit);
    } else if (agent->HasResurrected) {
        CurrentLifeStatus(LifeStatus::Resurrected);
    } else if (agent->HasUsedLastChance() && GameModeType::IsDuel(LocalMode())) {
        // While the duel resurrection is still running nothing is set, not even Dead; the
        // DuelResurrect handler sets the status when its event comes.
        if (!agent->IsDuelResurrecting()) {
            CurrentLifeStatus(LifeStatus::DuelResurrected);
        }
    } else if (!agent->IsAlive()) {
        CurrentLifeStatus(LifeStatus::Dead);
    }
}

// _agentHooked keeps subscribing and unsubscribing paired, so asking twice for the same state does
// nothing.
void PlayerStatusTracker::SubscribeAgent(bool on) {
    auto* agent = _sessionPlayer ? dynamic_cast<DamageAgent*>(_sessionPlayer->DamageAgent.Get()) : nullptr;
    if (!agent || on == _agentHooked) {
        return;
    }
    _agentHooked = on;
    if (on) {
        agent->OnDied.Subscribe({this, &PlayerStatusTracker::PlayerDied});
        agent->OnBecameSpirit.Subscribe({this, &PlayerStatusTracker::PlayerBecameSpirit});
        agent->OnResurrect.Subscribe({this, &PlayerStatusTracker::PlayerResurrected});
        agent->OnDuelResurrect.Subscribe({this, &PlayerStatusTracker::DuelResurrect});
    } else {
        agent->OnDied.Unsubscribe({this, &PlayerStatusTracker::PlayerDied});
        agent->OnBecameSpirit.Unsubscribe({this, &PlayerStatusTracker::PlayerBecameSpirit});
        agent->OnResurrect.Unsubscribe({this, &PlayerStatusTracker::PlayerResurrected});
        agent->OnDuelResurrect.Unsubscribe({this, &PlayerStatusTracker::DuelResurrect});
    }
}

// This handler and the three below ignore the event's data: they are hooked to the tracked
// player's own agent, so the event alone decides the status.
void PlayerStatusTracker::PlayerDied(const Gameplay::Model::DeathData& /*data*/) {
    CurrentLifeStatus(LifeStatus::Dead);
}

void PlayerStatusTracker::PlayerBecameSpirit(Gameplay::Model::SpiritData /*data*/) {
    CurrentLifeStatus(LifeStatus::Spirit);
}

void PlayerStatusTracker::PlayerResurrected(std::vector<std::uint32_t> /*helpers*/) {
    CurrentLifeStatus(LifeStatus::Resurrected);
}

void PlayerStatusTracker::DuelResurrect(std::uint32_t /*netId*/) {
    CurrentLifeStatus(LifeStatus::DuelResurrected);
}

// Indices 0 to 2 are teammate slots and -1 is the enemy side. Anything else throws, for example a
// colour index of 3.
void PlayerStatusTracker::SwitchStatusBasedOnListIndex(std::int32_t index) {
    switch (index) {
    case 0:
        CurrentRelationshipStatus(RelationshipStatus::Player1);
        break;
    case 1:
        CurrentRelationshipStatus(RelationshipStatus::Player2);
        break;
    case 2:
        CurrentRelationshipStatus(RelationshipStatus::Player3);
        break;
    case -1:
        CurrentRelationshipStatus(RelationshipStatus::Enemy3X3);
        break;
    default:
        throw std::invalid_argument("This should never happen. Index = " + std::to_string(index));
    }
}

// A tracker that was never initialized has subscribed to nothing. Otherwise the handlers, bound to
// this object, must be removed before it goes, or later events would call into a dead tracker.
void PlayerStatusTracker::OnDestroy() {
    if (!_isInitialized) {
        return;
    }
    if (Squad* squad = Squad::Instance()) {
        squad->OnCurrentSquadChanged.Unsubscribe({this, &PlayerStatusTracker::SquadChanged});
    }
    GameSession::GameSessionReady().Unsubscribe({this, &PlayerStatusTracker::GameSessionStarted});
    SubscribeAgent(false);
    Detach();
}

} // namespace VT::Hud
