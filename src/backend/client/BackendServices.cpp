/*
 * Builds the HTTP requests for matchmaking and picks the geo-location address. The calls that only
 * need success assemble a JSON body or path, create a request with the current user id, and pass
 * it to the base class's SendForSuccess. The two match queries share one reader that turns the
 * answer into a FoundMatch. Without a request manager nothing is sent, and callers still get a
 * completed operation that reports failure.
 */
#include "backend/client/BackendServices.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/records/GameModeType.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace VT {
namespace {

// Writes compact JSON. The `replace` handler swaps invalid UTF-8 for the replacement character,
// where the default handler would throw, so an odd region name cannot abort a send. A template
// because both the sorted and the ordered JSON types are dumped.
template <class Json> std::string DumpBody(const Json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

GeoLocService::GeoLocService() : _url(DefaultUrl) {
    // A variable that is set but empty counts as unset. The text is copied because getenv's
    // pointer may not outlast later changes to the environment.
    if (const char* text = std::getenv(UrlSetting); text && *text) {
        _url = text;
    }
}

std::shared_ptr<AsyncOperation<bool>>
MatchmakingService::SendLatencies(const std::map<std::string, std::int32_t>& latencies,
                                  std::function<void(bool success)> callback) {
    // Made an object explicitly: a default JSON value is null, so an empty map would be sent as
    // `null` where this sends `{}`. One entry, eu at 40 ms, gives `{"eu":40}`.
    nlohmann::json body = nlohmann::json::object();
    for (const auto& [region, milliseconds] : latencies) {
        body[region] = milliseconds;
    }
    // Stays null without a manager; SendForSuccess turns a null request into an immediate failure,
    // so no separate branch is needed here.
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request =
            _requestManager->CreateRequest("PUT", MATCH_LATENCY, RequestData(DumpBody(body)), UserId(), true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "MatchmakingService", false);
}

std::shared_ptr<AsyncOperation<bool>>
MatchmakingService::StartMatchmaking(std::int32_t gameMode, std::int32_t balanceVersion, bool useClanForge,
                                     const std::map<std::string, std::int32_t>* pings,
                                     std::function<void(bool success)> callback) {
    // The backend reads the keys in this order: an ordered object keeps it.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["matchType"] = GameModeType::ToServices(gameMode);
    body["balanceVersion"] = balanceVersion;
    body["buildVersion"] = BuildVersion;
    // A null pointer and an empty map are sent differently: the first as `"pings":null`, the
    // second as `"pings":{}`.
    if (pings) {
        nlohmann::ordered_json regions = nlohmann::ordered_json::object();
        for (const auto& [region, milliseconds] : *pings) {
            regions[region] = milliseconds;
        }
        body["pings"] = std::move(regions);
    } else {
        body["pings"] = nullptr;
    }
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request = _requestManager->CreateRequest("POST", MATCH, RequestData(DumpBody(body)), UserId(), true, false);
        // Added to the created request before it is sent, and inside the manager check because
        // there is no request to add it to otherwise.
        if (useClanForge) {
            request->Http().Headers.push_back({"X-Match-Placement", "clanforge"});
        }
    }
    return SendForSuccess(std::move(request), std::move(callback), "MatchmakingService", false);
}

std::shared_ptr<AsyncOperation<bool>>
MatchmakingService::CancelMatchmaking(std::function<void(bool success)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        // Uses the same path as StartMatchmaking; only the HTTP method tells a cancel from a
        // start.
        request = _requestManager->CreateRequest("DELETE", MATCH, {}, UserId(), true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "MatchmakingService", false);
}

std::shared_ptr<AsyncOperation<bool>> MatchmakingService::ProcessReport(const std::string& reportId,
                                                                        std::function<void(bool success)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        // An id from a push stays one segment of this path, or the request is refused.
        request = _requestManager->CreateRequest(
            "PUT", ParameterizedUrlBuilder::FormatPath(MATCH_PROCESS_REPORT_ARG, {reportId}), {}, UserId(), true,
            false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "MatchmakingService", false);
}

std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>>
MatchmakingService::GetFoundMatch(std::function<void(const FoundMatch& found)> callback) {
    // Differs from GetCurrentMatch only in the path; the answer is read the same way.
    return InternalGetMatch(MATCH_FOUND, std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>>
MatchmakingService::GetCurrentMatch(std::function<void(const FoundMatch& found)> callback) {
    return InternalGetMatch(MATCH_CURRENT, std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>>
MatchmakingService::InternalGetMatch(const char* path, std::function<void(const FoundMatch& found)> callback) {
    auto op = std::make_shared<AsyncOperation<FoundMatch>>();
    // A typed read calls back first, then completes.
    if (!_requestManager) {
        if (callback) {
            // A default FoundMatch: Success is false and Match is null, which differs from a
            // success without a match.
            callback({});
        }
        op->CompleteWithData({});
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", path, {}, UserId(), true, false);
    // The lambda holds `op`, so the operation lives until the answer arrives even if the caller
    // drops it.
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        FoundMatch found;
        found.Success = IsSuccessfulResponse(response);
        // Success is tested first, so the response is read only after a successful answer. A 200
        // with an empty body skips the parse and reports Success true with a null Match.
        if (found.Success && response->StatusCode != 204 && !response->Body.empty()) {
            // Parsed into a fresh object that is attached only when the read succeeds, so a
            // half-filled match never reaches the caller.
            auto match = std::make_shared<DataContainers::MatchmakingWaitingData>();
            if (JsonSerializationExtension::TryDeserialize(response->Body, *match)) {
                found.Match = std::move(match);
            } else {
                // Still a success, without a match.
                Detail::LogUnreadableBody(finished, "VT.DataContainers.MatchmakingWaitingData");
            }
        }
        if (callback) {
            callback(found);
        }
        // The callback and the operation's result point to the same match object, so a change made
        // through one shows in the other.
        op->CompleteWithData(found);
    });
    return _requestManager->SendRequest(request, op, false, true, false, std::string("MatchmakingService"));
}

} // namespace VT
