/*
 * Describes the equipment, customization choice and inventory item records to the reflection
 * system; none of the fields is given a separate JSON name.
 */
#include "data/profile/ProfileCustomizationData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(EquipmentData) {
    VT_FIELD(BodyId);
    VT_FIELD(WeaponId);
}

VT_DESCRIBE(ProfileCustomizationData) {
    VT_FIELD(SkinId);
    VT_FIELD(WeaponId);
    VT_FIELD(GhostId);
    VT_FIELD(EmotesFFA);
    VT_FIELD(EmotesTeam);
    VT_FIELD(EmotesDuel);
    VT_FIELD(RandomSkin);
    VT_FIELD(RandomWeapon);
    VT_FIELD(RandomGhost);
}

VT_DESCRIBE(ProfileInventoryItemData) {
    VT_FIELD(ItemId);
    VT_FIELD(UnlockedAt);
    VT_FIELD(IsNew);
}

} // namespace VT::DataContainers
