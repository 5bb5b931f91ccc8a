/*
 * Describes the backend's localization document and its language entries to reflection, and
 * registers the document as a data asset.
 */
#include "data/localization/LocalizationsServerData.h"

#include "data/json/DataAssets.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(LocalizationData) {
    VT_STRUCT();
    VT_FIELD(Id);
    VT_FIELD(Text);
}

VT_DESCRIBE(LocalizationsServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(LocalizationDictionary);
}
VT_DATA_ASSET(LocalizationsServerData);

} // namespace VT
