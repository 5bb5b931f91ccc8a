/*
 * Looks up store products and prices and reports purchase steps to analytics listeners. Install
 * supplies the store that TryGetProduct asks; until then lookups log an error and give nothing. A
 * TransactionStatusSender is filled from a bundle and, where available, its store product, then
 * sends its steps through the shared PurchaseStatusCollector. The static fields are registered
 * with ResetUtility.
 */
#include "profile/operations/InAppStore.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Ascii.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace VT::Requests {

Sdk::IAppStore* InAppStore::_store =
    ResetUtility::Register<InAppStore, Sdk::IAppStore*>("_store", [] { return static_cast<Sdk::IAppStore*>(nullptr); });
Sdk::IReceiptService* InAppStore::_receipts = ResetUtility::Register<InAppStore, Sdk::IReceiptService*>(
    "_receipts", [] { return static_cast<Sdk::IReceiptService*>(nullptr); });
std::shared_ptr<InAppStore::PurchaseCompleted> InAppStore::_onPurchaseCompleted =
    ResetUtility::Register<InAppStore, std::shared_ptr<InAppStore::PurchaseCompleted>>("_onPurchaseCompleted");
std::shared_ptr<PurchaseStatusCollector> PurchaseStatusCollector::_instance =
    ResetUtility::Register<PurchaseStatusCollector, std::shared_ptr<PurchaseStatusCollector>>("_instance");

VT_DESCRIBE(InAppStore) {
    VT_FIELD(_store).Private();
    VT_FIELD(_receipts).Private();
    VT_FIELD(_onPurchaseCompleted).Private();
}

VT_DESCRIBE(PurchaseStatusCollector) {
    VT_FIELD(_instance).Private();
}

// Keeps plain pointers and takes no ownership, so both objects must outlive their use here.
// Passing null takes the store away again.
void InAppStore::Install(Sdk::IAppStore* store, Sdk::IReceiptService* receipts) {
    _store = store;
    _receipts = receipts;
}

// An unconnected store and an unknown id both give an empty result; only the log text tells them
// apart.
std::optional<Sdk::StoreProduct> InAppStore::TryGetProduct(std::string_view id) {
    if (!_store || !_store->IsConnected()) {
        KLogger::LogErrorFormat("[APData] the store is not connected: no product \"{0}\"", id);
        return std::nullopt;
    }
    std::optional<Sdk::StoreProduct> product = _store->FindProduct(id);
    if (!product) {
        KLogger::LogErrorFormat("[APData] the store has no product \"{0}\"", id);
    }
    return product;
}

double InAppStore::GetItemPriceInUSD(std::string_view id) {
    // Without this test an empty id would match the first bundle whose own purchase id is empty.
    if (id.empty()) {
        return 0;
    }
    for (const auto& bundle : DataContainers::StoreBundleDataContainer::Instance().GetAllItemData()) {
        if (bundle && Engine::EqualsIgnoreCase(bundle->GetIapId(), id)) {
            // Through a decimal: the float's shortest text, so 4.99F is 4.99.
            char text[32];
            // Widening 4.99F directly gives about 4.9899998. Seven significant digits print it as
            // 4.99, which strtod reads back as the nearest double.
            std::snprintf(text, sizeof text, "%.7g", static_cast<double>(bundle->GetIapPrice()));
            return std::strtod(text, nullptr);
        }
    }
    return 0;
}

// Created on first use, so a null field is a normal state. The reference is good only while the
// static field keeps this object.
InAppStore::PurchaseCompleted& InAppStore::OnPurchaseCompleted() {
    if (!_onPurchaseCompleted) {
        _onPurchaseCompleted = std::make_shared<PurchaseCompleted>();
    }
    return *_onPurchaseCompleted;
}

PurchaseStatusCollector& PurchaseStatusCollector::Instance() {
    if (!_instance) {
        _instance = std::make_shared<PurchaseStatusCollector>();
    }
    return *_instance;
}

void PurchaseStatusCollector::SendAnalyticLog(const std::string& eventName, const AnalyticProperties& properties) {
    // With no listener the event is dropped, not stored for later, and the server clock is not
    // read.
    if (!OnLogEvent.Empty()) {
        const auto time = static_cast<std::int32_t>(TimeUtils::UtcToUnixSeconds(ServerClock::UtcNow()));
        OnLogEvent.Invoke(eventName, time, properties);
    }
}

TransactionStatusSender TransactionStatusSender::OfServerOfferBundle(const DataContainers::IStoreBundleData& bundle) {
    TransactionStatusSender sender;
    sender.Price = bundle.GetPrice();
    const std::optional<Sdk::StoreProduct> product = InAppStore::TryGetProduct(bundle.GetIapId());
    // The currency code comes from the store product; when the lookup finds none, the bundle's
    // price type as text takes its place. The price itself comes from the bundle in both cases.
    sender.PriceType = product ? product->IsoCurrencyCode : Engine::ToText(bundle.GetPriceType());
    sender.OfferType = "server";
    sender.OfferId = bundle.GetId();
    sender.BundleId = bundle.GetIapId();
    sender.Amount = 1;
    return sender;
}

void TransactionStatusSender::TransactionComplete(bool success) const {
    // Success sends nothing from here; only a failure is reported.
    if (!success) {
        SendPurchaseStatus("failed");
    }
}

void TransactionStatusSender::SendPurchaseStatus(const std::string& step) const {
    // Built on the first send and then reused, so changing Price or another field afterwards does
    // not alter later events.
    if (!_properties) {
        _properties = AnalyticProperties{{"price", Engine::Any(Price)},          {"price_type", Engine::Any(PriceType)},
                                         {"offer_type", Engine::Any(OfferType)}, {"offer_id", Engine::Any(OfferId)},
                                         {"bundle_id", Engine::Any(BundleId)},   {"amount", Engine::Any(Amount)}};
    }
    // The step goes on a copy; adding it to the kept list would make each later event carry the
    // earlier steps too.
    AnalyticProperties properties = *_properties;
    properties.emplace_back("step", Engine::Any(step));
    PurchaseStatusCollector::Instance().SendAnalyticLog("purchase", properties);
}

} // namespace VT::Requests
