/*
 * Fills BuffFabric with the pairs of record type and buff class for the buffs that end modifiers,
 * restart them or follow them up. A once flag guards the whole set, so the function may be called
 * repeatedly and from several threads.
 */
#include "match/combat/buffs/BuffCatalogue.h"

#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/RemovalBuffs.h"

#include <mutex>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;

void RegisterRemovalBuffs() {
    // Callers that arrive during the first run wait for it to finish. If the lambda throws, the
    // flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        BuffFabric::Register<DC::RemoveModifierData, RemoveModifier>();
        BuffFabric::Register<DC::RemoveOnAbilityAttackBuffData, RemoveOnAbilityAttackBuff>();
        BuffFabric::Register<DC::RemoveOnAbilityCastBuffData, RemoveOnAbilityCastBuff>();
        BuffFabric::Register<DC::RemoveOnMeleeAttackBuffData, RemoveOnMeleeAttackBuff>();
        BuffFabric::Register<DC::RemoveOnPlayerAttackBuffData, RemoveOnPlayerAttackBuff>();
        BuffFabric::Register<DC::RemoveOnTakeDamageBuffData, RemoveOnTakeDamageBuff>();
        BuffFabric::Register<DC::ResetModifierDurationOnMeleeAttackData, ResetModifierDurationOnMeleeAttack>();
        BuffFabric::Register<DC::CallModifierOnFinishBuffData, CallModifierOnFinishBuff>();
        BuffFabric::Register<DC::PurgeBuffData, PurgeBuff>();
    });
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
