#include "data/meta/BattleRewardData.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::MetaTest {
namespace {

using DataContainers::BattleRewardData;
using DataContainers::RatingRange;
using DataContainers::RatingServerData;
using DataContainers::RewardIncreaseRatio;
using DataContainers::TeamRatingServerData;

// Two leagues of three stages: stage 4 pays 40 gold for a win, 100 a day at most, doubled three times a day.
BattleRewardData Rewards() {
    BattleRewardData data;
    data._rewardIncreaseRatio = std::make_shared<RewardIncreaseRatio>();
    data._rewardIncreaseRatio->WinsCount = 3;
    data._rewardIncreaseRatio->IncreaseRatio = 2.0F;
    data._rewards = std::vector<DataContainers::RewardData>(3);
    (*data._rewards)[0].KeyCount = 3;
    (*data._rewards)[1].KeyCount = 1;
    auto& coins = data._rewardsCoins.emplace(6);
    for (int stage = 0; stage < 6; ++stage) {
        coins[static_cast<std::size_t>(stage)].Reward = 10 * stage;
    }
    data._rewardCoinsTeamBattle = {5, 6, 7, 8, 9, 15};
    data._rewardsCoinsLimits = {100, 100, 100, 100, 100, 100};
    return data;
}

TEST(BattleRewardTest, GoldAndKeysByPlaceAndStage) {
    const BattleRewardData data = Rewards();
    EXPECT_EQ(data.GetRewardCoin(4, 0, false), 40);
    EXPECT_EQ(data.GetRewardCoin(4, 1, false), 0);
    EXPECT_EQ(data.GetRewardCoin(9, 0, false), 50); // past the end: the last stage
    EXPECT_EQ(data.GetRewardCoin(5, 0, true), 15);
    EXPECT_EQ(data.GetRewardCoin(5, 1, true), 0);
    EXPECT_EQ(data.GetReward(-1), 3);
    EXPECT_EQ(data.GetReward(7), 0);
    EXPECT_TRUE(data.CanReward(2));
    EXPECT_FALSE(data.CanReward(3));
    EXPECT_EQ(data.GetDoublersLeftCount(1), 2);
    EXPECT_EQ(data.GetDoublersLeftCount(5), 0);
    EXPECT_EQ(BattleRewardData().GetIncreaseRatio(0), 1.0F);
    EXPECT_EQ(BattleRewardData().GetDoublersLeftCount(0), 0);
}

TEST(BattleRewardTest, DailyLimitsAndDoublers) {
    const BattleRewardData data = Rewards();
    const DateTime today(2026, 5, 10, 18, 0, 0);
    const DateTime earlierToday(2026, 5, 10, 1, 0, 0);
    const DateTime yesterday(2026, 5, 9, 23, 0, 0);
    struct Case {
        DateTime counted;
        int wins;
        int coins;
        int gold;
        int bonus;
        int doublersLeft;
        bool exceeded;
    };
    const Case cases[] = {
        // One win today of three doubled: the bonus is paid, one doubler left after this one.
        {earlierToday, 1, 20, 40, 40, 1, false},
        // Doublers used up.
        {earlierToday, 3, 20, 40, 0, 0, false},
        // One below the limit: paid in full, past the limit.
        {earlierToday, 3, 99, 40, 0, 0, false},
        // At the limit: nothing, the bonus cut to at most 0.
        {earlierToday, 1, 100, 0, 0, 1, true},
        // A new day forgets the counts, but the over-limit amount uses the coins as passed.
        {yesterday, 3, 100, 40, 40, 2, false},
    };
    for (const Case& c : cases) {
        const auto result = data.GetRewardGoldsData(today, c.counted, c.wins, c.coins, 0, false, 1, 1);
        EXPECT_EQ(result.Gold, c.gold) << c.wins << "/" << c.coins;
        EXPECT_EQ(result.Bonus, c.bonus) << c.wins << "/" << c.coins;
        EXPECT_EQ(result.DoublersLeft, c.doublersLeft) << c.wins << "/" << c.coins;
        EXPECT_EQ(result.DailyGoldLimitExceeded, c.exceeded) << c.wins << "/" << c.coins;
    }
    // Place 1 of a free-for-all match earns nothing.
    EXPECT_EQ(data.GetRewardGoldsData(today, earlierToday, 0, 0, 1, false, 1, 1).Gold, 0);
}

TEST(RatingServerDataTest, FactorsByRangeWithTheLastRangeAsFallback) {
    RatingServerData data;
    auto& ranges = data.RatingRangeList.emplace(3);
    ranges[0].x1 = 100;
    ranges[0].x2 = 199;
    ranges[0].winCoeff = 1;
    ranges[0].loseCoeff = 2;
    ranges[1].x1 = 200;
    ranges[1].x2 = 299;
    ranges[1].winCoeff = 3;
    ranges[1].loseCoeff = 4;
    ranges[2].x1 = 300;
    ranges[2].x2 = 399;
    ranges[2].winCoeff = 5;
    ranges[2].loseCoeff = 6;
    EXPECT_EQ(data.GetCoefficient(150, 0), 1);
    EXPECT_EQ(data.GetCoefficient(299, 2), 4);
    // A rating no range but the last holds takes the last range's win factor at every place; the last
    // range's lose factor is never read.
    EXPECT_EQ(data.GetCoefficient(50, 0), 5);
    EXPECT_EQ(data.GetCoefficient(50, 1), 5);
    EXPECT_EQ(data.GetCoefficient(350, 0), 5);
    EXPECT_EQ(data.GetCoefficient(350, 1), 5);
    EXPECT_EQ(data.GetCoefficient(5000, 3), 5) << "the last range's bounds are not read either";
    EXPECT_EQ(data.TournamentRating, 1500);
    EXPECT_EQ(data.MasterLeagueBottom, 3300U);

    TeamRatingServerData team;
    auto& wins = team.WinCoefficients.emplace(2);
    wins[0].Coefficient = 30;
    wins[0].MinMaxRating = {0, 1000};
    wins[1].Coefficient = 20;
    wins[1].MinMaxRating = {1000, 2000};
    team.LoseCoefficients.emplace(1);
    EXPECT_EQ(team.GetCoefficient(999, true), 30);
    EXPECT_EQ(team.GetCoefficient(1000, true), 20); // y belongs to the next range
    EXPECT_EQ(team.GetCoefficient(5000, true), 20);
    EXPECT_EQ(team.GetCoefficient(10, false), 50);
    EXPECT_EQ(team.MasterLeagueBottom, 2700U);
}

} // namespace
} // namespace VT::MetaTest
