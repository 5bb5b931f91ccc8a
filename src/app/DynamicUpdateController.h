#pragma once

#include "data/json/Envelopes.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT {

namespace DataContainers {
class BundlesVersionsServerData;
class GameServerData;
} // namespace DataContainers

class ConfigService;
class LocalizationsServerData;

namespace Detail {

// A controller's listener on the configuration service's push event of one document kind: subscribed once
// the push handler exists, withdrawn while the service it was given to still lives.
template <class Document> class ConfigPushSubscription {
public:
    using Signature = void(std::int32_t build, ConfigIntegrityType integrity, std::int32_t version,
                           std::shared_ptr<Document> document);
    using PushEvent = Engine::Event<Signature>;

    ConfigPushSubscription(PushEvent ConfigService::*event, Engine::Delegate<Signature> handler)
        : _event(event), _handler(std::move(handler)) {}

    Engine::Task<> Subscribe();
    void Withdraw();

private:
    PushEvent ConfigService::*_event;
    Engine::Delegate<Signature> _handler;
    ConfigService* _subscribed = nullptr;
};

} // namespace Detail

// Applies the partial game data documents to the running client: the one start-up fetches, and those the
// backend pushes for this build while the controller is not fixed (a battle client fixes it). Lives on an
// app-wide object.
class DynamicUpdateController : public Engine::MonoBehaviour {
public:
    using Callback = std::function<void(bool success)>;
    using GameDocument = std::shared_ptr<DataContainers::GameServerData>;

    // The live controller; null once it is destroyed.
    DynamicUpdateController();

    static DynamicUpdateController* Instance();

    // When false the controller neither listens nor fetches.
    bool _isEnabled = true;
    // While true, pushed game documents are not applied.
    bool IsFixed = false;
    // The version of the last bundle-version document received.
    std::int32_t CurrentGameBundleVersion = 0;

    // (key, version text, operation): "downloaded" for a pushed document, "applied" for every applied one.
    Engine::Event<void(const std::string& key, const std::string& version, const std::string& operation)>
        OnConfigOperation;
    // After each game document has been applied.
    Engine::Event<void()> OnCurrentGameDynamicChanged;

    std::int32_t CurrentGameDynamicVersion() const { return _currentGameVersion; }
    void CurrentGameDynamicVersion(std::int32_t version) { _currentGameVersion = version; }
    const GameDocument& GameServerData() const { return _gameServerData; }

    // Fetches the partial game document of the version (none: the plain path) and applies it, an empty one
    // when the answer was unreadable; then the callback gets the fetch's success. A disabled controller
    // ends without calling back; without a configuration service the callback gets false.
    Engine::Task<> GetGameDynamicTask(std::optional<std::int32_t> dynamicVersion, Callback callback);
    // Fetches the partial bundle-version document and keeps its version.
    Engine::Task<> GetBundleDynamicTask(std::optional<std::int32_t> dynamicVersion, Callback callback);
    // A pushed game document.
    void OnGameDynamicRecevied(std::int32_t build, ConfigIntegrityType integrity, std::int32_t version,
                               GameDocument document);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(std::int32_t version, GameDocument document);

    GameDocument _gameServerData;
    std::int32_t _currentGameVersion = 1;
    Detail::ConfigPushSubscription<DataContainers::GameServerData> _pushes;
};

// Lays the partial localization documents over the shipped texts: the one start-up fetches and those
// pushed for this build, unless it is disabled or fixed.
class LocalizationUpdateController : public Engine::MonoBehaviour {
public:
    using Callback = std::function<void(bool success)>;
    using LocalizationDocument = std::shared_ptr<LocalizationsServerData>;

    LocalizationUpdateController();

    static LocalizationUpdateController* Instance();

    // When false the controller neither listens nor fetches (fetches report success at once).
    bool IsEnabled = true;
    // When true nothing is applied and fetches report success at once.
    bool IsFixed = false;

    std::int32_t CurrentLocalizationVersion() const { return _currentLocalizationVersion; }

    Engine::Task<> GetLocalizationsDynamicTask(std::optional<std::int32_t> dynamicVersion, Callback OnSuccess);
    // A pushed localization document.
    void LocalizationConfigReceivedHandler(std::int32_t build, ConfigIntegrityType integrity, std::int32_t version,
                                           LocalizationDocument document);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(std::int32_t version, LocalizationDocument document);

    std::int32_t _currentLocalizationVersion = 1;
    Detail::ConfigPushSubscription<LocalizationsServerData> _pushes;
};

} // namespace VT
