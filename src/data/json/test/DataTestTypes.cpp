/*
 * Describes the test records and their fields to the reflection layer, so a field added to a class
 * in the header needs its own VT_FIELD line here to be described as well.
 */
#include "data/json/test/DataTestTypes.h"

#include "data/json/DataAssets.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::JsonTest {

VT_DESCRIBE(Nested) {
    VT_FIELD(Child);
}

VT_DESCRIBE(Nested::Inner) {
    VT_FIELD(Value);
}

VT_DESCRIBE(Body) {
    VT_FIELD(Count);
    VT_FIELD(Name);
}

VT_DESCRIBE(TestRecord) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_FIELD(Level);
    VT_FIELD(Next);
    VT_FIELD(_tint).Private();
}
VT_ASSET_SERIALIZED(TestRecord, _tint);
VT_DATA_ASSET(TestRecord);

VT_DESCRIBE(TestCard) {
    VT_BASE(TestRecord);
    VT_FIELD(Mana);
}
VT_DATA_ASSET(TestCard);

} // namespace VT::JsonTest
