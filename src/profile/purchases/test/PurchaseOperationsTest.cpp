/*
 * Drives purchase records through recording, verification, credit, save and consumption against a
 * scripted store and receipt service. The tests check the record's status, the gems, the pending
 * file and the requests sent. Purchase builds a recording operation, and Run plays an operation on
 * the in-memory profile and then reports its outcome to it. Run does not save, so a test that
 * needs an accepted save calls OnOperationPersisted itself, and the operations this puts in the
 * recording queue are run by hand. The fixture's bundle is worth 500 gems, so the gem count shows
 * whether a credit happened and whether it happened twice.
 */
#include "profile/purchases/PurchaseOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/test/OperationTesting.h"
#include "profile/purchases/InAppRequestUtils.h"

#include "core/util/RijndaelStringEncrypt.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "sdk/store/AppStore.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::IAPTransactionData;
using DataContainers::ProfileData;
using Status = DataContainers::IAPTransactionStatus;

// Credits a bundle's price in gems, as the store item purchase does.
class CreditBundle : public AUpdateProfileOperation {
public:
    std::shared_ptr<DataContainers::IStoreBundleData> Bundle;
    std::function<void(bool, std::int32_t)> OnCompleted;

    // Completes in the call itself and returns no task, so the credit is in the profile before the
    // caller goes on.
    std::optional<Engine::Task<>> UpdateProfile(ProfileData& rod, UpdateComplete onComplete) override {
        rod.Gems += static_cast<std::int32_t>(Bundle->GetPrice());
        onComplete();
        return std::nullopt;
    }
    // Passes the outcome on to the operation that asked for the credit; the 0 says no amount is
    // still needed.
    void OnOperationComplete(bool success) override { OnCompleted(success, 0); }
};

// Holds the scripted services and the profile the operations edit. Members are destroyed in
// reverse order, so statics, declared first, goes after the store and the receipts whose addresses
// InAppStore is given. Both steps and purchased fill through handlers that capture this.
struct PurchaseTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Engine::Testing::TempDir data;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    Requests::Testing::RecordingQueue queue;
    Sdk::ScriptedAppStore store;
    Sdk::ScriptedReceiptService receipts;
    ProfileData record;
    std::vector<std::string> steps;
    std::vector<std::string> purchased;

    PurchaseTest() {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        InAppStore::Install(&store, &receipts);
        // The same product id stands in the bundle's IapId and in the purchase data built by
        // Purchase; it is what ties a paid purchase to the bundle to credit.
        store.Products.push_back({"com.game.gems_500", "EUR", 4.99});
        auto gems = std::make_shared<DataContainers::StoreBundleData>();
        gems->Id = "bundle_gems";
        gems->IapId = "com.game.gems_500";
        // Price is the number of gems CreditBundle adds; IapPrice is the money price and does not
        // enter the credit.
        gems->Price = 500;
        gems->IapPrice = 4.99F;
        DataContainers::StoreBundleDataContainer::Instance().AddBundleData(gems);
        // Makes a new credit operation for each call, holding the bundle the run picked. A test
        // that needs another outcome installs its own factory over this one.
        PlayerOfferDataProceed::SetStoreItemRequestFactory([](std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                                                              const std::string&,
                                                              std::function<void(bool, std::int32_t)> onCompleted) {
            auto credit = std::make_shared<CreditBundle>();
            credit->Bundle = std::move(bundle);
            credit->OnCompleted = std::move(onCompleted);
            return credit;
        });
        PurchaseStatusCollector::Instance().OnLogEvent +=
            [this](const std::string&, std::int32_t, const AnalyticProperties& properties) {
                // Only the step text is kept, in order, so a test can compare the whole sequence
                // at once.
                steps.push_back(Engine::ToText(properties.at("step")));
            };
        InAppStore::OnPurchaseCompleted() +=
            [this](const std::string& id, std::int32_t amount, double usd, const std::string&, const std::string&) {
                // The price is cut to four characters: 4.99 prints as "4.990000" and is kept as
                // "4.99".
                purchased.push_back(id + " " + std::to_string(amount) + " " + std::to_string(usd).substr(0, 4));
            };
    }
    // The path is cleared in the destructor body, which runs before the members are destroyed, so
    // nothing points at the temporary directory once it is gone.
    ~PurchaseTest() override { Engine::Paths::SetPersistentDataPath({}); }

    // Builds the operation without running it, so a test can still change its fields. The product
    // is named twice, in the purchase data and in the analytics data; tests set the two apart to
    // show which one decides the credit.
    static std::shared_ptr<PlayerOfferDataAdd> Purchase(const std::string& transactionId, const std::string& type,
                                                        const std::string& offerId = "") {
        auto made = std::make_shared<PlayerOfferDataAdd>();
        PlayerOfferDataAdd& add = *made;
        add.TransactionId = transactionId;
        // Derived from the id so that it can be recognised later: "t1" gives "signature-t1", which
        // the verify request must carry.
        add.Receipt = "signature-" + transactionId;
        add.VendorResponse = "{\"orderId\": \"" + transactionId + "\", \"productId\": \"com.game.gems_500\"}";
        add.InternalData = "{\"type\": \"" + type + "\"}";
        DataContainers::IAPPurchaseAnalyticsData analytics;
        analytics.BundleId = "com.game.gems_500";
        analytics.OfferId = offerId;
        analytics.PriceType = "EUR";
        analytics.Price = 4.99F;
        analytics.Amount = 1;
        add.AnalyticsData = analytics;
        return made;
    }
    // Checked, so a missing record fails the test instead of reading past the list.
    const IAPTransactionData& Record(std::size_t index = 0) const {
        return record.InAppPurchaseTransactionDatas.value().at(index);
    }
    // Runs the operation to its end, a second of game time a frame.
    bool Run(AUpdateProfileOperation& operation, int seconds = 60) {
        // Both flags are shared with the callback and the wrapped task, so they stay valid if the
        // sequence is still held by the runtime after this function returns.
        auto completed = std::make_shared<bool>(false);
        auto ended = std::make_shared<bool>(false);
        auto sequence = operation.UpdateProfile(record, [completed] { *completed = true; });
        // An operation without a task has done all its work in UpdateProfile, and no frame is run
        // for it.
        if (sequence) {
            engine.runtime.Tasks().Start(Requests::Testing::OperationRuntime::Wrap(std::move(*sequence), ended));
            // Waits for the end of the sequence, not for completion: a failing operation ends
            // without ever calling its completion.
            for (int i = 0; i < seconds && !*ended; ++i) {
                engine.runtime.RunFrames(1, 1.0);
            }
            // Tells a sequence that ran out of frames from one that ended and failed; both would
            // otherwise return false.
            EXPECT_TRUE(*ended);
        }
        operation.OnOperationComplete(*completed);
        return *completed;
    }
    // The raw bytes of the pending file, still enciphered; empty when the file cannot be opened.
    std::string FileText() const {
        std::ifstream in(data / PendingPurchaseFile::FileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PurchaseTest, ARecordedPurchaseIsKeptEncipheredAndRecordedOnce) {
    auto add = Purchase("t1", "ruby");
    EXPECT_TRUE(Run(*add));
    ASSERT_EQ(record.InAppPurchaseTransactionDatas->size(), 1U);
    EXPECT_EQ(Record().GUID, "t1");
    const std::string file = FileText();
    EXPECT_EQ(file.find("com.game.gems_500"), std::string::npos) << "nothing readable in the file";
    // Deciphering the text shows that the missing product id above comes from the cipher and not
    // from an empty or cut-off record.
    const auto json = RijndaelStringEncrypt::DecryptString(file);
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("\"TransactionId\": \"t1\""), std::string::npos);
    ASSERT_TRUE(PlayerOfferDatasProceed::Read());
    EXPECT_EQ(PlayerOfferDatasProceed::Read()->Receipt, "signature-t1");

    // The same id with another type: had the second call written its record, the file's text would
    // differ from the first.
    auto again = Purchase("t1", "special_offer");
    EXPECT_FALSE(Run(*again));
    EXPECT_EQ(FileText(), file) << "a second record of the id writes nothing";
    EXPECT_EQ(record.InAppPurchaseTransactionDatas->size(), 1U);
}

// Each case puts something unreadable at the pending file's path, then checks that Read gives no
// record, moves the thing aside unchanged and logs the path. Moving it matters because the next
// purchase replaces whatever stands at that path.
TEST_F(PurchaseTest, ADamagedPendingFileIsKeptAsideUnderItsPathAndNoRecord) {
    const std::filesystem::path path = data / PendingPurchaseFile::FileName;
    const std::filesystem::path aside = path.string() + ".corrupt";
    // Enciphered correctly but a JSON array, so deciphering succeeds and the failure comes only
    // when a record is read from it.
    const std::optional<std::string> notARecord = RijndaelStringEncrypt::EncryptString("[1, 2]");
    ASSERT_TRUE(notARecord);
    // Empty: a directory stands in its place.
    const std::pair<const char*, std::string> cases[] = {
        {"not enciphered", "not base64 at all"}, {"enciphered, no record", *notARecord}, {"a directory", ""}};
    for (const auto& [name, damaged] : cases) {
        SCOPED_TRACE(name);
        // Clears what the case before left aside, so that the checks below can only see this
        // case's content. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(aside);
        if (damaged.empty()) {
            // The inner directory makes the outer one non-empty, and finding it again under the
            // aside path shows that the whole tree was moved.
            std::filesystem::create_directories(path / "inside");
        } else {
            // The stream is a temporary, so it is flushed and closed at the end of the statement,
            // before Read opens the file.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        }
        Engine::LogCapture log;
        EXPECT_FALSE(PlayerOfferDatasProceed::Read()) << "an unreadable file is no record";
        EXPECT_FALSE(std::filesystem::exists(path)) << "the next purchase's record does not write over it";
        if (damaged.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
        } else {
            std::ifstream kept(aside, std::ios::binary);
            std::stringstream text;
            text << kept.rdbuf();
            EXPECT_EQ(text.str(), damaged);
        }
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, path.string())) << "the log names the file";
    }

    // A purchase recorded after it is the file's only content, and is read back.
    EXPECT_TRUE(Run(*Purchase("t1", "ruby")));
    ASSERT_TRUE(PlayerOfferDatasProceed::Read());
    EXPECT_EQ(PlayerOfferDatasProceed::Read()->TransactionId, "t1");
}

// Follows one purchase through three operations: the first run verifies and credits, the second
// consumes, the third clears. Between them stands OnOperationPersisted, called by hand, because
// the consume may only follow an accepted save.
TEST_F(PurchaseTest, ThePurchaseIsCreditedAndSavedBeforeItsConsumeGoesOut) {
    auto add = Purchase("t1", "ruby");
    EXPECT_TRUE(Run(*add));
    receipts.AddVerifyAnswer({true, "paid"});
    PlayerOfferDatasProceed proceed;
    std::vector<std::string> reported;
    proceed.OnStart = [&](const std::string& id) { reported.push_back("start " + id); };
    proceed.OnComplete = [&](const std::string& id) { reported.push_back("done " + id); };
    // Set to 1, and read back with a default of 1, so the 0 expected below can only come from the
    // run writing it.
    Engine::PlayerPrefs::SetInt(PendingPurchaseFile::HasActivePurchase, 1);
    EXPECT_TRUE(Run(proceed));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PendingPurchaseFile::HasActivePurchase, 1), 0) << "once verified";
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::Applied));
    EXPECT_EQ(record.Gems, 500);
    EXPECT_TRUE(receipts.ConsumedReceipts.empty()) << "no consume before the credit is saved";
    // The bundle's own start and done come first; the last report carries an empty id.
    EXPECT_EQ(reported, (std::vector<std::string>{"start bundle_gems", "done bundle_gems", "done "}));
    // The whole sequence is compared, so the order is part of the check: the credit is logged as
    // applied before the verification's success, and the preference is cleared last.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "Transaction state: Complete", "Transaction product id: com.game.gems_500",
                         "Transaction has receipt: True", "Transaction success state: Complete", "Verify: started",
                         "Request applied", "Verify: success", "Set HasActivePurchase to false"}));
    ASSERT_EQ(receipts.VerifiedReceipts.size(), 1U);
    const auto body = receipts.VerifiedReceipts[0];
    EXPECT_NE(body.find("\"type\": \"GoogleReceipt\""), std::string::npos);
    // The purchase's Receipt travels to the backend as the signature.
    EXPECT_NE(body.find("\"signatureEncoded\": \"signature-t1\""), std::string::npos);
    EXPECT_NE(body.find("\"currency\": \"EUR\""), std::string::npos);

    // The save is accepted: a run of its own consumes, crediting nothing again.
    proceed.OnOperationPersisted();
    ASSERT_EQ(queue.Entries.size(), 1U);
    // Drops the first run's steps so the comparison below sees those of the consume alone.
    steps.clear();
    receipts.AddConsumeAnswer({true, "\"fulfilled\""});
    EXPECT_TRUE(Run(*queue.Entries[0].Operation));
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::ConsumeCompleted));
    EXPECT_EQ(record.Gems, 500);
    ASSERT_EQ(receipts.ConsumedReceipts.size(), 1U);
    EXPECT_NE(receipts.ConsumedReceipts[0].find("\"localPrice\": null"), std::string::npos);
    EXPECT_EQ(steps, (std::vector<std::string>{"Consume: success", "3"}));
    EXPECT_EQ(purchased, (std::vector<std::string>{"com.game.gems_500 1 4.99"}));

    // Verification has already cleared the preference, so it is raised again to show that the save
    // after the consume clears it too.
    Engine::PlayerPrefs::SetInt(PendingPurchaseFile::HasActivePurchase, 1);
    queue.Entries[0].Operation->OnOperationPersisted();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PendingPurchaseFile::HasActivePurchase, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(data / PendingPurchaseFile::FileName));
    ASSERT_EQ(queue.Entries.size(), 2U) << "the consumed records are cleared by an operation of their own";
    // Removes the consumed record, leaving an empty list, not an absent one.
    EXPECT_TRUE(Run(*queue.Entries[1].Operation));
    EXPECT_TRUE(record.InAppPurchaseTransactionDatas->empty());
}

// Runs the single-record operation once for each answer. A refusal completes as well as an
// acceptance does, since the failed status has to be saved; only the status tells them apart.
TEST_F(PurchaseTest, VerificationAnswersDecideTheRecordsEnd) {
    const std::pair<const char*, Status> cases[] = {{"\"paid\"", Status::Applied},
                                                    {"Valid", Status::Applied}, // lower-cased by the service
                                                    {"fulfilled", Status::FailedVerifyingFulfilled},
                                                    {"refunded", Status::FailedVerifying}};
    int i = 0;
    for (const auto& [answer, end] : cases) {
        // Each case needs an id of its own, because recording a known id fails. The records pile
        // up in one profile, which is why the newest is read with back().
        const std::string id = "t" + std::to_string(i++);
        auto add = Purchase(id, "ruby");
        EXPECT_TRUE(Run(*add));
        receipts.AddVerifyAnswer({true, answer});
        // Guards the back() calls below, which are undefined on an empty list.
        ASSERT_TRUE(record.InAppPurchaseTransactionDatas.has_value() && !record.InAppPurchaseTransactionDatas->empty())
            << answer;
        PlayerOfferDataProceed proceed;
        // Data is a copy of the record. The result is therefore read from the profile again, not
        // from Data.
        proceed.Data = record.InAppPurchaseTransactionDatas->back();
        EXPECT_TRUE(Run(proceed)) << answer;
        EXPECT_EQ(record.InAppPurchaseTransactionDatas->back().Status, static_cast<std::int32_t>(end)) << answer;
    }
    // The answer counts with or without its JSON quotes.
    EXPECT_EQ(PlayerOfferDataProceed::StringToResponse("\"fulfilled\""), PlayerOfferDataProceed::Response::Fulfilled);
    EXPECT_EQ(PlayerOfferDataProceed::StringToResponse("paid"), PlayerOfferDataProceed::Response::Valid);
    EXPECT_TRUE(InAppRequestUtils::IsConsumeResponseValid("\"valid\""));
    // Unlike the verify answers above, nothing lower-cases the text here, so the capital letter
    // makes it no match.
    EXPECT_FALSE(InAppRequestUtils::IsConsumeResponseValid("Valid"));
}

// Plays the frames itself instead of calling Run, because it has to fail each request as it
// appears and note the frame in which it was sent.
TEST_F(PurchaseTest, VerificationRetriesBackOffAndStopAfterTheBound) {
    auto add = Purchase("t1", "ruby");
    EXPECT_TRUE(Run(*add));
    PlayerOfferDatasProceed proceed;
    auto completed = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    engine.runtime.Tasks().Start(Requests::Testing::OperationRuntime::Wrap(
        std::move(*proceed.UpdateProfile(record, [completed] { *completed = true; })), ended));
    std::vector<int> sentAt;
    // Frames of a second; the engine counts at most a third of a second of game time a frame.
    for (int frame = 0; frame < 120 && !*ended; ++frame) {
        // A request sent during the frame shows as a longer list after it, and the frame number
        // then stands for the time of sending.
        const std::size_t before = receipts.VerifiedReceipts.size();
        // Fails a request that is still waiting, so that the next pause can begin.
        if (receipts.PendingCalls() > 0) {
            receipts.AddVerifyAnswer({false, std::nullopt});
        }
        engine.runtime.RunFrames(1, 1.0);
        if (receipts.VerifiedReceipts.size() > before) {
            sentAt.push_back(frame);
        }
        if (receipts.PendingCalls() > 0) {
            receipts.AddVerifyAnswer({false, std::nullopt});
        }
    }
    EXPECT_TRUE(*ended);
    EXPECT_TRUE(*completed) << "the statuses reached so far are saved";
    EXPECT_EQ(receipts.VerifiedReceipts.size(), static_cast<std::size_t>(PlayerOfferDataProceed::MaxVerifyAttempts));
    // The comparison below reads the first three entries.
    ASSERT_GE(sentAt.size(), 3U);
    EXPECT_LT(sentAt[1] - sentAt[0], sentAt[2] - sentAt[1]) << "the pause grows";
    // Giving up is not a refusal: the record keeps a status that a later run takes up again, and
    // no gems have been credited.
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::VerifyStarted));
    EXPECT_EQ(record.Gems, 0);
}

// The offer id matches no bundle, so the purchase is verified but there is nothing to credit. It
// must not be consumed either, or the paid purchase would be used up with nothing given for it.
TEST_F(PurchaseTest, AnUnidentifiedBundleIsNeitherCreditedNorConsumed) {
    auto add = Purchase("t1", "special_offer", "offer_unknown");
    EXPECT_TRUE(Run(*add));
    receipts.AddVerifyAnswer({true, "valid"});
    PlayerOfferDatasProceed proceed;
    EXPECT_TRUE(Run(proceed));
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::VerifyCompleted)) << "kept for the next run";
    EXPECT_EQ(record.Gems, 0);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Something went wrong - itemId is null"), steps.end());
    proceed.OnOperationPersisted();
    // A single entry, and running it sends no consume and keeps the record, which is not yet
    // consumed.
    ASSERT_EQ(queue.Entries.size(), 1U);
    EXPECT_TRUE(Run(*queue.Entries[0].Operation)) << "only the clearing of consumed records";
    EXPECT_TRUE(receipts.ConsumedReceipts.empty());
    EXPECT_EQ(record.InAppPurchaseTransactionDatas->size(), 1U);

    // The next run verifies nothing again and still credits nothing.
    PlayerOfferDatasProceed next;
    EXPECT_TRUE(Run(next));
    // Still the one request of the first run: a record at VerifyCompleted goes straight to the
    // credit.
    EXPECT_EQ(receipts.VerifiedReceipts.size(), 1U);
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::VerifyCompleted));
}

// Varies the product in the analytics data, the product in the purchase data and the offer. The
// purchase data decides: with gems_6000 in the analytics and gems_500 in the purchase data, 500
// gems are credited and not 6000. With no product there, or an offer sold under another one,
// nothing is credited.
TEST_F(PurchaseTest, OnlyABundleSoldUnderThePurchasedProductIsCredited) {
    // A dearer pack and an offer, each sold under its own product.
    auto dear = std::make_shared<DataContainers::StoreBundleData>();
    dear->Id = "bundle_gems_dear";
    dear->IapId = "com.game.gems_6000";
    dear->Price = 6000;
    DataContainers::StoreBundleDataContainer::Instance().AddBundleData(dear);
    auto offer = std::make_shared<DataContainers::StoreBundleData>();
    offer->Id = "offer_dear";
    offer->IapId = "com.game.offer_25";
    offer->Price = 2500;
    DataContainers::StoreBundleDataContainer::Instance().AddBundleData(offer);
    // Sold for gold: no product of the platform store.
    auto gold = std::make_shared<DataContainers::StoreBundleData>();
    gold->Id = "bundle_for_gold";
    gold->Price = 300;
    DataContainers::StoreBundleDataContainer::Instance().AddBundleData(gold);
    struct Case {
        const char* name;
        const char* type;
        std::string offerId;
        std::string analyticsProduct;
        std::string purchasedProduct;
        std::int32_t gems;
    };
    const Case cases[] = {
        {"the pack named", "ruby", "", "com.game.gems_500", "com.game.gems_500", 500},
        {"the record names a dearer pack", "ruby", "", "com.game.gems_6000", "com.game.gems_500", 500},
        {"the purchase data names no product", "ruby", "", "com.game.gems_500", "", 0},
        {"the offer sold under the product", "special_offer", "offer_dear", "com.game.offer_25", "com.game.offer_25",
         2500},
        {"the offer saved is not sold under the product", "special_offer", "offer_dear", "com.game.offer_25",
         "com.game.gems_500", 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty profile, so the gems count from 0 and Record() is the
        // case's own. The pending file is not reset here; the purchase recorded next replaces it.
        record = {};
        auto add = Purchase("t" + std::to_string(i++), c.type, c.offerId);
        add->AnalyticsData->BundleId = c.analyticsProduct;
        // An empty product becomes an object without the key, not a key with an empty value.
        add->VendorResponse = c.purchasedProduct.empty() ? "{}" : "{\"productId\": \"" + c.purchasedProduct + "\"}";
        EXPECT_TRUE(Run(*add));
        receipts.AddVerifyAnswer({true, "paid"});
        PlayerOfferDatasProceed proceed;
        EXPECT_TRUE(Run(proceed));
        EXPECT_EQ(record.Gems, c.gems);
        // A credited record waits at Applied for its consume; an uncredited one stays at
        // VerifyCompleted for the next run.
        EXPECT_EQ(Record().Status, static_cast<std::int32_t>(c.gems > 0 ? Status::Applied : Status::VerifyCompleted));
    }
}

// Two bundles share one product id, so the product alone cannot choose between them and the Count
// in the purchase's internal data does. A Count of 1100 picks pack_large; 550 matches neither pack
// and, like a missing Count, ends at pack_small with 100 gems.
TEST_F(PurchaseTest, OfTwoPacksOfOneProductThePackOfTheRecordedAmountIsCredited) {
    // Price and item count are the same number, so the gems credited tell which pack was chosen.
    const auto pack = [](const std::string& id, std::int32_t count) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = id;
        bundle->IapId = "com.game.gems_pack";
        bundle->Price = static_cast<float>(count);
        auto item = std::make_shared<DataContainers::ItemData>();
        item->ItemId = "gems";
        item->Count = count;
        bundle->SetItemList(DataContainers::ItemViewList{item});
        DataContainers::StoreBundleDataContainer::Instance().AddBundleData(bundle);
    };
    pack("pack_small", 100);
    pack("pack_large", 1100);
    struct Case {
        const char* name;
        std::string internalData;
        std::int32_t gems;
    };
    const Case cases[] = {
        {"the second pack's amount", R"({"type": "ruby", "Count": 1100})", 1100},
        {"the first pack's amount", R"({"type": "ruby", "Count": 100})", 100},
        {"no pack of the amount", R"({"type": "ruby", "Count": 550})", 100},
        {"no amount recorded", R"({"type": "ruby"})", 100},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = {};
        auto add = Purchase("p" + std::to_string(i++), "ruby");
        add->InternalData = c.internalData;
        add->VendorResponse = R"({"productId": "com.game.gems_pack"})";
        add->AnalyticsData->BundleId = "com.game.gems_pack";
        EXPECT_TRUE(Run(*add));
        receipts.AddVerifyAnswer({true, "paid"});
        std::vector<std::string> credited;
        PlayerOfferDatasProceed proceed;
        // Records the bundle id the run reports at its start, a second witness besides the gem
        // count.
        proceed.OnStart = [&credited](const std::string& id) { credited.push_back(id); };
        EXPECT_TRUE(Run(proceed));
        EXPECT_EQ(record.Gems, c.gems);
        EXPECT_EQ(credited, std::vector<std::string>{c.gems == 1100 ? "pack_large" : "pack_small"});
    }
}

// The profile is empty and only the file holds the purchase, saved there as already verified. The
// run must not rely on that status: it adds the record, asks the backend again and, on the
// refusal, credits nothing.
TEST_F(PurchaseTest, ARecordOnlyTheFileKnowsIsVerifiedBeforeAnythingIsCredited) {
    IAPTransactionData stale;
    stale.GUID = "t9";
    stale.TransactionId = "t9";
    // Taken at its word, this status would lead straight to the credit of 500 gems without a
    // verify request.
    stale.Status = static_cast<std::int32_t>(Status::VerifyCompleted);
    stale.InternalData = "{\"type\": \"ruby\"}";
    stale.AnalyticsData.emplace().BundleId = "com.game.gems_500";
    PlayerOfferDataAdd::Write(stale);
    receipts.AddVerifyAnswer({true, "invalid"});
    PlayerOfferDatasProceed proceed;
    EXPECT_TRUE(Run(proceed));
    ASSERT_EQ(record.InAppPurchaseTransactionDatas->size(), 1U);
    EXPECT_EQ(receipts.VerifiedReceipts.size(), 1U);
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::FailedVerifying));
    EXPECT_EQ(record.Gems, 0);

    PlayerOfferDatasProceed again;
    // The file's id is now found in the profile, so the record is not added a second time, and its
    // failed status leaves nothing to do.
    EXPECT_FALSE(Run(again)) << "the file's record is in the profile now, and finished";
    EXPECT_EQ(record.InAppPurchaseTransactionDatas->size(), 1U);
}

// The profile's only record is already consumed and the file holds the same one. The clean-up must
// happen on the failing path itself, as a failed run is not saved and no OnOperationPersisted
// follows it.
TEST_F(PurchaseTest, WithNothingUnfinishedTheRunFailsAndClearsTheFlagAndTheFile) {
    auto& records = record.InAppPurchaseTransactionDatas.emplace(1);
    records[0].TransactionId = "t1";
    records[0].Status = static_cast<std::int32_t>(Status::ConsumeCompleted);
    PlayerOfferDataAdd::Write(records[0]);
    Engine::PlayerPrefs::SetInt(PendingPurchaseFile::HasActivePurchase, 1);
    PlayerOfferDatasProceed proceed;
    EXPECT_FALSE(Run(proceed));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PendingPurchaseFile::HasActivePurchase, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(data / PendingPurchaseFile::FileName));
}

// Starts from an Applied record, so the run goes directly to the consume. The refused consume
// still completes the operation, because FailedConsuming has to be saved. From there only an
// operation with RetryFailedConsume set sends the request again.
TEST_F(PurchaseTest, ARefusedConsumeWaitsAtFailedConsumingUntilARetrySendsItAgain) {
    auto& records = record.InAppPurchaseTransactionDatas.emplace(1);
    records[0].TransactionId = "t1";
    records[0].Status = static_cast<std::int32_t>(Status::Applied);
    records[0].AnalyticsData.emplace().BundleId = "com.game.gems_500";
    // A verification would accept this answer, but the consume ends as refused with it; the retry
    // below succeeds with "fulfilled".
    receipts.AddConsumeAnswer({true, "valid"});
    PlayerOfferDatasProceed proceed;
    EXPECT_TRUE(Run(proceed));
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::FailedConsuming));
    EXPECT_EQ(steps, (std::vector<std::string>{"Consume: failed", "failed"}));
    EXPECT_TRUE(purchased.empty());
    EXPECT_EQ(record.Gems, 0) << "an Applied record is not credited again";

    // The pending-purchase run leaves it to the consume checker.
    PlayerOfferDatasProceed next;
    EXPECT_FALSE(Run(next));
    EXPECT_EQ(receipts.ConsumedReceipts.size(), 1U);
    PlayerOfferDataProceed plain;
    plain.Data = Record();
    // Completes without sending anything, which the unchanged count of consume requests shows.
    EXPECT_TRUE(Run(plain));
    EXPECT_EQ(receipts.ConsumedReceipts.size(), 1U) << "only a retry sends it again";
    PlayerOfferDataProceed retry;
    retry.Data = Record();
    retry.RetryFailedConsume = true;
    receipts.AddConsumeAnswer({true, "fulfilled"});
    EXPECT_TRUE(Run(retry));
    EXPECT_EQ(receipts.ConsumedReceipts.size(), 2U);
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::ConsumeCompleted));
    EXPECT_EQ(record.Gems, 0);
}

// Grants part of the bundle, then refuses.
class RefusingCredit : public AUpdateProfileOperation {
public:
    // Refuses by returning without calling the completion it is given. The 7 gems added first
    // stand for an edit made before the refusal, which the caller has to undo.
    std::optional<Engine::Task<>> UpdateProfile(ProfileData& rod, UpdateComplete) override {
        rod.Gems += 7;
        return std::nullopt;
    }
};

// The refusal must not fail the whole run: the verified status is worth saving, since the next run
// can then credit without verifying again, while the partial credit has to vanish.
TEST_F(PurchaseTest, ARefusedCreditIsUndoneAndTheRecordSavedVerifiedForTheNextRun) {
    auto add = Purchase("t1", "ruby");
    EXPECT_TRUE(Run(*add));
    // Replaces the factory set by the fixture, so the run's credit is the refusing one.
    PlayerOfferDataProceed::SetStoreItemRequestFactory(
        [](std::shared_ptr<DataContainers::IStoreBundleData>, const std::string&,
           std::function<void(bool, std::int32_t)>) { return std::make_shared<RefusingCredit>(); });
    receipts.AddVerifyAnswer({true, "paid"});
    PlayerOfferDatasProceed proceed;
    EXPECT_TRUE(Run(proceed)) << "the run completes, so the verified status is saved";
    EXPECT_EQ(Record().Status, static_cast<std::int32_t>(Status::VerifyCompleted));
    // 7 here would mean that the partial credit was saved along with the status.
    EXPECT_EQ(record.Gems, 0) << "the refused credit's edits are undone";
    EXPECT_TRUE(proceed.CreditedTransactions().empty());
    // Even after the save no consume goes out, as the record was never credited.
    proceed.OnOperationPersisted();
    EXPECT_TRUE(receipts.ConsumedReceipts.empty());
}

} // namespace
} // namespace VT::ProfileTest
