#pragma once

// Spell effects on loose scene props: pushing props tagged "Prop" (the arena's pusher) and shaking bushes.

#include "engine/math/Vector3.h"
#include "match/arena/PropsPusher.h"

namespace VT::Gameplay::Abilities {

class BushesTrigger {
public:
    // Every bush reaction within the radius (trigger volumes included, every layer) plays.
    static void TriggerFrom(const Engine::Vector3& position, float radius);
};

} // namespace VT::Gameplay::Abilities
