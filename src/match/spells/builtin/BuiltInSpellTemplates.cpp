#include "match/spells/builtin/BuiltInSpellTemplates.h"

#include "match/spells/catalogue/PlacedSpellTemplates.h"
#include "match/spells/catalogue/HomingSpellTemplates.h"
#include "match/spells/projectiles/ProjectileSpellTemplates.h"

namespace VT::Gameplay::Abilities {

void RegisterBuiltInSpellTemplates() {
    // Each spell family registers its cards' templates here, one call per family.
    RegisterProjectileSpellTemplates();
    RegisterPlacedSpellTemplates();
    RegisterHomingSpellTemplates();
}

} // namespace VT::Gameplay::Abilities
