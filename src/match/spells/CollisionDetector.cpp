/*
 * Forwards a trigger contact to an event if the mask includes the collider's layer.
 */
#include "match/spells/CollisionDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace VT::Gameplay::Abilities::Model {

void CollisionDetector::Relay(const Engine::Event<void(Engine::Collider*)>& event, Engine::Collider& other) const {
    const int layer = other.gameObject().layer();
    // The range check keeps the shift defined; layer 3 tests bit value 8.
    if (event.Empty() || layer < 0 || layer > 31 || (_collisionMask.value & (1 << layer)) == 0) {
        return;
    }
    event.Invoke(&other);
}

} // namespace VT::Gameplay::Abilities::Model
