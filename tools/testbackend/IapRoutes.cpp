/*
 * Answers the verify and consume calls for in-app purchases, tracking each purchase by its store
 * order id. Both routes first record the raw request, then send the next scripted answer if one is
 * queued, and otherwise check the receipt's signature and contents. A receipt that checks out is
 * entered as paid for the first player to verify it, and a consume by that player marks it
 * consumed. The consume route finds just purchases that an unscripted verify has entered. One lock
 * guards all the state, which the handlers share with the object.
 */
#include "testbackend/IapRoutes.h"

#include "testbackend/TestBackend.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace VT {

namespace {

// Signed purchase data naming another package is refused, even if its signature holds.
constexpr const char* GamePackage = "com.orvanta.voidtidevtg";

// Moves one way, from Paid to Consumed. A purchase that was never verified has no entry at all.
enum class PurchaseState { Paid, Consumed };

// A purchase belongs to the player who first verified it.
struct Purchase {
    PurchaseState State = PurchaseState::Paid;
    std::string Owner;
};

} // namespace

struct IapRoutes::State {
    // Held by each handler for its whole run, so recording, checking and changing a purchase form
    // one step.
    mutable std::mutex Lock;
    std::string StoreKey;
    // Scripted answers for the verify route, used once each in the order they were added.
    std::deque<Answer> Verify;
    std::deque<Answer> Consume;
    std::vector<std::string> Verified;
    std::vector<std::string> Consumed;
    // Runs in step with Consumed: entry i of both comes from the same request, since the consume
    // route appends to them together.
    std::vector<std::string> ConsumeUsers;
    // By the store's order id: what became of each purchase verified here.
    std::map<std::string, Purchase> Purchases;
};

namespace {

BackendResponse IapReply(int status, std::string body) {
    return BackendResponse{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

// Takes the front answer off the queue, so the caller must hold the lock. Nothing is returned once
// the script has run out, and the route then does its real check.
std::optional<BackendResponse> ScriptedReply(std::deque<IapRoutes::Answer>& script) {
    if (script.empty()) {
        return std::nullopt;
    }
    IapRoutes::Answer answer = std::move(script.front());
    script.pop_front();
    return IapReply(answer.Status, std::move(answer.Body));
}

// A missing field and one that is not a string both read as empty, so callers can compare the
// result without handling exceptions.
std::string ReceiptText(const nlohmann::json& object, const char* name) {
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Checks a SHA-256 signature over the exact bytes of the text. Parsing and writing the JSON again
// before this could change spacing or order and make a good signature fail.
bool StoreSignatureHolds(const std::string& keyPem, const std::string& text, const std::string& signatureBase64) {
    if (keyPem.empty() || signatureBase64.empty() || signatureBase64.size() % 4 != 0) {
        return false;
    }
    // Four base64 characters decode to three bytes. The length test above makes this division
    // exact and also ensures the two last characters exist for the padding count.
    std::string signature(signatureBase64.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(signature.data()),
                                        reinterpret_cast<const unsigned char*>(signatureBase64.data()),
                                        static_cast<int>(signatureBase64.size()));
    if (decoded < 0) {
        return false;
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    const std::size_t padding =
        static_cast<std::size_t>(std::count(signatureBase64.end() - 2, signatureBase64.end(), '='));
    // Eight characters ending in "==" decode to 6 bytes with 2 of padding, leaving 4. Without the
    // cut, the extra zero bytes would make the signature too long to match.
    signature.resize(static_cast<std::size_t>(decoded) - padding);
    // The BIO reads the key text in place without copying it, so keyPem has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        return false;
    }
    // Failure can be 0 or a negative number, so the result is compared with 1 and not used as a
    // truth value.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

// Three outcomes: malformed, well-formed but not accepted (neither field set), and accepted with
// an order id. The verify route answers them differently, the consume route treats the first two
// alike.
struct CheckedReceipt {
    // Set when the body is no receipt.
    bool Malformed = false;
    // The store's order id of a receipt that checks out: signed by the store, paid, for a product sold here.
    std::optional<std::string> OrderId;
};

CheckedReceipt CheckReceipt(const std::string& storeKey, const std::string& body) {
    const nlohmann::json receipt = nlohmann::json::parse(body, nullptr, false);
    if (!receipt.is_object() || ReceiptText(receipt, "type") != "GoogleReceipt" ||
        !receipt.contains("vendorResponse") || !receipt["vendorResponse"].is_string()) {
        return {true, std::nullopt};
    }
    const std::string data = ReceiptText(receipt, "vendorResponse");
    // The purchase data is a JSON text inside a JSON string. Its signature is checked before that
    // inner text is parsed, so the fields used below come from signed data.
    if (!StoreSignatureHolds(storeKey, data, ReceiptText(receipt, "signatureEncoded"))) {
        return {};
    }
    const nlohmann::json purchase = nlohmann::json::parse(data, nullptr, false);
    if (!purchase.is_object()) {
        return {};
    }
    const std::string order = ReceiptText(purchase, "orderId");
    const auto& products = IapRoutes::Products();
    const bool sold = std::find(products.begin(), products.end(), ReceiptText(purchase, "productId")) != products.end();
    const auto state = purchase.find("purchaseState");
    // The state must be present and the integer 0; a missing field or the string "0" does not
    // count as paid.
    const bool paid = state != purchase.end() && state->is_number_integer() && state->get<int>() == 0;
    // The outer "purchaseId" is not covered by the signature, so it has to equal the signed order
    // id.
    if (order.empty() || order != ReceiptText(receipt, "purchaseId") ||
        ReceiptText(purchase, "packageName") != GamePackage || !sold || !paid) {
        return {};
    }
    return {false, order};
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& IapRoutes::Products() {
    static const std::vector<std::string> products = {
        "com.orvanta.voidtidevtg.purchases.gems1",  "com.orvanta.voidtidevtg.purchases.gems5",
        "com.orvanta.voidtidevtg.purchases.gems10", "com.orvanta.voidtidevtg.purchases.gems20",
        "com.orvanta.voidtidevtg.purchases.gems50", "com.orvanta.voidtidevtg.purchases.gems60",
        "com.orvanta.voidtidevtg.offer.1",          "com.orvanta.voidtidevtg.offer.2",
        "com.orvanta.voidtidevtg.offer.5",          "com.orvanta.voidtidevtg.offer.10",
        "com.orvanta.voidtidevtg.offer.20",         "com.orvanta.voidtidevtg.offer.25"};
    return products;
}

std::string IapRoutes::StorePublicKey() {
    const char* path = std::getenv(StoreKeySetting);
    std::ifstream in(path && *path ? path : "", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // An unset setting, a file that cannot be opened and an empty file all end here. The empty key
    // returned makes StoreSignatureHolds refuse each receipt.
    if (!in || text.str().empty()) {
        Engine::Log::Warning(std::string("[IapRoutes] no store key (setting ") + StoreKeySetting +
                             "): no receipt will check out");
        return {};
    }
    return text.str();
}

IapRoutes::IapRoutes(TestBackend& backend, std::string storePublicKeyPem) : _state(std::make_shared<State>()) {
    _state->StoreKey = std::move(storePublicKeyPem);
    // The handlers hold their own shared pointer, so the state lives on as long as the backend
    // keeps them, even after this object is gone.
    std::shared_ptr<State> state = _state;
    backend.Route("POST", "/iap/v1/receipt", [state](const BackendRequest& request) {
        std::lock_guard lock(state->Lock);
        state->Verified.push_back(request.Body);
        // A scripted answer skips the check and enters no purchase, so a later unscripted consume
        // of that receipt is refused unless a real verify came in between.
        if (auto scripted = ScriptedReply(state->Verify)) {
            return std::move(*scripted);
        }
        const CheckedReceipt checked = CheckReceipt(state->StoreKey, request.Body);
        if (checked.Malformed) {
            return IapReply(400, R"({"error": "not a receipt"})");
        }
        if (!checked.OrderId) {
            return IapReply(200, R"({"status": "invalid"})");
        }
        // Paid until consumed, for its owner only; a consumed purchase is never granted again. A repeat verify
        // before the consume answers "paid" again on purpose: a client that died between its verify and its saved
        // credit verifies again at its next start and must still be granted.
        const std::string player = request.Header("X-Profile-Id").value_or("");
        // try_emplace leaves an existing entry untouched, so owner and state survive a repeat. If
        // p1 verifies first, p2 gets "invalid" for the same order; after p1 consumes it, p1 gets
        // "fulfilled".
        const auto entry = state->Purchases.try_emplace(*checked.OrderId, Purchase{PurchaseState::Paid, player}).first;
        if (entry->second.Owner != player) {
            return IapReply(200, R"({"status": "invalid"})");
        }
        return IapReply(200, entry->second.State == PurchaseState::Consumed ? R"({"status": "fulfilled"})"
                                                                            : R"({"status": "paid"})");
    });
    backend.Route("POST", "/iap/v2/consume", [state](const BackendRequest& request) {
        std::lock_guard lock(state->Lock);
        state->Consumed.push_back(request.Body);
        state->ConsumeUsers.push_back(request.QueryParameter("userId").value_or(""));
        if (auto scripted = ScriptedReply(state->Consume)) {
            return std::move(*scripted);
        }
        const CheckedReceipt checked = CheckReceipt(state->StoreKey, request.Body);
        const auto found = checked.OrderId ? state->Purchases.find(*checked.OrderId) : state->Purchases.end();
        // The first test guards the second, which must not follow an end iterator. The last entry
        // of ConsumeUsers is this request's own, as it was added under the same lock.
        if (found == state->Purchases.end() || found->second.Owner != state->ConsumeUsers.back()) {
            return IapReply(400, "\"invalid\"");
        }
        // Consuming again by the owner sets the same state and answers "fulfilled" again, so a
        // client can repeat a call whose answer was lost.
        found->second.State = PurchaseState::Consumed;
        return IapReply(200, "\"fulfilled\"");
    });
}

IapRoutes::~IapRoutes() = default;

void IapRoutes::AddVerifyAnswer(Answer answer) {
    std::lock_guard lock(_state->Lock);
    _state->Verify.push_back(std::move(answer));
}

void IapRoutes::AddConsumeAnswer(Answer answer) {
    std::lock_guard lock(_state->Lock);
    _state->Consume.push_back(std::move(answer));
}

// Bodies in order of arrival, including those that were refused or got a scripted answer.
std::vector<std::string> IapRoutes::VerifiedReceipts() const {
    std::lock_guard lock(_state->Lock);
    return _state->Verified;
}

std::vector<std::string> IapRoutes::ConsumedReceipts() const {
    std::lock_guard lock(_state->Lock);
    return _state->Consumed;
}

std::vector<std::string> IapRoutes::ConsumeUserIds() const {
    std::lock_guard lock(_state->Lock);
    return _state->ConsumeUsers;
}

} // namespace VT
