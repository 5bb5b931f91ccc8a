#pragma once

#include "engine/math/Vector3.h"

namespace VT {
class Player;
}
namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT::BotGeometry {

// A point drawn uniformly in the unit disc, scaled by the radius and laid in the ground plane.
Engine::Vector3 RandomInDisc(float radius);
// The avatar is feared or has lost control: it neither steers nor turns.
bool IsFearedOrControlLost(const Player& player);
// The same from the avatar's modifiers (none: neither).
bool IsFearedOrControlLost(const Gameplay::Model::ModifiersBehaviour* modifiers);

} // namespace VT::BotGeometry
