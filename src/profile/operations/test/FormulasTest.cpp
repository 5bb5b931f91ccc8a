/*
 * Pins down the balance formulas: rating changes, card and offer draws, and the gold price.
 * Deterministic formulas are compared with hand-computed numbers, while random ones are drawn many
 * times and judged by how often each index comes up. The balance a formula reads is written as
 * assets first, and a test that rewrites an asset calls Reload before relying on the new values.
 * Input that the balance does not cover is tested too, and shows up as an empty optional, a null
 * pointer or a fallback value, depending on the formula.
 */
#include "profile/operations/Formulas.h"

#include "profile/model/test/ProfileFixture.h"

#include "core/util/TimeUtils.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using Requests::Formulas;

struct FormulasTest : ProfileFixture {
    // The fixture is built anew for each test, so every test starts from the same seed and its
    // draws repeat from run to run. An extra draw inside a test shifts all the draws after it.
    FormulasTest() { Engine::Random::InitState(1234); }

    // Two places scoring 1 and 0, one rating range (win and lose factors), sigma 400, bottom 3300.
    void Rating(float win, float lose, const std::string& points = "[1, 0]", const std::string& ranges = "") const {
        // A non-empty `ranges` replaces the whole list, and `win` and `lose` are then unused. The
        // default list ends with an entry that has a win factor only, since that is the one value
        // read from the last range when no range matches.
        const std::string list = ranges.empty() ? "[{\"x1\": 0, \"x2\": 100000, \"winCoeff\": " + std::to_string(win) +
                                                      ", \"loseCoeff\": " + std::to_string(lose) +
                                                      "}, {\"winCoeff\": " + std::to_string(win) + "}]"
                                                : ranges;
        Asset("DataContainers/Server/RatingServerData", "VT.DataContainers.RatingServerData",
              "\"Sigma\": 400, \"Points\": " + points + ", \"RatingRangeList\": " + list +
                  ", \"MasterLeagueBottom\": 3300");
    }
    // `loseTable` replaces only the lose side, so a test can empty it with "[]" and keep a working
    // win table. The default tables hold one factor for all ratings from 0 to 100000.
    void TeamRating(int win, int lose, const std::string& loseTable = "") const {
        const auto table = [](int k) {
            return "[{\"Coefficient\": " + std::to_string(k) + ", \"MinMaxRating\": {\"x\": 0, \"y\": 100000}}]";
        };
        Asset("DataContainers/Server/TeamRatingServerData", "VT.DataContainers.TeamRatingServerData",
              "\"_sigma\": 400, \"MasterLeagueBottom\": 2700, \"WinCoefficients\": " + table(win) +
                  ", \"LoseCoefficients\": " + (loseTable.empty() ? table(lose) : loseTable));
    }
    // `draw` must return an index from 0 to size - 1, because the result is used as a subscript
    // without a check. The counts add up to `draws`.
    template <class F> static std::vector<int> Frequencies(std::size_t size, int draws, F draw) {
        std::vector<int> counts(size, 0);
        for (int i = 0; i < draws; ++i) {
            ++counts[static_cast<std::size_t>(draw())];
        }
        return counts;
    }
};

TEST_F(FormulasTest, FreeForAllDeltaRoundsHalvesToEvenAndHoldsTheMasterLeagueBottom) {
    // The factors 5 and 7 belong together: 2.5 -> 2 rules out rounding halves up, and 3.5 -> 4
    // rules out cutting the fraction off. Place 0 scores 1 and place 1 scores 0, as set by the
    // points list.
    struct Case {
        float win;
        float lose;
        std::uint64_t rating;
        std::int32_t place;
        std::int32_t expected;
    };
    // Two players of equal rating: the expected share is 0.5, so a winner gets k / 2 and a loser -k / 2.
    const Case cases[] = {
        {30, 30, 1000, 0, 15},  // round(30 * (1 - 0.5))
        {5, 5, 1000, 0, 2},     // 2.5 -> 2
        {7, 7, 1000, 0, 4},     // 3.5 -> 4
        {40, 40, 3305, 1, -5},  // bottom + 5 losing 20 lands on the bottom
        {40, 40, 3300, 1, 0},   // at the bottom: held there
        {40, 40, 3290, 1, -20}, // below the bottom: never held
        {60, 60, 3290, 0, 30},  // below the bottom gaining across it: never held back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.win << " rating " << c.rating << " place " << c.place);
        Rating(c.win, c.lose);
        Reload();
        // The field includes the player, so two equal ratings stand for the player and one
        // opponent.
        const std::vector<std::uint64_t> field{c.rating, c.rating};
        EXPECT_EQ(Formulas::CalculateRateChange(c.rating, c.place, field), std::optional<std::int32_t>(c.expected));
    }
}

TEST_F(FormulasTest, FreeForAllTakesTheFirstMatchingRangeAndTheLastRangesWinFactorOtherwise) {
    Rating(0, 0, "[1, 0]",
           "[{\"x1\": 0, \"x2\": 999, \"winCoeff\": 20, \"loseCoeff\": 10}, "
           "{\"x1\": 1000, \"x2\": 1999, \"winCoeff\": 40, \"loseCoeff\": 30}, "
           "{\"x1\": 0, \"x2\": 0, \"winCoeff\": 60, \"loseCoeff\": 99}]");
    // With equal ratings the change is half the factor: 500 loses 10 / 2 from the first range,
    // 1500 wins 40 / 2 from the second. 2500 is in no range and takes 60 / 2 from the last, with
    // the sign set by the place.
    const std::vector<std::uint64_t> low{500, 500};
    EXPECT_EQ(Formulas::CalculateRateChange(500, 1, low), -5);
    const std::vector<std::uint64_t> middle{1500, 1500};
    EXPECT_EQ(Formulas::CalculateRateChange(1500, 0, middle), 20);
    const std::vector<std::uint64_t> high{2500, 2500};
    EXPECT_EQ(Formulas::CalculateRateChange(2500, 0, high), 30) << "no range but the last holds the rating";
    EXPECT_EQ(Formulas::CalculateRateChange(2500, 1, high), -30)
        << "the last range's win factor at every place; its lose factor is never read";
}

TEST_F(FormulasTest, BalanceThatDoesNotCoverTheCallFailsInsteadOfMakingUpADelta) {
    // Three players meet a list of two points, so place 2 exists in the field but has no score.
    const std::vector<std::uint64_t> field{1000, 1000, 1000};
    Rating(30, 30, "[1, 0]");
    Reload();
    EXPECT_EQ(Formulas::CalculateRateChange(1000, 2, field), std::nullopt) << "place beyond the points";
    EXPECT_EQ(Formulas::CalculateRateChange(1000, -1, field), std::nullopt);
    EXPECT_EQ(Formulas::CalculateRateChange(1000, 0, {}), std::nullopt) << "empty field";
    // The failed place's entry names the place and the points, at the widest place too.
    for (const std::int32_t place : {2, -1, std::numeric_limits<std::int32_t>::min()}) {
        // A new capture for each place keeps the messages apart, so the comparison also proves
        // that each failure logs exactly one error.
        Engine::LogCapture log;
        EXPECT_EQ(Formulas::CalculateRateChange(1000, place, field), std::nullopt);
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
                  std::vector<std::string>{"[Formulas] CalculateRateChange: index out of range: place " +
                                           std::to_string(place) + " of 2 points per place"});
    }
    Rating(30, 30, "[1, 0]", "[]");
    Reload();
    EXPECT_EQ(Formulas::CalculateRateChange(1000, 0, field), std::nullopt) << "no rating ranges";
    TeamRating(30, 30, "[]");
    Reload();
    const std::vector<std::uint64_t> team{1000};
    EXPECT_EQ(Formulas::CalculateTeamRatingDelta(false, 1000, team, team), std::nullopt) << "empty lose table";
    // Only the table for the actual outcome is needed: with the lose table empty, a win still
    // gives 30 * 0.5 = 15.
    EXPECT_EQ(Formulas::CalculateTeamRatingDelta(true, 1000, team, team), 15);
}

TEST_F(FormulasTest, TeamDeltaIsHeldOnlyStrictlyAboveTheBottom) {
    TeamRating(40, 40);
    struct Case {
        bool winner;
        std::uint64_t rating;
        std::int32_t expected;
    };
    // Equal sides give 40 / 2 = 20 either way. 2705 - 20 would be 2685, so the loss is cut to 5.
    // At 2700 the full 20 is lost, whereas the free-for-all formula gives 0 at its own bottom.
    const Case cases[] = {
        {true, 1000, 20},
        {false, 1000, -20},
        {false, 2705, -5},  // bottom + 5 losing 20
        {false, 2700, -20}, // exactly at the bottom: not held in a team match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rating " << c.rating << " winner " << c.winner);
        const std::vector<std::uint64_t> side{c.rating, c.rating};
        EXPECT_EQ(Formulas::CalculateTeamRatingDelta(c.winner, c.rating, side, side), c.expected);
    }
    // A stronger side expects more: 2 * 10^(800/400) against 2 * 10^(400/400) -> share 10/11.
    const std::vector<std::uint64_t> strong{800, 800};
    const std::vector<std::uint64_t> weak{400, 400};
    // Strength is a sum over the players, here 2 * 10^2 = 200. The weak side comes to 2 * 10^1 =
    // 20, which makes the share 200 / 220.
    EXPECT_FLOAT_EQ(Formulas::CalculateTeamStrength(strong, 400), 200.0F);
    EXPECT_EQ(Formulas::CalculateTeamRatingDelta(true, 800, strong, weak), 4); // 40 * (1 - 10/11) = 3.6
}

TEST_F(FormulasTest, NextAbilityFavoursTheLongestWaitingCardAndNeverAHandCard) {
    // -1 marks a card in hand. With nothing but hand cards there is no valid choice, and the
    // result falls back to index 0.
    const std::vector<std::int32_t> none{-1, -1, -1};
    EXPECT_EQ(Formulas::SelectNextAbility(none, 4), 0);
    // The waiting cards are at indices 3 to 5 with waits of 6, 1 and 2, so the expected order of
    // frequency is 3, 5, 4.
    const std::vector<std::int32_t> counts{-1, -1, -1, 6, 1, 2};
    const auto freq = Frequencies(counts.size(), 2000, [&] { return Formulas::SelectNextAbility(counts, 4); });
    EXPECT_EQ(freq[0] + freq[1] + freq[2], 0);
    EXPECT_GT(freq[3], freq[5]);
    EXPECT_GT(freq[5], freq[4]);
}

TEST_F(FormulasTest, GoldPriceInterpolatesOverTheThreeSmallestPacks) {
    // Prices and amounts pair up by index and need not be sorted. The packs used are 100 for 10,
    // 500 for 40 and 1000 for 70; the largest is ignored. Between packs the price is interpolated:
    // 300 costs 10 + 30 * 200 / 400 = 25. Below the first and above the third it is proportional:
    // 50 costs 5 and 2000 costs 140. Fractions round up, so 101 costs 11, and the price is at
    // least 1.
    const std::vector<std::int32_t> prices{70, 10, 40, 500};
    const std::vector<std::int32_t> amounts{1000, 100, 500, 100000};
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1},    {50, 5},     {100, 10}, {300, 25},
                                                           {750, 55}, {2000, 140}, {101, 11}, {1, 1}};
    for (const auto& [need, gems] : cases) {
        EXPECT_EQ(Formulas::GetGoldPrice(need, prices, amounts), gems) << "need " << need;
    }
    // Two packs are too few to interpolate over: 300 costs the minimum of 1 here, not the 25 found
    // with three packs.
    const std::vector<std::int32_t> twoPrices{10, 40};
    const std::vector<std::int32_t> twoAmounts{100, 500};
    EXPECT_EQ(Formulas::GetGoldPrice(300, twoPrices, twoAmounts), 1);
    // A pack of no gold gives no price: the shortfall still costs one gem, never a cast of infinity.
    const std::vector<std::int32_t> zeroAmounts{0, 500, 1000};
    const std::vector<std::int32_t> zeroPrices{10, 40, 70};
    EXPECT_EQ(Formulas::GetGoldPrice(0, zeroPrices, zeroAmounts), 1);
}

TEST_F(FormulasTest, DailyOfferRarityUsesOnlyTheFirstRaritiesAndFailsOnShortLists) {
    const std::vector<std::int32_t> counters{0, 0, 0, 0};
    // Only the first three weights take part, so the 100 at index 3 must have no effect, and the 0
    // at index 2 is never drawn. The other two share 500 draws evenly, about 250 each, which
    // leaves the limit of 150 plenty of room.
    const std::vector<float> weights{1, 1, 0, 100};
    const auto freq = Frequencies(4, 500, [&] { return *Formulas::GetCardRarityDailyOffers(3, counters, weights, 1); });
    EXPECT_EQ(freq[2] + freq[3], 0);
    EXPECT_GT(freq[0], 150);
    EXPECT_GT(freq[1], 150);
    // Five rarities are asked for, but the lists hold four.
    EXPECT_EQ(Formulas::GetCardRarityDailyOffers(5, counters, weights, 1), std::nullopt);

    // Items passed over more often are likelier: 10^((2 - 1) / 1) against 10^((0 - 1) / 1), 100 to 1.
    std::vector<DataContainers::DailyOfferData> items(2);
    items[1].UnselectCount = 2;
    // Only the difference between the counts matters to the odds: 10^(2 / 1) = 100, so the second
    // item's share is 100 / 101.
    const auto picks = Frequencies(2, 1000, [&] { return Formulas::GetIndexDailyOffers(items, {}, 1); });
    EXPECT_NEAR(picks[1] / 1000.0, 100.0 / 101.0, 0.02);
}

TEST_F(FormulasTest, LegendarySkinIsAQuarterAsLikelyAsAnEquallyWaitingOne) {
    auto rare = std::make_shared<DataContainers::Customization::SkinServerData>();
    rare->Id = "skin_rare";
    rare->Rarity = DataContainers::Customization::SkinRarity::Rare;
    auto legendary = std::make_shared<DataContainers::Customization::SkinServerData>();
    legendary->Id = "skin_legendary";
    legendary->Rarity = DataContainers::Customization::SkinRarity::Legendary;
    const std::vector<std::shared_ptr<DataContainers::Customization::SkinServerData>> skins{rare, legendary};
    const DateTime now(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    DataContainers::TimedPoolData pool;
    pool.ItemsInQueueData.emplace();
    for (const char* key : {"skin_rare", "skin_legendary"}) {
        DataContainers::TimedPoolItemData item;
        item.Key = key;
        // Both skins have waited two days, so rarity is the only thing that can tell their odds
        // apart. The pool stores inner time, hence the conversion from the UTC `now`.
        item.TimeInPool = TimeUtils::UtcToInnerTime(now.AddDays(-2));
        pool.ItemsInQueueData->push_back(item);
    }
    const auto freq =
        Frequencies(2, 5000, [&] { return Formulas::GetCustomizationOfferItemIndex(skins, pool, now, 15); });
    EXPECT_NEAR(freq[1] / 5000.0, 0.2, 0.03); // 0.25 / (1 + 0.25)
}

TEST_F(FormulasTest, QuestDrawsKeepTheirExclusionsAndTheRerolledDifficulty) {
    const DateTime now(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    DataContainers::TimedPoolData pool;
    pool.ItemsInQueueData.emplace();
    // Does two jobs: it queues the reward in the pool and returns its balance record. All rewards
    // get the same weight and waiting time, so exclusion alone decides the draw below.
    const auto reward = [&](const std::string& id) {
        DataContainers::TimedPoolItemData item;
        item.Key = id;
        item.TimeInPool = TimeUtils::UtcToInnerTime(now.AddDays(-1));
        pool.ItemsInQueueData->push_back(item);
        auto record = std::make_shared<DataContainers::DailyQuestRewardServerData>();
        record->Id = id;
        record->Weight = 1;
        return record;
    };
    const std::vector<std::shared_ptr<DataContainers::DailyQuestRewardServerData>> rewards{
        reward("reward_card_rare"), reward("reward_gold"), reward("reward_card_epic"), reward("reward_gems")};
    // "reward_card_common" is not among the candidates, yet it rules out the rare and epic card
    // rewards too: excluding one card reward excludes them all. With "reward_gems" gone as well,
    // only "reward_gold" is left, in all 300 draws.
    const std::vector<std::string> excluded{"reward_card_common", "reward_gems"};
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(Formulas::GetRandomDailyQuestReward(rewards, excluded, pool, 1, now)->Id, "reward_gold");
    }
    // Every reward excluded: the table is not a number and the first candidate comes back.
    const std::vector<std::string> all{"reward_card_rare", "reward_gold", "reward_card_epic", "reward_gems"};
    EXPECT_EQ(Formulas::GetRandomDailyQuestReward(rewards, all, pool, 1, now)->Id, "reward_card_rare");

    auto rerolled = std::make_shared<DataContainers::DailyQuestDifficultyServerData>();
    // With no candidates, the difficulty draw hands back the one being rerolled, while the quest
    // and gift draws return null.
    EXPECT_EQ(Formulas::GetRandomDailyQuestDifficulty({}, pool, 1, now, rerolled), rerolled);
    EXPECT_EQ(Formulas::GetRandomDailyQuest({}, pool, 1, now), nullptr);
    EXPECT_EQ(Formulas::GetRandomDailyGift({}, {}, pool, 1, now), nullptr);
}

TEST_F(FormulasTest, CardRewardFavoursCardsThePlayerHasLeastOfAndFailsOutsideTheBalance) {
    Card("200001", 1);
    Card("200002", 1);
    Card("200003", 0);
    UpgradeCounts("[0, 3]", "[0, 3]", "[0]", "[0]");
    Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
          "\"Omega\": [1, 1], \"FakeCardCount\": [0, 0], \"FakeNotFoundCardCount\": [0, 0]");
    DataContainers::ProfileData record;
    record.CardsIds.emplace();
    DataContainers::CardData held;
    held.Id = "200001";
    held.Level = 1;
    held.Count = 7; // 3 duplicates absorbed by level 1 + 7 held = 10
    record.CardsIds->push_back(held);
    auto cards = RegistryData::GetDataList<DataContainers::CardServerData>();
    // The missing card counts as the held mean (10), the held one too: even odds; the common card never.
    int missing = 0;
    for (int i = 0; i < 1000; ++i) {
        auto drawn = Formulas::GetRandomCardReward(cards, record, DataContainers::CardRarity::Rare);
        ASSERT_NE(drawn, nullptr);
        EXPECT_NE(drawn->Id, "200003");
        missing += drawn->Id == "200002" ? 1 : 0;
    }
    // Over 1000 even draws the standard deviation is about 0.016, so 0.06 is nearly four of them:
    // wide enough for chance, narrow enough to notice a bias.
    EXPECT_NEAR(missing / 1000.0, 0.5, 0.06);
    // The balance lists stop at Rare: an Epic draw fails rather than reading past them.
    Card("200004", 2);
    // The new card needs a reload, and the list is fetched again because `cards` was read before
    // the card existed. An Epic candidate is therefore present, and the null comes from the
    // balance: its lists have entries for indices 0 and 1, and Epic is 2.
    Reload();
    EXPECT_EQ(Formulas::GetRandomCardReward(RegistryData::GetDataList<DataContainers::CardServerData>(), record,
                                            DataContainers::CardRarity::Epic),
              nullptr);
}

} // namespace
} // namespace VT::ProfileTest
