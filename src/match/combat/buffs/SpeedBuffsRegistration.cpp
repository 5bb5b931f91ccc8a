#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterSpeedBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
