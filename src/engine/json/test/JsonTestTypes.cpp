/*
 * Describes the members of the header's test types to the reflection system, with options that
 * make JSON treat some of them differently. Derived types name their base instead of repeating its
 * members, and two types also list members for the asset form.
 */
#include "engine/json/test/JsonTestTypes.h"

#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine::JsonTest {

VT_DESCRIBE(Range) {
    VT_STRUCT();
    VT_FIELD(Min);
    VT_FIELD(Max);
}

VT_DESCRIBE(Reward) {
    VT_FIELD(Kind);
    VT_FIELD(Amount);
    VT_FIELD(Note).AbsentWhenEmpty();
}

VT_DESCRIBE(Record) {
    VT_FIELD(Id);
}

VT_DESCRIBE(Card) {
    VT_BASE(Record);
    VT_FIELD(Count).FormerName("Amount");
    VT_FIELD(Speed);
    VT_FIELD(Weight);
    VT_FIELD(Enabled);
    VT_FIELD(Kind);
    VT_FIELD(Title);
    VT_FIELD(Levels);
    VT_FIELD(Ranges);
    VT_FIELD(Prices);
    VT_FIELD(CommitId);
    VT_FIELD(Bonus);
    VT_FIELD(Offset);
    VT_FIELD(Tint);
    VT_FIELD(Turn);
    VT_FIELD(Hidden).JsonIgnore();
    // The condition looks at the card being written, so it is decided per object: a default card
    // has an empty Note and fails it.
    VT_FIELD(Note).ShouldSerialize([](const Card& card) { return !card.Note.empty(); });
    VT_FIELD(Fixed);
    VT_FIELD(Small);
    VT_FIELD(Instances);
    VT_FIELD(Changed);
    VT_FIELD(_secret).Private().JsonName("secret");
    VT_FIELD(_authored).Private().JsonIgnore();
    // Only a getter is given, since the value is computed from Count.
    VT_PROPERTY(Doubled, GetDoubled);
    VT_PROPERTY(Level, GetLevel, SetLevel);
    VT_PROPERTY(Locked, GetLocked, SetLocked).PrivateSetter();
}
// _authored is ignored by JSON above and listed here, so it belongs to the asset form alone.
VT_ASSET_SERIALIZED(Card, _authored);

VT_DESCRIBE(Centile) {
    VT_FIELD(amount);
    VT_FIELD(weights);
    VT_PROPERTY(Amount, GetAmount);
}

VT_DESCRIBE(Shape) {
    VT_FIELD(Layer);
}

VT_DESCRIBE(Circle) {
    VT_BASE(Shape);
    VT_FIELD(Radius);
}

VT_DESCRIBE(Square) {
    VT_BASE(Shape);
    VT_FIELD(Side);
}

VT_DESCRIBE(Unrelated) {
    VT_FIELD(X);
}

VT_DESCRIBE(Drawing) {
    VT_FIELD(Shapes);
    VT_FIELD(Main);
}

VT_DESCRIBE(Link) {
    VT_FIELD(Next);
}

VT_DESCRIBE(Sheet) {
    VT_BASE(DataAsset);
    VT_FIELD(Id);
    VT_FIELD(Parent);
    VT_FIELD(Curve).JsonIgnore();
    VT_FIELD(Figure);
    VT_FIELD(_private).Private();
}
VT_ASSET_SERIALIZED(Sheet, Curve, _private);

} // namespace Engine::JsonTest
