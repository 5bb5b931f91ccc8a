#include "core/util/CollectionExtensions.h"
#include "core/util/CommonExtensions.h"
#include "core/util/Utils.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT {
namespace {

using Ints = std::vector<int>;

// The draws the generator makes after a seed, for checking the order in which shuffles use them.
std::vector<int> DrawsAfter(int seed, std::vector<int> bounds) {
    Engine::Random::InitState(seed);
    std::vector<int> draws;
    for (int bound : bounds) {
        draws.push_back(Engine::Random::Range(0, bound));
    }
    return draws;
}

TEST(CommonExtensionsTest, ApproximatelyAndEmptiness) {
    EXPECT_FALSE(CommonExtensions::Approximately(1.0F, 1.0001F));
    EXPECT_TRUE(CommonExtensions::Approximately(1.0F, 1.0001F, 0.001F));
    EXPECT_TRUE(CommonExtensions::Approximately(2.5F, 2.5F));
    EXPECT_TRUE(CommonExtensions::Approximately(2.5F, 2.5F, 0.001F));
    EXPECT_TRUE(CommonExtensions::Approximately(0.0F, Engine::Mathf::Epsilon)); // one tiny step near zero

    const Ints* absent = nullptr;
    const Ints empty;
    const Ints one{1};
    EXPECT_TRUE(CommonExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(CommonExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CommonExtensions::IsNullOrEmpty(&one));
    EXPECT_EQ(EngineExtensions::NewZ({1, 2, 3}, 9).z, 9.0F);
}

TEST(ShuffleTest, FisherYatesFromTheEndUsesOneDrawPerPosition) {
    // Two elements: one draw over [0, 2), then elements k and 1 swap.
    const int k = DrawsAfter(7, {2})[0];
    Ints pair{10, 20};
    Engine::Random::InitState(7);
    CommonExtensions::Shuffle(pair);
    EXPECT_EQ(pair, k == 0 ? (Ints{20, 10}) : (Ints{10, 20}));

    // Both Fisher-Yates shuffles consume the same draws and give the same order for a seed.
    Ints a{1, 2, 3, 4, 5, 6};
    Ints b = a;
    Engine::Random::InitState(42);
    CommonExtensions::Shuffle(a);
    Engine::Random::InitState(42);
    ArrayExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    Ints expected{1, 2, 3, 4, 5, 6};
    const auto draws = DrawsAfter(42, {6, 5, 4, 3, 2});
    for (int n = 6, i = 0; n > 1; --n, ++i) {
        std::swap(expected[static_cast<std::size_t>(draws[static_cast<std::size_t>(i)])],
                  expected[static_cast<std::size_t>(n - 1)]);
    }
    EXPECT_EQ(a, expected);

    Ints single{5};
    const auto before = Engine::Random::state();
    CommonExtensions::Shuffle(single);
    EXPECT_EQ(Engine::Random::state(), before); // nothing drawn
}

TEST(ShuffleTest, PositionByPositionDrawsOverTheWholeRangeEachTime) {
    Ints values{1, 2, 3, 4};
    const auto draws = DrawsAfter(3, {4, 4, 4, 4});
    Ints expected = values;
    for (std::size_t i = 0; i < 4; ++i) {
        std::swap(expected[i], expected[static_cast<std::size_t>(draws[i])]);
    }
    Engine::Random::InitState(3);
    Utils::Shuffle(values);
    EXPECT_EQ(values, expected);
}

TEST(RandomPickTest, ASeedRepeatsThePick) {
    const std::vector<std::string> decks{"a", "b", "c", "d", "e"};
    Engine::Random::InitState(11);
    const std::string first = CommonExtensions::RandomElement(decks);
    Engine::Random::InitState(11);
    EXPECT_EQ(ListExtensions::GetRandom(decks), first);
    Engine::Random::InitState(11);
    EXPECT_EQ(Utils::GetRandomFromArray(decks), first);
    EXPECT_THROW(CommonExtensions::RandomElement(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(Utils::GetRandomFromArray(std::vector<int>{}), std::out_of_range);
}

TEST(ListExtensionsTest, ClampedLookUpOfPerLevelTables) {
    const Ints table{10, 20, 30};
    const std::array<int, 3> array{10, 20, 30};
    const Ints empty;
    EXPECT_EQ(ListExtensions::TryGetElementById(table, 7), 30);
    EXPECT_EQ(ListExtensions::TryGetElementById(table, 1), 20);
    EXPECT_EQ(ArrayExtensions::TryGetElementById(array, 3), 30);
    EXPECT_EQ(ListExtensions::TryGetElementById(empty, 2), 0);
    EXPECT_EQ(ListExtensions::TryGetElementById(static_cast<const Ints*>(nullptr), 0), 0);
    EXPECT_THROW(ListExtensions::TryGetElementById(table, -1), std::out_of_range);

    const std::vector<std::shared_ptr<int>> records;
    EXPECT_EQ(ListExtensions::TryGetElementById(records, 0), nullptr);
    EXPECT_EQ(ListExtensions::GetLastElement(table), 30);
    EXPECT_EQ(ArrayExtensions::GetLastElement(static_cast<const Ints*>(nullptr)), 0);
}

TEST(ListExtensionsTest, NormalizeAndShifts) {
    Ints dummy;
    std::vector<float> zero{0.0F, 0.0F};
    std::vector<float> weights{1.0F, 3.0F};
    EXPECT_EQ(&ListExtensions::Normalize(zero), &zero);
    EXPECT_EQ(zero, (std::vector<float>{0.0F, 0.0F}));
    ArrayExtensions::Normalize(weights);
    EXPECT_EQ(weights, (std::vector<float>{0.25F, 0.75F}));

    Ints shifted{1, 2, 3, 4};
    ArrayExtensions::ShiftRight(shifted, 1);
    EXPECT_EQ(shifted, (Ints{0, 1, 2, 3}));
    Ints short_{1, 2};
    ArrayExtensions::ShiftRight(short_, 5);
    EXPECT_EQ(short_, (Ints{0, 0}));
    ArrayExtensions::ShiftRight(static_cast<Ints*>(nullptr), 1); // nothing for an absent list
    EXPECT_THROW(ArrayExtensions::ShiftRight(short_, -1), std::out_of_range);

    std::vector<char> letters{'a', 'b', 'c'};
    EXPECT_EQ(Utils::ShiftArray(letters), (std::vector<char>{'b', 'c', 'a'}));
    EXPECT_THROW(Utils::ShiftList(dummy), std::out_of_range);

    Ints swapped{1, 2, 3};
    ListExtensions::SwapElements(swapped, 0, 2);
    ListExtensions::RemoveLast(swapped);
    EXPECT_EQ(swapped, (Ints{3, 2}));
    EXPECT_THROW(ListExtensions::SwapElements(swapped, 0, 5), std::out_of_range);
    EXPECT_THROW(ListExtensions::RemoveLast(dummy), std::out_of_range);
}

struct Record {
    int level = 1;
};

TEST(ListUtilsTest, SearchesConversionsAndResize) {
    const Ints values{1, 2, 3};
    auto isTwo = [](int v) { return v == 2; };
    auto isNine = [](int v) { return v == 9; };
    EXPECT_EQ(ListUtils::FindIndexOf(values, isTwo), 1);
    EXPECT_EQ(ListUtils::FindIndexOf(values, isNine), -1);
    EXPECT_EQ(ListUtils::Find(values, isNine), 0);
    EXPECT_TRUE(ListUtils::ContainsValue(values, isTwo));
    EXPECT_EQ(ListUtils::FindAll(values, [](int v) { return v != 2; }), (Ints{1, 3}));
    EXPECT_EQ(ListUtils::FindExcept(values, Ints{2}, [](int a, int b) { return a == b; }), (Ints{1, 3}));
    EXPECT_EQ(ListUtils::Convert(values, [](int v) { return std::to_string(v); }),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ListUtils::GetLast(Ints{}), 0);
    EXPECT_EQ(ListUtils::ToArray(values), values);

    Ints three{7, 8, 9};
    ListUtils::Resize(three, 1);
    EXPECT_EQ(three, (Ints{7}));
    std::vector<std::string> texts;
    ListUtils::Resize(texts, 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"", ""}));
    std::vector<std::shared_ptr<Record>> records;
    ListUtils::Resize(records, 2);
    ASSERT_TRUE(records[0] && records[1]);
    EXPECT_NE(records[0], records[1]); // fresh objects
    EXPECT_EQ(records[1]->level, 1);
}

} // namespace
} // namespace VT
