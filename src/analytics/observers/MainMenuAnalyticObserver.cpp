/*
 * Reports the completed launch once the start-up's transition into the main menu signals that its
 * initialization is done. Bind waits for the analytics hub, then subscribes to that transition and
 * remembers it for OnDestroy. Each completion asks the platform for the advertising identifier and
 * sends the event without waiting for the answer.
 */
#include "analytics/observers/MainMenuAnalyticObserver.h"

#include "analytics/hub/AnalyticsServices.h"
#include "app/AnalyticsHub.h"
#include "app/SessionStores.h"
#include "app/StageTransitions.h"
#include "core/util/KLogger.h"
#include "engine/core/QualitySettings.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "sdk/attribution/InstallAttribution.h"

#include <cstdint>

namespace VT::AnalyticsClasses {

void MainMenuAnalyticObserver::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> MainMenuAnalyticObserver::Bind() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    ApplicationStageControllerSingleton* stages = ApplicationStageControllerSingleton::Instance();
    VT::ReadyToMainMenu* transition = stages ? stages->ReadyToMainMenu() : nullptr;
    // Only the hub is waited for. If the stage holder or its transition is absent at this moment,
    // the observer stays unsubscribed for good.
    if (!transition) {
        co_return;
    }
    _transition = transition;
    transition->OnCompleteInitialization.Subscribe({this, &MainMenuAnalyticObserver::OnCompleteInitialization});
}

void MainMenuAnalyticObserver::OnDestroy() {
    // Empty when Bind gave up or was still waiting, in which case there is nothing to unsubscribe.
    if (VT::ReadyToMainMenu* transition = _transition.Get()) {
        transition->OnCompleteInitialization.Unsubscribe({this, &MainMenuAnalyticObserver::OnCompleteInitialization});
    }
    _transition = nullptr;
}

void MainMenuAnalyticObserver::RequestAdvertisingId() {
    // The answer may come after this observer is gone.
    Engine::Ref<MainMenuAnalyticObserver> self(this);
    const bool asked =
        Sdk::InstallAttribution::RequestAdvertisingId([self](const std::string& id, const std::string& error) {
            if (!error.empty()) {
                KLogger::LogErrorFormat("[AdIdRequest] got an error - {0}", error);
            }
            if (MainMenuAnalyticObserver* observer = self.Get()) {
                observer->_advertisingId = id;
            }
        });
    // A request can fail in two places: a false return is logged here, an error that comes with
    // the answer is logged in the callback.
    if (!asked) {
        KLogger::LogError("[AdIdRequest] Error!");
    }
}

void MainMenuAnalyticObserver::OnCompleteInitialization() {
    RequestAdvertisingId();
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // The advertising id is whatever has been stored by now and stays an empty value until an
    // answer has come; a later answer can appear only in the next launch event. The launch time is
    // in milliseconds, 12.5 seconds being sent as 12500.
    const AnalyticsProperties properties{
        {"status", std::string("finish")},
        {"device_id_vendor", AnalyticsDeviceIds::VendorId()},
        {"device_id_ad", _advertisingId ? Engine::Any(*_advertisingId) : Engine::Any()},
        {"os_version", Engine::SystemInfo::operatingSystem()},
        {"device_model", Engine::SystemInfo::deviceModel()},
        {"country", ModelCollection::Instance().GeoLocation.Country},
        {"launch_time", static_cast<std::int32_t>(Engine::Time::timeAsDouble() * 1000.0)}};
    hub->LogEvent(IAnalyticsHub::KSTATS, "launch", properties);
}

} // namespace VT::AnalyticsClasses
