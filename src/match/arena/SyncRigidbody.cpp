/*
 * Sends a body's position, rotation and both velocities at intervals from the side chosen by
 * UpdateType. In Server mode Update broadcasts RpcReceiveData directly; in LocalPlayer mode the
 * owner sends CmdSendData, which is validated, applied to the server's copy and passed on to the
 * clients. Both routes end in ApplyData, which leaves small pose errors alone and lets the copied
 * velocities carry the body on.
 */
#include "match/arena/SyncRigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/CommandChecks.h"
#include "match/arena/Movement.h"

#include <cmath>

namespace VT {

namespace {

// isfinite rejects NaN as well as the infinities; either would spread from the velocity into the
// body's simulated position.
bool FiniteVelocity(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

VT_NETWORK_DESCRIBE(SyncRigidbody, Engine::NetworkBehaviour) {
    t.Command("CmdSendData", &SyncRigidbody::CmdSendData)
        .Validate([](const SyncRigidbody&, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                     const Engine::Vector3& velocity, const Engine::Vector3& angularVelocity) {
            return CommandChecks::InArena(position) && FiniteVelocity(velocity) && FiniteVelocity(angularVelocity) &&
                   CommandChecks::PlausibleRotation(rotation);
        });
    t.ClientRpc("RpcReceiveData", &SyncRigidbody::RpcReceiveData).Coalesced();
    t.ServerOnly(&SyncRigidbody::CallRpcReceiveData,
                 "System.Void SyncRigidbody::CallRpcReceiveData(Engine.Vector3,Engine.Quaternion,"
                 "Engine.Vector3,Engine.Vector3)");
}

void SyncRigidbody::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
}

void SyncRigidbody::Update() {
    const float dt = Engine::Time::deltaTime();
    _elapsedCmdTime += dt;
    _elapsedRpcTime += dt;
    const Engine::Vector3 velocity = _rigidbody ? _rigidbody->velocity() : Engine::Vector3::zero;
    const Engine::Vector3 angular = _rigidbody ? _rigidbody->angularVelocity() : Engine::Vector3::zero;
    // The timer must pass SendInterval and then restarts from zero, so frames of 0.1 s send every
    // 0.2 s, not every 0.15 s.
    if (UpdateType == VT::UpdateType::Server && isServer() && _elapsedRpcTime > SendInterval) {
        _elapsedRpcTime = 0.0F;
        SendRpc(&SyncRigidbody::RpcReceiveData, transform().position(), transform().rotation(), velocity, angular);
    }
    if (UpdateType == VT::UpdateType::LocalPlayer && OwnsObject(*this) && _elapsedCmdTime > SendInterval) {
        _elapsedCmdTime = 0.0F;
        SendCommand(&SyncRigidbody::CmdSendData, transform().position(), transform().rotation(), velocity, angular);
    }
}

void SyncRigidbody::ApplyData(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                              const Engine::Vector3& velocity, const Engine::Vector3& angularVelocity) {
    // With the default of 2, an error of 1.5 is left as it is and one of 2.5 is snapped. The
    // velocities are replaced either way, so a body within tolerance still moves as its source
    // does.
    if (Engine::Vector3::Distance(transform().position(), position) > PositionSnapDistance) {
        transform().setPosition(position);
    }
    if (Engine::Quaternion::Angle(transform().rotation(), rotation) > RotationSnapAngle) {
        transform().setRotation(rotation);
    }
    if (_rigidbody) {
        _rigidbody->setVelocity(velocity);
        _rigidbody->setAngularVelocity(angularVelocity);
    }
}

void SyncRigidbody::CallRpcReceiveData(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                       const Engine::Vector3& velocity, const Engine::Vector3& angularVelocity) {
    // Only broadcasts: the server's own body is not moved here, and the interval timer of Update
    // is neither consulted nor restarted.
    if (ServerGuard(&SyncRigidbody::CallRpcReceiveData)) {
        SendRpc(&SyncRigidbody::RpcReceiveData, position, rotation, velocity, angularVelocity);
    }
}

void SyncRigidbody::CmdSendData(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                                Engine::Vector3 angularVelocity) {
    // Normalised first, so that the server's copy and the relayed state hold the same unit
    // rotation.
    rotation.Normalize();
    ApplyData(position, rotation, velocity, angularVelocity);
    SendRpc(&SyncRigidbody::RpcReceiveData, position, rotation, velocity, angularVelocity);
}

void SyncRigidbody::RpcReceiveData(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                                   Engine::Vector3 angularVelocity) {
    // The owner already simulates this body, and its own state comes back late; applying it would
    // pull the body backwards. ReceiveDataAsLocalPlayer lifts the exception.
    if (!OwnsObject(*this) || ReceiveDataAsLocalPlayer) {
        ApplyData(position, rotation, velocity, angularVelocity);
    }
}

} // namespace VT
