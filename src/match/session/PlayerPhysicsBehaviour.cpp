/*
 * Runs the avatar's spawn freeze and its respawn on the server, and repeats the physical part on
 * clients. FreezeOnServer loads RemainFreezeDuration, Update drains it, and reaching zero leads to
 * UnfreezeOnServer, which lifts the locks and sends RpcUnfreeze. Start launches coroutines that
 * wait on the session's state before they enable the mover and body or switch off collisions
 * between allies. Spawn places and revives the avatar, then sends RpcSpawn so that clients do
 * their share.
 */
#include "match/session/PlayerPhysicsBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/session/AttackStateModel.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {

VT_NETWORK_DESCRIBE(PlayerPhysicsBehaviour, Engine::NetworkBehaviour) {
    t.SyncVar("NeedPlacement", &PlayerPhysicsBehaviour::NeedPlacement);
    t.SyncVar("RemainFreezeDuration", &PlayerPhysicsBehaviour::RemainFreezeDuration);
    t.SyncVar("FullFreezeDuration", &PlayerPhysicsBehaviour::FullFreezeDuration);
    t.ClientRpc("RpcUnfreeze", &PlayerPhysicsBehaviour::RpcUnfreeze);
    t.ClientRpc("RpcSpawn", &PlayerPhysicsBehaviour::RpcSpawn);
    // The methods registered here each begin with a ServerGuard call on the same member pointer,
    // so registration and guard belong together.
    t.ServerOnly(&PlayerPhysicsBehaviour::FreezeOnServer, "void VT::PlayerPhysicsBehaviour::FreezeOnServer()");
    t.ServerOnly(&PlayerPhysicsBehaviour::UnfreezeOnServer, "void VT::PlayerPhysicsBehaviour::UnfreezeOnServer()");
    t.ServerOnly(&PlayerPhysicsBehaviour::Spawn,
                 "void VT::PlayerPhysicsBehaviour::Spawn(Engine::Vector3, Engine::Quaternion)");
}

namespace {
// Falls back to the static mode type while there is no session, so the mode checks in Start still
// get an answer.
std::int32_t ModeType() {
    GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : GameSession::GameModeTypeStatic();
}

// A missing session reads as Created, which makes the InProgress tests in Start and Update fail
// instead of touching a null session.
GameSessionState SessionState() {
    GameSession* session = GameSession::Instance();
    return session ? session->State.Get() : GameSessionState::Created;
}

// Null for a missing player, a missing agent or an agent of another type; callers then skip the
// damage step.
Gameplay::Model::DamageAgent* RealAgent(Player* player) {
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}
} // namespace

// Looks the component up on first use and tries again on later calls while it is not found, so
// callers must handle null.
Player* PlayerPhysicsBehaviour::Avatar() {
    if (!_player) {
        _player = GetComponent<Player>();
    }
    return _player.Get();
}

void PlayerPhysicsBehaviour::Start() {
    Player* player = Avatar();
    if (player && player->PlayerModelMover) {
        player->PlayerModelMover->DropTransformParent();
    }
    // An avatar that starts when the fight is already running gets a simulated body at once,
    // without waiting for an unfreeze.
    if (SessionState() == GameSessionState::InProgress) {
        SetSimulated();
    }
    if (!GameModeType::IsDuel(ModeType())) {
        StartCoroutine(WaitAndEnable());
    }
    // An avatar that is already dead at its start must not block others; Spawn and RpcSpawn turn
    // the colliders on again.
    if (player && player->DamageAgent && !player->DamageAgent->IsAlive()) {
        SetCollidersEnabled(false);
    }
    if (ModeType() == GameModeType::Team) {
        StartCoroutine(WaitAndTurnOffCollision());
    }
}

void PlayerPhysicsBehaviour::Update() {
    // Zero left means no freeze is running, so the unfreeze below happens once per freeze. With
    // the default 3 seconds and frames of 0.5 seconds, the sixth counted frame reaches 0 and ends
    // it.
    if (!isServer() || RemainFreezeDuration.Get() <= 0.0F || SessionState() != GameSessionState::InProgress) {
        return;
    }
    RemainFreezeDuration = RemainFreezeDuration.Get() - Engine::Time::deltaTime();
    if (RemainFreezeDuration.Get() <= 0.0F) {
        // The last step can overshoot: 0.01 left minus a frame of 0.03 gives -0.02, which is
        // pulled back to zero.
        RemainFreezeDuration = 0.0F;
        UnfreezeOnServer();
    }
}

void PlayerPhysicsBehaviour::OnApplicationFocus(bool hasFocus) {
    Player* player = Avatar();
    // A mover still disabled when focus returns gets another attempt. The wait from Start may be
    // pending too; both end in EnableBody, which can be repeated because it sets the same values.
    if (hasFocus && player && player->PlayerModelMover && !player->PlayerModelMover->enabled() &&
        !GameModeType::IsDuel(ModeType())) {
        StartCoroutine(WaitAndEnable());
    }
}

Engine::Task<> PlayerPhysicsBehaviour::WaitAndEnable() {
    // Only a client that arrives before the fight with freeze time left has to wait; otherwise the
    // body is enabled at once. The wait ends as soon as the fight starts, even with freeze seconds
    // left, because the freeze itself is held by the separate locks from FreezeOnServer.
    if (isClient() && SessionState() <= GameSessionState::PreStart && RemainFreezeDuration.Get() > 0.0F) {
        Engine::WaitWhile frozen(
            [this] { return SessionState() < GameSessionState::InProgress && RemainFreezeDuration.Get() > 0.0F; });
        co_await frozen;
    }
    EnableBody();
}

Engine::Task<> PlayerPhysicsBehaviour::WaitAndTurnOffCollision() {
    Engine::WaitUntil started([] {
        GameSession* session = GameSession::Instance();
        return session && session->State.Get() > GameSessionState::PreStart;
    });
    co_await started;
    // TurnOffCollision walks the allies once, and only those listed at that moment are paired, so
    // the player list has to be ready first.
    Engine::WaitUntil ready([] {
        GameSession* session = GameSession::Instance();
        return session && session->SessionPlayers().IsReady();
    });
    co_await ready;
    TurnOffCollision();
}

void PlayerPhysicsBehaviour::TurnOffCollision() {
    GameSession* session = GameSession::Instance();
    Player* player = Avatar();
    if (!session || !player) {
        return;
    }
    // Fetched once, outside the loops, because it is reused for each ally. Two colliders here and
    // three on an ally make six ignored pairs.
    const std::vector<Engine::Collider*> own = gameObject().GetComponents<Engine::Collider>();
    for (SessionAvatar* ally : session->SessionPlayers().GetAllies(player)) {
        for (Engine::Collider* theirs : ally->gameObject().GetComponents<Engine::Collider>()) {
            for (Engine::Collider* mine : own) {
                Engine::Physics::IgnoreCollision(*mine, *theirs);
            }
        }
    }
}

void PlayerPhysicsBehaviour::EnableBody() {
    Player* player = Avatar();
    if (player && player->PlayerModelMover) {
        player->PlayerModelMover->setEnabled(true);
    }
    SetSimulated();
}

// Goes one way: no method here makes the body kinematic again, so the several paths that call this
// may overlap in any order.
void PlayerPhysicsBehaviour::SetSimulated() {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->setIsKinematic(false);
    }
}

// Keeps the Enabled flag of the player's own Collider in step with the engine colliders on this
// object.
void PlayerPhysicsBehaviour::SetCollidersEnabled(bool value) {
    if (Player* player = Avatar(); player && player->Collider) {
        player->Collider->Enabled = value;
    }
    for (Engine::Collider* collider : gameObject().GetComponents<Engine::Collider>()) {
        collider->setEnabled(value);
    }
}

// Calling this again during a freeze restarts the full duration. FullFreezeDuration has to be
// above zero for Update to end the freeze; at zero there is nothing to count and the locks stay
// until UnfreezeOnServer is called directly. A lock added here needs its release there.
void PlayerPhysicsBehaviour::FreezeOnServer() {
    if (!ServerGuard(&PlayerPhysicsBehaviour::FreezeOnServer)) {
        return;
    }
    Player* player = Avatar();
    RemainFreezeDuration = FullFreezeDuration.Get();
    if (auto* movement = GetComponent<IAvatarMovementControl>()) {
        movement->SetFrozenByServer(true);
    }
    if (auto* attack = GetComponent<Gameplay::Model::AttackStateModel>()) {
        attack->SetIsFrozedByServer(true);
    }
    if (auto* agent = RealAgent(player)) {
        agent->IsGodlike = true;
    }
    // Clears the speed the body already had, which the movement lock alone would not be certain to
    // stop.
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->setVelocity(Engine::Vector3::zero);
    }
    if (AManaBehaviour* mana = player ? player->ManaBehaviour.Get() : nullptr) {
        mana->Freeze();
        mana->CallRpcFreeze();
    }
    if (player && player->AbilitiesBehaviour) {
        player->AbilitiesBehaviour->SetCanAttack(false);
    }
}

void PlayerPhysicsBehaviour::UnfreezeOnServer() {
    if (!ServerGuard(&PlayerPhysicsBehaviour::UnfreezeOnServer)) {
        return;
    }
    Player* player = Avatar();
    // Also stops the countdown when the freeze is ended early, so Update does not unfreeze a
    // second time.
    RemainFreezeDuration = 0.0F;
    SetSimulated();
    if (auto* movement = GetComponent<IAvatarMovementControl>()) {
        movement->SetFrozenByServer(false);
    }
    if (auto* attack = GetComponent<Gameplay::Model::AttackStateModel>()) {
        attack->SetIsFrozedByServer(false);
    }
    if (auto* agent = RealAgent(player)) {
        agent->IsGodlike = false;
    }
    if (AManaBehaviour* mana = player ? player->ManaBehaviour.Get() : nullptr) {
        mana->Unfreeze();
    }
    if (player && player->AbilitiesBehaviour) {
        player->AbilitiesBehaviour->SetCanAttack(true);
    }
    // Sent after the server's own state is released. Clients only switch their body to simulated
    // in response.
    SendRpc(&PlayerPhysicsBehaviour::RpcUnfreeze);
}

void PlayerPhysicsBehaviour::RpcUnfreeze() {
    SetSimulated();
}

void PlayerPhysicsBehaviour::Spawn(Engine::Vector3 position, Engine::Quaternion rotation) {
    if (!ServerGuard(&PlayerPhysicsBehaviour::Spawn)) {
        return;
    }
    Player* player = Avatar();
    // The death block is lifted and old motion stopped before the teleport, so the avatar arrives
    // at rest and able to move.
    if (auto* movement = GetComponent<IAvatarMovementControl>()) {
        movement->SetBlockedByDeath(false);
        movement->StopOnServer();
        movement->ForceTeleportOnServer(position, rotation);
    } else {
        // No movement to carry the order: the pose is set here and reaches the clients with the position.
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
    if (auto* agent = RealAgent(player)) {
        agent->Spawn();
    }
    if (player) {
        player->ReSpawn();
    }
    // Colliders return after the placement, so a revived avatar does not become solid before it
    // has been given its new pose.
    SetCollidersEnabled(true);
    SendRpc(&PlayerPhysicsBehaviour::RpcSpawn);
}

void PlayerPhysicsBehaviour::RpcSpawn() {
    if (isServer()) {
        return; // a host placed and announced it with the server's own spawn
    }
    SetCollidersEnabled(true);
    if (Player* player = Avatar()) {
        player->ReSpawn();
    }
}

} // namespace VT
