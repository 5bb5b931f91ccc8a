#pragma once

// What the profile operations reach of the in-app store: the platform store's products, the backend's
// receipt calls, the purchase-completed event and the purchase funnel's analytics relay. The store side
// installs the store and the receipt service; until then products are unknown and receipts cannot be sent.

#include "core/util/DateTime.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "sdk/store/AppStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT::Requests {

// Soft-reset state: after a reset nothing is installed and nobody listens.
class InAppStore {
    VT_REFLECTABLE(InAppStore);

public:
    using PurchaseCompleted = Engine::Event<void(const std::string& itemId, std::int32_t amount, double priceInUsd,
                                                 const std::string& receipt, const std::string& signature)>;

    static void Install(Sdk::IAppStore* store, Sdk::IReceiptService* receipts);
    static Sdk::IAppStore* Store() { return _store; }
    static Sdk::IReceiptService* ReceiptService() { return _receipts; }

    // The product the store knows by that id (ignoring case); none, logged, when the store is not connected
    // or lacks it.
    static std::optional<Sdk::StoreProduct> TryGetProduct(std::string_view id);
    // The USD price of the store bundle sold under the product id (ignoring case); 0 when none.
    static double GetItemPriceInUSD(std::string_view id);

    // Raised with (item id, amount, price in USD, receipt, receipt signature) once a purchase is consumed.
    static PurchaseCompleted& OnPurchaseCompleted();

private:
    static Sdk::IAppStore* _store;
    static Sdk::IReceiptService* _receipts;
    static std::shared_ptr<PurchaseCompleted> _onPurchaseCompleted;
};

// The purchase funnel's analytics: each event goes to the listeners stamped with the server clock's UTC time,
// in whole Unix seconds.
class PurchaseStatusCollector {
    VT_REFLECTABLE(PurchaseStatusCollector);

public:
    using Trigger = Engine::Event<void(const std::string& eventId, std::int32_t time, const AnalyticProperties& data)>;

    // Made on first use; a soft reset drops it.
    static PurchaseStatusCollector& Instance();

    Trigger OnLogEvent;

    void SendAnalyticLog(const std::string& eventName, const AnalyticProperties& properties);

private:
    static std::shared_ptr<PurchaseStatusCollector> _instance;
};

// One purchase's funnel steps: every step is a "purchase" event with the purchase's price and ids.
class TransactionStatusSender {
public:
    float Price = 0;
    std::string PriceType;
    std::string OfferType;
    std::string OfferId;
    std::string BundleId;
    std::int32_t Amount = 0;

    // A server offer's bundle: its price and type (the store's currency code when the store knows its product),
    // its id as the offer id, its product as the bundle id, one of it.
    static TransactionStatusSender OfServerOfferBundle(const DataContainers::IStoreBundleData& bundle);

    // The purchase's values are taken at the first step and sent unchanged with every later one.
    void TransactionStep(const std::string& step) const { SendPurchaseStatus(step); }
    // The buy's end: a failure is the step "failed"; a success sends nothing.
    void TransactionComplete(bool success) const;
    void SendPurchaseStatus(const std::string& step) const;

private:
    mutable std::optional<AnalyticProperties> _properties;
};

} // namespace VT::Requests
