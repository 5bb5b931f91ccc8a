/*
 * Checks which connection problems become "troubles" events and which are kept quiet. The tests
 * drive the sources directly: the request manager's answer signal, the internet and services
 * statuses behind the telemetry, and the signals of the battle transitions. Troubles then lists
 * what reached the hub, in order. The sources are set up before the observer, which gets a few
 * frames to bind to them.
 */
#include "analytics/observers/TroublesAnalyticsObserver.h"
#include "analytics/observers/test/ObserverFixture.h"

#include "app/RemoteBattleTransitions.h"
#include "app/StageTransitions.h"
#include "app/Telemetry.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Paths.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

// The internet probe, as the telemetry copies it.
class InternetProbe final : public IInternetConnectionProbe {
public:
    // Starts as working, so a test has to take the internet away itself.
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    // Does nothing, so the status changes only when a test assigns StatusValue.
    void Probe() override {}

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
};

// The observer bound to a hub, a request registry, the environment's telemetry and the stage machine.
struct TroublesAnalyticsObserverTest : Testing::ObserverFixture {
    // The telemetry receives the addresses of this probe and of the services connection, so both
    // are fixture members; as locals of SetUp they would be gone before the test body ran.
    InternetProbe internet;
    Testing::ServicesConnection services;

    void SetUp() override {
        ObserverFixture::SetUp();
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        Telemetry* telemetry = environment.AddComponent<Telemetry>();
        environment.AddComponent<EnvironmentSingleton>();
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->ServicesConnectionListener.Value(&services);
        ApplicationStageControllerSingleton::Initialize();
        ApplicationStageControllerSingleton::Instance();
        Engine::GameObject::Create("Observers").AddComponent<TroublesAnalyticsObserver>();
        Frames(3);
    }
    // Gives the trouble's name, followed by its value if there is one. The expected lists hold
    // bare names, so an unexpected value would fail the comparison too.
    std::vector<std::string> Troubles() const {
        std::vector<std::string> names;
        for (const Sdk::RecordedEvent& event : hub->Events()) {
            EXPECT_EQ(event.EventId, "troubles");
            names.push_back(event.Property("trouble_name") +
                            (event.Property("value").empty() ? "" : " " + event.Property("value")));
        }
        return names;
    }
};

TEST_F(TroublesAnalyticsObserverTest, RequestsWithoutAnswerSendOneNoInternetUntilAnAnswerComes) {
    RequestManager& requests = *ServiceManager::GetRequestManager();
    // The first false sends, the second is swallowed as part of the same outage, true ends the
    // outage, and the last false sends again: four signals, two events.
    for (bool answered : {false, false, true, false}) {
        requests.OnHasResponse.Invoke(answered);
    }
    EXPECT_EQ(Troubles(), (std::vector<std::string>{"no_internet", "no_internet"}));
}

TEST_F(TroublesAnalyticsObserverTest, ALostServicesConnectionIsAServerFailureOnlyWhileTheInternetWorks) {
    // The internet is up here, so the loss counts as the server's. The return to Yes sends
    // nothing, but it is needed so that the next No is a change.
    services.StatusValue.Value(ConnectionStatus::No);
    services.StatusValue.Value(ConnectionStatus::Yes);
    internet.StatusValue.Value(ConnectionStatus::No); // the internet goes: no_internet, and the drop is not ours
    services.StatusValue.Value(ConnectionStatus::No);
    services.StatusValue.Value(ConnectionStatus::Yes);
    // Both connections are back before the focus change, so the silence after the next drop can
    // come only from the return to the app and not from a missing internet.
    internet.StatusValue.Value(ConnectionStatus::Yes);
    Engine::Application::NotifyFocus(true); // the drop right after the return to the app is not reported
    services.StatusValue.Value(ConnectionStatus::No);
    EXPECT_EQ(Troubles(), (std::vector<std::string>{"server_failed", "no_internet"}));
}

TEST_F(TroublesAnalyticsObserverTest, MatchServerProblemsAreServerErrors) {
    ApplicationStageControllerSingleton& stages = *ApplicationStageControllerSingleton::Instance();
    // Failing to deploy has its own name, while failing to connect and being disconnected share
    // one. The shared name appears twice in a row, so repeats are not merged here as they are for
    // no_internet.
    stages.MainMenuToRemoteBattle()->OnServerFailToDeploy.Invoke();
    stages.MainMenuToRemoteBattle()->OnClientFailToConnect.Invoke();
    stages.RemoteBattleToMainMenu()->OnClientDisconnect.Invoke(Engine::NetworkError::Timeout, true);
    EXPECT_EQ(Troubles(),
              (std::vector<std::string>{"server_error", "server_error_cant_enter", "server_error_cant_enter"}));
}

} // namespace
} // namespace VT::AnalyticsClasses
