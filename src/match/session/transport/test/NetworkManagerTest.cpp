/*
 * Runs whole managers through connecting, playing and disconnecting on the simulated network and
 * compares what they raise, the state they report and the connection monitors they publish. A test
 * makes its managers, attaches a Recorder where it needs the events, waits for the prefabs to
 * load, starts the roles and then steps frames until a condition holds. Time moves with those
 * frames at 60 to the second, so frame counts here are durations: 600 frames are 10 s. The order
 * matters in two places: recorders subscribe before a role starts, and changes to the fixture's
 * config come before MakeManager, which hands it to the manager.
 */
#include "TransportTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "match/session/transport/ConnectionMonitoring.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace VT::Transport::Testing {
namespace {

using Orvanta::Voidtide::Transport::ConnectionMonitoring;
using Orvanta::Voidtide::Transport::ConnectionState;
using MonitoringPtr = INetworkManager::MonitoringPtr;

// What one manager raised, in order.
struct Recorder {
    // Server and client events share one list, so a test can compare their order across both sides
    // of a host. Server entries end in the connection id, client errors in the error code.
    std::vector<std::string> events;
    // Pairs of the state before and the state after, so a skipped or repeated transition shows.
    std::vector<std::tuple<NetworkManagerState, NetworkManagerState>> states;
    // Counts in both directions: publishing a monitor is one change and withdrawing it another.
    int clientMonitorChanges = 0;

    // The handlers capture this, so a copy of the recorder would stay empty while the manager kept
    // filling the first one. Created after the start, it could miss the step out of None and the
    // first connection.
    explicit Recorder(NetworkManager& manager) {
        manager.OnServerToClientConnectionEstablished.Subscribe(
            [this](const auto& c) { events.push_back("server up " + std::to_string(c->ConnectionId())); });
        manager.OnServerToClientConnectionLose.Subscribe(
            [this](const auto& c) { events.push_back("server lost " + std::to_string(c->ConnectionId())); });
        manager.OnClientToServerConnectionEstablished.Subscribe([this](const auto&) { events.push_back("client up"); });
        manager.OnClientToServerConnectionLose.Subscribe([this](const auto&) { events.push_back("client lost"); });
        manager.OnClientErrorOccured.Subscribe(
            [this](const auto&, int code) { events.push_back("client error " + std::to_string(code)); });
        manager.StateObservation().Subscribe([this](NetworkManager*, NetworkManagerState before,
                                                    NetworkManagerState after) { states.emplace_back(before, after); });
        manager.ConnectionMonitoringOnClient().SubscribeOnChanged(
            [this](const MonitoringPtr&, const MonitoringPtr&) { ++clientMonitorChanges; });
    }
};

struct NetworkManagerTest : TransportFixture {};

// One server and two clients. The server holds a monitor per client connection and none for a
// client of its own, while a client publishes exactly one. The starting order matters: a connects
// first and gets id 1, b gets id 2, and the later lookups at index 1 rely on it.
TEST_F(NetworkManagerTest, ADedicatedServerWatchesEachOfTwoClientsAndLetsALeavingOneGoOverThreeFrames) {
    NetworkManager& server = MakeManager("server");
    NetworkManager& a = MakeManager("a");
    NetworkManager& b = MakeManager("b");
    Recorder onServer(server);
    Recorder onA(a);
    // Setting the templates in MakeManager does not load them yet; that takes frames, which is why
    // the wait comes before the starts.
    EXPECT_FALSE(a.IsPrefabsLoaded());
    ASSERT_TRUE(RunUntil([&] { return server.IsPrefabsLoaded() && a.IsPrefabsLoaded() && b.IsPrefabsLoaded(); }, 10));
    EXPECT_EQ(a.playerPrefab, AvatarTemplate);
    EXPECT_TRUE(a.client().HasTemplate(OrbTemplate));

    ASSERT_TRUE(server.StartServer());
    ASSERT_TRUE(a.StartClient());
    ASSERT_TRUE(b.StartClient());
    // A local player on both clients means that the server has accepted them and the spawned
    // avatars have arrived. One more frame passes before the states are read.
    ASSERT_TRUE(RunUntil([&] { return a.client().LocalPlayer() && b.client().LocalPlayer(); }, 120));
    RunFrames(1);
    EXPECT_EQ(server.State(), NetworkManagerState::Server);
    EXPECT_EQ(a.State(), NetworkManagerState::Client);
    EXPECT_EQ(onServer.states, (std::vector<std::tuple<NetworkManagerState, NetworkManagerState>>{
                                   {NetworkManagerState::None, NetworkManagerState::Server}}));
    EXPECT_EQ(onA.states, (std::vector<std::tuple<NetworkManagerState, NetworkManagerState>>{
                              {NetworkManagerState::None, NetworkManagerState::Client}}));
    EXPECT_EQ(onServer.events, (std::vector<std::string>{"server up 1", "server up 2"}));
    EXPECT_EQ(onA.events, std::vector<std::string>{"client up"});
    ASSERT_EQ(server.ConnectionMonitoringOnServer().size(), 2u);
    // A dedicated server has no client side, so the published value stays null.
    EXPECT_EQ(server.ConnectionMonitoringOnClient().Value(), nullptr);
    ASSERT_NE(a.ConnectionMonitoringOnClient().Value(), nullptr);
    EXPECT_EQ(onA.clientMonitorChanges, 1);
    // The timeouts belong to the concrete class, not to the interface that the manager publishes,
    // hence the cast.
    auto* published = dynamic_cast<ConnectionMonitoring*>(a.ConnectionMonitoringOnClient().Value().get());
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->PotentialDisconnecTimeout, 5.0F);
    // With 5 against 2000 a quiet connection would be Undeterminate long before it became
    // NotConnected. The test with the silent server lowers this number to reach both within
    // seconds.
    EXPECT_EQ(published->SureDisconnectTimeout, 2000.0F) << "the configured number, taken as seconds";
    EXPECT_EQ(a.LastError(), Engine::NetworkError::Ok);

    // Live connections keep counting: a minute of play changes nothing.
    RunFrames(600);
    // The 600 frames are 10 s, twice the 5 s potential timeout, so a monitor that was not
    // refreshed by traffic would have left Connected by now.
    for (const MonitoringPtr& monitoring : server.ConnectionMonitoringOnServer()) {
        EXPECT_EQ(monitoring->State().Value(), ConnectionState::Connected);
    }
    EXPECT_EQ(a.ConnectionMonitoringOnClient().Value()->State().Value(), ConnectionState::Connected);

    // b leaves: its avatar hears it two frames before it is destroyed; its monitor goes at once (the
    // connection is down) or at the end of the routine at the latest.
    Engine::Ref<Engine::GameObject> bAvatar(&server.server().Connections()[1]->PlayerObject()->gameObject());
    // Held here so that the monitor can still be questioned after the server has dropped it from
    // its list.
    const MonitoringPtr bMonitor = server.ConnectionMonitoringOnServer()[1];
    b.StopClient();
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 60));
    // One round of notices from a single avatar: the root first, then the child that the fixture's
    // template hangs below it.
    EXPECT_EQ(heard, (std::vector<std::string>{"Avatar(Clone)", "AvatarChild"}));
    EXPECT_TRUE(bAvatar);
    // Counted from the frame of the notice: one frame later the avatar still exists and the loss
    // is not yet raised, two frames later the loss is raised, and three frames later the reference
    // is empty.
    RunFrames(1);
    EXPECT_TRUE(bAvatar);
    EXPECT_EQ(onServer.events.back(), "server up 2");
    RunFrames(1);
    EXPECT_EQ(onServer.events.back(), "server lost 2");
    RunFrames(1); // a destroyed object goes at the end of its frame
    EXPECT_FALSE(bAvatar);
    ASSERT_EQ(server.ConnectionMonitoringOnServer().size(), 1u);
    // The list has closed up, so index 0 must hold the monitor of the client that stayed.
    EXPECT_NE(server.ConnectionMonitoringOnServer()[0], bMonitor);
    // A dropped monitor is also switched off, which lets whoever still holds it notice that it has
    // to look for another.
    EXPECT_FALSE(bMonitor->Enabled());
    EXPECT_EQ(b.State(), NetworkManagerState::None);
}

// A host is server and client in one, so it publishes a client monitor and also has two server
// monitors: one for its own connection and one for the remote.
TEST_F(NetworkManagerTest, AHostWatchesItsOwnClientAndARemoteOneAndItsOwnNeverGoesQuiet) {
    NetworkManager& host = MakeManager("server");
    NetworkManager& remote = MakeManager("remote");
    Recorder onHost(host);
    ASSERT_TRUE(RunUntil([&] { return host.IsPrefabsLoaded() && remote.IsPrefabsLoaded(); }, 10));
    ASSERT_TRUE(host.StartHost());
    ASSERT_TRUE(remote.StartClient());
    ASSERT_TRUE(RunUntil([&] { return host.client().LocalPlayer() && remote.client().LocalPlayer(); }, 120));
    RunFrames(1);
    EXPECT_EQ(host.State(), NetworkManagerState::Host);
    EXPECT_EQ(remote.State(), NetworkManagerState::Client);
    ASSERT_NE(host.ConnectionMonitoringOnClient().Value(), nullptr);
    ASSERT_EQ(host.ConnectionMonitoringOnServer().size(), 2u);
    // Two "server up" entries and one "client up" make three. Their order is left open, so the
    // client entry is counted rather than compared by position.
    EXPECT_EQ(onHost.events.size(), 3u);
    EXPECT_EQ(std::count(onHost.events.begin(), onHost.events.end(), "client up"), 1);

    // The host's own connection counts as always connected, however long nothing arrives on it.
    RunFrames(60 * 40);
    // 60 * 40 frames are 40 s, eight times the 5 s potential timeout that a client's monitor
    // carries in the test above.
    EXPECT_EQ(host.ConnectionMonitoringOnClient().Value()->State().Value(), ConnectionState::Connected);
    for (const MonitoringPtr& monitoring : host.ConnectionMonitoringOnServer()) {
        EXPECT_EQ(monitoring->State().Value(), ConnectionState::Connected);
    }

    remote.StopClient();
    // The id is not compared, because the test does not fix which of the two connections came
    // first. Calling back() is valid from the start, as three events are already there.
    ASSERT_TRUE(RunUntil([&] { return onHost.events.back().starts_with("server lost"); }, 60));
    // The monitor that remains belongs to the host's own connection, which ends only with
    // StopHost.
    ASSERT_EQ(host.ConnectionMonitoringOnServer().size(), 1u);
    host.StopHost();
    RunFrames(1);
    EXPECT_EQ(host.State(), NetworkManagerState::None);
}

TEST_F(NetworkManagerTest, ASilentServerIsUndeterminateFirstAndAMonitorAtNotConnectedIsWithdrawnOnce) {
    // Set before the managers are made, since each takes the config on creation. The layer must
    // hold the silent connection for longer than the 7 s given to the monitor below, or
    // NotConnected would never be seen on a live connection.
    config.DisconnectTimeout = 10000;
    auto silent = std::make_shared<bool>(false);
    // The flag goes to the server's transport: once true, the server neither sends nor polls, and
    // the client hears nothing although it is working itself.
    NetworkManager& server = MakeManager("server", silent);
    NetworkManager& client = MakeManager("client");
    Recorder onClient(client);
    ASSERT_TRUE(RunUntil([&] { return client.IsPrefabsLoaded(); }, 10));
    ASSERT_TRUE(server.StartServer());
    ASSERT_TRUE(client.StartClient());
    ASSERT_TRUE(RunUntil([&] { return client.client().LocalPlayer() != nullptr; }, 120));
    const MonitoringPtr monitoring = client.ConnectionMonitoringOnClient().Value();
    ASSERT_NE(monitoring, nullptr);
    // Otherwise the monitor would take the configured number as seconds and not reach NotConnected
    // within this test. With 7 it passes through Undeterminate after 5 s and NotConnected after 7
    // s.
    dynamic_cast<ConnectionMonitoring&>(*monitoring).SureDisconnectTimeout = 7.0F;
    std::vector<ConnectionState> seen;
    monitoring->State().SubscribeOnChanged([&](ConnectionState, ConnectionState after) { seen.push_back(after); });

    *silent = true;
    // 295 frames are about 4.9 s, just short of the limit. The wait that follows allows 30 more,
    // up to about 5.4 s, so the change is pinned to a narrow window.
    RunFrames(60 * 5 - 5);
    EXPECT_TRUE(seen.empty()) << "5 s of silence are not enough";
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }, 30));
    EXPECT_EQ(seen, std::vector<ConnectionState>{ConnectionState::Undeterminate});
    // 180 frames are 3 s, enough for the 2 s that separate the two limits.
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }, 60 * 3));
    EXPECT_EQ(seen.back(), ConnectionState::NotConnected);
    EXPECT_EQ(client.ConnectionMonitoringOnClient().Value(), nullptr) << "emptied at once";
    EXPECT_FALSE(monitoring->Enabled());
    EXPECT_TRUE(client.client().IsConnected()) << "before the layer gives the connection up";
    // One change for the publication and one for the withdrawal at NotConnected.
    EXPECT_EQ(onClient.clientMonitorChanges, 2);

    ASSERT_TRUE(RunUntil([&] { return !client.client().Active(); }, 60 * 10));
    // The error is raised before the loss, so a handler of the loss can already rely on LastError.
    EXPECT_EQ(onClient.events, (std::vector<std::string>{"client up", "client error 5", "client lost"}));
    EXPECT_EQ(onClient.clientMonitorChanges, 2) << "the disconnect empties it again without a notice";
    EXPECT_EQ(client.LastError(), Engine::NetworkError::Timeout);
    RunFrames(1);
    EXPECT_EQ(client.State(), NetworkManagerState::None);
}

TEST_F(NetworkManagerTest, RefusingNewPlayersDisconnectsTheAskerAndSpawnsNothing) {
    NetworkManager& server = MakeManager("server");
    NetworkManager& client = MakeManager("client");
    Recorder onServer(server);
    ASSERT_TRUE(RunUntil([&] { return client.IsPrefabsLoaded(); }, 10));
    // Set before the server starts, so that the first connection already meets it.
    server.AcceptNewPlayers = false;
    ASSERT_TRUE(server.StartServer());
    ASSERT_TRUE(client.StartClient());
    // The refusal comes after the connection stands: the server first raises it as established and
    // then as lost, so two events mark the end of the exchange.
    ASSERT_TRUE(RunUntil([&] { return onServer.events.size() == 2; }, 120));
    EXPECT_EQ(onServer.events, (std::vector<std::string>{"server up 1", "server lost 1"}));
    EXPECT_TRUE(server.server().Objects().empty());
    EXPECT_TRUE(server.ConnectionMonitoringOnServer().empty());
    // No avatar was ever spawned, so none could hear that it was about to go.
    EXPECT_TRUE(heard.empty());
}

TEST_F(NetworkManagerTest, AServerSceneChangeIsRaisedAndLogged) {
    // Registered before the start, because the server looks for its online scene by this name. The
    // callback adds nothing to the scene.
    Engine::SceneManager::RegisterScene("Arena", -1, [](const Engine::Scene&) {});
    NetworkManager& server = MakeManager("server");
    std::vector<std::string> scenes;
    server.OnServerChangedScene.Subscribe([&](const std::string& scene) { scenes.push_back(scene); });
    server.onlineScene = "Arena";
    // The level is shared by the whole process, so the old value is kept for restoring.
    const Engine::LogLevel level = Engine::Log::MinimumLevel();
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
    Engine::LogCapture log;
    ASSERT_TRUE(server.StartServer());
    // The result is stored and asserted only after the level is back: a failing ASSERT returns
    // from the test at once and would leave the changed level to the tests that follow.
    const bool changed = RunUntil([&] { return !scenes.empty(); }, 20);
    Engine::Log::SetMinimumLevel(level);
    ASSERT_TRUE(changed);
    EXPECT_EQ(scenes, std::vector<std::string>{"Arena"});
    EXPECT_TRUE(log.Contains("Server Scene Changed - Arena"));
}

} // namespace
} // namespace VT::Transport::Testing
