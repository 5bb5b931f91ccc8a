/*
 * Drives the client's receipt service over HTTP against a test backend. Two tests queue ready-made
 * answers to pin down how Verify and Consume read status codes and bodies; the last queues none
 * and lets the backend's routes judge signed receipts. KeyText, AnotherKey and Body supply the
 * keys and request bodies for it. Calls are asynchronous, so a test starts an operation, pumps
 * frames through Wait until it is complete, and then reads what the callback heard.
 */
#include "menu/services/IAPService.h"

#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "menu/services/MenuServices.h"
#include "sdk/store/AppStore.h"
#include "testbackend/IapRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace VT {
namespace {

// Reads the key as raw bytes. A file that can't be opened gives an empty string, not an error.
std::string KeyText(const char* name) {
    std::ifstream in(std::string(VT_SOURCE_DIR) + "/tools/testbackend/keys/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The client's receipt service in the registry's slot, against the test backend's receipt routes.
struct IAPServiceTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // Built over the backend in SetUp and declared after it, so it is destroyed first.
    std::unique_ptr<IapRoutes> routes;
    Transport::IAPService* service = nullptr;
    // The player the requests name.
    std::string user = "user 1";

    // The service factories are installed before the registry is created, and the backend is
    // started before its host becomes the default endpoint.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<IapRoutes>(backend, KeyText("stand-in-store.pub.pem"));
        InstallMenuServices();
        BackendSettings settings;
        // The client's certificate store comes from the backend's own CA, which lets it accept the
        // test server's certificate.
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        // Reads `user` at the time of the call, so a test can change the player between two
        // requests without building the service again.
        settings.CurrentUserId = [this] { return user; };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        // The cast gives null if the slot holds some other implementation, and the assertion below
        // then stops the test before the pointer is used.
        service = dynamic_cast<Transport::IAPService*>(ServiceManager::GetService<VT::IAPService>().Get());
        ASSERT_NE(service, nullptr) << "the client's service fills the IAP slot";
    }
    // The factory is static, so it is cleared here and does not reach the next test.
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::IAP, {}); }

    // Pumps frames until done() holds and returns whether it did, so callers assert the result
    // before reading anything a callback wrote.
    template <class F> bool Wait(F done) { return Testing::RunFramesUntil(runtime, done, 20, 1e-4); }
};

TEST_F(IAPServiceTest, VerifyLowerCasesTheStatusAndAnAnswerWithoutOneHasNone) {
    struct Case {
        int status;
        std::string body;
        bool success;
        std::optional<std::string> heard;
    };
    // Success follows the HTTP status alone; the body matters only for the status text. The key is
    // matched without regard to case, and the value is lower-cased but not trimmed: " Valid" is
    // heard as " valid". A 500 fails and hides the status its body holds.
    const std::vector<Case> cases = {
        {200, R"({"status": "PAID"})", true, "paid"},
        {200, R"({"STATUS": " Valid"})", true, " valid"},
        {200, R"({"other": 1})", true, std::nullopt},
        {200, "not json", true, std::nullopt},
        {204, "", true, std::nullopt},
        {500, R"({"status": "paid"})", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        routes->AddVerifyAnswer({c.status, c.body});
        // The outer optional is empty if the callback never ran, the inner one if it ran without a
        // status.
        std::optional<std::pair<bool, std::optional<std::string>>> heard;
        auto op =
            service->Verify("{\"type\": \"GoogleReceipt\"}", [&](bool success, std::optional<std::string> status) {
                heard.emplace(success, std::move(status));
            });
        // The callback writes to this iteration's locals, so the operation has to finish before
        // the loop moves on.
        ASSERT_TRUE(Wait([&] { return op->IsComplete(); }));
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->first, c.success);
        EXPECT_EQ(heard->second, c.heard);
        EXPECT_EQ(op->Data(), c.success);
    }
    EXPECT_EQ(routes->VerifiedReceipts().back(), "{\"type\": \"GoogleReceipt\"}");
    const BackendRequest request = backend.Requests().back();
    EXPECT_EQ(request.Header("X-Profile-Id"), "user 1");
}

// Two results are kept apart: the callback's flag says the purchase was fulfilled, while
// op->Data() says the request itself went through. The answer "valid" with status 200 is therefore
// false for the first and true for the second.
TEST_F(IAPServiceTest, AConsumeSucceedsOnlyWhenFulfilledAndNamesThePlayerInTheQuery) {
    struct Case {
        int status;
        std::string body;
        bool success;
        bool completed;
    };
    const std::vector<Case> cases = {
        {200, "\"fulfilled\"", true, true},
        {200, "fulfilled", true, true},
        {200, "\"valid\"", false, true},
        {500, "fulfilled", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        routes->AddConsumeAnswer({c.status, c.body});
        std::optional<std::pair<bool, std::string>> heard;
        auto op = service->Consume("{}", [&](bool success, std::string text) { heard.emplace(success, text); });
        ASSERT_TRUE(Wait([&] { return op->IsComplete(); }));
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->first, c.success);
        EXPECT_EQ(op->Data(), c.completed);
        // On a 200 the callback gets the body untouched, with its JSON quotes if it had them.
        if (c.status == 200) {
            EXPECT_EQ(heard->second, c.body);
        }
    }
    // Four cases make four consumes, and the one answered with 500 named the player as well.
    EXPECT_EQ(routes->ConsumeUserIds(), std::vector<std::string>(4, "user 1"));
}

// A private key of no store's (PEM).
std::string AnotherKey() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    // A failure at any step gives an empty string; the unique_ptrs free whatever was made.
    if (!key || !out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return {};
    }
    // BIO_get_mem_data points into the BIO's own buffer, which has no terminating zero, so the
    // text is copied by length before the BIO is freed.
    char* text = nullptr;
    const long length = BIO_get_mem_data(out.get(), &text);
    return std::string(text, static_cast<std::size_t>(length));
}

// The verification body of a receipt the stand-in store made; `edit` may tamper with it on the way.
std::string
Body(const std::string& receipt,
     const std::function<void(nlohmann::json& data, std::string& signature, std::string& purchaseId)>& edit = nullptr) {
    // A receipt is JSON nested in strings: Payload is a string that parses to an object, and that
    // object's "json" is again a string holding the purchase data. A missing key makes at() throw.
    const nlohmann::json payload =
        nlohmann::json::parse(nlohmann::json::parse(receipt).at("Payload").get<std::string>());
    nlohmann::json data = nlohmann::json::parse(payload.at("json").get<std::string>());
    std::string signature = payload.at("signature");
    std::string purchaseId = data.at("orderId");
    // The signature covers the text exactly as the store wrote it, so an unedited receipt passes
    // that string on. dump() could order the keys differently, and is used only after an edit.
    std::string vendorResponse = payload.at("json");
    if (edit) {
        edit(data, signature, purchaseId);
        vendorResponse = data.dump();
    }
    // ordered_json keeps the keys in the order they are added here; plain json would sort them by
    // name.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = "GoogleReceipt";
    body["purchaseId"] = purchaseId;
    body["vendorResponse"] = vendorResponse;
    body["signatureEncoded"] = signature;
    body["localPrice"] = nullptr;
    return body.dump();
}

TEST_F(IAPServiceTest, TheBackendGrantsOnlyWhatTheStoreSignedOnceAndFulfilsItAfterTheConsume) {
    Sdk::ScriptedAppStore store;
    store.SigningKeyPem = KeyText("stand-in-store.key.pem");
    const std::string product = "com.orvanta.voidtidevtg.purchases.gems5";
    const std::string receipt = store.MakeReceipt(product, "GPA.1", "token-1");
    // Makes receipts of the same shape under a different key, so the signature is the thing that
    // gives them away.
    Sdk::ScriptedAppStore forger;
    forger.SigningKeyPem = AnotherKey();
    const auto verify = [&](const std::string& body) {
        std::string heard;
        auto op = service->Verify(body, [&](bool success, std::optional<std::string> status) {
            heard = std::string(success ? "2xx " : "failed ") + status.value_or("none");
        });
        EXPECT_TRUE(Wait([&] { return op->IsComplete(); }));
        return heard;
    };
    // "refused" means the request itself failed. Otherwise the raw body is returned, which is why
    // the expected text below includes quotes.
    const auto consume = [&](const std::string& body) {
        std::string heard;
        auto op = service->Consume(body, [&](bool, std::string text) { heard = text; });
        EXPECT_TRUE(Wait([&] { return op->IsComplete(); }));
        return op->Data() ? heard : std::string("refused");
    };
    struct Case {
        const char* name;
        std::string body;
        std::string heard;
    };
    // A body that is no Google receipt fails outright, while a receipt that doesn't hold up is
    // answered with a 2xx and the status invalid.
    const std::vector<Case> refused = {
        {"no receipt", "{\"type\": \"Other\"}", "failed none"},
        {"unsigned", Body(receipt, [](nlohmann::json&, std::string& signature, std::string&) { signature = ""; }),
         "2xx invalid"},
        {"a dearer product under the cheap one's signature",
         Body(receipt, [](nlohmann::json& data, std::string&,
                          std::string&) { data["productId"] = "com.orvanta.voidtidevtg.purchases.gems60"; }),
         "2xx invalid"},
        {"another order's id", Body(receipt, [](nlohmann::json&, std::string&, std::string& id) { id = "GPA.2"; }),
         "2xx invalid"},
        {"signed by the store, a product not sold here",
         Body(store.MakeReceipt("com.orvanta.voidtidevtg.purchases.gems7", "GPA.3", "token-3")), "2xx invalid"},
        {"signed with another key", Body(forger.MakeReceipt(product, "GPA.4", "token-4")), "2xx invalid"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verify(c.body), c.heard);
        EXPECT_EQ(consume(c.body), "refused") << "nothing unverified is consumed";
    }

    // From here the steps build on each other: the first verify ties order GPA.1 to user 1 as
    // paid, and the consume turns it to fulfilled. The altered copies of GPA.1 tried above have
    // not claimed it.
    const std::string body = Body(receipt);
    EXPECT_EQ(verify(body), "2xx paid");
    EXPECT_EQ(verify(body), "2xx paid") << "paid until consumed: a verify whose answer was lost is asked again";
    // The purchase is the first verifier's: another player's copy of the receipt is worth nothing.
    user = "user 2";
    EXPECT_EQ(verify(body), "2xx invalid");
    EXPECT_EQ(consume(body), "refused");
    user = "user 1";
    EXPECT_EQ(verify(body), "2xx paid") << "still its owner's";
    EXPECT_EQ(consume(body), "\"fulfilled\"");
    EXPECT_EQ(verify(body), "2xx fulfilled") << "a consumed receipt is never granted again";
    EXPECT_EQ(consume(body), "\"fulfilled\"") << "a consume whose answer was lost is asked again";
    // Ownership outlasts the consume: another player hears invalid, not fulfilled.
    user = "user 2";
    EXPECT_EQ(verify(body), "2xx invalid");
}

} // namespace
} // namespace VT
