/*
 * Exercises the scripted store and the scripted receipt service through their public calls. The
 * fixture connects a store to a recording listener, takes the initialisation callback out of the
 * way, and pairs a scripted outcome with a purchase. Nothing reaches the listener until
 * DeliverCallbacks runs, so the tests buy, deliver, then compare the recorded lines in order. The
 * listener's Answer decides whether a delivered purchase is finished or held, which
 * UnconfirmedCount shows. The receipt service needs no such step: it answers as soon as a call and
 * an answer are both there.
 */
#include "sdk/store/AppStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Sdk {
namespace {

TEST(ScriptedAppStore, FindsProductsIgnoringCase) {
    ScriptedAppStore store;
    store.Products.push_back({"com.game.gems_100", "EUR", 0.99});
    ASSERT_TRUE(store.FindProduct("COM.GAME.GEMS_100"));
    EXPECT_EQ(store.FindProduct("com.game.gems_100")->IsoCurrencyCode, "EUR");
    // The known id is a prefix of this one, so a match on the beginning alone would fail here.
    EXPECT_FALSE(store.FindProduct("com.game.gems_1000"));
}

TEST(ScriptedReceiptService, AnswersInCallOrderAndHoldsCallsUntilAnswered) {
    ScriptedReceiptService service;
    std::vector<std::string> seen;
    // Asked before any answer exists, so the call waits. The first answer added below goes to it,
    // and the second stays queued until r2 asks.
    service.VerifyReceipt("r1", [&](bool ok, std::optional<std::string> status) {
        // The bool is turned into a number, so a line starts with 1 or 0: a failed request without
        // a status reads "0:none".
        seen.push_back(std::to_string(ok) + ":" + status.value_or("none"));
    });
    EXPECT_EQ(service.PendingCalls(), 1U);
    service.AddVerifyAnswer({true, "\"Valid\""}); // the service lower-cases the status
    service.AddVerifyAnswer({false, "paid"});     // a failed request carries no status
    service.VerifyReceipt("r2", [&](bool ok, std::optional<std::string> status) {
        seen.push_back(std::to_string(ok) + ":" + status.value_or("none"));
    });
    const auto consume = [&](bool ok, std::string answer) { seen.push_back(std::to_string(ok) + ":" + answer); };
    service.AddConsumeAnswer({true, "\"fulfilled\""});
    // The request succeeds, but the answer is not "fulfilled", so the callback gets false together
    // with the text: "0:valid".
    service.AddConsumeAnswer({true, "valid"});
    service.ConsumePurchase("r1", consume);
    service.ConsumePurchase("r1", consume);
    // Lower-casing keeps the quotes of the verify answer, so they are part of the status the
    // callback sees.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:\"valid\"", "0:none", "1:\"fulfilled\"", "0:valid"}));
    EXPECT_EQ(service.VerifiedReceipts, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(service.PendingCalls(), 0U);
}

} // namespace
} // namespace Sdk

namespace Sdk {
namespace {

// Records each callback as a line; answers ProcessPurchase with `answer`.
struct RecordingListener : IStoreListener {
    std::vector<std::string> Heard;
    // Copies, so that a test can look at ids and receipts after the callback has returned.
    std::vector<StorePurchase> Delivered;
    // Read when a purchase is delivered, not when it is bought: changing it before
    // DeliverCallbacks also affects purchases already queued.
    PurchaseProcessingResult Answer = PurchaseProcessingResult::Complete;

    void OnInitializeFailed(InitializationFailureReason reason) override {
        Heard.push_back(std::string("init failed ") + ToText(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) override {
        Heard.push_back("bought " + purchase.DefinitionId);
        Delivered.push_back(purchase);
        return Answer;
    }
    void OnPurchaseFailed(const StorePurchase& product, PurchaseFailureReason reason) override {
        Heard.push_back("failed " + product.DefinitionId + " " + ToText(reason));
    }
    void OnInitialized() override { Heard.push_back("initialized"); }
    void OnDeferred(const StorePurchase& product) override { Heard.push_back("deferred " + product.DefinitionId); }
};

struct ScriptedAppStoreFlow : ::testing::Test {
    ScriptedAppStore store;
    RecordingListener listener;

    ScriptedAppStoreFlow() {
        store.Products.push_back({"gems1", "EUR", 0.99, 1.09});
        store.Initialize(&listener, {"gems1"});
        // Initialisation is answered only on delivery. Taking that answer here and clearing Heard
        // lets each test start from an empty record.
        store.DeliverCallbacks();
        listener.Heard.clear();
    }
    // Adds one outcome for one purchase, because the store uses up the script in order and an
    // empty script means Bought.
    void Buy(ScriptedAppStore::Outcome outcome) {
        store.Script.push_back(outcome);
        store.InitiatePurchase("gems1");
    }
};

TEST_F(ScriptedAppStoreFlow, AnswersEachScriptedOutcomeAtTheNextDelivery) {
    using Outcome = ScriptedAppStore::Outcome;
    Buy(Outcome::Bought);
    EXPECT_TRUE(listener.Heard.empty()) << "the store answers on the main thread's next delivery";
    Buy(Outcome::Cancelled);
    Buy(Outcome::Failed);
    // The first purchase is completed on delivery, so nothing is held for the duplicate to bring
    // back: only its failure is heard.
    Buy(Outcome::Duplicate);
    Buy(Outcome::Deferred);
    // This id is not in Products, so the purchase fails although no failure was scripted. As the
    // last failure it also sets the error code checked below.
    store.InitiatePurchase("gems2");
    store.DeliverCallbacks();
    EXPECT_EQ(listener.Heard,
              (std::vector<std::string>{"bought gems1", "failed gems1 UserCancelled", "failed gems1 PaymentDeclined",
                                        "failed gems1 DuplicateTransaction", "deferred gems1",
                                        "failed gems2 ProductUnavailable"}));
    EXPECT_EQ(store.LastStoreSpecificPurchaseErrorCode(), "ITEM_UNAVAILABLE");
    // Approval only queues the deferred purchase; it takes another DeliverCallbacks to reach the
    // listener.
    store.ApproveDeferred();
    store.DeliverCallbacks();
    EXPECT_EQ(listener.Heard.back(), "bought gems1");
    ASSERT_EQ(listener.Delivered.size(), 2U);
    EXPECT_NE(listener.Delivered[0].TransactionId, listener.Delivered[1].TransactionId);
    EXPECT_DOUBLE_EQ(listener.Delivered[0].LocalizedPrice, 1.09);
}

// The payload is JSON text inside a JSON string, hence the two parses. A missing member throws,
// which fails the calling test.
std::string Signature(const std::string& receipt) {
    const nlohmann::json payload =
        nlohmann::json::parse(nlohmann::json::parse(receipt).at("Payload").get<std::string>());
    return payload.at("signature").get<std::string>();
}

TEST_F(ScriptedAppStoreFlow, ReceiptsNestThePurchaseDataAndItsSignatureInThePayload) {
    std::ifstream key(std::string(VT_SOURCE_DIR) + "/tools/testbackend/keys/stand-in-store.key.pem");
    std::stringstream pem;
    pem << key.rdbuf();
    // A file that could not be read would leave this empty, and the store would then look for its
    // key elsewhere.
    store.SigningKeyPem = pem.str();
    Buy(ScriptedAppStore::Outcome::Bought);
    Buy(ScriptedAppStore::Outcome::Bought);
    store.DeliverCallbacks();
    ASSERT_EQ(listener.Delivered.size(), 2U);
    const nlohmann::json receipt = nlohmann::json::parse(listener.Delivered[0].Receipt);
    const nlohmann::json payload = nlohmann::json::parse(receipt.at("Payload").get<std::string>());
    const nlohmann::json data = nlohmann::json::parse(payload.at("json").get<std::string>());
    EXPECT_EQ(data.at("productId"), "gems1");
    // The signed data and the delivered purchase carry the same id, so one can be matched to the
    // other.
    EXPECT_EQ(data.at("orderId"), listener.Delivered[0].TransactionId);
    EXPECT_FALSE(data.at("purchaseToken").get<std::string>().empty());
    EXPECT_TRUE(data.contains("developerPayload"));
    // RSA-2048: 256 bytes, 344 Base64 characters.
    EXPECT_EQ(Signature(listener.Delivered[0].Receipt).size(), 344U);
    // This signature scheme gives equal output for equal data and key, so differing signatures
    // mean that two purchases of one product differ in their data.
    EXPECT_NE(Signature(listener.Delivered[0].Receipt), Signature(listener.Delivered[1].Receipt));

    // A store without a usable key signs nothing.
    store.SigningKeyPem = "not a key";
    Buy(ScriptedAppStore::Outcome::Bought);
    store.DeliverCallbacks();
    ASSERT_EQ(listener.Delivered.size(), 3U);
    // The bad key text is not empty, so the store does not turn to the key file. The purchase
    // still arrives, with a signature member that is present but empty.
    EXPECT_EQ(Signature(listener.Delivered[2].Receipt), "");
}

TEST_F(ScriptedAppStoreFlow, ADuplicateBuyHandsTheHeldPurchaseOverAgainUnlessItWasConfirmed) {
    listener.Answer = PurchaseProcessingResult::Pending;
    Buy(ScriptedAppStore::Outcome::Bought);
    store.DeliverCallbacks();
    ASSERT_EQ(store.UnconfirmedCount(), 1U);
    // Switched before the second delivery, so the purchase that comes again is completed and the
    // count drops from 1 to 0.
    listener.Answer = PurchaseProcessingResult::Complete;
    Buy(ScriptedAppStore::Outcome::Duplicate);
    store.DeliverCallbacks();
    EXPECT_EQ(listener.Heard,
              (std::vector<std::string>{"bought gems1", "failed gems1 DuplicateTransaction", "bought gems1"}));
    ASSERT_EQ(listener.Delivered.size(), 2U);
    // The same transaction is handed over again; no new purchase is made.
    EXPECT_EQ(listener.Delivered[1].TransactionId, listener.Delivered[0].TransactionId);
    EXPECT_EQ(store.UnconfirmedCount(), 0U);

    // A listener that confirms the held purchase on the failure gets nothing more.
    listener.Answer = PurchaseProcessingResult::Pending;
    Buy(ScriptedAppStore::Outcome::Bought);
    store.DeliverCallbacks();
    listener.Heard.clear();
    Buy(ScriptedAppStore::Outcome::Duplicate);
    // Confirmed after the duplicate is bought but before it is delivered. Held purchases are
    // looked up at delivery, so only the failure remains.
    store.ConfirmPendingPurchase("gems1");
    store.DeliverCallbacks();
    EXPECT_EQ(listener.Heard, std::vector<std::string>{"failed gems1 DuplicateTransaction"});
}

TEST_F(ScriptedAppStoreFlow, APendingPurchaseComesAgainAtTheNextInitialisationUntilConfirmed) {
    Buy(ScriptedAppStore::Outcome::Pending);
    listener.Answer = PurchaseProcessingResult::Pending;
    Buy(ScriptedAppStore::Outcome::Bought);
    store.DeliverCallbacks();
    EXPECT_EQ(listener.Heard, (std::vector<std::string>{"deferred gems1", "bought gems1"}));
    // One purchase waits for the next initialisation, the other was delivered and kept: two in
    // all.
    EXPECT_EQ(store.UnconfirmedCount(), 2U);

    // The next run: both come again, after the initialisation.
    RecordingListener next;
    store.Detach(&listener);
    store.Initialize(&next, {"gems1"});
    store.DeliverCallbacks();
    // The new listener answers Complete by default, so both purchases are finished in this one
    // delivery.
    EXPECT_EQ(next.Heard, (std::vector<std::string>{"initialized", "bought gems1", "bought gems1"}));
    EXPECT_EQ(store.UnconfirmedCount(), 0U);

    // A kept purchase is let go once confirmed.
    next.Answer = PurchaseProcessingResult::Pending;
    Buy(ScriptedAppStore::Outcome::Bought);
    store.DeliverCallbacks();
    EXPECT_EQ(store.UnconfirmedCount(), 1U);
    // The case differs from the product's id on purpose: confirming ignores case, as finding a
    // product does.
    store.ConfirmPendingPurchase("GEMS1");
    EXPECT_EQ(store.UnconfirmedCount(), 0U);
}

TEST_F(ScriptedAppStoreFlow, APurchaseOnItsWayWhenTheListenerGoesIsKeptAndAFailedInitialisationSaysWhy) {
    Buy(ScriptedAppStore::Outcome::Bought);
    // The purchase is queued but not delivered. Detaching moves it to the unconfirmed ones instead
    // of dropping it.
    store.Detach(&listener);
    EXPECT_TRUE(listener.Heard.empty());
    EXPECT_EQ(store.UnconfirmedCount(), 1U);
    store.InitializationFailure = InitializationFailureReason::NoProductsAvailable;
    RecordingListener next;
    store.Initialize(&next, {});
    store.DeliverCallbacks();
    EXPECT_EQ(next.Heard, std::vector<std::string>{"init failed NoProductsAvailable"});
    // A failed initialisation hands over no purchases, so the kept one is still there afterwards.
    EXPECT_EQ(store.UnconfirmedCount(), 1U);
}

} // namespace
} // namespace Sdk
