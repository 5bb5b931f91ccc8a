/*
 * Asks four questions over HTTP and turns each answer into a callback and a completed operation.
 * Two requests are built by the request manager from a path, two are plain GETs to a full address.
 * When a request finishes, its response is judged, the body is read where one is expected, the
 * caller's callback runs and then the operation completes. The status, build and connectivity
 * checks also move their own timeout index at that point, so one answer sets how long the next
 * request of that kind may wait. Parsed build lists also drive the two environment flags.
 */
#include "app/TelemetryService.h"

#include "app/StatusModels.h"
#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/BanData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace VT {

namespace {

std::string FromEnvironment(const char* setting, const char* fallback) {
    const char* text = std::getenv(setting);
    // A variable that is set but empty counts as not set. The null test has to come first, since
    // getenv returns null for an unknown name.
    return text && *text ? std::string(text) : std::string(fallback);
}

// The node answer: an object of texts, in the order written. Anything else is unreadable.
std::optional<GameplayNodes> ReadNodes(const std::string& body) {
    // ordered_json keeps the keys as written, where plain json would sort them. The false argument
    // makes bad input come back as a discarded value instead of an exception.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    GameplayNodes nodes;
    for (auto it = document.begin(); it != document.end(); ++it) {
        // One value that is not text rejects the whole answer, so callers never get a partial
        // list. An empty object is valid and gives an empty list.
        if (!it.value().is_string()) {
            return std::nullopt;
        }
        nodes.emplace_back(it.key(), it.value().get<std::string>());
    }
    return nodes;
}

} // namespace

// The environment is read once, here. Both members are public and read again for each request, so
// a later assignment takes effect with the next check.
TelemetryService::TelemetryService()
    : ContentHost(FromEnvironment(ContentHostSetting, DefaultContentHost)),
      ConnectivityCheckUrl(FromEnvironment(ConnectivityCheckSetting, DefaultConnectivityCheck)) {}

bool TelemetryService::PrintLogs() {
    return PreferencesKeys::ShowAnnoyingLogs();
}

void TelemetryService::MoveStep(int& index, std::size_t steps, bool success) {
    // On Timeouts, a failure at index 0 moves the wait from 2500 to 4500 ms. A failure at index 4
    // stays at 14500, and a success at index 0 stays at 2500. The cast to int comes before the
    // subtraction so that all three clamp arguments have one type.
    index = std::clamp(index + (success ? -1 : 1), 0, static_cast<int>(steps) - 1);
}

std::shared_ptr<HTTPRequest> TelemetryService::PlainGet(std::string url, std::int32_t timeoutMilliseconds) {
    auto request = std::make_shared<HTTPRequest>("GET", std::move(url));
    // Dividing by 1000.0 keeps the fraction: 4500 ms becomes 4.5 s, where integer division would
    // give 4.
    request->Http().Timeout = timeoutMilliseconds / 1000.0;
    return request;
}

std::shared_ptr<AsyncOperation<std::shared_ptr<const ServiceStatusModel>>>
TelemetryService::CheckServicesStatus(ServicesStatusesReceivedDelegate callback) {
    using Result = std::shared_ptr<const ServiceStatusModel>;
    auto op = std::make_shared<AsyncOperation<Result>>();
    auto request = _requestManager->CreateRequest("GET", SERVICES_STATUS, {}, {}, true, false);
    request->Http().Timeout = Timeouts[static_cast<std::size_t>(_serviceTimeoutIndex)] / 1000.0;
    // The callback captures this without owning it, so the service must outlive the request. The
    // operation is shared and needs no such care.
    request->SetFinishCallback([this, op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        const bool success = IsSuccessfulResponse(response);
        // Only the HTTP result moves the index. A good response with an unreadable body still
        // counts as a success here, while the model stays null, so receivers have to check the
        // model as well as the flag.
        MoveStep(_serviceTimeoutIndex, Timeouts.size(), success);
        Result model;
        DataContainers::ServiceStatusData data;
        if (success && JsonSerializationExtension::TryDeserialize(response->Body, data)) {
            auto read = std::make_shared<ServiceStatusModel>();
            read->UpdateFrom(data);
            model = std::move(read);
        }
        if (callback) {
            callback(success, model);
        }
        op->CompleteWithData(model);
    });
    return _requestManager->SendRequest(request, op, PrintLogs(), PrintLogs(), false, std::string("TelemetryService"));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<const BuildsStatusModel>>>
TelemetryService::CheckBuildsStatus(BuildsStatusReceivedDelegate callback) {
    using Result = std::shared_ptr<const BuildsStatusModel>;
    auto op = std::make_shared<AsyncOperation<Result>>();
    ServiceManager* registry = ServiceManager::Instance();
    const std::string endpoint = registry ? registry->DefaultEndpoint() : std::string();
    auto request = PlainGet("https://" + ContentHost + "/" + endpoint + "/builds.json",
                            Timeouts[static_cast<std::size_t>(_buildTimeoutIndex)]);
    request->SetFinishCallback([this, op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        const bool success = IsSuccessfulResponse(response);
        MoveStep(_buildTimeoutIndex, Timeouts.size(), success);
        Result model;
        DataContainers::BuildsStatusData data;
        if (success && JsonSerializationExtension::TryDeserialize(response->Body, data)) {
            auto read = std::make_shared<BuildsStatusModel>();
            read->UpdateFrom(data);
            model = std::move(read);
            // Tested before _hasEnvironment is set below: the first parsed list leaves
            // _fixedEnvironment false, the second sets it before its callback runs. Failed checks
            // in between reset nothing.
            if (_hasEnvironment) {
                _fixedEnvironment = true;
            }
        }
        if (callback) {
            callback(success, model);
        }
        op->CompleteWithData(model);
        // Set last, so during the first successful callback HasEnvironment still answers false.
        if (model) {
            _hasEnvironment = true;
        }
    });
    return _requestManager->SendRequest(request, op, PrintLogs(), PrintLogs(), false, std::string("TelemetryService"));
}

std::shared_ptr<AsyncOperation<bool>> TelemetryService::CheckInternetStatus(InternetStatusReceivedDelagate callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    auto request = PlainGet(ConnectivityCheckUrl, InternetTimeouts[static_cast<std::size_t>(_internetTimeoutIndex)]);
    request->SetFinishCallback([this, op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        // Only the empty answer of a connectivity check counts: a portal's 200 is not the internet.
        const bool success = IsSuccessfulResponse(response) && response->StatusCode == 204;
        // Uses the strict result: a 200 counts as a failure and moves the next wait from 4500 to
        // 7500 ms.
        MoveStep(_internetTimeoutIndex, InternetTimeouts.size(), success);
        if (callback) {
            callback(success);
        }
        op->CompleteWithData(success);
    });
    return _requestManager->SendRequest(request, op, PrintLogs(), PrintLogs(), false, std::string("TelemetryService"));
}

std::string TelemetryService::GameplayNodesPath(const std::optional<std::vector<std::string>>& regions,
                                                std::optional<std::int32_t> count) {
    ParameterizedUrlBuilder builder(MATCH_IPS);
    // An absent argument adds no field at all. A count of 5 is added as limit with the text "5".
    if (regions) {
        builder.AddFields("regions", std::span<const std::string>(*regions));
    }
    if (count) {
        builder.AddField("limit", std::to_string(*count));
    }
    return builder.ToString();
}

std::shared_ptr<AsyncOperation<std::shared_ptr<const GameplayNodes>>>
TelemetryService::GetGameplayNodes(std::optional<std::vector<std::string>> regions, std::optional<std::int32_t> count,
                                   GameplayNodesReceivedDelegate callback) {
    using Result = std::shared_ptr<const GameplayNodes>;
    auto op = std::make_shared<AsyncOperation<Result>>();
    auto request = _requestManager->CreateRequest("GET", GameplayNodesPath(regions, count), {}, {}, true, false);
    // This request has no timeout ladder, so the callback needs no access to the service.
    request->SetFinishCallback([op, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        bool success = IsSuccessfulResponse(response);
        Result nodes;
        if (success) {
            if (auto read = ReadNodes(response->Body)) {
                nodes = std::make_shared<const GameplayNodes>(std::move(*read));
            } else {
                Detail::LogUnreadableBody(finished, "GameplayNodes");
                // Cleared before the callback runs, so here a success always comes with a node
                // list, possibly an empty one.
                success = false;
            }
        }
        if (callback) {
            callback(success, nodes);
        }
        op->CompleteWithData(nodes);
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("TelemetryService"));
}

void InstallTelemetryServiceFactory() {
    // Each call of the factory builds a new service, which starts on the first step of every
    // ladder with both environment flags false.
    ServiceManager::SetServiceFactory(ServiceSlot::Telemetry, [] { return std::make_unique<TelemetryService>(); });
}

} // namespace VT
