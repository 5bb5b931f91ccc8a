/*
 * Drives the running client's shop through platform purchases, purchases for game currency and the
 * store window, against a scripted platform store and a test backend with receipt routes. A
 * platform purchase goes from the store to a stored record, to verification, to the credit and to
 * the consume; the tests cut, refuse or repeat it at each stage and count requests and balances to
 * show that one payment is credited once. SetUp sets the signing keys and the data, Launch starts
 * a run, and End followed by Launch restarts it on the same device and backend. Data and bundles
 * must be in place before Launch, while listeners on the menu's objects are attached after it.
 */
#include "data/meta/ChestServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ChestItemLeagueView.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/services/APData.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shop/daily_offers/CustomizationOffers.h"
#include "menu/shop/purchase/BuyCardWindow.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/purchase/IAPSystem.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/store/StoreTomesInfo.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/InAppStore.h"
#include "profile/purchases/PurchaseOperations.h"
#include "sdk/store/AppStore.h"
#include "testbackend/IapRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using Testing::Tap;

// Also written out literally as the UserId in the profile documents below, so the two have to
// change together. The consume's user id is compared with it.
constexpr const char* Buyer = "player-1";
constexpr const char* GemPack = "com.orvanta.voidtidevtg.purchases.gems5";
constexpr const char* DearGemPack = "com.orvanta.voidtidevtg.purchases.gems60";

std::string KeyFile(const char* name) {
    return std::string(VT_SOURCE_DIR) + "/tools/testbackend/keys/" + name;
}

// A store bundle of the shop's data: `gems` gems sold under the product.
std::shared_ptr<DataContainers::StoreBundleData> GemBundle(const std::string& id, const std::string& productId,
                                                           std::int32_t gems) {
    // Builds a bundle with exactly one item, which matters: the shop buys a bundle of one item as
    // gems and one of several items as an offer. The id and the product are separate, so two
    // bundles may share a product.
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->Id = id;
    bundle->IapId = productId;
    bundle->IsIap = true;
    bundle->IapPrice = 4.99F;
    bundle->SetPriceType(DataContainers::PriceType::USD);
    auto item = std::make_shared<DataContainers::ItemData>();
    // The item is only an id; the currency record that SetUp writes for "gems_pack" is what gives
    // it the type of gems.
    item->ItemId = "gems_pack";
    item->Count = gems;
    bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{{item}});
    return bundle;
}

// The client as its executable starts it, with the platform's store stand-in, against the test backend with
// the receipt routes; a run can be ended as by a kill (its world goes, nothing more is sent) and started again
// on the same device: the same data directory, preferences, store and backend.
struct StoreStartupTest : Testing::ClientStartupFixture {
    StoreStartupTest() : ClientStartupFixture(Buyer) {}

    // Held by pointer because it is built over the backend during SetUp, after the base has been
    // set up. It outlasts End and Launch, so its lists of verified and consumed receipts cover all
    // the runs of a test.
    std::unique_ptr<IapRoutes> iap;

    // The store's one chest offer, "bundle_chest_1", selling one chest of the kind `chestId` whose record has
    // the given members, for 30 gems.
    void WriteChestOffer(const std::string& chestId, const std::string& recordMembers) {
        // The members are pasted after the record's "Id" and a comma, so `recordMembers` must hold
        // at least one member and end without a comma. The gem and gold lists are written empty,
        // leaving the chest as the store file's one offer.
        resources.Write("DataContainers/Server/Store/StoreServerData.json",
                        R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList":)"
                        R"( ["bundle_chest_1"], "_gemList": [], "_goldList": []})");
        resources.Write("DataContainers/Server/Store/Bundles/bundle_chest_1.json",
                        R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_chest_1",)"
                        R"( "Name": "UI_SHOP_BUNDLE_NAME_CHEST", "PriceType": 0, "Price": 30, "IsIap": false,)"
                        R"( "Type": 2, "_itemList": [{"ItemId": ")" +
                            chestId + R"(", "Count": 1}]})");
        resources.Write("DataContainers/Server/Chests/" + chestId + ".json",
                        R"({"$type": "VT.DataContainers.ChestServerData, VT.DataContainer", "Id": ")" + chestId +
                            R"(", )" + recordMembers + "}");
    }
    // One device for the whole process: a purchase left unconfirmed in one run is still there for
    // the next Launch, which the restart tests rely on, and which is why SetUp and TearDown both
    // reset it.
    Sdk::ScriptedAppStore& store = Sdk::ScriptedAppStore::Device();
    // The bundles the shop's data gives at each start, beside the gem pack's.
    std::vector<std::shared_ptr<DataContainers::StoreBundleData>> sold;

    void SetUp() override {
        // The store signs its receipts, the backend checks them.
        setenv(Sdk::ScriptedAppStore::SigningKeySetting, KeyFile("stand-in-store.key.pem").c_str(), 1);
        // The two files are halves of one key pair: the store signs with the private one and the
        // routes check with the public one. Both settings are made before the base SetUp and
        // before the routes are built, and they replace values already in the environment.
        setenv(IapRoutes::StoreKeySetting, KeyFile("stand-in-store.pub.pem").c_str(), 1);
        ClientStartupFixture::SetUp();
        iap = std::make_unique<IapRoutes>(backend);
        resources.Write("DataContainers/Server/Currencies/gems_pack.json",
                        R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer",)"
                        R"( "Id": "gems_pack", "PriceType": 0})");
        // The 10 gems are the starting balance behind the fixed sums in later tests, such as 510
        // after a pack of 500. Tests that need another player replace the document before Launch.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 10})", 3);
        // The reset comes before the product is added, as it would otherwise drop it. The tile
        // test shows 5.49 to be the price on display, while the purchase report carries 4.99.
        store.Reset();
        store.Products.push_back({GemPack, "EUR", 4.99, 5.49});
    }
    void TearDown() override {
        // The client's world goes first, while its store and the settings are still there; only
        // then are they cleared for the next test.
        ClientStartupFixture::TearDown();
        store.Reset();
        unsetenv(Sdk::ScriptedAppStore::SigningKeySetting);
        unsetenv(IapRoutes::StoreKeySetting);
    }

    // A run of the client up to the main menu, with the store's bundles as the shop's data gives them.
    void Launch() {
        // Brings a run to the point where a purchase can be made: the main menu is showing and
        // APData is initialized. A failed ASSERT leaves only this helper, so each caller follows
        // it with a HasFatalFailure check.
        Prepare();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        ASSERT_NE(Model::APData::Instance(), nullptr);
        ASSERT_TRUE(Until([] { return Model::APData::Instance()->IsInitialized(); }));
    }
    // A run's world with its start-up installed, the first scene not made yet.
    void Prepare() {
        // Kept apart from Launch for tests that must step in between the installation and the
        // first scene, such as those that listen to or refuse a credit made during the login.
        Install();
        Consent();
        // The store's bundle for the gem pack.
        Sell(GemBundle("bundle_gems5", GemPack, 500));
        // The list is read here, at every start, so a bundle put into `sold` before Launch is sold
        // again after a restart without further work.
        for (const auto& bundle : sold) {
            Sell(bundle);
        }
    }
    // "offer_pair", an offer of 100 gems and 1000 gold sold under OfferProduct.
    static constexpr const char* OfferProduct = "com.orvanta.voidtidevtg.offer.10";
    void SellOfferPair() {
        // Must be called before Launch, which reads both the resources and `sold`. The record
        // gives item 100001 the type of gold, so the offer credits two balances.
        resources.Write("DataContainers/Server/Currencies/100001_Gold.json",
                        R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer", "Id": "100001",)"
                        R"( "NameId": "NAME_GOLD_PACK", "PriceType": 1, "ShardCount": 10})");
        auto pair = GemBundle("offer_pair", OfferProduct, 100);
        auto gold = std::make_shared<DataContainers::ItemData>();
        gold->ItemId = "100001";
        gold->Count = 1000;
        // Keeps the 100 gems made by GemBundle as the first item and adds the gold after it. With
        // two items the bundle is no longer a gem pack to the shop but an offer.
        pair->SetItemList(DataContainers::ItemViewList{pair->GetItemList().front(), gold});
        sold.push_back(pair);
        store.Products.push_back({OfferProduct, "EUR", 9.99, 10.99});
    }
    static void Sell(const std::shared_ptr<DataContainers::StoreBundleData>& bundle) {
        // An id that is already in the catalogue is left as it is, so a bundle the shop's data
        // brought in is not replaced or added twice.
        if (!DataContainers::StoreBundleDataContainer::Instance().GetItemData(bundle->Id)) {
            DataContainers::StoreBundleDataContainer::Instance().AddBundleData(bundle);
        }
    }

    // The shop's data with one gold pack of 1000 gold for 60 gems, "bundle_gold_1", and a player of 100 gems and
    // 20 gold.
    void SellGoldPack() {
        // To be called before Launch. It replaces the store's lists and the player: 60 of 100 gems
        // leave 40, and 1000 gold on top of 20 make 1020, the two balances its tests wait for.
        resources.Write("DataContainers/Server/Store/StoreServerData.json",
                        R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                        R"( "_gemList": [], "_goldList": ["bundle_gold_1"]})");
        resources.Write(
            "DataContainers/Server/Store/Bundles/bundle_gold_1.json",
            R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gold_1",)"
            R"( "Name": "UI_SHOP_BUNDLE_NAME_GOLD_1", "PriceType": 0, "Price": 60, "IsIap": false, "Type": 0,)"
            R"( "_itemList": [{"ItemId": "100001", "Count": 1000}]})");
        resources.Write("DataContainers/Server/Currencies/100001_Gold.json",
                        R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer", "Id": "100001",)"
                        R"( "NameId": "NAME_GOLD_PACK", "PriceType": 1, "ShardCount": 10})");
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 100,)"
                              R"( "Monet": 20})",
                              3);
    }
    // The balance in the client's memory, as opposed to Stored("Gems"), which is what the backend
    // has saved; the two can differ while a save is under way. It is -1 without a current profile,
    // so no profile does not read as zero gems.
    static std::int32_t Gems() {
        const auto& profile = Profile::Instance()->CurrentProfile();
        return profile ? profile->Gems() : -1;
    }
    // The statuses of the stored document's purchase records.
    std::vector<int> StoredStatuses() const {
        std::vector<int> statuses;
        // An empty result covers a missing list as well as an empty one. The tests read it as no
        // purchase left open: a consumed purchase takes its record with it, while a failed one
        // stays with its status.
        const nlohmann::json records = nlohmann::json::parse(profiles->Member("InAppPurchaseTransactionDatas"));
        if (records.is_array()) {
            for (const auto& record : records) {
                statuses.push_back(record.value("Status", -1));
            }
        }
        return statuses;
    }
    // A gem pack bought through the shop's road: the buy's callbacks and steps, and the failure events.
    struct Buy {
        // Both callbacks write into this one list, so it shows their order as well as their
        // answers: a good purchase reads "paid", "credited", a cancelled one "refused", "unpaid".
        std::vector<std::string> Heard;
        std::vector<std::string> Steps;
        // Counts an event of APData, not of this buy, so the failure of a later purchase in the
        // same run raises it too.
        int Failing = 0;
    };
    // The record is shared with the callbacks, which may still be called after the test has let go
    // of it. The amount handed over is 500 for any product; what is credited comes from the bundle
    // sold under the product, as the dear pack shows with its 6000.
    std::shared_ptr<Buy> BuyGems(const std::string& productId = GemPack) {
        auto buy = std::make_shared<Buy>();
        Model::APData* store = Model::APData::Instance();
        // The subscription is not taken back, so a second buy in the same run adds another
        // listener and both records count later failures.
        store->OnPurchaseFailing += [buy](const Model::APData::Result&) { ++buy->Failing; };
        DataContainers::IAPPurchaseAnalyticsData analytics;
        analytics.BundleId = productId;
        analytics.OfferType = "ruby";
        analytics.PriceType = "EUR";
        analytics.LocalPrice = 5.49;
        analytics.Amount = 500;
        store->BuyGem(
            productId, 500, analytics,
            [buy](bool success, float) { buy->Heard.push_back(success ? "credited" : "refused"); }, nullptr,
            [buy](bool success) { buy->Heard.push_back(success ? "paid" : "unpaid"); },
            [buy](const std::string& step) { buy->Steps.push_back(step); });
        return buy;
    }
    // Reads the same records as StoredStatuses, in the same order, so entry n of one list belongs
    // to entry n of the other. A record without the text gives an empty string, which keeps the
    // positions aligned.
    std::vector<std::string> StoredInternalData() const {
        std::vector<std::string> texts;
        const nlohmann::json records = nlohmann::json::parse(profiles->Member("InAppPurchaseTransactionDatas"));
        if (records.is_array()) {
            for (const auto& record : records) {
                texts.push_back(record.value("InternalData", std::string()));
            }
        }
        return texts;
    }
    // Counts POSTs to exactly this path since the backend began recording. Restarts do not set it
    // back: after a second Launch, a count of 1 means that the new run sent nothing.
    std::size_t Count(const std::string& path) const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == "POST" && request.Path == path;
        }
        return count;
    }
};

TEST_F(StoreStartupTest, AGemPackIsBoughtVerifiedCreditedOnceAndConsumed) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    std::vector<std::string> results;
    DataContainers::IAPPurchaseAnalyticsData analytics;
    analytics.BundleId = GemPack;
    analytics.OfferType = "ruby";
    analytics.PriceType = "EUR";
    analytics.LocalPrice = 5.49;
    analytics.Amount = 500;
    Model::APData::Instance()->BuyGem(
        GemPack, 500, analytics, [&](bool success, float) { results.push_back(success ? "credited" : "refused"); },
        nullptr, [&](bool success) { results.push_back(success ? "paid" : "unpaid"); }, nullptr);
    // Waits for the consume request and for the record to go, because the request alone is seen
    // before the client has dealt with its answer.
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    // The store's payment is heard before the credit, so a caller may treat "paid" as money taken
    // but not yet as gems given.
    EXPECT_EQ(results, (std::vector<std::string>{"paid", "credited"}));
    EXPECT_EQ(Gems(), before + 500);
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U);
    const std::vector<std::string> verified = iap->VerifiedReceipts();
    ASSERT_EQ(verified.size(), 1U);
    const nlohmann::json body = nlohmann::json::parse(verified[0]);
    EXPECT_EQ(body.at("type"), "GoogleReceipt");
    EXPECT_EQ(body.at("localPrice").at("currency"), "EUR");
    // The price goes along with the verification but is null in the consume, so the two request
    // bodies are not interchangeable.
    EXPECT_EQ(nlohmann::json::parse(iap->ConsumedReceipts().at(0)).at("localPrice"), nullptr);
    EXPECT_EQ(iap->ConsumeUserIds(), std::vector<std::string>{Buyer});
    // The default of 1 makes a key that was never written fail the check: the purchase has to have
    // cleared the flag itself.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("HasActivePurchase", 1), 0);
    EXPECT_EQ(nlohmann::json::parse(profiles->Member("Gems")), before + 500) << "the credit is saved";

    // Another start credits nothing again.
    End();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // All three figures are totals over both runs, so any extra credit, verification or consume at
    // the second start would show.
    EXPECT_EQ(Gems(), before + 500);
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U);
    EXPECT_EQ(Count("/iap/v2/consume"), 1U);
}

TEST_F(StoreStartupTest, AClientKilledBetweenCreditAndConsumeConsumesAtItsNextStart) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // The consume goes out and the client dies before it hears the answer.
    BackendFault held;
    // Holds the answer back from its first byte: the backend acts on the request, but the client
    // keeps waiting for the reply. That opens the gap in which the run is ended.
    held.HoldBodyAfter = 0;
    backend.InjectFault("POST", "/iap/v2/consume", held);
    DataContainers::IAPPurchaseAnalyticsData analytics;
    analytics.BundleId = GemPack;
    analytics.PriceType = "EUR";
    Model::APData::Instance()->BuyGem(GemPack, 500, analytics, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(Until([&] { return !iap->ConsumedReceipts().empty(); }));
    // Applied is the state that protects the player here: the gems are saved together with the
    // knowledge that they were given, so the next start has only the consume left to do.
    EXPECT_EQ(StoredStatuses(), std::vector<int>{static_cast<int>(DataContainers::IAPTransactionStatus::Applied)})
        << "the credit was saved, the consume not yet";
    // The run must end before the held answer is released, otherwise it would hear the reply and
    // finish the purchase normally.
    End();
    backend.ReleaseHeldBodies();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // Two consumed receipts are expected: the first run's request did reach the backend, and the
    // second run sends it again because it never learned of that.
    ASSERT_TRUE(Until([&] { return iap->ConsumedReceipts().size() == 2 && StoredStatuses().empty(); }));
    EXPECT_EQ(Gems(), before + 500) << "credited once";
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U) << "nothing is verified again";
}

TEST_F(StoreStartupTest, AClientKilledBetweenVerifyAndCreditIsGrantedAtItsNextStart) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // The backend takes the receipt as this player's and answers; the client dies before it hears "paid".
    BackendFault held;
    held.HoldBodyAfter = 0;
    backend.InjectFault("POST", "/iap/v1/receipt", held);
    BuyGems();
    // Waits for the backend's own list, not for anything in the client: at this moment the receipt
    // is accepted on one side and unknown on the other.
    ASSERT_TRUE(Until([&] { return !iap->VerifiedReceipts().empty(); }));
    End();
    backend.ReleaseHeldBodies();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    EXPECT_EQ(Gems(), before + 500) << "verified again for the same player, and credited once";
    // One verification per run. The second one is accepted because it comes for the same player,
    // so a lost answer does not cost the purchase.
    EXPECT_EQ(Count("/iap/v1/receipt"), 2U);
}

TEST_F(StoreStartupTest, AFailedBuyIsRecordedFailedAndRaisesTheFailureBeforeAndAfterTheBuyHearsIt) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // Each buy takes the next scripted outcome, and an empty script lets the purchase succeed, so
    // a test queues entries only for the buys it wants to go wrong.
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Cancelled);
    auto buy = BuyGems();
    ASSERT_TRUE(Until([&] { return !StoredStatuses().empty(); }));
    // The reverse of the successful order: the credit callback hears its refusal before the
    // payment callback does.
    EXPECT_EQ(buy->Heard, (std::vector<std::string>{"refused", "unpaid"}));
    EXPECT_EQ(buy->Failing, 2);
    // The exact strings are pinned, including the spelling "failture", because they are reported
    // and stored as data. A corrected spelling would make new records differ from those already
    // saved.
    EXPECT_EQ(buy->Steps, (std::vector<std::string>{
                              "2", "Transaction: initialize", "Set HasActivePurchase to True",
                              "Transaction state: Failed", "Transaction product id: " + std::string(GemPack),
                              "Transaction has receipt: False", "Transaction failture reason: UserCancelled"}));
    EXPECT_EQ(StoredStatuses(),
              std::vector<int>{static_cast<int>(DataContainers::IAPTransactionStatus::FailedTransaction)});
    // The type is "fail_" joined to the offer type given to the buy, here "ruby", and the count is
    // the 500 gems that were not delivered.
    EXPECT_EQ(StoredInternalData(),
              std::vector<std::string>{R"({"type":"fail_ruby","Count":500,"failtureReason":"UserCancelled"})"});
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("HasActivePurchase", 1), 0);
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Count("/iap/v1/receipt"), 0U);
}

TEST_F(StoreStartupTest, AReceiptTheBackendRefusesTellsTheBuyerFalseOnceAndCreditsNothing) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // The leading space is the point: the request succeeds with 200, but " paid" is not "paid", so
    // the status has to match exactly for a credit.
    iap->AddVerifyAnswer({200, R"({"status": " paid"})"});
    auto buy = BuyGems();
    ASSERT_TRUE(Until([&] { return buy->Heard.size() == 2 && !StoredStatuses().empty(); }));
    // "paid" followed by "refused" means that the platform took the payment and the backend would
    // not vouch for it. The record is kept as FailedVerifying, and without a credit there is no
    // consume.
    EXPECT_EQ(buy->Heard, (std::vector<std::string>{"paid", "refused"}));
    EXPECT_EQ(StoredStatuses(),
              std::vector<int>{static_cast<int>(DataContainers::IAPTransactionStatus::FailedVerifying)});
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Count("/iap/v2/consume"), 0U);
}

TEST_F(StoreStartupTest, UnansweredVerificationsBackOffStopAfterTheBoundAndKeepThePurchaseForALaterRun) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // Queues one server error for each attempt the client may make, so the whole first run goes
    // unanswered and the queue is used up by the time of the restart, where the backend judges the
    // receipt itself.
    for (int i = 0; i < Requests::PlayerOfferDataProceed::MaxVerifyAttempts; ++i) {
        iap->AddVerifyAnswer({500, "{}"});
    }
    const double started = Engine::Time::timeAsDouble();
    auto buy = BuyGems();
    // The pauses are game time: most of them are played out, however slowly a loaded machine draws the frames,
    // before the last few frames, bounded in real time, see the answer.
    Play(30.5);
    EXPECT_LT(buy->Heard.size(), 2U) << "refused before the last pause ended";
    ASSERT_TRUE(Until([&] { return buy->Heard.size() == 2; }));
    EXPECT_EQ(buy->Heard, (std::vector<std::string>{"paid", "refused"}));
    EXPECT_EQ(Count("/iap/v1/receipt"), static_cast<std::size_t>(Requests::PlayerOfferDataProceed::MaxVerifyAttempts));
    // Pauses of 1, 2, 4, 8 and 16 s between the six attempts.
    EXPECT_GE(Engine::Time::timeAsDouble() - started, 31.0);
    EXPECT_EQ(Gems(), before);

    // The record waits, uncredited, for a later run, which verifies it once the backend answers: the next start.
    End();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }, 120));
    // Starts from the balance before the purchase, so the six failed attempts of the first run
    // must have left nothing behind except the record.
    EXPECT_EQ(Gems(), before + 500) << "credited once";
    // The start and the push socket's opening may each verify the waiting record; it is consumed once.
    EXPECT_GT(Count("/iap/v1/receipt"), static_cast<std::size_t>(Requests::PlayerOfferDataProceed::MaxVerifyAttempts));
    // Runs on for a few frames because two verifications of one record may be under way; a second
    // consume would come out here.
    runtime->RunFrames(10, 0.02);
    EXPECT_EQ(Count("/iap/v2/consume"), 1U);
}

TEST_F(StoreStartupTest, ADeferredBuyEndsUnboughtAndItsLaterPaymentIsCreditedOnceAsARestore) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    std::vector<std::string> restores;
    Model::APData::Instance()->OnRestoreStarted += [&](const std::string& id) { restores.push_back("start " + id); };
    Model::APData::Instance()->OnRestoreCompleted += [&](const std::string& id) { restores.push_back("done " + id); };
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Deferred);
    auto buy = BuyGems();
    ASSERT_TRUE(Until([&] { return buy->Heard.size() == 2; }));
    EXPECT_EQ(buy->Heard, (std::vector<std::string>{"refused", "unpaid"})) << "the shop is not left waiting";
    // A deferred payment raises the failure event once, where a cancelled one raises it twice.
    EXPECT_EQ(buy->Failing, 1);
    EXPECT_TRUE(StoredStatuses().empty()) << "nothing was paid: no record";

    // The approved payment has no waiting buy any more, so it takes the restore path: the two
    // restore events stand in for the buy's callbacks, and they name the bundle's id, not the
    // product's.
    store.ApproveDeferred();
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    EXPECT_EQ(Gems(), before + 500);
    EXPECT_EQ(restores, (std::vector<std::string>{"start bundle_gems5", "done bundle_gems5"}));
    EXPECT_EQ(buy->Heard.size(), 2U) << "the ended buy hears nothing more";
    // Zero means that the client has confirmed the payment to the store, which would otherwise
    // hand it over again at a later start.
    EXPECT_EQ(store.UnconfirmedCount(), 0U);
}

TEST_F(StoreStartupTest, AConsumedReceiptLeftInThePendingFileOrDeliveredAgainGrantsNothingMore) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    std::string leftover;
    BuyGems();
    ASSERT_TRUE(Until([&] {
        // The pending file exists only while the purchase is on its way, so it is looked for at
        // each poll and its first non-empty content is kept. Waiting for the end of the purchase
        // first would find it gone.
        std::ifstream file(Requests::PendingPurchaseFile::Path(), std::ios::binary);
        if (file && leftover.empty()) {
            std::stringstream text;
            text << file.rdbuf();
            leftover = text.str();
        }
        return Count("/iap/v2/consume") == 1 && StoredStatuses().empty();
    }));
    ASSERT_FALSE(leftover.empty());
    EXPECT_EQ(Gems(), before + 500);

    // A crash kept the pending file of the consumed purchase: the next start verifies it and grants nothing.
    End();
    // Written between End and Launch: no client is running that could remove it, and the next
    // start finds it as a crash would have left it.
    std::ofstream(Requests::PendingPurchaseFile::Path(), std::ios::binary | std::ios::trunc) << leftover;
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // This status is told apart from an ordinary failed verification: the backend knows the
    // receipt as already consumed, so nothing is owed to the player.
    const std::vector<int> fulfilled{static_cast<int>(DataContainers::IAPTransactionStatus::FailedVerifyingFulfilled)};
    ASSERT_TRUE(Until([&] { return Count("/iap/v1/receipt") == 2 && StoredStatuses() == fulfilled; }));
    EXPECT_EQ(Gems(), before + 500);

    // Another purchase, consumed, then delivered again by the store: its receipt is not granted twice.
    std::vector<Sdk::StorePurchase> delivered;
    // Copies the purchase as it passes through, because the replay below needs the very same
    // transaction and receipt.
    Model::APData::Instance()->OnPurchaseProcessing += [&](const Model::APData::Result& result) {
        if (result.Product) {
            delivered.push_back(*result.Product);
        }
    };
    BuyGems();
    // The record from the leftover file stays in the list, so the wait is for exactly that one:
    // the new purchase's own record has come and gone.
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 2 && StoredStatuses() == fulfilled; }));
    EXPECT_EQ(Gems(), before + 1000);
    ASSERT_EQ(delivered.size(), 1U);
    store.Replay(delivered[0]);
    // The four verifications are the first purchase, its leftover file, the second purchase and
    // its replay. The two repeats each leave a fulfilled record, while the consumes stay at two.
    ASSERT_TRUE(Until([&] { return Count("/iap/v1/receipt") == 4 && StoredStatuses().size() == 2; }));
    EXPECT_EQ(StoredStatuses(), (std::vector<int>{fulfilled[0], fulfilled[0]}));
    EXPECT_EQ(Gems(), before + 1000);
    EXPECT_EQ(Count("/iap/v2/consume"), 2U);
}

// A credit that refuses whatever it is given.
class RefusingCredit : public Requests::AUpdateProfileOperation {
public:
    // Returns no task and leaves both the profile and the completion callback alone. The credit
    // therefore fails before it starts, which is the case its users want to provoke.
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData&, UpdateComplete) override {
        return std::nullopt;
    }
};

TEST_F(StoreStartupTest, ARefusedCreditEndsItsRestoreFailedTellsABuyerFalseAndTheNextStartCreditsIt) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    std::vector<std::string> restores;
    Model::APData::Instance()->OnRestoreStarted += [&](const std::string& id) { restores.push_back("start " + id); };
    Model::APData::Instance()->OnRestoreCompleted += [&](const std::string& id) { restores.push_back("done " + id); };
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Deferred);
    auto buy = BuyGems();
    ASSERT_TRUE(Until([&] { return buy->Heard.size() == 2; }));
    // The deferred buy has already raised the event, so the later failure is measured from this
    // count and not from zero.
    const int failing = buy->Failing;

    // The payment arrives, is verified, and its credit is refused: the run ends with the restore open.
    Requests::PlayerOfferDataProceed::SetStoreItemRequestFactory(
        [](std::shared_ptr<DataContainers::IStoreBundleData>, const std::string&,
           std::function<void(bool, std::int32_t)>) { return std::make_shared<RefusingCredit>(); });
    // Approved only after the refusing credit is in place, as the payment may be verified and
    // credited within the next few frames.
    store.ApproveDeferred();
    ASSERT_TRUE(Until([&] { return buy->Failing == failing + 1; })) << "the open restore ends as failed";
    // The list shows a start without a "done": a restore that fails is closed by the failure event
    // instead, so a listener that waits only for the completion would wait forever.
    EXPECT_EQ(restores, std::vector<std::string>{"start bundle_gems5"});
    EXPECT_EQ(Gems(), before);
    // VerifyCompleted marks a receipt the backend has accepted but whose gems are not given yet.
    // It lets the next run go straight to the credit.
    const std::vector<int> verified{static_cast<int>(DataContainers::IAPTransactionStatus::VerifyCompleted)};
    EXPECT_TRUE(Until([&] { return StoredStatuses() == verified; }))
        << "the record is kept, verified, for the next run";
    EXPECT_EQ(Count("/iap/v2/consume"), 0U);
    EXPECT_EQ(buy->Heard.size(), 2U) << "the ended buy hears nothing more";

    // The next start credits it with the client's own credit, without verifying it again.
    End();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    EXPECT_EQ(Gems(), before + 500);
    // Still one verification over both runs, the proof that the stored status was used instead of
    // asking the backend again.
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U);

    // A buy whose credit is refused tells its buyer false, once, and keeps its record verified.
    Requests::PlayerOfferDataProceed::SetStoreItemRequestFactory(
        [](std::shared_ptr<DataContainers::IStoreBundleData>, const std::string&,
           std::function<void(bool, std::int32_t)>) { return std::make_shared<RefusingCredit>(); });
    auto refused = BuyGems();
    // The buy ends like a refused receipt for its buyer, "paid" then "refused", yet the record
    // differs: it stays verified and can be credited at a later start.
    ASSERT_TRUE(Until([&] { return refused->Heard.size() == 2 && StoredStatuses() == verified; }));
    EXPECT_EQ(refused->Heard, (std::vector<std::string>{"paid", "refused"}));
    EXPECT_EQ(Gems(), before + 500);
    EXPECT_EQ(Count("/iap/v2/consume"), 1U);
}

TEST_F(StoreStartupTest, APendingPaymentIsCreditedAtTheNextStartAndAnUnsoldOneStaysWithTheStore) {
    // These two products are known to the platform store, but no bundle in the shop's data sells
    // them, so a payment for them has nothing to credit.
    store.Products.push_back({"com.orvanta.voidtidevtg.purchases.gems60", "EUR", 49.99, 54.99});
    store.Products.push_back({"com.orvanta.voidtidevtg.offer.5", "EUR", 4.99, 5.49});
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // Pending payments for the gem pack, a gem pack no bundle sells, and an offer never bought in the shop.
    for (int i = 0; i < 3; ++i) {
        store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Pending);
    }
    BuyGems();
    BuyGems("com.orvanta.voidtidevtg.purchases.gems60");
    Model::APData::Instance()->BuySpecialOffer("com.orvanta.voidtidevtg.offer.5", {}, nullptr, nullptr, nullptr,
                                               nullptr, nullptr);
    // The offer bought last is normally remembered here; emptying it removes that hint, so the
    // offer's payment cannot be matched to a bundle through it.
    Engine::PlayerPrefs::SetString(Model::APData::LastOfferId, "");
    ASSERT_TRUE(Until([&] { return store.UnconfirmedCount() == 3; }));
    End();

    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    EXPECT_EQ(Gems(), before + 500);
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U);
    // Three payments less the credited gem pack leave two. Leaving them unconfirmed keeps the
    // money claimable, as the rest of the test shows for one of them.
    EXPECT_EQ(store.UnconfirmedCount(), 2U) << "the purchases nothing can credit stay with the store";

    // The shop sells the held product now; buying it is a duplicate, and the held purchase, kept and handed
    // over again, is credited, not confirmed away unpaid.
    Sell(GemBundle("bundle_gems60", DearGemPack, 6000));
    // The store answers a second purchase of a held product with a duplicate: the buy itself
    // fails, but the held purchase is delivered again, and by now a bundle exists to credit it.
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Duplicate);
    auto duplicate = BuyGems(DearGemPack);
    ASSERT_TRUE(Until([&] { return duplicate->Heard.size() == 2; }));
    EXPECT_EQ(duplicate->Heard, (std::vector<std::string>{"refused", "unpaid"}));
    // Only the duplicate buy's failure stays on record.
    const std::vector<int> failed{static_cast<int>(DataContainers::IAPTransactionStatus::FailedTransaction)};
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 2 && StoredStatuses() == failed; }));
    // The restart's 500 and the dear pack's 6000 are both counted from the balance before the
    // first run, so a double credit of either would show.
    EXPECT_EQ(Gems(), before + 500 + 6000);
    EXPECT_EQ(store.UnconfirmedCount(), 1U) << "only the offer nothing can credit stays";
}

TEST_F(StoreStartupTest, ADeferredPaymentArrivingWhileAnotherPackIsBoughtCreditsOnlyItsOwnPack) {
    sold.push_back(GemBundle("bundle_gems60", DearGemPack, 6000));
    store.Products.push_back({DearGemPack, "EUR", 49.99, 54.99});
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Deferred);
    auto cheap = BuyGems();
    ASSERT_TRUE(Until([&] { return cheap->Heard.size() == 2; }));

    // The small payment is approved while the dear pack's buy waits for its own.
    store.ApproveDeferred();
    // Started with no frame in between, so the approved small payment and the dear buy are under
    // way together, and the client has to tell them apart by product and not by who is waiting.
    auto dear = BuyGems(DearGemPack);
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 2 && StoredStatuses().empty(); }));
    EXPECT_EQ(dear->Heard, (std::vector<std::string>{"paid", "credited"})) << "the buy heard its own purchase";
    // Had the small payment been taken for the waiting buy's, the sum could still include 500 and
    // 6000 in the wrong places, so the buy's own answers are checked as well.
    EXPECT_EQ(Gems(), before + 500 + 6000) << "each payment credited its own pack, once";
}

TEST_F(StoreStartupTest, AnOfferPurchaseArrivingAfterAnotherOffersBuyNeverCreditsThatOffer) {
    constexpr const char* CheapOffer = "com.orvanta.voidtidevtg.offer.1";
    constexpr const char* DearOffer = "com.orvanta.voidtidevtg.offer.25";
    sold.push_back(GemBundle("offer_cheap", CheapOffer, 100));
    sold.push_back(GemBundle("offer_dear", DearOffer, 2500));
    store.Products.push_back({CheapOffer, "EUR", 0.99, 1.09});
    store.Products.push_back({DearOffer, "EUR", 24.99, 27.49});
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // Looks the bundle up at the moment of the call, since a restart lies between its uses and the
    // catalogue is filled again by each run.
    const auto bundle = [](const char* id) {
        return DataContainers::StoreBundleDataContainer::Instance().GetItemData(id);
    };
    // The cheap offer's payment is left pending; the dear offer is bought and credited.
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Pending);
    // Uses up the one scripted outcome and stays pending; the dear offer's buy that follows finds
    // the script empty and succeeds.
    Model::APData::Instance()->BuySpecialOffer(CheapOffer, {}, bundle("offer_cheap"), nullptr, nullptr, nullptr,
                                               nullptr);
    std::vector<bool> dear;
    Model::APData::Instance()->BuySpecialOffer(
        DearOffer, {}, bundle("offer_dear"), [&](bool success) { dear.push_back(success); }, nullptr, nullptr, nullptr);
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    EXPECT_EQ(dear, std::vector<bool>{true});
    EXPECT_EQ(Gems(), before + 2500);
    // The remembered offer has to go with the buy that set it. If it were left, the cheap payment
    // arriving at the next start could be credited as the dear offer.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Model::APData::LastOfferId)) << "the ended buy's offer is forgotten";

    // The cheap payment arrives at the next start: the dear offer is not what it paid for.
    End();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // The held payment stays with the store, as nothing says which offer it was for; the balance
    // and the verification count stay where they were.
    ASSERT_TRUE(Until([&] { return store.UnconfirmedCount() == 1; }));
    EXPECT_EQ(Gems(), before + 2500);
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U);

    // Buying the cheap offer again is a duplicate: the held payment, handed over again, credits that offer once.
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Duplicate);
    std::vector<bool> again;
    Model::APData::Instance()->BuySpecialOffer(
        CheapOffer, {}, bundle("offer_cheap"), [&](bool success) { again.push_back(success); }, nullptr, nullptr,
        nullptr);
    const std::vector<int> failed{static_cast<int>(DataContainers::IAPTransactionStatus::FailedTransaction)};
    // Two things come out of one duplicate: the buy leaves a FailedTransaction record, and the
    // redelivered payment is verified, credited and consumed.
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 2 && StoredStatuses() == failed; }));
    EXPECT_EQ(again, std::vector<bool>{false}) << "the duplicate buy itself bought nothing";
    // 2500 from the dear offer and 100 from the cheap one, each once, over two runs and three
    // buys.
    EXPECT_EQ(Gems(), before + 2500 + 100);
    EXPECT_EQ(store.UnconfirmedCount(), 0U);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Model::APData::LastOfferId)) << "forgotten once credited";

    // Granted once: the next start credits nothing more.
    End();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Gems(), before + 2500 + 100);
    EXPECT_EQ(Count("/iap/v1/receipt"), 2U);
    EXPECT_EQ(Count("/iap/v2/consume"), 2U);
}

TEST_F(StoreStartupTest, AnOfferBuyForgetsItsOfferWhenItFailsAndKeepsItForADeferredPayment) {
    constexpr const char* Offer = "com.orvanta.voidtidevtg.offer.1";
    sold.push_back(GemBundle("offer_cheap", Offer, 100));
    store.Products.push_back({Offer, "EUR", 0.99, 1.09});
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    // Queues one outcome, makes the buy and returns what its callback heard. EXPECT is used
    // because ASSERT cannot leave a function that returns a value; if nothing is heard, the empty
    // list fails the caller's comparison.
    const auto buy = [&](Sdk::ScriptedAppStore::Outcome outcome) {
        store.Script.push_back(outcome);
        auto heard = std::make_shared<std::vector<bool>>();
        Model::APData::Instance()->BuySpecialOffer(
            Offer, {}, DataContainers::StoreBundleDataContainer::Instance().GetItemData("offer_cheap"),
            [heard](bool success) { heard->push_back(success); }, nullptr, nullptr, nullptr);
        EXPECT_TRUE(Until([&] { return !heard->empty(); }));
        return *heard;
    };
    EXPECT_EQ(buy(Sdk::ScriptedAppStore::Outcome::Cancelled), std::vector<bool>{false});
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Model::APData::LastOfferId)) << "a failed buy's offer is forgotten";

    EXPECT_EQ(buy(Sdk::ScriptedAppStore::Outcome::Deferred), std::vector<bool>{false});
    // Kept in contrast to the cancelled buy: a deferred payment can still arrive, and this entry
    // is what will tell which offer it belongs to.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Model::APData::LastOfferId), "offer_cheap") << "its payment may come";
    store.ApproveDeferred();
    const std::vector<int> failed{static_cast<int>(DataContainers::IAPTransactionStatus::FailedTransaction)};
    // The one failed record comes from the cancelled buy at the beginning. The deferred buy leaves
    // none, and its later payment removes its own record when consumed.
    ASSERT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses() == failed; }));
    EXPECT_EQ(Gems(), before + 100);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Model::APData::LastOfferId));
}

TEST_F(StoreStartupTest, TheLoginMendsWhatThePlayerWearsAndOwnsWhenTheGameDataNoLongerKnowsIt) {
    // A data version the start-up does not reset.
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "SerializationVersion": 99,)"
        R"( "Customization": {"SkinId": "retired_skin"}, "Inventory": [{"ItemId": "retired_skin"}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return nlohmann::json::parse(profiles->Member("Inventory")).empty(); }));
    const nlohmann::json customization = nlohmann::json::parse(profiles->Member("Customization"));
    // The skin is not just removed from the inventory: the worn one is cleared as well and the
    // random choice switched on, so the player is not left wearing an item the data no longer has.
    EXPECT_TRUE(customization.value("SkinId", std::string()).empty());
    EXPECT_EQ(customization.value("RandomSkin", false), true);
}

// The road of the running client's shop: what its buy system and its platform-store side raise, in order.
struct ShopRoad {
    std::vector<std::string> Heard;
    // Belongs to the running client's scene, so it is valid only until End. It stays null when the
    // menu has no store unit, which callers check before using it.
    Shop::BuySystem* Buy = nullptr;
};

// To be called once the menu exists, and again after a restart, because both systems are found in
// the current scene. The listeners share ownership of the road, so an event that comes late still
// has a list to write to.
std::shared_ptr<ShopRoad> ListenToShop() {
    auto road = std::make_shared<ShopRoad>();
    road->Buy = Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
    auto* iap = Engine::Object::FindObjectOfType<Shop::IAPSystem>(true);
    if (!road->Buy || !iap) {
        // A function that returns a value cannot use ASSERT, so the failure is only recorded here
        // and the null Buy pointer tells the caller to stop.
        ADD_FAILURE() << "the client's menu has no store unit";
        return road;
    }
    // The buy system and the platform-store side write into the same list, which makes the order
    // between the two visible: for a good purchase "bought" comes before "store idle".
    road->Buy->OnComplete() += [road](const std::string& id, Shop::BuyState state) {
        road->Heard.push_back(std::string("complete ") + id + " " + Shop::ToText(state));
    };
    road->Buy->OnPurchaseCompleted() += [road](bool success, const DataContainers::IStoreBundleData&) {
        road->Heard.push_back(success ? "bought" : "not bought");
    };
    iap->OnActive() += [road](bool active) { road->Heard.push_back(active ? "store busy" : "store idle"); };
    iap->OnFailed() += [road](Sdk::PurchaseFailureReason reason) {
        road->Heard.push_back(std::string("failed ") + Sdk::ToText(reason));
    };
    iap->OnRestoreStarted() += [road](const std::string& id) { road->Heard.push_back("restore " + id); };
    return road;
}

using Heard = std::vector<std::string>;

TEST_F(StoreStartupTest, TheShopsGemPacksEndAsTheStoreAndTheBackendDecideAndLeaveTheShopIdle) {
    // The shop sells this bundle, but its product is left out of the store's list, which gives the
    // last case below.
    sold.push_back(GemBundle("bundle_unlisted", "com.orvanta.voidtidevtg.purchases.gems10", 1000));
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    struct Case {
        const char* name;
        std::function<void()> script;
        // The id handed to the buy system. The script runs just before it and queues at most one
        // answer, so a case leaves nothing behind for the next one.
        std::string bundle;
        // The complete list of events in order, so an extra or repeated event fails the case as
        // much as a missing one.
        Heard heard;
        std::int32_t credited;
    };
    const std::vector<Case> cases = {
        {"bought", [] {}, "bundle_gems5", {"store busy", "complete bundle_gems5 Success", "bought", "store idle"}, 500},
        {"cancelled",
         [this] { store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Cancelled); },
         "bundle_gems5",
         {"store busy", "failed UserCancelled", "complete bundle_gems5 Failed", "store idle", "failed UserCancelled"},
         0},
        {"declined",
         [this] { store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Failed); },
         "bundle_gems5",
         {"store busy", "failed PaymentDeclined", "complete bundle_gems5 Failed", "store idle",
          "failed PaymentDeclined"},
         0},
        {"refunded: the backend finds the receipt not valid",
         [this] {
             iap->AddVerifyAnswer({200, R"({"status": "refunded"})"});
         },
         "bundle_gems5",
         {"store busy", "complete bundle_gems5 Failed", "store idle"},
         0},
        {"a product the store does not list",
         [] {},
         "bundle_unlisted",
         {"store busy", "complete bundle_unlisted Failed", "store idle"},
         0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.script();
        const std::int32_t before = Gems();
        // Taken before the buy, as the check is that the case adds no purchase left open with the
        // store, even when the backend refuses the receipt.
        const std::size_t unconfirmed = store.UnconfirmedCount();
        road->Heard.clear();
        road->Buy->Buy(each.bundle);
        // The shop's own idle state is the end of every case: a path that forgot to release it
        // would time out here.
        ASSERT_TRUE(Until([&] { return !road->Buy->IsActive(); }));
        EXPECT_EQ(road->Heard, each.heard);
        EXPECT_EQ(Gems(), before + each.credited);
        EXPECT_EQ(store.UnconfirmedCount(), unconfirmed) << "no dialog was left open";
    }
    // The total over the five cases. The refunded one reached the backend but was not credited, so
    // it must not be consumed either.
    EXPECT_EQ(Count("/iap/v2/consume"), 1U) << "only the bought pack is consumed";
}

// The receipt with its signed parts ("json", "signature") edited as a tampered device would.
std::string Rewritten(const std::string& receipt, const std::function<void(nlohmann::json& payload)>& edit) {
    // The payload is JSON kept as a string inside the outer JSON, so it is parsed, edited and
    // written back as text. The signed "json" part is again a string within it, and stays
    // unchanged character by character unless `edit` replaces it.
    nlohmann::json outer = nlohmann::json::parse(receipt);
    nlohmann::json payload = nlohmann::json::parse(outer.at("Payload").get<std::string>());
    edit(payload);
    outer["Payload"] = payload.dump();
    return outer.dump();
}

TEST_F(StoreStartupTest, ATamperedDearPackGrantsOnlyWhatItsSignedDataPaysForAndItsBuyHearsItWasNotBought) {
    sold.push_back(GemBundle("bundle_gems60", DearGemPack, 6000));
    store.Products.push_back({DearGemPack, "EUR", 49.99, 54.99});
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    // The store's own receipt of the cheap pack, for the dear pack's order.
    const auto cheapReceipt = [this](const Sdk::StorePurchase& purchase) {
        return store.MakeReceipt(GemPack, purchase.TransactionId, "token-" + purchase.TransactionId);
    };
    // What the three receipts with a bad or missing signature have in common: the buy ends as
    // failed, with no restore and no credit.
    const Heard refused{"store busy", "complete bundle_gems60 Failed", "store idle"};
    struct Case {
        const char* name;
        // Changes the purchase in place before the client receives it; the store calls it for the
        // purchases it delivers while the case runs.
        std::function<void(Sdk::StorePurchase&)> tamper;
        Heard heard;
        std::int32_t credited;
    };
    const std::vector<Case> cases = {
        {"a signature changed by one character",
         [](Sdk::StorePurchase& purchase) {
             purchase.Receipt = Rewritten(purchase.Receipt, [](nlohmann::json& payload) {
                 std::string signature = payload.at("signature");
                 // Picks a letter that surely differs from the one there: an 'A' becomes 'B',
                 // anything else becomes 'A'. Writing a fixed letter could leave the signature as
                 // it was.
                 signature[0] = signature[0] == 'A' ? 'B' : 'A';
                 payload["signature"] = signature;
             });
         },
         refused, 0},
        {"the cheap pack's signed data rewritten to the dear pack under its signature",
         [&](Sdk::StorePurchase& purchase) {
             // Starts from a properly signed receipt and changes the product inside the signed
             // text while keeping the signature, which therefore no longer fits the text.
             purchase.Receipt = Rewritten(cheapReceipt(purchase), [](nlohmann::json& payload) {
                 nlohmann::json data = nlohmann::json::parse(payload.at("json").get<std::string>());
                 data["productId"] = DearGemPack;
                 payload["json"] = data.dump();
             });
         },
         refused, 0},
        {"no signature",
         [](Sdk::StorePurchase& purchase) {
             purchase.Receipt =
                 Rewritten(purchase.Receipt, [](nlohmann::json& payload) { payload.erase("signature"); });
         },
         refused, 0},
        {"the cheap pack's purchase delivered as the dear pack",
         [&](Sdk::StorePurchase& purchase) { purchase.Receipt = cheapReceipt(purchase); },
         {"store busy", "restore bundle_gems5", "store busy", "complete bundle_gems5 Success", "bought", "store idle",
          "complete bundle_gems60 Failed", "store idle"},
         500},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::int32_t before = Gems();
        const std::size_t consumed = Count("/iap/v2/consume");
        store.Tamper = each.tamper;
        road->Heard.clear();
        road->Buy->Buy("bundle_gems60");
        ASSERT_TRUE(Until([&] { return !road->Buy->IsActive(); }));
        // The list is compared as a whole, so a few more frames are run first to let in an event
        // that comes after the shop has gone idle.
        runtime->RunFrames(10, 0.02);
        EXPECT_EQ(road->Heard, each.heard);
        EXPECT_EQ(Gems(), before + each.credited);
        // One more consume for the credited case and none for the others. It is waited for, since
        // the request may go out after the shop is idle again.
        EXPECT_TRUE(Until([&] { return Count("/iap/v2/consume") == consumed + (each.credited > 0 ? 1U : 0U); }))
            << "only what was credited is consumed";
        // Refused purchases are confirmed to the store as well, so it does not deliver them again
        // at the next start.
        EXPECT_EQ(store.UnconfirmedCount(), 0U);
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("[IAP] - the purchase delivered as ") + DearGemPack +
                                                          " holds a purchase of " + GemPack +
                                                          ": it is credited as what it holds, and " + DearGemPack +
                                                          " was not bought"));
    // 500 gems came in over the four cases; comparing the saved balance with the client's shows
    // that nothing else was written.
    EXPECT_TRUE(Until([&] { return Stored("Gems") == Gems(); })) << "the one credit is saved";
}

TEST_F(StoreStartupTest, OfTwoPacksSoldUnderOneProductThePackBoughtIsTheOneCredited) {
    // Beside "bundle_gems5" (500 gems), a second pack of the same product with more gems.
    sold.push_back(GemBundle("bundle_gems5_more", GemPack, 550));
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    // The added pack goes first on purpose: a credit that looked up its bundle by product alone
    // could find "bundle_gems5" and give 500 instead of 550. The second buy checks that the choice
    // is not remembered from the first.
    const std::pair<std::string, std::int32_t> packs[] = {{"bundle_gems5_more", 550}, {"bundle_gems5", 500}};
    for (const auto& [id, gems] : packs) {
        SCOPED_TRACE(id);
        const std::int32_t before = Gems();
        road->Heard.clear();
        road->Buy->Buy(id);
        ASSERT_TRUE(Until([&] { return !road->Buy->IsActive() && StoredStatuses().empty(); }));
        runtime->RunFrames(10, 0.02);
        EXPECT_EQ(road->Heard, (Heard{"store busy", "complete " + id + " Success", "bought", "store idle"}));
        // Compares with the bought pack's own count, 550 and then 500, which is the only thing
        // that tells the two bundles apart once they are paid.
        EXPECT_EQ(Gems(), before + gems);
        // The save reaches the backend over the wire, on its own time.
        EXPECT_TRUE(Until([&] { return Stored("Gems") == before + gems; })) << profiles->Document();
    }
}

TEST_F(StoreStartupTest, AShopBundleOfSeveralItemsIsBoughtAsAnOfferAndASinglePackAsGems) {
    SellOfferPair();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);

    // A deferred payment shows the road each buy took: only an offer's buy keeps its offer for the payment.
    struct Case {
        // For the offer, this id is also the text expected under LastOfferId while its payment is
        // outstanding; for the gem pack nothing is kept there.
        const char* bundle;
        bool offer;
        std::int32_t gems, gold;
    };
    const Case cases[] = {{"bundle_gems5", false, 500, 0}, {"offer_pair", true, 100, 1000}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.bundle);
        const std::int32_t gems = Gems();
        // The fixture's player has no "Monet" member, so a missing number counts as 0 both before
        // and after the buy.
        const std::int32_t monet = Stored("Monet").is_number() ? Stored("Monet").get<std::int32_t>() : 0;
        store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Deferred);
        road->Buy->Buy(each.bundle);
        // The shop goes idle on a deferral, and only from then on is LastOfferId looked at: a
        // value seen earlier might just belong to a buy still running.
        ASSERT_TRUE(Until([&] { return !road->Buy->IsActive(); }));
        EXPECT_EQ(Engine::PlayerPrefs::GetString(Model::APData::LastOfferId), each.offer ? each.bundle : "");
        store.ApproveDeferred();
        // Waits for the record to be gone and for the saved gems, so the credit and its consume
        // are both finished before the gold is compared.
        ASSERT_TRUE(Until([&] { return StoredStatuses().empty() && Stored("Gems") == gems + each.gems; }))
            << profiles->Document();
        runtime->RunFrames(10, 0.02);
        EXPECT_EQ(Gems(), gems + each.gems) << "credited once";
        EXPECT_EQ(Stored("Monet").is_number() ? Stored("Monet").get<std::int32_t>() : 0, monet + each.gold);
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Model::APData::LastOfferId));
    }
}

TEST_F(StoreStartupTest, AnOfferOfSeveralItemsIsReportedAsOneServerOfferAndMarksAPurchaseActiveAsTheStoreOpens) {
    SellOfferPair();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    // The store's own steps ("Transaction: initialize") and the credit's ("Verify: success"), each as
    // "offer type, offer id, product, amount".
    auto reported = std::make_shared<std::vector<std::string>>();
    // The collector is a single shared instance that may outlast this test, so the listener holds
    // the list by shared pointer and refers to no local variable.
    Requests::PurchaseStatusCollector::Instance().OnLogEvent +=
        [reported](const std::string&, std::int32_t, const Requests::AnalyticProperties& properties) {
            std::map<std::string, std::string> values;
            for (const auto& [name, value] : properties) {
                values[name] = Engine::ToText(value);
            }
            // Other steps are reported too and are dropped here; these two mark the beginning at
            // the store and the end at the credit, and both must describe the purchase alike.
            if (values["step"] == "Transaction: initialize" || values["step"] == "Verify: success") {
                reported->push_back(values["step"] + ": " + values["offer_type"] + " " + values["offer_id"] + " " +
                                    values["bundle_id"] + " " + values["amount"]);
            }
        };
    std::vector<int> activeAsTheStoreOpens;
    // Reads the flag at the very moment the store is opened, as a look after the purchase would
    // find it cleared. The default of -1 would expose a missing key.
    Model::APData::Instance()->OnStartPurchasing += [&](bool, const std::string&) {
        activeAsTheStoreOpens.push_back(Engine::PlayerPrefs::GetInt(Model::APData::HasActivePurchase, -1));
    };
    struct Case {
        const char* bundle;
        std::string report;
        int active;
    };
    // An offer counts as one thing, so its amount is 1 and it is named by its bundle's id. The gem
    // pack is named by its item and reports the 500 gems. The flag already reads 1 for the offer
    // as the store opens and still 0 for the pack.
    const Case cases[] = {{"offer_pair", std::string("server offer_pair ") + OfferProduct + " 1", 1},
                          {"bundle_gems5", std::string("ruby gems_pack ") + GemPack + " 500", 0}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.bundle);
        // Set to a known 0 before each buy, so that the value read as the store opens comes from
        // this purchase and not from the one before.
        Engine::PlayerPrefs::SetInt(Model::APData::HasActivePurchase, 0);
        reported->clear();
        activeAsTheStoreOpens.clear();
        road->Buy->Buy(each.bundle);
        ASSERT_TRUE(Until([&] { return !road->Buy->IsActive() && StoredStatuses().empty(); }));
        EXPECT_EQ(*reported, (std::vector<std::string>{"Transaction: initialize: " + each.report,
                                                       "Verify: success: " + each.report}));
        EXPECT_EQ(activeAsTheStoreOpens, std::vector<int>{each.active});
    }
}

TEST_F(StoreStartupTest, APackSoldUnderAnIdOrProductDifferingInCaseIsBoughtAndCreditedOnce) {
    // Beside "bundle_gems5": one bundle whose id differs from it in case, one naming its product in capitals.
    std::string shouted = GemPack;
    // The character is taken as unsigned because std::toupper is undefined for negative values,
    // which a plain char may hold.
    std::transform(shouted.begin(), shouted.end(), shouted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The catalogue then holds ids and products that differ only in case, so a lookup has to cope
    // with case without taking one bundle for the other.
    sold.push_back(GemBundle("Bundle_Gems5", GemPack, 500));
    sold.push_back(GemBundle("bundle_shouted", shouted, 500));
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    for (const std::string id : {"Bundle_Gems5", "bundle_shouted"}) {
        SCOPED_TRACE(id);
        const std::int32_t before = Gems();
        road->Heard.clear();
        road->Buy->Buy(id);
        ASSERT_TRUE(Until([&] { return !road->Buy->IsActive() && StoredStatuses().empty(); }));
        runtime->RunFrames(10, 0.02);
        // The id in the event keeps the case it was bought under, so a listener that compares ids
        // sees the one it asked for.
        EXPECT_EQ(road->Heard, (Heard{"store busy", "complete " + id + " Success", "bought", "store idle"}));
        EXPECT_EQ(Gems(), before + 500) << "credited once";
    }
}

TEST_F(StoreStartupTest, AShopPurchaseLeftPendingEndsUnboughtAndIsCreditedOnceAsARestoreAfterARestart) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    // Pending differs from a deferral approved in the same run: the payment stays with the store
    // and is handed over at the next start.
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Pending);
    road->Buy->Buy("bundle_gems5");
    ASSERT_TRUE(Until([&] { return !road->Buy->IsActive(); }));
    // The in-app store reports the deferral as a failure of no named reason after the buy has heard it.
    EXPECT_EQ(road->Heard, (Heard{"store busy", "complete bundle_gems5 Failed", "store idle", "failed Unknown"}))
        << "the shop is not left waiting";
    EXPECT_EQ(Gems(), before);
    End();

    // The next start: the restore runs at the login, before the menu and its shop are built; the shop still
    // hears it. The purchase's end is reported by the pending purchase's own record (offer "bundle_gems5")
    // and, once heard, by the shop (offer "gems_pack", the pack's item).
    Prepare();
    auto ends = std::make_shared<std::vector<std::string>>();
    Requests::PurchaseStatusCollector::Instance().OnLogEvent +=
        [ends](const std::string&, std::int32_t, const Requests::AnalyticProperties& properties) {
            std::string step;
            std::string offer;
            for (const auto& [name, value] : properties) {
                if (name == "step") {
                    step = Engine::ToText(value);
                } else if (name == "offer_id") {
                    offer = Engine::ToText(value);
                }
            }
            // Only the closing step is kept, and the offer name tells who reported it, so the list
            // shows one ending from the record and one from the shop.
            if (step == Shop::BuySystemAnalytics::END_STEP) {
                ends->push_back(offer);
            }
        };
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu));
    // The earlier road points into the world that End took down, so a new one is needed before the
    // shop is asked anything.
    road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    // The restore may have finished before this point or still be running; waiting for the
    // consume, the idle shop and the empty list covers both.
    ASSERT_TRUE(
        Until([&] { return Count("/iap/v2/consume") == 1 && !road->Buy->IsActive() && StoredStatuses().empty(); }));
    EXPECT_EQ(*ends, (std::vector<std::string>{"bundle_gems5", "gems_pack"})) << "the restore reaches the shop";
    EXPECT_EQ(Gems(), before + 500) << "credited once";
    EXPECT_EQ(nlohmann::json::parse(profiles->Member("Gems")), before + 500) << "and saved";
    EXPECT_EQ(Count("/iap/v1/receipt"), 1U);
}

TEST_F(StoreStartupTest, ARestoreRefusedAtTheLoginBeforeTheShopIsBuiltEndsFailedInTheShopAndLeavesItIdle) {
    // Written as a function because it is needed twice: the refusal set in the first run does not
    // carry over, as the start-up brings back the client's own credit.
    const auto refuse = [] {
        Requests::PlayerOfferDataProceed::SetStoreItemRequestFactory(
            [](std::shared_ptr<DataContainers::IStoreBundleData>, const std::string&,
               std::function<void(bool, std::int32_t)>) { return std::make_shared<RefusingCredit>(); });
    };
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Deferred);
    auto buy = BuyGems();
    ASSERT_TRUE(Until([&] { return buy->Heard.size() == 2; }));
    const int failing = buy->Failing;
    refuse();
    store.ApproveDeferred();
    ASSERT_TRUE(Until([&] { return buy->Failing == failing + 1; }));
    const std::vector<int> verified{static_cast<int>(DataContainers::IAPTransactionStatus::VerifyCompleted)};
    ASSERT_TRUE(Until([&] { return StoredStatuses() == verified; }));
    End();

    // The next start's login credits the verified record, is refused again, and ends its restore unfinished
    // before the menu has built the shop: the shop takes that ending as it subscribes.
    Prepare();
    // Must follow Prepare, which would otherwise put the normal credit back, and come before the
    // first scene, whose login tries the credit.
    refuse();
    // Hides the fixture's own log inside this test, so that the lines counted below come from the
    // second run alone.
    Engine::LogCapture log;
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu));
    auto* shop = Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
    ASSERT_NE(shop, nullptr);
    // Each run that leaves the restore open ends it in the shop, whether it ran before the shop was built or after.
    const auto lines = [&](const std::string& fragment) {
        const std::vector<Engine::LogEntry> entries = log.Entries();
        return std::count_if(entries.begin(), entries.end(), [&](const Engine::LogEntry& entry) {
            return entry.Message.find(fragment) != std::string::npos;
        });
    };
    // Compares the number of runs that left the restore open with the number of endings the shop
    // took. Equal counts above zero show that none was lost, however many runs the start made; an
    // ending alone would not.
    const auto ended = [&] {
        const auto runs = lines("[IAP] - the restore of bundle_gems5 did not complete");
        return runs > 0 && lines("[IAP] - the restore of bundle_gems5 ended unfinished") == runs && !shop->IsActive();
    };
    ASSERT_TRUE(Until(ended)) << "the shop is left waiting for a restore that ended";
    runtime->RunFrames(10, 0.02);
    // Checked again after ten more frames, because a further run could open a restore after the
    // first time the counts agreed.
    EXPECT_TRUE(ended());
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(StoredStatuses(), verified) << "the record waits for a later run";
}

TEST_F(StoreStartupTest, AShopRestoreWhoseCreditIsRefusedEndsFailedAndLeavesTheShopIdle) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t before = Gems();
    auto road = ListenToShop();
    ASSERT_NE(road->Buy, nullptr);
    store.Script.push_back(Sdk::ScriptedAppStore::Outcome::Deferred);
    road->Buy->Buy("bundle_gems5");
    ASSERT_TRUE(Until([&] { return !road->Buy->IsActive(); })) << "the deferred buy ends unbought";

    // The payment arrives later, and the run that credits it is refused: its restore must not keep the shop busy.
    Requests::PlayerOfferDataProceed::SetStoreItemRequestFactory(
        [](std::shared_ptr<DataContainers::IStoreBundleData>, const std::string&,
           std::function<void(bool, std::int32_t)>) { return std::make_shared<RefusingCredit>(); });
    // Cleared before the approval, so that what is found afterwards belongs to the restore and not
    // to the deferred buy, which also ended in "complete bundle_gems5 Failed".
    road->Heard.clear();
    store.ApproveDeferred();
    // Waits for the restore to begin before waiting for the shop to be idle: it is idle at this
    // point, and the second wait alone would pass at once.
    ASSERT_TRUE(Until([&] {
        return std::find(road->Heard.begin(), road->Heard.end(), "restore bundle_gems5") != road->Heard.end();
    }));
    ASSERT_TRUE(Until([&] { return !road->Buy->IsActive(); })) << ::testing::PrintToString(road->Heard);
    EXPECT_NE(std::find(road->Heard.begin(), road->Heard.end(), "complete bundle_gems5 Failed"), road->Heard.end())
        << ::testing::PrintToString(road->Heard);
    // The last event is checked in addition to IsActive, since the two sides keep separate states
    // and a final "store busy" would leave listeners showing a purchase.
    EXPECT_NE(road->Heard.back(), "store busy") << ::testing::PrintToString(road->Heard);
    EXPECT_EQ(Gems(), before);
}

// Declared ahead of its definition further down, as the next test already uses it.
std::string Label(const std::string& path);

TEST_F(StoreStartupTest, AGoldPackIsBoughtForGemsFromTheHubsStoreButtonAndTheStoreOutlastsClosingTheOtherWindows) {
    resources.Write("DataContainers/Server/Store/StoreServerData.json",
                    R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                    R"( "_gemList": [], "_goldList": ["bundle_gold_1"]})");
    resources.Write("DataContainers/Server/Store/Bundles/bundle_gold_1.json",
                    R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gold_1",)"
                    R"( "Name": "UI_SHOP_BUNDLE_NAME_GOLD_1", "PriceType": 0, "Price": 60, "IsIap": false, "Type": 0,)"
                    R"( "_itemList": [{"ItemId": "100001", "Count": 1000}]})");
    resources.Write("DataContainers/Server/Currencies/100001_Gold.json",
                    R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer", "Id": "100001",)"
                    R"( "NameId": "UI_SHOP_INAPP_TXT_GOLD", "PriceType": 1})");
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 100,)"
                          R"( "Monet": 20})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* view = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_NE(view, nullptr);
    // Looks through the log of the whole start, so a window anywhere in the menu that failed to
    // register would be reported here and not only the store's.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "window is not IRegisteringWindow"))
        << "every window registers with its view there";
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return view->IsOpened(); })) << "the hub's store button opens the store";
    // The controller does not know the store itself but asks this function, which must therefore
    // be set: an empty one would leave it unable to spare the store from being closed.
    const auto& isStore = *Shell::RegisteringPanelControllerAccess::IsStoreWindow;
    ASSERT_TRUE(isStore);
    EXPECT_TRUE(isStore(view));
    Engine::Object::FindObjectOfType<Shell::RegisteringPanelControllerAccess>()->CloseAllWindowWithoutStore();
    runtime->RunFrames(1, 0.02);
    EXPECT_TRUE(view->IsOpened()) << "closing all windows but the store leaves it open";

    ASSERT_TRUE(Until([] { return Engine::GameObject::Find("bundle_gold_1") != nullptr; }));
    // Each section reads its heading, and the tomes' information button its caption.
    const std::pair<const char*, const char*> headings[] = {
        {"DailyOfferSection/Title", "UI_SHOP_SECTION_TXT_DAILY_OFFERS"},
        {"ChestSection/Title", "UI_SHOP_SECTION_TXT_TOMES"},
        {"ChestSection/TomesInfoButton/Label", "UI_SHOP_BTN_TOMES_INFO"},
        {"GemSection/Title", "UI_SHOP_SECTION_TXT_GEMS"},
        {"GoldSection/Title", "UI_SHOP_SECTION_TXT_GOLD"}};
    // This test writes no language table, so the labels are expected to show their keys, which
    // names the text each heading asks for.
    for (const auto& [path, key] : headings) {
        EXPECT_EQ(Label(path), key) << path;
    }
    ASSERT_TRUE(Tap("bundle_gold_1"));
    ASSERT_TRUE(Tap("BuyButton")) << "the gold pack opens its buy window";
    // Takes the gems from the client and the gold from the saved document: 100 - 60 leaves 40, 20
    // + 1000 gives 1020. Both must hold in the same poll.
    ASSERT_TRUE(Until([&] {
        const auto& profile = Profile::Instance()->CurrentProfile();
        return profile && profile->Gems() == 40 && nlohmann::json::parse(profiles->Member("Monet")) == 1020;
    })) << "60 gems for 1000 gold, saved";
    EXPECT_EQ(nlohmann::json::parse(profiles->Member("Gems")), 40);
    EXPECT_FALSE(Engine::Object::FindObjectOfType<Shop::BuySystem>(true)->IsActive());
}

// The text of the label at the path, or "<none>".
std::string Label(const std::string& path) {
    Engine::GameObject* object = Engine::GameObject::Find(path);
    Engine::Text* text = object ? object->GetComponent<Engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
}

TEST_F(StoreStartupTest, AGoldPackBoughtForGemsShowsItsWindowFliesTheGoldFromTheBalanceBeforeAndIsCreditedOnce) {
    SellGoldPack();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Engine::GameObject::Find("bundle_gold_1") != nullptr; }));
    ASSERT_TRUE(Tap("bundle_gold_1"));
    // The window scales in through its animator.
    Engine::GameObject* window = Engine::GameObject::Find("CurrencyBuyWindow");
    ASSERT_NE(window, nullptr);
    // Read right after the tap with no frame in between, which is when the window must still be
    // small. The 15 frames of 0.02 s that follow give it 0.3 s to reach full size.
    EXPECT_LT(window->transform().localScale().x, 1.0F) << "it pops in, not up";
    runtime->RunFrames(15, 0.02);
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 1.0F);
    EXPECT_EQ(Label("CurrencyBuyWindow/Title"), "NAME_GOLD_PACK");
    EXPECT_EQ(Label("CurrencyBuyWindow/Count"), "1000");
    EXPECT_EQ(Label("CurrencyBuyWindow/Label"), "UI_SHOP_INAPP_TXT_GOLD");
    const auto& icon = Engine::GameObject::Find("CurrencyBuyWindow/Icon")->GetComponent<Engine::Image>()->sprite();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name(), "icon_gold_pack");
    // The buy button reads the price in gems, beside the gem icon alone.
    EXPECT_EQ(Label("CurrencyBuyWindow/BuyButton/Price"), "<sprite=0> 60");
    EXPECT_NE(Engine::GameObject::Find("CurrencyBuyWindow/BuyButton/GemIcon"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("CurrencyBuyWindow/BuyButton/GoldIcon"), nullptr);

    constexpr const char* PurchaseSound = "event:/SOUND/base/shop_purchase_complete";
    // Counted from here and compared as a difference, because the recorder's total may already
    // include earlier plays.
    const int sounds = Engine::AudioSystem::Recorder().Played(PurchaseSound);
    ASSERT_TRUE(Tap("CurrencyBuyWindow/BuyButton"));
    auto* coins = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(coins, nullptr);
    // The counter starts from the balance before the purchase and counts the landing gold up to the new one.
    std::vector<std::string> shown;
    // Notes the counter's text at each poll, but only when it changes, so the list holds the
    // distinct values in order and slow frames do not matter.
    ASSERT_TRUE(Until([&] {
        if (coins->IsShowing() && (shown.empty() || shown.back() != coins->Text()->text())) {
            shown.push_back(coins->Text()->text());
        }
        return !shown.empty() && shown.back() == "1020";
    })) << ::testing::PrintToString(shown);
    // The purchase may be credited before the coins fly, so a counter that read the profile would
    // start at 1020. Starting at 20 shows that it uses the balance from before.
    EXPECT_EQ(shown.front(), "20");
    // More than two values means that at least one lies between 20 and 1020: the counter climbed
    // and did not jump.
    EXPECT_GT(shown.size(), 2U) << "the gold lands in steps: " << ::testing::PrintToString(shown);
    EXPECT_EQ(Engine::GameObject::Find("CurrencyBuyWindow"), nullptr) << "the bought gold closes its window";
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played(PurchaseSound), sounds + 1) << "the bought pack sounds once";
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 1020; })) << profiles->Document();
    // Twenty frames of 0.05 s add one second, enough for a repeated charge or credit to reach the
    // stored document.
    runtime->RunFrames(20, 0.05);
    EXPECT_EQ(Stored("Monet"), 1020) << "credited once";
    EXPECT_EQ(Stored("Gems"), 40) << "charged once";
    EXPECT_FALSE(Engine::Object::FindObjectOfType<Shop::BuySystem>(true)->IsActive());
}

TEST_F(StoreStartupTest, TheGoldBoughtInTheBuyWindowFliesFromTheTileThatOpenedIt) {
    SellGoldPack();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Engine::GameObject::Find("bundle_gold_1") != nullptr; }));
    // Lets the store settle first, as the tile's position is about to be recorded and must not
    // move afterwards.
    runtime->RunFrames(15, 0.02);
    Engine::GameObject* tile = Engine::GameObject::Find("bundle_gold_1");
    ASSERT_NE(tile, nullptr);
    // Copied before the tap, because the tile's place is the expected start of the flight,
    // whatever happens to the tile once the window is open.
    const Engine::Vector3 spawn = tile->transform().position();
    ASSERT_TRUE(Tap("bundle_gold_1"));
    runtime->RunFrames(15, 0.02);
    Engine::GameObject* window = Engine::GameObject::Find("CurrencyBuyWindow");
    ASSERT_NE(window, nullptr);
    // Both distance checks guard the test itself: if the tile lay under the window or at the
    // origin, a flight from the wrong place would pass as well.
    ASSERT_GT(Engine::Vector3::Distance(spawn, window->transform().position()), 1.0F)
        << "the tile stands apart from the window, so the start tells them apart";
    ASSERT_GT(Engine::Vector3::Distance(spawn, Engine::Vector3{}), 1.0F) << "and apart from the screen's origin";
    ASSERT_TRUE(Tap("CurrencyBuyWindow/BuyButton"));
    // The first coin shows at the flight's start on the frame it appears.
    auto* flight = MainMenu::BuyCurrencyAnimation::Instance();
    ASSERT_NE(flight, nullptr);
    std::optional<Engine::Vector3> first;
    // Looks through the children after each step for the first active coin and keeps its position
    // at that moment; a few frames later the coin would already be on its way.
    ASSERT_TRUE(Until([&] {
        for (int i = 0; i < flight->transform().childCount(); ++i) {
            Engine::Transform* coin = flight->transform().GetChild(i);
            if (coin->gameObject().activeSelf()) {
                first = coin->position();
                return true;
            }
        }
        return false;
    }));
    EXPECT_NEAR(first->x, spawn.x, 0.01F);
    EXPECT_NEAR(first->y, spawn.y, 0.01F);
}

TEST_F(StoreStartupTest, ABoughtChestReachesTheChestsUnitsOpeningWindow) {
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance();
    ASSERT_NE(harvest, nullptr) << "the buy window's chest would wait in the profile unopened";
    // The harvest window is asked for through an interface, so the address has to be converted to
    // the same type before the two pointers can be compared.
    EXPECT_EQ(harvest,
              static_cast<Shell::IChestHarvestWindow*>(MainMenu::Lootbox::CheckContinueChestHarvest::Instance()));
    EXPECT_FALSE(harvest->IsOpen());
}

TEST_F(StoreStartupTest, AChestBoughtForGemsFromTheHubsStoreOpensOnceItsWindowHasClosedAndIsSavedOnce) {
    // Zero deviation, zero chance of gems and no cards leave nothing random: the chest holds
    // exactly 100 gold. The amount is the same for three levels, so the text does not depend on
    // which of them applies.
    WriteChestOffer("400005",
                    R"("FriendlyName": "UI_TOMES_NAME_GOLD", "CanContainSoftCurrency": true,)"
                    R"( "SoftCurrencyAmountDeviationPercentage": 0, "SoftCurrencyAmountPerLevel": [100, 100, 100],)"
                    R"( "HardCurrencyContainProbability": 0, "CanContainCards": false,)"
                    R"( "PurchaseSound": "chest_gold_buy")");
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 100,)"
                          R"( "Monet": 20})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // The chest's picture, as its asset would give it, before the buy window draws the chest.
    auto chest = RegistryData::GetDataById<DataContainers::ChestServerData>("400005");
    ASSERT_NE(chest, nullptr);
    // The record is shared through the registry, so a picture set here is seen by whatever draws
    // the chest later. It has to be set before the buy window is opened.
    chest->Sprite = Engine::Sprite::Create("chest_gold", {128.0F, 128.0F});
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Engine::GameObject::Find("bundle_chest_1") != nullptr; }));
    const auto picture = [](const char* path) {
        Engine::GameObject* object = Engine::GameObject::Find(path);
        Engine::Image* image = object ? object->GetComponent<Engine::Image>() : nullptr;
        return image ? image->sprite() : nullptr;
    };
    // The tile's chest shows what it holds at the player's league stage.
    auto* tileRewards = Engine::GameObject::Find("bundle_chest_1")
                            ->GetComponentInChildren<MainMenu::Lootbox::StackedLootboxRewardsView>(true);
    ASSERT_NE(tileRewards, nullptr);
    EXPECT_EQ(tileRewards->gameObject().name(), "Rewards");
    EXPECT_EQ(tileRewards->transform().parent()->gameObject().name(), "ChestItem");
    // The tile reads the same 100 as the buy window further down, so both show the chest's
    // contents and not a placeholder text.
    EXPECT_EQ(tileRewards->_goldText->text(), "100");
    EXPECT_TRUE(tileRewards->_goldContainer->activeSelf());
    ASSERT_TRUE(Tap("bundle_chest_1"));
    runtime->RunFrames(1, 0.02);
    EXPECT_EQ(Label("ChestBuyWindow/Rewards/Gold"), "100") << "the chest's approximate rewards";
    EXPECT_EQ(picture("ChestBuyWindow/Chest/Icon"), chest->Sprite) << "the buy window's chest";
    // The line naming the league the chest is bought in, the player's, drawn by the chest's league binder.
    Engine::GameObject* chestView = Engine::GameObject::Find("ChestBuyWindow/Chest");
    ASSERT_NE(chestView, nullptr);
    const auto* leagueLine = chestView->GetComponent<MainMenuClasses::View::BaseItemClasses::ChestItemLeagueView>();
    ASSERT_NE(leagueLine, nullptr);
    Engine::GameObject* leagueLabel = Engine::GameObject::Find("ChestBuyWindow/Chest/League");
    ASSERT_NE(leagueLabel, nullptr);
    // Checks that the binder writes into the label that is actually on the window; a binder
    // holding another text would leave the visible line empty.
    EXPECT_EQ(leagueLine->_text.Get(), leagueLabel->GetComponent<Engine::Text>());
    Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance();
    ASSERT_NE(harvest, nullptr);

    // The purchase's save fails once and is sent again.
    backend.InjectFault("PUT", "/profile/v1", {.Status = 500});
    ASSERT_TRUE(Tap("ChestBuyWindow/BuyButton")) << "the chest opens its buy window";
    // 100 gems less the price of 30. Waiting on the stored value means the repeated save has gone
    // through before the window's state is looked at.
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 70 && !backend.Requests().empty(); })) << profiles->Document();
    EXPECT_FALSE(harvest->IsOpen()) << "the chest waits for the buy window to close";
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/chest_gold_buy"), 1)
        << "the chest's own purchase sound, through the client's table";
    ASSERT_TRUE(Tap("ChestBuyWindow/CloseButton"));
    // The chest is opened by the closing of the window, not by the purchase: it was still shut
    // after the save above.
    ASSERT_TRUE(Until([&] { return harvest->IsOpen(); })) << "the bought chest opens once its window is gone";
    ASSERT_TRUE(Until([&] {
        return Engine::Object::FindObjectOfType<Shop::BuySystem>(true) &&
               !Engine::Object::FindObjectOfType<Shop::BuySystem>(true)->IsActive();
    }));
    runtime->RunFrames(20, 0.05);
    EXPECT_EQ(Stored("Gems"), 70) << "charged once";
    EXPECT_EQ(Gems(), 70);
    // One entry in the stored list and 70 gems after another second of play: the repeated save
    // added neither a second chest nor a second charge.
    EXPECT_EQ(Stored("BoughtChests").size(), 1U) << profiles->Document();
}

TEST_F(StoreStartupTest, TheChestBuyWindowShowsItsLegendaryChanceInTheShippedLanguageNotAsAKey) {
    // Reads the language file that ships with the client, so a key missing there, or a text with a
    // different wording, fails the test.
    std::ifstream shipped(std::string(VT_SOURCE_DIR) + "/resources/Localization/English.json");
    ASSERT_TRUE(shipped);
    std::stringstream english;
    english << shipped.rdbuf();
    // Written into the test's own resources before Launch, which is where the client started here
    // looks for its texts.
    resources.Write("Localization/English.json", english.str());
    WriteChestOffer("400007", R"("FriendlyName": "UI_TOMES_NAME_MAGIC", "CanContainSoftCurrency": true,)"
                              R"( "SoftCurrencyAmountDeviationPercentage": 0, "SoftCurrencyAmountPerLevel": [100],)"
                              R"( "HardCurrencyContainProbability": 0, "CanContainCards": true,)"
                              R"( "CardsAquiringParametersPerLevel":)"
                              R"( [{"Count": 5, "PackedRarityProbabilityDistibution": [3.4, 1.0, 0.3, 0.125]}])");
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 100})", 3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Engine::GameObject::Find("bundle_chest_1") != nullptr; }));
    ASSERT_TRUE(Tap("bundle_chest_1"));
    runtime->RunFrames(1, 0.02);
    // The fourth probability is 0.125, which a double holds exactly, so the percentage is a true
    // half: 12.5 becomes 12 when rounding to even, where rounding up would read 13.
    EXPECT_EQ(Label("ChestBuyWindow/Rewards/Legendary"), "12% chance") << "12.5 rounds to even";
    // The distribution's first two numbers are counts here, 3.4 shown as 3 and 1.0 as 1, while the
    // legendary line above is shown as a chance.
    EXPECT_EQ(Label("ChestBuyWindow/Rewards/Common"), "3");
    EXPECT_EQ(Label("ChestBuyWindow/Rewards/Rare"), "1");
    EXPECT_EQ(Label("ChestBuyWindow/Rewards/Legendary/Caption"), "Legendary") << "each line says what it counts";
}

TEST_F(StoreStartupTest, ACardBoughtForGoldInItsWindowPlaysTheCeremonyAndASaveFailingBetweenCreditsItOnce) {
    resources.Write("DataContainers/Server/Cards/fire.json",
                    R"({"$type": "VT.DataContainers.WeaponCardServerData, VT.DataContainer", "Id": "fire",)"
                    R"( "NameId": "NAME_fire", "Rarity": 0, "ManaCost": 2})");
    resources.Write("DataContainers/Server/UpgradeCardBalance.json",
                    R"({"$type": "VT.DataContainers.CardUpgradeServerData, VT.DataContainer",)"
                    R"( "CommonCount": [0, 2, 4, 10], "CommonLimit": 4})");
    // The player owns 3 copies at level 0 and has 500 gold, which gives the sums below: 3 + 10
    // copies are 13, and 500 - 120 gold are 380.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 0,)"
                          R"( "Monet": 500, "CardsIds": [{"Id": "fire", "Level": 0, "Count": 3}]})",
                          3);
    // A card offer, as the daily offers hand it to the store.
    auto offer = std::make_shared<DataContainers::StoreBundleData>();
    offer->Id = "card_fire";
    offer->Type = DataContainers::StoreBundleType::Card;
    offer->Price = 120;
    offer->SetPriceType(DataContainers::PriceType::Gold);
    auto copies = std::make_shared<DataContainers::ItemData>();
    copies->ItemId = "fire";
    copies->Count = 10;
    offer->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{{copies}});
    // The offer has to be in the catalogue as well as in the section's list: the section shows the
    // tile, and Prepare puts the bundle where it can be found by its id.
    sold.push_back(offer);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened(); }));
    Engine::GameObject* section = Engine::GameObject::Find("DailyOfferSection");
    ASSERT_NE(section, nullptr);
    // Hands the list straight to the section, which takes the place of the daily offers' own
    // delivery; the tile can be tapped right afterwards.
    section->GetComponent<Shop::StoreSectionPresenter>()->SetBundleList(
        std::make_shared<Shop::BundleList>(Shop::BundleList{offer}));
    ASSERT_TRUE(Tap("card_fire"));
    runtime->RunFrames(1, 0.02);
    ASSERT_NE(Engine::GameObject::Find("CardBuyWindow/Card"), nullptr) << "the card opens its own window";
    // The owned count on the window's card.
    const auto count = [] {
        auto* view = Engine::Object::FindObjectOfType<Shop::BuyCardView>(true);
        auto* countView = view ? view->CountView() : nullptr;
        Engine::Text* text = countView ? countView->_countText.Get() : nullptr;
        return text ? text->text() : std::string("<none>");
    };
    // Three owned out of the two needed for the next level, the second entry of CommonCount. The
    // number after the slash stays the same when the copies arrive.
    EXPECT_EQ(count(), "3/2");

    backend.InjectFault("PUT", "/profile/v1", {.Status = 500});
    ASSERT_TRUE(Tap("CardBuyWindow/BuyButton"));
    std::vector<std::string> counts;
    // Samples the count while the ceremony runs and stops at the OK button. As in the gold test,
    // only changes are noted, so the list shows the counting itself.
    ASSERT_TRUE(Until([&] {
        if (counts.empty() || counts.back() != count()) {
            counts.push_back(count());
        }
        return Engine::GameObject::Find("CardBuyWindow/OkButton") != nullptr;
    })) << "the ceremony ends with the OK button";
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), "3/2") << "the copies arrive with the ceremony, not with the profile";
    EXPECT_GT(counts.size(), 2U) << "they are counted in one by one: " << ::testing::PrintToString(counts);
    // The last copies may still be counted in when the button appears, so the final 13 is waited
    // for separately.
    ASSERT_TRUE(Until([&] { return count() == "13/2"; }));
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 380; })) << profiles->Document();
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/shop_buy_common"), 1) << "the common card's";
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/shop_buy_common_ok"), 1)
        << "the OK button comes in with its sound";
    ASSERT_TRUE(Tap("CardBuyWindow/OkButton"));
    runtime->RunFrames(20, 0.05);
    EXPECT_EQ(Engine::GameObject::Find("CardBuyWindow"), nullptr) << "OK closes the window";
    EXPECT_EQ(Stored("Monet"), 380) << "charged once";
    const nlohmann::json cards = Stored("CardsIds");
    ASSERT_EQ(cards.size(), 1U) << cards.dump();
    // 13 copies and not 23: the save that failed and was sent again carried the same purchase, not
    // another one.
    EXPECT_EQ(cards[0].value("Count", -1), 13) << "credited once";
}

// The component on the object at the path under the root (the root itself without one).
template <class T> T* ComponentAt(Engine::GameObject& root, const char* path = nullptr) {
    // A path that leads nowhere and an object without the component both give null, so callers
    // that must tell a match from two nulls have to check the result first.
    Engine::Transform* found = path ? root.transform().Find(path) : &root.transform();
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

TEST_F(StoreStartupTest, AUnitBelowTheStoreResolvesTheStoresBindingsAndTheMenuItsWindowFaceAndReporter) {
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* window = Engine::Object::FindObjectOfType<Shop::StoreWindowPresenter>(true);
    ASSERT_NE(window, nullptr);
    Engine::GameObject& storeUnit = window->gameObject();
    Engine::DiContainer* store = storeUnit.GetComponent<Engine::UnitContext>()->Container();
    ASSERT_NE(store, nullptr);
    // Another unit under the store, set up by the store's container as its own units are.
    Engine::GameObject& other = Engine::CreateUIChild(storeUnit, "OtherUnit");
    // Switched off before it gets its context, and then set up by the store's container through
    // InjectGameObject, which makes the store's container the place where its lookups continue.
    other.SetActive(false);
    auto* otherContext = other.AddComponent<Engine::UnitContext>();
    ASSERT_TRUE(store->InjectGameObject(other));
    Engine::DiContainer* below = otherContext->Container();
    ASSERT_NE(below, nullptr);
    // The new unit binds nothing itself, so what it resolves has to come from the store above it.
    // Each result is compared with the component on the store's objects, which would expose a
    // second instance made on demand.
    EXPECT_EQ(below->Resolve<Shop::IStoreWindowPresenter>(), window);
    EXPECT_EQ(below->Resolve<Shop::IStoreWindowView>(), ComponentAt<Shop::StoreWindowView>(storeUnit, "StoreWindow"));
    EXPECT_EQ(below->Resolve<Shop::IStoreDataHandlerModel>(), ComponentAt<Shop::StoreDataHandlerModel>(storeUnit));
    EXPECT_EQ(below->Resolve<Shop::IBundleFactoryContainer>(), ComponentAt<Shop::BundleFactoryContainer>(storeUnit));
    EXPECT_EQ(below->Resolve<Shop::IItemFactoryContainer>(), ComponentAt<Shop::ItemFactoryContainer>(storeUnit));
    EXPECT_EQ(below->Resolve<Shop::IStoreTomesInfoModel>(), ComponentAt<Shop::StoreTomesInfoModel>(storeUnit));
    EXPECT_EQ(below->Resolve<Shop::ILowCurrencyPresenter>(), ComponentAt<Shop::LowCurrencyPresenter>(storeUnit));
    for (const char* id : {"DailyOfferSection", "ChestSection", "GemSection", "GoldSection"}) {
        SCOPED_TRACE(id);
        const std::string path = std::string("StoreWindow/Scroll/Viewport/Content/") + id;
        auto* section = ComponentAt<Shop::StoreSectionPresenter>(storeUnit, path.c_str());
        // Checked by itself first: if both the lookup and the binding gave null, the comparison
        // below would pass without a section. Four sections share one interface, so the id is what
        // selects among them.
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(below->Resolve<Shop::IStoreSectionPresenter>(id), section);
    }
    EXPECT_NE(below->Resolve<Shop::Customization::ICustomizationSectionPresenter>("CustomizationSection"), nullptr);
    // Asked once from below and once from the store itself; equal pointers mean one shared tip and
    // not a new one for each container.
    EXPECT_EQ(below->Resolve<Shop::IStoreTipPresenter>(), store->Resolve<Shop::IStoreTipPresenter>());

    // The menu's own container: the home screen's store button, coin panel, fireworks and hints.
    auto* menu = Engine::Object::FindObjectOfType<Engine::SceneContext>(true)->Container();
    ASSERT_NE(menu, nullptr);
    // ResolveAll returns every binding, so comparing it with a list of one also rules out a second
    // store window registered with the menu.
    EXPECT_EQ(menu->ResolveAll<Shell::IStoreWindowPresenter>(), std::vector<Shell::IStoreWindowPresenter*>{window});
    EXPECT_EQ(menu->ResolveAll<Shell::IStoreWindowView>(),
              std::vector<Shell::IStoreWindowView*>{ComponentAt<Shop::StoreWindowView>(storeUnit, "StoreWindow")});
    auto* buy = Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
    EXPECT_EQ(menu->ResolveAll<Shell::IPurchaseReporter>(), std::vector<Shell::IPurchaseReporter*>{buy});
    // Removed at once, so the extra unit is gone from the scene before the client is taken down.
    Engine::Object::DestroyImmediate(&other);
}

TEST_F(StoreStartupTest, TheStoreUnitPublishesItsPurchaseSideAndItsTipOpensTheStoreOnTheFirstDailyOfferNotBought) {
    const auto offer = [](const std::string& id) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = id;
        bundle->Type = DataContainers::StoreBundleType::Gold;
        bundle->Price = 10;
        bundle->SetPriceType(DataContainers::PriceType::Gem);
        return bundle;
    };
    const auto bought = offer("offer_bought");
    const auto open = offer("offer_open");
    // Both offers are put in the catalogue before Launch; the section receives the same objects
    // later, so the shown tiles and the catalogue agree.
    sold = {bought, open};
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* buy = Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
    ASSERT_NE(buy, nullptr);
    auto* context = buy->GetComponent<Engine::UnitContext>();
    ASSERT_NE(context, nullptr);
    Engine::DiContainer* container = context->Container();
    ASSERT_NE(container, nullptr) << "the store unit is installed";
    EXPECT_EQ(container->Resolve<Shop::IBuySystem>(), static_cast<Shop::IBuySystem*>(buy));
    EXPECT_EQ(container->Resolve<Shop::IPurchaseReporter>(), static_cast<Shop::IPurchaseReporter*>(buy));
    EXPECT_EQ(container->Resolve<Shop::IIAPSystem>(),
              static_cast<Shop::IIAPSystem*>(Engine::Object::FindObjectOfType<Shop::IAPSystem>(true)));
    EXPECT_EQ(container->Resolve<Shop::IProductInformer>(),
              static_cast<Shop::IProductInformer*>(Engine::Object::FindObjectOfType<Shop::ProductInformer>(true)));
    auto* tip = container->Resolve<Shop::IStoreTipPresenter>();
    ASSERT_NE(tip, nullptr);
    // A second request must give the same object: the tip keeps state while the store opens, and a
    // new one would know nothing of the running request.
    EXPECT_EQ(container->Resolve<Shop::IStoreTipPresenter>(), tip) << "one shared tip";
    // The quests window asks the menu's own container for it.
    auto* menu = Engine::Object::FindObjectOfType<Engine::SceneContext>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->Container(), nullptr);
    EXPECT_EQ(menu->Container()->ResolveAll<Shop::IStoreTipPresenter>(), std::vector<Shop::IStoreTipPresenter*>{tip})
        << "the menu sees the store's tip";

    auto purchased = std::make_shared<DataContainers::StoreBundlePurchasedData>();
    purchased->Id = bought->Id;
    purchased->Purchased = true;
    // The purchase is marked through a separate record with the bundle's id and not on the bundle,
    // and it has to be there before the tip chooses its offer.
    DataContainers::StoreBundleDataContainer::Instance().AddBundlePurchasedData(purchased);
    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_FALSE(store->IsOpened());
    tip->ShowDailyOfferTip();
    EXPECT_TRUE(store->IsOpened()) << "the tip opens the store";
    // The day's offers, handed over while the store fades in.
    Engine::GameObject* section = Engine::GameObject::Find("DailyOfferSection");
    ASSERT_NE(section, nullptr);
    // The bought offer stands first in the list, so a tip that simply took the first tile would
    // light the wrong one.
    section->GetComponent<Shop::StoreSectionPresenter>()->SetBundleList(
        std::make_shared<Shop::BundleList>(Shop::BundleList{bought, open}));
    ASSERT_TRUE(Until([] { return Engine::GameObject::Find("offer_open/Highlight") != nullptr; }))
        << "once the store is fully open and scrolled, the first offer not bought bounces, lit";
    EXPECT_EQ(Engine::GameObject::Find("offer_bought/Highlight"), nullptr);
    // Priced offers wear the daily offers' priced button.
    for (const char* tile : {"offer_bought/PriceButton", "offer_open/PriceButton"}) {
        // Both tiles are checked, the bought one included: the button's picture depends on the
        // offer having a price and not on whether it can still be bought.
        const auto& sprite = Engine::GameObject::Find(tile)->GetComponent<Engine::Image>()->sprite();
        ASSERT_NE(sprite, nullptr) << tile;
        EXPECT_EQ(sprite->name(), "daily_offer_button_price") << tile;
    }
    // The menu's pointer shows over that offer alone.
    auto* adapter = MainMenu::AnimatedPointer::AnimatedPointerAdapter::Instance();
    ASSERT_NE(adapter, nullptr);
    auto* presenter = adapter->_animatedPointerPresenter.Get();
    EXPECT_TRUE(presenter->IsShown());
    ASSERT_NE(presenter->Target(), nullptr);
    // Compares the target object itself: a pointer that is showing, but over some other tile,
    // would pass the two checks above it.
    EXPECT_EQ(&presenter->Target()->gameObject(), Engine::GameObject::Find("offer_open/PointerTarget"));
}

TEST_F(StoreStartupTest, AGemPackTappedInTheHubsStoreIsCreditedAndSavedOnceThoughASaveFailsBetween) {
    resources.Write("DataContainers/Server/Store/StoreServerData.json",
                    R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                    R"( "_gemList": ["bundle_gems_hub"], "_goldList": []})");
    resources.Write("DataContainers/Server/Store/Bundles/bundle_gems_hub.json",
                    R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gems_hub",)"
                    R"( "Name": "UI_SHOP_BUNDLE_NAME_GEMS_1", "PriceType": 2, "Price": 5, "IsIap": true, "Type": 1,)"
                    R"( "IapId": "com.orvanta.voidtidevtg.purchases.gems5", "IapPrice": 4.99,)"
                    R"( "_itemList": [{"ItemId": "gems_pack", "Count": 500}]})");
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* window = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return window->IsOpened() && Engine::GameObject::Find("bundle_gems_hub") != nullptr; }));
    EXPECT_EQ(Label("bundle_gems_hub/PriceButton/Price"), "5.49 EUR") << "the store's own price";

    // Every step of the purchase is reported with the pack's record: its price, the store's currency code,
    // a gem pack's offer type, its item, its product and its count.
    auto records = std::make_shared<std::vector<std::string>>();
    Requests::PurchaseStatusCollector::Instance().OnLogEvent +=
        [records](const std::string& event, std::int32_t, const Requests::AnalyticProperties& properties) {
            std::string record = event;
            for (const auto& [name, value] : properties) {
                // Leaves out the step name, the one part expected to change between reports, so
                // the steps of one purchase reduce to a single text.
                if (name != "step") {
                    record += " " + name + "=" + Engine::ToText(value);
                }
            }
            // A text that is already listed is not added again; a second entry would mean that
            // some step described the purchase differently.
            if (std::find(records->begin(), records->end(), record) == records->end()) {
                records->push_back(record);
            }
        };

    // The credit's first save is refused with a server error and has to be sent again, while the
    // purchase's verification and consume go on over their own routes.
    backend.InjectFault("PUT", "/profile/v1", {.Status = 500});
    ASSERT_TRUE(Tap("bundle_gems_hub"));
    // 10 gems to begin with and 500 from the pack. The sum is checked again after another second,
    // when a repeated save could have added the pack twice.
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 510; })) << profiles->Document();
    ASSERT_FALSE(records->empty());
    EXPECT_EQ(records->front(), "purchase price=4.99 price_type=EUR offer_type=ruby offer_id=gems_pack "
                                "bundle_id=com.orvanta.voidtidevtg.purchases.gems5 amount=500");
    auto* buy = Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
    ASSERT_TRUE(Until([&] { return !buy->IsActive(); }));
    runtime->RunFrames(20, 0.05);
    EXPECT_EQ(Stored("Gems"), 510) << "credited once";
    EXPECT_EQ(Gems(), 510);
    EXPECT_TRUE(Until([&] { return Count("/iap/v2/consume") == 1 && StoredStatuses().empty(); }));
    EXPECT_EQ(store.UnconfirmedCount(), 0U);
}

// A device whose store was given no catalogue sells the shop data's platform packs at their data price in US
// dollars, so a gem tile of the running client can be bought.
TEST_F(StoreStartupTest, AStoreListingNothingSellsTheShopDatasPacksInDollarsAndAGemTileBuysOne) {
    resources.Write("DataContainers/Server/Store/StoreServerData.json",
                    R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                    R"( "_gemList": ["bundle_gems_hub", "bundle_gems_gold"], "_goldList": []})");
    resources.Write("DataContainers/Server/Store/Bundles/bundle_gems_hub.json",
                    R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gems_hub",)"
                    R"( "Name": "UI_SHOP_BUNDLE_NAME_GEMS_1", "PriceType": 2, "Price": 5, "IsIap": true, "Type": 1,)"
                    R"( "IapId": "com.orvanta.voidtidevtg.purchases.gems5", "IapPrice": 4.99,)"
                    R"( "_itemList": [{"ItemId": "gems_pack", "Count": 500}]})");
    // A gem bundle sold for game currency is no platform product.
    resources.Write("DataContainers/Server/Store/Bundles/bundle_gems_gold.json",
                    R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gems_gold",)"
                    R"( "Name": "UI_SHOP_BUNDLE_NAME_GEMS_1", "PriceType": 1, "Price": 900, "IsIap": false,)"
                    R"( "Type": 1, "IapId": "", "_itemList": [{"ItemId": "gems_pack", "Count": 50}]})");
    // Empties the product list that SetUp filled. It has to happen before Launch, as the start is
    // what fills an empty store from the shop's data.
    store.Reset();
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // One product although two bundles are in the store's gem list: the one sold for game currency
    // has no product id and is left out.
    ASSERT_EQ(store.Products.size(), 1U);
    EXPECT_EQ(store.Products[0].Id, GemPack);
    EXPECT_EQ(store.Products[0].IsoCurrencyCode, "USD");
    // The price comes from the bundle's IapPrice of 4.99 and not from its Price of 5. Without a
    // catalogue there is no local currency, so the local and the dollar price are equal.
    EXPECT_EQ(store.Products[0].LocalizedPrice, 4.99);
    EXPECT_EQ(store.Products[0].PriceInUsd, 4.99);

    auto* window = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return window->IsOpened() && Engine::GameObject::Find("bundle_gems_hub") != nullptr; }));
    EXPECT_EQ(Label("bundle_gems_hub/PriceButton/Price"), "4.99 USD");
    ASSERT_TRUE(Tap("bundle_gems_hub"));
    // Buying through the tile shows that the product made up from the data can really be bought,
    // verified and credited: 10 + 500 gems.
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 510; })) << profiles->Document();
    auto* buy = Engine::Object::FindObjectOfType<Shop::BuySystem>(true);
    ASSERT_TRUE(Until([&] { return !buy->IsActive(); }));
    EXPECT_EQ(Gems(), 510);
}

} // namespace
} // namespace VT
