#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/arena/MoveSpeedMultiplierCalculator.h"
#include "match/session/AvatarControlParts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Rigidbody;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT {

class MovementStateModel;
class Player;
class SyncTransform;
class SyncTransformTeleportator;

// An avatar kind's movement values (set per asset).
struct PlayerMovementData {
    float theMs = 3.0F;
    float ams = 2.0F;
    // Thousands of degrees per second.
    float RotationSpeed = 1.0F;
    float MaxVelocityMagnitude = 20.0F;
    float MinVelocityMagnitude = 0.05F;
    float MidVelocityMagnitude = 8.0F;
    float PlayerCollisionForceMultiplier = 1.0F;
    float RunAnimationTriggerSpeed = 0.1F;
    float IsPushedForceMagnitude = 4.0F;
};

// The owner of an object: a client with authority over it (a host's client for its own avatar), never
// the server for what no client owns.
bool OwnsObject(const Engine::NetworkBehaviour& behaviour);

// Turns the movement and aim axes into steps of the avatar's body on its owner, limits the body's
// velocity on every peer, keeps the aim known to every peer and teleports the avatar on the server's
// order. The position itself reaches the others through SyncTransform.
class Movement : public Engine::NetworkBehaviour,
                 public Engine::ICollisionCallbacks,
                 public IAvatarMovementControl,
                 public IAvatarModelFollow {
    VT_NETWORK_CLASS(Movement);

public:
    static constexpr float AttackDirectionSendPeriod = 0.15F;
    static constexpr float StatusRefreshPeriod = 0.02F;

    VT::PlayerMovementData PlayerMovementData;
    bool DisabledWhenPushed = false;
    bool IsBlockTurning = false;
    Engine::SyncVar<float> YPosition{1.75F};
    Engine::SyncVar<float> LinkSpeed;
    Engine::Vector3 MovingDirection;
    Engine::Vector3 MovingDirectionUnnormalized;
    Engine::Ref<Engine::Transform> ObservedObject;
    bool IsRotating = false;
    bool MadeStepLastFrame = false;
    Engine::Quaternion MovingRotation;
    Engine::Quaternion AttackRotation;
    // The run-animation flag the avatar's presentation reads.
    bool IsRunAnimation = false;
    Engine::Event<void()> OnStartAim;
    Engine::Event<void()> OnStopAim;
    Engine::Event<void(Engine::Vector3 position)> OnTeleport;

    bool IsAiming() const { return _isAiming; }
    void SetIsAiming(bool value);
    const Engine::Vector3& AttackDirection() const { return _attackDirection; }
    void SetAttackDirection(const Engine::Vector3& value);
    float MaxMatchSpeed() const { return _maxMatchSpeed; }
    void SetMaxMatchSpeed(float value);
    float SpeedMultiplier() const { return _calculator.MoveSpeedMultiplier(); }
    bool KeepGrounded() const { return _keepGrounded; }
    std::optional<float> ModelHeight() const override {
        return _keepGrounded.Get() ? std::optional<float>(YPosition.Get()) : std::nullopt;
    }
    Engine::Event<void(Engine::Vector3 position)>& ModelTeleported() override { return OnTeleport; }
    float ModelTurnSpeed() const override { return PlayerMovementData.RotationSpeed; }
    bool CollidingWithWall() const { return _collidingWithWall; }

    float CalculateMoveSpeed();
    float GetMoveSpeedWithoutEffects() const;
    float GetRotationSpeed() const { return PlayerMovementData.RotationSpeed * 1000.0F; }
    // The fastest the avatar can walk now, hastes included: what its reports may cover between two sends.
    float TopSpeed() const;
    void Move(const Engine::Vector3& step, const Engine::Quaternion& rotation, bool useSpeedLimit = false);
    // Turns the body towards what the supplier returns, once per frame; an instant turn takes 0.1 s.
    Engine::Task<> Rotate(std::function<Engine::Quaternion()> supplier, bool instantRotation);
    // Clears IsBlockTurning after the delay (or as soon as something else clears it).
    Engine::Task<> DelayBlockTurning(float delay);
    // A card was used: a standing avatar faces where it aimed.
    void ChangeMovementDirection();
    void UpdateModifiers();

    // Server.
    void TeleportOnServer(const Engine::Vector3& position, const Engine::Quaternion& rotation, float time);
    void ForceTeleportOnServer(const Engine::Vector3& position, const Engine::Quaternion& rotation) override;
    void StopOnServer() override;
    // The movement state's flags.
    void SetFrozenByServer(bool value) override;
    void SetBlockedByDeath(bool value) override;
    void SetHeight(float y) override { YPosition = y; }
    void WarpAgent(const Engine::Vector3& position) override;
    void EnableGroundingOnServer(bool grounded);
    void CallRpcSetVelocity(const Engine::Vector3& velocity);

    void CmdSetIsAiming(bool value);
    void CmdChangeAttackDirection(Engine::Vector3 direction);
    void CmdCalculateMaxMatchSpeed(Engine::Vector3 direction);
    void RpcChangeAttackDirection(Engine::Vector3 direction);
    void RpcTeleport(Engine::Vector3 position, Engine::Quaternion rotation);
    void RpcSetVelocity(Engine::Vector3 velocity);
    void OnIsAimingChanged(bool value);

    void OnCollisionEnter(const Engine::Collision& collision) override { WallContact(collision); }
    void OnCollisionStay(const Engine::Collision& collision) override { WallContact(collision); }
    void OnCollisionExit(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnStartServer() override;
    void OnDestroy() override;

private:
    void MakeMove(float horizontal, float vertical, float attackHorizontal, float attackVertical);
    void WallContact(const Engine::Collision& collision);
    // What the avatar's modifiers allow now; without modifiers on the avatar, nothing is blocked.
    bool ModifiersCanMove() const;
    bool ModifiersCanCast() const;
    bool IsInFear() const;
    bool IsControlLost() const;
    // The move-speed buffs registered with the avatar's modifiers, in container order; the list is kept by the
    // movement (read every frame) and good until the next call.
    const std::vector<MoveSpeedBuff>& MoveSpeedBuffs() const;
    void RecalculateSpeedMultiplier();
    void OnAbilityUsed(std::uint32_t casterId, std::string cardId, bool autoAimed);
    void OnDuelResurrectOnServer(std::uint32_t netId);
    void OnDuelResurrectDefaults(std::uint32_t netId);
    bool _defaultsSubscribed = false;

    Engine::SyncVar<bool> _isAiming;
    Engine::SyncVar<bool> _keepGrounded{true};
    Engine::Vector3 _attackDirection;
    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    Engine::Ref<MovementStateModel> _movementStateModel;
    Engine::Ref<SyncTransform> _syncTransform;
    Engine::Ref<SyncTransformTeleportator> _syncTransformTeleportator;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    MoveSpeedMultiplierCalculator _calculator;
    mutable std::vector<MoveSpeedBuff> _speedBuffs; // MoveSpeedBuffs' list
    float _maxVelocitySqrMagnitude = 0.0F;
    float _midVelocitySqrMagnitude = 0.0F;
    float _minVelocitySqrMagnitude = 0.0F;
    float _lastAttackDirectionCmdTime = 0.0F;
    float _maxMatchSpeed = 0.0F;
    float _msm = 2.0F;
    float _statusTimer = 0.0F;
    bool _isInFear = false;
    bool _isControlLost = false;
    bool _canMove = false;
    bool _canCast = false;
    bool _collidingWithWall = false;
    Engine::Vector3 _wallDirection;
};

} // namespace VT
