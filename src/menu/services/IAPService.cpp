/*
 * Sends store receipts to the backend for verification or consumption and turns each answer into a
 * callback plus an awaitable result. Both calls take the same path: without a request manager they
 * report failure at once, otherwise they post the receipt and let the request's finish callback
 * read the response. The caller's callback runs before the operation completes, so whoever waits
 * on the operation finds the callback's work already done.
 */
#include "menu/services/IAPService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "profile/operations/InAppStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace VT::Transport {
namespace {

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, and bytes above 127 are negative where char
    // is signed; the cast to unsigned char keeps them in range.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The "Status" member of a JSON object answer, its name matched ignoring case, lower-cased.
std::optional<std::string> ReadStatus(const std::string& body) {
    // With exceptions turned off, a malformed body parses to a discarded value. That is not an
    // object, so it ends as "no status" instead of throwing inside the finish callback.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) {
        return std::nullopt;
    }
    for (const auto& [name, value] : answer.items()) {
        if (Lower(name) == "status" && value.is_string()) {
            return Lower(value.get<std::string>());
        }
    }
    return std::nullopt;
}

} // namespace

IAPService::~IAPService() {
    // Another receipt service may have been installed since, and it must stay. The current store
    // is passed back in so that only the receipt service is cleared.
    if (Requests::InAppStore::ReceiptService() == this) {
        Requests::InAppStore::Install(Requests::InAppStore::Store(), nullptr);
    }
}

std::shared_ptr<AsyncOperation<bool>> IAPService::Verify(const std::string& receipt, VerifyCallback callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, std::nullopt);
        }
        op->CompleteWithData(false);
        return op;
    }
    auto request = _requestManager->CreateRequest("POST", IAP_VERIFY, RequestData(receipt), UserId(), true, false);
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        const bool success = IsSuccessfulResponse(response);
        std::optional<std::string> status;
        // A 204 answer has no body to parse, so it counts as a success without a status.
        if (success && response->StatusCode != 204) {
            status = ReadStatus(response->Body);
        }
        if (callback) {
            callback(success, std::move(status));
        }
        op->CompleteWithData(success);
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("IAPService"));
}

std::shared_ptr<AsyncOperation<bool>> IAPService::Consume(const std::string& receipt, ConsumeCallback callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, std::string());
        }
        op->CompleteWithData(false);
        return op;
    }
    const std::string url = std::string(IAP_CONSUME) + "?userId=" + ParameterizedUrlBuilder::EscapeDataString(UserId());
    auto request = _requestManager->CreateRequest("POST", url, RequestData(receipt), UserId(), true, false);
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        const bool delivered = IsSuccessfulResponse(response);
        std::string text = delivered ? response->Body : std::string();
        const bool fulfilled = text == "fulfilled" || text == "\"fulfilled\"";
        if (callback) {
            callback(delivered && fulfilled, std::move(text));
        }
        // The operation reports delivery, the callback fulfilment: a successful answer with the
        // text "pending" gives the callback false and completes the operation with true.
        op->CompleteWithData(delivered);
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("IAPService"));
}

} // namespace VT::Transport
