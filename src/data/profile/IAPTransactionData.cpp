/*
 * Describes the purchase, transaction and receipt records to the reflection system, naming each
 * member once.
 */
#include "data/profile/IAPTransactionData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(IAPPurchaseAnalyticsData) {
    VT_FIELD(Price);
    VT_FIELD(PriceType);
    VT_FIELD(OfferType);
    VT_FIELD(OfferId);
    VT_FIELD(BundleId);
    VT_FIELD(Amount);
    VT_FIELD(LocalPrice);
}

VT_DESCRIBE(IAPTransactionData) {
    VT_FIELD(GUID);
    VT_FIELD(TransactionId);
    VT_FIELD(Status);
    VT_FIELD(AnalyticsData);
    VT_FIELD(InternalData);
    VT_FIELD(Receipt);
    VT_FIELD(VendorResponse);
}

VT_DESCRIBE(ReceiptData) {
    // The JSON key is lower case and so differs from the member name, which makes the explicit
    // name necessary.
    VT_FIELD(Status).JsonName("status");
}

} // namespace VT::DataContainers
