#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterRemovalBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
