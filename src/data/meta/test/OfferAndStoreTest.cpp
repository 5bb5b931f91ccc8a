/*
 * Tests the daily offers, special offers, store shelves, the bundle container and the skin
 * pictures. Most tests write JSON assets through the fixture, read them back through
 * MetaRegistryData and compare the results with the numbers written in the assets. The container
 * tests work on the shared StoreBundleDataContainer instance instead, so records stay in it
 * between calls until they are removed, disposed of or reset. The skin test needs no assets and
 * fills its structures by hand.
 */
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/meta/StoreServerData.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace VT::MetaTest {
namespace {

using namespace DataContainers;
using DataContainers::Customization::SkinRarity;

struct OfferTest : MetaFixture {
    // The data holds the edge cases on purpose: gaps between leagues, offering lists that are
    // absent, a rarity priced twice and a chest without a gem price. Changing a number here
    // changes the expected values in the tests that use this fixture.
    OfferTest() {
        Asset("DataContainers/Server/Chests/Gold", "VT.DataContainers.ChestServerData", R"("Id": "400005")");
        Asset("DataContainers/Server/Chests/Giant", "VT.DataContainers.ChestServerData", R"("Id": "400006")");
        Asset("DataContainers/Server/DailyOffer/DailyOfferServerData", "VT.DataContainers.DailyOfferServerData",
              R"("OfferCountByLeague": [{"League": 0, "OfferCount": 2}, {"League": 2, "OfferCount": 3},
                                        {"League": 4, "OfferCount": 4}],
                 "Offering1": [{"Count": 100, "Price": 1}, {"Count": 200, "Price": 1}],
                 "Offering6": [{"Count": 600, "Price": 0}],
                 "CardPrices": [{"Rarity": 1, "Price": 20}, {"Rarity": 1, "Price": 99}],
                 "TomePrices": [{"TomeId": "400005", "Price": [{"Type": 0, "Count": 30}, {"Type": 1, "Count": 500}]},
                                {"TomeId": "400006", "Price": [{"Type": 1, "Count": 700}]}],
                 "LegendaryCardPrice": [{"Type": 1, "Count": 1000}, {"Type": 0, "Count": 50}])");
    }
};

TEST_F(OfferTest, SlotValuesCountsAndRarities) {
    const auto offers = MetaRegistryData::DailyOfferServerData();
    ASSERT_TRUE(offers);
    // Offerings are counted from zero, so index 0 reads "Offering1" and index 5 reads "Offering6".
    // The value returned is the entry's Count, 100 here, and not its Price.
    EXPECT_EQ(offers->GetOfferingPrice(0, 0), 100);
    EXPECT_EQ(offers->GetOfferingPrice(0, 9), 200); // past the end: the last entry
    EXPECT_EQ(offers->GetOfferingPrice(5, 3), 600);
    EXPECT_EQ(offers->GetOfferingPrice(1, 0), 0); // an empty list
    EXPECT_EQ(offers->GetOfferingPrice(6, 0), 0);
    // Rarity 1 is listed with 20 and then with 99, and the first entry wins. A rarity that is not
    // listed costs 0.
    EXPECT_EQ(offers->GetCardPrice(CardRarity::Rare), 20);
    EXPECT_EQ(offers->GetCardPrice(CardRarity::Legendary), 0);
    // Leagues 0, 2 and 4 are listed. A listed league gives its own count, a gap gives 0, and only
    // a league above the last one borrows the last count.
    EXPECT_EQ(offers->GetOfferCount(2), 3);
    EXPECT_EQ(offers->GetOfferCount(3), 0); // between listed leagues
    EXPECT_EQ(offers->GetOfferCount(7), 4); // above the last listed league
    // Each pair is a slot and the highest rarity it may hold. Slot -1 shows that an index outside
    // the usual range gets 3, the same as slot 4.
    const std::pair<int, int> slots[] = {{0, 1}, {1, 2}, {3, 2}, {4, 3}, {-1, 3}};
    for (const auto& [slot, rarity] : slots) {
        EXPECT_EQ(DailyOfferServerData::GetMaxRarityForSlot(slot), rarity) << slot;
    }
}

TEST_F(OfferTest, TheOfferedPriceIsOneThePlayerCanPay) {
    struct Case {
        const char* item;
        int gold;
        int gem;
        PriceType type;
        int count;
    };
    // Gold is preferred whenever the player has enough of it, and gems are chosen only when gold
    // falls short and the gems suffice. If neither suffices, the gold price is still returned, so
    // a result does not prove that the player can pay. An amount equal to the price is enough:
    // 1000 gold buys at 1000, while 999 gold with 50 gems gives the gem price.
    const Case cases[] = {
        // A chest's prices: 500 gold or 30 gems.
        {"400005", 600, 40, PriceType::Gold, 500},
        {"400005", 600, 10, PriceType::Gold, 500}, // gold only: gold (never the gems the player lacks)
        {"400005", 100, 40, PriceType::Gem, 30},   // gems only: gems
        {"400005", 100, 10, PriceType::Gold, 500}, // neither: gold
        // Any other item: the special prices, 1000 gold or 50 gems.
        {"card-x", 1000, 0, PriceType::Gold, 1000},
        {"card-x", 999, 50, PriceType::Gem, 50},
        // A chest with one price only.
        {"400006", 0, 1000, PriceType::Gold, 700},
    };
    for (const Case& c : cases) {
        const auto price = DailyOfferServerData::GetPrice(c.item, c.gold, c.gem);
        // The price is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(price) << c.item;
        EXPECT_EQ(price->Type, c.type) << c.item << " " << c.gold << "/" << c.gem;
        EXPECT_EQ(price->Count, c.count) << c.item << " " << c.gold << "/" << c.gem;
    }
}

// The offer names three cells, and "cell-missing" has no asset. The created offer must skip it,
// keep the other two in their listed order and log the gap.
TEST_F(OfferTest, SpecialOffersCreateProfileOffersWithTheirCells) {
    Asset("DataContainers/Server/SpecialOffers/Starter", "VT.DataContainers.SpecialOfferServerData",
          R"("Id": "starter", "EndDate": "2026-06-01T00:00:00Z", "Cells": ["cell-a", "cell-missing", "cell-b"])");
    Asset("DataContainers/Server/SpecialOffers/CellA", "VT.DataContainers.SpecialOfferCellServerData",
          R"("Id": "cell-a")");
    Asset("DataContainers/Server/SpecialOffers/CellB", "VT.DataContainers.SpecialOfferCellServerData",
          R"("Id": "cell-b", "AppStoreId": "store.b", "ItemIds": [{"ItemID": "400005", "Count": 2}])");
    ASSERT_EQ(MetaRegistryData::SpecialOfferServerData().size(), 1U);
    ASSERT_EQ(MetaRegistryData::SpecialOfferItemServerData().size(), 2U);
    EXPECT_EQ(MetaRegistryData::SpecialOfferItemServerData()[1]->ItemIds->at(0).ItemId, "400005");

    // The capture has to exist before CreateData() runs, because the error about the missing cell
    // is logged during that call.
    Engine::LogCapture log;
    const SpecialOfferData offer = MetaRegistryData::SpecialOfferServerData()[0]->CreateData();
    EXPECT_EQ(offer.Id, "starter");
    EXPECT_EQ(offer.EndDate, "2026-06-01T00:00:00Z");
    // 36 characters is the usual text form of a GUID: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(offer.GUID.size(), 36U);
    ASSERT_TRUE(offer.CellData);
    ASSERT_EQ(offer.CellData->size(), 2U);
    EXPECT_EQ((*offer.CellData)[0].Id, "cell-a");
    // The asset of "cell-a" holds only an Id, so its store identifier and its single purchase are
    // defaults. "cell-b" sets its own store identifier and keeps it.
    EXPECT_EQ((*offer.CellData)[0].AppStoreId, "com.orvanta.voidtidevtg.offer.1");
    EXPECT_EQ((*offer.CellData)[0].PurchasesLeft, 1);
    EXPECT_EQ((*offer.CellData)[1].AppStoreId, "store.b");
    // Each cell gets a GUID of its own when the offer is created, so cells can be told apart by
    // it.
    EXPECT_NE((*offer.CellData)[0].GUID, (*offer.CellData)[1].GUID);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cell-missing"));
}

TEST_F(MetaFixture, StoreShelvesListTheirBundlesInOrder) {
    Asset("DataContainers/Server/Store/Bundles/Chest1", "VT.DataContainers.StoreBundleData", R"("Id": "chest1")");
    Asset("DataContainers/Server/Store/Bundles/Gems1", "VT.DataContainers.StoreBundleData", R"("Id": "gems1")");
    Asset("DataContainers/Server/Store/Bundles/Bonus1", "VT.DataContainers.StoreBundleBonusData", R"("Id": "gems1")");
    // The shelves name their bundles by Id, while the bonus records are linked by asset path.
    // "gone" has no asset, and the analytics Id differs from the bundle's Id in case.
    Asset("DataContainers/Server/Store/StoreServerData", "VT.DataContainers.New.StoreServerData",
          R"("_chestList": ["chest1", "gone"], "_gemList": ["gems1"], "_goldList": [],
             "_bonusDatas": [{"$ref": "DataContainers/Server/Store/Bundles/Bonus1"}],
             "_analyticsDataList": [{"Id": "Gems1", "ReasonItemId": "r"}])");
    const auto store = MetaRegistryData::GetStoreServerData();
    ASSERT_TRUE(store);
    const auto& chests = store->GetChestsList();
    ASSERT_EQ(chests.size(), 2U);
    EXPECT_EQ(chests[0]->GetId(), "chest1");
    EXPECT_EQ(chests[1], nullptr); // a missing bundle stays as null
    // Comparing addresses shows that a second call returns the same list and does not build a new
    // one.
    EXPECT_EQ(&store->GetChestsList(), &chests);
    EXPECT_TRUE(store->GetGoldList().empty());
    EXPECT_EQ(store->GetItem("gems1")->GetId(), "gems1");
    // Bundles are looked up by exact case, so "Gems1" finds nothing. Analytics ignore case:
    // "gems1" finds the record stored as "Gems1".
    EXPECT_EQ(store->GetItem("Gems1"), nullptr);
    // "gone" occupies a null slot on the chest shelf, so the search has to cope with null entries
    // and still report nothing.
    EXPECT_EQ(store->GetItem("gone"), nullptr);
    ASSERT_TRUE(store->GetItemAnalytics("gems1"));
    EXPECT_EQ(store->GetItemAnalytics("gems1")->GetReasonItemId(), "r");
    ASSERT_EQ(store->GetBonusDataList().size(), 1U);
    EXPECT_EQ(store->GetBonusDataList()[0]->GetId(), "gems1");
}

// Builds a bundle with nothing but an Id set, which is all the container needs to key it.
std::shared_ptr<StoreBundleData> Bundle(const std::string& id) {
    auto bundle = std::make_shared<StoreBundleData>();
    bundle->Id = id;
    return bundle;
}

// Follows one identifier through adding, refusal as a duplicate, removal and adding again, and
// then checks both ways of emptying the container.
TEST_F(MetaFixture, TheBundleContainerKeysRecordsByBundleUntilDisposed) {
    auto& container = StoreBundleDataContainer::Instance();
    EXPECT_TRUE(container.AddBundleData(Bundle("b1")));
    EXPECT_TRUE(container.AddBundleData(Bundle("b2")));
    auto purchased = std::make_shared<StoreBundlePurchasedData>();
    purchased->Id = "b1";
    EXPECT_TRUE(container.AddBundlePurchasedData(purchased));
    {
        // A second bundle with the same Id is refused: the call returns false and logs the Id, and
        // the count below stays at two.
        Engine::LogCapture log;
        EXPECT_FALSE(container.AddBundleData(Bundle("b1")));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"b1\" is there already"));
    }
    ASSERT_EQ(container.GetAllItemData().size(), 2U);
    EXPECT_EQ(container.GetAllItemData()[1]->GetId(), "b2");
    // Shared pointers compare by address, so this proves that the container hands back the very
    // record it was given.
    EXPECT_EQ(container.GetBundlePurchasedData("b1"), purchased);

    container.RemoveBundle("b1");
    // An identifier that was never added is accepted without any effect that the test would have
    // to undo.
    container.RemoveBundle("unknown");
    EXPECT_EQ(container.GetItemData("b1"), nullptr);
    EXPECT_EQ(container.GetBundlePurchasedData("b1"), nullptr);
    // Duplicates are refused, so this succeeds only if the removal really freed the key.
    EXPECT_TRUE(container.AddBundleData(Bundle("b1")));

    container.Dispose();
    // The container is fetched again through Instance(), so the check covers the one that later
    // callers will get.
    EXPECT_TRUE(StoreBundleDataContainer::Instance().GetAllItemData().empty());
    StoreBundleDataContainer::Instance().AddBundleData(Bundle("kept"));
    // A soft reset must empty the container too, even when nobody has called Dispose() since the
    // last bundle was added.
    Testing::SimulateSoftReset();
    EXPECT_TRUE(StoreBundleDataContainer::Instance().GetAllItemData().empty());
}

// Makes a record of any type that has an Id field, so that one identifier can be given to all the
// kinds of record.
template <class T> std::shared_ptr<T> Keyed(const std::string& id) {
    auto record = std::make_shared<T>();
    record->Id = id;
    return record;
}

TEST_F(MetaFixture, RemovingABundleForgetsEveryRecordOfItsIdentifier) {
    auto& container = StoreBundleDataContainer::Instance();
    // The chain stops at the first refusal. True therefore means that all five kinds accepted the
    // identifier, and false may leave the later kinds without a record.
    const auto addAll = [&](const std::string& id) {
        return container.AddBundleData(Keyed<StoreBundleData>(id)) &&
               container.AddBundleBonusData(Keyed<StoreBundleBonusData>(id)) &&
               container.AddBundleAnalyticsData(Keyed<StoreBundleAnalyticsData>(id)) &&
               container.AddBundleTypeData(Keyed<StoreBundleTypeData>(id)) &&
               container.AddBundlePurchasedData(Keyed<StoreBundlePurchasedData>(id));
    };
    // One flag per kind, in the same order as in addAll, so a failed comparison shows which kind
    // was kept or lost.
    const auto held = [&](const std::string& id) {
        return std::vector<bool>{container.GetItemData(id) != nullptr, container.GetBundleBonusData(id) != nullptr,
                                 container.GetBundleAnalyticsData(id) != nullptr,
                                 container.GetTypeDataBundle(id) != nullptr,
                                 container.GetBundlePurchasedData(id) != nullptr};
    };
    // The length has to match the number of kinds in held. The parentheses matter as well, since
    // braces would treat 5 and true as two elements.
    const std::vector<bool> all(5, true);
    const std::vector<bool> none(5, false);
    ASSERT_TRUE(addAll("offer-1"));
    ASSERT_TRUE(addAll("offer-2"));

    // With two full sets in the container, the removal must clear all of the first and touch none
    // of the second.
    container.RemoveBundle("offer-1");
    EXPECT_EQ(held("offer-1"), none);
    EXPECT_EQ(held("offer-2"), all);
    EXPECT_TRUE(addAll("offer-1")); // every kind takes the identifier again
    EXPECT_EQ(held("offer-1"), all);
    // The instance is shared, so its records are dropped before another test can meet them.
    container.Dispose();
}

TEST_F(MetaFixture, AnOffersBundleGetsItsKindAndPurchasedRecordsUnderTheBundlesIdentifier) {
    auto& container = StoreBundleDataContainer::Instance();
    const std::tuple<std::string, StoreOfferType, bool> cases[] = {
        {"daily", StoreOfferType::DailyOffer, false},
        {"special", StoreOfferType::SpecialOffer, true},
        {"look", StoreOfferType::CustomizationOffer, false},
    };
    for (const auto& [bundle, kind, purchased] : cases) {
        // The test adds no bundle first, so the kind and purchased records can be stored without
        // one. The offer's identifier is kept only as a value inside the kind record.
        AddOfferRecords(container, bundle, "offer-of-" + bundle, kind, purchased);
        const auto type = container.GetTypeDataBundle(bundle);
        ASSERT_NE(type, nullptr) << bundle;
        EXPECT_EQ(type->GetOfferId(), "offer-of-" + bundle);
        EXPECT_EQ(type->GetType(), kind) << bundle;
        // A purchased record is expected even when the flag is false: "not bought" is stored as a
        // record and not shown by its absence.
        const auto bought = container.GetBundlePurchasedData(bundle);
        ASSERT_NE(bought, nullptr) << bundle;
        EXPECT_EQ(bought->GetPurchased(), purchased) << bundle;
        EXPECT_EQ(container.GetTypeDataBundle("offer-of-" + bundle), nullptr) << "keyed by the bundle, not the offer";
    }
    container.Dispose();
}

// Rarities without a picture of their own are handled differently from getter to getter: some fall
// back, one returns null and one throws. Callers cannot assume a single rule.
TEST(SkinPresentationTest, PicturesAndColoursBySkinRarity) {
    StoreCustomizationItemViewSettings store;
    store.BaseFrame = Engine::Sprite::Create("base", {1, 1});
    store.LegendaryFrame = Engine::Sprite::Create("legendary", {1, 1});
    EXPECT_EQ(store.GetFrame(SkinRarity::Basic), store.BaseFrame);
    EXPECT_EQ(store.GetFrame(SkinRarity::Legendary), store.LegendaryFrame);
    // The cast to void discards the result on purpose, since only the exception matters here.
    EXPECT_THROW((void)store.GetGem(SkinRarity::Mythic), std::invalid_argument);

    SkinCardViewResources cards;
    cards.BasicSkinColor = Engine::Color(0.1F, 0.1F, 0.1F, 1);
    cards.EpicSkinColor = Engine::Color(0.3F, 0.3F, 0.3F, 1);
    cards.CommonGemSprite = Engine::Sprite::Create("common", {1, 1});
    // Gem and header share one sprite, which is enough because each getter is compared with its
    // own field.
    cards.CommonHeaderSprite = cards.CommonGemSprite;
    // For Mythic the background colour and the border fall back to the basic ones, but the gem
    // sprite is null, so a caller has to check it before drawing.
    EXPECT_TRUE(cards.GetSkinBackgroundColorForRarity(SkinRarity::Mythic).Equals(cards.BasicSkinColor));
    EXPECT_TRUE(cards.GetSkinBackgroundColorForRarity(SkinRarity::Epic).Equals(cards.EpicSkinColor));
    EXPECT_TRUE(cards.GetTextBackgroundColorForRarity(SkinRarity::Rare).Equals(Engine::Color::white));
    EXPECT_EQ(cards.GetGemSpriteForRarity(SkinRarity::Basic), cards.CommonGemSprite);
    EXPECT_EQ(cards.GetGemSpriteForRarity(SkinRarity::Mythic), nullptr);
    EXPECT_EQ(&cards.GetBorderSpirtes(SkinRarity::Mythic), &cards.BasicBorderSprites);
    EXPECT_EQ(cards.GetHeaderSpriteForRarity(SkinRarity::Basic), cards.CommonHeaderSprite);
}

} // namespace
} // namespace VT::MetaTest
