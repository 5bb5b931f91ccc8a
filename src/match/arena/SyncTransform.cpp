/*
 * Keeps an avatar's position and heading in step between its owner, the server and the other
 * clients. The owner's SendData reports its pose, OnServerDataReceived judges the report and, if
 * it is taken, stores it in NetworkPosition and NetworkRotation, and Relay sends that view to all
 * clients. There ChangeNetworkPosition stores it with a short history, from which Update moves
 * remote avatars smoothly. For AI, silent or disconnected avatars the direction turns round: the
 * server's own transform feeds the network view. JumpTo and the flush calls set a position outside
 * this cycle.
 */
#include "match/arena/SyncTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>
#include <cmath>

namespace VT {

VT_NETWORK_DESCRIBE(SyncTransform, Engine::NetworkBehaviour) {
    t.Command("CmdFlush", &SyncTransform::CmdFlush);
    t.ClientRpc("RpcChangeNetworkPosition", &SyncTransform::RpcChangeNetworkPosition).Coalesced();
    t.ClientRpc("RpcFlush", &SyncTransform::RpcFlush);
    t.ServerOnly(&SyncTransform::CallRpcFlush, "System.Void SyncTransform::CallRpcFlush(Engine.Vector3)");
}

namespace {

using Engine::Quaternion;
using Engine::Vector3;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only the turn about the vertical axis travels in messages, so a rotation rebuilt here has no
// pitch or roll.
Quaternion Heading(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::up);
}

float HeadingOf(const Quaternion& rotation) {
    return rotation.eulerYaw();
}

// The comparison takes in the states ordered after InProgress too, so syncing does not stop when
// the fight moves on to one of them.
bool MatchRuns() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() >= GameSessionState::InProgress;
}

} // namespace

Player* SyncTransform::TargetPlayer() const {
    return _player.Get();
}

Movement* SyncTransform::TargetMovement() const {
    return _movement.Get();
}

Engine::Rigidbody* SyncTransform::TargetBody() const {
    return _body.Get();
}

// Each handle is read once: every read checks that its object still lives.
bool SyncTransform::TargetIsAI() const {
    // An object without a Player counts as AI, so the server takes its position from its own
    // transform and expects no reports.
    const Player* player = _player.Get();
    return !player || player->IsBot();
}

bool SyncTransform::TargetIsConnected() const {
    const Player* player = _player.Get();
    // Without a Player there is no connection to lose, so the object counts as connected.
    return !player || player->IsConnected();
}

float SyncTransform::TargetLinkSpeed() const {
    if (!_player) {
        // Without a Player the positive value makes IsInPanic true on the server, so its own
        // transform leads. A Player without a Movement gives 0 instead, and then only silence can
        // cause panic.
        return 1.0F;
    }
    const Movement* movement = _movement.Get();
    return movement ? movement->LinkSpeed.Get() : 0.0F;
}

void SyncTransform::Start() {
    _player = GetComponent<Player>();
    _movement = GetComponent<Movement>();
    _body = GetComponent<Engine::Rigidbody>();
}

void SyncTransform::OnStartServer() {
    Engine::NetworkServer* server = netIdentity()->server();
    // The handler captures the server and not this object. It finds the target by the net id in
    // each message, so it does not depend on the instance that registered it.
    server->RegisterHandler(
        TransformMessage::SendDataMsg,
        Engine::MakeMessageHandler<TransformMessage>(
            [server](Engine::NetworkMessage& message, const TransformMessage& body) {
                if (!message.Connection) {
                    return;
                }
                Engine::NetworkIdentity* identity =
                    server->FindClientObject(*message.Connection, body.NetID, "position report");
                SyncTransform* sync = identity ? identity->GetComponent<SyncTransform>() : nullptr;
                if (!sync) {
                    if (identity) {
                        message.Reader.Fail(Engine::ReadError::Refused); // an object that reports no position
                    }
                    return;
                }
                // Checked before any comparison: a NaN time is neither smaller nor greater than
                // another, so it would slip past the stale test in OnServerDataReceived and then
                // be stored as the last time.
                if (!Finite(body.Position) || !std::isfinite(body.YRotation) || !std::isfinite(body.Time)) {
                    message.Reader.Fail(Engine::ReadError::Refused);
                    return;
                }
                // A lagging owner's refused report is only counted; one from where it cannot be is its fault.
                if (sync->OnServerDataReceived(body.Position, Heading(body.YRotation), body.Time) == Report::Forged) {
                    message.Connection->Refuse(
                        "SyncTransform: refused a position report for '" + sync->gameObject().name() + "' (net id " +
                            std::to_string(body.NetID) + ") " +
                            std::to_string(static_cast<int>(Vector3::Distance(sync->NetworkPosition, body.Position))) +
                            " m from the server's view, where it cannot be",
                        true);
                }
            }));
}

void SyncTransform::OnStartClient() {
    Engine::NetworkClient* client = netIdentity()->client();
    client->RegisterHandler(
        TransformMessage::SendDataMsg,
        Engine::MakeMessageHandler<TransformMessage>([client](Engine::NetworkMessage&, const TransformMessage& body) {
            // A relay may name an object this client does not have; it is then ignored.
            Engine::GameObject* object = client->FindLocalObject(body.NetID);
            if (SyncTransform* sync = object ? object->GetComponent<SyncTransform>() : nullptr) {
                sync->ChangeNetworkPosition(body.Position, Heading(body.YRotation), body.Time);
            }
        }));
}

bool SyncTransform::IsOwner() const {
    return OwnsObject(*this);
}

bool SyncTransform::IsInPanic() const {
    if (!isServer()) {
        return false;
    }
    // In panic the server stops following the reported position and lets its own transform lead,
    // either because a link is moving the avatar or because no report has been accepted for longer
    // than _timeToPanic.
    return TargetLinkSpeed() > 0.0F || Engine::Time::time() - _lastCmdTime > _timeToPanic;
}

void SyncTransform::Update() {
    const float dt = Engine::Time::deltaTime();
    // Forgets the owner's clock after _timeToPanic without an accepted report; -1 marks the
    // countdown as idle. If the last time was 500 and a restarted client begins again at 3, its
    // reports are stale until this sets the time to 0, after which 3 passes. It stands before the
    // match check so that it also runs while no fight does.
    if (_resetLastClientCmdTime >= 0.0F) {
        _resetLastClientCmdTime -= dt;
        if (_resetLastClientCmdTime <= 0.0F) {
            _resetLastClientCmdTime = -1.0F;
            LastClientCmdTime = 0.0F;
        }
    }
    if (!MatchRuns()) {
        return;
    }
    _elapsedSendTime += dt;
    TimeSinceLastCmd += dt;
    _elapsedRpcSendTime += dt;
    // The upper bound caps a pause at one second whatever was set: 5 becomes 1 at the next update.
    // It runs down only while the match runs.
    PauseClientCmd = std::clamp(PauseClientCmd - dt, 0.0F, 1.0F);
    const bool panic = IsInPanic();
    const bool ai = TargetIsAI();
    // Nothing below changes the peer's role; asked once, not at each branch.
    const bool server = isServer();
    Engine::Transform& own = transform();
    if (server) {
        // Copied before the relay below, so that clients get this frame's position of an AI
        // avatar.
        if (ai) {
            NetworkPosition = own.position();
            NetworkRotation = own.rotation();
            UpdatedPositionAfterSerialization = false;
        }
        if (_elapsedRpcSendTime > SendInterval) {
            _elapsedRpcSendTime = 0.0F;
            Relay();
        }
    }
    const bool owner = IsOwner();
    // The owner moves itself, and a server that is in panic or drives an AI holds the leading
    // transform; smoothing towards the network view would fight those movements.
    if (!owner && !panic && !(server && ai)) {
        SetPose(UpdatePosition(own.position()), GetRotation(own.rotation()));
    }
    // A server without a client shows nobody the avatar, so it drops the smoothing and stands
    // exactly at the accepted position. A host keeps the smoothed pose set above.
    if (server && !isClient() && !panic && !ai) {
        SetPose(NetworkPosition, NetworkRotation);
    }
    if (owner && _elapsedSendTime > SendInterval) {
        SendData();
        _elapsedSendTime = 0.0F;
    }
    // The network view now follows the server's transform, so relays go on from where the avatar
    // really stands, and the owner's next report is measured from there.
    if (server && !ai && (panic || !TargetIsConnected())) {
        NetworkPosition = own.position();
        NetworkRotation = own.rotation();
        UpdatedPositionAfterSerialization = false;
    }
}

void SyncTransform::SetPose(const Vector3& position, const Quaternion& rotation) {
    transform().setPosition(position);
    transform().setRotation(rotation);
}

void SyncTransform::Relay() {
    Engine::NetworkServer* server = netIdentity()->server();
    _transformMessage.NetID = netId();
    _transformMessage.Position = NetworkPosition;
    _transformMessage.YRotation = HeadingOf(NetworkRotation);
    // The server's clock, which clients compare only with earlier server times in
    // ChangeNetworkPosition, never with their own.
    _transformMessage.Time = Engine::Time::time();
    server->SendToAll(TransformMessage::SendDataMsg, _transformMessage, Channel);
}

void SyncTransform::SendData() {
    const Vector3 position = transform().position();
    const Quaternion rotation = transform().rotation();
    // An owner on the host sends no message, but its pose passes through the same judgement as a
    // remote report.
    if (isServer()) {
        OnServerDataReceived(position, rotation, Engine::Time::time());
        return;
    }
    _transformMessage.NetID = netId();
    _transformMessage.Position = position;
    _transformMessage.YRotation = HeadingOf(rotation);
    _transformMessage.Time = Engine::Time::time();
    if (Engine::NetworkClient* client = netIdentity()->client()) {
        client->Send(TransformMessage::SendDataMsg, _transformMessage, Channel);
    }
}

// Decides whether the owner could have reached the position since its last accepted report. Taken
// means within reach and inside the level, Refused means explainable but not followed, and Forged
// means too far even with a teleport allowed for. Without a Movement or a Player no speed is
// known, so only the level's bounds count.
SyncTransform::Report SyncTransform::JudgeReport(const Vector3& position, float sendTime) const {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    const bool inLevel = !level || level->InLevel(position);
    const Movement* movement = TargetMovement();
    if (!movement || !_player) {
        return inLevel ? Report::Taken : Report::Refused;
    }
    // The time the owner can have moved since the last accepted report: its own clock, but never more
    // than the server saw pass plus a lead for reports that arrive bunched up.
    const float serverElapsed = Engine::Time::time() - _lastCmdTime;
    // Say the last accepted report came at server time 10 with sender time 50. One stamped 50.4
    // that arrives at 10.2 counts for the smaller of 0.4 and 0.2 plus ReportClockLead.
    const float senderElapsed = sendTime - _lastReportSendTime;
    // A clock that went back is a restarted client (its last time was forgotten after a silence): the
    // server's own count is all there is then.
    const float elapsed = senderElapsed >= 0.0F ? std::min(senderElapsed, serverElapsed + ReportClockLead)
                                                : std::max(0.0F, serverElapsed);
    // Adds up the sources of movement as if all pushed the same way, which gives an upper bound. A
    // negative link speed counts as zero, so that it cannot shrink the reach.
    const float speed = movement->TopSpeed() + movement->PlayerMovementData.MaxVelocityMagnitude +
                        std::max(0.0F, movement->LinkSpeed.Get());
    const float reach = speed * elapsed + ReportDistanceMargin;
    // Height is left out, so falls and jumps do not use up the reach. Squares are compared to
    // spare the root.
    const auto flatSquared = [&](const Vector3& from) {
        const Vector3 delta = position - from;
        return delta.x * delta.x + delta.z * delta.z;
    };
    const float toView = flatSquared(NetworkPosition);
    if (inLevel && toView <= reach * reach) {
        return Report::Taken;
    }
    // The owner's own teleport (its command on another channel than the report) or the steps of a dash may have
    // moved it by up to a teleport's length where the server has not followed yet.
    const auto* teleportator = GetComponent<SyncTransformTeleportator>();
    // With a reach of 3 and a teleport length of 8 the slack is 11: a report 10 away is Refused,
    // one 12 away from both known positions is Forged. A position within reach but outside the
    // level also ends as Refused.
    const float slack = reach + (teleportator ? teleportator->MaxTeleportDistance : 0.0F);
    // The last accepted report is tried as well, because JumpTo or a panic may since have moved
    // NetworkPosition away from where the owner still believes it is.
    const bool reachable = toView <= slack * slack || flatSquared(_lastReportPosition) <= slack * slack;
    return reachable ? Report::Refused : Report::Forged;
}

SyncTransform::Report SyncTransform::OnServerDataReceived(const Vector3& position, const Quaternion& rotation,
                                                          float sendTime) {
    // An equal time is stale too, which drops duplicates along with reports that arrive out of
    // order. A stale report changes nothing, so it does not put off panic either.
    if (sendTime <= LastClientCmdTime || PauseClientCmd > 0.0F) {
        return Report::Stale;
    }
    if (const Report report = JudgeReport(position, sendTime); report != Report::Taken) {
        // Keep NetworkPosition: the zone damage and the relays go on from the server's view.
        ++_refusedReports;
        // The times of the last accepted report stay as they are, so the allowed reach grows with
        // each further report until one fits or panic sets in.
        return report;
    }
    _resetLastClientCmdTime = _timeToPanic;
    const float now = Engine::Time::time();
    LastClientCmdTime = sendTime;
    // Stored together with _lastCmdTime below: the same moment on the sender's clock and on the
    // server's. JudgeReport measures from both, so they must change as a pair.
    _lastReportSendTime = sendTime;
    TimeSinceLastCmd = 0.0F;
    LastSerializedTime = now;
    _lastCmdTime = now;
    NetworkPosition = position;
    // Kept apart from NetworkPosition, which Update and JumpTo also overwrite.
    _lastReportPosition = position;
    NetworkRotation = rotation;
    UpdatedPositionAfterSerialization = false;
    return Report::Taken;
}

void SyncTransform::ChangeNetworkPosition(const Vector3& position, const Quaternion& rotation, float time) {
    // The server holds the view being relayed, so on a host the message must not write it back.
    // Elsewhere an older message is dropped, while one with an equal time is still applied.
    if (isServer() || time < _lastRpcTime) {
        return;
    }
    _lastRpcTime = time;
    // Must be taken before NetworkPosition is overwritten. A step longer than the threshold is
    // reduced to length 1; a shorter one keeps its small length, so jitter on the spot hardly
    // extrapolates.
    _direction = position - NetworkPosition;
    if (_direction.sqrMagnitude() > _positionModel.DirectionThreshold * _positionModel.DirectionThreshold) {
        _direction = _direction.normalized();
    }
    NetworkPosition = position;
    OldNetworkPositions.push_back(position);
    NetworkRotation = rotation;
    // At least one position is kept whatever the setting. With just one, the oldest equals the
    // newest, and the span used for extrapolation is zero.
    const auto keep = static_cast<std::size_t>(std::max(1, _positionModel.ExtrapolateNumberOfStoredPositions));
    while (OldNetworkPositions.size() > keep) {
        OldNetworkPositions.pop_front();
    }
    LastSerializedTime = Engine::Time::time();
    UpdatedPositionAfterSerialization = false;
}

Vector3 SyncTransform::GetOldestStoredNetworkPosition() const {
    return OldNetworkPositions.empty() ? NetworkPosition : OldNetworkPositions.front();
}

Vector3 SyncTransform::ExtrapolationOffset() const {
    // The server works with accepted positions and does not guess ahead.
    if (isServer()) {
        return Vector3::zero;
    }
    const float sinceUpdate = Engine::Time::time() - LastSerializedTime;
    float t = sinceUpdate;
    if (_positionModel.ExtrapolateIncludingRoundTripTime) {
        if (const auto connection = connectionToServer()) {
            // The round trip is given in milliseconds: 80 adds 0.08 s. An unknown one adds
            // nothing.
            t += static_cast<float>(connection->RoundTripTime().value_or(0)) / 1000.0F;
        }
    }
    const Vector3 span = NetworkPosition - GetOldestStoredNetworkPosition();
    switch (_positionModel.ExtrapolateOption) {
    case ExtrapolateOptions::SyncronizeValues:
        return (Quaternion::AngleAxis(t * _synchronizedTurnSpeed, Vector3::up) * _synchronizedSpeed) * t;
    case ExtrapolateOptions::EstimateSpeedAndTurn:
        return span * SendInterval * t;
    case ExtrapolateOptions::FixedSpeed:
        // The span gives only the direction here: at a speed of 5 and t 0.2 the offset is 1 unit.
        return span.normalized() * t * _positionModel.ExtrapolateSpeed;
    case ExtrapolateOptions::Estimate: {
        const float maxTime = _positionModel.MaxExtrapolateTime;
        const float distance = _positionModel.ExtrapolateDistance;
        // Two ramps multiply, each capped, so however long the silence the offset stays within
        // ExtrapolateDistance times _direction. With a maximum time of 0.5, a distance of 1 and
        // 0.25 s since the update, leaving out the round trip, it is 0.5 times 0.5, a quarter of
        // _direction.
        return _direction * std::min(sinceUpdate / maxTime, 1.0F) * std::min(distance * t / maxTime, distance);
    }
    case ExtrapolateOptions::Disabled:
    default:
        return Vector3::zero;
    }
}

Vector3 SyncTransform::UpdatePosition(const Vector3& current) {
    const Vector3 target = NetworkPosition + ExtrapolationOffset();
    const float dt = Engine::Time::deltaTime();
    Vector3 result = current;
    switch (_positionModel.InterpolateOption) {
    case InterpolateOptions::Disabled:
        // The flag lets each update move the object once; until the next one clears it, the
        // current position stands.
        if (!UpdatedPositionAfterSerialization) {
            UpdatedPositionAfterSerialization = true;
            result = target;
        }
        break;
    case InterpolateOptions::FixedSpeed:
        result = Vector3::MoveTowards(current, target, dt * _positionModel.InterpolateMoveTowardsSpeed);
        break;
    case InterpolateOptions::EstimatedSpeed:
        if (!OldNetworkPositions.empty()) {
            // The speed the stored positions show: their span over the time they cover.
            const std::size_t count = OldNetworkPositions.size();
            // Five stored positions cover four intervals. A single one covers none, which gives
            // speed 0 and leaves the avatar in place until a second arrives.
            const float covered = static_cast<float>(count - 1) * SendInterval;
            const float speed =
                covered > 0.0F ? Vector3::Distance(NetworkPosition, OldNetworkPositions.front()) / covered : 0.0F;
            result = Vector3::MoveTowards(current, target, dt * speed);
        }
        break;
    case InterpolateOptions::SyncronizeValues:
        result = _synchronizedSpeed.sqrMagnitude() > 0.0F
                     ? Vector3::MoveTowards(current, target, dt * _synchronizedSpeed.magnitude())
                     : target;
        break;
    case InterpolateOptions::Lerp:
        // At a speed of 10 and a frame of 0.02 s, a fifth of the remaining way is covered. The cap
        // keeps a long frame from overshooting the target.
        result = Vector3::Lerp(current, target, std::min(1.0F, dt * _positionModel.InterpolateLerpSpeed));
        break;
    }
    // Measured from the smoothed result to the bare network position, without the extrapolated
    // offset. Past the limit the avatar jumps there rather than glide across the level.
    if (_positionModel.TeleportationEnabled &&
        Vector3::Distance(result, NetworkPosition) > _positionModel.TeleportDistance) {
        return NetworkPosition;
    }
    return result;
}

Quaternion SyncTransform::GetRotation(const Quaternion& current) const {
    const float dt = Engine::Time::deltaTime();
    switch (_rotationModel.InterpolateOption) {
    case RotationInterpolateOptions::RotateTowards:
        return Quaternion::RotateTowards(current, NetworkRotation, _rotationModel.InterpolateRotateTowardsSpeed * dt);
    case RotationInterpolateOptions::Lerp:
        return Quaternion::Lerp(current, NetworkRotation, std::min(1.0F, _rotationModel.InterpolateLerpSpeed * dt));
    case RotationInterpolateOptions::Disabled:
    default:
        return NetworkRotation;
    }
}

// Changes this peer alone; nothing is sent. Transform and body are both set, so that the next
// physics step does not start from the old place. The history restarts at the new position, or the
// jump would be read as very fast movement.
void SyncTransform::JumpTo(const Vector3& position, const Quaternion& rotation) {
    NetworkPosition = position;
    NetworkRotation = rotation;
    SetPose(position, rotation);
    if (Engine::Rigidbody* body = TargetBody()) {
        body->setPosition(position);
        body->setRotation(rotation);
    }
    OldNetworkPositions.clear();
    OldNetworkPositions.push_back(position);
}

void SyncTransform::CallCmdFlush() {
    SendCommand(&SyncTransform::CmdFlush);
}

void SyncTransform::CmdFlush() {
    // Stamped with the server's time like a relay, so that ChangeNetworkPosition can order the two
    // kinds of message against each other.
    SendRpc(&SyncTransform::RpcChangeNetworkPosition, NetworkPosition, NetworkRotation, Engine::Time::time());
}

void SyncTransform::RpcChangeNetworkPosition(Vector3 position, Quaternion rotation, float time) {
    ChangeNetworkPosition(position, rotation, time);
}

void SyncTransform::CallRpcFlush(const Vector3& position) {
    if (!ServerGuard(&SyncTransform::CallRpcFlush)) {
        return;
    }
    SendRpc(&SyncTransform::RpcFlush, position);
}

void SyncTransform::RpcFlush(Vector3 position) {
    // A host already holds the leading position. On other clients the move applies without a time
    // check and to the owner as well, which ordinary relays do not move.
    if (isServer()) {
        return;
    }
    NetworkPosition = position;
    // At once: the owner's own steps would otherwise overwrite a position move queued for the next step.
    if (Engine::Rigidbody* body = TargetBody()) {
        body->setPosition(position);
    } else {
        transform().setPosition(position);
    }
}

} // namespace VT
