/*
 * Checks the arithmetic of the card upgrade table: level caps, costs, card totals and the level a
 * pile of cards can pay for. Each rarity has its own lists, and a level is an index into them. The
 * fixture's lists differ in length on purpose of the clamping checks, because each lookup is
 * limited by the list it reads.
 */
#include "data/records/CardUpgradeServerData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace VT::DataContainers {
namespace {

struct CardUpgradeTest : ::testing::Test {
    CardUpgradeServerData table;
    CardUpgradeTest() {
        table.CommonCount = std::vector<std::int32_t>{1, 2, 4, 10, 0, 0};
        table.CommonLimit = 5;
        table.CommonGold = std::vector<std::int32_t>{0, 5, 20};
        table.CommonExp = std::vector<std::int32_t>{0, 4, 8, 16, 32, 64};
        table.RareCount = std::vector<std::int32_t>{0, 1, 2};
    }
};

TEST_F(CardUpgradeTest, LevelsCostsAndDuplicates) {
    // The answer is the index of the last non-zero count: 3 for Common, whose trailing zeros add
    // no levels, and 2 for Rare, whose leading zero doesn't end the table.
    EXPECT_EQ(table.GetMaxLevel(CardRarity::Common), 3);
    EXPECT_EQ(table.GetMaxLevel(CardRarity::Rare), 2);
    EXPECT_EQ(table.GetCardCountToUpgrade(CardRarity::Common, 7), 10);
    EXPECT_EQ(table.GetGoldCountToUpgrade(CardRarity::Common, 7), 20) << "clamped against the gold list";
    // Index 5 lies past Common's top level 3 but inside the experience list, so it is read as it
    // stands.
    EXPECT_EQ(table.GetExperience(CardRarity::Common, 5), 64) << "clamped against the experience list";
    // All counts plus the limit: 1 + 2 + 4 + 10 + 5 = 22.
    EXPECT_EQ(table.GetCardDublicatesMaxCount(CardRarity::Common), 22);
    // What is still useful from level 2 on: 4 + 10 + 5 = 19.
    EXPECT_EQ(table.GetCardMaxCountByLevel(CardRarity::Common, 2), 19);
    EXPECT_EQ(table.GetCardDublicatesCount(CardRarity::Common, 9), 17);
    // Counts up to and including the level: 1 + 2 = 3. Level 9 above is clamped and sums all of
    // them to 17.
    EXPECT_EQ(table.GetCardDublicatesCount(CardRarity::Common, 1), 3);
}

TEST_F(CardUpgradeTest, AvailableLevelForACardCount) {
    // Each step pays the count of the level being reached. From level 0, 6 cards pay 2 and then 4
    // and reach level 2; with 5 cards, 3 are left after the first step, which is short of 4.
    const std::tuple<int, int, int> cases[] = {{0, 6, 2},   {0, 5, 1}, {0, 100, 3}, {3, 0, 3},
                                               {3, 100, 3}, {1, 4, 2}, {1, 3, 1},   {0, 0, 0}};
    for (auto [current, cards, level] : cases) {
        EXPECT_EQ(table.GetAvailableLevel(CardRarity::Common, current, cards), level) << current << " " << cards;
    }
}

TEST_F(CardUpgradeTest, AnotherRarityAnswersZeroExceptWhereStated) {
    const auto other = static_cast<CardRarity>(7);
    EXPECT_EQ(table.GetCardPrice(other), 0);
    EXPECT_EQ(table.GetMaxLevel(other), 0);
    EXPECT_EQ(table.GetCardCountToUpgrade(other, 1), 0);
    EXPECT_EQ(table.GetCardDublicatesMaxCount(other), 0);
    // The list lookup falls back to Common, and so does the duplicates sum below, hence 17.
    EXPECT_EQ(table.GetCardsCountByRarity(7), table.CommonCount);
    EXPECT_EQ(table.GetCardDublicatesCount(other, 9), 17);
    // The current level is returned even though this rarity's top level is 0.
    EXPECT_EQ(table.GetAvailableLevel(other, 2, 50), 2);
}

TEST_F(CardUpgradeTest, EmptyTablesAnswerZero) {
    Engine::LogCapture log;
    CardUpgradeServerData empty;
    EXPECT_EQ(empty.GetMaxLevel(CardRarity::Epic), 0);
    EXPECT_EQ(empty.GetCardCountToUpgrade(CardRarity::Epic, 1), 0);
    EXPECT_EQ(empty.GetAvailableLevel(CardRarity::Epic, 0, 10), 0);
    // A list that is present but empty has no last entry to clamp to.
    empty.EpicGold = std::vector<std::int32_t>{};
    EXPECT_EQ(empty.GetGoldCountToUpgrade(CardRarity::Epic, 1), 0);
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 1U);
}

} // namespace
} // namespace VT::DataContainers
