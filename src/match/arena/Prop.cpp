/*
 * Runs two separate kinds of scene prop. A Prop is purely local: a collision hands it over to
 * physics, while a ray on each physics step watches for lava below and starts a coroutine that
 * sinks and deactivates it. PropsAnimationNetwork is driven by its damage agent: the server sets
 * the health, plays the destruction when the agent dies and sends a call that makes the clients
 * play it too. A battleground reset undoes that destruction.
 */
#include "match/arena/Prop.h"

#include "data/records/ArenaRecords.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaLoader.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>

namespace VT {

void Prop::Awake() {
    if (!meshCollider) {
        meshCollider = GetComponent<Engine::MeshCollider>();
    }
    if (!Rigidbody) {
        Rigidbody = GetComponent<Engine::Rigidbody>();
    }
    // An empty mask counts as unset, so a prop cannot ask for a ray that sees no layer.
    if (layerMask == 0) {
        layerMask = 1 << ArenaLoader::GroundLayer;
    }
}

void Prop::OnCollisionEnter(const Engine::Collision& /*collision*/) {
    if (Rigidbody && !broken) {
        Break();
    }
}

void Prop::Break() {
    if (broken) {
        return;
    }
    // Set before the body is released and even when there is no body, so a later collision or call
    // does nothing.
    broken = true;
    if (Engine::Rigidbody* body = Rigidbody.Get()) {
        body->setUseGravity(true);
        body->setIsKinematic(false);
    }
    if (Engine::MeshCollider* collider = meshCollider.Get(); collider && !collider->enabled()) {
        collider->setEnabled(true);
    }
}

void Prop::FixedUpdate() {
    if (!lavaRayCast) {
        return;
    }
    // The ray starts 1 above the prop and is 3 long, so it finds ground down to 2 below the prop's
    // position.
    const Engine::Vector3 from = transform().position() + Engine::Vector3::up;
    if (Engine::Collider* ground = GroundUnder(from); ground && ground->gameObject().CompareTag(LavaTag)) {
        // The ground has gone: for good.
        lavaRayCast = false;
        // The flag cleared above stops later physics steps from starting a second coroutine, which
        // would double the sinking speed.
        StartCoroutine(Drown());
    }
}

Engine::Collider* Prop::GroundUnder(const Engine::Vector3& from) {
    // The ray sees only the mask's layers: while nothing on them changed and the prop stands where it stood, it
    // would find what it found.
    Engine::PhysicsWorld* world = Engine::PhysicsWorld::Current();
    const std::uint64_t stamp = world ? world->QueryStamp(layerMask) : 0;
    // Without a physics world there is no stamp to trust, so the ray is cast each time. The
    // position is compared bit for bit: the slightest movement casts again. The mask is compared
    // as well, because the stamp was asked for that mask alone.
    if (!world || world != _groundWorld || stamp != _groundStamp || layerMask != _groundMask ||
        !from.SameBits(_groundFrom)) {
        Engine::RaycastHit hit;
        // A miss is remembered as null like a hit, so a prop over nothing does not cast again
        // until something changes.
        _ground =
            Engine::Physics::Raycast(from, Engine::Vector3::down, hit, 3.0F, layerMask) ? hit.collider() : nullptr;
        _groundWorld = world;
        _groundStamp = stamp;
        _groundFrom = from;
        _groundMask = layerMask;
    }
    return _ground.Get();
}

// Takes the prop out of physics, then moves it by hand. Collider, gravity and both velocities go
// first, so that the ground cannot hold it and leftover motion does not add to the sinking.
Engine::Task<> Prop::Drown() {
    if (Engine::MeshCollider* collider = meshCollider.Get()) {
        collider->setEnabled(false);
    }
    if (Engine::Rigidbody* body = Rigidbody.Get()) {
        body->setUseGravity(false);
        body->setVelocity(Engine::Vector3::zero);
        body->setAngularVelocity(Engine::Vector3::zero);
    }
    float elapsed = 0;
    while (elapsed < timeDrowning) {
        Engine::WaitForEndOfFrame endOfFrame;
        co_await endOfFrame;
        const float step = Engine::Time::deltaTime();
        // Scaled by frame time, so the depth hardly depends on the frame rate: with the defaults,
        // 5 seconds at 0.1 per second sink it by about 0.5.
        transform().setPosition(transform().position() + Engine::Vector3::down * (step * speedDrowing));
        elapsed += step;
    }
    gameObject().SetActive(false);
}

VT_NETWORK_DESCRIBE(PropsAnimationNetwork, Engine::NetworkBehaviour) {
    t.Command("CmdPlayDestruct", &PropsAnimationNetwork::CmdPlayDestruct);
    t.ClientRpc("RpcPlayDestruct", &PropsAnimationNetwork::RpcPlayDestruct).Coalesced();
}

void PropsAnimationNetwork::Start() {
    if (!_damageAgent) {
        _damageAgent = GetComponent<Gameplay::Model::DamageAgent>();
    }
    Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    if (!agent) {
        return;
    }
    // Only the server writes health. Without a record the agent keeps the values it already has.
    if (_data && isServer()) {
        // The record decides, whatever the scene gave the agent.
        agent->FullHealth = _data->FullHealth;
        agent->RemainHealth = _data->FullHealth;
    }
    // Subscribed on each peer, not only on the server: damage is passed on wherever the agent
    // reports it, while OnDied itself checks for the server.
    agent->OnDied.Subscribe({this, &PropsAnimationNetwork::OnDied});
    agent->OnDamageReceived.Subscribe({this, &PropsAnimationNetwork::OnDamageReceived});
}

void PropsAnimationNetwork::OnDestroy() {
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &PropsAnimationNetwork::OnDied});
        agent->OnDamageReceived.Unsubscribe({this, &PropsAnimationNetwork::OnDamageReceived});
    }
}

void PropsAnimationNetwork::OnDamageReceived(const Gameplay::Model::AttackData& /*data*/) {
    Attacked();
}

void PropsAnimationNetwork::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    // Clients play it when the server's call comes.
    if (isServer()) {
        PlayDestruct();
        SendRpc(&PropsAnimationNetwork::RpcPlayDestruct);
    }
}

void PropsAnimationNetwork::CmdPlayDestruct() {
    const Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    // Only repeats the call for a prop that is already dead, so it cannot destroy a living one.
    if (agent && !agent->IsAlive()) {
        SendRpc(&PropsAnimationNetwork::RpcPlayDestruct);
    }
}

void PropsAnimationNetwork::RpcPlayDestruct() {
    // A host is server and client at once and has already played this in OnDied; the check keeps
    // it from playing twice.
    if (!isServer()) {
        PlayDestruct();
    }
}

void PropsAnimationNetwork::PlayDestruct() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(DieTrigger);
    }
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
}

// Sends nothing to other peers: animator and collider are restored where this is called, and
// health and the alive flag only if that is the server.
void PropsAnimationNetwork::OnBattlegroundReset() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Rebind();
    }
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get(); agent && isServer()) {
        agent->RemainHealth = agent->FullHealth.Get();
        agent->Alive = true;
    }
}

} // namespace VT
