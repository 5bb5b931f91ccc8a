#include "match/spells/builtin/BuiltInSpellTemplates.h"

namespace VT::Gameplay::Abilities {

void RegisterBuiltInSpellTemplates() {
    // Each spell family registers its cards' templates here, one call per family.
}

} // namespace VT::Gameplay::Abilities
