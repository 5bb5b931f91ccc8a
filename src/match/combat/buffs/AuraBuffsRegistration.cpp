#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterAuraBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
