/*
 * Checks how Telemetry gathers its sources into one set of observables, and how the connection
 * listeners and the push reconnector derive their state. The Telemetry tests attach static fakes,
 * write to their observables and read the result back from the component; one test follows a
 * latency map to a live test backend. The listener tests do the same with fakes for the push
 * client, the network manager, the connection monitor and the battle indicator. Components hold
 * plain pointers to most of these fakes, so a fake has to outlive its attachment.
 */
#include "app/Telemetry.h"
#include "app/ConnectionListeners.h"
#include "app/GameplayIndicator.h"
#include "app/test/AppFixture.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "backend/push/WebSocketReconnect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using C = ConnectionStatus;

// Each call makes a new shared map, and comparing two LatencyMap values compares pointers. Two
// maps with equal contents thus count as different values, and a test that expects a certain map
// keeps its pointer.
LatencyMap Map(std::map<std::string, std::int32_t> values) {
    return std::make_shared<const std::map<std::string, std::int32_t>>(std::move(values));
}

struct TelemetryTest : Testing::AppFixture {
    // The sources outlive the object, which goes after the test body.
    static inline Testing::FakeServicesHealthProbe services;
    // Being static, the fakes carry their values from one test to the next within a process. A
    // test that changes a value others rely on has to put it back.
    static inline Testing::FakeBuildInformationProbe build;
    static inline Testing::FakeInternetConnectionProbe internet;
    static inline Testing::FakeRegionsLatenciesProbe regions;
    static inline Testing::FakeServicesConnectionListener push;
    static inline Testing::FakeGameplayConnectionListener gameplay;

    Engine::GameObject& object = Engine::GameObject::Create("Environment");
    // Initialized after object, which it uses, because members are set up in the order of their
    // declaration. The component starts with no sources attached.
    Telemetry* telemetry = object.AddComponent<Telemetry>();

    // Only the counters start afresh for each test; the observables of the fakes keep what was
    // last written.
    TelemetryTest() { services.Probes = build.Probes = internet.Probes = regions.Probes = 0; }
    // Attaches the sources one at a time through their observables. The latency probe goes in
    // before the push listener, so its current map meets a Telemetry that has no push status yet.
    void AttachAll() {
        telemetry->ServicesHealthProbe.Value(&services);
        telemetry->BuildInformationProbe.Value(&build);
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->RegionsLatenciesProbe.Value(&regions);
        telemetry->ServicesConnectionListener.Value(&push);
        telemetry->GameplayConnectionListener.Value(&gameplay);
    }
    // The order is services, build, internet, regions, so {3, 3, 2, 3} means that the internet
    // probe was asked once less than the others.
    std::vector<int> Probes() const { return {services.Probes, build.Probes, internet.Probes, regions.Probes}; }
};

TEST_F(TelemetryTest, WithoutSourcesEveryStatusKeepsItsInitialValue) {
    EXPECT_EQ(telemetry->ServicesStatus().Value(), ServicesStatus::Online);
    EXPECT_EQ(telemetry->MaintenanceStartTime().Value(), "0001-01-01T00:00:00Z");
    EXPECT_EQ(telemetry->MaintenanceDurationSeconds().Value(), 0);
    EXPECT_EQ(telemetry->BuildStatus().Value(), BuildsStatus::Actual);
    EXPECT_EQ(telemetry->Environment().Value(), "");
    EXPECT_FALSE(telemetry->UseSandboxAnalytics().Value());
    EXPECT_EQ(telemetry->PptosVersion().Value(), 0);
    // The three share one type, so a single loop over their addresses checks them all.
    for (auto* status : {&telemetry->InternetConnectionStatus(), &telemetry->GameplayConnectionStatus(),
                         &telemetry->ServicesConnectionStatus()}) {
        EXPECT_EQ(status->Value(), C::No);
    }
    EXPECT_EQ(telemetry->RegionsLatenciesQuality().Value(), LatencyQuality::Optimal);
    EXPECT_EQ(telemetry->RegionsLatencies().Value(), nullptr);
    EXPECT_FALSE(telemetry->IsConnectionFine());
    // Longer than the probe period of about 5 s, so the timer comes round at least once with no
    // probe attached.
    Seconds(6);
    EXPECT_EQ(telemetry->ServicesStatus().Value(), ServicesStatus::Online) << "probing nothing changes nothing";
}

TEST_F(TelemetryTest, SourcesAreCopiedAtOnceAndTheirDetachValuesPushedWhenTheyGo) {
    // Written before AttachAll, so the checks that follow prove that attaching copies current
    // values without waiting for a change.
    services.StatusValue.Value(ServicesStatus::Maintenance);
    services.StartTime.Value("2030-01-01T00:00:00Z");
    services.Duration.Value(600);
    services.Reason.Value("upgrade");
    build.EnvironmentValue.Value("eu.example");
    build.Pptos.Value(5);
    internet.StatusValue.Value(C::Yes);
    AttachAll();
    EXPECT_EQ(telemetry->ServicesStatus().Value(), ServicesStatus::Maintenance);
    EXPECT_EQ(telemetry->MaintenanceReason().Value(), "upgrade");
    EXPECT_EQ(telemetry->Environment().Value(), "eu.example");
    EXPECT_TRUE(telemetry->UseSandboxAnalytics().Value());
    EXPECT_EQ(telemetry->PptosVersion().Value(), 5);
    // True during maintenance and with the push listener still at its starting No; further down,
    // removing the internet probe is what makes it false.
    EXPECT_TRUE(telemetry->IsConnectionFine());
    build.EnvironmentValue.Value("us.example");
    EXPECT_EQ(telemetry->Environment().Value(), "us.example") << "and followed";

    telemetry->ServicesHealthProbe.Value(nullptr);
    EXPECT_EQ(telemetry->ServicesStatus().Value(), ServicesStatus::Online);
    // The detach value is an empty string, not the year-one time that Telemetry shows before its
    // first source.
    EXPECT_EQ(telemetry->MaintenanceStartTime().Value(), "");
    EXPECT_EQ(telemetry->MaintenanceDurationSeconds().Value(), 0);
    EXPECT_EQ(telemetry->MaintenanceReason().Value(), "");
    telemetry->InternetConnectionProbe.Value(nullptr);
    EXPECT_FALSE(telemetry->IsConnectionFine());
    // The fake is still alive and publishes a change; were Telemetry still subscribed, the status
    // would turn to Broken.
    services.StatusValue.Value(ServicesStatus::Broken);
    EXPECT_EQ(telemetry->ServicesStatus().Value(), ServicesStatus::Online) << "no longer followed";

    // The build probe was never detached by hand, so the empty environment and the version falling
    // from 5 to 0 come from disabling alone.
    object.SetActive(false);
    EXPECT_EQ(telemetry->Environment().Value(), "") << "disabling detaches every source";
    EXPECT_EQ(telemetry->PptosVersion().Value(), 0);
    // The fakes are static, so the status and reason are put back for the tests that follow.
    services.StatusValue.Value(ServicesStatus::Online);
    services.Reason.Value("");
}

TEST_F(TelemetryTest, LatenciesAreTakenOnlyAsNewMapsWhileThePushConnectionIsUp) {
    // Published before attaching, so that only a copy made at attach time could bring it into
    // Telemetry.
    const LatencyMap held = Map({{"eu", 40}});
    regions.LatenciesValue.Value(held);
    AttachAll();
    EXPECT_EQ(telemetry->RegionsLatencies().Value(), nullptr) << "a map held at attach time is not copied";

    // Checking is not enough: the map published next is refused, although the quality that arrives
    // with it is taken.
    push.StatusValue.Value(C::Checking);
    regions.LatenciesValue.Value(Map({{"eu", 600}}));
    regions.QualityValue.Value(LatencyQuality::Prohibited);
    EXPECT_EQ(telemetry->RegionsLatencies().Value(), nullptr);
    EXPECT_EQ(telemetry->RegionsLatenciesQuality().Value(), LatencyQuality::Prohibited) << "the quality follows";

    push.StatusValue.Value(C::Yes);
    // Published only after the push status has become Yes, so it arrives as a new value while the
    // connection is up. The check below compares pointers and requires this very map.
    const LatencyMap measured = Map({{"eu", 43}});
    regions.LatenciesValue.Value(measured);
    EXPECT_EQ(telemetry->RegionsLatencies().Value(), measured);

    telemetry->RegionsLatenciesProbe.Value(nullptr);
    EXPECT_EQ(telemetry->RegionsLatencies().Value(), measured) << "detaching keeps the last map";
    EXPECT_EQ(telemetry->RegionsLatenciesQuality().Value(), LatencyQuality::Optimal);
    // Attaching again resets nothing: Telemetry still has the map it kept through the detach.
    telemetry->RegionsLatenciesProbe.Value(&regions);
    EXPECT_EQ(telemetry->RegionsLatencies().Value(), measured);
    // The push status goes down first, because Telemetry is still attached and would otherwise
    // receive the null map while the connection is up.
    push.StatusValue.Value(C::No);
    regions.LatenciesValue.Value(nullptr);
    regions.QualityValue.Value(LatencyQuality::Optimal);
}

TEST_F(TelemetryTest, EveryProbeIsAskedAtOnceThenEveryPeriodAndOnRegainedFocus) {
    // Attached while inactive, so the first count of 1 comes from enabling the object and from
    // nothing else.
    object.SetActive(false);
    AttachAll();
    object.SetActive(true);
    EXPECT_EQ(Probes(), (std::vector<int>{1, 1, 1, 1})) << "at once when enabled";
    Seconds(4.9);
    EXPECT_EQ(Probes(), (std::vector<int>{1, 1, 1, 1}));
    // Brings the total to 5.1 s. With no call at 4.9 s and one by now, the period lies between the
    // two.
    Seconds(0.2);
    EXPECT_EQ(Probes(), (std::vector<int>{2, 2, 2, 2}));
    Engine::Application::NotifyFocus(false);
    EXPECT_EQ(Probes(), (std::vector<int>{2, 2, 2, 2})) << "losing focus does nothing";
    // The fake does not count calls while this is set, so the internet count stays at 2 while the
    // others go to 3.
    internet.Probing.Value(true);
    Engine::Application::NotifyFocus(true);
    EXPECT_EQ(Probes(), (std::vector<int>{3, 3, 2, 3})) << "a probe still probing starts nothing";
    // Cleared because the fake is static and would otherwise stay busy in later tests.
    internet.Probing.Value(false);

    object.SetActive(false);
    // More than one full period, so a timer still running would have raised the counts.
    Seconds(6);
    EXPECT_EQ(Probes(), (std::vector<int>{3, 3, 2, 3})) << "disabled: no timer";
}

// The latency map goes to the backend through the registry's matchmaking service.
TEST_F(TelemetryTest, AnAcceptedMapIsPutToTheBackendAsOneObject) {
    TestBackend backend;
    ASSERT_TRUE(backend.Start());
    EnvironmentRoutes routes(backend);
    BackendSettings settings;
    settings.Client = std::make_shared<Engine::HttpClient>(
        runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    // Supplies the user id that is expected further down in the X-Profile-Id header.
    settings.CurrentUserId = [] { return std::string("player-1"); };
    auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
    registry->SetDefaultEndpoint(backend.Host());

    AttachAll();
    // Has to precede the map, since Telemetry takes a map only while the push status is Yes.
    push.StatusValue.Value(C::Yes);
    regions.LatenciesValue.Value(Map({{"eu", 43}, {"us", 127}}));
    // Bounded in real time, as the request travels over a real connection. If it never arrives,
    // the loop ends and the size check below fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (routes.Pings().empty() && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        std::this_thread::yield();
    }
    // Exactly one request for one published map, with both regions in a single object rather than
    // one request for each region.
    ASSERT_EQ(routes.Pings().size(), 1u);
    EXPECT_EQ(routes.Pings()[0], R"({"eu":43,"us":127})");
    const auto requests = backend.Requests();
    EXPECT_EQ(requests.back().Header("X-Profile-Id").value_or(""), "player-1");
    EXPECT_FALSE(requests.back().Header("X-Signature").has_value());
    // Undone in this order so that the null map is published with the push status down. The probe
    // is then detached, since the backend goes away with this body while the component lives on.
    push.StatusValue.Value(C::No);
    regions.LatenciesValue.Value(nullptr);
    telemetry->RegionsLatenciesProbe.Value(nullptr);
}

// ---- listeners ----

class FakePushClient final : public IWebSocketClient {
public:
    // The test moves this by hand; Open and Close do nothing, so the state never changes by
    // itself.
    ObservableValue<WebSocketClientState> StateValue{WebSocketClientState::None};
    IReadOnlyObservable<WebSocketClientState>& State() override { return StateValue; }
    void Open() override {}
    void Close() override {}
};

struct ListenerTest : Testing::AppFixture {
    Engine::GameObject& object = Engine::GameObject::Create("Environment");
};

TEST_F(ListenerTest, ThePushClientsStateBecomesTheServicesStatus) {
    FakePushClient client;
    auto* listener = object.AddComponent<ServicesConnectionListener>();
    // No is the value before any client was set; removing a client later gives Checking instead.
    EXPECT_EQ(listener->Status().Value(), C::No);
    listener->WebSocketClient.Value(&client);
    EXPECT_EQ(listener->Status().Value(), C::Checking) << "None";
    // Covers the states other than None, which was checked above. The row ends with Open so that
    // the client is removed while the status is Yes, which makes the change to Checking visible.
    const std::pair<WebSocketClientState, C> steps[] = {{WebSocketClientState::Connecting, C::Checking},
                                                        {WebSocketClientState::Open, C::Yes},
                                                        {WebSocketClientState::Closing, C::Checking},
                                                        {WebSocketClientState::Closed, C::No},
                                                        {WebSocketClientState::Open, C::Yes}};
    for (const auto& [state, status] : steps) {
        client.StateValue.Value(state);
        EXPECT_EQ(listener->Status().Value(), status);
    }
    listener->WebSocketClient.Value(nullptr);
    EXPECT_EQ(listener->Status().Value(), C::Checking) << "the client removed while open";
    // Closed would turn the status to No if the listener still followed the client. The client is
    // a local of this test, so it also has to be detached before the body ends.
    client.StateValue.Value(WebSocketClientState::Closed);
    EXPECT_EQ(listener->Status().Value(), C::Checking) << "no longer followed";
}

class FakeIndicator final : public IGameplayIndicator {
public:
    // A plain flag, not an observable: changing it tells nobody, and a listener has to read
    // BattleEnded again to notice.
    bool Ended = false;
    bool BattleEnded() const override { return Ended; }
};
class FakeMonitor final : public IConnectionMonitoring {
public:
    ObservableConnectionState StateValue{ConnectionState::Connected};
    IReadOnlyObservable<ConnectionState>& State() override { return StateValue; }
    // Returns a reference, so the null pointer it refers to is kept as a member. No connection
    // stands behind this monitor.
    const std::shared_ptr<Orvanta::Voidtide::Transport::INetworkConnection>& Connection() const override {
        return _connection;
    }
    bool Enabled() const override { return true; }
    void Enabled(bool /*value*/) override {}
    void Update(float /*deltaTime*/) override {}

private:
    std::shared_ptr<Orvanta::Voidtide::Transport::INetworkConnection> _connection;
};
class FakeManager final : public INetworkManager {
public:
    ObservableValue<MonitoringPtr> Monitor{nullptr};
    IReadOnlyObservable<MonitoringPtr>& ConnectionMonitoringOnClient() override { return Monitor; }
    const std::vector<MonitoringPtr>& ConnectionMonitoringOnServer() const override { return _none; }

private:
    // Stays empty and exists only to give the server-side accessor something to refer to.
    std::vector<MonitoringPtr> _none;
};

TEST_F(ListenerTest, TheMatchConnectionIsUpWhileMonitoredInABattleAndOnceTheBattleHasEnded) {
    FakeIndicator indicator;
    const auto monitor = std::make_shared<FakeMonitor>();
    FakeManager manager;
    auto* listener = object.AddComponent<GameplayConnectionListener>();
    listener->NetworkManager.Value(&manager);
    manager.Monitor.Value(monitor);
    // The monitor is connected, yet without an indicator there is no battle and the status stays
    // No.
    EXPECT_EQ(listener->Status().Value(), C::No) << "no battle";
    listener->GameplayIndicator.Value(&indicator);
    EXPECT_EQ(listener->Status().Value(), C::Yes) << "connected";
    monitor->StateValue.Value(ConnectionState::Undeterminate);
    EXPECT_EQ(listener->Status().Value(), C::Checking);
    // Even a lost connection reads as Yes here: while a battle is on, the listener tells an
    // undecided monitor from the rest, not a connected one from a lost one.
    monitor->StateValue.Value(ConnectionState::NotConnected);
    EXPECT_EQ(listener->Status().Value(), C::Yes) << "only an undecided monitor is Checking";
    manager.Monitor.Value(nullptr);
    EXPECT_EQ(listener->Status().Value(), C::No) << "no monitor";
    indicator.Ended = true;
    // Detached and attached again because Ended announces no change; attaching makes the listener
    // read the flag. There is no monitor at this point, so the Yes can come only from the ended
    // battle.
    listener->GameplayIndicator.Value(nullptr);
    listener->GameplayIndicator.Value(&indicator);
    EXPECT_EQ(listener->Status().Value(), C::Yes) << "the battle ended, whatever the monitor says";
    listener->GameplayIndicator.Value(nullptr);
    EXPECT_EQ(listener->Status().Value(), C::No) << "the battle scene left";
    manager.Monitor.Value(monitor);
    // Together with the indicator removed above, this leaves the listener without pointers to
    // locals of the test.
    listener->NetworkManager.Value(nullptr);
    monitor->StateValue.Value(ConnectionState::Undeterminate);
    EXPECT_EQ(listener->Status().Value(), C::No) << "no manager";
}

// A connection that only records what the client asks of it.
class SilentConnection final : public IWebSocketConnection {
public:
    // Closed from the start, and Connect raises no event, so the client gets no news from this
    // connection.
    WebSocketClientState State() const override { return WebSocketClientState::Closed; }
    void Connect() override {}
    void Close() override {}
    void SendText(std::string) override {}
};

TEST_F(ListenerTest, TheReconnectorIsSwitchedOffOnceWhenTheAccountIsTakenOver) {
    Engine::GameObject& clients = Engine::GameObject::Create("Clients");
    // The factory ignores the address and the events it is given, so no real socket is opened.
    auto* client = clients.AddComponent<WebSocketClient>(
        [](const std::string&, WebSocketConnectionEvents) { return std::make_unique<SilentConnection>(); });
    auto* handler = clients.AddComponent<WebSocketHandler>();
    auto* reconnect = clients.AddComponent<WebSocketReconnect>();
    // Added after the parts it works with. Nothing here links the components by hand; the checks
    // below show that they find each other on the shared object.
    auto* holder = clients.AddComponent<ClientsSingleton>();
    EXPECT_EQ(reconnect->WebSocketClient.Value(), client);
    EXPECT_EQ(ClientsSingleton::Instance(), holder);
    EXPECT_EQ(holder->WebSocketHandler(), handler);

    client->Open();
    Frames(2);
    client->Close();
    Frames(2);
    // Either state will do, as the connection does not confirm the close; what matters is that the
    // client is no longer open.
    ASSERT_TRUE(client->State().Value() == WebSocketClientState::Closed ||
                client->State().Value() == WebSocketClientState::Closing);
    // Handed straight to the handler, since the silent connection delivers no messages.
    handler->OnMessageReceived("", R"({"reason":"duplicate login"})");
    ASSERT_TRUE(handler->IsAuthorityLost().Value());
    EXPECT_FALSE(reconnect->enabled());
    // Authority is still lost at this point. The reconnector is enabled by hand and the holder
    // switched off and on, to see whether the holder acts again on the value it finds. It must
    // not, so the reconnector stays enabled.
    reconnect->setEnabled(true);
    holder->setEnabled(false);
    holder->setEnabled(true);
    EXPECT_TRUE(reconnect->enabled()) << "only the change to lost switches it off";
}

} // namespace
} // namespace VT
