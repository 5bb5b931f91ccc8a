/*
 * Registers the buffs of RegenerationBuffs.h with BuffFabric, one record type for each buff class.
 * A class added to that header needs a line here as well.
 */
#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/combat/buffs/RegenerationBuffs.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterRegenerationBuffs() {
    namespace DC = DataContainers;
    BuffFabric::Register<DC::HealRegenerationBuffData, HealRegenerationBuff>();
    BuffFabric::Register<DC::EternalHealRegenerationBuffData, EternalHealRegenerationBuff>();
    BuffFabric::Register<DC::ManaRegenerationBuffData, ManaRegenerationBuff>();
    BuffFabric::Register<DC::EternalManaRegenerationBuffData, EternalManaRegenerationBuff>();
    // OverloadManaBuff reads nothing from its record; the type serves only to register it.
    BuffFabric::Register<DC::OverloadManaBuffData, OverloadManaBuff>();
    BuffFabric::Register<DC::ManaCostModifierBuffData, ManaCostModifierBuff>();
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
