#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/arena/TransformMessage.h"

#include <cstdint>
#include <deque>

namespace Engine {
class Rigidbody;
}

namespace VT {

class Movement;
class Player;

enum class InterpolateOptions : std::int32_t {
    Disabled = 0,
    FixedSpeed = 1,
    EstimatedSpeed = 2,
    SyncronizeValues = 3,
    Lerp = 4
};
enum class ExtrapolateOptions : std::int32_t {
    Disabled = 0,
    SyncronizeValues = 1,
    EstimateSpeedAndTurn = 2,
    FixedSpeed = 3,
    Estimate = 4
};
enum class RotationInterpolateOptions : std::int32_t { Disabled = 0, RotateTowards = 1, Lerp = 2 };

struct PositionModel {
    bool TeleportationEnabled = true;
    float TeleportDistance = 10.0F;
    InterpolateOptions InterpolateOption = InterpolateOptions::EstimatedSpeed;
    float InterpolateMoveTowardsSpeed = 1.0F;
    float InterpolateLerpSpeed = 1.0F;
    ExtrapolateOptions ExtrapolateOption = ExtrapolateOptions::Disabled;
    float ExtrapolateSpeed = 1.0F;
    bool ExtrapolateIncludingRoundTripTime = true;
    std::int32_t ExtrapolateNumberOfStoredPositions = 1;
    float ExtrapolateDistance = 1.0F;
    float MaxExtrapolateTime = 0.1F;
    float DirectionThreshold = 0.001F;
};

struct RotationModel {
    RotationInterpolateOptions InterpolateOption = RotationInterpolateOptions::RotateTowards;
    float InterpolateRotateTowardsSpeed = 180.0F;
    float InterpolateLerpSpeed = 5.0F;
};

// Keeps a movable networked object's position and heading in step. The owner reports its own place every
// SendInterval as message 1002; the server takes each newer, plausible report as NetworkPosition and
// relays every object's NetworkPosition to all clients; receivers smooth towards it. When the owner falls
// silent or a link pull drags the avatar (panic), the server drives and relays its own copy.
class SyncTransform : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(SyncTransform);

public:
    static constexpr float SendInterval = 0.15F;
    static constexpr std::uint8_t Channel = 1;
    // Slack on top of the distance an avatar could cover between two reports (contacts, float error).
    static constexpr float ReportDistanceMargin = 1.0F;
    // How far a report's send time may run ahead of the server's clock since the last accepted one.
    static constexpr float ReportClockLead = 0.5F;

    PositionModel _positionModel;
    RotationModel _rotationModel;
    float _timeToPanic = 0.5F;

    Engine::Quaternion NetworkRotation{0.0F, 0.0F, 0.0F, 0.0F};
    Engine::Vector3 NetworkPosition;
    float LastSerializedTime = 0.0F;
    std::deque<Engine::Vector3> OldNetworkPositions;
    bool UpdatedPositionAfterSerialization = true;
    float LastClientCmdTime = 0.0F;
    float PauseClientCmd = 0.0F;
    float TimeSinceLastCmd = 0.0F;

    // What the server made of an owner's report.
    enum class Report : std::uint8_t {
        Taken,
        // Older than the last one taken, or held back after a teleport.
        Stale,
        // Outside the level or beyond the owner's reach of NetworkPosition: a lagging owner may send that.
        Refused,
        // Where the owner cannot be by any means the server knows of: beyond its reach, and a teleport's length
        // more, of both NetworkPosition and the last report taken. A fault of its sender.
        Forged,
    };

    // Server: owner reports refused as implausible (Refused or Forged).
    int RefusedReports() const { return _refusedReports; }

    // Server: true while a link pull runs or the owner has been silent for longer than _timeToPanic.
    bool IsInPanic() const;
    // The peer with authority over the object: the owning client, or a host's client for its own avatar.
    bool IsOwner() const;
    void SendData();
    void CallCmdFlush();
    void CallRpcFlush(const Engine::Vector3& position);
    Engine::Vector3 GetOldestStoredNetworkPosition() const;

    // Server: takes the owner's report (position, heading, the owner's clock).
    Report OnServerDataReceived(const Engine::Vector3& position, const Engine::Quaternion& rotation, float sendTime);
    // Client: takes a relay.
    void ChangeNetworkPosition(const Engine::Vector3& position, const Engine::Quaternion& rotation, float time);
    Engine::Vector3 UpdatePosition(const Engine::Vector3& current);
    Engine::Quaternion GetRotation(const Engine::Quaternion& current) const;
    // The teleport's own state change: every copy jumps and forgets the smoothing history.
    void JumpTo(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    // Server: when the last report was accepted and the sender's clock then.
    float LastReportAt() const { return _lastCmdTime; }
    float LastReportSendTime() const { return _lastReportSendTime; }

    void CmdFlush();
    void RpcChangeNetworkPosition(Engine::Vector3 position, Engine::Quaternion rotation, float time);
    void RpcFlush(Engine::Vector3 position);

    // Target: the avatar behind the object, or none.
    Player* TargetPlayer() const;
    Movement* TargetMovement() const;
    Engine::Rigidbody* TargetBody() const;
    bool TargetIsAI() const;
    bool TargetIsConnected() const;
    float TargetLinkSpeed() const;

protected:
    void Start() override;
    void Update() override;
    void OnStartServer() override;
    void OnStartClient() override;

private:
    void Relay();
    // Whether an owner's report could be true: inside the level and within reach of NetworkPosition.
    Report JudgeReport(const Engine::Vector3& position, float sendTime) const;
    Engine::Vector3 ExtrapolationOffset() const;
    void SetPose(const Engine::Vector3& position, const Engine::Quaternion& rotation);

    Engine::Ref<Player> _player;
    Engine::Ref<Movement> _movement;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Vector3 _synchronizedSpeed;
    float _synchronizedTurnSpeed = 0.0F;
    float _lastCmdTime = 0.0F;
    float _lastReportSendTime = 0.0F;
    // Where the last report taken put the avatar: an owner that has not yet seen a teleport of the server's
    // (nor its copy moved by the server while the owner was silent) reports from near it.
    Engine::Vector3 _lastReportPosition;
    // Counts down from _timeToPanic after each accepted report; at zero the owner's clock is forgotten.
    float _resetLastClientCmdTime = -1.0F;
    Engine::Vector3 _direction;
    float _elapsedSendTime = 0.0F;
    float _elapsedRpcSendTime = 0.0F;
    float _lastRpcTime = 0.0F;
    int _refusedReports = 0;
    TransformMessage _transformMessage;
};

} // namespace VT
