// A real "voidtide local" process, joined over UDP on the loopback by a client in this process.
#include "match/scene/MatchScene.h"

#include "app/DedicatedServer.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/transport/TransportComponents.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Runs the real server binary as a child process and lets a client world in this process join it
// over loopback UDP. The child belongs to a stack object whose destructor terminates it, so an
// assertion that leaves the test early still ends the server. The client's content and connection
// manager are set up once inside its world; the world is then stepped frame by frame under a
// wall-clock deadline, because the server lives in real time while the client's clock is manual.
extern char** environ;

namespace VT {
namespace {

struct LocalServer {
    pid_t Pid = -1;
    explicit LocalServer(int port) {
        std::vector<std::string> args{VT_VOIDTIDE_BINARY,  "local", "-g", "FFA", "-m", "hex_castle_ready", "-p",
                                      std::to_string(port)};
        std::vector<char*> argv;
        // Taken by reference: each pointer goes into the string held by args, not into a loop copy
        // that would be gone by the time of the spawn.
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting Pid to a marker, and on failure
        // Pid has no defined value; -1 keeps the destructor from signalling a stranger's process.
        if (posix_spawn(&Pid, VT_VOIDTIDE_BINARY, nullptr, nullptr, argv.data(), environ) != 0) {
            Pid = -1;
        }
    }
    ~LocalServer() {
        if (Pid > 0) {
            ::kill(Pid, SIGTERM);
            // Waiting reaps the child, so no zombie is left and the server has really exited
            // before the test returns.
            int status = 0;
            ::waitpid(Pid, &status, 0);
        }
    }
};

TEST(LocalServerSmoke, AClientJoinsARealLocalServerOverUdpAndGetsItsAvatar) {
    const int port = SceneMatchTest::SceneMatch::FreeUdpPort();
    ASSERT_NE(port, 0);
    LocalServer server(port);
    ASSERT_GT(server.Pid, 0);
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Engine::World world(std::make_shared<Engine::ManualClock>(), "client");
    Engine::NetworkManager* manager = world.Run([&] {
        DedicatedServer::RegisterContent(MatchScene::AddApplicationComponents, MatchScene::BuildBattleScene);
        Engine::GameObject& root = Engine::GameObject::Create("Connections");
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(root);
        Transport::AddTransportComponents(root);
        auto* connections = root.GetComponent<Engine::NetworkManager>();
        connections->playerPrefab = MatchScene::ControllerTemplate;
        connections->networkAddress = "127.0.0.1";
        connections->networkPort = static_cast<std::uint16_t>(port);
        connections->onlineScene = "VT/Common/Scenes/AssembledLevels/Hex_Castle_ready";
        MatchServices::Current().LocalUserId = [] { return std::string("smoke"); };
        return connections;
    });
    // The server needs a moment of real time to come up: the client tries again until it is connected.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool joined = false;
    while (!joined && std::chrono::steady_clock::now() < deadline) {
        world.Run([&] {
            if (!manager->client().Active()) {
                manager->StartClient();
            }
        });
        world.RunFrames(1, 1.0 / 60.0);
        joined = world.Run([] { return Player::My() != nullptr && GameSession::Instance() != nullptr; });
    }
    EXPECT_TRUE(joined) << "no avatar from the local server on port " << port;
    world.Run([&] { manager->StopClient(); });
    // The resource root is process-wide, so it is put back for whatever test runs next.
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT
