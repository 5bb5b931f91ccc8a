/*
 * Describes the keyed record bases to reflection and registers each as a data asset; Id is
 * declared once, at the root.
 */
#include "data/registry/Identified.h"

#include "data/json/DataAssets.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(Identified) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
}
VT_DATA_ASSET(Identified);

VT_DESCRIBE(BattleIdentified) {
    VT_BASE(Identified);
}
VT_DATA_ASSET(BattleIdentified);

VT_DESCRIBE(MenuIdentified) {
    VT_BASE(Identified);
}
VT_DATA_ASSET(MenuIdentified);

} // namespace VT
