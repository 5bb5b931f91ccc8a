// The dedicated server's own transport under floods of garbage over real UDP on loopback, beside honest clients.
#include "app/Application.h"
#include "app/DedicatedServer.h"
#include "app/NetworkManager.h"
#include "app/ServerCommandLine.h"
#include "app/test/AppFixture.h"
#include "app/test/TransportDoubles.h"
#include "testing/ManualRuntime.h"

#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkManager.h"
#include "engine/testing/UdpFlood.h"
#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/UdpTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

// What ENet ignores (slots that hold no peer, too short, noise for the request slot) and compressed connection
// requests of a datagram's size.
std::vector<std::vector<std::uint8_t>> Garbage() {
    std::vector<std::uint8_t> request(1200, 0x5A);
    request[0] = 0xCF;
    request[1] = 0xFF;
    return {{0x0A, 0xBC, 1, 2, 3, 4, 5, 6}, {0x00, 0x05, 9, 9, 9, 9}, {0x42}, {0x0F, 0xFF, 0xEE, 0xEE}, request};
}

// The dedicated server started in this process on UDP with its built-in networking settings, its transport's
// configuration kept.
struct UdpFloodTest : Testing::SourceResources, Testing::AppFixture {
    static constexpr int Port = 9131;
    std::optional<Engine::ConnectionConfig> served;

    UdpFloodTest() { DedicatedServer::RegisterContent(Testing::AddTestTransport); }

    void SetUp() override {
        Engine::NetworkManager::TransportFactory udp = [this](const Engine::ConnectionConfig& config) {
            served = config;
            return std::make_unique<Engine::UdpTransport>(config);
        };
        const ServerCommandLine local =
            *ParseServerCommandLine({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(Port)})
                 .CommandLine;
        ASSERT_TRUE(DedicatedServer::Start(local, udp));
        ASSERT_TRUE(served.has_value());
    }
    void TearDown() override {
        if (Application* application = Application::Instance()) {
            application->NetworkManager->Shutdown();
        }
    }
};

// An honest player joins the running server while garbage floods it from another machine at 60,000 a second.
TEST_F(UdpFloodTest, AnHonestClientJoinsTheDedicatedServerThroughAFlood) {
    Engine::NetworkClient client;
    runtime.Loop().AddSystem(
        Engine::PlayerLoopPhase::Input, [&] { client.Update(); }, -50);
    const Engine::Testing::UdpFlood flood(Port, Garbage(), "127.0.0.2");
    ASSERT_EQ(client.Connect(std::make_unique<Engine::UdpTransport>(), "127.0.0.1", Port), Engine::NetworkError::Ok);
    EXPECT_TRUE(runtime.Loop().RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client.IsConnected();
        },
        FrameTime, 10000));
    client.Shutdown();
}

// With the dedicated server's transport configuration, every datagram of an honest client arrives through the
// same flood.
TEST_F(UdpFloodTest, EveryDatagramOfAnHonestClientArrivesWithTheDedicatedServersConfiguration) {
    for (const char* from : {"127.0.0.1", "127.0.0.2"}) {
        SCOPED_TRACE(from);
        const std::optional<std::size_t> received =
            Engine::Testing::HonestDatagramsThroughAFlood(*served, Garbage(), from);
        if (!received) {
            GTEST_SKIP() << "the system grants no receive buffer as large as the server's (net.core.rmem_max)";
        }
        EXPECT_EQ(*received, 60u);
    }
}

} // namespace
} // namespace VT
