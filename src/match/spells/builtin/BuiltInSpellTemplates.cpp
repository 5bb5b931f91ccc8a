#include "match/spells/builtin/BuiltInSpellTemplates.h"

#include "match/spells/area/BeamSpellTemplates.h"

namespace VT::Gameplay::Abilities {

void RegisterBuiltInSpellTemplates() {
    // Each spell family registers its cards' templates here, one call per family.
    RegisterBeamSpellTemplates();
}

} // namespace VT::Gameplay::Abilities
