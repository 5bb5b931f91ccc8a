// One address that reconnects in a loop beside honest players, over real UDP: the loop runs from 127.0.0.2,
// which the server takes for another machine (only 127.0.0.1 is this one), while honest clients join from
// 127.0.0.1 and need nothing but free slots.
#include "NetObjectTestSupport.h"

#include "engine/log/Log.h"
#include "engine/testing/EnetPeerSocket.h"
#include "engine/transport/UdpTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine::NetTest {
namespace {

struct UdpConnectionLimitsTest : ObjectsFixture {
    static constexpr std::size_t Slots = 16;
    static constexpr std::size_t Share = 4;
    static constexpr std::size_t ConnectsPerAddress = 8;
    // The server transport's clock stands still: no address regains a connection during the test.
    std::shared_ptr<ManualClock> transportClock = std::make_shared<ManualClock>();
    std::uint16_t port = 0;
    std::vector<std::unique_ptr<Testing::EnetPeerSocket>> loop;
    std::vector<std::string> opened;
    LogCapture log;

    void SetUp() override {
        config.MaxConnections = Slots;
        config.MaxConnectionsPerAddress = Share;
        config.ConnectsPerAddress = ConnectsPerAddress;
        config.ConnectWindow = 10000;
        config.ReadyTimeout = 500;
        ASSERT_EQ(server.Listen(std::make_unique<UdpTransport>(config, transportClock), 0), NetworkError::Ok);
        port = server.ListenPort();
        server.SetConnectedHandler([this](const auto& connection) { opened.push_back(connection->Address()); });
        server.SetAddPlayerHandler([this](const auto& connection, std::int16_t) {
            EXPECT_TRUE(server.AddPlayerForConnection(connection, *Object::Instantiate(UnitTemplate), 0));
        });
    }

    // Server frames in step with real time's sockets, the loop serviced between them, until done or 30 s.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            for (const auto& socket : loop) {
                socket->Service();
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void PumpFrames(int frames) {
        int left = frames;
        Pump([&] { return left-- <= 0; });
    }

    // An honest player from 127.0.0.1: connected, ready, with its player; connects fail within a few seconds.
    bool Join() {
        ConnectionConfig honest;
        honest.ConnectTimeout = 1000;
        honest.MaxConnectionAttempt = 3;
        clients.push_back(std::make_unique<NetworkClient>());
        frozen.push_back(false);
        NetworkClient& client = *clients.back();
        RegisterTestTemplates(client);
        bool failed = false;
        client.SetDisconnectedHandler([&failed](const auto&) { failed = true; });
        if (client.Connect(std::make_unique<UdpTransport>(honest), "127.0.0.1", port) != NetworkError::Ok ||
            !Pump([&] { return client.IsConnected() || failed; }) || failed) {
            return false;
        }
        client.Ready();
        client.AddPlayer(0);
        return Pump([&] { return client.LocalPlayer() != nullptr || failed; }) && !failed;
    }
};

// Thirty sockets of one address reconnect as soon as they are closed: the address holds its share of slots and
// one more at most, its requests past its allowance are dropped before they take a slot (and logged once), and
// every honest player joins and stays.
TEST_F(UdpConnectionLimitsTest, AReconnectLoopFromOneAddressLeavesTheSlotsToHonestPlayers) {
    for (int i = 0; i < 30; ++i) {
        // It never becomes ready: it connects again as soon as it is closed or its connect fails.
        loop.push_back(
            std::make_unique<Testing::EnetPeerSocket>(port, Testing::EnetPeerSocket::Options{.Reconnect = true}));
    }
    PumpFrames(120); // the loop in full swing: the first connections were closed as never ready
    for (int player = 0; player < 3; ++player) {
        SCOPED_TRACE("honest player " + std::to_string(player));
        ASSERT_TRUE(Join());
    }
    PumpFrames(60);
    for (const auto& client : clients) {
        EXPECT_TRUE(client->IsConnected());
    }
    const auto fromLoop = std::count(opened.begin(), opened.end(), "127.0.0.2");
    EXPECT_GE(fromLoop, 1);
    EXPECT_LE(fromLoop, static_cast<long>(ConnectsPerAddress)) << "its allowance, never regained";
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "127.0.0.1"), 3);
    std::size_t dropLines = 0;
    for (const LogEntry& entry : log.Entries()) {
        dropLines += entry.Message.find("dropped a connection request from 127.0.0.2") != std::string::npos;
    }
    EXPECT_EQ(dropLines, 1u) << "once a second by the transport's clock, which stands still";
}

} // namespace
} // namespace Engine::NetTest
