/*
 * Fetches versioned configuration documents from the backend over HTTP and passes on the ones the
 * server pushes over the web socket. A getter picks a document name and a record type and goes
 * through Fetch, which sends the request and returns an operation; OnFetched later fills that
 * operation and runs the caller's callback. Pushes take a separate path: ConfigMessageHandler
 * reads the key in the frame, and RaisePush reads the frame again as the matching type and raises
 * that type's event. The push subscription lasts from constructor to destructor, and fetching does
 * not depend on it.
 */
#include "app/ConfigService.h"

#include "app/Application.h"
#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/GameServerData.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/localization/LocalizationsServerData.h"
#include "data/records/EngineNetworkingServerData.h"

#include <optional>
#include <string_view>
#include <utility>

namespace VT {

namespace {
std::string_view PlatformName() {
    switch (Application::Platform) {
    case Application::PlatformType::ios:
        return "ios";
    case Application::PlatformType::android:
        return "android";
    case Application::PlatformType::linux:
        return "linux";
    }
    // Reached only if the platform holds a value outside the cases above; the path then still gets
    // a valid platform part.
    return "android";
}

// The frame's payload read as T; none (logged by the reader) when it does not read as one.
template <class T> std::optional<T> ReadPayload(const std::string& frame) {
    auto packet = JsonSerializationExtension::Deserialize<Packet<T>>(frame);
    if (!packet) {
        return std::nullopt;
    }
    // The packet is local, so its payload is moved out rather than copied.
    return std::move(packet.Value().payload);
}
} // namespace

// A null handler is accepted: the service then still fetches, but has no subscription, and the
// destructor finds nothing to undo.
ConfigService::ConfigService(WebSocketHandler* handler) : _handler(handler) {
    if (!handler) {
        KLogger::LogError("[ConfigService] - there is no push handler: configuration pushes are not received");
        return;
    }
    handler->SubscribeListener(ConfigEntryType, PushListener(this, &ConfigService::ConfigMessageHandler));
}

ConfigService::~ConfigService() {
    if (WebSocketHandler* handler = _handler.Get()) {
        // No token is kept from the constructor; a listener built again from the same object and
        // method identifies the subscription to remove. Both places must therefore name the same
        // entry type and method.
        handler->UnsubscribeListener(ConfigEntryType, PushListener(this, &ConfigService::ConfigMessageHandler));
    }
}

// Platform, document and integrity form one path segment behind the build number, and the version
// is a query added only when given. With Build 120 on linux, key "game", Partial and version 7 the
// result is "/config/v1/120_linux_game_partial?version=7"; without a version it ends at "partial".
std::string ConfigService::ConfigPath(std::string_view key, ConfigIntegrityType integrity,
                                      std::optional<std::int32_t> version) {
    std::string path = "/config/v1/" + std::to_string(Build) + "_" + std::string(PlatformName()) + "_" +
                       std::string(key) + "_" + (integrity == ConfigIntegrityType::Partial ? "partial" : "full");
    if (version) {
        path += "?version=" + std::to_string(*version);
    }
    return path;
}

// Progress is reported only for fetches that ask for a specific version; for one without a
// version, every step passes silently.
void ConfigService::InvokeConfigOperation(const std::string& key, std::optional<std::int32_t> version,
                                          const std::string& operation) {
    if (version) {
        OnConfigOperation.Invoke(key, std::to_string(*version), operation);
    }
}

// The result reaches the caller twice, through the returned operation and through the optional
// callback. Without a request manager both are completed before this function returns, so a caller
// must be ready for its callback to run inside the call.
template <class T>
ConfigService::ConfigOperation<T> ConfigService::Fetch(const std::string& key, ConfigIntegrityType integrity,
                                                       std::optional<std::int32_t> version,
                                                       ConfigCallback<T> callback) {
    auto op = std::make_shared<AsyncOperation<ConfigRecord<T>>>();
    if (!_requestManager) {
        InvokeConfigOperation(key, version, "network_error");
        op->CompleteWithData(nullptr);
        if (callback) {
            callback(false, 0, nullptr);
        }
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", ConfigPath(key, integrity, version), {}, {}, true, false);
    InvokeConfigOperation(key, version, "start");
    _requestManager->SendRequest(request, op, true, true, true, std::string("ConfigService"));
    // The lambda holds its own reference to the operation, so it can still be completed if the
    // caller drops the returned one.
    request->SetFinishCallback([this, key, version, op, callback = std::move(callback)](const HTTPRequest& finished) {
        OnFetched<T>(finished, key, version, op, callback);
    });
    return op;
}

// The callback tells two failures apart: a failed request gives false, 0, null, while a downloaded
// body that cannot be read gives true, 0, null. A caller must therefore check the value as well as
// the flag.
template <class T>
void ConfigService::OnFetched(const HTTPRequest& request, const std::string& key, std::optional<std::int32_t> version,
                              const ConfigOperation<T>& op, const ConfigCallback<T>& callback) {
    const Engine::HttpResponse* response = request.Response();
    const bool success = IsSuccessfulResponse(response);
    ConfigRecord<T> record;
    if (success) {
        InvokeConfigOperation(key, version, "downloaded");
        // The response is dereferenced only in this branch, after the success check has been given
        // the pointer.
        auto read = Config<std::shared_ptr<T>>::Read(response->Body);
        if (read) {
            record = std::make_shared<const Config<std::shared_ptr<T>>>(std::move(read).Value());
            InvokeConfigOperation(key, version, "unpacked");
        } else {
            // Still a success: the caller applies nothing (or an empty document) for a missing one.
            KLogger::LogError("[ConfigService] - " + key + ": " + read.Error());
            InvokeConfigOperation(key, version, "file_open");
        }
    } else {
        InvokeConfigOperation(key, version, "network_error");
    }
    // Completed on every path, with a null record on failure, so that whoever waits on the
    // operation is released. This comes before the callback, which is handed the same shared value
    // rather than a copy.
    op->CompleteWithData(record);
    if (callback) {
        callback(success, record ? record->version : 0, record ? record->value : nullptr);
    }
}

// Fetch is a template defined in this source file, so a new document type needs a getter here that
// instantiates it.
ConfigService::ConfigOperation<DataContainers::GameServerData>
ConfigService::GetGameConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                             ConfigCallback<DataContainers::GameServerData> callback) {
    return Fetch<DataContainers::GameServerData>("game", integrity, version, std::move(callback));
}

ConfigService::ConfigOperation<DataContainers::BundlesVersionsServerData>
ConfigService::GetBundlesVersionConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                                       ConfigCallback<DataContainers::BundlesVersionsServerData> callback) {
    return Fetch<DataContainers::BundlesVersionsServerData>("bundles", integrity, version, std::move(callback));
}

ConfigService::ConfigOperation<DataContainers::GameBuildsServerData>
ConfigService::GetGameBuildsConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                                   ConfigCallback<DataContainers::GameBuildsServerData> callback) {
    return Fetch<DataContainers::GameBuildsServerData>("gamebuilds", integrity, version, std::move(callback));
}

ConfigService::ConfigOperation<LocalizationsServerData>
ConfigService::GetLocalizationConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                                     ConfigCallback<LocalizationsServerData> callback) {
    return Fetch<LocalizationsServerData>("localization", integrity, version, std::move(callback));
}

ConfigService::ConfigOperation<DataContainers::EngineNetworkingServerData>
ConfigService::GetNetworkingConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                                   ConfigCallback<DataContainers::EngineNetworkingServerData> callback) {
    return Fetch<DataContainers::EngineNetworkingServerData>("networking", integrity, version, std::move(callback));
}

ConfigService::ConfigOperation<DataContainers::AnalyticsServerData>
ConfigService::GetAnalyticConfig(AnalyticServiceType /*type*/, ConfigIntegrityType integrity,
                                 std::optional<std::int32_t> version,
                                 ConfigCallback<DataContainers::AnalyticsServerData> callback) {
    // Every analytics service reads the same document.
    return Fetch<DataContainers::AnalyticsServerData>("kstats_analytics", integrity, version, std::move(callback));
}

template <class T>
void ConfigService::RaisePush(const std::string& message, const ConfigKey& key, const ConfigPushEvent<T>& event) {
    // Skips the typed read of the whole document when nobody listens for it.
    if (event.Empty()) {
        return;
    }
    auto payload = ReadPayload<ConfigResponsePayload<std::shared_ptr<T>>>(message);
    if (!payload) {
        return;
    }
    // Build and integrity come from the parsed key, version and document from the payload.
    event.Invoke(key.Build, key.Integrity, payload->version, payload->value);
}

// The document's type is known only from its key, so the frame is first read with an untyped value
// to get at the key, then read again by RaisePush. A frame that does not read, a key that does not
// parse or a kind not listed below raises no event.
void ConfigService::ConfigMessageHandler(const std::string& message) {
    auto envelope = ReadPayload<ConfigResponsePayload<Engine::JsonValue>>(message);
    if (!envelope) {
        return;
    }
    auto key = ConfigKey::Parse(envelope->key);
    if (!key) {
        return;
    }
    if (key->Kind == "game") {
        RaisePush(message, *key, OnDynamicGameConfigReceived);
    } else if (key->Kind == "bundles") {
        RaisePush(message, *key, OnDynamicBundlesVersionsConfigReceived);
    } else if (key->Kind == "gamebuilds") {
        RaisePush(message, *key, OnDynamicGameBuildsConfigReceived);
    } else if (key->Kind == "localization") {
        RaisePush(message, *key, OnDynamicLocalizationConfigReceived);
    } else if (key->Kind == "analytics") {
        RaisePush(message, *key, OnDynamicAnalyticsConfigReceived);
    }
}

void InstallConfigServiceFactory() {
    // The handler is looked up when the factory runs, not when it is installed, so the socket
    // handler need not exist yet at this point.
    ServiceManager::SetServiceFactory(ServiceSlot::Config,
                                      [] { return std::make_unique<ConfigService>(WebSocketHandler::Instance()); });
}

} // namespace VT
