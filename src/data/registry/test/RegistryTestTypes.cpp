/*
 * Describes small record types that cover the cases the registry tells apart: battle records,
 * keyed records outside the battle branch, a card derived from another card, and plain assets that
 * the identifier look-up leaves out.
 */
#include "data/registry/test/RegistryTestTypes.h"

#include "data/json/DataAssets.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::RegistryTest {

VT_DESCRIBE(CardServerData) {
    VT_BASE(BattleIdentified);
    VT_FIELD(Mana);
}
VT_DATA_ASSET(CardServerData);

VT_DESCRIBE(WeaponCardServerData) {
    VT_BASE(CardServerData);
    VT_FIELD(Damage);
}
VT_DATA_ASSET(WeaponCardServerData);

VT_DESCRIBE(ChestServerData) {
    VT_BASE(Identified);
    VT_FIELD(Slots);
}
VT_DATA_ASSET(ChestServerData);

VT_DESCRIBE(AirdropData) {
    VT_BASE(Identified);
    VT_FIELD(Delay);
}
VT_DATA_ASSET(AirdropData);

VT_DESCRIBE(SunRayData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Damage);
}
VT_DATA_ASSET(SunRayData);

VT_DESCRIBE(CardMetaData) {
    VT_BASE(Engine::DataAsset);
    // Declared here because the base is not Identified and brings no identifier.
    VT_FIELD(Id);
    VT_FIELD(Order);
}
VT_DATA_ASSET(CardMetaData);

} // namespace VT::RegistryTest
