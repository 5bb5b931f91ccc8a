// The dedicated server's own connection limits over real UDP on loopback: one address (127.0.0.2) reconnects in a
// loop beside honest players from this machine and from another address (127.0.0.3, through a relay), which the
// server screens as it screens the loop's. The server's transport runs on the frames' clock, so its windows pass
// with the frames.
#include "app/Application.h"
#include "app/DedicatedServer.h"
#include "app/NetworkManager.h"
#include "app/ServerCommandLine.h"
#include "app/test/AppFixture.h"
#include "app/test/TransportDoubles.h"
#include "testing/ManualRuntime.h"

#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/testing/LossyUdpRelay.h"
#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/EnetLibrary.h"
#include "engine/transport/UdpTransport.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace VT {
namespace {

// A stock ENet socket on 127.0.0.2 that connects to the server and, as soon as it is closed or its connect fails,
// connects again. It never becomes ready; each connect the server's ENet accepted is noted at the clock's time.
class LoopingSocket {
public:
    LoopingSocket(std::uint16_t port, std::vector<double>& connects, const Engine::IClock& clock)
        : _port(port), _connects(connects), _clock(clock) {
        EXPECT_TRUE(Engine::EnsureEnetInitialized());
        ENetAddress local{};
        enet_address_set_host_ip(&local, "127.0.0.2");
        _host = enet_host_create(&local, 1, 3, 0, 0);
        EXPECT_NE(_host, nullptr);
        Engine::UseDatagramCompression(_host, Engine::DatagramCoder::Direction::FromClient);
        Connect();
    }
    ~LoopingSocket() { enet_host_destroy(_host); }
    LoopingSocket(const LoopingSocket&) = delete;
    LoopingSocket& operator=(const LoopingSocket&) = delete;

    void Service() {
        ENetEvent event;
        while (enet_host_service(_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                _connects.push_back(_clock.Now());
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                Connect();
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
    }

private:
    void Connect() {
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = _port;
        enet_host_connect(_host, &server, 3, 0);
    }

    std::uint16_t _port;
    std::vector<double>& _connects;
    const Engine::IClock& _clock;
    ENetHost* _host = nullptr;
};

struct ReconnectLoopTest : Testing::SourceResources, Testing::AppFixture {
    static constexpr int Port = 9137;
    // The dedicated server's transport configuration, as the server made its transport with it.
    std::optional<Engine::ConnectionConfig> served;
    std::vector<std::unique_ptr<LoopingSocket>> loop;
    std::vector<double> loopConnects;
    // The honest players' relay: the server sees them as 127.0.0.3.
    std::unique_ptr<Engine::Testing::LossyUdpRelay> otherMachine;
    std::vector<std::unique_ptr<Engine::NetworkClient>> clients;
    // Every connection the server accepted, by its id: its address and the clock's time it was first seen.
    std::map<int, std::pair<std::string, double>> accepted;
    Engine::LogCapture log;

    ReconnectLoopTest() { DedicatedServer::RegisterContent(Testing::AddTestTransport); }

    void SetUp() override {
        Engine::NetworkManager::TransportFactory udp = [this](const Engine::ConnectionConfig& config) {
            served = config;
            return std::make_unique<Engine::UdpTransport>(config, clock);
        };
        const ServerCommandLine local =
            *ParseServerCommandLine({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(Port)})
                 .CommandLine;
        ASSERT_TRUE(DedicatedServer::Start(local, udp));
        ASSERT_TRUE(served.has_value());
        ASSERT_FALSE(log.Contains(Engine::LogLevel::Warning, "built-in networking settings are missing"));
        otherMachine = std::make_unique<Engine::Testing::LossyUdpRelay>(
            Port, Engine::Testing::LossyUdpRelay::Settings{.UpstreamFrom = "127.0.0.3"});
    }
    void TearDown() override {
        for (const auto& client : clients) {
            client->Shutdown();
        }
        if (Application* application = Application::Instance()) {
            application->NetworkManager->Shutdown();
        }
    }

    static Engine::NetworkServer& Server() { return Application::Instance()->NetworkManager->server(); }
    int HeldBy(const std::string& address) const {
        const auto& connections = Server().Connections();
        return static_cast<int>(std::count_if(connections.begin(), connections.end(), [&](const auto& connection) {
            return connection->Address() == address;
        }));
    }

    // Server frames with real time's sockets serviced between them, until done or 30 s; the most connections
    // 127.0.0.2 held meanwhile is kept.
    int mostHeldByLoop = 0;
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            for (const auto& socket : loop) {
                socket->Service();
            }
            otherMachine->Pump();
            for (const auto& client : clients) {
                client->Update();
            }
            Frames(1);
            for (const auto& connection : Server().Connections()) {
                accepted.emplace(connection->ConnectionId(), std::pair{connection->Address(), clock->Now()});
            }
            mostHeldByLoop = std::max(mostHeldByLoop, HeldBy("127.0.0.2"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void PumpSeconds(double seconds) {
        const double until = clock->Now() + seconds;
        Pump([&] { return clock->Now() >= until; });
    }
    void StartLoop(int sockets) {
        for (int i = 0; i < sockets; ++i) {
            loop.push_back(std::make_unique<LoopingSocket>(Port, loopConnects, *clock));
        }
    }

    // An honest player: connected and ready within a second of the frames' clock, from this machine or through the
    // relay from 127.0.0.3. A connection request the server dropped is sent again only after some hundred
    // milliseconds of real time, many seconds of the frames' clock.
    bool Join(bool fromOtherMachine) {
        const double until = clock->Now() + 1;
        clients.push_back(std::make_unique<Engine::NetworkClient>());
        Engine::NetworkClient& client = *clients.back();
        bool failed = false;
        client.SetDisconnectedHandler([&failed](const auto&) { failed = true; });
        const std::uint16_t port = fromOtherMachine ? otherMachine->Port() : static_cast<std::uint16_t>(Port);
        if (client.Connect(std::make_unique<Engine::UdpTransport>(*served), "127.0.0.1", port) !=
                Engine::NetworkError::Ok ||
            !Pump([&] { return client.IsConnected() || failed || clock->Now() >= until; }) || failed ||
            !client.IsConnected()) {
            client.SetDisconnectedHandler({});
            return false;
        }
        client.SetDisconnectedHandler({});
        return client.Ready();
    }
    int AcceptedFrom(const std::string& address) const {
        return static_cast<int>(std::count_if(accepted.begin(), accepted.end(),
                                              [&](const auto& entry) { return entry.second.first == address; }));
    }
    std::size_t DropLines(const std::string& address) const {
        std::size_t lines = 0;
        for (const Engine::LogEntry& entry : log.Entries()) {
            lines += entry.Message.find("dropped a connection request from " + address) != std::string::npos;
        }
        return lines;
    }
    // The most connects of the loop that ENet accepted within any span of the window's length.
    // A socket sees its connection a few frames after the server admitted it, so a window's first connect may be
    // seen late while the next window's first is seen at once: the count leaves that lag out of the window.
    static constexpr double ObservationLag = 5 * FrameTime;
    std::size_t MostConnectsInAWindow() const {
        const double window = served->ConnectWindow / 1000.0;
        std::size_t most = 0;
        for (double start : loopConnects) {
            most = std::max<std::size_t>(most, std::count_if(loopConnects.begin(), loopConnects.end(), [&](double at) {
                                             return at >= start && at < start + window - ObservationLag;
                                         }));
        }
        return most;
    }
};

// While thirty sockets of 127.0.0.2 reconnect as soon as they are closed, a player of another address that is not
// this machine's joins at once: the loop is held to its own allowance, and its refusals cost the other address
// nothing.
TEST_F(ReconnectLoopTest, AnotherAddressJoinsWhileOneAddressReconnectsInALoopAndIsThrottled) {
    StartLoop(30);
    // The loop in full swing: its allowance spent, its requests dropped.
    ASSERT_TRUE(Pump([&] { return loopConnects.size() >= served->ConnectsPerAddress && DropLines("127.0.0.2") > 0; }));
    ASSERT_TRUE(Join(true));
    PumpSeconds(1);
    EXPECT_TRUE(clients.back()->IsConnected());
    EXPECT_EQ(AcceptedFrom("127.0.0.3"), 1);
    // Counted per window: a slow join can carry the run past the loop's first window, where its allowance returns.
    EXPECT_LE(MostConnectsInAWindow(), served->ConnectsPerAddress) << "its allowance within one window";
    EXPECT_LE(mostHeldByLoop, static_cast<int>(served->MaxConnectionsPerAddress));
}

// A reconnect loop running past the window regains its allowance after each window and no more, and honest
// players of this machine and of another address still find room.
TEST_F(ReconnectLoopTest, AReconnectLoopPastItsWindowRegainsItsAllowanceAndLeavesHonestPlayersRoom) {
    const double window = served->ConnectWindow / 1000.0;
    StartLoop(30);
    PumpSeconds(2.5 * window);
    ASSERT_GE(loopConnects.size(), 1u);
    const double first = loopConnects.front();
    EXPECT_LE(MostConnectsInAWindow(), served->ConnectsPerAddress);
    EXPECT_GT(std::count_if(loopConnects.begin(), loopConnects.end(), [&](double at) { return at >= first + window; }),
              0)
        << "the allowance returns once the window has passed";
    EXPECT_LE(mostHeldByLoop, static_cast<int>(served->MaxConnectionsPerAddress));
    for (const bool fromOtherMachine : {false, true, false, true}) {
        SCOPED_TRACE(fromOtherMachine ? "from 127.0.0.3" : "from 127.0.0.1");
        ASSERT_TRUE(Join(fromOtherMachine));
    }
    PumpSeconds(served->ReadyTimeout / 1000.0 + 1);
    for (const auto& client : clients) {
        EXPECT_TRUE(client->IsConnected()) << "ready players outlast the never-ready loop";
    }
    for (const auto& connection : Server().Connections()) {
        if (connection->Address() == "127.0.0.2") {
            EXPECT_LE(clock->Now() - accepted.at(connection->ConnectionId()).second,
                      served->ReadyTimeout / 1000.0 + FrameTime)
                << "a connection never ready is closed once its time is up";
        }
    }
    EXPECT_EQ(AcceptedFrom("127.0.0.1"), 2);
    EXPECT_EQ(AcceptedFrom("127.0.0.3"), 2);
    EXPECT_LE(MostConnectsInAWindow(), served->ConnectsPerAddress);
}

} // namespace
} // namespace VT
