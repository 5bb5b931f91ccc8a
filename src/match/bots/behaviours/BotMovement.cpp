/*
 * Steers a bot over the navigation mesh to a random point near its target. Target stores the goal,
 * UpdateRandomPosition picks a point around it and lays a path, and on each physics step
 * FixedUpdate has Move follow the path's corners if CanSteer allows. Repeating coroutines renew
 * the point, the offset and the agent's speed; those for point and speed run on the server and
 * stop when the bot dies or wins. These steps share _randomPosition, _path and _currentPathIndex,
 * which have to change together.
 */
#include "match/bots/behaviours/BotMovement.h"

#include "core/net/NetworkPeers.h"
#include "data/records/BotRecords.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/bots/BotGeometry.h"
#include "match/bots/KeptComponent.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/SpiritHasteBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"

#include <cmath>

namespace VT {
namespace {

using Engine::Vector3;

constexpr int Attempts = 5;
// Within this of the mesh the bot counts as on it.
constexpr float OnMeshDistance = 0.1F;

bool InProgress() {
    return BotSession::IsInProgress();
}

} // namespace

BotMovement::BotMovement()
    : BotMovementData(std::make_shared<DataContainers::AI::BotMovementData>()),
      MovementGuid(AINameMap::NewBotMovement) {}

BotMovement::~BotMovement() = default;

const DataContainers::AI::BotMovementData& BotMovement::Data() const {
    static const DataContainers::AI::BotMovementData defaults;
    return BotMovementData ? *BotMovementData : defaults;
}

void BotMovement::Start() {
    if (Engine::GameObject* gizmo = TargetGizmo.Get()) {
        gizmo->SetActive(false);
    }
    _player = GetComponentInParent<Player>();
    _movement = GetComponentInParent<Movement>();
    _rigidbody = GetComponentInParent<Engine::Rigidbody>();
    _capsuleCollider = GetComponentInParent<Engine::CapsuleCollider>();
    _navMeshAgent = GetComponentInParent<Engine::NavMeshAgent>();
    // The filter takes over the agent's areas and type. It has to be filled before the
    // UpdateRandomPosition call below, which already calculates a path with it.
    if (const Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        _queryFilter.areaMask = agent->areaMask();
        _queryFilter.agentTypeID = agent->agentTypeID();
    }
    UpdateRandomPosition();
    if (NetworkPeers::IsServerActive()) {
        const auto& data = Data();
        _updateMovementTimer = StartCoroutine(Repeat(data.UpdateMovementInvokeTime, &BotMovement::UpdateMovement));
        _randomPositionTimer =
            StartCoroutine(Repeat(data.UpdateRandomPositionTime, &BotMovement::UpdateRandomPosition));
        if (Player* player = _player.Get()) {
            player->OnPlayerWin.Subscribe({this, &BotMovement::StopServerTimers});
            if (player->DamageAgent) {
                player->DamageAgent->OnDied.Subscribe({this, &BotMovement::OnDied});
            }
            _subscribed = true;
        }
    }
    // This timer is started without the server check and is not among those that StopServerTimers
    // ends.
    StartCoroutine(Repeat(Data().RandomizeOffsetTime, &BotMovement::RandomizeOffset));
    gameObject().SetActive(true);
    RegisterMovementGraph();
}

void BotMovement::RegisterMovementGraph() {
    auto* framework = GetComponent<Engine::UtilityAIComponent>();
    auto* provider = GetComponent<BotContextProvider>();
    if (!framework || !provider) {
        return;
    }
    Engine::UtilityAIClient client;
    client.GraphId = MovementGuid;
    client.ContextProvider = provider;
    client.StartDelay = {0.2F, 1.0F};
    const PlayerAIController* controller = _player ? _player->AiController.Get() : nullptr;
    if (const auto* difficulty = controller ? controller->GetDifficultySetting() : nullptr) {
        client.Interval = {difficulty->MinMovementDelay, difficulty->MaxMovementDelay};
    } else {
        const DataContainers::AI::BotDifficultySetting defaults;
        client.Interval = {defaults.MinMovementDelay, defaults.MaxMovementDelay};
    }
    _movementClient = framework->AddClient(client);
}

void BotMovement::SetMovementGraph(const Engine::Uuid& graph) {
    MovementGuid = graph;
    // With a negative client index no client is switched, and the id stored above is what a later
    // RegisterMovementGraph uses.
    auto* framework = _movementClient >= 0 ? GetComponent<Engine::UtilityAIComponent>() : nullptr;
    if (framework) {
        framework->SetClientGraph(static_cast<std::size_t>(_movementClient), graph);
    }
}

void BotMovement::OnDisable() {
    _isRunning = false;
}

void BotMovement::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    if (Player* player = _player.Get()) {
        player->OnPlayerWin.Unsubscribe({this, &BotMovement::StopServerTimers});
        if (player->DamageAgent) {
            player->DamageAgent->OnDied.Unsubscribe({this, &BotMovement::OnDied});
        }
    }
}

void BotMovement::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    StopServerTimers();
}

void BotMovement::StopServerTimers() {
    StopCoroutine(_updateMovementTimer);
    StopCoroutine(_randomPositionTimer);
}

Engine::Task<> BotMovement::Repeat(float period, void (BotMovement::*call)()) {
    while (true) {
        // The wait comes first, so the first call falls one full period after the start; until
        // then the bot relies on the point that Start chose directly.
        Engine::WaitForSeconds wait(period);
        co_await wait;
        (this->*call)();
    }
}

Engine::Task<> BotMovement::UnlockAfter(float seconds) {
    Engine::WaitForSeconds wait(seconds);
    co_await wait;
    _lockMovement = false;
}

void BotMovement::Target(const Vector3& point) {
    // Borrowing the stored height makes the distance horizontal. It is measured from the last
    // accepted goal, so small shifts add up: with a stopping distance of 0.5, a goal creeping by
    // 0.3 is ignored at 0.3 and taken at 0.6.
    const Vector3 next{point.x, _target.y, point.z};
    if (Vector3::Distance(_target, next) < Data().StoppingDistance || !_navMeshAgent) {
        return;
    }
    _target.x = point.x;
    _target.z = point.z;
    UpdateRandomPosition();
}

void BotMovement::LockMovementForSecond(float seconds) {
    _lockMovement = true;
    // Stopping the earlier timer lets the newest call decide: a lock of 3 s, followed after 1 s by
    // a lock of 1 s, ends 2 s after the first call.
    StopCoroutine(_continueMovement);
    _continueMovement = StartCoroutine(UnlockAfter(seconds));
}

void BotMovement::SetPhysicsCollider(float radius) {
    if (Engine::CapsuleCollider* collider = _capsuleCollider.Get()) {
        collider->setRadius(radius);
    }
}

void BotMovement::RandomizeOffset() {
    _randomOffset = BotGeometry::RandomInDisc(Data().RandomPositionSearchRadius);
}

void BotMovement::UpdateRandomPosition() {
    _randomPosition = RandomizePosition(_randomPosition, Attempts);
    // The height of the chosen point is replaced by this object's own, so only its x and z carry
    // over into the path.
    _randomPosition.y = transform().position().y;
    RecalculatePath();
}

Vector3 BotMovement::RandomizePosition(const Vector3& position, int attempts) {
    // The count drops before the test, so a start value of 5 tries up to four candidates, at 4, 3,
    // 2 and 1, and the fifth entry falls back to the centre.
    --attempts;
    if (attempts <= 0) {
        // The centre is the one place the zone closes on last.
        const Vector3 centre = LevelConfigurator::Centre();
        const float height = (_player ? _player->transform().position().y : transform().position().y) + centre.y;
        return {centre.x + _randomOffset.x, height, centre.z + _randomOffset.z};
    }
    const Vector3 candidate{_target.x + _randomOffset.x, position.y, _target.z + _randomOffset.z};
    if (IsSafe(candidate)) {
        return candidate;
    }
    if (BlockNavMeshSamplePosition) {
        // The scripted tutorial bot heads straight for the arena's centre, wherever the arena lies.
        const Vector3 centre = LevelConfigurator::Centre();
        return {centre.x, position.y, centre.z};
    }
    // Without a new offset the next attempt would test the same point again.
    RandomizeOffset();
    return RandomizePosition(position, attempts);
}

bool BotMovement::IsSafe(const Vector3& position) const {
    // The arena always has its zone checker (the loader refuses one without); with none yet nothing counts
    // as the zone, so a bot never takes the whole arena for lava.
    const LavaChecker* checker = LavaChecker::Instance();
    // Once the zone is smaller than _ignoreLavaRadius, any point is accepted, and the wall ray
    // below is not cast either.
    if (checker && checker->Radius() < _ignoreLavaRadius) {
        return true;
    }
    // The ray runs from 5 above the point to 5 below it, so a hit on the wall layers within that
    // span rejects the point.
    if (Engine::Physics::Raycast(position + Vector3::up * 5.0F, Vector3::down, 10.0F, _wallsMask)) {
        return false;
    }
    return !checker || !LavaChecker::InLava(position);
}

void BotMovement::RecalculatePath() {
    const Vector3 from = _player ? _player->transform().position() : transform().position();
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get(); agent && agent->isActiveAndEnabled()) {
        // The avatar is moved through its rigidbody, not by the agent, so this brings the agent
        // back to where the avatar stands.
        agent->Warp(from);
    }
    _path.ClearCorners();
    Engine::NavMesh::CalculatePath(from, _randomPosition, _queryFilter, _path);
    // The index must return to 0 with the new corners, because MakeMove uses it on a non-empty
    // path without a range check.
    _currentPathIndex = 0;
}

void BotMovement::UpdateMovement() {
    if (!InProgress() || !_rigidbody || !_movement) {
        return;
    }
    const Vector3 velocity = _rigidbody->velocity();
    const PlayerMovementData& data = _movement->PlayerMovementData;
    // Squares are compared to spare the root. With a minimum of 0.5 and a mid value of 3, a speed
    // of 4 returns here, 0.2 is set to zero and 1 is left alone; the last two also refresh the
    // agent's speed.
    if (velocity.sqrMagnitude() > data.MidVelocityMagnitude * data.MidVelocityMagnitude) {
        return;
    }
    if (velocity.sqrMagnitude() < data.MinVelocityMagnitude * data.MinVelocityMagnitude) {
        _rigidbody->setVelocity(Vector3::zero);
    }
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->setSpeed(_movement->CalculateMoveSpeed());
    }
}

void BotMovement::FixedUpdate() {
    if (NetworkPeers::IsServerActive() && _player) {
        auto* spirit = KeptComponent(_spirit, *_player);
        auto* haste = KeptComponent(_haste, *_player);
        // This stands apart from CanSteer, so a spirit gets its haste as soon as the cooldown is
        // over, even while it may not move.
        if (spirit && haste && spirit->IsSpirit() && !haste->IsCoolingDown()) {
            haste->DoActivateSpiritHaste();
        }
    }
    // Cleared on each step and set again only at the end of MakeMove, so a refused or blocked step
    // reads as standing still.
    _isRunning = false;
    const Vector3 position = _player ? _player->transform().position() : transform().position();
    if (Vector3::Distance(position, _randomPosition) < Data().StoppingDistance + 0.1F) {
        UpdateRandomPosition();
    }
    Move();
}

bool BotMovement::CanSteer() const {
    const Player* player = _player.Get();
    if (_lockMovement || !player || !_rigidbody || !_movement || !InProgress()) {
        return false;
    }
    // A missing state component does not stop the bot, nor does a missing modifiers component in
    // the next test.
    if (const auto* state = KeptComponent(_state, *player); state && !state->IsMovementControlled()) {
        return false;
    }
    if (BotGeometry::IsFearedOrControlLost(KeptComponent(_modifiers, *player))) {
        return false;
    }
    const float mid = _movement->PlayerMovementData.MidVelocityMagnitude;
    return _rigidbody->velocity().sqrMagnitude() <= mid * mid;
}

void BotMovement::Move() {
    if (CanSteer()) {
        MakeMove();
    }
}

void BotMovement::MakeMove() {
    const auto& data = Data();
    const float step = Engine::Time::fixedDeltaTime();
    const Vector3 position = _player->transform().position();
    const auto& corners = _path.corners();
    Vector3 waypoint = corners.empty() ? _randomPosition : corners[_currentPathIndex];
    if (Vector3::Distance(position, {waypoint.x, position.y, waypoint.z}) < data.StoppingDistance) {
        if (!corners.empty() && _currentPathIndex + 1 < corners.size()) {
            ++_currentPathIndex;
            waypoint = corners[_currentPathIndex];
        } else {
            UpdateRandomPosition();
            // This step heads straight for the new point; the corners of its path are followed
            // from the next step on.
            waypoint = _randomPosition;
        }
    }
    const Vector3 wanted = (waypoint - position).normalized();
    const float turnRate = IsAvoiding || IsInLava ? data.ChangeDirectionAvoidingSpeed : data.ChangeDirectionSpeed;
    // The direction shifts by at most turnRate * step. At a rate of 5 and a step of 0.02 that is
    // 0.1, so a full reversal, a distance of 2, takes about 20 steps.
    Vector3 turned = Vector3::MoveTowards(_currentMoveDirection, wanted, turnRate * step);
    // Off the mesh the bot turns as when avoiding; already turning so, it need not ask. Nor when both rates turn
    // it alike (both reach the wanted direction this step): the answer would change nothing.
    if (!BlockNavMeshSamplePosition && turnRate != data.ChangeDirectionAvoidingSpeed) {
        const Vector3 avoidingTurn =
            Vector3::MoveTowards(_currentMoveDirection, wanted, data.ChangeDirectionAvoidingSpeed * step);
        Engine::NavMeshHit onMesh;
        if (!turned.SameBits(avoidingTurn) &&
            !Engine::NavMesh::SamplePosition(position, onMesh, OnMeshDistance, _queryFilter)) {
            turned = avoidingTurn;
        }
    }
    _currentMoveDirection = turned;
    const float speed = _navMeshAgent ? _navMeshAgent->speed() : 0.0F;
    // Part way through a turn the stored vector is shorter than 1; without normalising it the bot
    // would slow down while turning.
    const Vector3 direction = _currentMoveDirection.normalized();
    const Vector3 stepVector = direction * step * speed;
    Vector3 next = position + stepVector;
    next.y = position.y;
    _movement->SetMaxMatchSpeed(_movement->GetMoveSpeedWithoutEffects() * direction.magnitude());
    Engine::NavMeshHit edge;
    // Meeting the edge of the mesh only picks a new point and the step is still tried, whereas a
    // hit in the wall test below gives it up.
    if (Engine::NavMesh::Raycast(position, next, edge, _queryFilter)) {
        UpdateRandomPosition();
    }
    float halfHeight = 1.0F;
    float radius = 0.1F;
    if (const Engine::CapsuleCollider* capsule = _capsuleCollider.Get()) {
        halfHeight = capsule->height() * 0.5F;
        // The test body is thinner than the collider: a radius of 0.6 is tested as 0.1, and 0.4
        // would give -0.1, which the lower bound turns into 0.01.
        radius = capsule->radius() - 0.5F;
    }
    // A body thinner than the test keeps a sliver so the test still meets walls.
    radius = std::max(radius, 0.01F);
    if (Engine::Physics::CheckCapsule(next - Vector3::up * halfHeight, next + Vector3::up * halfHeight, radius,
                                      _wallsMask)) {
        UpdateRandomPosition();
        return;
    }
    _rigidbody->MovePosition(next);
    // Without an agent the speed is 0, so the bot still turns but does not count as running.
    _isRunning = stepVector.magnitude() > 0.0F;
    LastMoveDirection = stepVector.normalized();
}

} // namespace VT
