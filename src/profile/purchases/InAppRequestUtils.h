#pragma once

#include <optional>
#include <string>

namespace VT::Requests {

class InAppRequestUtils {
public:
    struct LocalPrice {
        double Amount = 0;
        // ISO 4217.
        std::string Currency;
    };

    // The receipt body of the backend's verify and consume calls: "type" "GoogleReceipt", "purchaseId",
    // "vendorResponse", "signatureEncoded" and "localPrice" (null without one), tab-indented.
    static std::string BuildReceipt(const std::string& transactionId, const std::string& receipt,
                                    const std::string& vendorResponse,
                                    const std::optional<LocalPrice>& localPrice = std::nullopt);
    // "valid" or "fulfilled", quoted or not.
    static bool IsConsumeResponseValid(const std::string& response);
};

} // namespace VT::Requests
