/*
 * Triggers the reaction of the bushes whose colliders overlap a sphere.
 */
#include "match/spells/PropsPusher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::Gameplay::Abilities {

void BushesTrigger::TriggerFrom(const Engine::Vector3& position, float radius) {
    // Collide includes trigger colliders, so a bush with no solid collider is found too. The
    // reaction is raised per collider: two on one object trigger it twice.
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(position, radius, Engine::Physics::AllLayers,
                                                                     Engine::QueryTriggerInteraction::Collide)) {
        if (auto* bush = collider ? collider->GetComponent<APropsAttacked>() : nullptr) {
            bush->TriggerAttack();
        }
    }
}

} // namespace VT::Gameplay::Abilities
