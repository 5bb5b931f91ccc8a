#pragma once

// Small rules the ground spells share.

#include "engine/math/Vector3.h"

namespace VT::Gameplay::Abilities {

struct GroundStrike {
    // The horizontal part of the offset, unit length; a random horizontal unit direction when that part's
    // squared length is below minSqrMagnitude (a unit standing on the centre).
    static Engine::Vector3 PushDirection(Engine::Vector3 offset, float minSqrMagnitude);
};

} // namespace VT::Gameplay::Abilities
