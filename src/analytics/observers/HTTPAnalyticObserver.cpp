/*
 * Turns backend-side events into analytics reports. Start launches Bind, which waits for the hub,
 * the updater and the service registry in turn, then hangs the handlers on the collector, the clan
 * and config services and the updater. From then on the events drive everything: most handlers
 * check their input and look the hub up afresh, while the clan handlers go through AnalyticsUtils.
 * OnDestroy takes the handlers off again, but only from sources that still exist, which is why the
 * sources are remembered in fields.
 */
#include "analytics/observers/HTTPAnalyticObserver.h"

#include "menu/services/AnalyticsUtils.h"
#include "app/AnalyticsHub.h"
#include "app/ConfigService.h"
#include "app/DynamicUpdateController.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/services/ClanService.h"
#include "menu/shell/RegisteringPanelController.h"

#include <utility>

namespace VT::AnalyticsClasses {

// Works on the name of the window's game object by case-sensitive substring, so a name such as
// "CardInfoWindow2" still gives "collection". The tests run in order, so a name holding both
// "Store" and "CardInfoWindow" gives "shop". A name that matches nothing is reported as it is,
// which means that renaming a window object changes the reported value.
std::string HTTPAnalyticObserver::CurrentWindowName() {
    Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
    Engine::GameObject* window = registry ? Shell::WindowObject(registry->CurrentWindow()) : nullptr;
    if (!window) {
        return "battle";
    }
    const std::string& name = window->name();
    if (name.find("Store") != std::string::npos || name.find("CurrencyBuyWindow") != std::string::npos) {
        return "shop";
    }
    if (name.find("CardInfoWindow") != std::string::npos) {
        return "collection";
    }
    return name;
}

void HTTPAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void HTTPAnalyticObserver::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> HTTPAnalyticObserver::Bind() {
    // The three waits are passed one after another, and nothing is subscribed until the last has
    // ended. The code after them has no further suspension point, so OnDestroy finds either no
    // handlers or the full set.
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil dynamicUpdate([] { return DynamicUpdateController::Instance() != nullptr; });
    co_await dynamicUpdate;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;

    _collector = &Requests::RequestAnalyticCollector::Instance();
    _collector->StreamCurrencyChangeTrigger += {this, &HTTPAnalyticObserver::OnStreamCurrency};
    _collector->FinishMatchTrigger += {this, &HTTPAnalyticObserver::OnFinishMatch};
    _services = ServiceManager::Instance();
    _clanService = ServiceManager::GetService<Transport::ClanService>().Get();
    // A service may be absent from the registry. Its pointer then stays null, and OnDestroy tests
    // the same pointer before unsubscribing.
    if (_clanService) {
        _clanService->OnClanJoined += {this, &HTTPAnalyticObserver::OnClanJoined};
        _clanService->OnClanLeft += {this, &HTTPAnalyticObserver::OnClanLeft};
        _clanService->OnClanCreated += {this, &HTTPAnalyticObserver::OnClanCreated};
    }
    _configService = ServiceManager::GetService<ConfigService>().Get();
    if (_configService) {
        _configService->OnConfigOperation += {this, &HTTPAnalyticObserver::OnConfigOperation};
    }
    _dynamicUpdate = DynamicUpdateController::Instance();
    // The same handler listens to both the config service and the updater, so an operation raised
    // by either one ends in the same report.
    _dynamicUpdate->OnConfigOperation += {this, &HTTPAnalyticObserver::OnConfigOperation};
    _bound = true;
}

void HTTPAnalyticObserver::OnDestroy() {
    // If the object goes away while Bind is still waiting, _collector is null and there is nothing
    // to take off.
    if (!_bound) {
        return;
    }
    _bound = false;
    // A soft reset makes a new collector; the old one holds nothing of ours any more.
    if (_collector == &Requests::RequestAnalyticCollector::Instance()) {
        _collector->StreamCurrencyChangeTrigger -= {this, &HTTPAnalyticObserver::OnStreamCurrency};
        _collector->FinishMatchTrigger -= {this, &HTTPAnalyticObserver::OnFinishMatch};
    }
    // The service pointers are raw and cannot tell whether their target is alive. The registry
    // reference answers for them: once it reads null they must not be dereferenced, not even to
    // unsubscribe.
    if (_services.Get() != nullptr) {
        if (_clanService) {
            _clanService->OnClanJoined -= {this, &HTTPAnalyticObserver::OnClanJoined};
            _clanService->OnClanLeft -= {this, &HTTPAnalyticObserver::OnClanLeft};
            _clanService->OnClanCreated -= {this, &HTTPAnalyticObserver::OnClanCreated};
        }
        if (_configService) {
            _configService->OnConfigOperation -= {this, &HTTPAnalyticObserver::OnConfigOperation};
        }
    }
    // The updater is tracked by a reference of its own, so its handler comes off whether or not
    // the registry is still there.
    if (DynamicUpdateController* dynamicUpdate = _dynamicUpdate.Get()) {
        dynamicUpdate->OnConfigOperation -= {this, &HTTPAnalyticObserver::OnConfigOperation};
    }
}

void HTTPAnalyticObserver::OnStreamCurrency(const std::string& eventName,
                                            const Requests::AnalyticProperties& properties) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // The incoming properties are const, so the window is added to a copy. A window already named
    // by the sender is kept.
    Requests::AnalyticProperties completed = properties;
    // Absent, empty and null all read as empty text.
    if (completed.Text("window").empty()) {
        completed.Set("window", CurrentWindowName());
    }
    hub->LogEvent(IAnalyticsHub::KSTATS, eventName, completed);
}

void HTTPAnalyticObserver::OnFinishMatch(const std::string& eventName,
                                         const Requests::AnalyticProperties& properties) {
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, eventName, properties);
    }
}

void HTTPAnalyticObserver::OnClanJoined(std::shared_ptr<Models::ClanJoinResultModel> result) {
    // Only a result with status JOINED counts as a join; any other outcome is dropped. The clan is
    // tested too, because its Info is read next.
    if (result && result->Status == Models::ClanJoinStatus::JOINED && result->Clan) {
        AnalyticsUtils::LogClanEvent(result->Clan->Info, "join");
    }
}

void HTTPAnalyticObserver::OnClanLeft(std::shared_ptr<Models::ClanModel> clan) {
    if (clan) {
        AnalyticsUtils::LogClanEvent(clan->Info, "leave");
    }
}

void HTTPAnalyticObserver::OnClanCreated(std::shared_ptr<Models::ClanModel> clan) {
    if (clan) {
        AnalyticsUtils::LogClanEvent(clan->Info, "create");
    }
}

void HTTPAnalyticObserver::OnConfigOperation(const std::string& key, const std::string& version,
                                             const std::string& operation) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    // Operations on keys other than "game" are not reported.
    if (key != "game" || !hub) {
        return;
    }
    // The endpoint is read at the time of the report, and becomes empty text when the registry is
    // gone.
    ServiceManager* services = ServiceManager::Instance();
    hub->LogEvent(IAnalyticsHub::KSTATS, "dynamic_downloader",
                  AnalyticsProperties{{"name", version},
                                      {"download_type", std::string("data")},
                                      {"result", operation},
                                      {"download_domain", services ? services->DefaultEndpoint() : std::string()}});
}

} // namespace VT::AnalyticsClasses
