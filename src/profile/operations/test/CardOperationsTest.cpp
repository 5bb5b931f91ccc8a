/*
 * Runs the card and deck requests against an in-memory profile and reads the profile back to check
 * them. A test fills record, sets the request's fields and callbacks, and hands both to
 * engine.Run, whose bool tells whether the request went through. Prices and level steps come from
 * the balance assets that the fixture constructor registers, so the expected numbers follow from
 * those tables. Callbacks carry the reason for a refusal, while log gathers the currency lines,
 * which let a test see what was charged or credited and in what order.
 */
#include "profile/operations/CardOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;

// GoogleTest builds a new fixture object for each test, so record, engine and log start fresh
// there. Only the loops over case tables have to reset them by hand.
struct CardOperationsTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::CurrencyLog log;
    ProfileData record;

    CardOperationsTest() {
        Card("200002", 0);
        // Common cards: levels 0 to 3; reaching level 2 takes 4 copies and 50 gold and grants 30 experience.
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              "\"CommonCount\": [0, 2, 4, 10], \"CommonGold\": [0, 20, 50, 100], \"CommonExp\": [0, 10, 30, 60]");
        Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
              "\"LevelupExperience\": [0, 20, 100, 150, 200]");
    }
    // Calling emplace on the optional list replaces it, so the record owns exactly this one card
    // afterwards. A second call would drop the first card instead of adding to it.
    void Own(const std::string& id, int level, int count) {
        auto& card = record.CardsIds.emplace().emplace_back();
        card.Id = id;
        card.Level = level;
        card.Count = count;
    }
    // Gives the ids c0, c1 and so on. They match none of the card ids used elsewhere in these
    // tests, so a kept deck can be told from one refilled with the default cards.
    static std::vector<std::string> Deck(int size) {
        std::vector<std::string> cards;
        for (int i = 0; i < size; ++i) {
            cards.push_back("c" + std::to_string(i));
        }
        return cards;
    }
};

TEST_F(CardOperationsTest, UpgradeChecksInOrderAndTellsTheScreenWhy) {
    struct Case {
        int level; // -1: not owned
        int count;
        int gold;
        std::string reason;
        std::vector<int> needGold;
    };
    // The third row has 3 of the 4 copies level 2 takes. The last row has the copies but 45 of the
    // 50 gold, so the gold callback gets the price 50 and the missing 5 while the reason stays
    // empty. In the second row neither 50 copies nor 1000 gold helps, because level 3 is the last
    // entry of the tables.
    const Case cases[] = {
        {-1, 0, 1000, PlayerUpgradeCardRequest::NeedDuplicate, {}},
        {3, 50, 1000, PlayerUpgradeCardRequest::NeedMaxLevel, {}},
        {1, 3, 1000, PlayerUpgradeCardRequest::NeedDuplicate, {}},
        {1, 4, 45, "", {50, 5}},
    };
    for (const Case& test : cases) {
        record = ProfileData();
        record.Monet = test.gold;
        if (test.level >= 0) {
            Own("200002", test.level, test.count);
        }
        PlayerUpgradeCardRequest upgrade;
        upgrade.CardId = "200002";
        std::string reason;
        std::vector<int> needGold;
        // The maximum level is reported through this same callback, told apart only by its key.
        upgrade.OnNeedDuplicate = [&reason](const std::string& key) { reason = key; };
        upgrade.OnNeedGold = [&needGold](int price, int missing) { needGold = {price, missing}; };
        EXPECT_FALSE(engine.Run(upgrade, record)) << test.level;
        EXPECT_EQ(reason, test.reason);
        EXPECT_EQ(needGold, test.needGold);
        // A refused upgrade must leave the gold as it was.
        EXPECT_EQ(record.Monet, test.gold);
    }
}

// Level 1 to 2 uses index 2 of the tables: 6 - 4 leaves 2 copies and 70 - 50 leaves 20 gold. The
// player's 80 + 30 experience makes 110, which passes 100 and carries 10 over into level 2.
TEST_F(CardOperationsTest, UpgradePaysTheNextLevelsCopiesAndGoldAndGrantsItsExperience) {
    Own("200002", 1, 6);
    record.Monet = 70;
    record.Level = 1;
    record.Experience = 80;
    PlayerUpgradeCardRequest upgrade;
    upgrade.CardId = "200002";
    std::vector<int> started;
    upgrade.OnUpgradeStart = [&started](const std::string&, int level, int experience) {
        started = {level, experience};
    };
    ASSERT_TRUE(engine.Run(upgrade, record));
    const auto& card = (*record.CardsIds)[0];
    EXPECT_EQ(card.Level, 2);
    EXPECT_EQ(card.Count, 2);
    EXPECT_EQ(record.Monet, 20);
    // The start callback receives the level before the upgrade, 1, together with the 30 experience
    // it grants.
    EXPECT_EQ(started, (std::vector<int>{1, 30}));
    EXPECT_EQ(record.Level, 2) << "80 + 30 passes the 100 of level 2";
    EXPECT_EQ(record.Experience, 10);
    // The amount comes first and the balance before the payment second. Gold is logged ahead of
    // the copies, and the comparison depends on that order.
    EXPECT_EQ(log.values,
              (std::vector<std::string>{"100001 spent 50 70 200002 collection", "200002 spent 4 6 200002 collection"}));
}

TEST_F(CardOperationsTest, ExactlyTheCopiesAndGoldNeededAreEnough) {
    Own("200002", 1, 4);
    record.Monet = 50;
    PlayerUpgradeCardRequest upgrade;
    upgrade.CardId = "200002";
    // Both refusal callbacks share this flag, so one check proves that neither ran.
    bool needed = false;
    upgrade.OnNeedGold = [&needed](int, int) { needed = true; };
    upgrade.OnNeedDuplicate = [&needed](const std::string&) { needed = true; };
    ASSERT_TRUE(engine.Run(upgrade, record));
    EXPECT_FALSE(needed);
    // A card whose copies are used up stays in the list with a count of 0, because the entry also
    // holds its level.
    ASSERT_EQ(record.CardsIds->size(), 1U);
    EXPECT_EQ((*record.CardsIds)[0].Level, 2);
    EXPECT_EQ((*record.CardsIds)[0].Count, 0);
    EXPECT_EQ(record.Monet, 0);
}

TEST_F(CardOperationsTest, CopiesAreAddedToAnOwnedCardOrMakeANewOne) {
    PlayerAddManyCardsRequest add;
    add.CardId = "200005";
    // A request for no copies is refused and must not create a card; the later size check would
    // count one.
    add.Count = 0;
    EXPECT_FALSE(engine.Run(add, record));
    add.Count = 3;
    ASSERT_TRUE(engine.Run(add, record));
    ASSERT_EQ(record.CardsIds->size(), 1U);
    EXPECT_TRUE((*record.CardsIds)[0].IsNew);
    EXPECT_EQ((*record.CardsIds)[0].Level, 0);
    EXPECT_EQ((*record.CardsIds)[0].GUID.size(), 36U);
    (*record.CardsIds)[0].Count = 2147483646;
    // The same request runs again for 3 more copies. 2147483646 + 3 would overflow a 32-bit int,
    // so the count has to stop at 2147483647.
    ASSERT_TRUE(engine.Run(add, record));
    EXPECT_EQ((*record.CardsIds)[0].Count, 2147483647) << "held within the int range";

    PlayerChangeCardCountRequest set;
    set.CardId = "200099";
    set.Count = 1;
    EXPECT_FALSE(engine.Run(set, record)) << "not owned";
    CollectionChangeCardStatusRequest seen;
    seen.CardId = "200005";
    EXPECT_TRUE(engine.Run(seen, record));
    EXPECT_FALSE((*record.CardsIds)[0].IsNew);
}

TEST_F(CardOperationsTest, ExcessCopiesAreTakenDownToTheMaximumAndPaidOnceAtTheCardPrice) {
    // A common card at level 0 holds 20 copies at most (4 above the 16 its levels take); a copy sells for 5.
    Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
          "\"CommonCount\": [0, 2, 4, 10], \"CommonLimit\": 4, \"CommonCardPrice\": 5");
    Asset("DataContainers/Server/Currencies/gold", "VT.DataContainers.CurrencyServerData",
          "\"Id\": \"gold\", \"PriceType\": 1");
    struct Case {
        int count; // -1: not owned
        bool sold;
        int copiesAfter;
        int goldAfter;
    };
    // Only copies above 20 are sold: 21 sells one for 5 gold, 23 sells three for 15. Exactly 20
    // sells nothing, and neither does a card that is not owned.
    const Case cases[] = {
        {-1, false, 0, 100}, {19, false, 19, 100}, {20, false, 20, 100}, {21, true, 20, 105}, {23, true, 20, 115},
    };
    for (const Case& test : cases) {
        record = ProfileData();
        record.Monet = 100;
        if (test.count >= 0) {
            Own("200002", 0, test.count);
        }
        // The log belongs to the fixture and outlives the replaced record, so lines from the
        // previous row would spoil the count below.
        log.values.clear();
        PlayerSellExcessCardsRequest sale;
        sale.CardId = "200002";
        sale.MaxCount = 20;
        sale.CurrencyId = "gold";
        std::vector<std::pair<bool, int>> results;
        sale.OnResultAction = [&results](bool success, int gold) { results.emplace_back(success, gold); };
        const bool sold = engine.Run(sale, record);
        // Run does not finish the request here; the test completes it by hand, and the result
        // callback must then have fired exactly once. A refused sale reports false with 0 gold.
        sale.OnOperationComplete(sold);
        EXPECT_EQ(sold, test.sold) << test.count;
        EXPECT_EQ(record.Monet, test.goldAfter) << test.count;
        if (test.count >= 0) {
            EXPECT_EQ((*record.CardsIds)[0].Count, test.copiesAfter) << test.count;
        }
        EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{test.sold, test.goldAfter - 100}})) << test.count;
        // The copies removed and the gold paid, each logged once.
        EXPECT_EQ(log.values.size(), test.sold ? 2U : 0U) << test.count;
        if (!test.sold) {
            continue;
        }
        // The first sale left 20 copies, which equals MaxCount, so a new request finds nothing
        // above the limit.
        PlayerSellExcessCardsRequest again;
        again.CardId = "200002";
        again.MaxCount = 20;
        again.CurrencyId = "gold";
        EXPECT_FALSE(engine.Run(again, record)) << "the same copies are not paid twice";
        EXPECT_EQ(record.Monet, test.goldAfter);
    }
}

TEST_F(CardOperationsTest, SwappingAndChoosingDecks) {
    record.ActiveCardsIds = Deck(6);
    PlayerUpdateActiveCardsSet repair;
    record.Tutorial_Big_State = 1;
    EXPECT_FALSE(engine.Run(repair, record)) << "not during the hard tutorial";
    record.Tutorial_Big_State = 3;
    record.ActiveCardsSet.emplace(3);
    (*record.ActiveCardsSet)[0].Cards = Deck(6);
    (*record.ActiveCardsSet)[0].Name = "Mine";
    (*record.ActiveCardsSet)[1].Cards = Deck(4);
    (*record.ActiveCardsSet)[2].Cards = Deck(6);
    ASSERT_TRUE(engine.Run(repair, record));
    // Refers to the list and not to one deck, so the changes made by the later requests show
    // through it.
    const auto& decks = *record.ActiveCardsSet;
    ASSERT_EQ(decks.size(), 5U);
    EXPECT_EQ(decks[0].Cards, Deck(6));
    EXPECT_EQ(decks[0].Name, "Mine");
    EXPECT_EQ(decks[1].Cards, PlayerUpdateActiveCardsSet::DEFAULT_CARDS);
    EXPECT_FALSE(decks[2].Locked);
    EXPECT_EQ(decks[3].GUID, "cardset_guid_4");
    EXPECT_EQ(decks[4].GUID, "cardset_guid_5");
    EXPECT_TRUE(decks[4].Locked);
    EXPECT_EQ(decks[4].Cards, PlayerUpdateActiveCardsSet::DEFAULT_CARDS);

    CollectionChangeActiveCardRequest swap;
    swap.ToId = "x";
    EXPECT_FALSE(engine.Run(swap, record)) << "no FromId into a full deck";
    swap.FromId = "nothere";
    EXPECT_FALSE(engine.Run(swap, record));

    CollectionChangeActiveCardSetRequest choose;
    choose.Index = 1;
    ASSERT_TRUE(engine.Run(choose, record));
    EXPECT_EQ(record.ActiveSetIndex, 1);
    EXPECT_EQ(record.ActiveCardsIds, PlayerUpdateActiveCardsSet::DEFAULT_CARDS);
    // This id sits at index 2 of the default deck, and the new card must take that same position.
    swap.FromId = "200003";
    ASSERT_TRUE(engine.Run(swap, record));
    EXPECT_EQ((*record.ActiveCardsIds)[2], "x");
    EXPECT_EQ(decks[1].Cards, record.ActiveCardsIds) << "the active deck follows";

    (*record.ActiveCardsSet)[1].Cards = Deck(5);
    // Choosing the deck again copies its five cards into ActiveCardsIds. That leaves one place
    // free, so the swap without a FromId can now append.
    ASSERT_TRUE(engine.Run(choose, record));
    swap.FromId.reset();
    ASSERT_TRUE(engine.Run(swap, record));
    EXPECT_EQ(record.ActiveCardsIds->size(), 6U);
    EXPECT_EQ(record.ActiveCardsIds->back(), "x") << "a deck of five grows by the new card";

    CollectionChangeCardSetLockedRequest lock;
    lock.Index = 7;
    EXPECT_FALSE(engine.Run(lock, record)) << "no such deck";
}

} // namespace
} // namespace VT::ProfileTest
