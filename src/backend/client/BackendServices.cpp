#include "backend/client/BackendServices.h"

#include "backend/client/RequestManager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace VT {

GeoLocService::GeoLocService() : _url(DefaultUrl) {
    if (const char* text = std::getenv(UrlSetting); text && *text) {
        _url = text;
    }
}

std::shared_ptr<AsyncOperation<bool>>
MatchmakingService::SendLatencies(const std::map<std::string, std::int32_t>& latencies,
                                  std::function<void(bool success)> callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager) {
        op->CompleteWithData(false);
        if (callback) {
            callback(false);
        }
        return op;
    }
    nlohmann::json body = nlohmann::json::object();
    for (const auto& [region, milliseconds] : latencies) {
        body[region] = milliseconds;
    }
    auto request = _requestManager->CreateRequest(
        "PUT", MATCH_LATENCY, RequestData(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
        UserId(), true, false);
    SetSuccessCallback(*request, op, std::move(callback));
    return _requestManager->SendRequest(request, op, false, true, false, std::string("MatchmakingService"));
}

} // namespace VT
