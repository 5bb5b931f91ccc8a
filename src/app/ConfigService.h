#pragma once

#include "backend/client/AService.h"
#include "backend/push/WebSocketHandler.h"
#include "data/backend/AsyncOperation.h"
#include "data/json/Envelopes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT {

namespace DataContainers {
class AnalyticsServerData;
class BundlesVersionsServerData;
class EngineNetworkingServerData;
class GameBuildsServerData;
class GameServerData;
} // namespace DataContainers

class HTTPRequest;
class LocalizationsServerData;

// The analytics services whose settings the analytics document carries; the kind does not change the fetch.
enum class AnalyticServiceType : std::int32_t { KStats = 2, Adjust = 3 };

// The backend service of the remote configuration documents: fetched on request by a GET on the backend, or
// pushed as "ConfigEntry" frames and announced by one event per document kind. What a document changes is
// the callers' and listeners' business. Main thread only.
class ConfigService : public AService {
public:
    static constexpr std::int32_t Build = 2676;
    static constexpr std::string_view ConfigEntryType = "ConfigEntry";

    template <class T> using ConfigRecord = std::shared_ptr<const Config<std::shared_ptr<T>>>;
    template <class T> using ConfigOperation = std::shared_ptr<AsyncOperation<ConfigRecord<T>>>;
    // (success, the document's version or 0, the document or null).
    template <class T>
    using ConfigCallback = std::function<void(bool success, std::int32_t version, std::shared_ptr<T> config)>;
    // (build, integrity, version, document).
    template <class T>
    using ConfigPushEvent = Engine::Event<void(std::int32_t build, ConfigIntegrityType integrity, std::int32_t version,
                                               std::shared_ptr<T> config)>;

    // Listens for "ConfigEntry" frames on `handler` (none: logged, no pushes are heard).
    explicit ConfigService(WebSocketHandler* handler);
    ~ConfigService() override;

    // (key, version text, operation): "start", "downloaded", "unpacked", "file_open", "network_error".
    Engine::Event<void(const std::string& key, const std::string& version, const std::string& operation)>
        OnConfigOperation;
    ConfigPushEvent<DataContainers::GameServerData> OnDynamicGameConfigReceived;
    ConfigPushEvent<DataContainers::BundlesVersionsServerData> OnDynamicBundlesVersionsConfigReceived;
    ConfigPushEvent<DataContainers::GameBuildsServerData> OnDynamicGameBuildsConfigReceived;
    ConfigPushEvent<LocalizationsServerData> OnDynamicLocalizationConfigReceived;
    ConfigPushEvent<DataContainers::AnalyticsServerData> OnDynamicAnalyticsConfigReceived;

    ConfigOperation<DataContainers::GameServerData>
    GetGameConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                  ConfigCallback<DataContainers::GameServerData> callback = {});
    ConfigOperation<DataContainers::BundlesVersionsServerData>
    GetBundlesVersionConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                            ConfigCallback<DataContainers::BundlesVersionsServerData> callback = {});
    ConfigOperation<DataContainers::GameBuildsServerData>
    GetGameBuildsConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                        ConfigCallback<DataContainers::GameBuildsServerData> callback = {});
    ConfigOperation<LocalizationsServerData>
    GetLocalizationConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                          ConfigCallback<LocalizationsServerData> callback = {});
    ConfigOperation<DataContainers::EngineNetworkingServerData>
    GetNetworkingConfig(ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                        ConfigCallback<DataContainers::EngineNetworkingServerData> callback = {});
    ConfigOperation<DataContainers::AnalyticsServerData>
    GetAnalyticConfig(AnalyticServiceType type, ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                      ConfigCallback<DataContainers::AnalyticsServerData> callback = {});

    // Raises OnConfigOperation with the version as text; without a version nothing is raised.
    void InvokeConfigOperation(const std::string& key, std::optional<std::int32_t> version,
                               const std::string& operation);

    // The listener of "ConfigEntry" frames.
    void ConfigMessageHandler(const std::string& message);

    // "/config/v1/<build>_android_<key>_<partial|full>", with "?version=<v>" when a version is given.
    static std::string ConfigPath(std::string_view key, ConfigIntegrityType integrity,
                                  std::optional<std::int32_t> version);

private:
    template <class T>
    ConfigOperation<T> Fetch(const std::string& key, ConfigIntegrityType integrity, std::optional<std::int32_t> version,
                             ConfigCallback<T> callback);
    template <class T>
    void OnFetched(const HTTPRequest& request, const std::string& key, std::optional<std::int32_t> version,
                   const ConfigOperation<T>& op, const ConfigCallback<T>& callback);
    template <class T>
    static void RaisePush(const std::string& message, const ConfigKey& key, const ConfigPushEvent<T>& event);

    // Either may be destroyed first (a soft reset destroys both in any order).
    Engine::Ref<WebSocketHandler> _handler;
};

// Makes service registries woken from now on create the ConfigService in its slot, listening on the push
// handler of that moment. Installed factories stay across soft resets.
void InstallConfigServiceFactory();

} // namespace VT
