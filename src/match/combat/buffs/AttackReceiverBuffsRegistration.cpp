/*
 * Ties each attack receiver record type to the buff class that BuffFabric builds for it.
 * AttackRecieverBuff creates its inner buffs through the same fabric, so registration must run
 * before a composite is built. A new receiver buff needs its own pair here.
 */
#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/AttackReceiverBuffs.h"
#include "match/combat/buffs/BuffCatalogue.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterAttackReceiverBuffs() {
    namespace DC = DataContainers;
    BuffFabric::Register<DC::AttackRecieverBuffData, AttackRecieverBuff>();
    BuffFabric::Register<DC::DamageAbsorberBuffData, DamageAbsorberBuff>();
    BuffFabric::Register<DC::DamageBlockerBuffData, DamageBlockerBuff>();
    BuffFabric::Register<DC::DamageReducerBuffData, DamageReducerBuff>();
    BuffFabric::Register<DC::ReflectiveBuffData, ReflectiveBuff>();
    BuffFabric::Register<DC::RemoveByAttackCountBuffData, RemoveByAttackCountBuff>();
    BuffFabric::Register<DC::CallEffectOnAttackBuffData, CallEffectOnAttackBuff>();
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
