/*
 * Registers the avatar record and its presentation part with reflection, and makes the record
 * loadable as a data asset.
 */
#include "data/profile/AvatarServerData.h"

#include "data/json/DataAssets.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(AvatarMeta) {
    VT_FIELD(Icon).JsonIgnore();
    VT_FIELD(NameId);
    VT_FIELD(DescriptionId);
}

VT_DESCRIBE(AvatarServerData) {
    VT_BASE(Identified);
    VT_FIELD(Rarity);
    VT_FIELD(Meta).JsonIgnore().MergeIgnore();
    VT_FIELD(IsDefault);
}
// JSON skips Meta, so without this line the asset form would lose it too.
VT_ASSET_SERIALIZED(AvatarServerData, Meta);
VT_DATA_ASSET(AvatarServerData);

} // namespace VT::DataContainers
