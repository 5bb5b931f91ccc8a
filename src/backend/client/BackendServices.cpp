#include "backend/client/BackendServices.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/MatchmakingTicketData.h"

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

std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>>
MatchmakingService::GetFoundMatch(std::function<void(const FoundMatch& found)> callback) {
    return InternalGetMatch(MATCH_FOUND, std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>>
MatchmakingService::GetCurrentMatch(std::function<void(const FoundMatch& found)> callback) {
    return InternalGetMatch(MATCH_CURRENT, std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>>
MatchmakingService::InternalGetMatch(const char* path, std::function<void(const FoundMatch& found)> callback) {
    auto op = std::make_shared<AsyncOperation<FoundMatch>>();
    if (!_requestManager) {
        op->CompleteWithData({});
        if (callback) {
            callback({});
        }
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", path, {}, UserId(), true, false);
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        FoundMatch found;
        found.Success = IsSuccessfulResponse(response);
        if (found.Success && response->StatusCode != 204 && !response->Body.empty()) {
            auto match = std::make_shared<DataContainers::MatchmakingWaitingData>();
            if (JsonSerializationExtension::TryDeserialize(response->Body, *match)) {
                found.Match = std::move(match);
            } else {
                Detail::LogUnreadableBody(finished, "VT.DataContainers.MatchmakingWaitingData");
                found.Success = false;
            }
        }
        op->CompleteWithData(found);
        if (callback) {
            callback(found);
        }
    });
    return _requestManager->SendRequest(request, op, false, true, false, std::string("MatchmakingService"));
}

} // namespace VT
