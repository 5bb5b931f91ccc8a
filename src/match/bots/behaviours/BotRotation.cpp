/*
 * Turns the avatar once a frame on the server. Each update first asks whether the avatar's state
 * allows a turn, then picks a wanted rotation from the attack focus or the last movement step, and
 * goes towards it by a limited angle. The focus is set from outside and the step direction is read
 * from BotMovement, so this code decides neither.
 */
#include "match/bots/behaviours/BotRotation.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/bots/BotGeometry.h"
#include "match/bots/KeptComponent.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

namespace VT {
void BotRotation::Start() {
    _player = GetComponentInParent<Player>();
    _movement = GetComponent<BotMovement>();
    _rigidbody = GetComponentInParent<Engine::Rigidbody>();
}

// An avatar lacking the state, movement or melee part is not held back by that part's test.
bool BotRotation::MayTurn(const Player& player) {
    if (const auto* state = KeptComponent(_state, player); state && state->IsFrozenByServer.Get()) {
        return false;
    }
    if (!player.IsAlive() || (player.DamageAgent && player.DamageAgent->IsDuelResurrecting())) {
        return false;
    }
    if (const auto* movement = KeptComponent(_avatarMovement, player); movement && movement->IsRotating) {
        return false;
    }
    if (const auto* melee = KeptComponent(_melee, player); melee && melee->NeedControlReturning) {
        return false;
    }
    return !BotGeometry::IsFearedOrControlLost(KeptComponent(_modifiers, player));
}

void BotRotation::Update() {
    Player* player = _player.Get();
    if (!NetworkPeers::IsServerActive() || !player || !MayTurn(*player)) {
        return;
    }
    Engine::Transform& avatar = player->transform();
    const Engine::Quaternion current = avatar.rotation();
    Engine::Quaternion wanted = current;
    // A focus always beats the movement direction. If it lies exactly on the avatar, the current
    // rotation is kept and the movement direction is not used instead.
    if (AttackFocus) {
        const Engine::Vector3 look = (*AttackFocus - avatar.position()).normalized();
        if (look != Engine::Vector3::zero) {
            wanted = Engine::Quaternion::LookRotation(look);
        }
    } else if (const BotMovement* movement = _movement.Get();
               movement && movement->LastMoveDirection != Engine::Vector3::zero) {
        wanted = Engine::Quaternion::LookRotation(movement->LastMoveDirection);
    }
    // Clears spin left by physics, which would otherwise turn the body on top of the step below.
    if (Engine::Rigidbody* body = _rigidbody.Get()) {
        body->setAngularVelocity(Engine::Vector3::zero);
    }
    // At 450 degrees a second a frame of 0.02 s turns by at most 9 degrees.
    const Engine::Quaternion turned =
        Engine::Quaternion::RotateTowards(current, wanted, _rotationSpeed * Engine::Time::deltaTime());
    // Keeping only the yaw holds the avatar upright when the focus is higher or lower than it.
    avatar.setRotation(Engine::Quaternion::Euler(0.0F, turned.eulerYaw(), 0.0F));
}

} // namespace VT
