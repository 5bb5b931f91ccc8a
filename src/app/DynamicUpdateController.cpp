/*
 * Brings partial configuration documents into the running client, by fetching them on request or
 * by receiving them as pushes. Both controllers follow the same path: Awake publishes the
 * instance, Start begins a coroutine that subscribes to the pushes, and fetched and pushed
 * documents meet in Apply. The fetch tasks share one helper that turns the service's callback into
 * something a coroutine can await. OnDestroy withdraws the subscription and gives up the instance.
 */
#include "app/DynamicUpdateController.h"

#include "app/BundleLoader.h"
#include "app/ConfigService.h"
#include "app/Telemetry.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/GameServerData.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationsServerData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"

#include <utility>

namespace VT {

namespace {

// Each world has its own slot for the live controller, so Instance answers for the current world.
Engine::PerWorld<Engine::Ref<DynamicUpdateController>> s_game;
Engine::PerWorld<Engine::Ref<LocalizationUpdateController>> s_localization;

// The configuration service of the registry; null (without a complaint) while there is none.
ConfigService* FindConfigService() {
    // Checked first because asking the registry for a service needs the registry itself to exist.
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    return ServiceManager::GetService<ConfigService>().Get();
}

// Only partial documents for this build are applied when pushed.
bool IsOwnPartial(std::int32_t build, ConfigIntegrityType integrity) {
    return build == ConfigService::Build && integrity == ConfigIntegrityType::Partial;
}

// What a fetch answered: (success, version, document), kept apart from the task so that an answer arriving
// after the task was stopped writes nowhere it should not.
template <class T> struct FetchAnswer {
    bool Done = false;
    bool Success = false;
    std::int32_t Version = 0;
    std::shared_ptr<T> Document;
};

// The caller's part of a fetch: it picks the service method and its arguments, while Fetch
// supplies the callback that receives the answer.
template <class T> using FetchStart = std::function<void(ConfigService&, ConfigService::ConfigCallback<T>)>;

// Starts the fetch and waits for its answer; null when there is no configuration service.
template <class T> Engine::Task<> Fetch(FetchStart<T> start, std::shared_ptr<FetchAnswer<T>> answer) {
    // Success keeps its default of false here, so the waiting task reports a failed fetch instead
    // of hanging.
    ConfigService* service = FindConfigService();
    if (!service) {
        answer->Done = true;
        co_return;
    }
    // The callback holds its own reference to the answer, so the answer outlives the coroutine if
    // the callback comes late. Done is set last, once the other fields are filled in.
    start(*service, [answer](bool success, std::int32_t version, std::shared_ptr<T> document) {
        answer->Success = success;
        answer->Version = version;
        answer->Document = std::move(document);
        answer->Done = true;
    });
    Engine::WaitUntil answered([answer] { return answer->Done; });
    co_await answered;
}

} // namespace

// The service is looked up only after the wait, because it may have appeared or changed meanwhile.
// If there is none at that moment, nothing is subscribed and no further attempt is made.
template <class Document> Engine::Task<> Detail::ConfigPushSubscription<Document>::Subscribe() {
    Engine::WaitUntil pushHandlerExists([] { return WebSocketHandler::Instance() != nullptr; });
    co_await pushHandlerExists;
    if (ConfigService* service = FindConfigService()) {
        (service->*_event) += _handler;
        // Remembered so that Withdraw removes the handler from the same service that received it.
        _subscribed = service;
    }
}

// The stored pointer is compared with the registry's current service before it is used, so a
// service that has been replaced or removed is not dereferenced. Clearing it makes a second call
// harmless.
template <class Document> void Detail::ConfigPushSubscription<Document>::Withdraw() {
    if (_subscribed && FindConfigService() == _subscribed) {
        (_subscribed->*_event) -= _handler;
    }
    _subscribed = nullptr;
}

// The member functions are defined in this source file, not in the header, so each document type
// needs an explicit instantiation here; without it, other files that use the type fail to link.
template class Detail::ConfigPushSubscription<DataContainers::GameServerData>;
template class Detail::ConfigPushSubscription<LocalizationsServerData>;

// ---- DynamicUpdateController ----

DynamicUpdateController::DynamicUpdateController()
    : _pushes(&ConfigService::OnDynamicGameConfigReceived, {this, &DynamicUpdateController::OnGameDynamicRecevied}) {}

DynamicUpdateController* DynamicUpdateController::Instance() {
    return s_game->Get();
}

// The newest controller takes the slot, even if another one still holds it.
void DynamicUpdateController::Awake() {
    s_game = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void DynamicUpdateController::Start() {
    // The flag is read once here: a controller enabled after Start can fetch but does not receive
    // pushes.
    if (_isEnabled) {
        StartCoroutine(_pushes.Subscribe());
    }
}

void DynamicUpdateController::OnDestroy() {
    _pushes.Withdraw();
    // Only the current holder clears the slot, so destroying an older controller does not hide a
    // newer one.
    if (s_game->Get() == this) {
        s_game = nullptr;
    }
}

void DynamicUpdateController::Apply(std::int32_t version, GameDocument document) {
    // A document the game data refuses changes nothing (the registry logs why): the previous one and its
    // version stay in force.
    if (!BalanceRegistryData::SetDynamic(document)) {
        return;
    }
    // Document and version are both stored before anyone is notified, so handlers that read them
    // back see the new state. The "applied" report comes last, after the change handlers and the
    // environment have run.
    _gameServerData = std::move(document);
    _currentGameVersion = version;
    OnCurrentGameDynamicChanged.Invoke();
    if (EnvironmentSingleton* environment = EnvironmentSingleton::Instance()) {
        environment->OnCurrentGameDynamicChanged();
    }
    OnConfigOperation.Invoke("game", std::to_string(version), "applied");
}

// IsFixed is not consulted here: it holds back pushed documents, while an explicit fetch is still
// applied.
Engine::Task<> DynamicUpdateController::GetGameDynamicTask(std::optional<std::int32_t> dynamicVersion,
                                                           Callback callback) {
    if (!_isEnabled) {
        co_return;
    }
    auto answer = std::make_shared<FetchAnswer<DataContainers::GameServerData>>();
    co_await Fetch<DataContainers::GameServerData>(
        [dynamicVersion](ConfigService& service, ConfigService::ConfigCallback<DataContainers::GameServerData> done) {
            service.GetGameConfig(ConfigIntegrityType::Partial, dynamicVersion, std::move(done));
        },
        answer);
    // A successful answer without a document counts as an empty one, which replaces the previous
    // overlay. The callback reports the fetch alone, so it gets true even if Apply refuses the
    // document.
    if (answer->Success) {
        Apply(answer->Version,
              answer->Document ? answer->Document : std::make_shared<DataContainers::GameServerData>());
    }
    if (callback) {
        callback(answer->Success);
    }
}

Engine::Task<> DynamicUpdateController::GetBundleDynamicTask(std::optional<std::int32_t> dynamicVersion,
                                                             Callback callback) {
    if (!_isEnabled) {
        co_return;
    }
    auto answer = std::make_shared<FetchAnswer<DataContainers::BundlesVersionsServerData>>();
    co_await Fetch<DataContainers::BundlesVersionsServerData>(
        [dynamicVersion](ConfigService& service,
                         ConfigService::ConfigCallback<DataContainers::BundlesVersionsServerData> done) {
            service.GetBundlesVersionConfig(ConfigIntegrityType::Partial, dynamicVersion, std::move(done));
        },
        answer);
    if (answer->Success) {
        // The version is recorded even when no loader exists to take the list. With a loader, a
        // missing document passes on an empty list.
        CurrentGameBundleVersion = answer->Version;
        if (BundleLoader* loader = BundleLoader::Instance()) {
            loader->BundleVersions(answer->Document ? answer->Document->BundlesVersions
                                                    : std::vector<DataContainers::PairBundleIdVersion>{});
        }
    }
    if (callback) {
        callback(answer->Success);
    }
}

void DynamicUpdateController::OnGameDynamicRecevied(std::int32_t build, ConfigIntegrityType integrity,
                                                    std::int32_t version, GameDocument document) {
    if (!IsOwnPartial(build, integrity)) {
        return;
    }
    // Reported before the fixed and enabled checks: on a fixed controller a push of version 7
    // raises ("game", "7", "downloaded") and stops there, otherwise "applied" follows if the
    // document is accepted.
    OnConfigOperation.Invoke("game", std::to_string(version), "downloaded");
    if (IsFixed || !_isEnabled) {
        return;
    }
    Apply(version, document ? std::move(document) : std::make_shared<DataContainers::GameServerData>());
}

// ---- LocalizationUpdateController ----

LocalizationUpdateController::LocalizationUpdateController()
    : _pushes(&ConfigService::OnDynamicLocalizationConfigReceived,
              {this, &LocalizationUpdateController::LocalizationConfigReceivedHandler}) {}

LocalizationUpdateController* LocalizationUpdateController::Instance() {
    return s_localization->Get();
}

void LocalizationUpdateController::Awake() {
    s_localization = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void LocalizationUpdateController::Start() {
    if (IsEnabled) {
        StartCoroutine(_pushes.Subscribe());
    }
}

void LocalizationUpdateController::OnDestroy() {
    _pushes.Withdraw();
    // As with the game controller, a newer instance keeps its place.
    if (s_localization->Get() == this) {
        s_localization = nullptr;
    }
}

void LocalizationUpdateController::Apply(std::int32_t version, LocalizationDocument document) {
    // Unlike the game document's version, this one is taken over before the texts are laid, and it
    // stays even when that step reports an error.
    _currentLocalizationVersion = version;
    // The document is kept even when the shipped language cannot be read again; that is logged here.
    const Engine::JsonStatus status =
        Localization::SetDynamic(document ? std::move(document) : std::make_shared<LocalizationsServerData>());
    if (!status) {
        KLogger::LogError("[LocalizationUpdateController] - The texts cannot be laid over the language: " +
                          status.Error());
    }
}

Engine::Task<> LocalizationUpdateController::GetLocalizationsDynamicTask(std::optional<std::int32_t> dynamicVersion,
                                                                         Callback OnSuccess) {
    // Calls back at once with true, so a caller waiting for the callback goes on; the game fetch
    // ends silently when disabled. Here a fixed controller does not fetch either.
    if (!IsEnabled || IsFixed) {
        if (OnSuccess) {
            OnSuccess(true);
        }
        co_return;
    }
    auto answer = std::make_shared<FetchAnswer<LocalizationsServerData>>();
    co_await Fetch<LocalizationsServerData>(
        [dynamicVersion](ConfigService& service, ConfigService::ConfigCallback<LocalizationsServerData> done) {
            service.GetLocalizationConfig(ConfigIntegrityType::Partial, dynamicVersion, std::move(done));
        },
        answer);
    if (answer->Success) {
        // A missing document is passed on as it is, because Apply puts an empty one in its place.
        Apply(answer->Version, answer->Document);
    }
    if (OnSuccess) {
        OnSuccess(answer->Success);
    }
}

void LocalizationUpdateController::LocalizationConfigReceivedHandler(std::int32_t build, ConfigIntegrityType integrity,
                                                                     std::int32_t version,
                                                                     LocalizationDocument document) {
    // A push that fails one of these tests is dropped whole: neither the texts nor the version
    // change, and it is not kept for later.
    if (IsOwnPartial(build, integrity) && IsEnabled && !IsFixed) {
        Apply(version, std::move(document));
    }
}

} // namespace VT
