/*
 * Switches a projectile's body, synchroniser and collider on or off together and repeats each
 * switch on the clients. The server runs SetComponentsEnabled and sends it on by RPC; a client
 * runs the same method from the handler and sends nothing further. Switching on cancels a pending
 * park, switching off schedules one.
 */
#include "match/spells/projectiles/ProjectileComponentsEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/SyncRigidbody.h"

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(ProjectileComponentsEnabler, Engine::NetworkBehaviour) {
    t.ClientRpc("RpcSetComponentsEnabled", &ProjectileComponentsEnabler::RpcSetComponentsEnabled).Channel(0);
}

void ProjectileComponentsEnabler::Awake() {
    _rigidbody = gameObject().GetComponent<Engine::Rigidbody>();
    _collider = gameObject().GetComponent<Engine::Collider>();
    _syncRigidbody = gameObject().GetComponent<SyncRigidbody>();
}

void ProjectileComponentsEnabler::Start() {
    if (isClient()) {
        SetComponentsEnabled(false, true);
    }
}

void ProjectileComponentsEnabler::SetComponentsEnabled(bool enabled, bool initial) {
    if (Engine::Rigidbody* body = _rigidbody.Get()) {
        body->setVelocity(Engine::Vector3::zero);
        body->setAngularVelocity(Engine::Vector3::zero);
    }
    if (SyncRigidbody* sync = _syncRigidbody.Get()) {
        sync->setEnabled(enabled);
        if (isServer()) {
            sync->CallRpcReceiveData(transform().position(), transform().rotation(), Engine::Vector3::zero,
                                     Engine::Vector3::zero);
        }
    }
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(enabled);
    }
    const std::vector<std::function<void()>>& callbacks = enabled ? OnStart : OnEnd;
    // The switch-off at spawn ends no flight, so with initial set the end callbacks are left out;
    // start callbacks run either way.
    if (enabled || !initial) {
        for (const auto& callback : callbacks) {
            if (callback) {
                callback();
            }
        }
    }
    if (isServer()) {
        SendRpc(&ProjectileComponentsEnabler::RpcSetComponentsEnabled, enabled, initial);
    }
    if (enabled) {
        // Without this, a projectile shot again within the 3 seconds after its switch-off would be
        // moved 300 along x in mid-flight.
        StopAllCoroutines();
    } else {
        StartCoroutine(MoveFromScreen());
    }
}

Engine::Task<> ProjectileComponentsEnabler::MoveFromScreen() {
    co_await Engine::WaitForSeconds(ParkDelay);
    // The shift is relative: an object left at x 10 ends at x 310, and ProjectileModel::Prepare
    // later puts it at the next launch point.
    transform().setPosition(transform().position() + Engine::Vector3{ParkDistance, 0, 0});
}

void ProjectileComponentsEnabler::RpcSetComponentsEnabled(bool enabled, bool initial) {
    if (!isServer()) {
        SetComponentsEnabled(enabled, initial);
    }
}

} // namespace VT::Gameplay::Abilities
