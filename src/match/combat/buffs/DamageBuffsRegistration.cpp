/*
 * Registers the buffs of DamageBuffs.h with BuffFabric, pairing each data record type with the
 * buff class that carries it out. A buff class added to that header needs its own pair here.
 */
#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/combat/buffs/DamageBuffs.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterDamageBuffs() {
    namespace DC = DataContainers;
    BuffFabric::Register<DC::DamageBuffData, DamageBuff>();
    BuffFabric::Register<DC::EternalDamageBuffData, EternalDamageBuff>();
    BuffFabric::Register<DC::DamageResistBuffData, DamageResistBuff>();
    BuffFabric::Register<DC::MeleeDamageBuffData, MeleeDamageBuff>();
    BuffFabric::Register<DC::AdditionalDamageBuffData, AdditionalDamageBuff>();
    BuffFabric::Register<DC::ChangeHitPointValueBuffData, ChangeHitPointValueBuff>();
    BuffFabric::Register<DC::DamageByMoveDistanceBuffData, DamageByMoveDistanceBuff>();
    BuffFabric::Register<DC::ImmortalityBuffData, ImmortalityBuff>();
    // GodLikeBuff keeps no pointer to its record, unlike the other classes here, but it still
    // needs a record type of its own to be registered under.
    BuffFabric::Register<DC::GodLikeBuffData, GodLikeBuff>();
    BuffFabric::Register<DC::HealMultiplierBuffData, HealMultiplierBuff>();
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
