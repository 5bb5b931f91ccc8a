/*
 * Checks the requests that change what a player owns and wears: unlocking, buying, marking as
 * seen, wearing and choosing a recolor. Each request runs through the engine against one
 * ProfileData, returns whether it was carried out, and leaves its result in the inventory, the
 * balances, the offer pools or the worn items. Unlocking a body also feeds the pools, since the
 * body's tints become available as offers. The store reaches the same operations through
 * StorePurchaseSteps, which need InstallCustomizationOperations to be called first.
 */
#include "profile/operations/CustomizationOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/StoreOperations.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::PriceType;
using DataContainers::ProfileData;
using DataContainers::TimedPoolItemData;

struct CustomizationOperationsTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    Requests::Testing::CurrencyLog log;
    ProfileData record;

    CustomizationOperationsTest() {
        // A base body (Epic) with a Rare tint and an Epic tint, a Common weapon and a Basic skin.
        Skin("body_01", "", 3);
        Skin("body_01_a", "body_01", 2);
        // The base id is in upper case on purpose: the tint must still be found when body_01 is
        // unlocked.
        Skin("body_01_b", "BODY_01", 3);
        Skin("weapon_01", "", 1);
        Skin("basic_01", "", 0);
    }
    void Skin(const std::string& id, const std::string& base, int rarity) const {
        Asset("DataContainers/Server/Customization/Skins/" + id, "VT.DataContainers.Customization.SkinServerData",
              "\"Id\": \"" + id + "\", \"BaseSkinId\": \"" + base + "\", \"Rarity\": " + std::to_string(rarity));
    }
    // The time is kept as raw text, so a test can set spellings such as fractions of a second and
    // see whether they come back unchanged.
    static TimedPoolItemData Entry(const std::string& key, const std::string& time) {
        TimedPoolItemData item;
        item.Key = key;
        item.TimeInPool = time;
        return item;
    }
    // Gives each entry as key@time, so one comparison covers content, order and dates. A missing
    // pool or an unset queue gives an empty list instead of throwing.
    std::vector<std::string> Queue(std::size_t pool) const {
        std::vector<std::string> keys;
        if (pool < record.CustomizationOfferPools.size() && record.CustomizationOfferPools[pool].ItemsInQueueData) {
            for (const auto& item : *record.CustomizationOfferPools[pool].ItemsInQueueData) {
                keys.push_back(item.Key + "@" + item.TimeInPool);
            }
        }
        return keys;
    }
};

TEST_F(CustomizationOperationsTest, UnlockAddsANewStampedEntryOnceAndQueuesTintsFirstInGrownPools) {
    // An older profile with one pool only.
    record.CustomizationOfferPools.resize(1);
    record.CustomizationOfferPools[0].ItemsInQueueData.emplace();
    // The tints go to pools by their own rarity and not by that of the body: the Rare body_01_a to
    // pool 1 and the Epic body_01_b to pool 2. The record starts with one pool, so the request has
    // to add two.
    PlayerUnlockInventoryItemRequest unlock("body_01");
    ASSERT_TRUE(engine.Run(unlock, record));
    ASSERT_EQ(record.Inventory.size(), 1U);
    EXPECT_EQ(record.Inventory[0].ItemId, "body_01");
    EXPECT_TRUE(record.Inventory[0].IsNew);
    // The inventory stores Unix seconds, while the pools store the time as text.
    EXPECT_EQ(record.Inventory[0].UnlockedAt, TimeUtils::UtcToUnixSeconds(serverClock.now));
    ASSERT_EQ(record.CustomizationOfferPools.size(), 3U);
    // Empty queues have no earliest time: the tints enter at the server time.
    const std::string now = TimeUtils::UtcToInnerTime(serverClock.now);
    EXPECT_EQ(Queue(1), std::vector<std::string>{"body_01_a@" + now});
    EXPECT_EQ(Queue(2), std::vector<std::string>{"body_01_b@" + now});

    // Owned already: no second entry, but the tints go to the front of their queues again.
    record.CustomizationOfferPools[1].ItemsInQueueData = {
        {Entry("x", "2024-05-02T00:00:00Z"), Entry("y", "2024-05-01T00:00:00.5Z")}};
    PlayerUnlockInventoryItemRequest again("body_01");
    // Unlocking an owned item still succeeds, because the queues change even though the inventory
    // does not.
    ASSERT_TRUE(engine.Run(again, record));
    EXPECT_EQ(record.Inventory.size(), 1U);
    EXPECT_EQ(Queue(1), (std::vector<std::string>{"x@2024-05-02T00:00:00Z", "y@2024-05-01T00:00:00.5Z",
                                                  "body_01_a@2024-05-01T00:00:00.5Z"}));
}

TEST_F(CustomizationOperationsTest, UnlockTakesTheItemOutOfItsOwnPool) {
    record.CustomizationOfferPools.resize(3);
    // weapon_01 is Common and so belongs to pool 0. Once owned it must not be offered again, while
    // its neighbour keeps both its place and its date.
    record.CustomizationOfferPools[0].ItemsInQueueData = {
        {Entry("basic_01", "2024-01-01T00:00:00Z"), Entry("weapon_01", "2024-01-01T00:00:00Z")}};
    PlayerUnlockInventoryItemRequest unlock("weapon_01");
    ASSERT_TRUE(engine.Run(unlock, record));
    EXPECT_EQ(Queue(0), std::vector<std::string>{"basic_01@2024-01-01T00:00:00Z"});
}

TEST_F(CustomizationOperationsTest, BuyChargesGemsOrGoldLogsTheBalanceBeforeAndRefusesAShortBalance) {
    struct Case {
        PriceType type;
        float price;
        int gems, gold;
        bool bought;
        int gemsAfter, goldAfter;
        float needed;
        std::string logged;
    };
    // A refused purchase reports the shortfall: 80 gold against 50 leaves 30 needed, and 350 gems
    // against 200 leaves 150. The log line shows the amount and the balance before the charge, so
    // 140 is followed by 200 and not by 60. USD and FREE rows grant the item without touching
    // either balance and without a log line.
    const std::vector<Case> cases = {
        {PriceType::Gem, 140, 200, 50, true, 60, 50, 0, "100002 spent 140 200 weapon_01 0 "},
        {PriceType::Gold, 40, 200, 50, true, 200, 10, 0, "100001 spent 40 50 weapon_01 0 "},
        {PriceType::Gold, 80, 200, 50, false, 200, 50, 30, ""},
        {PriceType::Gem, 350, 200, 50, false, 200, 50, 150, ""},
        {PriceType::USD, 5, 200, 50, true, 200, 50, 0, ""},
        {PriceType::FREE, 5, 200, 50, true, 200, 50, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 1000 + static_cast<int>(c.price));
        record = ProfileData();
        record.Gems = c.gems;
        record.Monet = c.gold;
        // The log belongs to the fixture and would otherwise carry the entries of earlier rows
        // into this one.
        log.values.clear();
        PlayerBuyCustomizationItemRequest buy("weapon_01", c.type, c.price);
        // Starts empty, so a callback that never comes is told apart from one that reports failure
        // with 0 needed.
        std::optional<std::pair<bool, float>> heard;
        buy.OnResultAction = [&heard](bool success, float needed) { heard.emplace(success, needed); };
        const bool done = engine.Run(buy, record);
        // Passes the result of the run on to the request, which then tells OnResultAction. The
        // shortfall found during the run has to be kept in the request until this point.
        buy.OnOperationComplete(done);
        EXPECT_EQ(done, c.bought);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->first, c.bought);
        EXPECT_FLOAT_EQ(heard->second, c.needed);
        EXPECT_EQ(record.Gems, c.gemsAfter);
        EXPECT_EQ(record.Monet, c.goldAfter);
        EXPECT_EQ(record.Inventory.size(), c.bought ? 1U : 0U);
        EXPECT_EQ(log.values, c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
    }
}

TEST_F(CustomizationOperationsTest, TheStoreBundlesSkinStepBuysThroughTheInstalledOperations) {
    // Before the install the stand-in refuses.
    record.Monet = 10;
    // The price of 1 is covered by the 10 gold, so the refusal comes from the operations not being
    // installed. This has to run before the install, because the same kind of step succeeds
    // afterwards.
    EXPECT_FALSE(engine.Run(*StorePurchaseSteps::SkinPurchase("weapon_01", PriceType::Gold, 1, nullptr), record));
    InstallCustomizationOperations();
    auto step = StorePurchaseSteps::SkinPurchase("weapon_01", PriceType::Gold, 4, nullptr);
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(engine.Run(*step, record));
    // 10 - 4 = 6, which also shows that the refused step above took nothing.
    EXPECT_EQ(record.Monet, 6);
    ASSERT_EQ(record.Inventory.size(), 1U);

    record.CustomizationOffers.resize(2);
    record.CustomizationOffers[1].ItemId = "weapon_01";
    // The mark finds its offer by item id and touches that one only. An id that is on no offer,
    // like body_01 below, makes the step fail.
    auto mark = StorePurchaseSteps::CustomizationOfferMark("weapon_01");
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(engine.Run(*mark, record));
    EXPECT_FALSE(record.CustomizationOffers[0].Purchased);
    EXPECT_TRUE(record.CustomizationOffers[1].Purchased);
    auto missing = StorePurchaseSteps::CustomizationOfferMark("body_01");
    EXPECT_FALSE(engine.Run(*missing, record));
}

TEST_F(CustomizationOperationsTest, SeenAndBulkUnlocksRefuseWhatTheyCannotDo) {
    // Without items there is nothing to do, and the request reports false rather than an empty
    // success.
    PlayerUnlockInventoryItemsRequest none;
    EXPECT_FALSE(engine.Run(none, record));
    PlayerUnlockInventoryItemsRequest bulk;
    // The repeated "a" adds one entry only. Neither id has skin data, so the bulk unlock does not
    // depend on it.
    bulk.Items = {"a", "b", "a"};
    ASSERT_TRUE(engine.Run(bulk, record));
    ASSERT_EQ(record.Inventory.size(), 2U);
    // Matches the owned "b" although the case differs, and clears the flag on that entry alone.
    PlayerSetInventoryItemIsNewRequest seen("B");
    ASSERT_TRUE(engine.Run(seen, record));
    EXPECT_TRUE(record.Inventory[0].IsNew);
    EXPECT_FALSE(record.Inventory[1].IsNew);
    PlayerSetInventoryItemIsNewRequest notOwned("c");
    EXPECT_FALSE(engine.Run(notOwned, record));
}

TEST_F(CustomizationOperationsTest, SetCustomizationWearsItemsAndEmotes) {
    // Set beforehand to show that wearing a definite skin switches the random choice off.
    record.Customization.RandomSkin = true;
    PlayerSetCustomizationRequest skin("body_01", DataContainers::Customization::SlotType::Body);
    ASSERT_TRUE(engine.Run(skin, record));
    EXPECT_EQ(record.Customization.SkinId, "body_01");
    EXPECT_FALSE(record.Customization.RandomSkin);
    auto random = PlayerSetCustomizationRequest::Random(DataContainers::Customization::SlotType::Weapon);
    ASSERT_TRUE(engine.Run(*random, record));
    EXPECT_TRUE(record.Customization.RandomWeapon);

    record.Customization.EmotesTeam = std::vector<std::string>(6);
    // The 2 selects the team emotes and the 5 is the last of the six positions. Position 6 is
    // refused below, so the list is not extended to fit.
    auto emote = PlayerSetCustomizationRequest::Emote("emote_1", 2, 5);
    ASSERT_TRUE(engine.Run(*emote, record));
    EXPECT_EQ((*record.Customization.EmotesTeam)[5], "emote_1");
    auto outside = PlayerSetCustomizationRequest::Emote("emote_1", 2, 6);
    EXPECT_FALSE(engine.Run(*outside, record));
}

TEST_F(CustomizationOperationsTest, ChosenRecolorIsKeptUnderTheBaseBodyAndOnlyForBodies) {
    // Slot 1 makes this skin something other than a body. Skins registered without a slot, such as
    // basic_01, are accepted as bodies.
    Asset("DataContainers/Server/Customization/Skins/sword_01", "VT.DataContainers.Customization.SkinServerData",
          "\"Id\": \"sword_01\", \"Slot\": 1");
    const std::map<std::string, std::string> kept{{"body_01", "body_01_a"}, {"other", "other_b"}};
    // The map goes from a base body to the chosen skin. The entry for "other" has no skin data and
    // must come through untouched, since a choice may change only the entry of its own base.
    record.CustomizationChosenRecolors = {{"body_01", "body_01"}, {"other", "other_b"}};
    CustomizationSetRecolorRequest tint("body_01_a");
    ASSERT_TRUE(engine.Run(tint, record));
    EXPECT_EQ(record.CustomizationChosenRecolors, kept);

    // Choosing the base body maps it to itself; a body without an entry gets one.
    CustomizationSetRecolorRequest base("body_01");
    ASSERT_TRUE(engine.Run(base, record));
    EXPECT_EQ(record.CustomizationChosenRecolors.at("body_01"), "body_01");
    CustomizationSetRecolorRequest fresh("basic_01");
    ASSERT_TRUE(engine.Run(fresh, record));
    EXPECT_EQ(record.CustomizationChosenRecolors.at("basic_01"), "basic_01");

    // A copy to compare with, since a refused request must leave the whole map as it was and not
    // just return false.
    const auto before = record.CustomizationChosenRecolors;
    for (const char* refused : {"sword_01", "missing"}) {
        CustomizationSetRecolorRequest wrong(refused);
        EXPECT_FALSE(engine.Run(wrong, record)) << refused;
        EXPECT_EQ(record.CustomizationChosenRecolors, before) << refused;
    }
}

} // namespace
} // namespace VT::ProfileTest
