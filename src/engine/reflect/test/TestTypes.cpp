/*
 * Registers the bases, fields, properties and methods of the test records with the reflection
 * layer, one block per type. A derived type's block names its bases and lists just its own
 * members, so Card reaches Id through the block of Identified. Marks are chained to the entry they
 * concern.
 */
#include "engine/reflect/test/TestTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine::ReflectTest {

VT_DESCRIBE(Identified) {
    VT_FIELD(Id);
    VT_FIELD(Level).JsonName("lvl").MergeIgnore();
}

VT_DESCRIBE(Nested) {
    VT_FIELD(GUID);
    VT_FIELD(Value);
}

VT_DESCRIBE(Shape) {}

VT_DESCRIBE(Square) {
    VT_BASE(Shape);
    VT_FIELD(Side);
}

VT_DESCRIBE(Card) {
    VT_BASE(Identified);
    VT_FIELD(Count).Convertible("Amount");
    VT_FIELD(Speed).FormerName("MoveSpeed").FormerName("speed");
    VT_FIELD(Title).ShouldSerialize("ShouldSerializeTitle");
    VT_FIELD(Kind);
    VT_FIELD(Place);
    // The condition can be a lambda, as here, or a method given by name, as for Title. This one
    // returns false while Levels is empty.
    VT_FIELD(Levels).ShouldSerialize([](const Card& card) { return !card.Levels.empty(); });
    VT_FIELD(Flags);
    VT_FIELD(Pair);
    VT_FIELD(Prices);
    VT_FIELD(Names).ConvertibleIgnore();
    VT_FIELD(CommitId);
    VT_FIELD(Child);
    VT_FIELD(Figure);
    VT_FIELD(Children);
    VT_FIELD(Ranges);
    VT_FIELD(Fixed);
    VT_FIELD(Refreshed).JsonIgnore().ReadOnly();
    VT_FIELD(Instances);
    VT_FIELD(MaxLevel);
    VT_FIELD(OnCreated);
    VT_FIELD(_secret).Private().JsonName("secret");
    // Doubled has no storage of its own: setting 7 stores 3 in Count by integer division, so it
    // reads back as 6.
    VT_PROPERTY(Doubled, GetDoubled, SetDoubled);
    VT_PROPERTY(Ratio, Ratio).JsonIgnore();
    VT_PROPERTY(DefaultTitle, GetDefaultTitle, SetDefaultTitle);
    VT_PROPERTY(_hiddenValue, GetHidden, SetHidden).Private();
    VT_METHOD(Refresh);
    VT_METHOD(ShouldSerializeTitle);
    VT_METHOD(Bump);
}

VT_DESCRIBE(SpecialCard) {
    VT_BASE(Card);
    VT_FIELD(Level);
    VT_FIELD(Bonus);
}

VT_DESCRIBE(Padding) {
    VT_FIELD(Pad);
}

VT_DESCRIBE(Tagged) {
    VT_FIELD(Tag);
    VT_METHOD(Touch);
}

VT_DESCRIBE(Receiver) {
    // The cast picks one overload, since the bare address of Hit is ambiguous. Both are registered
    // under the same name.
    t.Method<static_cast<void (Receiver::*)()>(&Receiver::Hit)>("Hit");
    t.Method<static_cast<void (Receiver::*)(int)>(&Receiver::Hit)>("Hit");
    VT_METHOD(Say);
    VT_METHOD(Look);
    VT_METHOD(Keep);
    VT_METHOD(Mark);
    VT_METHOD(Twice);
    VT_METHOD(Make);
}

VT_DESCRIBE(Hybrid) {
    VT_BASE(Padding);
    VT_BASE(Tagged);
    VT_FIELD(Own);
}

} // namespace Engine::ReflectTest
