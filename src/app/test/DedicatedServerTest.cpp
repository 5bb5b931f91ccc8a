#include "app/DedicatedServer.h"
#include "app/Application.h"
#include "app/GameplayIndicator.h"
#include "app/NetworkManager.h"
#include "app/ServerCommandLine.h"
#include "app/test/AppFixture.h"
#include "app/test/TransportDoubles.h"

#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

TEST(ServerCommandLine, ALocalServerTakesTheModesNumberAndTheMapsScene) {
    struct Case {
        std::vector<std::string> Args;
        int Mode;
        std::string Path;
    };
    const Case cases[] = {
        {{"local", "-g", "FFA", "-m", "hex_castle_ready"}, 0, "VT/Common/Scenes/AssembledLevels/Hex_Castle_ready"},
        {{"local", "-g", "ffa", "-m", "mystic_forrest_ready"},
         0,
         "VT/Common/Scenes/AssembledLevels/mystic_forrest_ready"},
        {{"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready"},
         1,
         "VT/Common/Scenes/AssembledLevels/Hex_Castle_3x3_ready"},
    };
    for (const Case& c : cases) {
        const ServerCommandLineResult parsed = ParseServerCommandLine(c.Args);
        ASSERT_TRUE(parsed.CommandLine) << parsed.Error;
        EXPECT_EQ(ServerGameMode(*parsed.CommandLine), c.Mode);
        EXPECT_EQ(ServerScenePath(*parsed.CommandLine), c.Path);
    }
}

// The server and a client of it in this process's one world, over the loopback.
struct DedicatedServerTest : Testing::AppFixture {
    Engine::LoopbackNetwork network;
    Engine::NetworkManager::TransportFactory loopback = [this](const Engine::ConnectionConfig& config) {
        return network.CreateTransport(config);
    };

    DedicatedServerTest() { DedicatedServer::RegisterContent(Testing::AddTestTransport); }

    static ServerCommandLine Local(std::vector<std::string> args) {
        return *ParseServerCommandLine(std::move(args)).CommandLine;
    }
};

TEST_F(DedicatedServerTest, ALocalServerServesTheMapOnItsPortWithTheMode) {
    ASSERT_TRUE(
        DedicatedServer::Start(Local({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", "9100"}), loopback));
    Engine::NetworkClient client;
    std::vector<std::string> scenes;
    client.SetSceneHandler([&](const auto&, const std::string& scene) { scenes.push_back(scene); });
    runtime.Loop().AddSystem(
        Engine::PlayerLoopPhase::Input, [&] { client.Update(); }, -50);
    ASSERT_EQ(client.Connect(network.CreateTransport(), "localhost", 9100), Engine::NetworkError::Ok);
    ASSERT_TRUE(runtime.Loop().RunUntil([&] { return client.IsConnected() && !scenes.empty(); }, FrameTime, 20));

    EXPECT_EQ(scenes, std::vector<std::string>{"VT/Common/Scenes/AssembledLevels/Hex_Castle_3x3_ready"});
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Hex_Castle_3x3_ready");
    EXPECT_NE(GameplayIndicator::Instance(), nullptr);
    EXPECT_EQ(Application::Instance()->GameMode(), 1);
    client.Shutdown();
    Application::Instance()->NetworkManager->Shutdown();
}

TEST_F(DedicatedServerTest, APortInUseIsAFailedStart) {
    Engine::NetworkServer squatter;
    ASSERT_EQ(squatter.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok);
    Engine::LogCapture log;
    EXPECT_FALSE(DedicatedServer::Start(Local({"local", "-g", "FFA", "-m", "hex_castle_ready"}), loopback));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Server] Cannot serve on port 7777"));
    squatter.Shutdown();
}

} // namespace
} // namespace VT
