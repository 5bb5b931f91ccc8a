/*
 * Fills the buff factory group by group on the first call; later calls return without registering
 * anything.
 */
#include "match/combat/buffs/BuffCatalogue.h"

#include "match/combat/BuffFabric.h"

#include <mutex>

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterCatalogueBuffs() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCoreBuffs();
        RegisterDamageBuffs();
        RegisterAttackReceiverBuffs();
        RegisterRegenerationBuffs();
        RegisterSpeedBuffs();
        RegisterControlBuffs();
        RegisterRemovalBuffs();
        // The aura group has a once-flag of its own, so a direct call to it as well adds no second
        // set of rows.
        RegisterAuraBuffs();
    });
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
