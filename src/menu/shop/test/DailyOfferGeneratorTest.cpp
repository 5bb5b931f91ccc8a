#include "menu/shop/daily_offers/DailyOfferGenerator.h"

#include "menu/shop/test/ShopDoubles.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/profile/LeagueData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/OfferModels.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace VT::Shop::DailyOffers {
namespace {

using DataContainers::DailyOfferType;
using DataContainers::PriceType;

// Answers lookups from plain fields that a test can replace at any moment, including setting the
// balance to null.
struct Registry final : RegistryDataAdapter {
    std::shared_ptr<DataContainers::DailyOfferServerData> balance =
        std::make_shared<DataContainers::DailyOfferServerData>();
    // One record per id: adding a card or chest under an existing id replaces what was there. The
    // transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<Identified>, std::less<>> records;
    std::shared_ptr<DataContainers::DailyOfferServerData> DailyOfferServerData() override { return balance; }
    std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind kind) override {
        auto found = records.find(id);
        // A record of the wrong kind is reported as absent, just like an unknown id. The predicate
        // receives the dereferenced record, so a null pointer must not be stored in the map.
        return found == records.end() || !kind(*found->second) ? nullptr : found->second;
    }
};

// The profile's daily offer fields and league.
struct OfferPlayer final : PlayerClientDataAdapter {
    OfferList current;
    OfferList previous;
    // Text in the form made by TimeUtils::UtcToInnerTime, not a DateTime; a test has to convert
    // before assigning.
    std::string received;
    std::shared_ptr<LeagueModel> league;
    const ModelList<Models::DailyOfferModel>& DailyOfferCurrentList() override { return current; }
    const ModelList<Models::DailyOfferModel>& DailyOfferPrevList() override { return previous; }
    const std::string& DailyOfferReceivedDateTime() override { return received; }
    std::shared_ptr<LeagueModel> League() override { return league; }
};

// Stands still until a test assigns now. Assigning it does not raise updated, so code that waits
// for the event is not told of the change.
struct ManualClock final : IServerTimeInformer {
    DateTime now = DateTime(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
    Engine::Event<void()> updated;
    // Registers its own address in static state, so one instance at a time should be alive and it
    // must stay where it was built. The destructor clears the registration so that no dangling
    // pointer reaches the next test.
    ManualClock() { Requests::ServerClock::SetInformer(this); }
    ~ManualClock() override { Requests::ServerClock::SetInformer(nullptr); }
    DateTime Now() const override { return now; }
    DateTime Tomorrow() const override { return now.Date().AddDays(1); }
    DateTime UtcNow() const override { return now; }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    // Calls back at once, within the call, to match IsInitialized being true from the start.
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

// Stage 0 is a real stage, the first entry of a slot's offerings, and not a mark for "no stage"; a
// negative stage is what falls back to the player's league. Two offers of the same item share a
// GUID.
std::shared_ptr<Models::DailyOfferModel> Offer(const std::string& item, DailyOfferType type, int stage = 0,
                                               bool purchased = false) {
    auto offer = std::make_shared<Models::DailyOfferModel>();
    offer->GUID = "guid-" + item;
    offer->ItemId = item;
    offer->OfferType = type;
    offer->LeagueGlobalStageId = stage;
    offer->Purchased = purchased;
    return offer;
}

// Members are built in declaration order: the doubles, the clock and the log capture exist before
// the game object and its components are created.
struct DailyOfferGeneratorTest : Testing::WorldFixture {
    Registry registry;
    OfferPlayer player;
    ManualClock serverClock;
    Engine::LogCapture log;
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    Engine::GameObject& object = Engine::GameObject::Create("DailyOffers");
    DailyOfferCreator* creator = object.AddComponent<DailyOfferCreator>();
    DailyOfferGenerator* generator = object.AddComponent<DailyOfferGenerator>();

    // The creator is constructed first because the generator is handed a reference to it.
    DailyOfferGeneratorTest() {
        creator->Construct(registry, player);
        generator->Construct(player, registry, catalogue, *creator);
        // Slot 0 is worth 100, 300, 500 at the stages 0 to 2; slot 5 is worth 900 at every stage.
        registry.balance->Offering1 = {{Offering(100), Offering(300), Offering(500)}};
        registry.balance->Offering6 = {{Offering(900)}};
        // Rare gets a price of 0 on purpose, which gives the tests a card whose count cannot be
        // computed.
        registry.balance->CardPrices = {
            {Price(DataContainers::CardRarity::Common, 30), Price(DataContainers::CardRarity::Rare, 0)}};
        // The rarity is a number because the record is read from JSON: 0 has to land on Common, so
        // "fire" costs 30, and 1 on Rare, so "frost" costs 0.
        Card("fire", 0, "NAME_fire");
        Card("frost", 1, "NAME_frost");
        player.league = std::make_shared<LeagueModel>();
    }
    // Runs before the members are destroyed, so the components go while the registry, player and
    // clock they were given are still alive.
    ~DailyOfferGeneratorTest() override { Engine::Object::DestroyImmediate(&object); }

    // The count is an amount of gold the slot is worth, not a number of cards; cards follow only
    // after division by the card's price.
    static DataContainers::OfferingData Offering(int count) {
        DataContainers::OfferingData offering;
        offering.Count = count;
        offering.Price = PriceType::Gold;
        return offering;
    }
    static DataContainers::CardPrice Price(DataContainers::CardRarity rarity, int price) {
        DataContainers::CardPrice entry;
        entry.Rarity = rarity;
        entry.Price = price;
        return entry;
    }
    // The id and name are spliced into the JSON unescaped, so they must not contain quotes or
    // backslashes. A failed assertion returns from this helper alone and leaves the record unset.
    void Card(const std::string& id, int rarity, const std::string& name) {
        auto card = Engine::Json::Deserialize<DataContainers::WeaponCardServerData>(
            R"({"Id": ")" + id + R"(", "NameId": ")" + name + R"(", "Rarity": )" + std::to_string(rarity) + "}");
        ASSERT_TRUE(card.Ok());
        registry.records[id] = std::make_shared<DataContainers::WeaponCardServerData>(std::move(card).Value());
    }
    void Chest(const std::string& id, const std::string& name) {
        auto chest = std::make_shared<DataContainers::ChestServerData>();
        chest->Id = id;
        chest->FriendlyName = name;
        registry.records[id] = chest;
    }
    // Leaves slot 0 with a single stage. A stage past the end uses the last entry, so this amount
    // then applies to later stages too.
    void Offering1(int count) { registry.balance->Offering1 = {{Offering(count)}}; }
};

TEST_F(DailyOfferGeneratorTest, ACardOfferBuysAsManyCardsAsTheSlotsOfferingRoundedUpForThatManyPrices) {
    struct Case {
        int offering;
        int count;
        int price;
    };
    // A card costs 30.
    for (const Case& c : {Case{500, 17, 510}, Case{510, 17, 510}, Case{511, 18, 540}, Case{30, 1, 30}, Case{29, 1, 30},
                          Case{0, 0, 0}}) {
        Offering1(c.offering);
        const auto offer = Offer("fire", DailyOfferType::Card);
        EXPECT_EQ(creator->GetCount(0, *offer), c.count) << c.offering;
        // The price is that of the whole cards, not the offering: 511 / 30 is 17.03, rounded up to
        // 18 cards, which cost 18 * 30 = 540. An offering of 0 is a valid count of 0, distinct
        // from NoCount.
        EXPECT_EQ(creator->GetOfferingPrice(0, *offer), c.price) << c.offering;
    }
}

TEST_F(DailyOfferGeneratorTest, TheOfferingIsTheSlotsAtTheOffersStageOrTheCurrentLeaguesAndNoneFromTheSeventhSlot) {
    struct Case {
        int slot;
        int stage;
        int count;
    };
    // The player's league stands at global stage 1 (300): an offer of no stage is priced there.
    auto league = std::make_shared<LeagueModel>();
    DataContainers::LeagueData stage;
    stage.StageId = 1;
    league->UpdateFrom(stage);
    player.league = league;
    // Guards the case with stage -1, whose expected count makes sense only if the league really
    // stands at stage 1.
    ASSERT_EQ(league->GetGlobalStageId(), 1);
    // With cards at 30, slot 0 gives 100 / 30, rounded up to 4, at stage 0 and 500 / 30, rounded
    // up to 17, at stage 2. Stage 9 is past the end and takes the last entry, again 17. Stage -1
    // takes the league's 300, so 10. Slot 5 gives 900 / 30 = 30. Slots count from 0, so 6 is the
    // seventh; it and 7 have no offering and yield 0 rather than NoCount.
    for (const Case& c : {Case{0, 0, 4}, Case{0, 2, 17}, Case{0, 9, 17}, Case{0, -1, 10}, Case{5, 0, 30}, Case{6, 0, 0},
                          Case{7, 2, 0}}) {
        EXPECT_EQ(creator->GetCount(c.slot, *Offer("fire", DailyOfferType::Card, c.stage)), c.count)
            << "slot " << c.slot << " stage " << c.stage;
    }
}

TEST_F(DailyOfferGeneratorTest, ACardOfferBecomesAGoldBundleOfItsOwnIdWithItsTypeAndPurchasedRecords) {
    Offering1(500);
    // Marked as purchased so that the check on the purchased record cannot pass on a default of
    // false.
    const auto offer = Offer("fire", DailyOfferType::Card, 0, true);
    const auto first = generator->GetCardStoreBundleData(0, *offer);
    ASSERT_NE(first, nullptr);
    // regex_match has to cover the whole id. The tail is a freshly made lower-case GUID, not the
    // offer's own "guid-fire".
    EXPECT_TRUE(
        std::regex_match(first->GetId(), std::regex("DailyOffer_fire_[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")))
        << first->GetId();
    EXPECT_EQ(first->GetName(), "NAME_fire");
    EXPECT_EQ(first->GetPriceType(), PriceType::Gold);
    EXPECT_EQ(first->GetPrice(), 510.0F);
    EXPECT_EQ(first->GetType(), DataContainers::StoreBundleType::Card);
    ASSERT_EQ(first->GetItemList().size(), 1U);
    EXPECT_EQ(first->GetItemList()[0]->GetItemId(), "fire");
    EXPECT_EQ(first->GetItemList()[0]->GetCount(), 17);
    EXPECT_EQ(catalogue.GetItemData(first->GetId()), first);
    const auto type = catalogue.GetTypeDataBundle(first->GetId());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetOfferId(), "fire");
    EXPECT_EQ(type->GetType(), DataContainers::StoreOfferType::DailyOffer);
    ASSERT_NE(catalogue.GetBundlePurchasedData(first->GetId()), nullptr);
    EXPECT_TRUE(catalogue.GetBundlePurchasedData(first->GetId())->GetPurchased());

    const auto second = generator->GetCardStoreBundleData(0, *offer);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetId(), first->GetId()) << "each build of an offer is a bundle of its own";
    // Removal must clear all three catalogue entries of this bundle and leave the second bundle,
    // built from the same offer, untouched.
    generator->RemoveStoreItemData(first);
    EXPECT_EQ(catalogue.GetItemData(first->GetId()), nullptr);
    EXPECT_EQ(catalogue.GetTypeDataBundle(first->GetId()), nullptr);
    EXPECT_EQ(catalogue.GetBundlePurchasedData(first->GetId()), nullptr);
    EXPECT_NE(catalogue.GetItemData(second->GetId()), nullptr);
}

TEST_F(DailyOfferGeneratorTest, ACardWithoutAPriceOrRecordGetsNoBundleAndIsLogged) {
    // "frost" is rare, whose price is 0: 500 / 0 has no count, nor has 0 / 0.
    for (int offering : {500, 0}) {
        Offering1(offering);
        // Without this, the second round could pass on the message logged in the first.
        log.Clear();
        EXPECT_EQ(creator->GetCount(0, *Offer("frost", DailyOfferType::Card)), IDailyOfferCreator::NoCount);
        EXPECT_EQ(generator->GetCardStoreBundleData(0, *Offer("frost", DailyOfferType::Card)), nullptr) << offering;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "frost")) << offering;
    }
    EXPECT_EQ(generator->GetCardStoreBundleData(0, *Offer("nothing", DailyOfferType::Card)), nullptr);
    // Failed builds must leave nothing behind: the catalogue is still empty after three of them.
    EXPECT_TRUE(catalogue.GetAllItemData().empty());
}

TEST_F(DailyOfferGeneratorTest, ACountOrPriceBeyondTheIntegerRangeGivesNoBundle) {
    struct Case {
        int offering;
        int cardPrice;
        int count;
        int price;
    };
    // 2147483520 is the largest whole float below 2^31; the largest int rounds up to 2^31 in float. 2^31 - 1 is
    // prime: only one card at that price costs it exactly. Two cards cost one below it, and one above.
    constexpr int Top = 2147483647;
    // The division is done in float. Top becomes 2^31, which no int holds, so at price 1 there is
    // no count. At price 3 the quotient 715827882.67 rounds to the nearest float, 715827904; that
    // count fits, but three times it is 2147483712, beyond the range, so only the price is
    // NoCount. The product has to be exact: 2 * 1073741823 = 2147483646 has no float of its own
    // and would round up to 2^31.
    for (const Case& c :
         {Case{Top, 1, IDailyOfferCreator::NoCount, IDailyOfferCreator::NoCount},
          Case{2147483520, 1, 2147483520, 2147483520}, Case{Top, 3, 715827904, IDailyOfferCreator::NoCount},
          Case{1, Top, 1, Top}, Case{2147483520, 1073741823, 2, Top - 1},
          Case{2147483520, 1073741824, 2, IDailyOfferCreator::NoCount}}) {
        Offering1(c.offering);
        registry.balance->CardPrices = {{Price(DataContainers::CardRarity::Common, c.cardPrice)}};
        const auto offer = Offer("fire", DailyOfferType::Card);
        EXPECT_EQ(creator->GetCount(0, *offer), c.count) << c.offering << " at " << c.cardPrice;
        EXPECT_EQ(creator->GetOfferingPrice(0, *offer), c.price) << c.offering << " at " << c.cardPrice;
    }
    // Relies on the last case still being in the registry: a count of 2 whose price is 2^31.
    EXPECT_EQ(generator->GetCardStoreBundleData(0, *Offer("fire", DailyOfferType::Card)), nullptr)
        << "a count whose price overflows";
    EXPECT_EQ(creator->GetCount(0, *Offer("nothing", DailyOfferType::Card)), IDailyOfferCreator::NoCount);
}

TEST_F(DailyOfferGeneratorTest, ASpecialOfferIsAChestFirstAtItsFixedPriceUnderTheSameIdOnEveryBuild) {
    Chest("both", "CHEST_both");
    Chest("box", "CHEST_box");
    // A card record that shares the chest's id loses to the chest.
    Card("both_card", 0, "NAME_both");
    struct Case {
        std::string item;
        DataContainers::StoreBundleType type;
        std::string name;
    };
    for (const Case& c : {Case{"box", DataContainers::StoreBundleType::Chest, "CHEST_box"},
                          Case{"fire", DataContainers::StoreBundleType::Card, "NAME_fire"}}) {
        auto offer = Offer(c.item, DailyOfferType::Special);
        // FixedPrice needs a value before the next lines can write through it.
        offer->FixedPrice = DataContainers::Price{};
        offer->FixedPrice->Type = PriceType::Gem;
        offer->FixedPrice->Count = 45;
        // Slot 6 has no offering, yet the bundle holds one item: a special offer takes its price
        // from FixedPrice and does not go through the count calculation.
        const auto bundle = generator->GetSpecialOfferStoreBundleData(6, *offer);
        ASSERT_NE(bundle, nullptr) << c.item;
        EXPECT_EQ(bundle->GetId(), "DailyOffer_Special_" + c.item);
        EXPECT_EQ(bundle->GetType(), c.type);
        EXPECT_EQ(bundle->GetName(), c.name);
        EXPECT_EQ(bundle->GetPriceType(), PriceType::Gem);
        EXPECT_EQ(bundle->GetPrice(), 45.0F);
        EXPECT_EQ(bundle->GetItemList()[0]->GetCount(), 1);
        EXPECT_EQ(catalogue.GetTypeDataBundle(bundle->GetId())->GetOfferId(), c.item);
        // Removing first means the rebuild finds no entry under this id. The id carries no GUID,
        // so it comes out the same again.
        generator->RemoveStoreItemData(bundle);
        EXPECT_EQ(generator->GetSpecialOfferStoreBundleData(6, *offer)->GetId(), bundle->GetId());
    }
    registry.records["both"] = registry.records["both_card"];
    Chest("both", "CHEST_both");
    EXPECT_EQ(generator->GetSpecialOfferStoreBundleData(6, *Offer("both", DailyOfferType::Special))->GetType(),
              DataContainers::StoreBundleType::Chest);
}

TEST_F(DailyOfferGeneratorTest, AGiftIsTheBalancesOwnBundleWithRecordsUnderItsIdAndAMissingGiftIsLogged) {
    auto gift = std::make_shared<DataContainers::StoreBundleData>();
    gift->Id = "gift_1";
    registry.balance->GiftsStoreItemDataList = {gift};
    const auto bundle = generator->GetGiftStoreBundleData(0, *Offer("gift_1", DailyOfferType::Gift, 0, true));
    EXPECT_EQ(bundle, gift) << "shared, not copied";
    EXPECT_EQ(catalogue.GetTypeDataBundle("gift_1")->GetOfferId(), "gift_1");
    EXPECT_TRUE(catalogue.GetBundlePurchasedData("gift_1")->GetPurchased());
    EXPECT_EQ(generator->GetGiftStoreBundleData(0, *Offer("gift_2", DailyOfferType::Gift)), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "gift_2"));
    EXPECT_EQ(generator->GetCustomizationBundleData(0, *Offer("skin", DailyOfferType::Customization)), nullptr);
    // The same "gift_1" was found a moment ago, so the null result comes from the absent balance
    // alone, which is looked up again on this call.
    registry.balance = nullptr;
    EXPECT_EQ(generator->GetGiftStoreBundleData(0, *Offer("gift_1", DailyOfferType::Gift)), nullptr)
        << "no balance, no gift";
}

TEST_F(DailyOfferGeneratorTest, ADayHasPassedFromTheNextServerMidnightOnAndARowExistsOnceOneWasMade) {
    const DateTime midnight(2026, 3, 10, 0, 0, 0, 0, DateTimeKind::Utc);
    player.received = TimeUtils::UtcToInnerTime(midnight);
    EXPECT_EQ(generator->GetReceivedDateTime(), midnight);
    struct Case {
        double seconds;
        bool passed;
    };
    // The offers were received at midnight, so the next one is 86400 seconds later: 86399 is still
    // the same day, 86400 already the next. Going back to 0 at the end shows that the answer is
    // worked out from the clock on each call and does not stick once true.
    for (const Case& c : {Case{86399, false}, Case{86400, true}, Case{86401, true}, Case{0, false}}) {
        serverClock.now = midnight.AddSeconds(c.seconds);
        EXPECT_EQ(generator->DayPassed(), c.passed) << c.seconds;
    }
    EXPECT_FALSE(generator->IsHaveGeneratedOffers());
    // The previous list is enough by itself; the current one is still empty here.
    player.previous = {Offer("fire", DailyOfferType::Card)};
    EXPECT_TRUE(generator->IsHaveGeneratedOffers());
}

} // namespace
} // namespace VT::Shop::DailyOffers
