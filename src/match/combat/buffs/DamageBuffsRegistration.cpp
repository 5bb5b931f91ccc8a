#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterDamageBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
