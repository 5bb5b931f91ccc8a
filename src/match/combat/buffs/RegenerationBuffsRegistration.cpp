#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterRegenerationBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
