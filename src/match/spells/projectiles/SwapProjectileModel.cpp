/*
 * Exchanges the places of the caster and whatever the projectile hits, or moves the caster alone
 * when nothing was hit. Reset stores the launch position; a hit records the target's position and
 * sends the target to the launch position. When the flight ends, CommonDestroy on the server calls
 * Swap, which moves the caster to the recorded position or to a point found by LandingPoint. The
 * moves run as coroutines one frame later, so positions read during the hit are still those from
 * before the exchange.
 */
#include "match/spells/projectiles/SwapProjectileModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <cmath>

namespace VT::Gameplay::Model {

using Abilities::ProjectileModel;
using Engine::Vector3;

namespace {
constexpr float TeleportTimeMargin = 0.5F;
constexpr float EndStepBack = 0.5F;

// Both references are resolved after the wait, as either object may be gone by then. Without the
// avatar nothing happens; without the projectile or its owner the avatar keeps its own rotation.
Engine::Task<> SwapRoutine(Engine::Ref<SwapProjectileModel> projectile, Engine::Ref<VT::Player> avatar,
                           Vector3 destination) {
    co_await Engine::WaitForNextFrame();
    VT::Player* moved = avatar.Get();
    SwapProjectileModel* swap = projectile.Get();
    auto* movement = moved ? moved->GetComponent<VT::Movement>() : nullptr;
    if (!movement) {
        co_return;
    }
    movement->CallRpcSetVelocity(Vector3::zero);
    VT::Player* owner = swap ? swap->Owner() : nullptr;
    const Engine::Quaternion rotation = owner ? owner->transform().rotation() : moved->transform().rotation();
    auto* sync = moved->GetComponent<VT::SyncTransform>();
    // The last client command time plus the margin goes with the teleport: 12.0 gives 12.5, and
    // without a SyncTransform it is 0.5.
    movement->TeleportOnServer(destination, rotation, (sync ? sync->LastClientCmdTime : 0.0F) + TeleportTimeMargin);
}

Engine::Task<> ObjectRoutine(Engine::Ref<DamageAgent> unit, Vector3 destination, Engine::Quaternion rotation) {
    co_await Engine::WaitForNextFrame();
    DamageAgent* moved = unit.Get();
    if (!moved) {
        co_return;
    }
    if (auto* body = moved->GetComponent<Engine::Rigidbody>()) {
        body->MovePosition(destination);
    }
    if (auto* teleport = moved->GetComponent<VT::SyncTransformTeleportator>()) {
        teleport->OnTeleport(destination, rotation, 0.0F);
    } else {
        moved->transform().setPosition(destination);
    }
}
} // namespace

VT_NETWORK_DESCRIBE(SwapProjectileModel, Abilities::ProjectileModel) {
    t.ClientRpc("RpcOnSwap", &SwapProjectileModel::RpcOnSwap);
    t.ClientRpc("RpcOnSwapInitial", &SwapProjectileModel::RpcOnSwapInitial);
}

// The attacked position may stay stale here, because Swap uses it only once _isAttacked is set
// again.
void SwapProjectileModel::Reset() {
    _isAttacked = false;
    VT::Player* owner = Owner();
    _castPosition = owner ? owner->transform().position() : Vector3{};
}

// After a reflection, a later hit sends its target to where the projectile's owner stands now, not
// to the first launch point.
void SwapProjectileModel::OnProjectileReflected() {
    if (VT::Player* owner = Owner()) {
        _castPosition = owner->transform().position();
    }
}

void SwapProjectileModel::OnProjectileCollision(Engine::Collider& other) {
    Engine::GameObject& touched = other.gameObject();
    if (touched.layer() != LevelConfigurator::WALL_LAYER) {
        return;
    }
    if (auto* shield = touched.GetComponentInParent<DamageAgent>();
        shield && shield->IsShield && DamageAgent::IsFriendly(shield->OwnerId(), OwnerId())) {
        return;
    }
    // Only walls with this tag leave a position behind; it becomes the starting point of the
    // landing search.
    if (touched.CompareTag(IgnoreProjectilesTag)) {
        _lastCollisionWithSmallWall = transform().position();
    }
}

void SwapProjectileModel::OnHitFriendly(DamageAgent& agent) {
    if (agent.OwnerId() == OwnerId()) {
        return;
    }
    // The flag and position must be set before the projectile is destroyed, because Swap reads
    // them at the end of the flight.
    _isAttacked = true;
    _attackedPlayerPosition = agent.transform().position();
    if (VT::Player* avatar = agent.OwnPlayer.Get()) {
        StartSwap(*avatar, _castPosition);
        DestroyProjectile(false);
    }
}

void SwapProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) {
    _isAttacked = true;
    _attackedPlayerPosition = attacked.transform().position();
    if (VT::Player* avatar = attacked.OwnPlayer.Get()) {
        StartSwap(*avatar, _castPosition);
        if (auto* hand = avatar->GetComponent<AbilitiesBehaviour>()) {
            hand->BreakAllCasts();
        }
    } else {
        StartObjectMove(attacked, _castPosition);
    }
    // Comes last, since the base may end the flight and the swap needs the state recorded above.
    ProjectileModel::OnAttack(attacked, damage, push, destroy);
}

void SwapProjectileModel::CommonDestroy(bool) {
    if (isServer()) {
        Swap();
    }
    // Cleared only after Swap has used it; the zero vector stands for no wall touched.
    _lastCollisionWithSmallWall = Vector3::zero;
}

bool SwapProjectileModel::OverForbiddenGround(Vector3 point) const {
    // The ray starts 2 above the point and is 3 long, so it reaches 1 below it.
    return Engine::Physics::Raycast(point + Vector3::up * GroundProbeHeight, Vector3::down, GroundProbeLength,
                                    _sceneBoundsMask);
}

std::optional<Vector3> SwapProjectileModel::LandingPoint(Vector3 end, Vector3 lastSmallWall, Vector3 owner) const {
    if (!OverForbiddenGround(end)) {
        return end;
    }
    Vector3 search = lastSmallWall != Vector3::zero ? lastSmallWall : end;
    const Vector3 step = (owner - search).normalized();
    // Walks towards the caster in steps of length 1. From 3.7 away it tests the points at 3.7, 2.7
    // and 1.7, never the caster's own spot; from less than 1 away it tests none and yields
    // nothing.
    for (auto n = static_cast<int>(std::floor(Vector3::Distance(search, owner))); n > 0; --n) {
        if (!OverForbiddenGround(search)) {
            return search;
        }
        search += step;
    }
    return std::nullopt;
}

void SwapProjectileModel::Swap() {
    VT::Player* owner = Owner();
    if (!owner || !owner->IsAlive()) {
        return;
    }
    std::optional<Vector3> destination = _attackedPlayerPosition;
    if (!_isAttacked) {
        // Half a unit back along the flight: a shot along +z that stops at z = 10 starts the
        // search from 9.5.
        destination = LandingPoint(transform().position() - transform().forward() * EndStepBack,
                                   _lastCollisionWithSmallWall, owner->transform().position());
    }
    if (!destination) {
        return;
    }
    // Only x and z come from the destination; the caster keeps its own height.
    const Vector3 target{destination->x, owner->transform().position().y, destination->z};
    OnSwap.Invoke(_castPosition, target);
    SendRpc(&SwapProjectileModel::RpcOnSwap, _castPosition, target);
    StartSwap(*owner, target);
}

void SwapProjectileModel::StartSwap(VT::Player& avatar, Vector3 destination) {
    OnSwapInitial.Invoke(avatar.AsNetId());
    SendRpc(&SwapProjectileModel::RpcOnSwapInitial, avatar.AsNetId());
    if (auto* movement = avatar.GetComponent<VT::Movement>()) {
        // Started on the avatar's Movement, so the routine does not depend on the projectile to
        // run it.
        movement->StartCoroutine(SwapRoutine(this, &avatar, destination));
    }
}

void SwapProjectileModel::StartObjectMove(DamageAgent& unit, Vector3 destination) {
    unit.StartCoroutine(ObjectRoutine(&unit, destination, transform().rotation()));
}

// The server has already raised the event in Swap, so the guard keeps it from firing twice there.
void SwapProjectileModel::RpcOnSwap(Vector3 from, Vector3 to) {
    if (!isServer()) {
        OnSwap.Invoke(from, to);
    }
}

void SwapProjectileModel::RpcOnSwapInitial(std::uint32_t target) {
    if (!isServer()) {
        OnSwapInitial.Invoke(target);
    }
}

} // namespace VT::Gameplay::Model
