/*
 * Acts as an in-app store and a receipt service in memory, with outcomes set by scripts. Store
 * events are queued and reach the listener, in order, only when DeliverCallbacks runs or the
 * listener detaches. A delivered purchase that the listener answers with Pending is held until it
 * is confirmed, and is handed over again at the next successful initialisation. The receipt
 * service works without that queue: it pairs requests with answers in order of arrival and calls
 * back inside the call that completes a pair.
 */
#include "sdk/store/AppStore.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace Sdk {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: std::tolower is undefined for negative values, which a plain
               // char above 127 can have.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// A file that cannot be opened gives an empty text, which MakeReceipt treats as having no key.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// Signs the text with the PEM private key; empty when the key cannot be read or used.
std::string Sign(const std::string& keyPem, const std::string& text) {
    // The BIO reads the key's bytes in place, so keyPem has to stay unchanged while it is in use.
    // The owning pointers release the OpenSSL objects on every return path.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        return {};
    }
    std::size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // With no output buffer this call only reports the largest possible signature size; the second
    // call writes the signature and sets its real length.
    if (EVP_DigestSign(context.get(), nullptr, &length, data, text.size()) != 1) {
        return {};
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, data, text.size()) !=
        1) {
        return {};
    }
    // Some key types, such as elliptic curve keys, can produce a signature shorter than the size
    // first reported.
    signature.resize(length);
    // Base64 turns each started group of 3 bytes into 4 characters: 256 bytes give 4 * 86 = 344.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string encoded(4 * ((length + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(signature.data()), static_cast<int>(length));
    encoded.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return encoded;
}

} // namespace

const char* ToText(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
        return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    // Unknown leaves the switch, so a value outside the enum gets the same text. Having no default
    // lets compilers warn about an enumerator left out.
    case PurchaseFailureReason::Unknown:
        break;
    }
    return "Unknown";
}

const char* ToText(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        break;
    }
    return "AppNotKnown";
}

// Made on first use and shared by the whole process, so its state carries over between users until
// Reset.
ScriptedAppStore& ScriptedAppStore::Device() {
    static ScriptedAppStore store;
    return store;
}

// The receipt is JSON nested as text twice: the purchase data is a string inside the payload, and
// the payload is a string inside the receipt. A reader has to parse three times to reach the order
// id.
std::string ScriptedAppStore::MakeReceipt(const std::string& productId, const std::string& transactionId,
                                          const std::string& purchaseToken) const {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["orderId"] = transactionId;
    data["packageName"] = "com.orvanta.voidtidevtg";
    data["productId"] = productId;
    data["purchaseState"] = 0;
    data["purchaseToken"] = purchaseToken;
    data["developerPayload"] = "";
    // The signature covers exactly these bytes, so this same string goes into the payload.
    // Serialising the data a second time with other spacing or key order would no longer match the
    // signature.
    const std::string json = data.dump();
    std::string key = SigningKeyPem;
    // A key set on the object wins; the environment setting, which names a file, is read only when
    // that key is empty.
    if (key.empty()) {
        const char* path = std::getenv(SigningKeySetting);
        key = path && *path ? ReadFile(path) : std::string();
    }
    std::string signature = key.empty() ? std::string() : Sign(key, json);
    // A missing or unusable key does not stop the purchase: the receipt is still returned, with an
    // empty signature.
    if (signature.empty()) {
        Engine::Log::Error(std::string("[Store] no usable signing key (setting ") + SigningKeySetting +
                           "): the receipt of " + transactionId + " goes unsigned");
    }
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["json"] = json;
    payload["signature"] = std::move(signature);
    nlohmann::ordered_json receipt = nlohmann::ordered_json::object();
    receipt["Store"] = "GooglePlay";
    receipt["TransactionID"] = transactionId;
    receipt["Payload"] = payload.dump();
    return receipt.dump();
}

// Transaction id and receipt stay empty here; failures and deferred notices go out in this form,
// and InitiatePurchase fills both in for a completed purchase.
StorePurchase ScriptedAppStore::MakePurchase(const StoreProduct& product) {
    StorePurchase purchase;
    purchase.DefinitionId = product.Id;
    purchase.StoreSpecificId = product.Id;
    purchase.LocalizedPrice = product.LocalizedPrice;
    purchase.IsoCurrencyCode = product.IsoCurrencyCode;
    return purchase;
}

void ScriptedAppStore::Initialize(IStoreListener* listener, std::vector<std::string> consumableIds) {
    _listener = listener;
    _consumables = std::move(consumableIds);
    // The listener is set at once but hears the result only when the queue runs. If it has
    // detached by then, or initialisation fails, the held purchases stay where they are for a
    // later try.
    _callbacks.push_back([this] {
        if (!_listener) {
            return;
        }
        if (InitializationFailure) {
            _listener->OnInitializeFailed(*InitializationFailure);
            return;
        }
        // The held lists are read after this call, so a purchase the listener confirms inside it
        // does not come again.
        _listener->OnInitialized();
        // What the last run left unfinished comes again.
        std::vector<StorePurchase> again = std::move(_nextInitialisation);
        _nextInitialisation.clear();
        for (StorePurchase& purchase : _unconfirmed) {
            again.push_back(std::move(purchase));
        }
        _unconfirmed.clear();
        for (StorePurchase& purchase : again) {
            Deliver(std::move(purchase));
        }
    });
}

void ScriptedAppStore::Detach(IStoreListener* listener) {
    // Detaching a listener that has already been replaced does nothing, so an old owner cannot cut
    // off the new one.
    if (_listener == listener) {
        // Purchases on their way are kept for the next initialisation.
        _listener = nullptr;
        // Running the queue without a listener moves waiting deliveries into _nextInitialisation
        // and drops the other notices, though failures still update the last error.
        DeliverCallbacks();
    }
}

void ScriptedAppStore::Deliver(StorePurchase purchase) {
    _callbacks.push_back([this, purchase = std::move(purchase)] {
        if (!_listener) {
            _nextInitialisation.push_back(purchase);
            return;
        }
        // The purchase is held only after ProcessPurchase has returned Pending, so a confirmation
        // has to come after that return. Any other result finishes the purchase and nothing is
        // kept.
        if (_listener->ProcessPurchase(purchase) == PurchaseProcessingResult::Pending) {
            _unconfirmed.push_back(purchase);
        }
    });
}

void ScriptedAppStore::Fail(StorePurchase product, PurchaseFailureReason reason, std::string code,
                            std::string description) {
    _callbacks.push_back(
        [this, product = std::move(product), reason, code = std::move(code), description = std::move(description)] {
            // Stored just before the listener is told, so OnPurchaseFailed can read the details of
            // its own failure.
            _lastErrorCode = code;
            _lastFailureDescription = description;
            if (_listener) {
                _listener->OnPurchaseFailed(product, reason);
            }
        });
}

void ScriptedAppStore::InitiatePurchase(const std::string& productId) {
    const std::optional<StoreProduct> product = FindProduct(productId);
    // A refusal here uses up no entry of Script. An unknown product is reported as unavailable
    // even when the store is also disconnected.
    if (!product || !Connected) {
        StorePurchase unknown;
        unknown.DefinitionId = productId;
        unknown.StoreSpecificId = productId;
        Fail(std::move(unknown),
             product ? PurchaseFailureReason::PurchasingUnavailable : PurchaseFailureReason::ProductUnavailable,
             product ? "SERVICE_UNAVAILABLE" : "ITEM_UNAVAILABLE",
             product ? "The store is not connected" : "The product is not sold");
        return;
    }
    // An empty script means each purchase succeeds; otherwise each attempt takes one entry from
    // the front.
    Outcome outcome = Outcome::Bought;
    if (!Script.empty()) {
        outcome = Script.front();
        Script.pop_front();
    }
    StorePurchase purchase = MakePurchase(*product);
    switch (outcome) {
    case Outcome::Cancelled:
        Fail(std::move(purchase), PurchaseFailureReason::UserCancelled, "USER_CANCELED", "The player cancelled");
        return;
    case Outcome::Failed:
        Fail(std::move(purchase), PurchaseFailureReason::PaymentDeclined, "ERROR", "The payment was declined");
        return;
    case Outcome::Duplicate: {
        // The id is copied first because the next statement moves the purchase away.
        const std::string owned = purchase.DefinitionId;
        Fail(std::move(purchase), PurchaseFailureReason::DuplicateTransaction, "ITEM_ALREADY_OWNED",
             "The product is already owned");
        // Then the store hands the owned purchase over again, unless the listener confirmed it meanwhile.
        _callbacks.push_back([this, owned] {
            // The search happens when this callback runs, after the failure notice. Deliver only
            // queues, so _unconfirmed does not change during the loop; the other products'
            // purchases are kept.
            std::vector<StorePurchase> kept;
            for (StorePurchase& held : _unconfirmed) {
                if (EqualsIgnoringCase(held.DefinitionId, owned)) {
                    Deliver(std::move(held));
                } else {
                    kept.push_back(std::move(held));
                }
            }
            _unconfirmed = std::move(kept);
        });
        return;
    }
    default:
        break;
    }
    const std::string order = "GPA.0000-" + std::to_string(_nextOrder++);
    purchase.TransactionId = order;
    // The catalogue's id is used, so a request that differs only in case still gets a receipt with
    // the catalogue's spelling.
    purchase.Receipt = MakeReceipt(product->Id, order, "token-" + order);
    // Runs after signing, so changes made here to the signed data are not covered by the
    // signature.
    if (Tamper) {
        Tamper(purchase);
    }
    if (outcome == Outcome::Bought) {
        Deliver(std::move(purchase));
        return;
    }
    // The notice carries no transaction id or receipt. The completed purchase waits in
    // _nextInitialisation for a Pending outcome, and otherwise in _deferred until ApproveDeferred.
    StorePurchase announced = MakePurchase(*product);
    _callbacks.push_back([this, announced] {
        if (_listener) {
            _listener->OnDeferred(announced);
        }
    });
    (outcome == Outcome::Pending ? _nextInitialisation : _deferred).push_back(std::move(purchase));
}

void ScriptedAppStore::ConfirmPendingPurchase(const std::string& productId) {
    const auto matches = [&productId](const StorePurchase& purchase) {
        return EqualsIgnoringCase(purchase.DefinitionId, productId);
    };
    // An unfinished purchase can sit in either list, so both are searched and every match goes.
    // Deliveries still in the queue are not affected.
    std::erase_if(_unconfirmed, matches);
    std::erase_if(_nextInitialisation, matches);
}

// Takes the same path as a new purchase with no check for repeats, so the listener can get one
// transaction twice.
void ScriptedAppStore::Replay(StorePurchase purchase) {
    Deliver(std::move(purchase));
}

void ScriptedAppStore::ApproveDeferred() {
    std::vector<StorePurchase> approved = std::move(_deferred);
    _deferred.clear();
    for (StorePurchase& purchase : approved) {
        Deliver(std::move(purchase));
    }
}

void ScriptedAppStore::DeliverCallbacks() {
    while (!_callbacks.empty()) {
        // The callback is taken off the queue before it runs, because it may add entries, clear
        // the queue or run it again through Detach. Callbacks added meanwhile run in this same
        // loop.
        std::function<void()> callback = std::move(_callbacks.front());
        _callbacks.pop_front();
        callback();
    }
}

// The signing key and the order counter keep their values, so order ids do not start over after a
// reset.
void ScriptedAppStore::Reset() {
    _listener = nullptr;
    _consumables.clear();
    _callbacks.clear();
    _unconfirmed.clear();
    _nextInitialisation.clear();
    _deferred.clear();
    _lastErrorCode.clear();
    _lastFailureDescription.clear();
    Connected = true;
    InitializationFailure.reset();
    Products.clear();
    Script.clear();
    Tamper = nullptr;
}

// Returns a copy of the first match, so later changes to Products do not reach it.
std::optional<StoreProduct> ScriptedAppStore::FindProduct(std::string_view id) const {
    for (const StoreProduct& product : Products) {
        if (EqualsIgnoringCase(product.Id, id)) {
            return product;
        }
    }
    return std::nullopt;
}

void ScriptedReceiptService::AddVerifyAnswer(Answer answer) {
    // If a request is already waiting, its callback runs before this method returns.
    _verifyAnswers.push_back(std::move(answer));
    Drain();
}

void ScriptedReceiptService::AddConsumeAnswer(Answer answer) {
    _consumeAnswers.push_back(std::move(answer));
    Drain();
}

void ScriptedReceiptService::VerifyReceipt(const std::string& receipt, VerifyCallback callback) {
    VerifiedReceipts.push_back(receipt);
    _pendingVerify.push_back(std::move(callback));
    Drain();
}

void ScriptedReceiptService::ConsumePurchase(const std::string& receipt, ConsumeCallback callback) {
    ConsumedReceipts.push_back(receipt);
    _pendingConsume.push_back(std::move(callback));
    Drain();
}

void ScriptedReceiptService::Drain() {
    while (!_pendingVerify.empty() && !_verifyAnswers.empty()) {
        // Request and answer both leave their queues before the callback runs, since it may ask
        // for another receipt and enter Drain again.
        VerifyCallback callback = std::move(_pendingVerify.front());
        _pendingVerify.pop_front();
        Answer answer = std::move(_verifyAnswers.front());
        _verifyAnswers.pop_front();
        std::optional<std::string> status;
        // The status is none when the answer was not delivered or has no text; otherwise it is
        // lowercased, so "Valid" arrives as "valid".
        if (answer.Delivered && answer.Text) {
            status = Lower(*answer.Text);
        }
        callback(answer.Delivered, std::move(status));
    }
    while (!_pendingConsume.empty() && !_consumeAnswers.empty()) {
        ConsumeCallback callback = std::move(_pendingConsume.front());
        _pendingConsume.pop_front();
        Answer answer = std::move(_consumeAnswers.front());
        _consumeAnswers.pop_front();
        const std::string text = answer.Text.value_or("");
        // Unlike the verify status, this text is compared as it stands: fulfilled counts bare or
        // in JSON quotes, but "Fulfilled" does not. The text is passed on even when the result is
        // false.
        const bool fulfilled = text == "fulfilled" || text == "\"fulfilled\"";
        callback(answer.Delivered && fulfilled, text);
    }
}

} // namespace Sdk
