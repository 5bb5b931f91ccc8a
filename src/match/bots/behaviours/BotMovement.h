#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Uuid.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <cstddef>
#include <memory>

namespace Engine {
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
} // namespace Engine

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
class RecoverSpiritBehaviour;
class SpiritHasteBehaviourModel;
} // namespace VT::Gameplay::Model

namespace VT {

class Movement;
class MovementStateModel;
class Player;
namespace DataContainers::AI {
class BotMovementData;
}

// Steers a bot's avatar on the match server: plans a path on the arena's mesh towards a point near the
// move target and moves the body one kinematic step per physics step, turning gradually, keeping off
// the zone and the walls. It never steers while the body is pushed faster than the movement's
// MidVelocityMagnitude, nor while the avatar is feared, stunned or locked. Lives on the AI object, a child
// of the avatar; the navigation agent only plans and gives the speed.
class BotMovement : public Engine::MonoBehaviour {
public:
    BotMovement();
    ~BotMovement() override;

    std::shared_ptr<DataContainers::AI::BotMovementData> BotMovementData;
    Engine::Vector3 LastMoveDirection;
    Engine::Ref<Engine::GameObject> TargetGizmo;
    bool IsAvoiding = false;
    bool IsInLava = false;
    Engine::Uuid MovementGuid;
    // Moves with that graph from now on: from the start when the bot has not started yet, else from the graph's
    // next evaluation.
    void SetMovementGraph(const Engine::Uuid& graph);
    bool BlockNavMeshSamplePosition = false;
    // Walls for the body and ground tests.
    int _wallsMask = 0;
    float _ignoreLavaRadius = 1.5F;

    const Engine::Vector3& Target() const { return _target; }
    // Ignored within StoppingDistance of the current target, or without a navigation agent; otherwise
    // takes the point's x and z and re-plans at once.
    void Target(const Engine::Vector3& point);
    void UpdateRandomPosition();
    void LockMovementForSecond(float seconds);
    void UnlockMovement() { _lockMovement = false; }
    bool IsMovementLocked() const { return _lockMovement; }
    void SetPhysicsCollider(float radius);
    bool IsSafe(const Engine::Vector3& position) const;
    void RandomizeOffset();
    // Whether the run animation would play: the last step moved.
    bool IsRunning() const { return _isRunning; }
    const Engine::Vector3& RandomPosition() const { return _randomPosition; }
    const Engine::NavMeshPath& Path() const { return _path; }

    // The server timers: re-plan and speed refresh; stopped at the avatar's death or win.
    void UpdateMovement();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const DataContainers::AI::BotMovementData& Data() const;
    Engine::Vector3 RandomizePosition(const Engine::Vector3& position, int attempts);
    void RecalculatePath();
    void Move();
    void MakeMove();
    bool CanSteer() const;
    void StopServerTimers();
    // The movement graph's client on the AI object's framework, when it has one.
    void RegisterMovementGraph();
    void OnDied(const Gameplay::Model::DeathData& data);
    Engine::Task<> Repeat(float period, void (BotMovement::*call)());
    Engine::Task<> UnlockAfter(float seconds);

    Engine::Ref<Player> _player;
    Engine::Ref<Movement> _movement;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::CapsuleCollider> _capsuleCollider;
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    // The avatar's parts asked every physics step.
    Engine::Ref<Gameplay::Model::RecoverSpiritBehaviour> _spirit;
    Engine::Ref<Gameplay::Model::SpiritHasteBehaviourModel> _haste;
    mutable Engine::Ref<MovementStateModel> _state;
    mutable Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    Engine::NavMeshQueryFilter _queryFilter;
    Engine::NavMeshPath _path;
    Engine::TaskHandle _continueMovement;
    Engine::TaskHandle _updateMovementTimer;
    Engine::TaskHandle _randomPositionTimer;
    std::size_t _currentPathIndex = 0;
    // The movement graph's client on the AI framework; -1 until registered.
    int _movementClient = -1;
    bool _lockMovement = false;
    bool _isRunning = false;
    bool _subscribed = false;
    Engine::Vector3 _randomPosition;
    Engine::Vector3 _target;
    Engine::Vector3 _currentMoveDirection;
    Engine::Vector3 _randomOffset;
};

} // namespace VT
