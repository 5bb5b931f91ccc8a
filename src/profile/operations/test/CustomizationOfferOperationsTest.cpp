/*
 * Checks how skins get into the customization offers, stay there and leave them again. Draw
 * requests fill three pools by rarity from the registered skins and put one item into an offer
 * slot, promotion requests add or re-date pool entries after a version change, and validation
 * requests remove ids that may no longer be used. Each request runs through the engine against the
 * fixture's record, and the tests then read the pools, offers, inventory and worn items back from
 * it. Dates come from a fake server clock, so they can be compared exactly.
 */
#include "profile/operations/CustomizationOfferOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;

struct CustomizationOfferTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;

    // The members text is pasted as raw JSON after the rarity, so it has to begin with a comma.
    // Rarities 1 to 4 stand for Common, Rare, Epic and Legendary, with Basic at 0 and Mythic at 5.
    void Skin(const std::string& id, int rarity, const std::string& members = "") const {
        Asset("DataContainers/Server/Customization/Skins/" + id, "VT.DataContainers.Customization.SkinServerData",
              "\"Id\": \"" + id + "\", \"Rarity\": " + std::to_string(rarity) + members);
    }
    // An unset queue reads as empty, but a pool that does not exist throws from at(), so the pool
    // list must have grown first.
    std::vector<std::string> Keys(std::size_t pool) const {
        std::vector<std::string> keys;
        const auto& queue = record.CustomizationOfferPools.at(pool).ItemsInQueueData;
        for (const auto& item : queue.value_or(std::vector<DataContainers::TimedPoolItemData>{})) {
            keys.push_back(item.Key);
        }
        return keys;
    }
    // Returns a copy, so an offer kept by a test does not change when a later draw rewrites the
    // slot.
    DataContainers::DailyOfferData Draw(int slot) {
        CustomizationOfferGetRequest draw(slot, nullptr);
        EXPECT_TRUE(engine.Run(draw, record));
        return record.CustomizationOffers.at(static_cast<std::size_t>(slot));
    }
};

// The skins are chosen so that each one left out has its own reason: owned, hidden, an emote slot,
// Basic or Mythic rarity, or a base skin the player does not own. skin_01_03_01 differs from
// common_1 only in its id and is still kept out.
TEST_F(CustomizationOfferTest, PoolsHoldWhatMayBeOfferedAndSlotsFallBackInTheirPoolOrder) {
    Skin("common_1", 1);
    Skin("rare_1", 2);
    Skin("owned_rare", 2);
    Skin("hidden_epic", 3, ", \"Hide\": true");
    Skin("emote_1", 1, ", \"Slot\": 2");
    Skin("basic_1", 0);
    Skin("mythic_1", 5);
    Skin("skin_01_03_01", 1);
    Skin("owned_base", 0);
    Skin("tint_of_owned", 3, ", \"BaseSkinId\": \"owned_base\"");
    Skin("tint_of_other", 3, ", \"BaseSkinId\": \"rare_1\"");
    record.Inventory.resize(2);
    record.Inventory[0].ItemId = "owned_rare";
    record.Inventory[1].ItemId = "owned_base";
    // An older profile: one offer and no dates yet.
    record.CustomizationOffers.resize(1);

    // Slot 2 tries Epic/Legendary first: the owned base's tint is the only one there.
    const auto epic = Draw(2);
    EXPECT_EQ(epic.ItemId, "tint_of_owned");
    ASSERT_TRUE(epic.FixedPrice);
    EXPECT_EQ(epic.FixedPrice->Count, 800);
    EXPECT_EQ(epic.FixedPrice->Type, DataContainers::PriceType::Gem);
    EXPECT_EQ(epic.OfferType, DataContainers::DailyOfferType::Customization);
    EXPECT_TRUE(epic.IsNew);
    // 36 characters is the length of a GUID in its usual form with dashes.
    EXPECT_EQ(epic.GUID.size(), 36U);
    EXPECT_EQ(Keys(0), std::vector<std::string>{"common_1"});
    EXPECT_EQ(Keys(1), std::vector<std::string>{"rare_1"});
    ASSERT_EQ(record.CustomizationOfferReceivedDateTime.size(), 3U) << "the dates grow with the other lists";
    // The received date is the start of the server's day, not the moment of the draw, unlike the
    // pool dates below.
    EXPECT_EQ(record.CustomizationOfferReceivedDateTime[2], TimeUtils::UtcToInnerTime(serverClock.now.Date()));
    // The first filling dates the pool 100000 days back; the drawn item is dated now.
    EXPECT_EQ(record.CustomizationOfferPools[0].ItemsInQueueData->at(0).TimeInPool,
              TimeUtils::UtcToInnerTime(serverClock.now.Add(TimeSpan::FromDays(-100000))));
    // The drawn item stays in its queue with a new date. It is kept from being offered twice by
    // the offer check, not by removal from the list.
    EXPECT_EQ(record.CustomizationOfferPools[2].ItemsInQueueData->at(0).TimeInPool,
              TimeUtils::UtcToInnerTime(serverClock.now));

    // An item on offer in one slot leaves the pools: slot 1 finds Rare, slot 0 then Common.
    EXPECT_EQ(Draw(1).ItemId, "rare_1");
    EXPECT_EQ(Draw(0).ItemId, "common_1");
    // Everything is on offer now: slot 0 finds nothing in any pool.
    record.Inventory.resize(3);
    // The tint leaves slot 2 but is now owned, so it is still barred. common_1 is the current
    // offer of slot 0 itself, which shows that a redraw does not hand back the item the slot
    // already holds.
    record.Inventory[2].ItemId = "tint_of_owned";
    record.CustomizationOffers[2].ItemId.clear();
    const auto none = Draw(0);
    // An empty slot is marked by this GUID together with an empty item id and no price, so code
    // that reads offers has to check for it before using the price.
    EXPECT_EQ(none.GUID, CustomizationOfferGetRequest::NoItems);
    EXPECT_TRUE(none.ItemId.empty());
    EXPECT_FALSE(none.FixedPrice);
}

TEST_F(CustomizationOfferTest, ASlotOutsideTheThreeAndARarityWithoutAPriceAreArgumentErrors) {
    // The values just outside both ends of the range. The constructor itself throws, so a bad slot
    // never reaches the engine or the record.
    for (int slot : {-1, 3}) {
        try {
            CustomizationOfferGetRequest draw(slot, nullptr);
            ADD_FAILURE() << slot;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Offer slot index must be from 0 to 2 inclusively");
        }
    }
    EXPECT_EQ(CustomizationOfferGetRequest::PriceOf(DataContainers::Customization::SkinRarity::Basic), 0);
    EXPECT_EQ(CustomizationOfferGetRequest::PriceOf(DataContainers::Customization::SkinRarity::Common), 140);
    EXPECT_EQ(CustomizationOfferGetRequest::PriceOf(DataContainers::Customization::SkinRarity::Rare), 350);
    EXPECT_EQ(CustomizationOfferGetRequest::PriceOf(DataContainers::Customization::SkinRarity::Legendary), 1800);
    // Mythic has no price and throws, whereas Basic has one of 0. A caller must therefore not ask
    // for the price of a Mythic skin.
    EXPECT_THROW(CustomizationOfferGetRequest::PriceOf(DataContainers::Customization::SkinRarity::Mythic),
                 std::out_of_range);
}

TEST_F(CustomizationOfferTest, PromotionNeedsALowerNumericStoredVersionAndDatesTheItemsHundredDaysBack) {
    Skin("rare_new", 2);
    Skin("legend_new", 4);
    Skin("basic_new", 0);
    Asset("DataContainers/Server/Customization/CustomizationServerData",
          "VT.DataContainers.Customization.CustomizationServerData",
          R"("PromotedItemIds": ["rare_new", "legend_new", "basic_new", "gone"])");
    struct Case {
        std::string stored, application;
        bool promoted;
    };
    // The application version is trimmed and its dots are dropped, so " 1.0.1 " becomes 101. Only
    // a stored 100 is lower. An equal version is refused, and so is text that is not a number on
    // either side, such as "beta" or "1.x".
    const std::vector<Case> cases = {
        {"100", " 1.0.1 ", true}, {"101", "1.0.1", false}, {"beta", "1.0.1", false}, {"100", "1.x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + " " + c.application);
        record = ProfileData();
        record.UpdateVersion = c.stored;
        // Two pools only, so that a promotion has to add the third. The entry starts without a
        // date and in another letter case than the promoted id.
        record.CustomizationOfferPools.resize(2);
        record.CustomizationOfferPools[1].ItemsInQueueData = {{DataContainers::TimedPoolItemData{}}};
        (*record.CustomizationOfferPools[1].ItemsInQueueData)[0].Key = "RARE_NEW";
        PlayerPromoteNewCustomizationItemsRequest promote(c.application);
        EXPECT_EQ(engine.Run(promote, record), c.promoted);
        if (!c.promoted) {
            continue;
        }
        const std::string back = TimeUtils::UtcToInnerTime(serverClock.now.Add(TimeSpan::FromDays(-100)));
        ASSERT_EQ(record.CustomizationOfferPools.size(), 3U);
        // A Basic skin enters the first pool here, although an ordinary filling leaves that rarity
        // out. The id "gone" has no skin data and appears in none of the pools.
        EXPECT_EQ(Keys(0), std::vector<std::string>{"basic_new"});
        // The match ignores case and keeps the key as it was stored. A case-sensitive search would
        // leave two entries for one skin.
        EXPECT_EQ(Keys(1), std::vector<std::string>{"RARE_NEW"}) << "the entry already there is dated again";
        EXPECT_EQ(Keys(2), std::vector<std::string>{"legend_new"});
        EXPECT_EQ(record.CustomizationOfferPools[1].ItemsInQueueData->at(0).TimeInPool, back);
    }
}

TEST_F(CustomizationOfferTest, ValidationMendsWhatTheDataNoLongerKnowsAndIsRefusedWhenNothingChanged) {
    Skin("body_ok", 1);
    Skin("limited", 1, ", \"Hide\": true, \"Limited\": true");
    Skin("hidden", 1, ", \"Hide\": true");
    Skin("emote_a", 1, ", \"Slot\": 2");
    Skin("emote_b", 1, ", \"Slot\": 2");
    // The default profile supplies the replacement for an unknown emote, taken from the same list
    // and the same position.
    Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
          R"("_profile": {"Customization": {"EmotesFFA": ["emote_a", "emote_b"], "EmotesTeam": ["emote_a"]}})");
    record.Customization.SkinId = "gone_skin";
    record.Customization.WeaponId = "limited";
    // Set on purpose beside a known weapon id, to show that the worn item takes precedence over
    // the flag.
    record.Customization.RandomWeapon = true;
    // An unknown emote whose default already sits in another slot: that slot empties, the unknown takes it.
    record.Customization.EmotesFFA = std::vector<std::string>{"emote_b", "gone_emote"};
    record.Customization.EmotesTeam = std::vector<std::string>{""};
    record.CustomizationOffers.resize(2);
    // Hidden counts as unknown, so this offer is emptied and the owned copy goes too. A skin that
    // is both hidden and limited is kept, which is why the weapon and the third inventory item
    // survive.
    record.CustomizationOffers[0].ItemId = "hidden";
    record.CustomizationOffers[1].ItemId = "body_ok";
    record.Inventory.resize(3);
    record.Inventory[0].ItemId = "body_ok";
    record.Inventory[1].ItemId = "hidden";
    record.Inventory[2].ItemId = "limited";
    PlayerValidateCustomizationRequest validate;
    ASSERT_TRUE(engine.Run(validate, record));
    EXPECT_TRUE(record.Customization.SkinId.empty());
    EXPECT_TRUE(record.Customization.RandomSkin);
    EXPECT_EQ(record.Customization.WeaponId, "limited");
    EXPECT_FALSE(record.Customization.RandomWeapon) << "a known worn id clears the random flag";
    // Position 1 held gone_emote and its default is emote_b, which was worn at position 0.
    // Position 0 is cleared so that the emote does not appear twice.
    EXPECT_EQ(*record.Customization.EmotesFFA, (std::vector<std::string>{"", "emote_b"}));
    // An empty position is a valid choice and is not filled with the default emote_a.
    EXPECT_EQ(*record.Customization.EmotesTeam, std::vector<std::string>{""});
    EXPECT_EQ(record.CustomizationOffers[0].GUID, CustomizationOfferGetRequest::NoItems);
    EXPECT_EQ(record.CustomizationOffers[1].ItemId, "body_ok");
    ASSERT_EQ(record.Inventory.size(), 2U);
    EXPECT_EQ(record.Inventory[1].ItemId, "limited");

    // Everything is known now: nothing to mend, nothing saved, and a random flag set meanwhile stays.
    record.Customization.RandomWeapon = true;
    PlayerValidateCustomizationRequest again;
    EXPECT_FALSE(engine.Run(again, record));
}

} // namespace
} // namespace VT::ProfileTest
