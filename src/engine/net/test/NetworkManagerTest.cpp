/*
 * Runs several network managers in one process on the fixture's frame loop and checks what each
 * one's callbacks record, in which order, and what objects result. MakeManager builds a manager
 * from the fixture's current settings; a test then starts it as server, host or client and
 * advances frames until a condition holds. The cases cover players, a host sharing objects with
 * its own client, refused and timed-out connections, a full server, and scene changes seen from
 * either side. Tests that need a peer to fall silent or a server to turn a client away use a
 * simulated network in place of the fixture's default one.
 */
#include "NetObjectTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/transport/SimulatedTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

// Matches the whole recorded text, argument included: "OnClientDisconnect Ok" does not match
// "OnClientDisconnect Timeout".
bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::size_t CountOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

struct NetworkManagerTest : ObjectsFixture {
    // Takes config as it stands at the call, so a test that changes a limit or time-out must do so
    // first. Without a factory the manager gets its transports from the fixture's network.
    RecordingManager& MakeManager(const std::string& name, NetworkManager::TransportFactory factory = {}) {
        GameObject& object = GameObject::Create(name);
        // The managers must outlive the scene changes that some tests make; an ordinary object
        // would go with the scene it was created in.
        Object::DontDestroyOnLoad(&object);
        auto* manager = object.AddComponent<RecordingManager>();
        manager->playerPrefab = UnitTemplate;
        manager->connectionConfig = config;
        manager->transportFactory =
            factory ? std::move(factory) : [this](const ConnectionConfig& c) { return network.CreateTransport(c); };
        // A client needs the templates registered to build its copies of the objects a server
        // spawns.
        RegisterTestTemplates(manager->client());
        return *manager;
    }
};

TEST_F(NetworkManagerTest, AServerGivesEachClientAPlayerFromThePlayerTemplate) {
    RecordingManager& host = MakeManager("Server");
    ASSERT_TRUE(host.StartServer());
    // Starting a server that already runs is refused.
    EXPECT_FALSE(host.StartServer());
    RecordingManager& a = MakeManager("A");
    RecordingManager& b = MakeManager("B");
    ASSERT_TRUE(a.StartClient());
    ASSERT_TRUE(b.StartClient());
    // Waits for both players, since each client gets its own at its own time. Twenty frames are a
    // third of a second on the manual clock.
    ASSERT_TRUE(RunUntil([&] { return a.client().LocalPlayer() && b.client().LocalPlayer(); }, 20));

    // Both clients' requests are recorded with the same text, so they are counted rather than
    // looked up.
    EXPECT_EQ(CountOf(host.calls, "OnServerAddPlayer 0"), 2u);
    EXPECT_TRUE(Has(host.calls, "OnServerConnect 1"));
    EXPECT_TRUE(Has(host.calls, "OnServerConnect 2"));
    EXPECT_EQ(a.calls, std::vector<std::string>{"OnClientConnect"});
    ASSERT_EQ(host.server().Connections().size(), 2u);
    for (const auto& connection : host.server().Connections()) {
        EXPECT_NE(connection->PlayerObject(), nullptr);
    }
    // Net ids are shared by all peers, so the id B knows its player by also finds A's copy of it,
    // which must not count as A's local player.
    std::uint32_t playerB = b.client().LocalPlayer()->netId();
    NetworkIdentity* bSeenByA = a.client().FindIdentity(playerB);
    ASSERT_NE(bSeenByA, nullptr);
    EXPECT_FALSE(bSeenByA->isLocalPlayer());
    EXPECT_TRUE(host.isNetworkActive());
    EXPECT_TRUE(a.IsClientConnected());

    // Custom messages on each channel, through the managers' server and client.
    std::map<std::uint8_t, int> byChannel;
    // The payload is empty, so the channel is all that tells the messages apart. One message from
    // each of two clients makes two per channel.
    host.server().RegisterHandler(1500, [&](NetworkMessage& m) { ++byChannel[m.Channel]; });
    for (std::uint8_t channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(a.client().Send(1500, std::span<const std::uint8_t>{}, channel), NetworkError::Ok);
        EXPECT_EQ(b.client().Send(1500, std::span<const std::uint8_t>{}, channel), NetworkError::Ok);
    }
    RunFrames(2);
    EXPECT_EQ(byChannel, (std::map<std::uint8_t, int>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(NetworkManagerTest, AHostsOwnClientIsLocalClientAndSharesTheServersObjects) {
    RecordingManager& host = MakeManager("Host");
    ASSERT_TRUE(host.StartHost());
    RecordingManager& remote = MakeManager("Remote");
    ASSERT_TRUE(remote.StartClient());
    ASSERT_TRUE(RunUntil([&] { return host.client().LocalPlayer() && remote.client().LocalPlayer(); }, 20));

    EXPECT_TRUE(host.client().IsLocalClient());
    EXPECT_TRUE(host.server().HasLocalClient());
    EXPECT_EQ(host.client().Connection()->Address(), "localClient");
    // On the server, the host's own client keeps the local name; the remote one is told apart.
    std::vector<std::string> addresses;
    for (const auto& connection : host.server().Connections()) {
        addresses.push_back(connection->Address());
    }
    EXPECT_EQ(std::count(addresses.begin(), addresses.end(), "localClient"), 1) << addresses.size();
    EXPECT_EQ(addresses.size(), 2U);
    NetworkIdentity* hostPlayer = host.client().LocalPlayer();
    // The same pointer on both sides: the host's client uses the server's object itself, not a
    // copy of it.
    EXPECT_EQ(host.server().FindIdentity(hostPlayer->netId()), hostPlayer);
    EXPECT_TRUE(hostPlayer->isServer());
    EXPECT_TRUE(hostPlayer->isLocalPlayer());
    EXPECT_TRUE(hostPlayer->hasAuthority());
    NetworkIdentity* remotePlayerOnHost = host.client().FindIdentity(remote.client().LocalPlayer()->netId());
    ASSERT_NE(remotePlayerOnHost, nullptr);
    EXPECT_FALSE(remotePlayerOnHost->isLocalPlayer());
    EXPECT_FALSE(remotePlayerOnHost->hasAuthority()) << "the remote client has authority over its player";
    auto* hostUnit = hostPlayer->GetComponent<TestUnit>();
    hostUnit->Health = 5;
    // The hook has run by the time the assignment returns, before any frame. The remote copy gets
    // the value over the network, hence the frames that follow.
    EXPECT_EQ(hostUnit->log.back(), "Health hook 5 (was 100)");
    RunFrames(3);
    EXPECT_EQ(CopyOf<TestUnit>(remote.client(), hostPlayer->netId())->Health.Get(), 5);

    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> remoteCopy(remote.client().FindLocalObject(hostPlayer->netId()));
    host.StopHost();
    EXPECT_FALSE(host.isNetworkActive());
    // An orderly stop reaches the remote client as a disconnect with Ok and no error callback,
    // unlike a time-out.
    ASSERT_TRUE(RunUntil([&] { return Has(remote.calls, "OnClientDisconnect Ok"); }, 10));
    EXPECT_FALSE(Has(remote.calls, "OnClientError Ok"));
    EXPECT_FALSE(remote.client().Active());
    // Gives the destruction a frame to take effect before the Ref is tested.
    RunFrames(1);
    EXPECT_FALSE(remoteCopy) << "a stopped client's copies are destroyed";
}

TEST_F(NetworkManagerTest, OverriddenCallbacksDecideAndMayCallTheBase) {
    RecordingManager& host = MakeManager("Server");
    // Set before the server starts, so that it already holds for the first request for a player.
    host.acceptNewPlayers = false;
    ASSERT_TRUE(host.StartServer());
    RecordingManager& client = MakeManager("Client");
    ASSERT_TRUE(client.StartClient());
    ASSERT_TRUE(RunUntil([&] { return Has(client.calls, "OnClientDisconnect Ok"); }, 20));
    // The connection itself is accepted; the refusal comes when the client asks for a player. The
    // server then ends the connection with Ok and no object is spawned.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"OnServerConnect 1", "OnServerAddPlayer 0", "OnServerDisconnect Ok"}));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"OnClientConnect", "OnClientDisconnect Ok"}));
    EXPECT_TRUE(host.server().Objects().empty());
    EXPECT_FALSE(client.client().Active());
}

TEST_F(NetworkManagerTest, SilentPeersTimeOutOnBothSidesAndACleanLeaveIsNoError) {
    SimulatedNetwork simulated(clock, {0.0, 0.0, 0.02, 0.0}, 3);
    // Must run out within the 120 frames, two seconds of clock time, that the test waits for it
    // below.
    config.DisconnectTimeout = 1000;
    RecordingManager& host =
        MakeManager("Server", [&](const ConnectionConfig& c) { return simulated.CreateTransport("server", c); });
    ASSERT_TRUE(host.StartServer());
    // The flag is shared with the transport, so the test can still pause the client after its
    // manager has taken the transport over.
    auto paused = std::make_shared<bool>(false);
    RecordingManager& frozen = MakeManager("Frozen", [&](const ConnectionConfig& c) {
        return std::make_unique<PausableTransport>(simulated.CreateTransport("frozen", c), paused);
    });
    RecordingManager& staying =
        MakeManager("Staying", [&](const ConnectionConfig& c) { return simulated.CreateTransport("staying", c); });
    for (RecordingManager* client : {&frozen, &staying}) {
        // The name under which the server's transport was created on the simulated network.
        client->networkAddress = "server";
        ASSERT_TRUE(client->StartClient());
    }
    ASSERT_TRUE(RunUntil([&] { return frozen.client().LocalPlayer() && staying.client().LocalPlayer(); }, 60));
    std::uint32_t frozenPlayer = frozen.client().LocalPlayer()->netId();
    // Watches the other client's copy, to show that the removal of the silent player reaches the
    // remaining clients and not just the server.
    Ref<GameObject> frozenPlayerOnStaying(staying.client().FindLocalObject(frozenPlayer));
    ASSERT_TRUE(frozenPlayerOnStaying);

    *paused = true;
    ASSERT_TRUE(RunUntil([&] { return Has(host.calls, "OnServerDisconnect Timeout"); }, 120));
    // Were the error missing, find would return the end, which is not before the disconnect, so
    // the comparison below would fail in that case too.
    auto errorAt = std::find(host.calls.begin(), host.calls.end(), "OnServerError Timeout");
    auto disconnectAt = std::find(host.calls.begin(), host.calls.end(), "OnServerDisconnect Timeout");
    EXPECT_LT(errorAt, disconnectAt) << "the error comes first";
    ASSERT_TRUE(RunUntil([&] { return !frozenPlayerOnStaying; }, 10)) << "the base handling removed the player";

    *paused = false;
    // Once its transport runs again, the frozen client must find for itself that the connection is
    // lost. It reports Timeout, like the server, and drops its objects.
    ASSERT_TRUE(RunUntil([&] { return Has(frozen.calls, "OnClientDisconnect Timeout"); }, 200));
    EXPECT_TRUE(Has(frozen.calls, "OnClientError Timeout"));
    EXPECT_FALSE(frozen.client().Active());
    EXPECT_TRUE(frozen.client().Objects().empty());

    // The frozen client has already left a Timeout error in the record, so the clean leave is
    // checked by an unchanged count.
    std::size_t errorsBefore = CountOf(host.calls, "OnServerError Timeout");
    staying.StopClient();
    ASSERT_TRUE(RunUntil([&] { return Has(host.calls, "OnServerDisconnect Ok"); }, 60));
    EXPECT_EQ(CountOf(host.calls, "OnServerError Timeout"), errorsBefore);
    // One player went with the time-out and the other with the clean leave, so nothing may remain.
    EXPECT_TRUE(host.server().Objects().empty());
}

// A client past the server's connection limit is told the server is full: it reports that as its error and
// logs it, long before a connect time-out would have said anything.
TEST_F(NetworkManagerTest, AClientPastTheConnectionLimitIsToldTheServerIsFull) {
    SimulatedNetwork simulated(clock, {0.0, 0.0, 0.02, 0.0}, 3);
    // Both settings must be in place before MakeManager hands config to the server.
    config.MaxConnections = 1;
    config.DisconnectTimeout = 10000;
    RecordingManager& host =
        MakeManager("Server", [&](const ConnectionConfig& c) { return simulated.CreateTransport("server", c); });
    ASSERT_TRUE(host.StartServer());
    RecordingManager& first =
        MakeManager("First", [&](const ConnectionConfig& c) { return simulated.CreateTransport("first", c); });
    first.networkAddress = "server";
    ASSERT_TRUE(first.StartClient());
    // The first client must hold the single slot before the late one starts, or which of them is
    // refused would depend on timing.
    ASSERT_TRUE(RunUntil([&] { return first.client().LocalPlayer() != nullptr; }, 60));

    LogCapture log;
    RecordingManager& late =
        MakeManager("Late", [&](const ConnectionConfig& c) { return simulated.CreateTransport("late", c); });
    late.networkAddress = "server";
    ASSERT_TRUE(late.StartClient());
    // Thirty frames are half a second, so the disconnect has to come from the server's answer and
    // not from a time-out.
    ASSERT_TRUE(RunUntil([&] { return Has(late.calls, "OnClientDisconnect Full"); }, 30));
    EXPECT_TRUE(Has(late.calls, "OnClientError Full"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Client] disconnected from the server: full"));
    // The late client was never connected, so it reports an error and a disconnect with no connect
    // before them.
    EXPECT_FALSE(Has(late.calls, "OnClientConnect"));
    EXPECT_TRUE(first.client().IsConnected()) << "the client that holds the slot keeps it";
    EXPECT_EQ(host.server().Connections().size(), 1u);
}

TEST_F(NetworkManagerTest, AHostsSceneChangeSpawnsTheSceneAndLateClientsAreToldIt) {
    // The callback builds the scene's contents at each load, so a second load makes a new gate
    // with the same scene id 3. The tests find the gate by that id.
    SceneManager::RegisterScene("Arena", -1, [](const Scene&) {
        GameObject& gate = GameObject::Create("Gate");
        gate.AddComponent<NetworkIdentity>()->SetSceneId(3);
        gate.AddComponent<TestUnit>();
    });
    RecordingManager& host = MakeManager("Host");
    host.onlineScene = "Arena";
    // There is no load to report until a scene change has begun.
    EXPECT_EQ(host.networkSceneLoad(), nullptr);
    ASSERT_TRUE(host.StartHost());
    // Holding the shared pointer keeps this operation available, so that its completion can be
    // checked after the load.
    const std::shared_ptr<AsyncOperation> load = host.networkSceneLoad();
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->isDone()) << "the networked scene loads on a later frame";
    ASSERT_TRUE(RunUntil([&] { return host.client().LocalPlayer() != nullptr; }, 20));
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(host.networkSceneName(), "Arena");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    // The scene comes first: the host's own client connects after the load has finished, so its
    // player is created in the new scene.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"OnServerSceneChanged Arena", "OnServerConnect 1",
                                                    "OnClientConnect", "OnServerAddPlayer 0"}));
    // Searches anew at each call, since a scene change replaces the identity and an earlier
    // pointer would dangle. The return type is spelled out because the two returns, a pointer and
    // nullptr, would not deduce to one type.
    auto sceneObject = [&]() -> NetworkIdentity* {
        for (NetworkIdentity* identity : host.server().Objects()) {
            if (identity->sceneId() == 3) {
                return identity;
            }
        }
        return nullptr;
    };
    ASSERT_NE(sceneObject(), nullptr);
    EXPECT_TRUE(sceneObject()->isClient()) << "the host's client shares the scene object";

    // A change of scene while running: the old scene's objects (the player too) go, the new ones are
    // spawned, and the host's client becomes ready again and asks for a new player.
    std::uint32_t oldGate = sceneObject()->netId();
    std::uint32_t oldPlayer = host.client().LocalPlayer()->netId();
    // Cleared so that the list compared below holds just the second change.
    host.calls.clear();
    host.ServerChangeScene("Arena");
    // The old player may still be there when the wait begins, so LocalPlayer alone could end it at
    // once. The new request for a player must have been recorded too.
    ASSERT_TRUE(RunUntil([&] { return Has(host.calls, "OnServerAddPlayer 0") && host.client().LocalPlayer(); }, 20));
    // No connect callbacks this time: the connection outlives the change of scene. The client is
    // now told of the change, which it was not at start-up, when it connected after the load.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"OnServerSceneChanged Arena", "OnClientSceneChanged", "OnServerAddPlayer 0"}));
    ASSERT_NE(sceneObject(), nullptr);
    // The gate has the same scene id but is a new object and gets a new net id, so an id kept from
    // before the change no longer leads to it.
    EXPECT_NE(sceneObject()->netId(), oldGate);
    EXPECT_TRUE(sceneObject()->isClient());
    EXPECT_NE(host.client().LocalPlayer()->netId(), oldPlayer);
    EXPECT_EQ(host.server().FindIdentity(oldPlayer), nullptr);

    // A client arriving later is told the scene first.
    clients.push_back(std::make_unique<NetworkClient>());
    // The fixture's update loop reads frozen at the index of each client, so a client added by
    // hand needs its entry as well.
    frozen.push_back(false);
    NetworkClient& late = *clients.back();
    std::vector<std::string> scenes;
    // Set before Connect, so that the scene message cannot arrive without a handler.
    late.SetSceneHandler([&](const auto&, const std::string& scene) { scenes.push_back(scene); });
    ASSERT_EQ(late.Connect(network.CreateTransport(config), "localhost", host.networkPort), NetworkError::Ok);
    RunFrames(3);
    EXPECT_EQ(scenes, std::vector<std::string>{"Arena"});
}

// A scene registered with a path may be named by it: the change still completes and its objects spawn.
TEST_F(NetworkManagerTest, AHostsSceneNamedByItsPathSpawnsItsObjects) {
    // Registered under the name "Ring" with the path "Levels/Ring"; the host below uses the path.
    SceneManager::RegisterScene(
        "Ring", -1,
        [](const Scene&) {
            GameObject& gate = GameObject::Create("Gate");
            gate.AddComponent<NetworkIdentity>()->SetSceneId(3);
            gate.AddComponent<TestUnit>();
        },
        "Levels/Ring");
    RecordingManager& host = MakeManager("Host");
    host.onlineScene = "Levels/Ring";
    ASSERT_TRUE(host.StartHost());
    ASSERT_TRUE(RunUntil([&] { return host.client().LocalPlayer() != nullptr; }, 20));
    // The callback receives the scene as the host named it, by path, and not the registered short
    // name.
    EXPECT_TRUE(Has(host.calls, "OnServerSceneChanged Levels/Ring"));
    bool spawned = false;
    // Finding the gate among the server's objects shows that it was spawned, not merely created by
    // the load.
    for (NetworkIdentity* identity : host.server().Objects()) {
        spawned = spawned || identity->sceneId() == 3;
    }
    EXPECT_TRUE(spawned);
}

// The client side of a scene change: a manager told the scene loads it, then becomes ready and asks for its
// player. (The server here is the fixture's bare one, so the one scene of the process is the client's.)
TEST_F(NetworkManagerTest, AClientLoadsTheServersSceneThenBecomesReady) {
    SceneManager::RegisterScene("Field", -1, [](const Scene&) {
        GameObject& gate = GameObject::Create("Gate");
        gate.AddComponent<NetworkIdentity>()->SetSceneId(3);
        gate.AddComponent<TestUnit>();
    });
    StartServer();
    std::vector<std::int16_t> asked;
    // Records each request instead of spawning a player, so the wait below ends on the request
    // itself.
    server.SetAddPlayerHandler([&](const auto&, std::int16_t id) { asked.push_back(id); });
    // The bare server has no manager to announce a scene, so the message is written by hand as
    // soon as a client connects.
    server.SetConnectedHandler([&](const auto& connection) {
        NetworkWriter scene;
        scene.StartMessage(MessageTypes::Scene);
        scene.WriteString("Field");
        scene.FinishMessage();
        connection->SendWriter(scene);
    });
    RecordingManager& client = MakeManager("Client");
    client.onlineScene = "Field";
    ASSERT_TRUE(client.StartClient());
    ASSERT_TRUE(RunUntil([&] { return !asked.empty(); }, 20));
    // The scene callback follows the connect callback, as the client learns of the scene over the
    // connection.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"OnClientConnect", "OnClientSceneChanged"}));
    ASSERT_NE(client.networkSceneLoad(), nullptr);
    // The request for a player has arrived by now, so the load must be complete: a client that
    // asked earlier would fail here.
    EXPECT_TRUE(client.networkSceneLoad()->isDone());
    EXPECT_EQ(client.networkSceneName(), "Field");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Field");
    EXPECT_TRUE(server.Connections()[0]->IsReady());
    // Exactly one request, with id 0; a client that asked both on connecting and after the load
    // would show two.
    EXPECT_EQ(asked, std::vector<std::int16_t>{0});
}

} // namespace
} // namespace Engine::NetTest
