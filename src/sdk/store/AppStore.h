#pragma once

// The platform's in-app store as the game sees it, and the backend's receipt verify and consume calls,
// with scripted implementations: a test (or the headless client) says which products the store knows
// and what each verify and consume call answers.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

struct StoreProduct {
    // The store's product id.
    std::string Id;
    // ISO 4217 code of the price shown to the player.
    std::string IsoCurrencyCode;
    double PriceInUsd = 0;
    // The price shown to the player, in IsoCurrencyCode.
    double LocalizedPrice = 0;
};

enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
const char* ToText(PurchaseFailureReason reason);

enum class InitializationFailureReason : std::int32_t { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
const char* ToText(InitializationFailureReason reason);

// A purchase as the store delivers it. The receipt is a JSON object whose "Payload" member is a JSON text
// with "json" (the purchase data: "productId", "purchaseToken", "developerPayload", ...) and "signature".
struct StorePurchase {
    std::string DefinitionId;
    std::string StoreSpecificId;
    std::string TransactionId;
    std::string Receipt;
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
};

// What the listener tells the store of a delivered purchase: done with it, or keep it (it comes again at the
// next initialisation until confirmed).
enum class PurchaseProcessingResult : std::int32_t { Complete, Pending };

// The store's callbacks, on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const StorePurchase& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized() = 0;
    // The payment waits for someone else (a parent's approval, a cash payment): delivered later.
    virtual void OnDeferred(const StorePurchase& product) = 0;
};

class IAppStore {
public:
    virtual ~IAppStore() = default;
    virtual bool IsConnected() const = 0;
    // The product with the id, matched ignoring case; none when unknown.
    virtual std::optional<StoreProduct> FindProduct(std::string_view id) const = 0;

    // Starts initialisation with the consumable product ids (and the store's own catalogue); the answer comes
    // to the listener, which the store keeps until the next Initialize or Detach.
    virtual void Initialize(IStoreListener* listener, std::vector<std::string> consumableIds) = 0;
    // Forgets the listener: nothing more is delivered to it.
    virtual void Detach(IStoreListener* listener) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes the store's side of a purchase kept pending.
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
    virtual std::vector<StoreProduct> ProductCollection() const = 0;
    // The transaction-history extension: the last failure's store-specific code and description.
    virtual std::string LastStoreSpecificPurchaseErrorCode() const = 0;
    virtual std::string LastPurchaseFailureDescription() const = 0;
};

// The platform store stand-in. A test (or the headless client) lists the products and scripts what each
// purchase does; the store answers on the next DeliverCallbacks, which its listener's owner calls once a
// frame, as the platform delivers its callbacks on the main thread.
class ScriptedAppStore final : public IAppStore {
public:
    enum class Outcome : std::int32_t {
        // Paid: delivered through ProcessPurchase.
        Bought,
        // The player backed out: OnPurchaseFailed with UserCancelled.
        Cancelled,
        // The payment was declined: OnPurchaseFailed with PaymentDeclined.
        Failed,
        // The payment is pending: OnDeferred now, delivered at the next initialisation.
        Pending,
        // Waits for approval: OnDeferred now, delivered at ApproveDeferred.
        Deferred,
        // An earlier purchase of the product is still unconfirmed: OnPurchaseFailed with DuplicateTransaction,
        // and the held purchases of the product come again.
        Duplicate,
    };

    // Names the file holding the store's receipt signing key (an RSA private key, PEM).
    static constexpr const char* SigningKeySetting = "VT_STORE_SIGNING_KEY";

    bool Connected = true;
    // The signing key's PEM text; when empty, the key is read from the file SigningKeySetting names at each
    // receipt. Without a key receipts go out unsigned, and no backend accepts them.
    std::string SigningKeyPem;
    // Initialisation fails with this reason when set.
    std::optional<InitializationFailureReason> InitializationFailure;
    std::vector<StoreProduct> Products;
    // The outcome of each purchase in order; Bought when the script is empty.
    std::deque<Outcome> Script;
    // A tampered device: when set, rewrites each paid purchase before it is delivered.
    std::function<void(StorePurchase&)> Tamper;

    // The one store of this device: it outlives the game's runs, as the platform's store does.
    static ScriptedAppStore& Device();

    bool IsConnected() const override { return Connected; }
    std::optional<StoreProduct> FindProduct(std::string_view id) const override;
    void Initialize(IStoreListener* listener, std::vector<std::string> consumableIds) override;
    void Detach(IStoreListener* listener) override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;
    std::vector<StoreProduct> ProductCollection() const override { return Products; }
    std::string LastStoreSpecificPurchaseErrorCode() const override { return _lastErrorCode; }
    std::string LastPurchaseFailureDescription() const override { return _lastFailureDescription; }

    // Runs the callbacks due, in order.
    void DeliverCallbacks();
    // Delivers the deferred purchases (at the next DeliverCallbacks).
    void ApproveDeferred();
    // Purchases delivered and not yet confirmed, and purchases waiting for the next initialisation.
    std::size_t UnconfirmedCount() const { return _unconfirmed.size() + _nextInitialisation.size(); }
    // Forgets every purchase, callback and tampering (a fresh device); the signing key stays the store's.
    void Reset();
    // Delivers a purchase once more, as a store repeating itself or a tampered device would.
    void Replay(StorePurchase purchase);

    // The receipt of a purchase in the store's layout, the purchase data signed with the store's key
    // (RSA PKCS#1 v1.5 over SHA-256, Base64).
    std::string MakeReceipt(const std::string& productId, const std::string& transactionId,
                            const std::string& purchaseToken) const;

private:
    StorePurchase MakePurchase(const StoreProduct& product);
    void Deliver(StorePurchase purchase);
    void Fail(StorePurchase product, PurchaseFailureReason reason, std::string code, std::string description);

    IStoreListener* _listener = nullptr;
    std::vector<std::string> _consumables;
    std::deque<std::function<void()>> _callbacks;
    std::vector<StorePurchase> _unconfirmed;
    std::vector<StorePurchase> _nextInitialisation;
    std::vector<StorePurchase> _deferred;
    std::int64_t _nextOrder = 1;
    std::string _lastErrorCode;
    std::string _lastFailureDescription;
};

// The backend's in-app purchase calls.
class IReceiptService {
public:
    // (request succeeded, the answer's status in lower case or none when the answer had none).
    using VerifyCallback = std::function<void(bool success, std::optional<std::string> status)>;
    // (request succeeded and the answer is "fulfilled", with or without quotes; the answer text).
    using ConsumeCallback = std::function<void(bool success, std::string answer)>;

    virtual ~IReceiptService() = default;
    virtual void VerifyReceipt(const std::string& receipt, VerifyCallback callback) = 0;
    virtual void ConsumePurchase(const std::string& receipt, ConsumeCallback callback) = 0;
};

// Answers from a script, in call order. A call the script has no answer for waits until one is added.
class ScriptedReceiptService final : public IReceiptService {
public:
    struct Answer {
        // False: the request failed (no answer from the backend).
        bool Delivered = true;
        // The answer's text as the backend sends it; none: an answer without a status.
        std::optional<std::string> Text;
    };

    // Every receipt sent, in order.
    std::vector<std::string> VerifiedReceipts;
    std::vector<std::string> ConsumedReceipts;

    void AddVerifyAnswer(Answer answer);
    void AddConsumeAnswer(Answer answer);
    std::size_t PendingCalls() const { return _pendingVerify.size() + _pendingConsume.size(); }

    void VerifyReceipt(const std::string& receipt, VerifyCallback callback) override;
    void ConsumePurchase(const std::string& receipt, ConsumeCallback callback) override;

private:
    void Drain();

    std::deque<Answer> _verifyAnswers;
    std::deque<Answer> _consumeAnswers;
    std::deque<VerifyCallback> _pendingVerify;
    std::deque<ConsumeCallback> _pendingConsume;
};

} // namespace Sdk
