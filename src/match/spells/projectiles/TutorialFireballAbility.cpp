/*
 * Describes the tutorial's spell type to the network layer, adding nothing.
 */
#include "match/spells/projectiles/TutorialFireballAbility.h"

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(TutorialFireballAbility, BasicProjectileAbility) {}

} // namespace VT::Gameplay::Abilities
