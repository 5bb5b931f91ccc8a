#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterControlBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
