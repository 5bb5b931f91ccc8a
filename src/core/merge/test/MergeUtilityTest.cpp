/*
 * Exercises the merge on small registered types, each built to trigger particular rules: identity
 * by GUID, plain values, marks, absent lists, interfaces and member selection. The VT_DESCRIBE
 * blocks matter as much as the structs, since the merge sees only what they register. Most tests
 * fill a target and a source, merge them and then check both values and object identity, keeping
 * an extra shared pointer where they must tell an object updated in place from one that was
 * replaced.
 */
#include "core/merge/MergeUtility.h"
#include "core/merge/IMergeable.h"

#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::MergeTest {

enum class Rarity : std::uint8_t { Common, Rare, Epic };
VT_ENUM(Rarity, Common, Rare, Epic);

// A record with identity: matched by GUID inside lists and nested members.
struct Entry {
    VT_REFLECTABLE(Entry);
    std::string GUID;
    int Value = 0;
};
// A record without one.
struct Plain {
    VT_REFLECTABLE(Plain);
    int Value = 0;
};
// Registered with VT_STRUCT below, so it is copied whole as a value and its members are not
// visited one by one.
struct Range {
    VT_REFLECTABLE(Range);
    int Min = 0;
    int Max = 0;
};
// Abstract and registered without members, which is how the merge recognises an interface and
// leaves pointers to it alone.
struct IShape {
    VT_REFLECTABLE(IShape);
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};
struct Square : IShape {
    VT_REFLECTABLE(Square);
    int Corners() const override { return 4; }
};

// Holds one member for nearly every rule. The non-empty defaults matter: a fresh Record used as
// source overwrites the target with them, which shows whether a merge took place.
struct Record {
    VT_REFLECTABLE(Record);
    virtual ~Record() = default;

    int Count = 7;
    std::string Title = "built-in";
    Rarity Kind = Rarity::Rare;
    Range Box{1, 2};
    std::optional<int> Commit = 3;
    std::map<std::string, int> Prices{{"gold", 1}};
    std::vector<int> Levels{1, 2};
    std::vector<std::string> Cards{"fireball"};
    std::vector<std::shared_ptr<Entry>> Entries;
    std::vector<Entry> InlineEntries;
    std::vector<std::shared_ptr<Plain>> Plains;
    std::shared_ptr<Entry> Child;
    std::shared_ptr<Plain> Other;
    Entry Inline;
    std::shared_ptr<IShape> Shape;
    int Ignored = 1;
    // Writable in C++; only the ReadOnly mark in the description keeps the merge away.
    int Locked = 2;
    const int Fixed = 3;
    static inline int Shared = 4;
    // Doubled and Count share storage. Count is merged first as a field, then Doubled writes the
    // same number again: 20 gives 40, and 40 / 2 is 20.
    int GetDoubled() const { return Count * 2; }
    void SetDoubled(int value) { Count = value / 2; }
    // Has no setter, so the merge passes it by; its result still follows Count.
    int GetHalf() const { return Count / 2; }
    int Secret() const { return _secret; }
    void SetSecret(int value) { _secret = value; }

private:
    int _secret = 5;
};

// Redeclares a member marked in the base: the mark carries over.
struct DerivedRecord : Record {
    VT_REFLECTABLE(DerivedRecord);
    // Hides the base's field rather than replacing it, so each object has two Ignored values, and
    // the test checks both.
    int Ignored = 10;
    int Extra = 0;
};

// Lists held by owning pointers may be absent.
struct Deck {
    // Each list has its own rule: Cards is copied, Levels is refilled and Entries is matched by
    // GUID.
    VT_REFLECTABLE(Deck);
    std::shared_ptr<std::vector<std::string>> Cards;
    std::shared_ptr<std::vector<int>> Levels;
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> Entries;
};
// Lists that may be absent, held in place.
struct MaybeDeck {
    // An optional list has no handle to share, so taking the source's list copies the elements;
    // for Entries that means copied pointers to the same records.
    VT_REFLECTABLE(MaybeDeck);
    std::optional<std::vector<std::shared_ptr<Entry>>> Entries;
    std::optional<std::vector<Entry>> InlineEntries;
    std::optional<std::vector<int>> Levels;
};

struct DataAsset {
    VT_REFLECTABLE(DataAsset);
    virtual ~DataAsset() = default;
    std::string AssetName = "asset";
};
struct Identified : DataAsset {
    VT_REFLECTABLE(Identified);
    std::string Id;
    int Hidden() const { return _hidden; }
    // The setter is needed for the merge as well as for the tests: a property that cannot be
    // written is skipped.
    void SetHidden(int value) { _hidden = value; }

private:
    int _hidden = 0;
};
// Gathers up its bases, stopping at DataAsset, public and non-public instance members.
struct CardData : Identified, IMergeable {
    // IMergeable is the second base, so its part does not have to begin where the object begins.
    VT_REFLECTABLE(CardData);
    int Level = 0;
    int Mana() const { return _mana; }
    void SetMana(int value) { _mana = value; }

    // Selects gathering by level, for which StopRecursionAt must name a type that CardData derives
    // from.
    bool RecurseParents() const override { return true; }
    const Engine::TypeInfo* StopRecursionAt() const override { return _stop; }
    BindingFlags FieldFlags() const override {
        // NonPublic is what brings in the private _hidden and _mana properties through
        // PropertyFlags, which returns the same set.
        return BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
    }
    BindingFlags PropertyFlags() const override { return FieldFlags(); }

    // Public and not registered: a merge leaves it alone, and the error test can point it at an
    // unrelated type.
    const Engine::TypeInfo* _stop = &Engine::TypeOf<DataAsset>();

private:
    int _mana = 0;
};
// Its own and inherited members, without gathering level by level.
struct ModuleBase {
    VT_REFLECTABLE(ModuleBase);
    virtual ~ModuleBase() = default;
    int Shared = 0;
};
struct Module : ModuleBase, IMergeable {
    VT_REFLECTABLE(Module);
    std::vector<float> PerLevel;
    bool RecurseParents() const override { return false; }
    // Not consulted while RecurseParents is false.
    const Engine::TypeInfo* StopRecursionAt() const override { return nullptr; }
    BindingFlags FieldFlags() const override { return BindingFlags::Instance | BindingFlags::Public; }
    // Selects no properties, so only public instance fields are merged.
    BindingFlags PropertyFlags() const override { return BindingFlags::None; }
};
// A nested member of an IMergeable type is merged in place without a GUID.
struct Holder {
    // Neither pointee has a public GUID field, so only the declared IMergeable type can lead to an
    // in-place merge.
    VT_REFLECTABLE(Holder);
    std::shared_ptr<Module> Settings;
    std::shared_ptr<CardData> Card;
};

VT_DESCRIBE(Entry) {
    VT_FIELD(GUID);
    VT_FIELD(Value);
}
VT_DESCRIBE(Plain) {
    VT_FIELD(Value);
}
VT_DESCRIBE(Range) {
    VT_STRUCT();
    VT_FIELD(Min);
    VT_FIELD(Max);
}
VT_DESCRIBE(IShape) {}
VT_DESCRIBE(Square) {
    VT_BASE(IShape);
}
VT_DESCRIBE(Record) {
    VT_FIELD(Count);
    VT_FIELD(Title);
    VT_FIELD(Kind);
    VT_FIELD(Box);
    VT_FIELD(Commit);
    VT_FIELD(Prices);
    VT_FIELD(Levels);
    VT_FIELD(Cards);
    VT_FIELD(Entries);
    VT_FIELD(InlineEntries);
    VT_FIELD(Plains);
    VT_FIELD(Child);
    VT_FIELD(Other);
    VT_FIELD(Inline);
    VT_FIELD(Shape);
    // The mark on the base's registration also has to cover DerivedRecord's field of the same
    // name.
    VT_FIELD(Ignored).MergeIgnore();
    VT_FIELD(Locked).ReadOnly();
    // Carries no mark; the const in its declaration is what keeps it out.
    VT_FIELD(Fixed);
    VT_FIELD(Shared);
    // Record is not IMergeable, so the default public flags leave this field out.
    VT_FIELD(_secret).Private();
    VT_PROPERTY(Doubled, GetDoubled, SetDoubled);
    VT_PROPERTY(Half, GetHalf);
}
VT_DESCRIBE(DerivedRecord) {
    VT_BASE(Record);
    // Registered without MergeIgnore on purpose of the test: the field is skipped only because the
    // mark is inherited from Record.
    VT_FIELD(Ignored);
    VT_FIELD(Extra);
}
VT_DESCRIBE(Deck) {
    VT_FIELD(Cards);
    VT_FIELD(Levels);
    VT_FIELD(Entries);
}
VT_DESCRIBE(MaybeDeck) {
    VT_FIELD(Entries);
    VT_FIELD(InlineEntries);
    VT_FIELD(Levels);
}
VT_DESCRIBE(DataAsset) {
    VT_FIELD(AssetName);
}
VT_DESCRIBE(Identified) {
    VT_BASE(DataAsset);
    VT_FIELD(Id);
    // The private int is exposed as a property named after it, so it is listed after every field.
    VT_PROPERTY(_hidden, Hidden, SetHidden).Private();
}
VT_DESCRIBE(CardData) {
    VT_BASE(Identified);
    // Without this line the registry would not know CardData as IMergeable, and its flags and stop
    // type would go unused.
    VT_BASE(IMergeable);
    VT_FIELD(Level);
    VT_PROPERTY(_mana, Mana, SetMana).Private();
}
VT_DESCRIBE(ModuleBase) {
    VT_FIELD(Shared);
}
VT_DESCRIBE(Module) {
    VT_BASE(ModuleBase);
    // Makes Holder's Settings mergeable in place by its declared type.
    VT_BASE(IMergeable);
    VT_FIELD(PerLevel);
}
VT_DESCRIBE(Holder) {
    VT_FIELD(Settings);
    VT_FIELD(Card);
}

// Returns a new object on each call, so two entries with one GUID still differ by address and
// identity checks mean something.
std::shared_ptr<Entry> MakeEntry(std::string guid, int value) {
    auto entry = std::make_shared<Entry>();
    entry->GUID = std::move(guid);
    entry->Value = value;
    return entry;
}

TEST(MergeUtilityTest, NothingHappensWithAnAbsentSideOrTheSameObject) {
    Record target;
    // Differs from the source's default of 7, so an unwanted merge would show.
    target.Count = 9;
    Record source;
    // The casts give the templates a pointer type to deduce T from, which a bare nullptr lacks.
    MergeUtility::Merge(&target, static_cast<const Record*>(nullptr));
    MergeUtility::Merge(static_cast<Record*>(nullptr), &source);
    MergeUtility::Merge(Engine::ObjectRef{}, Engine::ObjectRef::Of(source));
    EXPECT_EQ(target.Count, 9);
    // Merging an object with itself keeps its lists (clearing the target would empty the source too).
    MergeUtility::Merge(&target, &target);
    EXPECT_EQ(target.Levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(target.Cards, (std::vector<std::string>{"fireball"}));
}

TEST(MergeUtilityTest, ValuesAreOverwrittenWholesaleDefaultsIncluded) {
    Record target;
    Record source;
    // Zero, cleared text and an absent optional are ordinary values to the merge, not signs of a
    // missing entry.
    source.Count = 0;
    source.Title.clear();
    source.Kind = Rarity::Epic;
    source.Box = {5, 6};
    source.Commit.reset();
    // The map is replaced as one value: "gold" disappears instead of being joined with "gems".
    source.Prices = {{"gems", 2}};
    MergeUtility::Merge(&target, &source);
    EXPECT_EQ(target.Count, 0);
    EXPECT_EQ(target.Title, "");
    EXPECT_EQ(target.Kind, Rarity::Epic);
    EXPECT_EQ(target.Box.Max, 6);
    EXPECT_FALSE(target.Commit.has_value());
    EXPECT_EQ(target.Prices, (std::map<std::string, int>{{"gems", 2}}));
}

TEST(MergeUtilityTest, MarkedConstStaticReadOnlyAndHiddenMembersKeepTheirValues) {
    DerivedRecord target;
    // The target's numbers are distinct and differ from the source's zeros, so each check points
    // to one member.
    target.Record::Ignored = 11;
    target.Ignored = 12;
    target.Locked = 13;
    target.SetSecret(14);
    target.Extra = 0;
    auto shape = std::make_shared<Square>();
    target.Shape = shape;
    DerivedRecord source;
    source.Record::Ignored = 0;
    source.Ignored = 0;
    source.Locked = 0;
    source.SetSecret(0);
    // Extra and Count are the control group, which must change; otherwise a merge that did nothing
    // would pass the checks above them.
    source.Extra = 8;
    source.Shape = std::make_shared<Square>();
    source.Count = 20;
    // One value serves both records, so this only fixes a known start for the check after the
    // merge.
    Record::Shared = 4;

    MergeUtility::Merge(&target, &source);
    EXPECT_EQ(target.Record::Ignored, 11);
    EXPECT_EQ(target.Ignored, 12); // the redeclaration carries the base's mark
    EXPECT_EQ(target.Locked, 13);
    EXPECT_EQ(target.Secret(), 14); // not public: not visited for a type that is not IMergeable
    EXPECT_EQ(target.Fixed, 3);
    EXPECT_EQ(Record::Shared, 4);
    EXPECT_EQ(target.Shape, shape); // an interface-typed member is left alone
    // Inherited and own members, and a property with both accessors, are merged; the read-only one is not.
    EXPECT_EQ(target.Extra, 8);
    EXPECT_EQ(target.Count, 20);
    // Half was not written: it gives 10 because Count became 20.
    EXPECT_EQ(target.GetHalf(), 10);
}

TEST(MergeUtilityTest, GuidListsKeepMatchedRecordsDropMissingOnesAndAppendNewOnes) {
    Record target;
    auto a = MakeEntry("a", 1);
    auto b = MakeEntry("b", 2);
    auto c = MakeEntry("c", 3);
    target.Entries = {a, b, c};
    // Copies taken before the merge, so the changes made to a, b and c through Entries cannot
    // reach them.
    target.InlineEntries = {*a, *b, *c};
    Record source;
    auto sourceC = MakeEntry("C", 30); // matched ignoring case
    auto d = MakeEntry("d", 4);
    source.Entries = {sourceC, d};
    source.InlineEntries = {*sourceC, *d};

    // Matching drops a and b, merges C into c and appends d, in both lists.
    MergeUtility::Merge(&target, &source);
    ASSERT_EQ(target.Entries.size(), 2u);
    EXPECT_EQ(target.Entries[0], c); // the target's own object for c ...
    EXPECT_EQ(c->Value, 30);         // ... merged with the source's c
    // GUID is merged like any other field, so the source's spelling replaces the target's.
    EXPECT_EQ(c->GUID, "C");
    EXPECT_EQ(target.Entries[1], d); // the source's object
    ASSERT_EQ(target.InlineEntries.size(), 2u);
    // By-value elements have no identity to compare, so the merged value stands in for it: 3
    // became 30.
    EXPECT_EQ(target.InlineEntries[0].Value, 30);
    EXPECT_EQ(target.InlineEntries[1].GUID, "d");
}

TEST(MergeUtilityTest, OtherListsTakeTheSourceContents) {
    Record target;
    auto keep = std::make_shared<Plain>();
    // Plain has no GUID, so this object is dropped and not matched, although a Plain also stands
    // first in the source.
    target.Plains = {keep};
    Record source;
    source.Levels = {5};
    auto p1 = std::make_shared<Plain>();
    auto p2 = std::make_shared<Plain>();
    source.Plains = {p1, p2};
    // The target's Entries is empty, so there is no first element to judge by and the list is
    // replaced, GUIDs or not.
    source.Entries = {MakeEntry("x", 1), MakeEntry("y", 2)};
    source.Cards = {"heal", "blink"};

    MergeUtility::Merge(&target, &source);
    EXPECT_EQ(target.Levels, (std::vector<int>{5}));
    EXPECT_EQ(target.Plains, source.Plains);   // records without a GUID: the source's objects
    EXPECT_EQ(target.Entries, source.Entries); // an empty target list receives every element
    EXPECT_EQ(target.Cards, source.Cards);
}

TEST(MergeUtilityTest, ListsBehindPointersFollowTheAbsentRulesAndCardsIsCopied) {
    Deck target;
    target.Cards = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"old"});
    target.Entries = std::make_shared<std::vector<std::shared_ptr<Entry>>>();
    // A second handle to the target's list, to show later that the list object itself was kept.
    auto ownEntries = target.Entries;
    target.Entries->push_back(MakeEntry("a", 1));
    auto ownLevels = std::make_shared<std::vector<int>>(std::vector<int>{1});
    target.Levels = ownLevels;
    // Levels is left null here, the absent source list checked below.
    Deck source;
    source.Cards = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"fireball", "heal"});
    source.Entries = std::make_shared<std::vector<std::shared_ptr<Entry>>>();
    source.Entries->push_back(MakeEntry("A", 5));

    MergeUtility::Merge(&target, &source);
    ASSERT_NE(target.Cards, nullptr);
    EXPECT_NE(target.Cards, source.Cards); // a copy, not the document's list object
    EXPECT_EQ(*target.Cards, *source.Cards);
    // Grows the source's list to three; the target's must stay at two if they are separate lists.
    source.Cards->push_back("blink");
    EXPECT_EQ(target.Cards->size(), 2u);
    EXPECT_EQ(target.Levels, nullptr); // an absent source list makes the target's absent
    EXPECT_EQ(target.Entries, ownEntries);
    EXPECT_EQ(target.Entries->at(0)->Value, 5);

    // All three lists start null, so the source's handle is taken over as it is.
    Deck empty;
    MergeUtility::Merge(&empty, &source);
    EXPECT_EQ(empty.Entries, source.Entries); // an absent target list takes the source's
}

TEST(MergeUtilityTest, OptionalListsAreListsThatMayBeAbsent) {
    MaybeDeck target;
    auto a = MakeEntry("a", 1);
    auto b = MakeEntry("b", 2);
    target.Entries.emplace({a, b});
    target.InlineEntries.emplace({*a, *b});
    // The source never sets Levels, so these two numbers must vanish with the whole optional.
    target.Levels.emplace({1, 2});
    MaybeDeck source;
    auto d = MakeEntry("d", 4);
    source.Entries.emplace({MakeEntry("B", 20), d});
    source.InlineEntries.emplace({*MakeEntry("B", 20), *d});

    // In both entry lists a is dropped, b takes 20 from the source's B, and d is appended.
    MergeUtility::Merge(&target, &source);
    ASSERT_TRUE(target.Entries.has_value());
    ASSERT_EQ(target.Entries->size(), 2u);
    EXPECT_EQ(target.Entries->at(0), b); // the target's own object for b, merged with the source's
    EXPECT_EQ(b->Value, 20);
    EXPECT_EQ(target.Entries->at(1), d);
    ASSERT_TRUE(target.InlineEntries.has_value());
    ASSERT_EQ(target.InlineEntries->size(), 2u);
    EXPECT_EQ(target.InlineEntries->at(0).Value, 20);
    EXPECT_EQ(target.InlineEntries->at(1).GUID, "d");
    EXPECT_FALSE(target.Levels.has_value()); // an absent source list makes the target's absent

    MaybeDeck blank;
    MergeUtility::Merge(&blank, &source);
    ASSERT_TRUE(blank.Entries.has_value()); // an absent target list takes the source's contents
    // Compares pointers, so the blank deck holds the same Entry objects as the source.
    EXPECT_EQ(*blank.Entries, *source.Entries);
}

TEST(MergeUtilityTest, NestedRecordsAreMergedInPlaceOnlyWhenTheyShareAGuid) {
    Record target;
    // Kept apart from target.Child, so that its address and value can still be checked after the
    // pointer moves on.
    auto child = MakeEntry("Hero", 1);
    target.Child = child;
    target.Other = std::make_shared<Plain>();
    target.Inline = *MakeEntry("same", 1);
    Record source;
    source.Child = MakeEntry("hero", 9);
    source.Other = std::make_shared<Plain>();
    source.Inline = *MakeEntry("SAME", 2);

    MergeUtility::Merge(&target, &source);
    EXPECT_EQ(target.Child, child); // same GUID, case aside: merged in place
    EXPECT_EQ(child->Value, 9);
    EXPECT_EQ(target.Other, source.Other); // no GUID: replaced by the source's object
    // By-value record with the same GUID in another case; 1 became 2.
    EXPECT_EQ(target.Inline.Value, 2);

    Record other;
    other.Child = MakeEntry("villain", 3);
    // Merges into the already merged target: Child now meets an unrelated GUID, and the other
    // record's Other was never set.
    MergeUtility::Merge(&target, &other);
    EXPECT_EQ(target.Child, other.Child); // another GUID: replaced
    EXPECT_EQ(target.Other, nullptr);     // an absent source record makes the target's absent
    // Only the pointer was replaced; the former child was not written to.
    EXPECT_EQ(child->Value, 9);

    Record blank;
    MergeUtility::Merge(&blank, &source);
    EXPECT_EQ(blank.Child, source.Child); // an absent target takes the source's object
}

TEST(MergeUtilityTest, MergeablesChooseTheirMembers) {
    CardData target;
    target.AssetName = "built-in";
    target.SetHidden(1);
    target.SetMana(2);
    CardData source;
    source.AssetName = "document";
    source.Id = "card_fireball";
    source.SetHidden(7);
    // The hidden and mana values can arrive only through the setters, since the ints behind them
    // are not registered as fields.
    source.SetMana(8);
    source.Level = 3;

    std::vector<std::string> names;
    for (const Engine::MemberInfo* member : MergeUtility::GetMemberInfoForObject(Engine::ObjectRef::Of(target))) {
        names.push_back(member->Name());
    }
    // Fields come before properties, and within each the base's member comes before the derived
    // one. AssetName is missing because gathering stops at DataAsset.
    EXPECT_EQ(names, (std::vector<std::string>{"Id", "Level", "_hidden", "_mana"}));

    MergeUtility::Merge(&target, &source);
    EXPECT_EQ(target.AssetName, "built-in"); // the stop class's own members are not visited
    EXPECT_EQ(target.Id, "card_fireball");
    EXPECT_EQ(target.Hidden(), 7);
    EXPECT_EQ(target.Mana(), 8);
    EXPECT_EQ(target.Level, 3);

    // A member whose declared type is IMergeable is merged in place, GUID or not.
    Holder holder;
    auto settings = std::make_shared<Module>();
    // Shared with the local pointer, to tell an in-place merge from a replaced object.
    holder.Settings = settings;
    Holder update;
    update.Settings = std::make_shared<Module>();
    // Declared in ModuleBase, so it reaches the target only if inherited members are visited
    // without recursion.
    update.Settings->Shared = 4;
    update.Settings->PerLevel = {0.5F};
    MergeUtility::Merge(&holder, &update);
    EXPECT_EQ(holder.Settings, settings);
    EXPECT_EQ(settings->Shared, 4); // inherited members are the type's too when not gathering by level
    EXPECT_EQ(settings->PerLevel, (std::vector<float>{0.5F}));
}

TEST(MergeUtilityTest, ErrorsReachTheCaller) {
    CardData target;
    // CardData does not derive from Plain, so gathering the members fails before any of them is
    // merged.
    target._stop = &Engine::TypeOf<Plain>();
    CardData source;
    try {
        MergeUtility::Merge(&target, &source);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        // Pins the full text, type names included, which EXPECT_THROW could not check.
        EXPECT_STREQ(error.what(), "VT::MergeTest::CardData must be a subclass of VT::MergeTest::Plain");
    }

    Record record;
    Plain plain;
    // Plain has no part declared by Record, so the first member that is not skipped raises the
    // error.
    EXPECT_THROW(MergeUtility::Merge(Engine::ObjectRef::Of(record), Engine::ObjectRef::Of(plain)),
                 std::invalid_argument);
}

TEST(MergeUtilityTest, SameGuidsComparesTheFirstTypesGuidIgnoringCase) {
    Entry a;
    a.GUID = "Abc-1";
    Entry b;
    b.GUID = "aBC-1";
    Entry c;
    c.GUID = "abc-2";
    Entry emptyOne;
    Entry emptyTwo;
    Plain plain;
    // Generic because the cases mix Entry and Plain. The references point at the locals above,
    // which outlive the table.
    auto ref = [](auto& object) { return Engine::ObjectRef::Of(object); };
    struct Case {
        const char* name;
        Engine::ObjectRef one;
        Engine::ObjectRef two;
        bool same;
    };
    // Plain appears on either side because the two orders fail at different checks: as the first
    // object its type has no GUID field, as the second it does not contain Entry, which declares
    // the field.
    const std::vector<Case> cases = {
        {"the same object", ref(a), ref(a), true},
        {"both absent", {}, {}, true},
        {"one absent", ref(a), {}, false},
        {"case differs", ref(a), ref(b), true},
        {"other GUID", ref(a), ref(c), false},
        {"two empty GUIDs", ref(emptyOne), ref(emptyTwo), true},
        {"first type has no GUID", ref(plain), ref(a), false},
        {"second lacks the field", ref(a), ref(plain), false},
    };
    for (const Case& test : cases) {
        // The case name is printed on failure, since the loop shares one line for all of them.
        EXPECT_EQ(MergeUtility::SameGUIDs(test.one, test.two), test.same) << test.name;
    }
}

} // namespace VT::MergeTest
