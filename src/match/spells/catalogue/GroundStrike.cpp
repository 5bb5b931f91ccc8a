#include "match/spells/catalogue/GroundStrike.h"

#include "core/scene/TransformExtensions.h"
#include "engine/math/Random.h"

namespace VT::Gameplay::Abilities {

Engine::Vector3 GroundStrike::PushDirection(Engine::Vector3 offset, float minSqrMagnitude) {
    Engine::Vector3 flat = VectorExtensions::Flat(offset);
    if (flat.sqrMagnitude() < minSqrMagnitude || flat.sqrMagnitude() == 0) {
        // A random point inside the unit sphere may itself lie on the vertical axis.
        do {
            flat = VectorExtensions::Flat(Engine::Random::insideUnitSphere());
        } while (flat.sqrMagnitude() == 0);
    }
    return flat.normalized();
}

} // namespace VT::Gameplay::Abilities
