#pragma once

#include "engine/math/Vector3.h"

namespace VT::Gameplay::Abilities {

// The point, moved on the ground plane toward origin until it lies at most reach from it (its height kept);
// a reach that is not above 0 leaves it where it is. The server holds a client's aimed point to the card's
// reach with this, whatever the client sent.
inline Engine::Vector3 ClampToDistance(Engine::Vector3 origin, Engine::Vector3 point, float reach) {
    if (reach <= 0) {
        return point;
    }
    Engine::Vector3 offset{point.x - origin.x, 0, point.z - origin.z};
    const float distance = offset.magnitude();
    if (distance <= reach) {
        return point;
    }
    offset = offset * (reach / distance);
    return {origin.x + offset.x, point.y, origin.z + offset.z};
}

} // namespace VT::Gameplay::Abilities
