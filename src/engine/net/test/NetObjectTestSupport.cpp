/*
 * Declares to the network layer what each test component synchronises and calls, gives those
 * components bodies that log what reaches them, and runs the server and clients a test sets up.
 * Templates are registered before anything is spawned, and one system in the runtime loop then
 * updates the server and after it the clients. Tests move time on by running frames and compare
 * the logs, the clients' copies and the packets recorded at the server's transport.
 */
#include "NetObjectTestSupport.h"

#include "engine/core/ObjectTemplates.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Engine::NetTest {

VT_NETWORK_DESCRIBE(TestUnit, NetworkBehaviour) {
    t.SyncVar("Health", &TestUnit::Health).Hook(&TestUnit::OnHealthChanged);
    t.SyncVar("Nickname", &TestUnit::Nickname).Hook(&TestUnit::OnNicknameChanged);
    t.SyncVar("Speed", &TestUnit::Speed);
    t.SyncVar("Alive", &TestUnit::Alive);
    t.SyncVar("Target", &TestUnit::Target);
    t.SyncVar("State", &TestUnit::State);
    t.SyncList("Ids", &TestUnit::Ids);
    t.SyncList("Scores", &TestUnit::Scores);
    t.SyncList("Tags", &TestUnit::Tags);
    t.Command("CmdSetSpeed", &TestUnit::CmdSetSpeed).Range<0>(0.0f, 50.0f);
    t.Command("CmdSay", &TestUnit::CmdSay)
        .Channel(2)
        .Validate([](const TestUnit& self, std::uint32_t quoteId, const std::string& text) {
            return self.Alive.Get() && quoteId < 1000 && text.size() <= 64;
        });
    t.ClientRpc("RpcHit", &TestUnit::RpcHit);
    t.TargetRpc("TargetWhisper", &TestUnit::TargetWhisper).Channel(2);
    t.Event("EventOnChanged", &TestUnit::EventOnChanged);
    t.ServerOnly(&TestUnit::Heal, "int TestUnit::Heal(int)");
    t.ClientOnly(&TestUnit::ShowBanner, "void TestUnit::ShowBanner()");
}

// Names TestUnit as its base, so only the two added variables are listed here.
VT_NETWORK_DESCRIBE(TestHero, TestUnit) {
    t.SyncVar("Level", &TestHero::Level);
    t.SyncVar("Rating", &TestHero::Rating);
}

VT_NETWORK_DESCRIBE(TestSession, NetworkBehaviour) {
    t.NetworkSettings(2, 0.3f);
    t.SyncVar("Remain", &TestSession::Remain);
    t.SyncVar("Phase", &TestSession::Phase);
}

VT_NETWORK_DESCRIBE(TestMover, NetworkBehaviour) {
    t.NetworkSettings(Channels::DefaultUnreliable, 0.05f);
    t.SyncVar("Place", &TestMover::Place);
    // Only Step has a hook, so a test can follow the order of arriving values through it, while
    // Place can only be compared by its final value.
    t.SyncVar("Step", &TestMover::Step).Hook(&TestMover::OnStep);
}

VT_NETWORK_DESCRIBE(Commander, NetworkBehaviour) {
    t.Command("CmdSendText", &Commander::CmdSendText);
}

VT_NETWORK_DESCRIBE(BaseLava, NetworkBehaviour) {
    t.ClientRpc("RpcUpdateState", &BaseLava::RpcUpdateState);
}

VT_NETWORK_DESCRIBE(Relayer, NetworkBehaviour) {
    t.Command("CmdAim", &Relayer::CmdAim);
    t.Command("CmdTrigger", &Relayer::CmdTrigger);
    t.ClientRpc("RpcAim", &Relayer::RpcAim).Coalesced();
    t.ClientRpc("RpcTrigger", &Relayer::RpcTrigger).Coalesced();
}

void TestUnit::CmdSetSpeed(float speed) {
    // The cast cuts off the fraction in the log alone: 12.75 is logged as "CmdSetSpeed 12", while
    // Speed gets 12.75.
    log.push_back("CmdSetSpeed " + std::to_string(static_cast<int>(speed)));
    Speed = speed;
}

void TestUnit::CmdSay(std::uint32_t quoteId, const std::string& text) {
    log.push_back("CmdSay " + std::to_string(quoteId) + " " + text);
}

void TestUnit::RpcHit(std::int32_t damage, Vector3 point) {
    log.push_back("RpcHit " + std::to_string(damage) + " at " + std::to_string(static_cast<int>(point.x)));
}

void TestUnit::TargetWhisper(std::string text) {
    log.push_back("TargetWhisper " + text);
}

void TestUnit::OnHealthChanged(std::int32_t value) {
    // Logged before the assignment, while Health still holds the old value: going from 100 to 90
    // gives "Health hook 90 (was 100)". In the other order both numbers would be 90.
    log.push_back("Health hook " + std::to_string(value) + " (was " + std::to_string(Health.Get()) + ")");
    Health = value;
}

void TestUnit::OnNicknameChanged(const std::string& value) {
    log.push_back("Nickname hook " + value);
    Nickname = value;
}

void RecordingManager::OnServerConnect(const std::shared_ptr<NetworkConnection>& connection) {
    // As in the other callbacks, the entry is added before the base handling runs, so whatever
    // that sets off in turn is recorded after it.
    calls.push_back("OnServerConnect " + std::to_string(connection->ConnectionId()));
    NetworkManager::OnServerConnect(connection);
}

void RecordingManager::OnServerDisconnect(const std::shared_ptr<NetworkConnection>& connection) {
    calls.push_back("OnServerDisconnect " + std::string(ToString(connection->LastError())));
    NetworkManager::OnServerDisconnect(connection);
}

void RecordingManager::OnServerAddPlayer(const std::shared_ptr<NetworkConnection>& connection, std::int16_t id) {
    calls.push_back("OnServerAddPlayer " + std::to_string(id));
    // The request is already recorded here, so a test sees it even when it is refused. Returning
    // early keeps the base handling from running for a connection that was just told to
    // disconnect.
    if (!acceptNewPlayers) {
        connection->Disconnect();
        return;
    }
    NetworkManager::OnServerAddPlayer(connection, id);
}

void RecordingManager::OnServerError(const std::shared_ptr<NetworkConnection>& connection, int errorCode) {
    calls.push_back("OnServerError " + std::string(ToString(static_cast<NetworkError>(errorCode))));
    NetworkManager::OnServerError(connection, errorCode);
}

void RecordingManager::OnServerSceneChanged(const std::string& sceneName) {
    calls.push_back("OnServerSceneChanged " + sceneName);
    NetworkManager::OnServerSceneChanged(sceneName);
}

void RecordingManager::OnClientConnect(const std::shared_ptr<NetworkConnection>& connection) {
    calls.push_back("OnClientConnect");
    NetworkManager::OnClientConnect(connection);
}

void RecordingManager::OnClientDisconnect(const std::shared_ptr<NetworkConnection>& connection) {
    calls.push_back("OnClientDisconnect " + std::string(ToString(connection->LastError())));
    NetworkManager::OnClientDisconnect(connection);
}

void RecordingManager::OnClientError(const std::shared_ptr<NetworkConnection>& connection, int errorCode) {
    calls.push_back("OnClientError " + std::string(ToString(static_cast<NetworkError>(errorCode))));
    NetworkManager::OnClientError(connection, errorCode);
}

void RecordingManager::OnClientSceneChanged(const std::shared_ptr<NetworkConnection>& connection) {
    calls.push_back("OnClientSceneChanged");
    NetworkManager::OnClientSceneChanged(connection);
}

// Runs in each fixture's constructor, so the same paths are registered again for every test in the
// process. A new template belongs here and in the client overload below.
void RegisterTestTemplates() {
    RegisterNetworkTemplate(UnitTemplate, [](GameObject& root) { root.AddComponent<TestUnit>(); });
    RegisterNetworkTemplate(HeroTemplate, [](GameObject& root) { root.AddComponent<TestHero>(); });
    RegisterNetworkTemplate(SessionTemplate, [](GameObject& root) { root.AddComponent<TestSession>(); });
    RegisterNetworkTemplate(MoverTemplate, [](GameObject& root) { root.AddComponent<TestMover>(); });
    RegisterNetworkTemplate(SquadTemplate, [](GameObject& root) {
        for (int i = 0; i < 3; ++i) {
            root.AddComponent<TestUnit>();
        }
    });
    RegisterNetworkTemplate(CommanderTemplate, [](GameObject& root) {
        root.AddComponent<Commander>();
        root.AddComponent<BaseLava>();
        root.AddComponent<Relayer>();
    });
}

void RegisterTestTemplates(NetworkClient& client) {
    for (const char* path :
         {UnitTemplate, HeroTemplate, SessionTemplate, CommanderTemplate, MoverTemplate, SquadTemplate}) {
        client.RegisterTemplate(path);
    }
}

ObjectsFixture::ObjectsFixture() {
    RegisterTestTemplates();
    runtime.Loop().AddSystem(
        PlayerLoopPhase::Input,
        [this] {
            // The server goes first, so what a client sends in its own Update waits for the
            // server's Update in the next frame. The loop goes by index because frozen is matched
            // to clients by position.
            server.Update();
            for (std::size_t i = 0; i < clients.size(); ++i) {
                if (!frozen[i]) {
                    clients[i]->Update();
                }
            }
        },
        -100);
}

ObjectsFixture::~ObjectsFixture() {
    // The callback is static and outlives the test, while the function a test stores there may
    // capture its local variables by reference. Left set, it would run on dead variables when a
    // later test starts a TestUnit copy.
    TestUnit::onAnyStartClient = nullptr;
    const char* directory = std::getenv("VT_NET_SEED_DIR");
    // The log is filled only through StartServer; a test that listens on a transport of its own
    // leaves it empty and writes no file.
    if (directory == nullptr || serverTraffic->empty()) {
        return;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which the path would take for directories:
    // "A/B.C/0" becomes "A_B.C_0".
    std::replace(name.begin(), name.end(), '/', '_');
    std::ofstream out(std::filesystem::path(directory) / name, std::ios::binary);
    for (const SpyTransport::Packet& packet : *serverTraffic) {
        // The length field has 16 bits, so a longer packet is cut to 65535 bytes to keep length
        // and data in step. The low byte goes first: 300 is written as 0x2C, 0x01.
        std::size_t size = std::min<std::size_t>(packet.Bytes.size(), 0xFFFF);
        out.put(static_cast<char>(packet.Channel));
        out.put(static_cast<char>(size & 0xFF));
        out.put(static_cast<char>(size >> 8));
        out.write(reinterpret_cast<const char*>(packet.Bytes.data()), static_cast<std::streamsize>(size));
    }
}

void ObjectsFixture::StartServer() {
    ASSERT_EQ(
        server.Listen(std::make_unique<SpyTransport>(network.CreateTransport(config), serverSent, serverTraffic), 7777),
        NetworkError::Ok);
}

NetworkClient& ObjectsFixture::AddClient(bool ready) {
    NetworkClient& client = AddClient(network.CreateTransport(config), "localhost", 7777);
    if (ready) {
        EXPECT_TRUE(client.Ready());
        RunFrames(2);
    }
    return client;
}

NetworkClient& ObjectsFixture::AddHostClient() {
    // The client must be in the list before RunUntil below, since only listed clients are updated
    // and it could not finish connecting otherwise. Each push to clients needs one to frozen. The
    // reference stays valid when the vector grows, because the vector holds pointers.
    clients.push_back(std::make_unique<NetworkClient>());
    frozen.push_back(false);
    NetworkClient& client = *clients.back();
    RegisterTestTemplates(client);
    EXPECT_EQ(client.ConnectLocal(server, network.CreateTransport(config), 7777), NetworkError::Ok);
    EXPECT_TRUE(RunUntil([&] { return client.IsConnected(); }));
    EXPECT_TRUE(client.Ready());
    RunFrames(2);
    return client;
}

NetworkClient& ObjectsFixture::AddClient(std::unique_ptr<ITransport> transport, std::string_view address,
                                         std::uint16_t port) {
    clients.push_back(std::make_unique<NetworkClient>());
    frozen.push_back(false);
    NetworkClient& client = *clients.back();
    // Done before connecting, so the templates are known by the time the server can send a spawn.
    RegisterTestTemplates(client);
    EXPECT_EQ(client.Connect(std::move(transport), address, port), NetworkError::Ok);
    // Waits at most 600 frames, ten seconds on the manual clock. The client is connected but not
    // yet ready on return; the caller decides when to call Ready.
    EXPECT_TRUE(RunUntil([&] { return client.IsConnected(); }));
    return client;
}

// The object is spawned before the caller can touch it, so values set on the result are changes
// made after the spawn. A test that needs them set beforehand has to instantiate and spawn the
// object itself.
GameObject& ObjectsFixture::Spawn(const char* templatePath) {
    GameObject* object = Object::Instantiate(templatePath);
    EXPECT_NE(object, nullptr);
    EXPECT_TRUE(server.Spawn(*object));
    return *object;
}

// Pairs the two sides by position: the second client added belongs to the server's second
// connection. This holds only while the server lists its connections in the order the clients were
// added and none has dropped out. Gives null for a client not in the list or one without a
// connection at its index.
std::shared_ptr<NetworkConnection> ObjectsFixture::ServerSideOf(const NetworkClient& client) const {
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (clients[i].get() == &client && i < server.Connections().size()) {
            return server.Connections()[i];
        }
    }
    return nullptr;
}

// Counts packets by the type of their first frame, so a packet with three batched updates counts
// once, and a message behind a frame of another type is not counted.
std::size_t ObjectsFixture::CountSent(std::uint16_t messageType) const {
    return static_cast<std::size_t>(std::count_if(serverSent->begin(), serverSent->end(),
                                                  [&](const auto& packet) { return packet.Type() == messageType; }));
}

} // namespace Engine::NetTest
