#include "match/arena/PropsPusher.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace VT::Gameplay::Abilities {

namespace {

// The blast's colliders, kept so that the pushes of each frame allocate nothing. Pushing runs no game code,
// so no second blast starts while one walks the list.
Engine::PerWorld<std::vector<Engine::Collider*>> g_blasted;

} // namespace

void PropsPusher::KeepRoom() {
    std::vector<Engine::Collider*>& blasted = g_blasted.Get();
    if (blasted.capacity() == 0) {
        // Room for a blast among many props at once, rather than grown blast by blast.
        constexpr std::size_t KeptBlasted = 64;
        blasted.reserve(KeptBlasted);
    }
}

void PropsPusher::PushPropsFrom(const Engine::Vector3& position, float radius, float force) {
    KeepRoom();
    std::vector<Engine::Collider*>& blasted = g_blasted.Get();
    Engine::Physics::OverlapSphere(position, radius, blasted);
    for (Engine::Collider* collider : blasted) {
        if (collider) {
            PushIfProp(*collider, position, force);
        }
    }
}

void PropsPusher::PushPropsFrom(const Engine::Vector3& position, const DataContainers::WeaponCardServerData& card) {
    const auto* physics = card.GetDataModule<DataContainers::PhysicsDataModule>();
    PushPropsFrom(position, card.Radius(), physics ? physics->ExplosionForce() : 0.0F);
}

void PropsPusher::PushIfProp(Engine::Collider& collider, const Engine::Vector3& from, float force) {
    if (!collider.CompareTag(PropTag)) {
        return;
    }
    Engine::Vector3 direction = collider.transform().position() - from;
    direction.y = 0;
    PushCollider(collider, direction.normalized(), force);
}

void PropsPusher::PushIfProp(Engine::Collider& collider, const Engine::Vector3& force) {
    if (!collider.CompareTag(PropTag)) {
        return;
    }
    if (Engine::Rigidbody* body = collider.attachedRigidbody()) {
        body->AddForce(force / ForceDivider);
    }
}

void PropsPusher::PushCollider(Engine::Collider& collider, const Engine::Vector3& direction, float force) {
    if (Engine::Rigidbody* body = collider.attachedRigidbody()) {
        body->AddForce(direction * force / ForceDivider);
    }
}

} // namespace VT::Gameplay::Abilities
