#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterAttackReceiverBuffs() {}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
