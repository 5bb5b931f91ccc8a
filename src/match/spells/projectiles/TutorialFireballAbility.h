#pragma once

// The tutorial's fireball card ("tutorial_fireball") casts a spell of its own type: a plain single shot, so that
// its card keeps its own template and pool beside the fireball's.

#include "match/spells/projectiles/PooledProjectileAbility.h"

namespace VT::Gameplay::Abilities {

class TutorialFireballAbility final : public BasicProjectileAbility {
    VT_NETWORK_CLASS(TutorialFireballAbility);
};

} // namespace VT::Gameplay::Abilities
