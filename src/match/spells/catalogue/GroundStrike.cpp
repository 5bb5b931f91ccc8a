#include "match/spells/catalogue/GroundStrike.h"

#include "core/scene/TransformExtensions.h"
#include "engine/math/Random.h"

namespace VT::Gameplay::Abilities {

Engine::Vector3 GroundStrike::PushDirection(Engine::Vector3 offset, float minSqrMagnitude) {
    Engine::Vector3 flat = VectorExtensions::Flat(offset);
    // A random point inside the unit sphere can itself lie on the axis; draw until it has a horizontal part.
    while (flat.sqrMagnitude() < minSqrMagnitude || flat.sqrMagnitude() == 0) {
        flat = VectorExtensions::Flat(Engine::Random::insideUnitSphere());
        minSqrMagnitude = 0;
    }
    return flat.normalized();
}

} // namespace VT::Gameplay::Abilities
