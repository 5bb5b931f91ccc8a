// TypeInfo::Equals and TypeInfo::ToText work most types out from their description (numbers by kind,
// lists, maps and optionals through their access and their elements' types); DefaultEquals and ToText
// are the templates that know the C++ type. Both must give the same answers, also for nested containers.

#include "engine/reflect/test/TestTypes.h"

#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::ReflectTest {
namespace {

// NaN == NaN is false in C++, so the cases that expect equality with NaN fail if a comparison
// falls back to the plain operator at some depth.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// A registered value whose count has no initialiser: T() zeroes it, default initialisation would not.
struct Tally {
    VT_REFLECTABLE(Tally);
    int Count;
    std::string Name = "n";
};
VT_DESCRIBE_INLINE(Tally) {
    VT_STRUCT();
    VT_FIELD(Count);
    VT_FIELD(Name);
}

// Runs one pair of values through both routes: the TypeInfo, which sees only addresses, and the
// templates, which see T. Only the text of a is checked, so b matters for equality alone.
template <class T> void ExpectRules(const char* name, const T& a, const T& b, bool equal, const std::string& text) {
    SCOPED_TRACE(name);
    const TypeInfo& type = TypeOf<T>();
    EXPECT_EQ(type.Equals(&a, &b), equal);
    EXPECT_EQ(DefaultEquals(a, b), equal);
    // The two routes are compared with each other here, not with true, so this line asks only that
    // they agree on a value and itself.
    EXPECT_EQ(type.Equals(&a, &a), DefaultEquals(a, a));
    EXPECT_EQ(type.ToText(&a), text);
    EXPECT_EQ(ToText(a), text);
}

TEST(DescribedValueRulesTest, NumbersByKind) {
    ExpectRules<bool>("bool", true, true, true, "True");
    ExpectRules<char>("char", 'x', 'y', false, "x");
    ExpectRules<std::int8_t>("int8", -3, -3, true, "-3");
    ExpectRules<std::uint8_t>("uint8", 200, 201, false, "200");
    ExpectRules<std::int16_t>("int16", -300, -300, true, "-300");
    ExpectRules<std::uint16_t>("uint16", 65535, 65535, true, "65535");
    ExpectRules<std::uint32_t>("uint32", 4000000000U, 4000000000U, true, "4000000000");
    // The value is -(2^40), which needs more than 32 bits; a route that narrowed it would lose the
    // number and print something else.
    ExpectRules<std::int64_t>("int64", -(std::int64_t{1} << 40), 0, false, "-1099511627776");
    ExpectRules<long long>("long long", -7, -7, true, "-7");
    ExpectRules<float>("float NaN", NaN, NaN, true, "NaN");
    // The zeros are equal despite their signs, and the text is that of the positive one.
    ExpectRules<float>("float zeros", 0.0F, -0.0F, true, "0");
    ExpectRules<double>("double", 0.1, 0.2, false, "0.1");
    ExpectRules<Wide>("wide enumeration", Wide::High, Wide::High, true, "High");
    // No enumerator has the value -9, so the text falls back to the number, sign included.
    ExpectRules<Wide>("unnamed value", static_cast<Wide>(-9), Wide::Low, false, "-9");
    ExpectRules<Card::Slot>("nested enumeration", Card::Slot::Head, Card::Slot::Body, false, "Head");
    ExpectRules<std::string>("text", "a b", "a b", true, "a b");
}

TEST(DescribedValueRulesTest, NestedContainersElementByElement) {
    using Grid = std::vector<std::vector<float>>;
    ExpectRules<Grid>("NaN deep inside", {{1, NaN}, {}}, {{1, NaN}, {}}, true, "[[1, NaN], []]");
    // Both sides hold 1 and then 2, and only the grouping differs, so a comparison of the
    // flattened numbers would wrongly call them equal.
    ExpectRules<Grid>("inner lengths differ", {{1}, {2}}, {{1, 2}}, false, "[[1], [2]]");
    using Table = std::map<std::string, std::vector<int>>;
    ExpectRules<Table>("map of lists", {{"a", {1}}, {"b", {}}}, {{"a", {1}}, {"b", {}}}, true, "{a: [1], b: []}");
    // Sizes and mapped values match, so the keys have to be compared as well.
    ExpectRules<Table>("same size, other key", {{"a", {1}}}, {{"c", {1}}}, false, "{a: [1]}");
    ExpectRules<Table>("sizes differ", {{"a", {}}}, {}, false, "{a: []}");
    using Index = std::unordered_map<int, std::optional<float>>;
    // Two entries in an unordered map have no fixed order, so only equality is checked here; the
    // text check further down uses a single entry.
    Index first{{1, NaN}, {2, std::nullopt}};
    Index second;
    second.reserve(64); // other buckets, other order of the same entries
    second.emplace(2, std::nullopt);
    second.emplace(1, NaN);
    EXPECT_TRUE(TypeOf<Index>().Equals(&first, &second));
    EXPECT_TRUE(DefaultEquals(first, second));
    ExpectRules<Index>("present and absent", {{1, 2.0F}}, {{1, std::nullopt}}, false, "{1: 2}");
    using Maybe = std::optional<std::vector<std::string>>;
    ExpectRules<Maybe>("optional list", Maybe({"x", "y"}), Maybe({"x", "y"}), true, "[x, y]");
    // An absent list and a present but empty one are different values; the absent one has empty
    // text, not "[]".
    ExpectRules<Maybe>("empty optional", std::nullopt, Maybe(std::vector<std::string>{}), false, "");
    ExpectRules<std::array<bool, 2>>("fixed array", {true, false}, {true, true}, false, "[True, False]");
    // Elements of std::vector<bool> have no address: the type keeps its own functions.
    ExpectRules<std::vector<bool>>("bits", {true, false}, {true, false}, true, "[True, False]");
    ExpectRules<std::vector<Rarity>>("enumerations", {Rarity::Epic}, {Rarity::Epic}, true, "[Epic]");
    ExpectRules<std::map<Rarity, double>>("enumeration keys", {{Rarity::Rare, 0.5}}, {{Rarity::Rare, 0.5}}, true,
                                          "{Rare: 0.5}");
}

TEST(DescribedValueRulesTest, ObjectsByTheirRules) {
    using Ranges = std::vector<Range>;
    // Range shows its full type name inside the list, while its members decide equality, NaN
    // included.
    ExpectRules<Ranges>("structs member by member", {{1, 2, NaN}}, {{1, 2, NaN}}, true, "[Engine::ReflectTest::Range]");
    ExpectRules<Ranges>("structs differ", {{1, 2, 0}}, {{1, 2, 1}}, false, "[Engine::ReflectTest::Range]");
    Nested nested;
    EXPECT_TRUE(TypeOf<Nested>().Equals(&nested, &nested)) << "an object equals itself";
    // Each list holds its own copy of nested, so the elements are two objects and count as
    // different.
    ExpectRules<std::vector<Nested>>("classes by identity", {nested}, {nested}, false, "[Engine::ReflectTest::Nested]");

    auto square = std::make_shared<Square>();
    square->Side = 2;
    using Shapes = std::vector<std::shared_ptr<Shape>>;
    // The list holds two handles, and the null one gives empty text, which leaves "[Square 2, ]"
    // with nothing after the separator.
    ExpectRules<Shapes>("handles by identity, text by target", {square, nullptr}, {square, nullptr}, true,
                        "[Square 2, ]");
    // The copy also has Side 2, so comparing targets by content would give true; the handles
    // differ because they point to different objects.
    ExpectRules<Shapes>("equal content, other object", {square}, {std::make_shared<Square>(*square)}, false,
                        "[Square 2]");

    // An object without ToString shows the name of its dynamic type.
    Hybrid hybrid;
    // The static type is Tagged while the object is a Hybrid, so both routes must look up the
    // dynamic type to name it.
    const Tagged& tagged = hybrid;
    EXPECT_EQ(TypeOf<Tagged>().ToText(&tagged), "Engine::ReflectTest::Hybrid");
    EXPECT_EQ(ToText(tagged), "Engine::ReflectTest::Hybrid");
    Tagged plain;
    EXPECT_EQ(TypeOf<Tagged>().ToText(&plain), "Engine::ReflectTest::Tagged");
    using Tags = std::map<std::string, std::shared_ptr<Tagged>>;
    ExpectRules<Tags>("handles in a map", {{"h", std::make_shared<Hybrid>()}}, {}, false,
                      "{h: Engine::ReflectTest::Hybrid}");
}

TEST(DescribedValueRulesTest, MadeObjectsAreValueInitialised) {
    for (int round = 0; round < 3; ++round) { // fresh heap blocks, which need not be zero
        std::shared_ptr<void> made = TypeOf<Tally>().Create();
        ASSERT_TRUE(made);
        EXPECT_EQ(static_cast<Tally*>(made.get())->Count, 0);
        EXPECT_EQ(static_cast<Tally*>(made.get())->Name, "n");
        // A default box has to follow the same rule as Create: a Count left uninitialised would
        // hold whatever was in the storage.
        Any boxed = Any::DefaultOf(TypeOf<Tally>());
        ASSERT_TRUE(boxed.Is<Tally>());
        EXPECT_EQ(boxed.As<Tally>()->Count, 0);
        EXPECT_EQ(boxed.As<Tally>()->Name, "n");
    }
}

} // namespace
} // namespace Engine::ReflectTest
