#include "match/spells/PropsPusher.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::Gameplay::Abilities {

void PropsPusher::PushPropsFrom(const Engine::Vector3& position, float radius, float force) {
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(position, radius)) {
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

void BushesTrigger::TriggerFrom(const Engine::Vector3& position, float radius) {
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(position, radius, Engine::Physics::AllLayers,
                                                                     Engine::QueryTriggerInteraction::Collide)) {
        if (auto* bush = collider ? collider->GetComponent<APropsAttacked>() : nullptr) {
            bush->TriggerAttack();
        }
    }
}

} // namespace VT::Gameplay::Abilities
