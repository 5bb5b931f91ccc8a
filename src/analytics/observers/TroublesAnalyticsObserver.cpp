/*
 * Turns connection, service, build and battle-entry failures into "troubles" events, each with a
 * name and an optional value. Its sources are bound on two separate schedules. Stage transitions
 * are followed while the component is enabled, whereas telemetry and the request manager are bound
 * once by a coroutine and released on destruction. When a source is replaced, its handlers move to
 * the new object, and passing a null holder to the same methods detaches them.
 */
#include "analytics/observers/TroublesAnalyticsObserver.h"

#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/Matchmaking.h"
#include "app/RemoteBattleTransitions.h"
#include "app/StageTransitions.h"
#include "app/Telemetry.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "engine/tasks/WaitUntil.h"

namespace VT::AnalyticsClasses {

void TroublesAnalyticsObserver::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> TroublesAnalyticsObserver::Bind() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil environment([] { return EnvironmentSingleton::Instance() != nullptr; });
    co_await environment;
    // Set before the first subscription, so OnDestroy undoes the binding only if the coroutine got
    // this far.
    _bound = true;
    EnvironmentSingleton::InstanceObservation()
        .Subscribe({this, &TroublesAnalyticsObserver::OnEnvironmentChanged})
        .Flush({this, &TroublesAnalyticsObserver::OnEnvironmentChanged});
    // The service manager is kept beside the request manager so that OnDestroy can tell whether it
    // still exists before touching the request manager.
    _services = ServiceManager::Instance();
    _requests = ServiceManager::GetRequestManager();
    if (_requests) {
        _requests->OnHasResponse += {this, &TroublesAnalyticsObserver::OnHasResponse};
    }
}

// This does not wait for the hub: a trouble raised before the hub exists is dropped in Send.
void TroublesAnalyticsObserver::OnEnable() {
    ApplicationStageControllerSingleton::InstanceObservation()
        .Subscribe({this, &TroublesAnalyticsObserver::OnStagesChanged})
        .Flush({this, &TroublesAnalyticsObserver::OnStagesChanged});
}

void TroublesAnalyticsObserver::OnDisable() {
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &TroublesAnalyticsObserver::OnStagesChanged});
    // Ending the subscription to the holder leaves the handlers on the two transitions, so a null
    // holder is passed to take them off.
    OnStagesChanged(nullptr, nullptr, nullptr);
}

void TroublesAnalyticsObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &TroublesAnalyticsObserver::OnEnvironmentChanged});
    // A null holder makes the method drop its four telemetry handlers and follow nothing.
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
    if (_requests && _services.Get()) {
        _requests->OnHasResponse -= {this, &TroublesAnalyticsObserver::OnHasResponse};
    }
    _requests = nullptr;
}

// The same telemetry under a new holder keeps its handlers, as subscribing again would double the
// events. A null telemetry goes past that check so that the old one is still released.
void TroublesAnalyticsObserver::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                                     EnvironmentSingleton* newHolder) {
    Telemetry* telemetry = newHolder ? newHolder->Telemetry() : nullptr;
    if (telemetry && telemetry == _telemetry.Get()) {
        return;
    }
    if (Telemetry* old = _telemetry.Get()) {
        old->InternetConnectionStatus().UnsubscribeOnChanged({this, &TroublesAnalyticsObserver::OnInternetConnection});
        old->ServicesConnectionStatus().UnsubscribeOnChanged({this, &TroublesAnalyticsObserver::OnServicesConnection});
        old->ServicesStatus().UnsubscribeOnChanged({this, &TroublesAnalyticsObserver::OnServicesStatus});
        old->BuildStatus().UnsubscribeOnChanged({this, &TroublesAnalyticsObserver::OnBuildStatus});
    }
    _telemetry = telemetry;
    if (telemetry) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged({this, &TroublesAnalyticsObserver::OnInternetConnection});
        telemetry->ServicesConnectionStatus().SubscribeOnChanged({this, &TroublesAnalyticsObserver::OnServicesConnection});
        telemetry->ServicesStatus().SubscribeOnChanged({this, &TroublesAnalyticsObserver::OnServicesStatus});
        telemetry->BuildStatus().SubscribeOnChanged({this, &TroublesAnalyticsObserver::OnBuildStatus});
    }
}

// The two transitions are compared separately, so if only one is replaced the other keeps its
// single set of handlers. A missing holder makes both null and releases both.
void TroublesAnalyticsObserver::OnStagesChanged(Singleton<ApplicationStageControllerSingleton>*,
                                                ApplicationStageControllerSingleton*,
                                                ApplicationStageControllerSingleton* newHolder) {
    MainMenuToRemoteBattle* toBattle = newHolder ? newHolder->MainMenuToRemoteBattle() : nullptr;
    RemoteBattleToMainMenu* toMenu = newHolder ? newHolder->RemoteBattleToMainMenu() : nullptr;
    if (MainMenuToRemoteBattle* old = _toBattle.Get(); old && old != toBattle) {
        old->OnClientFailToConnect -= {this, &TroublesAnalyticsObserver::OnClientFailToConnect};
        old->OnServerFailToDeploy -= {this, &TroublesAnalyticsObserver::OnServerFailToDeploy};
    }
    if (RemoteBattleToMainMenu* old = _toMenu.Get(); old && old != toMenu) {
        old->OnClientDisconnect -= {this, &TroublesAnalyticsObserver::OnClientDisconnect};
    }
    if (toBattle && toBattle != _toBattle.Get()) {
        toBattle->OnClientFailToConnect += {this, &TroublesAnalyticsObserver::OnClientFailToConnect};
        toBattle->OnServerFailToDeploy += {this, &TroublesAnalyticsObserver::OnServerFailToDeploy};
    }
    if (toMenu && toMenu != _toMenu.Get()) {
        toMenu->OnClientDisconnect += {this, &TroublesAnalyticsObserver::OnClientDisconnect};
    }
    // Stored last, because the comparisons above need the transitions followed so far.
    _toBattle = toBattle;
    _toMenu = toMenu;
}

// Only the first failure after a success is reported: success, failure, failure, success, failure
// gives two events, not three.
void TroublesAnalyticsObserver::OnHasResponse(bool hasResponse) {
    if (!hasResponse && _lastResponseSuccessful) {
        Send("no_internet");
    }
    _lastResponseSuccessful = hasResponse;
}

// A No that follows any status other than Yes is not a loss of connection and is not reported.
void TroublesAnalyticsObserver::OnInternetConnection(ConnectionStatus oldStatus, ConnectionStatus newStatus) {
    if (oldStatus == ConnectionStatus::Yes && newStatus == ConnectionStatus::No) {
        Send("no_internet");
    }
}

void TroublesAnalyticsObserver::OnServicesConnection(ConnectionStatus, ConnectionStatus newStatus) {
    if (newStatus != ConnectionStatus::No) {
        return;
    }
    if (_focusJustRegained) {
        // The connection is rebuilt after every return to the app: that drop is no trouble.
        _focusJustRegained = false;
        return;
    }
    Telemetry* telemetry = _telemetry.Get();
    IInternetConnectionProbe* probe = telemetry ? telemetry->InternetConnectionProbe.Value() : nullptr;
    // The services are blamed only when the probe confirms that the internet works. With no
    // telemetry or no probe this can't be told, and nothing is sent.
    if (probe && probe->Status().Value() == ConnectionStatus::Yes) {
        Send("server_failed");
    }
}

// Each change to a status other than Online is reported, whatever the status was before.
void TroublesAnalyticsObserver::OnServicesStatus(ServicesStatus, ServicesStatus newStatus) {
    if (newStatus != ServicesStatus::Online) {
        Send("technical_pause");
    }
}

void TroublesAnalyticsObserver::OnBuildStatus(BuildsStatus, BuildsStatus newStatus) {
    if (newStatus == BuildsStatus::Outdated) {
        Send("update_required");
    }
}

void TroublesAnalyticsObserver::OnClientFailToConnect() {
    CantEnter();
}

// Unlike the entry failures, this trouble is sent without a match address.
void TroublesAnalyticsObserver::OnServerFailToDeploy() {
    Send("server_error");
}

// A disconnect is reported under the same name as a failed connection; the network error and the
// flag are not passed on.
void TroublesAnalyticsObserver::OnClientDisconnect(Engine::NetworkError, bool) {
    CantEnter();
}

void TroublesAnalyticsObserver::CantEnter() {
    // Without a match kept for reconnection there is no address to name.
    Application* application = Application::Instance();
    // A missing application is treated like a missing match, and the value is then an empty
    // string.
    const auto& match = application ? application->MatchForReconnect : nullptr;
    Send("server_error_cant_enter", match ? match->IpAddress : std::string());
}

// The hub is looked up for each event, so a replaced hub is picked up without rebinding.
void TroublesAnalyticsObserver::Send(const std::string& trouble, const std::string& value) {
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "troubles", AnalyticsProperties{{"trouble_name", trouble}, {"value", value}});
    }
}

} // namespace VT::AnalyticsClasses
