#pragma once

#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "data/profile/IAPTransactionData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "sdk/store/AppStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class EnvironmentSingleton;
class Telemetry;
} // namespace VT

namespace VT::DataContainers {
class IStoreBundleData;
}

namespace VT::Model {

// The game's gateway to the platform store: initialises it with the game's consumables, buys gem packs and
// special offers for the shop, records every purchase in the profile and runs the pending-purchase
// processing that verifies, credits and consumes it. Purchases the store delivers outside a buy flow are
// recorded and finished the same way. On "Prefabs/Model/SDKs" (the platform's client parts).
class APData final : public Engine::MonoBehaviour, public Sdk::IStoreListener {
    VT_REFLECTABLE(APData);

public:
    enum class State : std::int32_t { Complete = 0, Failed = 1, Pending = 2, Deferred = 3 };

    struct Result {
        State state = State::Complete;
        std::optional<Sdk::StorePurchase> Product;
        Sdk::PurchaseFailureReason reason = Sdk::PurchaseFailureReason::Unknown;
        std::string receipt;
        std::string vendorResponse;
    };

    using StepAction = std::function<void(const std::string& step)>;
    using VerifyPurchase = Engine::Event<void(const std::string& productId, const std::string& purchaseToken,
                                              const std::string& developerPayload, const Result& result, bool isOffer)>;

    static constexpr std::array<const char*, 12> Consumables = {
        "com.orvanta.voidtidevtg.purchases.gems1",  "com.orvanta.voidtidevtg.purchases.gems5",
        "com.orvanta.voidtidevtg.purchases.gems10", "com.orvanta.voidtidevtg.purchases.gems20",
        "com.orvanta.voidtidevtg.purchases.gems50", "com.orvanta.voidtidevtg.purchases.gems60",
        "com.orvanta.voidtidevtg.offer.1",          "com.orvanta.voidtidevtg.offer.2",
        "com.orvanta.voidtidevtg.offer.5",          "com.orvanta.voidtidevtg.offer.10",
        "com.orvanta.voidtidevtg.offer.20",         "com.orvanta.voidtidevtg.offer.25"};
    static constexpr const char* HasActivePurchase = "HasActivePurchase";
    static constexpr const char* LastOfferId = "LastOfferId";

    // The live component, or null.
    static APData* Instance() { return _instance; }
    static const char* ToText(State state);

    Engine::Event<void()> OnStartInitializing;
    Engine::Event<void()> OnInitialize;
    Engine::Event<void()> OnInitializationFailed;
    Engine::Event<void(const Result&)> OnPurchaseProcessing;
    // Raised twice for a failed buy: by the store's failure, and again after the buy's result callback.
    Engine::Event<void(const Result&)> OnPurchaseFailing;
    Engine::Event<void(bool purchasesEnabled, const std::string& productId)> OnStartPurchasing;
    Engine::Event<void(const std::string& id)> OnItemPurchased;
    Engine::Event<void(const std::string& id)> OnRestoreStarted;
    Engine::Event<void(const std::string& id)> OnRestoreCompleted;
    // Raised with the purchase data of a completed buy that has a receipt.
    static VerifyPurchase& OnVerifyPurchaseGP();

    // A restore that ran while no shop heard restores, with how far it got.
    struct UnheardRestore {
        enum class End { Open, Completed, Failed };
        std::string Id;
        End Outcome = End::Open;
    };
    // The shop hears restores from now on and takes those it missed (a restore may run before the menu is
    // built); once it stops, restores are kept for the next one again.
    std::vector<UnheardRestore> HearRestores();
    void StopHearingRestores() { _restoresHeard = false; }

    std::vector<Sdk::StoreProduct> Products() const;
    bool IsConnected() const;
    bool IsInitialized() const { return IsConnected(); }
    void InitializePurchasing();
    std::optional<Sdk::StoreProduct> TryGetProduct(std::string_view productId) const;

    // Buys a gem pack of `count` gems. onResult hears once whether the gems were credited.
    void BuyGem(const std::string& productId, std::int32_t count, DataContainers::IAPPurchaseAnalyticsData analytics,
                std::function<void(bool success, float needed)> onResult, std::function<void()> onStart,
                std::function<void(bool success)> onComplete, StepAction onStepAction);
    // Buys a special offer whose contents are the store bundle's. resultAction hears once whether the bundle
    // was credited.
    void BuySpecialOffer(const std::string& productId, DataContainers::IAPPurchaseAnalyticsData analytics,
                         std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                         std::function<void(bool success)> resultAction, std::function<void()> onStart,
                         std::function<void(bool success)> onComplete, StepAction onStepAction);

    // The USD price of the store bundle sold under the product id (ignoring case); 0 when none.
    static double GetItemPriceInUSD(std::string_view productId);
    // The receipt's signature; the receipt text itself when it has none.
    static std::string GetReceiptData(const Result& result);
    // The receipt's purchase data; empty for an empty receipt.
    static std::string GetVendorResponseData(const std::string& receipt);

    void InvokeOnItemPurchased(const std::string& itemId);
    void TestInvokeOnItemPurchased() { InvokeOnItemPurchased(""); }

    // The store's callbacks.
    void OnInitializeFailed(Sdk::InitializationFailureReason reason) override;
    Sdk::PurchaseProcessingResult ProcessPurchase(const Sdk::StorePurchase& purchase) override;
    void OnPurchaseFailed(const Sdk::StorePurchase& product, Sdk::PurchaseFailureReason reason) override;
    void OnInitialized() override;
    // The buy ends unbought; the purchase, once paid, arrives outside the flow and is credited as a restore.
    void OnDeferred(const Sdk::StorePurchase& product) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // `ownProduct`: false when the result delivers, under the buy's product, signed purchase data of another
    // one, which is credited as what it holds and buys the buy nothing.
    using BuyHandler = std::function<void(const Result& result, const std::string& receipt, bool ownProduct)>;

    void InternalBuy(const std::string& productId, bool isOffer, BuyHandler handler, std::function<void()> onStart,
                     std::function<void(bool)> onComplete, StepAction onStepAction);
    // Hands the result to the buys waiting for the product it is delivered as, telling each whether its
    // purchase data is of that product; false when none waits for it.
    bool CompleteTransactions(const Result& result);
    // Records the purchase, then runs the pending-purchase processing; `credited` hears whether it credited.
    void RecordAndProceed(std::int32_t status, const std::string& transactionId, const std::string& receipt,
                          const std::string& vendorResponse, std::string internalData,
                          DataContainers::IAPPurchaseAnalyticsData analytics, std::function<void(bool)> credited);
    // Runs the pending-purchase processing, raising the restore events.
    void ProceedOffers(std::function<void(const std::vector<std::string>& credited)> ended = nullptr);
    void InstallStore();
    Sdk::PurchaseProcessingResult RecordOutOfFlow(const Sdk::StorePurchase& purchase, const Result& result);

    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);

    static APData* _instance;
    static std::shared_ptr<VerifyPurchase> _onVerifyPurchaseGP;

    Sdk::ScriptedAppStore& _store = Sdk::ScriptedAppStore::Device();
    bool _storeController = false;
    struct WaitingBuy {
        std::uint64_t Id = 0;
        std::string ProductId;
        std::function<void(const Result&, bool ownProduct)> Handler;
    };
    std::vector<WaitingBuy> _onTransactionCompleteAction;
    std::uint64_t _nextHandler = 1;
    bool _initialized = false;
    bool _isInAppPurchasesEnabled = false;
    bool _restoresHeard = false;
    std::vector<UnheardRestore> _unheardRestores;
    void KeepUnheard(const std::string& id, UnheardRestore::End outcome);
    Engine::Ref<VT::Telemetry> _telemetry;
};

// The device store's catalogue when nothing listed one: the platform-store packs of the shop's data, each at
// its data price in US dollars, as the platform's console would list them. A store that lists products already
// is left as it is.
void ListStoreDataProducts(Sdk::ScriptedAppStore& store);

} // namespace VT::Model
