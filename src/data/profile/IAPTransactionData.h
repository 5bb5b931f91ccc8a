#pragma once

// In-app purchases: the transaction with its analytics block, and the verdict on a receipt.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VT::DataContainers {

enum class IAPTransactionStatus : std::int32_t {
    Started = 0,
    VerifyStarted = 1,
    VerifyCompleted = 2,
    Applied = 3,
    ConsumeStarted = 4,
    ConsumeCompleted = 5,
    FailedTransaction = 1001,
    FailedVerifying = 1002,
    FailedConsuming = 1003,
    FailedVerifyingFulfilled = 1004
};
VT_ENUM(IAPTransactionStatus, Started, VerifyStarted, VerifyCompleted, Applied, ConsumeStarted, ConsumeCompleted,
        FailedTransaction, FailedVerifying, FailedConsuming, FailedVerifyingFulfilled);

class IIAPPurchaseAnalyticsData {
public:
    virtual ~IIAPPurchaseAnalyticsData() = default;
    VT_VIEW(float, Price);
    VT_VIEW(const std::string&, PriceType);
    VT_VIEW(const std::string&, OfferType);
    VT_VIEW(const std::string&, OfferId);
    VT_VIEW(const std::string&, BundleId);
    VT_VIEW(std::int32_t, Amount);
    VT_VIEW(double, LocalPrice);
};

// What a purchase reports to analytics.
class IAPPurchaseAnalyticsData : public IIAPPurchaseAnalyticsData {
    VT_REFLECTABLE(IAPPurchaseAnalyticsData);

public:
    float Price = 0;
    std::string PriceType;
    std::string OfferType;
    std::string OfferId;
    std::string BundleId;
    std::int32_t Amount = 0;
    // The price in the local currency.
    double LocalPrice = 0;

    VT_VIEW_OF(Price)
    VT_VIEW_OF(PriceType)
    VT_VIEW_OF(OfferType)
    VT_VIEW_OF(OfferId)
    VT_VIEW_OF(BundleId)
    VT_VIEW_OF(Amount)
    VT_VIEW_OF(LocalPrice)
};

class IIAPTransactionData {
public:
    virtual ~IIAPTransactionData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, TransactionId);
    VT_VIEW(std::int32_t, Status);
    VT_VIEW(const IIAPPurchaseAnalyticsData*, PurchaseAnalytics);
    VT_VIEW(const std::string&, InternalData);
    VT_VIEW(const std::string&, Receipt);
    VT_VIEW(const std::string&, VendorResponse);
};

// One in-app purchase in progress or done.
class IAPTransactionData : public IIAPTransactionData {
    VT_REFLECTABLE(IAPTransactionData);

public:
    // The local transaction identifier.
    std::string GUID;
    // The platform store's transaction identifier.
    std::string TransactionId;
    // An IAPTransactionStatus number.
    std::int32_t Status = 0;
    std::optional<IAPPurchaseAnalyticsData> AnalyticsData;
    // The game's own data about what is being bought.
    std::string InternalData;
    // The platform receipt.
    std::string Receipt;
    // The verification answer.
    std::string VendorResponse;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(TransactionId)
    VT_VIEW_OF(Status)
    const IIAPPurchaseAnalyticsData* GetPurchaseAnalytics() const override {
        return AnalyticsData ? &*AnalyticsData : nullptr;
    }
    VT_VIEW_OF(InternalData)
    VT_VIEW_OF(Receipt)
    VT_VIEW_OF(VendorResponse)
};

class IReceiptData {
public:
    virtual ~IReceiptData() = default;
    VT_VIEW(const std::string&, Status);
};

// The backend's verdict on a receipt.
class ReceiptData : public IReceiptData {
    VT_REFLECTABLE(ReceiptData);

public:
    std::string Status;

    VT_VIEW_OF(Status)
};

} // namespace VT::DataContainers
