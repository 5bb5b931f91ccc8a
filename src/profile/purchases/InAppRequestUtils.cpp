/*
 * Builds the JSON receipt body for purchase calls and judges the text that answers a consume.
 */
#include "profile/purchases/InAppRequestUtils.h"

#include <nlohmann/json.hpp>

namespace VT::Requests {

std::string InAppRequestUtils::BuildReceipt(const std::string& transactionId, const std::string& receipt,
                                            const std::string& vendorResponse,
                                            const std::optional<LocalPrice>& localPrice) {
    // The ordered variant keeps members in insertion order; plain nlohmann::json would sort them
    // by key.
    nlohmann::ordered_json body;
    body["type"] = "GoogleReceipt";
    body["purchaseId"] = transactionId;
    body["vendorResponse"] = vendorResponse;
    body["signatureEncoded"] = receipt;
    if (localPrice) {
        body["localPrice"] = {{"amount", localPrice->Amount}, {"currency", localPrice->Currency}};
    } else {
        // The member is written as null rather than left out.
        body["localPrice"] = nullptr;
    }
    return body.dump(1, '\t');
}

// Whole texts are compared, so "invalid" does not pass although it contains "valid".
bool InAppRequestUtils::IsConsumeResponseValid(const std::string& response) {
    return response == "\"valid\"" || response == "\"fulfilled\"" || response == "fulfilled" || response == "valid";
}

} // namespace VT::Requests
