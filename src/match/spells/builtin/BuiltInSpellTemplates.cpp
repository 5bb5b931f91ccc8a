#include "match/spells/builtin/BuiltInSpellTemplates.h"

#include "match/spells/area/SelfAndAreaSpellTemplates.h"
#include "match/spells/area/TrapAndTurretSpellTemplates.h"

namespace VT::Gameplay::Abilities {

void RegisterBuiltInSpellTemplates() {
    // Each spell family registers its cards' templates here, one call per family.
    RegisterSelfAndAreaSpellTemplates();
    RegisterTrapAndTurretSpellTemplates();
}

} // namespace VT::Gameplay::Abilities
