/*
 * Tests how chests are chosen and filled. The fixtures write chest, card and controller assets as
 * JSON text, and the tests then look the types up through RegistryData or let the static
 * generators do so. The choice of a chest is checked by repeating the expected random draws from
 * the same seed, the contents by bounds, sums and sets of allowed outcomes. The generators work on
 * the fixture's playerCards, and card generation also writes drop counts into that list, so the
 * order in which cards are added matters to some tests. One test checks that making chests leaves
 * the shared random sequence undisturbed.
 */
#include "data/meta/ChestServerData.h"
#include "core/util/TimeUtils.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace VT::MetaTest {
namespace {

using DataContainers::CardData;
using DataContainers::CardItemData;
using DataContainers::CardsAcquiringParameters;
using DataContainers::ChestData;
using DataContainers::ChestServerData;
using DataContainers::ChestSource;
using DataContainers::ChestState;

constexpr const char* ChestClass = "VT.DataContainers.ChestServerData";

// The base of the chest tests: helpers that write assets and a player's card list that the
// generators receive by reference.
struct ChestTest : MetaFixture {
    std::vector<CardData> playerCards;

    // A chest type without cards unless the members say otherwise.
    void Chest(const std::string& id, const std::string& members = "") const {
        // The separating comma is written only when there are members, which keeps the JSON well
        // formed. The extra members come after the defaults, so a test may give CanContainCards
        // again with another value.
        Asset("DataContainers/Server/Chests/" + id, ChestClass,
              "\"Id\": \"" + id + "\", \"CanContainCards\": false" + (members.empty() ? "" : ", " + members));
    }
    // The types that the battle chest draw can answer with. A test that draws battle chests calls
    // this first so that the drawn identifier has a type behind it.
    void BattleChests() const {
        for (const char* id : {"400004", "400005", "400006", "400007", "400008", "400009", "400010"}) {
            Chest(id);
        }
    }
    void Controller(const std::string& members) const {
        Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData", members);
    }
    // The returned reference points into playerCards and is valid only until the next card is
    // added, because the vector may then move its elements.
    CardData& Owned(const std::string& id, int count, int level = 0) {
        CardData& card = playerCards.emplace_back();
        card.Id = id;
        card.Count = count;
        card.Level = level;
        return card;
    }
    // The three counters are separate: common walks the main cycle, epic places the epic and
    // mystical chests, legendary the legendary one. A null chest becomes "none", which equals no
    // identifier and so fails a comparison instead of crashing.
    std::string NextChestId(int seed, int common, int epic, int legendary, int level) {
        auto chest = ChestServerData::GenerateNextChest(playerCards, seed, common, epic, legendary, level,
                                                        ChestSource::BattleChests);
        return chest ? chest->Id : std::string("none");
    }
};

CardsAcquiringParameters Parameters(int count, std::vector<float> distribution) {
    CardsAcquiringParameters parameters;
    parameters.Count = count;
    parameters.PackedRarityProbabilityDistibution = std::move(distribution);
    return parameters;
}

// Several identifiers may share a kind, as the three with index 1 do. Unknown, empty and
// differently cased identifiers give -1, so the match is case sensitive. The valid indexes run
// from 0 to 12, which makes the 13 kinds.
TEST(ChestKindsTest, IdentifiersMapToKindIndexes) {
    const std::map<std::string, int> kinds = {
        {"tome_wooden", 0}, {"400001", 1},  {"400014", 1},  {"400015", 1},  {"400002", 2}, {"400004", 3},
        {"400005", 4},      {"400007", 5},  {"400006", 6},  {"400008", 7},  {"400009", 8}, {"400010", 9},
        {"400012", 10},     {"400013", 11}, {"400011", 12}, {"400003", -1}, {"", -1},      {"TOME_WOODEN", -1},
    };
    for (const auto& [id, index] : kinds) {
        EXPECT_EQ(ChestServerData::GetChestId(id), index) << id;
    }
    EXPECT_EQ(ChestServerData::GetChestTypesCount(), 13);
    EXPECT_EQ(ChestServerData::GetChestLeagueName("bronze_1"), "UI_LEAGUE_LEAGUE_TXT_BRONZE_1");
}

// The cycle is a fixed table of 240 entries: 180 + 52 + 4 + 4. The counts protect the mix, and the
// spot checks below protect the order, which counts alone would not notice.
TEST(ChestKindsTest, TheMainCycleHoldsTheGivenMix) {
    std::map<int, int> counts;
    for (auto code : ChestServerData::MainCycle) {
        ++counts[code];
    }
    EXPECT_EQ(counts, (std::map<int, int>{{1, 180}, {2, 52}, {3, 4}, {4, 4}}));
    // Spot checks of the rows: the first Giant, the first Magic and the last entries.
    EXPECT_EQ(ChestServerData::MainCycle[14], 3);
    EXPECT_EQ(ChestServerData::MainCycle[47], 4);
    EXPECT_EQ(ChestServerData::MainCycle[237], 4);
    EXPECT_EQ(ChestServerData::MainCycle[239], 1);
    EXPECT_EQ(ChestServerData::GetChestData(2), "400005");
    EXPECT_EQ(ChestServerData::GetChestData(3), "400006");
    EXPECT_EQ(ChestServerData::GetChestData(4), "400007");
    // Codes other than 2, 3 and 4 fall back to the chest of code 1, shown here with 0 and 9.
    EXPECT_EQ(ChestServerData::GetChestData(0), "400004");
    EXPECT_EQ(ChestServerData::GetChestData(9), "400004");
}

TEST_F(ChestTest, BattleChestsWalkTheMainCycleFromTheSeededOffset) {
    BattleChests();
    for (int seed : {1, 12345, -77}) {
        // The offsets, as the documented draws give them: two unit draws discarded, then one offset per
        // block of 240 counter values.
        Engine::Random::InitState(seed);
        (void)Engine::Random::value();
        (void)Engine::Random::value();
        // The integer Range excludes its upper bound, so an offset lies between 0 and 239. Both
        // offsets must be drawn before the loop, since NextChestId uses the generator too.
        const int first = Engine::Random::Range(0, 240);
        const int second = Engine::Random::Range(0, 240);
        for (int index = 0; index < 480; ++index) {
            const int offset = index < 240 ? first : second;
            // The walk wraps at the end of the table: offset 230 and counter 15 read entry 245 %
            // 240 = 5. Counter 240 starts the second block at exactly the second offset.
            const auto expected = ChestServerData::GetChestData(ChestServerData::MainCycle[(offset + index) % 240]);
            // At level 0 the epic and legendary draws do not take part, so the main cycle alone
            // decides.
            ASSERT_EQ(NextChestId(seed, index, 0, 0, 0), expected) << "seed " << seed << " counter " << index;
        }
    }
}

TEST_F(ChestTest, TheSameSeedAndCountersGiveTheSameTypeWhateverTheClock) {
    BattleChests();
    auto a = ChestServerData::GenerateNextChest(playerCards, 99, 17, 3, 4, 9, ChestSource::BattleChests);
    // Puts the generator in an unrelated state between the two calls; the second result must
    // depend on the arguments alone.
    Engine::Random::InitState(4242); // whatever the generator held before
    auto b = ChestServerData::GenerateNextChest(playerCards, 99, 17, 3, 4, 9, ChestSource::BattleChests);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Id, b->Id);
    // Only the type is repeatable. Each chest made is a separate object with its own identifier.
    EXPECT_NE(a->GUID, b->GUID);
    EXPECT_EQ(a->Source, ChestSource::BattleChests);
}

// Runs one whole block of counter values at the lowest level where each rare kind appears and at
// the level below: 6 and 5 for legendary, 3 and 2 for epic and mystical.
TEST_F(ChestTest, EachBlockOfFiveHundredHoldsOneLegendaryAndAtMostTwoEpicOrMysticalChests) {
    BattleChests();
    for (int seed : {5, 31337}) {
        int legendary = 0;
        int legendaryLow = 0;
        int epicOrMystical = 0;
        int epicLow = 0;
        for (int index = 0; index < 500; ++index) {
            // Adds a comparison, so the sum counts the matches. The epic counter stays at 0 while
            // the legendary one runs, and the other way round below.
            legendary += NextChestId(seed, 0, 0, index, 6) == "400010";
            legendaryLow += NextChestId(seed, 0, 0, index, 5) == "400010";
            const std::string id = NextChestId(seed, 0, index, 0, 3);
            epicOrMystical += id == "400009" || id == "400008";
            const std::string low = NextChestId(seed, 0, index, 0, 2);
            epicLow += low == "400009" || low == "400008";
        }
        EXPECT_EQ(legendary, 1) << seed;
        EXPECT_EQ(legendaryLow, 0) << seed;
        // The epic and mystical positions are drawn independently and may coincide. One chest then
        // takes the place of two, which is why the count may be 1.
        EXPECT_GE(epicOrMystical, 1) << seed;
        EXPECT_LE(epicOrMystical, 2) << seed;
        EXPECT_EQ(epicLow, 0) << seed;
    }
}

// Covers 1000 counter values, two whole blocks, so that the change to the second offset at counter
// 500 is checked as well.
TEST_F(ChestTest, RareChestPositionsFollowTheSeededDrawsBlockByBlock) {
    BattleChests();
    for (int seed : {5, 31337}) {
        // The documented draws: an offset per block of 500 counter values, then the positions drawn from a
        // generator seeded with that offset (legendary: one; epic and mystical: one float discarded first,
        // then the mystical position, then the epic one).
        auto offsets = [seed](bool discard) {
            // Reseeds on each call, so both offset lists start from the same sequence; the epic
            // list starts one float later.
            Engine::Random::InitState(seed);
            if (discard) {
                (void)Engine::Random::value();
            }
            const int first = Engine::Random::Range(0, 500);
            const int second = Engine::Random::Range(0, 500);
            return std::vector<int>{first, second};
        };
        const auto legendaryOffsets = offsets(false);
        const auto epicOffsets = offsets(true);
        for (int index = 0; index < 1000; ++index) {
            const int block = index / 500;
            // Seeding again with the block's offset gives the same position for each counter in
            // the block. Without it the position would move from one counter to the next.
            Engine::Random::InitState(legendaryOffsets[block]);
            const int legendaryAt = Engine::Random::Range(0, 500);
            // With offset 480 and position 30, counter 50 gets the legendary chest: (50 + 480) %
            // 500 = 30. The sum passes through each position once in a block, hence one such chest
            // per block.
            const bool legendary = (index + legendaryOffsets[block]) % 500 == legendaryAt;
            ASSERT_EQ(NextChestId(seed, 0, 0, index, 6) == "400010", legendary) << seed << " " << index;

            Engine::Random::InitState(epicOffsets[block]);
            const int mysticalAt = Engine::Random::Range(0, 500);
            const int epicAt = Engine::Random::Range(0, 500);
            const int position = (index + epicOffsets[block]) % 500;
            // Epic is tested first and so wins when both positions are equal.
            const std::string expected = position == epicAt ? "400009" : position == mysticalAt ? "400008" : "";
            const std::string id = NextChestId(seed, 0, index, 0, 3);
            ASSERT_EQ(id == "400009" || id == "400008" ? id : "", expected) << seed << " " << index;
        }
    }
}

// The whole part of an expectation is certain, and only the fraction is left to chance. The seeds
// 0 to 199 vary the draws while keeping each failure repeatable.
TEST(CardsAcquiringParametersTest, CountsPerRarityEndAtTheExpectationOrOneAbove) {
    // Rarity 1 has no fractional part: it ends at exactly 2. Rarities 2 and 3 end at 0 or 1.
    const auto parameters = Parameters(5, {1.5F, 2.0F, 0.5F, 0.5F});
    for (int seed = 0; seed < 200; ++seed) {
        Engine::Random::InitState(seed);
        // The argument holds the extra drops the player has had so far, by rarity. It may change
        // which rarity gets the fraction, but not the limits checked below.
        const auto counts = parameters.GenerateCountOverRarities({0, 3, 1, 0});
        ASSERT_EQ(counts.size(), 4U);
        EXPECT_EQ(counts[1], 2) << seed;
        EXPECT_GE(counts[2], 0);
        EXPECT_LE(counts[2], 1);
        EXPECT_LE(counts[3], 1);
        // The total must be met exactly. Rarity 1 takes 2 and the last two take at most 1 each, so
        // Common ends with 1 to 3 of the five cards.
        EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3], 5) << seed;
    }
}

TEST(CardsAcquiringParametersTest, CommonTakesWhatTheOtherRaritiesMayNotHave) {
    // Rare takes the first drawn card (reaching 2, above 1.5); the three after it fall through to Common.
    Engine::Random::InitState(7);
    // Rare starts with its whole part, 1, which leaves four cards to draw: 1 + 1 for Rare and 3
    // for Common make the five.
    EXPECT_EQ(Parameters(5, {0.0F, 1.5F, 0.0F, 0.0F}).GenerateCountOverRarities({0, 0, 0, 0}),
              (std::vector<int>{3, 2, 0, 0}));
    // Whole expectations only: no draws at all.
    EXPECT_EQ(Parameters(3, {1.0F, 2.0F, 0.0F, 0.0F}).GenerateCountOverRarities({0, 0, 0, 0}),
              (std::vector<int>{1, 2, 0, 0}));
    // The expectations add up to 3, which suits a count of 3 but exceeds 2. The last set has only
    // two entries, one of them negative, and is refused although its sum, 0.5, is far below 9.
    EXPECT_TRUE(Parameters(3, {1.0F, 2.0F, 0.0F, 0.0F}).IsValid());
    EXPECT_FALSE(Parameters(2, {1.0F, 2.0F, 0.0F, 0.0F}).IsValid());
    EXPECT_FALSE(Parameters(9, {1.0F, -0.5F}).IsValid());
}

TEST(CardsAcquiringParametersTest, ExtraDropsSoFarTiltTheDrawAway) {
    // Rare and Epic each expect half a card; a player who had many Rare extras gets the Epic one more often.
    const auto parameters = Parameters(1, {0.0F, 0.5F, 0.5F, 0.0F});
    int rare = 0;
    int epic = 0;
    for (int seed = 0; seed < 400; ++seed) {
        Engine::Random::InitState(seed);
        // Six earlier Rare extras against none for Epic. With equal expectations, this history is
        // the only thing that can favour Epic.
        const auto counts = parameters.GenerateCountOverRarities({0, 6, 0, 0});
        rare += counts[1];
        epic += counts[2];
    }
    // Compares totals over 400 seeds, since a single draw may still give Rare. The fixed seeds
    // make the totals the same in each run.
    EXPECT_GT(epic, 3 * rare);
}

TEST_F(ChestTest, DistinctCardsFallThroughToCommonAndAreCappedByThePool) {
    // Equal minimum and maximum fix the wanted number of distinct cards at three, so the only
    // randomness left is which rarity gets them.
    Chest("c", "\"CardsIdsAmountMinimum\": 3, \"CardsIdsAmountMaximum\": 3");
    const auto type = RegistryData::GetDataById<ChestServerData>("c");
    ASSERT_TRUE(type);
    // Two Rare and one Epic card, three distinct cards wanted: the third is Rare (weight 1/3) or, by the
    // shortfall of the weights, Common.
    std::set<std::vector<int>> seen;
    for (int seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        // The first list is the number of cards per rarity, the second the number of different
        // cards the pool offers. Five of each rarity is more than can be used, so the pool sets no
        // limit here.
        const auto types = type->CalculateTypesCountOverRarities({0, 2, 1, 0}, {5, 5, 5, 5});
        seen.insert(std::vector<int>(types.begin(), types.end()));
    }
    // Comparing whole sets demands that both outcomes occur and that no other does. Epic stays at
    // 1 because it has a single card; Common may get a distinct card although it was given no
    // cards.
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 2, 1, 0}, {1, 1, 1, 0}}));
    // The pool caps the distinct cards of each rarity.
    Engine::Random::InitState(1);
    // The pool holds one Rare card and nothing else, so the result stays below the three distinct
    // cards wanted.
    const auto capped = type->CalculateTypesCountOverRarities({0, 2, 1, 0}, {0, 1, 0, 0});
    EXPECT_EQ(std::vector<int>(capped.begin(), capped.end()), (std::vector<int>{0, 1, 0, 0}));
}

TEST(ChestCardStepsTest, SharesSumToTheRarityCountBeforeTheFinalFix) {
    for (int seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        // The first list is the cards per rarity, the second the distinct cards they are split
        // over. Rarity 1, for example, splits 7 copies over 3 cards, with at least one copy each.
        const auto shares = ChestServerData::GenerateCardsCountOverCardType({0, 7, 3, 1}, {0, 3, 2, 1});
        EXPECT_TRUE(shares[0].empty());
        ASSERT_EQ(shares[1].size(), 3U);
        EXPECT_EQ(shares[1][0] + shares[1][1] + shares[1][2], 7);
        EXPECT_EQ(shares[2][0] + shares[2][1], 3);
        EXPECT_EQ(shares[3], (std::vector<int>{1}));
        for (int share : shares[1]) {
            EXPECT_GE(share, 1);
        }
    }
    // Common cards the parameters did not expect: the first largest share takes the surplus, below zero.
    Engine::Random::InitState(3);
    // Common has 0 copies for 3 cards. One copy each makes 3, which is 3 too many, so the first
    // share becomes 1 - 3 = -2 and the sum is 0 again. The cards that GenerateCards returns must
    // still have at least one copy, as ChestCardsTest checks.
    const auto surplus = ChestServerData::GenerateCardsCountOverCardType({0, 1, 0, 0}, {3, 1, 0, 0});
    EXPECT_EQ(surplus[0], (std::vector<int>{-2, 1, 1}));
    EXPECT_EQ(surplus[1], (std::vector<int>{1}));
}

TEST(ChestCardStepsTest, ExtraDropRaritiesRepeatEachRarityByItsSurplus) {
    const auto parameters = Parameters(6, {1.5F, 2.5F, 0.5F, 0.0F});
    EXPECT_EQ(ChestServerData::CalculateDroppedRarities({2, 3, 1, 0}, parameters), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ChestServerData::CalculateDroppedRarities({3, 2, 0, 0}, parameters), (std::vector<int>{0, 0}));
}

// A full setting for card generation: a controller, upgrade counts, a pool with cards that must
// not be drawn, and one chest type that uses them.
struct ChestCardsTest : ChestTest {
    ChestCardsTest() {
        Controller("\"Omega\": [2, 2, 2, 2], \"FakeCardCount\": [1, 1, 1, 1], \"FakeNotFoundCardCount\": [0, 0, 0, 0], "
                   "\"Omega_P\": [2, 2, 2, 2], \"FakeCardCount_P\": [1, 1, 1, 1], "
                   "\"FakeNotFoundCardCount_P\": [0, 0, 0, 0]");
        UpgradeCounts("[1, 2, 4]", "[1, 2, 4]", "[1, 2]", "[1]");
        for (int i = 0; i < 6; ++i) {
            Card("common" + std::to_string(i), 0);
        }
        for (int i = 0; i < 4; ++i) {
            Card("rare" + std::to_string(i), 1);
        }
        Card("epic0", 2);
        Card("epic1", 2);
        Card("legendary0", 3);
        // Three cards that must stay out of chests, each for a different reason. The player owns
        // "hidden" below, which must not bring it back into the pool.
        Card("hidden", 0, 0, "\"Hide\": true");
        Card("soon", 0, 0, "\"IsComingSoon\": true");
        Card("shop", 0, 0, "\"Usage\": 2");
        // Both cards belong to a later league than the level 0 used by the tests. The one not
        // owned is excluded, while the owned one is left out of the excluded set and may be drawn.
        Card("later", 1, 5);
        Card("later-owned", 1, 5);
        // The order of these calls matters, because a test reads the entries by position: 0 is
        // "later-owned", 1 is "common0", 2 is "hidden".
        Owned("later-owned", 2);
        Owned("common0", 4, 1);
        Owned("hidden", 3);
        // Rare and Epic expect 3.5 and 2.5 cards, and up to six distinct cards (the fall-through to Common
        // then happens often).
        Chest("400004", "\"CanContainCards\": true, \"CardsIdsAmountMinimum\": 6, \"CardsIdsAmountMaximum\": 6, "
                        "\"CardsAquiringParametersPerLevel\": [{\"Count\": 6, "
                        "\"PackedRarityProbabilityDistibution\": [0, 3.5, 2.5, 0]}]");
    }
};

// Checks rules that hold for any draw, over many rounds. playerCards is kept between the rounds,
// so later rounds also run with the drop counts left by earlier ones.
TEST_F(ChestCardsTest, ChestCardsComeFromTheChestPoolOnceEachWithAtLeastOneCopy) {
    const auto type = RegistryData::GetDataById<ChestServerData>("400004");
    ASSERT_TRUE(type);
    const std::set<std::string> excluded = {"hidden", "soon", "shop", "later"};
    int commons = 0;
    for (int round = 0; round < 60; ++round) {
        const auto cards = type->GenerateCards(playerCards, 0);
        ASSERT_FALSE(cards.empty());
        std::set<std::string> ids;
        int rareDrops = 0;
        for (const CardItemData& card : cards) {
            EXPECT_GE(card.Count, 1) << card.Id;
            EXPECT_FALSE(excluded.count(card.Id)) << card.Id;
            // The insertion fails for an identifier already in the set, which shows a card listed
            // twice in one chest.
            EXPECT_TRUE(ids.insert(card.Id).second) << "twice: " << card.Id;
            rareDrops += card.ContainsRare;
            // True when the identifier starts with "common". The sum runs over all rounds, since a
            // single chest may have no Common card.
            commons += card.Id.rfind("common", 0) == 0;
        }
        // Rare and Epic each go at most one over their whole expectation.
        EXPECT_LE(rareDrops, 2);
    }
    // The chest expects 0 Common cards, so whatever is counted here can only come from the
    // fall-through.
    EXPECT_GT(commons, 0); // the distinct-card target put unexpected Common cards in
}

TEST_F(ChestCardsTest, TheChestKindsDropCountsAreLengthenedForKnownKindsOnly) {
    const auto silver = RegistryData::GetDataById<ChestServerData>("400004");
    ASSERT_TRUE(silver);
    (void)silver->GenerateCards(playerCards, 0);
    // Silver is kind 3: its entry exists now; a card that is no chest candidate is left alone.
    ASSERT_TRUE(playerCards[1].RandomCardsDropped);
    // The list grows just far enough to hold kind 3: four entries, indexes 0 to 3. Entry 2 of
    // playerCards is the hidden card, which is no candidate and keeps its null list.
    EXPECT_EQ(*playerCards[1].RandomCardsDropped, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(playerCards[2].RandomCardsDropped);

    Chest("tome_wooden", "\"CanContainCards\": true, \"CardsAquiringParametersPerLevel\": [{\"Count\": 1, "
                         "\"PackedRarityProbabilityDistibution\": [1, 0, 0, 0]}]");
    // The wooden type was written after the registry had already been used above, so the registry
    // is loaded again before the lookup.
    RegistryData::LoadOnlyMenuObjects();
    const auto wooden = RegistryData::GetDataById<ChestServerData>("tome_wooden");
    ASSERT_TRUE(wooden);
    CardData fresh;
    fresh.Id = "common1";
    fresh.Count = 1;
    // A separate list with a card whose drop counts have never been set, so that the chest opened
    // above cannot have touched it.
    std::vector<CardData> mine{fresh};
    const auto cards = wooden->GenerateCards(mine, 0);
    ASSERT_EQ(cards.size(), 1U);
    EXPECT_FALSE(mine[0].RandomCardsDropped); // kind 0 reads no drop counts
}

TEST_F(ChestCardsTest, WithoutBalanceOrParametersAChestGetsNoCardsAndSaysWhy) {
    // The type may contain cards but has no parameters for any level. The result is an empty list
    // and an error in the log.
    Chest("400005", "\"CanContainCards\": true");
    RegistryData::LoadOnlyMenuObjects();
    Engine::LogCapture log;
    EXPECT_TRUE(RegistryData::GetDataById<ChestServerData>("400005")->GenerateCards(playerCards, 0).empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no card parameters"));
}

TEST_F(ChestTest, AStandardChestIsFilledFromItsType) {
    // Soft and hard currency both have a spread, so the checks use bounds over many rounds. A hard
    // currency probability of 1 makes gems certain.
    Chest("gold", "\"Assembled\": true, \"UnlockingDuration\": 7200, \"SoftCurrencyAmountPerLevel\": [100, 200], "
                  "\"SoftCurrencyAmountDeviationPercentage\": 0.1, \"SoftCurrencyAmountDeviationCount\": 3, "
                  "\"HardCurrencyContainProbability\": 1, \"HardCurrencyAmountPerLevel\": [5], "
                  "\"HardCurrencyAmountDeviationCount\": {\"x\": 1, \"y\": 2}");
    // Leaves the other members at their defaults, which shows what a type gets without Assembled,
    // an unlocking time or a gem probability.
    Chest("plain", "\"CanContainSoftCurrency\": false");
    const auto gold = RegistryData::GetDataById<ChestServerData>("gold");
    ASSERT_TRUE(gold);
    for (int round = 0; round < 50; ++round) {
        const ChestData chest = gold->GetStandardChest(playerCards, 4, ChestSource::TrophyRoad);
        EXPECT_EQ(chest.Id, "gold");
        EXPECT_EQ(chest.Level, 4);
        // The length of a GUID in text form: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(chest.GUID.size(), 36U);
        EXPECT_EQ(chest.Source, ChestSource::TrophyRoad);
        EXPECT_EQ(chest.ChestIndex, -1);
        EXPECT_EQ(chest.State, ChestState::NotAcquired);
        // An assembled type skips the NotAssembled state, so the chest becomes ready to acquire at
        // the moment it is received.
        EXPECT_EQ(chest.NotAcquiredAt, chest.ReceivedAt);
        const double unlocking =
            (TimeUtils::InnerTimeToUtc(chest.UnlockedAt) - TimeUtils::InnerTimeToUtc(chest.ReceivedAt)).TotalSeconds();
        // The time strings are converted back before subtracting; the tolerance of one second
        // allows for rounding in the text form.
        EXPECT_NEAR(unlocking, 7200, 1);
        // Level 4 reads the last entry: 200 +- 10% +- 3 gold; 5 gems + 1 or 2.
        EXPECT_GE(chest.SoftCurrencyAmount, 200 - 20 - 3);
        EXPECT_LE(chest.SoftCurrencyAmount, 200 + 20 + 3);
        EXPECT_GE(chest.HardCurrencyAmount, 6);
        EXPECT_LE(chest.HardCurrencyAmount, 7);
        // A type without cards leaves the list null, which differs from an empty list.
        EXPECT_FALSE(chest.Cards);
    }
    const ChestData plain =
        RegistryData::GetDataById<ChestServerData>("plain")->GetStandardChest(playerCards, 0, ChestSource::Unknown);
    EXPECT_EQ(plain.State, ChestState::NotAssembled);
    EXPECT_TRUE(plain.NotAcquiredAt.empty());
    EXPECT_EQ(plain.SoftCurrencyAmount, 0);
    EXPECT_EQ(plain.HardCurrencyAmount, 0); // no probability, no gems
    // Without an UnlockingDuration the chest takes the default of one hour.
    EXPECT_NEAR(
        (TimeUtils::InnerTimeToUtc(plain.UnlockedAt) - TimeUtils::InnerTimeToUtc(plain.ReceivedAt)).TotalSeconds(),
        3600, 1);
}

TEST_F(ChestTest, ScriptedFirstChestsHaveFixedContents) {
    Chest("400014");
    Chest("400015");
    Card("200002", 0);
    Card("epicA", 2, 0);
    Card("epicB", 2, 1);                   // a later league
    Card("epicC", 2, 0, "\"Hide\": true"); // hidden
    // Repeated because part of the second chest is random, while the first must come out the same
    // each time.
    for (int round = 0; round < 5; ++round) {
        auto first = ChestServerData::GenerateFirstTutorialTome(playerCards, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Id, "400014");
        EXPECT_EQ(first->State, ChestState::NotAcquired);
        EXPECT_EQ(first->NotAcquiredAt, first->ReceivedAt);
        EXPECT_EQ(first->SoftCurrencyAmount, 15);
        ASSERT_TRUE(first->Cards);
        std::vector<std::pair<std::string, int>> cards;
        for (const auto& card : *first->Cards) {
            cards.emplace_back(card.Id, card.Count);
        }
        // Compares identifiers, counts and order in one step.
        EXPECT_EQ(cards, (std::vector<std::pair<std::string, int>>{{"200002", 2}, {"200005", 1}, {"200010", 1}}));

        auto epic = ChestServerData::GenerateStartChestWithEpicCard(playerCards, 0);
        ASSERT_TRUE(epic && epic->Cards);
        EXPECT_EQ(epic->Id, "400015");
        EXPECT_EQ(epic->SoftCurrencyAmount, 15);
        ASSERT_EQ(epic->Cards->size(), 2U);
        const std::string firstId = (*epic->Cards)[0].Id;
        // The first card is drawn from three fixed candidates. The second comes from the Epic
        // pool, where only "epicA" is left: "epicB" is from league 1, above the level 0 passed,
        // and "epicC" is hidden.
        EXPECT_TRUE(firstId == "200002" || firstId == "200003" || firstId == "200011") << firstId;
        EXPECT_EQ((*epic->Cards)[0].Count, 2);
        EXPECT_EQ((*epic->Cards)[1].Id, "epicA");
        EXPECT_EQ((*epic->Cards)[1].Count, 1);
    }
}

TEST_F(ChestTest, StartQuestGiftFreeAndStartChestsTakeTheirTypesAndSources) {
    BattleChests();
    Chest("400001");
    Chest("gift");
    // Passed by reference and raised by one with each chest made. Its value selects the type: 0
    // gives "400005", 1 and 2 give "400006".
    std::uint8_t questChests = 0;
    const std::vector<std::string> expected = {"400005", "400006", "400006"};
    for (const std::string& id : expected) {
        auto chest = ChestServerData::GenerateStartQuestChest(playerCards, questChests, 0);
        ASSERT_TRUE(chest);
        EXPECT_EQ(chest->Id, id);
        EXPECT_EQ(chest->Source, ChestSource::Quests);
    }
    EXPECT_EQ(questChests, 3);

    auto gift = ChestServerData::GenerateGiftChest(playerCards, "gift", 0);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->Source, ChestSource::DailyGifts);
    auto free = ChestServerData::GenerateFreeTome(playerCards, 10, 2, 0);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->Id, "400001");
    EXPECT_EQ(free->Source, ChestSource::Unknown);

    // Start chests read the main cycle directly from entry 0, without the seeded offset that
    // battle chests add.
    for (int start = 0; start < 10; ++start) {
        auto chest = ChestServerData::GenerateStartChest(playerCards, start, 0);
        ASSERT_TRUE(chest);
        EXPECT_EQ(chest->Id, ChestServerData::GetChestData(ChestServerData::MainCycle[start]));
        EXPECT_EQ(chest->Source, ChestSource::BattleChests);
    }

    Engine::LogCapture log;
    EXPECT_FALSE(ChestServerData::GenerateGiftChest(playerCards, "missing", 0));
    // The table ends at entry 239, so 240 is the first number past it. This call and the one above
    // return null and log one error each.
    EXPECT_FALSE(ChestServerData::GenerateStartChest(playerCards, 240, 0));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2U);
}

// Chests are drawn in the local host's world too: its match goes on with the sequence of its own seed.
TEST_F(ChestTest, DrawingAChestLeavesTheWorldsSeededSequenceAsItWas) {
    BattleChests();
    Chest("400001");
    Chest("400015");
    Chest("gift");
    Chest("qa", "\"IsDailyQuestReward\": true, \"CountInQuestCycle\": 2");
    Card("epicA", 2, 0);
    const auto draws = [](int count) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(Engine::Random::value());
        }
        return values;
    };
    Engine::Random::InitState(77);
    // The reference: four draws in a row with nothing between them.
    const std::vector<float> unbroken = draws(4);

    Engine::Random::InitState(77);
    // Takes the first two draws, makes the chests, and then takes the other two. The generators
    // seed the shared generator for their own draws, so each must put the earlier state back for
    // draws three and four to match.
    std::vector<float> sequence = draws(2);
    std::uint8_t questChests = 0;
    std::int32_t questSeed = 5;
    std::int32_t questIndex = 0;
    EXPECT_TRUE(ChestServerData::GenerateNextChest(playerCards, 3, 1, 0, 0, 0, ChestSource::BattleChests));
    EXPECT_TRUE(ChestServerData::GenerateStartChest(playerCards, 0, 0));
    EXPECT_TRUE(ChestServerData::GenerateFreeTome(playerCards, 10, 2, 0));
    EXPECT_TRUE(ChestServerData::GenerateGiftChest(playerCards, "gift", 0));
    EXPECT_TRUE(ChestServerData::GenerateStartQuestChest(playerCards, questChests, 0));
    EXPECT_TRUE(ChestServerData::GenerateStartChestWithEpicCard(playerCards, 0));
    EXPECT_TRUE(ChestServerData::GenerateNextQuestChest(playerCards, questSeed, questIndex, 10, false));
    // The two methods called directly on a type must keep the sequence as well, not only the
    // static generators.
    const auto gift = RegistryData::GetDataById<ChestServerData>("gift");
    ASSERT_TRUE(gift);
    (void)gift->GetStandardChest(playerCards, 0, ChestSource::DailyGifts);
    (void)gift->GenerateCards(playerCards, 0);
    const std::vector<float> rest = draws(2);
    sequence.insert(sequence.end(), rest.begin(), rest.end());
    // Exact equality is right for these floats, since an undisturbed generator repeats the same
    // values bit for bit.
    EXPECT_EQ(sequence, unbroken);
}

// A quest cycle of three entries: "qa" twice and "qb" once. "other" has a count but is not a daily
// quest reward, so it must not appear. "qb" needs stage 4, which lets the tests include or exclude
// it by the stage they pass.
struct QuestChestTest : ChestTest {
    QuestChestTest() {
        Chest("qa", "\"IsDailyQuestReward\": true, \"CountInQuestCycle\": 2, \"FriendlyName\": \"TOME_A\"");
        Chest("qb", "\"IsDailyQuestReward\": true, \"CountInQuestCycle\": 1, \"FriendlyName\": \"TOME_B\", "
                    "\"QuestMinLeagueStageId\": 4");
        Chest("other", "\"CountInQuestCycle\": 5");
        Localize("\"TOME_A\": \"Tome A\", \"TOME_B\": \"Tome B\"");
    }
};

TEST_F(QuestChestTest, ACycleGivesEachQuestChestItsCountThenStartsOverWithANewSeed) {
    int seed = 2024;
    int index = 0;
    std::multiset<std::string> given;
    for (int i = 0; i < 3; ++i) {
        // Seed and index are passed by reference and carry the place in the cycle from call to
        // call. Stage 10 lets both types through.
        auto chest = ChestServerData::GenerateNextQuestChest(playerCards, seed, index, 10, false);
        ASSERT_TRUE(chest);
        EXPECT_EQ(chest->Source, ChestSource::Quests);
        // Collected without regard to order, because the seed decides the order and only the
        // counts are fixed.
        given.insert(chest->Id);
        if (i < 2) {
            EXPECT_EQ(seed, 2024);
            EXPECT_EQ(index, i + 1);
        }
    }
    EXPECT_EQ(given, (std::multiset<std::string>{"qa", "qa", "qb"}));
    // Exhausted at the last entry: a new seed, from index 0 again.
    EXPECT_NE(seed, 2024);
    EXPECT_EQ(index, 0);

    // The same seed and index give the same chest.
    int seedA = 77;
    int indexA = 1;
    int seedB = 77;
    int indexB = 1;
    // Starting at index 1 works without drawing entry 0 first, so the seed and index alone
    // determine the chest.
    EXPECT_EQ(ChestServerData::GenerateNextQuestChest(playerCards, seedA, indexA, 10, false)->Id,
              ChestServerData::GenerateNextQuestChest(playerCards, seedB, indexB, 10, false)->Id);
    EXPECT_EQ(indexA, indexB);
}

TEST_F(QuestChestTest, ChestsAboveTheStageAreSkippedWithLogsWhenAsked) {
    int seed = 5;
    int index = 0;
    Engine::LogCapture log;
    std::multiset<std::string> given;
    // A cycle holds only two "qa", so four chests at stage 3 must pass "qb" at least once and run
    // into a second cycle. This makes the skip and the end of the cycle appear in the log for any
    // seed.
    for (int i = 0; i < 4; ++i) {
        auto chest = ChestServerData::GenerateNextQuestChest(playerCards, seed, index, 3, true);
        ASSERT_TRUE(chest);
        given.insert(chest->Id);
    }
    EXPECT_EQ(given.count("qb"), 0U);
    // The log shows the localized friendly names, so these checks also depend on the texts set by
    // the fixture.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SKIP: Tome B"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NEW TOME: Tome A"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CYCLE ENDED"));

    // Nothing qualifies at all: no chest, and a clear error.
    Chest("qa", "\"IsDailyQuestReward\": true, \"CountInQuestCycle\": 2, \"QuestMinLeagueStageId\": 9");
    // "qa" is written again under its old path. Loaded resources are dropped first so that the
    // reload reads the new text with stage 9.
    Engine::Resources::UnloadAll();
    RegistryData::LoadOnlyMenuObjects();
    log.Clear();
    // At stage 3 neither type qualifies, as "qa" now needs 9 and "qb" needs 4. The search must end
    // with null instead of starting new cycles forever.
    EXPECT_FALSE(ChestServerData::GenerateNextQuestChest(playerCards, seed, index, 3, false));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No quest chest type qualifies"));
}

} // namespace
} // namespace VT::MetaTest
