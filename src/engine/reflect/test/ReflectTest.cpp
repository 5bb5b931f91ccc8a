/*
 * Exercises the type descriptions from lookup to use. A type is found by C++ type, index or name,
 * its members and methods are found by name, and values travel in and out in an Any box whose type
 * must match exactly. Lists, maps, optionals and handles are worked through access objects that
 * take the container's address. The later tests cover equality, text form and the box itself. Some
 * tests write to static members of Card, which are shared by the whole process, so what they leave
 * there matters to other tests.
 */
#include "engine/reflect/test/TestTypes.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::ReflectTest {
namespace {

const MemberInfo& MemberOf(const TypeInfo& type, std::string_view name) {
    const MemberInfo* member = type.FindMember(name);
    if (!member) {
        ADD_FAILURE() << "no member " << name;
        // A reference has to refer to something, so this borrows a member of Nested; Nested must
        // keep describing Value for this path to work.
        static const MemberInfo* none = TypeOf<Nested>().FindMember("Value");
        return *none;
    }
    return *member;
}

TEST(TypeRegistryTest, TypesAreFoundByNameIndexAndFullName) {
    const TypeInfo& card = TypeOf<Card>();
    EXPECT_EQ(card.Name(), "Card");
    EXPECT_EQ(card.FullName(), "Engine::ReflectTest::Card");
    EXPECT_EQ(card.Category(), TypeCategory::Class);
    EXPECT_TRUE(card.IsRegistered());
    // The addresses are compared, not the contents: there is one TypeInfo per type, and every way
    // of finding it leads to that same object. Other tests rely on this when they compare types by
    // pointer.
    EXPECT_EQ(TypeRegistry::Find(typeid(Card)), &card);
    EXPECT_EQ(TypeRegistry::FindByFullName("Engine::ReflectTest::Card"), &card);
    EXPECT_EQ(TypeRegistry::FindByName("Card"), &card);
    // Registered at start-up, before anything asked for the type by its C++ name.
    EXPECT_NE(TypeRegistry::FindByName("Hybrid"), nullptr);
    // An unknown name gives null, unlike NameOf, which still gives a readable name for a type that
    // was never registered.
    EXPECT_EQ(TypeRegistry::FindByName("NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::NameOf(typeid(Hybrid)), "Engine::ReflectTest::Hybrid");
    EXPECT_EQ(TypeRegistry::NameOf(typeid(std::logic_error)), "std::logic_error"); // never registered

    // Const and reference are stripped, so a qualified type has no description of its own.
    EXPECT_EQ(&TypeOf<const Card&>(), &card);
    EXPECT_EQ(TypeOf<std::int32_t>().Name(), "int32");
    EXPECT_EQ(TypeOf<std::int32_t>().Primitive(), PrimitiveKind::Int32);
    EXPECT_EQ(TypeOf<std::string>().Name(), "string");
    EXPECT_EQ(TypeOf<std::string>().Category(), TypeCategory::String);
    EXPECT_EQ(TypeOf<Range>().Category(), TypeCategory::Struct);
    EXPECT_EQ(TypeOf<std::vector<int>>().Category(), TypeCategory::List);
    EXPECT_EQ((TypeOf<std::array<int, 2>>().Category()), TypeCategory::Array);
    EXPECT_EQ((TypeOf<std::unordered_map<int, int>>().Category()), TypeCategory::Map);
    EXPECT_EQ(TypeOf<std::optional<int>>().Category(), TypeCategory::Optional);
    EXPECT_EQ(TypeOf<Nested*>().Category(), TypeCategory::Pointer);
    EXPECT_EQ(TypeOf<Delegate<void()>>().Category(), TypeCategory::Delegate);
    EXPECT_EQ(TypeOf<Event<void()>>().Category(), TypeCategory::HandlerList);
    EXPECT_EQ(TypeOf<Rarity>().Category(), TypeCategory::Enum);
}

// Each value goes into the card through a member found by name and is read back, then several
// fields are checked directly in C++, so that a Set and Get that agreed only with each other would
// not pass.
TEST(TypeInfoTest, FieldsRoundTripThroughTheBox) {
    const TypeInfo& type = TypeOf<Card>();
    struct Case {
        const char* member;
        Any value;
    };
    const std::vector<Case> cases = {
        {"Count", 42},
        {"Speed", 2.5f},
        {"Title", std::string("Fireball")},
        {"Kind", Rarity::Epic},
        {"Place", Card::Slot::Head},
        {"Levels", std::vector<int>{1, 2, 3}},
        {"Prices", std::map<std::string, int>{{"gold", 5}}},
        {"CommitId", std::optional<int>(9)},
        {"Ranges", std::vector<Range>{{1, 2, 0.5f}}},
        {"Id", std::string("card_1")}, // declared by the base
    };
    Card card;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const MemberInfo& member = MemberOf(type, c.member);
        // The box must hold exactly the member's type, since Set does not convert. That is why the
        // cases spell out std::string, 2.5f and the full container types.
        EXPECT_EQ(&member.Type(), c.value.Type());
        EXPECT_TRUE(member.Set(ObjectRef::Of(card), c.value));
        EXPECT_TRUE(ValuesEqual(member.Get(ObjectRef::Of(card)), c.value));
    }
    EXPECT_EQ(card.Count, 42);
    EXPECT_EQ(card.Title, "Fireball");
    EXPECT_EQ(card.Kind, Rarity::Epic);
    EXPECT_EQ(card.Ranges.at(0).Max, 2);
    EXPECT_EQ(card.Id, "card_1");
    EXPECT_EQ(*MemberOf(type, "Count").AddressAs<int>(&card), 42);
    // Asking for the address as another type gives null instead of a pointer that would misread
    // the int.
    EXPECT_EQ(MemberOf(type, "Count").AddressAs<float>(&card), nullptr);
}

TEST(TypeInfoTest, WritesOfTheWrongTypeOrToReadOnlyMembersAreRefused) {
    const TypeInfo& type = TypeOf<Card>();
    Card card;
    card.Count = 3;
    // An int64 is refused for an int member even though 4 would fit. An empty box is refused as
    // well, and a refused write leaves the old value, here 3, in place.
    EXPECT_FALSE(MemberOf(type, "Count").Set(&card, std::int64_t{4}));
    EXPECT_FALSE(MemberOf(type, "Count").Set(&card, Any()));
    EXPECT_EQ(card.Count, 3);

    const MemberInfo& fixed = MemberOf(type, "Fixed");
    EXPECT_TRUE(fixed.IsConst());
    EXPECT_TRUE(fixed.IsReadOnly());
    // A const field cannot be written even with a box of the right type, but it can still be read.
    EXPECT_FALSE(fixed.Set(&card, 1));
    EXPECT_EQ(*fixed.Get(&card).As<int>(), 7);

    const MemberInfo& ratio = MemberOf(type, "Ratio");
    EXPECT_TRUE(ratio.IsProperty());
    EXPECT_TRUE(ratio.CanRead());
    // Ratio has a getter and no setter, so it can be read while Set reports failure and does
    // nothing.
    EXPECT_FALSE(ratio.CanWrite());
    EXPECT_FALSE(ratio.Set(&card, 1.0f));

    // Marked read-only: C++ may assign it, readers that honour the mark do not.
    const MemberInfo& refreshed = MemberOf(type, "Refreshed");
    EXPECT_TRUE(refreshed.IsReadOnly());
    // IsReadOnly and CanWrite answer different questions, so code that respects the mark must ask
    // for IsReadOnly and not rely on CanWrite alone.
    EXPECT_TRUE(refreshed.CanWrite());
}

TEST(TypeInfoTest, PropertiesGoThroughTheirAccessors) {
    const TypeInfo& type = TypeOf<Card>();
    Card card;
    const MemberInfo& doubled = MemberOf(type, "Doubled");
    EXPECT_TRUE(doubled.IsProperty());
    // Setting 10 stores 5 in Count, and reading gives 2 * 5 = 10, so both directions run the
    // accessors.
    EXPECT_TRUE(doubled.Set(&card, 10));
    EXPECT_EQ(card.Count, 5);
    EXPECT_EQ(*doubled.Get(&card).As<int>(), 10);
    // A property has no storage to point to, so code that works on addresses must handle null here
    // and go through Get and Set.
    EXPECT_EQ(doubled.Address(&card), nullptr);

    card.Speed = 3;
    EXPECT_EQ(*MemberOf(type, "Ratio").Get(&card).As<float>(), 1.5f);

    const MemberInfo& hidden = MemberOf(type, "_hiddenValue");
    // Visibility is recorded as information and does not block access: the write to the private
    // member succeeds.
    EXPECT_EQ(hidden.GetVisibility(), Visibility::Private);
    EXPECT_EQ(hidden.SetterVisibility(), Visibility::Private);
    EXPECT_TRUE(hidden.Set(&card, 8));
    EXPECT_EQ(card.Hidden(), 8);
}

TEST(TypeInfoTest, StaticMembersAreReachedWithoutAnObject) {
    const TypeInfo& type = TypeOf<Card>();
    const MemberInfo* instances = type.FindStaticMember("Instances");
    ASSERT_NE(instances, nullptr);
    // A static member belongs to no object, so null is passed in its place.
    EXPECT_TRUE(instances->Set(nullptr, 5));
    EXPECT_EQ(Card::Instances, 5);
    EXPECT_EQ(*instances->Get(nullptr).As<int>(), 5);

    const MemberInfo* maxLevel = type.FindStaticMember("MaxLevel");
    ASSERT_NE(maxLevel, nullptr);
    EXPECT_TRUE(maxLevel->IsConst());
    // A static constant follows the rule for const fields: reading works and writing is refused.
    EXPECT_FALSE(maxLevel->Set(nullptr, 1));
    EXPECT_EQ(*maxLevel->Get(nullptr).As<int>(), 13);

    const MemberInfo* title = type.FindStaticMember("DefaultTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->IsProperty());
    EXPECT_TRUE(title->Set(nullptr, std::string("fresh")));
    EXPECT_EQ(Card::GetDefaultTitle(), "fresh");

    // Count is an instance member, and the lookup for statics does not return it.
    EXPECT_EQ(type.FindStaticMember("Count"), nullptr);
    // Only the type's own statics: a base's are not found through the derived type.
    EXPECT_EQ(TypeOf<SpecialCard>().FindStaticMember("Instances"), nullptr);
    // The counter is shared by the whole process, so it is put back for tests that run later.
    Card::Instances = 0;
}

TEST(TypeInfoTest, StaticEventIsResetByAssigningAFreshList) {
    int calls = 0;
    auto handler = [&] { ++calls; };
    // The handler refers to the local counter and is subscribed to a static event, so it must be
    // gone before this test ends; the assignment below removes it.
    Card::OnCreated.Subscribe(handler);
    const MemberInfo* event = TypeOf<Card>().FindStaticMember("OnCreated");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Type().Category(), TypeCategory::HandlerList);
    // The handlers are listed from the event's address alone, without naming its C++ type.
    EXPECT_EQ(event->Type().Handlers(event->Address(nullptr)).size(), 1u);

    // Assigning an empty event replaces the old one with its handlers, so the Invoke that follows
    // calls nobody and calls stays 0.
    EXPECT_TRUE(event->Set(nullptr, Event<void()>()));
    Card::OnCreated.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Card::OnCreated.Empty());
}

TEST(TypeInfoTest, MarksAreRecorded) {
    const TypeInfo& type = TypeOf<Card>();
    const MemberInfo& secret = MemberOf(type, "_secret");
    EXPECT_EQ(secret.GetVisibility(), Visibility::Private);
    EXPECT_TRUE(secret.HasJsonProperty());
    EXPECT_EQ(secret.JsonName(), "secret");
    // The serialized name is the JSON name where one is given and the member's own name otherwise:
    // "secret" for _secret, "Count" for Count.
    EXPECT_EQ(secret.SerializedName(), "secret");
    Card card;
    EXPECT_TRUE(secret.Set(&card, std::string("hush")));
    EXPECT_EQ(card.Secret(), "hush");

    EXPECT_EQ(MemberOf(type, "Count").SerializedName(), "Count");
    EXPECT_FALSE(MemberOf(type, "Count").HasJsonProperty());
    // This name is kept apart from the serialized one, which is still "Count" for the same member.
    EXPECT_EQ(MemberOf(type, "Count").ConvertibleName(), "Amount");
    EXPECT_TRUE(MemberOf(type, "Names").IsConvertibleIgnored());
    // Several former names may be recorded, and they come back in a fixed order.
    EXPECT_EQ(MemberOf(type, "Speed").FormerNames(), (std::vector<std::string>{"MoveSpeed", "speed"}));
    EXPECT_TRUE(MemberOf(type, "Refreshed").IsJsonIgnored());
    EXPECT_FALSE(MemberOf(type, "Count").IsJsonIgnored());
    EXPECT_TRUE(MemberOf(type, "Level").IsMergeIgnored());
    EXPECT_FALSE(MemberOf(type, "Count").IsMergeIgnored());
}

TEST(TypeInfoTest, ShouldSerializeByMethodNameOrCallable) {
    const TypeInfo& type = TypeOf<Card>();
    Card card;
    const MemberInfo& title = MemberOf(type, "Title");
    const MemberInfo& levels = MemberOf(type, "Levels");
    ASSERT_TRUE(title.HasShouldSerialize());
    ASSERT_TRUE(levels.HasShouldSerialize());
    // An empty title and an empty list are left out; once each has content, the same conditions
    // answer true. They are evaluated on the object at each call, not stored.
    EXPECT_FALSE(title.ShouldSerialize(&card));
    EXPECT_FALSE(levels.ShouldSerialize(&card));
    card.Title = "x";
    card.Levels = {1};
    EXPECT_TRUE(title.ShouldSerialize(&card));
    EXPECT_TRUE(levels.ShouldSerialize(&card));
    EXPECT_FALSE(MemberOf(type, "Count").HasShouldSerialize());
    // A member without a condition is always to be serialized, so callers need not ask
    // HasShouldSerialize beforehand.
    EXPECT_TRUE(MemberOf(type, "Count").ShouldSerialize(&card));
}

TEST(TypeInfoTest, InheritedMembersAndTheirMarks) {
    const TypeInfo& special = TypeOf<SpecialCard>();
    EXPECT_EQ(special.BaseType(), &TypeOf<Card>());
    // The relation reaches past the direct base: SpecialCard derives from Card, and Identified is
    // found further up. It holds in one direction only.
    EXPECT_TRUE(special.DerivesFrom(TypeOf<Identified>()));
    EXPECT_FALSE(TypeOf<Identified>().DerivesFrom(special));

    // Found through the derived type, declared (and marked) by the base.
    const MemberInfo& id = MemberOf(special, "Id");
    // Finding a member through a derived type does not copy it: it still names the base as its
    // declaring type.
    EXPECT_EQ(&id.DeclaringType(), &TypeOf<Identified>());
    const MemberInfo& secret = MemberOf(special, "_secret");
    EXPECT_EQ(secret.JsonName(), "secret");

    // A redeclared member carries the marks of the base declaration.
    const MemberInfo& level = MemberOf(special, "Level");
    EXPECT_EQ(&level.DeclaringType(), &special);
    EXPECT_TRUE(level.IsMergeIgnored());
    EXPECT_EQ(level.JsonName(), "lvl");

    std::vector<std::string> names;
    for (const MemberInfo* member : special.AllMembers()) {
        names.push_back(member->Name());
    }
    EXPECT_EQ(names.front(), "Id"); // base-most first
    EXPECT_EQ(names.back(), "Bonus");
    // Level is declared in both Identified and SpecialCard but is listed once, so a walk over all
    // members does not handle it twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Level"), 1);

    SpecialCard card;
    EXPECT_TRUE(level.Set(ObjectRef::Of(card), 4));
    EXPECT_EQ(card.Level, 4);
    // The object holds two separate Level fields. The write went to the redeclared one, and the
    // base's field keeps its 0.
    EXPECT_EQ(card.Identified::Level, 0);
}

TEST(TypeInfoTest, ListsAreReachedThroughTheirAccess) {
    Card card;
    const TypeInfo& levelsType = MemberOf(TypeOf<Card>(), "Levels").Type();
    const ListAccess* list = levelsType.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(&list->ElementType(), &TypeOf<int>());
    EXPECT_FALSE(list->IsFixedSize());
    EXPECT_TRUE(list->Add(&card.Levels, 1));
    EXPECT_TRUE(list->Add(&card.Levels, 2));
    // The element type must match exactly: a float is refused and the list stays at two elements.
    EXPECT_FALSE(list->Add(&card.Levels, 2.0f));
    *static_cast<int*>(list->Emplace(&card.Levels)) = 3;
    EXPECT_EQ(card.Levels, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list->Set(&card.Levels, 0, 10));
    // The list has three elements, so index 3 is one past the end. Set then reports false, Get
    // gives an empty box and RemoveAt reports false; none of them throws.
    EXPECT_FALSE(list->Set(&card.Levels, 3, 10));
    EXPECT_EQ(*list->Get(&card.Levels, 0).As<int>(), 10);
    EXPECT_FALSE(list->Get(&card.Levels, 3).HasValue());
    // Index 1 holds the 2, so 10, 2, 3 becomes 10, 3.
    EXPECT_TRUE(list->RemoveAt(&card.Levels, 1));
    EXPECT_FALSE(list->RemoveAt(&card.Levels, 5));
    EXPECT_EQ(card.Levels, (std::vector<int>{10, 3}));
    EXPECT_TRUE(list->Clear(&card.Levels));
    EXPECT_EQ(list->Size(&card.Levels), 0u);

    // vector<bool> has no element addresses but is read and written.
    const ListAccess* flags = TypeOf<std::vector<bool>>().List();
    card.Flags = {false, true};
    // The bits are packed, so no pointer to one exists. Code that fills elements through Address
    // needs Get and Set as its fallback.
    EXPECT_EQ(flags->Address(&card.Flags, 0), nullptr);
    EXPECT_TRUE(flags->Set(&card.Flags, 0, true));
    EXPECT_TRUE(*flags->Get(&card.Flags, 0).As<bool>());

    // A fixed-size array is written in place and refuses to grow or shrink.
    const ListAccess* pair = TypeOf<std::array<std::string, 2>>().List();
    EXPECT_TRUE(pair->IsFixedSize());
    EXPECT_TRUE(pair->Set(&card.Pair, 1, std::string("b")));
    EXPECT_EQ(card.Pair[1], "b");
    // Add and Clear would change the size, so they report false; Set at an existing index works as
    // usual.
    EXPECT_FALSE(pair->Add(&card.Pair, std::string("c")));
    EXPECT_FALSE(pair->Clear(&card.Pair));

    // Elements of records are filled in place through the element type.
    const ListAccess* ranges = TypeOf<std::vector<Range>>().List();
    // The address points into the vector, so it is good only until the vector next grows or is
    // changed.
    void* range = ranges->Emplace(&card.Ranges);
    EXPECT_TRUE(MemberOf(ranges->ElementType(), "Max").Set(range, 9));
    EXPECT_EQ(card.Ranges.at(0).Max, 9);
}

TEST(TypeInfoTest, MapsAreReachedThroughTheirAccess) {
    std::map<std::string, int> prices;
    const MapAccess* map = TypeOf<std::map<std::string, int>>().Map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(&map->KeyType(), &TypeOf<std::string>());
    EXPECT_EQ(&map->ValueType(), &TypeOf<int>());
    EXPECT_TRUE(map->Insert(&prices, std::string("b"), 2));
    EXPECT_TRUE(map->Insert(&prices, std::string("a"), 1));
    EXPECT_TRUE(map->Insert(&prices, std::string("a"), 3)); // replaces
    // The key has to be a string, and an int is refused. Of the four inserts one replaces and one
    // fails, which leaves two entries.
    EXPECT_FALSE(map->Insert(&prices, 1, 1));
    EXPECT_EQ(prices, (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
    EXPECT_EQ(*static_cast<int*>(map->Find(&prices, std::string("b"))), 2);
    // Null means that nothing was found, both for an absent key and, below, for a key of the wrong
    // type, so the two cannot be told apart by the result.
    EXPECT_EQ(map->Find(&prices, std::string("z")), nullptr);
    EXPECT_EQ(map->Find(&prices, 7), nullptr);
    ASSERT_EQ(map->Keys(&prices).size(), 2u);
    // Keys and values come in the order of the map itself, which std::map sorts by key: a, then b.
    EXPECT_EQ(*map->Keys(&prices)[0].As<std::string>(), "a");
    EXPECT_EQ(*map->Values(&prices)[1].As<int>(), 2);
    std::string visited;
    // The visitor gets bare addresses, so its casts must match KeyType and ValueType exactly;
    // nothing checks them.
    map->ForEach(&prices, [&](const void* key, const void* value) {
        visited += *static_cast<const std::string*>(key) + std::to_string(*static_cast<const int*>(value));
    });
    EXPECT_EQ(visited, "a3b2");
    map->Clear(&prices);
    EXPECT_EQ(map->Size(&prices), 0u);

    std::unordered_map<int, std::string> names;
    // The same interface serves unordered maps, whose entries come in no order that a caller may
    // count on.
    const MapAccess* unordered = TypeOf<std::unordered_map<int, std::string>>().Map();
    EXPECT_TRUE(unordered->Insert(&names, 4, std::string("four")));
    EXPECT_EQ(names.at(4), "four");
    EXPECT_EQ(*static_cast<std::string*>(unordered->Find(&names, 4)), "four");
}

TEST(TypeInfoTest, EnumerationsMapNamesAndValues) {
    const EnumInfo* rarity = TypeOf<Rarity>().Enum();
    ASSERT_NE(rarity, nullptr);
    EXPECT_EQ(rarity->UnderlyingSize(), 1u);
    EXPECT_FALSE(rarity->IsSigned());
    ASSERT_EQ(rarity->Entries().size(), 3u);
    // The lookup goes by the enumerator's value, not its position: only three entries exist, yet 5
    // and 6 are valid.
    EXPECT_EQ(rarity->NameOf(5), "Rare");
    EXPECT_EQ(rarity->NameOf(6), "Epic");
    // A value without a name gives empty text here, while ToText on such an enumeration shows the
    // number.
    EXPECT_EQ(rarity->NameOf(9), "");
    EXPECT_EQ(rarity->ValueOf("Epic"), 6);
    // Names are matched with their case. A miss is nullopt and not a number, because any number
    // could be a real value.
    EXPECT_EQ(rarity->ValueOf("epic"), std::nullopt);
    Rarity value = Rarity::Common;
    // The integer is written through the address in the enumeration's own size, one byte here, so
    // neighbouring memory is left alone.
    rarity->FromInteger(&value, 5);
    EXPECT_EQ(value, Rarity::Rare);
    EXPECT_EQ(rarity->ToInteger(&value), 5);

    const EnumInfo* wide = TypeOf<Wide>().Enum();
    EXPECT_EQ(wide->UnderlyingSize(), 8u);
    EXPECT_TRUE(wide->IsSigned());
    EXPECT_EQ(wide->ValueOf("Low"), -3);
    // 2^40 does not fit in 32 bits, so the conversions have to carry 64-bit values throughout.
    EXPECT_EQ(wide->ValueOf("High"), 1LL << 40);

    const EnumInfo* slot = TypeOf<Card::Slot>().Enum();
    EXPECT_EQ(slot->NameOf(-1), "Head");
    EXPECT_EQ(slot->UnderlyingSize(), 2u);
}

TEST(TypeInfoTest, ObjectsAreCreatedByTypeAndAssignedToHandles) {
    const TypeInfo* square = TypeRegistry::FindByName("Square");
    ASSERT_NE(square, nullptr);
    // The pointer has lost its type, so the caller must remember which TypeInfo made it. The cast
    // below is valid because that was Square.
    std::shared_ptr<void> object = square->Create();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<Square*>(object.get())->Side, 1);

    EXPECT_TRUE(TypeOf<Shape>().IsAbstract());
    // An abstract type can be described but not made; the result is null, with no exception.
    EXPECT_EQ(TypeOf<Shape>().Create(), nullptr);

    Card card;
    const PointerAccess* figure = MemberOf(TypeOf<Card>(), "Figure").Type().Pointer();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->IsOwning());
    EXPECT_TRUE(figure->IsNull(&card.Figure));
    EXPECT_FALSE(figure->Target(&card.Figure));
    // The type is passed along because a shared_ptr<void> does not know it. Assign needs it to
    // check that a Square fits a Shape handle.
    EXPECT_TRUE(figure->Assign(&card.Figure, object, *square));
    ASSERT_NE(card.Figure, nullptr);
    EXPECT_EQ(card.Figure->Area(), 1.0);
    ObjectRef target = figure->Target(&card.Figure);
    // The handle is declared for Shape, but its target is reported with the dynamic type, Square,
    // and the address of the whole object.
    EXPECT_EQ(target.Type, square);
    EXPECT_EQ(target.Object, object.get());

    // An object of an unrelated type is refused and the handle kept.
    EXPECT_FALSE(figure->Assign(&card.Figure, TypeOf<Nested>().Create(), TypeOf<Nested>()));
    EXPECT_EQ(card.Figure.get(), object.get());
    // Raw pointers do not own: they cannot take a new object.
    Nested* raw = nullptr;
    EXPECT_FALSE(TypeOf<Nested*>().Pointer()->Assign(&raw, TypeOf<Nested>().Create(), TypeOf<Nested>()));
    figure->Reset(&card.Figure);
    EXPECT_EQ(card.Figure, nullptr);

    std::optional<int> commit;
    const OptionalAccess* optional = TypeOf<std::optional<int>>().Optional();
    // An empty optional has no address to give. Emplace makes the value before it returns an
    // address to write through.
    EXPECT_EQ(optional->Value(&commit), nullptr);
    *static_cast<int*>(optional->Emplace(&commit)) = 4;
    EXPECT_EQ(commit, 4);
    optional->Reset(&commit);
    EXPECT_FALSE(optional->HasValue(&commit));
}

// An object that hands out shared ownership of itself must be made by make_shared; others need not be.
struct SelfShared : std::enable_shared_from_this<SelfShared> {
    VT_REFLECTABLE(SelfShared);
    std::vector<std::string> Names{"a"};
};
VT_DESCRIBE_INLINE(SelfShared) {
    VT_FIELD(Names);
}

TEST(TypeInfoTest, CreatedObjectsCanShareThemselves) {
    std::shared_ptr<void> made = TypeOf<SelfShared>().Create();
    ASSERT_NE(made, nullptr);
    auto* self = static_cast<SelfShared*>(made.get());
    // shared_from_this works only on an object that a shared_ptr already owns, and it throws
    // otherwise, so this shows how Create hands out ownership.
    EXPECT_EQ(self->shared_from_this().get(), self);
    EXPECT_EQ(self->Names, std::vector<std::string>{"a"});

    std::shared_ptr<void> list = TypeOf<std::vector<std::string>>().Create();
    ASSERT_NE(list, nullptr);
    // When the shared_ptr<void> goes, it must run the vector's own destructor; strings on the heap
    // give that destructor something to free.
    static_cast<std::vector<std::string>*>(list.get())->assign(3, "long enough to need the heap");
}

TEST(TypeInfoTest, UpcastsAreCorrectWithMultipleInheritance) {
    Hybrid hybrid;
    const TypeInfo& type = TypeOf<Hybrid>();
    // Tagged is not at the start of a Hybrid, so the upcast has to move the address. Reusing the
    // Hybrid's address as a Tagged would read the wrong bytes, which the two comparisons below
    // rule out.
    void* tagged = type.Upcast(&hybrid, TypeOf<Tagged>());
    EXPECT_EQ(tagged, static_cast<Tagged*>(&hybrid));
    EXPECT_NE(tagged, static_cast<void*>(&hybrid));
    // Null is the answer for a type that is not a base.
    EXPECT_EQ(type.Upcast(&hybrid, TypeOf<Card>()), nullptr);

    // Tag is declared by Tagged, so the member must first move from the Hybrid's address to that
    // base; a plain offset from the reference would miss.
    EXPECT_TRUE(MemberOf(type, "Tag").Set(ObjectRef::Of(hybrid), std::string("t")));
    EXPECT_EQ(hybrid.Tag, "t");

    // Seen through its second base, the object is found as its dynamic type at its own address.
    Tagged& asTagged = hybrid;
    ObjectRef ref = ObjectRef::Of(asTagged);
    EXPECT_EQ(ref.Type, &type);
    EXPECT_EQ(ref.Object, static_cast<void*>(&hybrid));
    EXPECT_EQ(&DynamicTypeOf(asTagged), &type);
    // From the full object the reference can go back to either base, each at its own address.
    EXPECT_EQ(ref.As<Tagged>(), &asTagged);
    EXPECT_EQ(ref.As<Padding>(), static_cast<Padding*>(&hybrid));
    EXPECT_EQ(*MemberOf(type, "Tag").Get(ref).As<std::string>(), "t");
}

TEST(TypeInfoTest, MethodsAreInvokedByNameThroughTheBaseChain) {
    Hybrid hybrid;
    Tagged& asTagged = hybrid;
    // typeid gives the dynamic type, Hybrid, so the address must be that of the whole Hybrid too.
    // dynamic_cast<void*> finds it, while the plain address of asTagged would point into the
    // middle of the object.
    EXPECT_TRUE(InvokeMethodByName(dynamic_cast<void*>(&asTagged), typeid(asTagged), "Touch"));
    EXPECT_EQ(hybrid.Touched, 1);
    // An unknown method is reported by false, not by an exception, and so is a type that was never
    // registered.
    EXPECT_FALSE(InvokeMethodByName(&hybrid, typeid(hybrid), "Missing"));

    Card card;
    EXPECT_TRUE(InvokeMethodByName(&card, typeid(card), "Bump")); // private methods too
    EXPECT_EQ(card.Hidden(), 1);
    SpecialCard special;
    EXPECT_TRUE(InvokeMethodByName(&special, typeid(special), "Refresh"));
    EXPECT_EQ(special.Refreshed, 1);

    struct Unregistered {
        virtual ~Unregistered() = default;
    } plain;
    EXPECT_FALSE(InvokeMethodByName(&plain, typeid(plain), "Refresh"));

    const MethodInfo* method = TypeOf<Card>().FindMethod("ShouldSerializeTitle");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->ReturnType(), &TypeOf<bool>());
    // The result comes back in a box; it is false because the title of a new card is empty.
    EXPECT_FALSE(*method->Invoke(&card).As<bool>());
}

TEST(TypeInfoTest, MethodsTakeOneArgumentAndAreFoundByNameAndParameterType) {
    const TypeInfo& type = TypeOf<Receiver>();
    Receiver receiver;
    // Without a parameter type, FindMethod looks for the method that takes nothing, so it does not
    // pick whichever overload comes first.
    const MethodInfo* plain = type.FindMethod("Hit");
    const MethodInfo* withInt = type.FindMethod("Hit", &TypeOf<int>());
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(withInt, nullptr);
    EXPECT_EQ(plain->ParameterType(), nullptr);
    EXPECT_EQ(withInt->ParameterType(), &TypeOf<int>());
    // Parameter types are not converted in the search: asking for float does not find the int
    // overload.
    EXPECT_EQ(type.FindMethod("Hit", &TypeOf<float>()), nullptr);
    plain->Invoke(&receiver);
    withInt->Invoke(&receiver, 7);

    // A reference parameter is matched by its plain type; a method with a parameter is not found (or
    // invoked by name) as one without.
    const MethodInfo* say = type.FindMethod("Say", &TypeOf<std::string>());
    ASSERT_NE(say, nullptr);
    say->Invoke(&receiver, std::string("hello"));
    EXPECT_EQ(type.FindMethod("Say"), nullptr);
    EXPECT_FALSE(InvokeMethodByName(&receiver, typeid(receiver), "Say"));
    // The text carries the argument, so it shows which overload ran and with what, in the order of
    // the calls.
    EXPECT_EQ(receiver.Calls, (std::vector<std::string>{"Hit", "Hit 7", "Say hello"}));

    // Results are boxed, move-only ones in a shared pointer.
    const MethodInfo* twice = type.FindMethod("Twice", &TypeOf<float>());
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(*twice->Invoke(&receiver, 2.5F).As<int>(), 5);
    const MethodInfo* make = type.FindMethod("Make", &TypeOf<int>());
    ASSERT_NE(make, nullptr);
    // A static method needs no object, so null is passed to Invoke below.
    EXPECT_TRUE(make->IsStatic());
    Any made = make->Invoke(nullptr, 3);
    ASSERT_NE(made.As<std::shared_ptr<std::unique_ptr<int>>>(), nullptr);
    // An Any has to be copyable and a unique_ptr is not, which is why the result is wrapped. The
    // three stars go through the pointer from As, the shared_ptr and the unique_ptr to reach the
    // 3.
    EXPECT_EQ(***made.As<std::shared_ptr<std::unique_ptr<int>>>(), 3);

    // Arguments that do not fit are refused before the method runs.
    EXPECT_THROW(withInt->Invoke(&receiver), std::invalid_argument);
    EXPECT_THROW(withInt->Invoke(&receiver, 1.0F), std::invalid_argument);
    EXPECT_THROW(plain->Invoke(&receiver, 1), std::invalid_argument);
    // The size is still 3 after the three refused calls, so none of them reached the receiver.
    EXPECT_EQ(receiver.Calls.size(), 3U);
}

// A receiver that only reads its argument reads the caller's value; one that needs a value of its own gets a copy
// of an argument it is lent, and the value itself of one it is given.
TEST(TypeInfoTest, AnArgumentIsCopiedOnlyForAParameterThatNeedsItsOwnValue) {
    const TypeInfo& type = TypeOf<Receiver>();
    Receiver receiver;
    // The length matters: a short string may be stored inside the string object, and then
    // comparing buffer addresses would say nothing about copying.
    const std::string text = "a text too long to sit inside the string";
    const Any lent(text);
    type.FindMethod("Look", &TypeOf<std::string>())->Invoke(&receiver, lent);
    // Looked holds the address of the string in the box, so the method read the caller's value and
    // not a copy.
    EXPECT_EQ(receiver.Looked, lent.As<std::string>());

    const MethodInfo* keep = type.FindMethod("Keep", &TypeOf<std::string>());
    keep->Invoke(&receiver, lent);
    EXPECT_EQ(receiver.Kept, text);
    EXPECT_EQ(*lent.As<std::string>(), text);
    // Different buffers prove that Keep received a copy, so the lent box still owns its own text.
    EXPECT_NE(receiver.Kept.data(), lent.As<std::string>()->data());

    type.FindMethod("Mark", &TypeOf<std::string>())->Invoke(&receiver, lent);
    // Mark changes the text it receives. Only the receiver sees the "!", because the lent box was
    // copied beforehand.
    EXPECT_EQ(receiver.Kept, text + "!");
    EXPECT_EQ(*lent.As<std::string>(), text);

    Any given(text);
    // Noted before the move, since the box may no longer be read for it afterwards.
    const char* buffer = given.As<std::string>()->data();
    keep->Invoke(&receiver, std::move(given));
    // The same buffer arrives in the receiver, so the text was moved all the way and never copied.
    EXPECT_EQ(receiver.Kept.data(), buffer);
}

TEST(DefaultEqualityTest, FollowsTheValueRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto square = std::make_shared<Square>();
    Nested nested;
    struct Case {
        const char* name;
        Any a;
        Any b;
        bool equal;
    };
    // Each box holds a value of its own, so passing nested twice compares two copies. Handles
    // copied from square still share one target and so compare equal.
    const std::vector<Case> cases = {
        {"NaN equals NaN", nan, nan, true},
        {"0 equals -0", 0.0f, -0.0f, true},
        {"double NaN", std::nan(""), std::nan(""), true},
        {"numbers differ", 1, 2, false},
        {"int and int64 are different types", 1, std::int64_t{1}, false},
        {"text by characters", std::string("ab"), std::string("ab"), true},
        {"enumerations by value", Rarity::Rare, Rarity::Rare, true},
        {"lists deep with NaN", std::vector<float>{nan, 1}, std::vector<float>{nan, 1}, true},
        {"lists differ in length", std::vector<int>{1}, std::vector<int>{1, 1}, false},
        {"maps deep", std::map<std::string, float>{{"a", nan}}, std::map<std::string, float>{{"a", nan}}, true},
        {"maps differ", std::map<std::string, int>{{"a", 1}}, std::map<std::string, int>{{"a", 2}}, false},
        {"optional empty", std::optional<int>(), std::optional<int>(), true},
        {"optional vs empty", std::optional<int>(1), std::optional<int>(), false},
        {"structs member by member", Range{1, 2, nan}, Range{1, 2, nan}, true},
        {"structs differ", Range{1, 2, 0}, Range{1, 3, 0}, false},
        {"handles by identity", std::shared_ptr<Shape>(square), std::shared_ptr<Shape>(square), true},
        {"equal content, other object", std::shared_ptr<Shape>(square),
         std::shared_ptr<Shape>(std::make_shared<Square>()), false},
        {"classes by identity", nested, nested, false}, // two copies are two objects
        {"empty boxes", Any(), Any(), true},
        {"empty and full", Any(), 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValuesEqual(c.a, c.b), c.equal) << c.name;
    }
    // One object compared with itself is equal by identity; the two temporaries compared further
    // down are not, whatever they contain.
    EXPECT_TRUE(TypeOf<Nested>().Equals(&nested, &nested));
    EXPECT_TRUE(DefaultEquals(nan, nan));
    EXPECT_FALSE(DefaultEquals(Nested{}, Nested{}));
}

TEST(TextFormTest, GivesTheStandardText) {
    auto square = std::make_shared<Square>();
    square->Side = 3;
    struct Case {
        Any value;
        const char* text;
    };
    // The expected texts do not depend on a locale. A float gets the short form that identifies
    // it, 0.1 and not its longer exact value, and negative zero keeps its sign although it equals
    // zero. An enumeration value without a name shows its number, and empty optionals and null
    // handles give empty text.
    const std::vector<Case> cases = {
        {true, "True"},
        {false, "False"},
        {-5, "-5"},
        {std::uint64_t{18446744073709551615ull}, "18446744073709551615"},
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {Rarity::Rare, "Rare"},
        {static_cast<Rarity>(9), "9"},
        {std::string("text"), "text"},
        {std::vector<int>{1, 2}, "[1, 2]"},
        {std::map<std::string, int>{{"a", 1}, {"b", 2}}, "{a: 1, b: 2}"},
        {std::optional<int>(), ""},
        {std::shared_ptr<Shape>(), ""},
        {std::shared_ptr<Shape>(square), "Square 3"}, // the target's own text, by its dynamic type
        {Nested{}, "Engine::ReflectTest::Nested"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToText(c.value), c.text);
    }
    // An empty box is valid input and gives empty text, like a null handle.
    EXPECT_EQ(ToText(Any()), "");
}

TEST(AnyTest, HoldsSmallValuesInlineAndLargeOnesOnTheHeap) {
    using Big = std::array<std::string, 4>;
    Any big = Big{"a", "b", "c", "d"};
    Any copy = big;
    // A copied box has storage of its own, so changing or destroying one leaves the other alone.
    EXPECT_NE(copy.Data(), big.Data());
    EXPECT_EQ((*copy.As<Big>())[3], "d");
    // Taken before the move, because the source box gives up its value and is empty afterwards.
    const void* heap = big.Data();
    Any moved = std::move(big);
    EXPECT_EQ(moved.Data(), heap); // a heap value moves by pointer
    EXPECT_FALSE(big.HasValue());

    Any text = std::string(100, 'x');
    Any textCopy = text;
    // Assigning a value of another type destroys the string and changes the type of the box. As
    // then gives null for the old type, while the earlier copy keeps its 100 characters.
    text = 5;
    EXPECT_EQ(*text.As<int>(), 5);
    EXPECT_EQ(text.As<std::string>(), nullptr);
    EXPECT_EQ(textCopy.As<std::string>()->size(), 100u);
    // A literal is stored as std::string and not as a pointer to characters, so the box matches
    // members of type string.
    EXPECT_EQ(*Any("literal").As<std::string>(), "literal");

    Any defaults = Any::DefaultOf(TypeOf<Range>());
    ASSERT_TRUE(defaults.Is<Range>());
    EXPECT_EQ(defaults.As<Range>()->Max, 0);
    // An abstract type has no default value, so the box stays empty; callers should test HasValue.
    EXPECT_FALSE(Any::DefaultOf(TypeOf<Shape>()).HasValue());
}

} // namespace
} // namespace Engine::ReflectTest
