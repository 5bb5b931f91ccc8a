/*
 * Runs the environment's probes and connection listeners against a local HTTP backend and a UDP
 * echo peer, and reads the outcome from the telemetry they feed; smaller tests cover the status
 * models and the version label. In the large test the order matters: the service and UDP factories
 * go in first, the environment is assembled on an inactive object, and activating it starts the
 * work. Frames are then pumped until the probes are idle, and only after that are the results
 * read. The clients and the match indicator are created last, so the listeners are seen to follow
 * objects that come and go after them.
 */
#include "app/ConnectionListeners.h"
#include "app/EnvironmentProbes.h"
#include "app/GameplayIndicator.h"
#include "app/RegionsLatenciesProbe.h"
#include "app/StatusModels.h"
#include "app/Telemetry.h"
#include "app/TelemetryService.h"
#include "app/test/AppFixture.h"
#include "app/test/LoopbackUdp.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Text.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/TestBackend.h"
#include "testbackend/UdpEchoPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace VT {
namespace {

// Reports Closed whatever is asked of it, and its calls do nothing. A client built on it opens no
// socket, so the connection status checked below depends on nothing outside the test.
class Closed final : public IWebSocketConnection {
public:
    WebSocketClientState State() const override { return WebSocketClientState::Closed; }
    void Connect() override {}
    void Close() override {}
    void SendText(std::string) override {}
};

// The assembled environment object against the test backend: every probe reaches its route and every
// status reaches the telemetry.
struct EnvironmentSingletonTest : Testing::AppFixture {
    TestBackend backend;
    UdpEchoPeer echo;

    // Frames whose time follows the real clock, as the echoes and the requests take real time.
    bool Pump(const std::function<bool()>& done) {
        // A steady clock does not jump when the system time is changed, so neither the time limit
        // nor the length of a frame can be upset by it.
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            // The limit turns a probe that never finishes into a false result, which the caller
            // asserts, instead of a test that hangs. The condition is asked first, so one that
            // already holds costs no frame.
            if (now - start > std::chrono::seconds(30)) {
                return false;
            }
            // Each turn runs one frame that lasts as long as the real time since the previous
            // turn. The floor of a microsecond keeps the frame time above zero when two clock
            // readings are equal.
            runtime.RunFrames(1, std::max(1e-6, std::chrono::duration<double>(now - last).count()));
            last = now;
            // The loop never sleeps, so it offers the processor to other threads between frames.
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(EnvironmentSingletonTest, TheAssembledEnvironmentProbesTheBackendAndFollowsTheClients) {
    ASSERT_TRUE(backend.Start());
    EnvironmentRoutes routes(backend);
    ASSERT_TRUE(echo.Start());
    // The one node is named local and sits at the loopback address; the probe's region list below
    // uses the same name.
    routes.SetNodes({{"127.0.0.1", "local"}});
    ::setenv(TelemetryService::ContentHostSetting, backend.Host().c_str(), 1);
    ::setenv(TelemetryService::ConnectivityCheckSetting, backend.Url("/generate_204").c_str(), 1);
    // The factory is installed while both settings are in the process environment. They stay there
    // until the service manager exists and are then removed, so later tests in the same process do
    // not see them.
    InstallTelemetryServiceFactory();
    EnvironmentSingleton::SetUdpClientProviderFactory([] { return std::make_shared<Testing::LoopbackUdp>(); });
    BackendSettings settings;
    settings.Client = std::make_shared<Engine::HttpClient>(
        runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
    registry->SetDefaultEndpoint(backend.Host());
    ::unsetenv(TelemetryService::ContentHostSetting);
    ::unsetenv(TelemetryService::ConnectivityCheckSetting);

    Engine::GameObject& object = Engine::GameObject::Create("Environment");
    // Components on an inactive object do not wake, which leaves time to give the regions probe
    // its port and region list before the activation below sets it going.
    object.SetActive(false);
    EnvironmentSingleton& environment = EnvironmentSingleton::Assemble(object);
    auto* regions = object.GetComponent<RegionsLatenciesProbe>();
    regions->PingPort = echo.Port();
    regions->Regions = {"local"};
    object.SetActive(true);
    // Both factories are static and would outlive this test, so they are cleared as soon as the
    // objects that needed them exist.
    EnvironmentSingleton::SetUdpClientProviderFactory(nullptr);
    ServiceManager::SetServiceFactory(ServiceSlot::Telemetry, nullptr);
    ASSERT_EQ(EnvironmentSingleton::Instance(), &environment);
    Telemetry& telemetry = *environment.Telemetry();
    ASSERT_NE(environment.RegionsLatenciesProbe()->ClientProvider, nullptr);

    // The build probe must be idle and without errors, while for the other three being idle is
    // enough. An idle build probe with errors keeps the loop going until a later probe clears them
    // or the limit runs out. All conditions have to hold in the same turn.
    ASSERT_TRUE(Pump([&] {
        return environment.BuildInformationProbe()->LastProbeErrors().Value() == nullptr &&
               !environment.BuildInformationProbe()->IsProbingNow().Value() &&
               !environment.RegionsLatenciesProbe()->IsProbingNow().Value() &&
               !environment.InternetConnectionProbe()->IsProbingNow().Value() &&
               !environment.ServicesHealthProbe()->IsProbingNow().Value();
    }));
    EXPECT_EQ(telemetry.Environment().Value(), backend.Host());
    EXPECT_EQ(telemetry.BuildStatus().Value(), BuildsStatus::Actual);
    EXPECT_EQ(telemetry.PptosVersion().Value(), 1);
    EXPECT_TRUE(telemetry.UseSandboxAnalytics().Value());
    EXPECT_EQ(telemetry.ServicesStatus().Value(), ServicesStatus::Online);
    EXPECT_EQ(telemetry.InternetConnectionStatus().Value(), ConnectionStatus::Yes);
    EXPECT_EQ(telemetry.RegionsLatenciesQuality().Value(), LatencyQuality::Optimal);
    EXPECT_EQ(Testing::FirstError(*environment.RegionsLatenciesProbe()), "");
    // The quality above is already known while the latencies are still null, so the two are not
    // published under the same conditions.
    EXPECT_EQ(telemetry.RegionsLatencies().Value(), nullptr) << "measured while the push connection was down";
    // A lower bound, so further pings do not break the check.
    EXPECT_GE(echo.Received("127.0.0.1"), 5u);

    // The listeners follow the clients holder, the match indicator and the application holder.
    EXPECT_EQ(telemetry.ServicesConnectionStatus().Value(), ConnectionStatus::No);
    Engine::GameObject& clients = Engine::GameObject::Create("Clients");
    // The status leaves No as soon as a client is there, and becomes Checking even though the
    // connection made here would report Closed.
    auto* client = clients.AddComponent<WebSocketClient>(
        [](const std::string&, WebSocketConnectionEvents) { return std::make_unique<Closed>(); });
    // No frame runs between this line and the checks, so the listener has to take up the client at
    // the moment its holder is added.
    clients.AddComponent<ClientsSingleton>();
    EXPECT_EQ(environment.ServicesConnectionListener()->WebSocketClient.Value(), client);
    EXPECT_EQ(telemetry.ServicesConnectionStatus().Value(), ConnectionStatus::Checking);
    auto* indicator = Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
    // The indicator is published only when it starts, which takes a frame, unlike the clients
    // holder above.
    Frames(1);
    EXPECT_EQ(environment.GameplayConnectionListener()->GameplayIndicator.Value(), indicator);
    EXPECT_EQ(telemetry.GameplayConnectionStatus().Value(), ConnectionStatus::No) << "no match connection";
    indicator->MarkBattleEnded();
    Engine::Object::DestroyImmediate(&indicator->gameObject());
    // The destruction happens within the call, so the listener must have let go of the client by
    // the next line, without a frame.
    Engine::Object::DestroyImmediate(&clients);
    EXPECT_EQ(environment.ServicesConnectionListener()->WebSocketClient.Value(), nullptr);
    // The environment is switched off while the backend and the echo peer still exist, since they
    // are fixture members and go only after the test body.
    object.SetActive(false);
}

// ---- the status and build models ----

TEST(StatusModelsTest, AMissingVersionListIsEmptyAndSessionModelsAreReusedWhenTheListShrinks) {
    DataContainers::BuildsStatusData builds;
    builds.ActualPptosTextVersion = 2;
    BuildsStatusModel model;
    model.UpdateFrom(builds);
    EXPECT_TRUE(model.Versions().empty());
    EXPECT_EQ(model.ActualPptosTextVersion, 2);

    DataContainers::ConnectionInfoData info;
    info.IpAddress = "10.0.0.9";
    info.Port = 7777;
    // The session list is optional. This makes it present but empty, and the loop then fills it
    // with p0 to p4.
    info.MatchedPlayerSessionsData.emplace();
    for (int i = 0; i < 5; ++i) {
        DataContainers::PlayerSessionData session;
        session.PlayerId = "p" + std::to_string(i);
        info.MatchedPlayerSessionsData->push_back(session);
    }
    ConnectionInfoModel connection;
    connection.UpdateFrom(info);
    ASSERT_EQ(connection.MatchedPlayerSessions().size(), 5u);
    // Keeps hold of the first session model, so that after the list shrinks from five to three it
    // can be compared with the one then in first place. As it is the same object, it reads q0
    // after the refill.
    const auto first = connection.MatchedPlayerSessions()[0];
    info.MatchedPlayerSessionsData->resize(3);
    (*info.MatchedPlayerSessionsData)[0].PlayerId = "q0";
    connection.UpdateFrom(info);
    ASSERT_EQ(connection.MatchedPlayerSessions().size(), 3u);
    EXPECT_EQ(connection.MatchedPlayerSessions()[0], first) << "the same model, refilled";
    EXPECT_EQ(first->PlayerId, "q0");
    EXPECT_EQ(connection.IpAddress, "10.0.0.9");
    // An absent list must clear the models just as an empty one would, or the three old sessions
    // would stay.
    info.MatchedPlayerSessionsData.reset();
    connection.UpdateFrom(info);
    EXPECT_TRUE(connection.MatchedPlayerSessions().empty());
}

using BuildVersionTest = Testing::AppFixture;

TEST_F(BuildVersionTest, TheLabelShowsTheBuildNumber) {
    Engine::GameObject& object = Engine::GameObject::Create("Version");
    auto* label = object.AddComponent<Engine::Text>();
    object.AddComponent<BuildVersion>()->VersionLabel = label;
    // A component without a label has to get through the same frame without failing.
    Engine::GameObject::Create("Bare").AddComponent<BuildVersion>();
    Frames(1);
    // The expected number is written out, so it has to be changed here together with the build
    // number.
    EXPECT_EQ(label->text(), "2676");
}

} // namespace
} // namespace VT
