/*
 * Carries a teleport from the owning client through the server to the clients. The owner jumps at
 * once and sends a command; the server checks it against its own position and clock for that
 * owner, jumps its copy, holds back the owner's reports and sends the RPC that makes clients jump.
 * A teleport started on the server enters through the same method and needs no command.
 */
#include "match/arena/SyncTransformTeleportator.h"

#include "engine/time/Time.h"
#include "match/arena/CommandChecks.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/SyncTransform.h"

#include <cmath>

namespace VT {

VT_NETWORK_DESCRIBE(SyncTransformTeleportator, Engine::NetworkBehaviour) {
    // An impossible pose is a fault; a teleport too far or too late for this avatar is only dropped.
    t.Command("CmdTeleport", &SyncTransformTeleportator::CmdTeleport)
        .Validate([](const SyncTransformTeleportator&, const Engine::Vector3& position,
                     const Engine::Quaternion& rotation,
                     float) { return CommandChecks::PlausibleRotation(rotation) && CommandChecks::InArena(position); });
    t.ClientRpc("RpcOnTeleport", &SyncTransformTeleportator::RpcOnTeleport);
}

void SyncTransformTeleportator::Awake() {
    _sync = GetComponent<SyncTransform>();
}

// The time matters only on the owner's path, where it travels with the command. A host takes the
// server branch even for its own avatar.
void SyncTransformTeleportator::OnTeleport(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                           float time) {
    SyncTransform* sync = _sync.Get();
    if (!sync) {
        return;
    }
    sync->JumpTo(position, rotation);
    if (isServer()) {
        sync->PauseClientCmd = PauseAfterTeleport;
        SendRpc(&SyncTransformTeleportator::RpcOnTeleport, position, rotation);
    } else if (sync->IsOwner()) {
        SendCommand(&SyncTransformTeleportator::CmdTeleport, position, rotation, time);
    }
}

// Dereferences _sync unchecked, so the caller must test it first, as CmdTeleport does.
bool SyncTransformTeleportator::PlausibleTeleport(const Engine::Vector3& position, float time) const {
    const SyncTransform& sync = *_sync;
    // A NaN coordinate would make the distance comparison below false and so get past it.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return false;
    }
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (level && !level->InLevel(position)) {
        return false;
    }
    const Engine::Vector3 delta = position - sync.NetworkPosition;
    // Height is left out: with the default limit of 15, an offset of (9, 40, 12) gives 81 + 144 =
    // 225, which is not above 225 and passes.
    if (delta.x * delta.x + delta.z * delta.z > MaxTeleportDistance * MaxTeleportDistance) {
        return false;
    }
    // Newer than the last accepted report, and not ahead of the owner's clock as the server has seen it
    // run: a time far ahead would make every later report look old.
    const float ownerClock = sync.LastReportSendTime() + (Engine::Time::time() - sync.LastReportAt());
    // If a report stamped 20.0 was accepted at server time 50.0, then at 50.4 ownerClock is 20.4
    // and times up to 20.9 pass.
    return std::isfinite(time) && time > sync.LastClientCmdTime && time <= ownerClock + SyncTransform::ReportClockLead;
}

void SyncTransformTeleportator::CmdTeleport(Engine::Vector3 position, Engine::Quaternion rotation, float time) {
    if (!_sync || !PlausibleTeleport(position, time)) {
        ++_refusedTeleports;
        return;
    }
    // Recorded so that a repeat with the same or an older time fails the newer-than test in
    // PlausibleTeleport.
    _sync->LastClientCmdTime = time;
    rotation.Normalize();
    OnTeleport(position, rotation, time);
}

void SyncTransformTeleportator::RpcOnTeleport(Engine::Vector3 position, Engine::Quaternion rotation) {
    SyncTransform* sync = _sync.Get();
    if (!sync) {
        return;
    }
    sync->JumpTo(position, rotation);
    sync->LastSerializedTime = Engine::Time::time();
    sync->UpdatedPositionAfterSerialization = true;
}

} // namespace VT
