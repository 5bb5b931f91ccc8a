/*
 * Exercises buying chests, cards and store bundles, and adding or spending currency, against an
 * in-memory profile record. The fixture registers the chest, card and currency definitions that
 * the purchases look up, and Bundle and Buy build a store bundle and push it through the store
 * request. A purchase answers twice, through the result of the run and through a callback with the
 * amount missing, and the two do not always agree. The tests therefore check both, along with the
 * balances, the currency log and the purchase status events.
 */
#include "profile/operations/StoreOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/test/OperationTesting.h"

#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ChestState;
using DataContainers::PriceType;
using DataContainers::ProfileData;

// Marks what ran, in order; fails when told to.
class MarkStep : public AUpdateProfileOperation {
public:
    MarkStep(std::vector<std::string>& ran, std::string name) : _ran(ran), _name(std::move(name)) {}
    // Completes before returning and hands back no task, so nothing is left to wait for. The
    // record is not touched.
    std::optional<Engine::Task<>> UpdateProfile(ProfileData&, UpdateComplete onComplete) override {
        _ran.push_back(_name);
        onComplete();
        return std::nullopt;
    }

private:
    // Refers to the test's own list, which must outlive the step.
    std::vector<std::string>& _ran;
    std::string _name;
};

struct StoreOperationsTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    Requests::Testing::CurrencyLog log;
    ProfileData record;
    std::vector<std::string> funnel;

    // The two currency packs differ in PriceType: the one with 0 pays into Gems, the one with 1
    // into Monet.
    StoreOperationsTest() {
        ChestType("400004", "\"UnlockingDuration\": 60");
        Card("200002", 0);
        Asset("DataContainers/Server/Currencies/gems_pack", "VT.DataContainers.CurrencyServerData",
              "\"Id\": \"gems_pack\", \"PriceType\": 0");
        Asset("DataContainers/Server/Currencies/gold_pack", "VT.DataContainers.CurrencyServerData",
              "\"Id\": \"gold_pack\", \"PriceType\": 1");
        PurchaseStatusCollector::Instance().OnLogEvent += {this, &StoreOperationsTest::RecordFunnel};
    }
    // The collector is a shared instance that outlives the fixture. The handler is removed with
    // the same object and method pair that added it; left in place, it would be called on a
    // destroyed fixture.
    ~StoreOperationsTest() override {
        PurchaseStatusCollector::Instance().OnLogEvent -= {this, &StoreOperationsTest::RecordFunnel};
    }
    // Joins the values with spaces in the container's own order and drops the names, so the
    // expected texts depend on that order.
    void RecordFunnel(const std::string& /*eventName*/, std::int32_t, const AnalyticProperties& properties) {
        std::string text;
        for (const auto& [name, value] : properties) {
            text += (text.empty() ? "" : " ") + Engine::ToText(value);
        }
        funnel.push_back(text);
    }
    static std::shared_ptr<DataContainers::StoreBundleData>
    Bundle(const std::string& id, PriceType type, float price, const std::vector<std::pair<std::string, int>>& items) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = id;
        bundle->Price = price;
        bundle->SetPriceType(type);
        DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>> list;
        // The list starts out missing, so it has to be created before items are added. A bundle
        // without items then has an empty list, not a missing one.
        list.emplace();
        for (const auto& [itemId, count] : items) {
            auto item = std::make_shared<DataContainers::ItemData>();
            item->ItemId = itemId;
            item->Count = count;
            list->push_back(item);
        }
        bundle->SetItemList(list);
        DataContainers::StoreBundleDataContainer::Instance().AddBundleData(bundle);
        return bundle;
    }
    // The store purchase's outcome as OnCompleted reports it.
    std::pair<bool, float> Buy(std::shared_ptr<DataContainers::StoreBundleData> bundle) {
        PlayerBuyStoreItemRequest buy;
        buy.StoreBundleData = std::move(bundle);
        // The starting values expose a callback that never ran: true clashes with a failed run,
        // and -1 with the zero expected after a successful one.
        std::pair<bool, float> reported{true, -1};
        buy.OnCompleted = [&reported](bool success, float needed) { reported = {success, needed}; };
        const bool success = engine.Run(buy, record);
        buy.OnOperationComplete(success);
        EXPECT_EQ(success, reported.first);
        return reported;
    }
};

TEST_F(StoreOperationsTest, AChestPurchaseChargesTheTruncatedPriceOrReportsWhatIsMissing) {
    PlayerBuyStandardChestRequest buy;
    buy.ChestId = "400004";
    buy.Price = 250;
    std::pair<bool, float> reported;
    buy.OnResultAction = [&reported](bool success, float missing) { reported = {success, missing}; };
    // With 100 gems against a price of 250 the run fails, 150 is reported missing and the balance
    // stays as it was.
    record.Gems = 100;
    EXPECT_FALSE(engine.Run(buy, record));
    buy.OnOperationComplete(false);
    EXPECT_EQ(reported, std::make_pair(false, 150.0F));
    EXPECT_EQ(record.Gems, 100);

    record.Gems = 300;
    ASSERT_TRUE(engine.Run(buy, record));
    EXPECT_EQ(record.Gems, 50);
    ASSERT_EQ(record.BoughtChests.size(), 1U);
    EXPECT_EQ(record.BoughtChests[0].State, ChestState::Unlocked);
    // The entry holds the amount, 250, and the balance before payment, 300. It is the only one, so
    // the refused attempt logged no spending.
    EXPECT_EQ(log.values, (std::vector<std::string>{"100002 spent 250 300 400004 0 "}));

    PlayerBuyAndHarvestStandardChestRequest three;
    three.ChestId = "400004";
    three.PriceType = PriceType::Gold;
    three.Price = 100;
    three.Count = 3;
    three.OnResultAction = [&reported](bool success, float missing) { reported = {success, missing}; };
    // Three chests at 100 each against 250 leave 50 missing.
    record.Monet = 250;
    EXPECT_FALSE(engine.Run(three, record)) << "the third chest is not covered: the whole edit is dropped";
    three.OnOperationComplete(false);
    EXPECT_EQ(reported, std::make_pair(false, 50.0F));
    EXPECT_EQ(record.OpeningChestList->size(), 1U) << "both bought chests were queued for opening";
}

// Unlike the chest purchase, a lack of gold does not fail the run. Only the callback says false,
// so a caller that looks at the run's result alone would take this for a completed purchase.
TEST_F(StoreOperationsTest, ACardPurchaseLackingGoldSucceedsWithoutChangeAndReportsTheShortfall) {
    PlayerBuyCardRequest buy;
    buy.CardId = "200002";
    buy.Count = 2;
    buy.PriceType = PriceType::Gold;
    buy.Price = 100;
    std::pair<bool, float> reported;
    buy.OnResultAction = [&reported](bool success, float missing) { reported = {success, missing}; };
    record.Monet = 60;
    EXPECT_TRUE(engine.Run(buy, record));
    buy.OnOperationComplete(true);
    // The price covers the whole purchase and not one card: 100 less the 60 held is 40, even
    // though two cards are asked for.
    EXPECT_EQ(reported, std::make_pair(false, 40.0F));
    EXPECT_FALSE(record.CardsIds.has_value());

    // The same request runs three times and grants two cards each time without payment, which
    // gives the count of 6 below.
    for (PriceType free : {PriceType::USD, PriceType::FREE, PriceType::QuestPoint}) {
        buy.PriceType = free;
        EXPECT_TRUE(engine.Run(buy, record));
        EXPECT_EQ(record.Monet, 60) << "nothing is paid here for " << Steps::PriceTypeName(free);
    }
    EXPECT_EQ(record.CardsIds->front().Count, 6);
}

TEST_F(StoreOperationsTest, TheStorePurchaseTruncatesThePriceAndFailsOnAFractionMissing) {
    auto gems = Bundle("b_gems", PriceType::Gold, 99.5F, {{"gems_pack", 40}});
    record.Monet = 100;
    EXPECT_EQ(Buy(gems), std::make_pair(true, 0.0F));
    EXPECT_EQ(record.Monet, 1) << "99.5 takes 99";
    EXPECT_EQ(record.Gems, 40);
    // One purchase sends two records that differ only in the last value.
    EXPECT_EQ(funnel, (std::vector<std::string>{"99.5 Gold ruby gems_pack 0 40 2", "99.5 Gold ruby gems_pack 0 40 3"}));

    // The charge is truncated but the check is not: 99 would cover the 99 actually taken, yet the
    // purchase is refused because 99.5 is asked, and 0.5 is reported missing.
    record.Monet = 99;
    EXPECT_EQ(Buy(gems), std::make_pair(false, 0.5F));
}

TEST_F(StoreOperationsTest, ABundleOfSeveralItemsChargesItsPriceOnce) {
    auto pack = Bundle("b_pack", PriceType::Gold, 100, {{"200002", 3}, {"gems_pack", 10}, {"400004", 2}});
    record.Monet = 150;
    EXPECT_EQ(Buy(pack), std::make_pair(true, 0.0F));
    EXPECT_EQ(record.Monet, 50);
    EXPECT_EQ(record.Gems, 10);
    EXPECT_EQ(record.CardsIds->front().Count, 3);
    EXPECT_EQ(record.BoughtChests.size(), 2U);
    // The single payment is logged under the first item's id, with the amount 100 and the balance
    // before it, 150.
    EXPECT_EQ(log.values.front(), "100001 spent 100 150 200002 0  shop");
}

TEST_F(StoreOperationsTest, AnOfferBundleRunsItsItemsThenMarksTheOffer) {
    auto daily = Bundle("b_daily", PriceType::Gold, 10, {{"200002", 1}});
    auto type = std::make_shared<DataContainers::StoreBundleTypeData>();
    // The type data carries the bundle's own id, which ties the two together, while OfferId is
    // what the mark step receives.
    type->Id = "b_daily";
    type->OfferId = "200002";
    type->Type = DataContainers::StoreOfferType::DailyOffer;
    DataContainers::StoreBundleDataContainer::Instance().AddBundleTypeData(type);
    record.Monet = 30;
    EXPECT_EQ(Buy(daily).first, false) << "no daily offer mark is installed: nothing is granted unmarked";

    std::vector<std::string> ran;
    StorePurchaseSteps::SetDailyOfferMark(
        [&ran](const std::string& offerId) { return std::make_shared<MarkStep>(ran, "mark " + offerId); });
    EXPECT_EQ(Buy(daily), std::make_pair(true, 0.0F));
    EXPECT_EQ(ran, (std::vector<std::string>{"mark 200002"}));
    EXPECT_EQ(record.CardsIds->front().Count, 2);
    // The mark is installed statically and its function refers to the local list, so it has to be
    // taken out before the test ends.
    StorePurchaseSteps::SetDailyOfferMark(nullptr);

    // Drops the records of the purchases above, so that the check for an empty list speaks only
    // about the in-app bundle.
    funnel.clear();
    auto iap = Bundle("b_iap", PriceType::USD, 0, {{"gold_pack", 500}});
    iap->IsIap = true;
    iap->IapPrice = 4.99F;
    record.Monet = 0;
    EXPECT_EQ(Buy(iap), std::make_pair(true, 0.0F));
    EXPECT_EQ(record.Monet, 500) << "an in-app bundle is granted without payment";
    EXPECT_TRUE(funnel.empty()) << "and sends no purchase status record";
}

TEST_F(StoreOperationsTest, AddingAndSpendingCurrency) {
    PlayerAddCurrencyRequest add;
    add.PriceType = PriceType::USD;
    add.Count = 5;
    EXPECT_TRUE(engine.Run(add, record));
    // Adding this price type succeeds but changes neither balance.
    EXPECT_EQ(record.Monet + record.Gems, 0);
    add.PriceType = PriceType::Gold;
    EXPECT_TRUE(engine.Run(add, record));
    // Spending zero is refused, as is 6 out of 5, while spending the exact balance of 5 is allowed
    // and leaves zero.
    PlayerSpendMoneyRequest none(0);
    EXPECT_FALSE(engine.Run(none, record));
    PlayerSpendMoneyRequest tooMuch(6);
    EXPECT_FALSE(engine.Run(tooMuch, record));
    PlayerSpendMoneyRequest spend(5);
    EXPECT_TRUE(engine.Run(spend, record));
    EXPECT_EQ(record.Monet, 0);
}

} // namespace
} // namespace VT::ProfileTest
