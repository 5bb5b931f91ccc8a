/*
 * Runs a server and its clients over a simulated network that can lose, repeat, delay and reorder
 * datagrams, and checks what still holds above it: delivery and order per channel, time-outs,
 * measured round trips and refusals. The fixture hands one config to every transport it creates,
 * so a test sets the network and the config first and connects afterwards. Numbered messages are
 * collected per sender and channel and compared with the full sequence, while disconnect handlers
 * record the error each connection ended with.
 */
#include "NetTestSupport.h"

#include "engine/log/Log.h"
#include "engine/transport/SimulatedTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Engine::NetTest {
namespace {

struct SimulatedTest : NetFixture {
    SimulatedNetwork network{clock, {}, 7};
    ConnectionConfig config;

    // Clients are added in order, so clients[i] has the address "client" plus i. Returns only once
    // all are connected; a failed ASSERT here leaves this helper but not the calling test.
    void Start(int clientCount) {
        ASSERT_EQ(server.Listen(network.CreateTransport("server", config), 7777), NetworkError::Ok);
        for (int i = 0; i < clientCount; ++i) {
            ASSERT_EQ(
                AddClient().Connect(network.CreateTransport("client" + std::to_string(i), config), "server", 7777),
                NetworkError::Ok);
        }
        ASSERT_TRUE(RunUntil([&] { return AllConnected(); }));
    }
};

// Numbered messages per (sender, channel): what arrived, in arrival order.
struct Receipts {
    std::map<std::pair<std::uint32_t, std::uint8_t>, std::vector<std::uint32_t>> Got;

    // The handler keeps a pointer to this object, so the Receipts must stay where it is for as
    // long as messages can arrive.
    NetworkMessageDelegate Handler() {
        return MakeMessageHandler<SequenceMessage>([this](NetworkMessage& m, const SequenceMessage& s) {
            Got[{s.Sender, m.Channel}].push_back(s.Sequence);
        });
    }
};

// Comparing a receipt with this list checks loss, repeats and order at once: a gap, an extra entry
// or a swap makes the vectors differ.
std::vector<std::uint32_t> OneTo(std::uint32_t n) {
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 1; i <= n; ++i) {
        all.push_back(i);
    }
    return all;
}

TEST_F(SimulatedTest, ReliableChannelsLoseNothingUnderLossDuplicatesAndJitter) {
    // In order: the share of datagrams lost, the share repeated, the delay one way and the jitter,
    // both in seconds.
    network.SetSettings({0.2, 0.1, 0.04, 0.03});
    Start(3);
    Receipts atServer;
    server.RegisterHandler(SequenceMsg, atServer.Handler());
    // Sized up front, because growing the vector later would move the elements that the handlers
    // point to.
    std::vector<Receipts> atClients(3);
    for (int i = 0; i < 3; ++i) {
        clients[i]->RegisterHandler(SequenceMsg, atClients[i].Handler());
    }

    constexpr std::uint32_t Count = 150;
    std::uint32_t sent = 0;
    // A few messages per frame on both reliable channels, each way, while the network drops and repeats.
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        for (int burst = 0; burst < 3 && sent < Count; ++burst) {
            ++sent;
            for (std::uint32_t i = 0; i < 3; ++i) {
                for (std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
                    ASSERT_EQ(clients[i]->Send(SequenceMsg, SequenceMessage{i, sent}, channel), NetworkError::Ok);
                }
            }
            for (std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
                ASSERT_EQ(server.SendToAll(SequenceMsg, SequenceMessage{99, sent}, channel), NetworkError::Ok);
            }
        }
    });
    auto complete = [&] {
        // Three clients on two channels make six sequences at the server, and each client gets two
        // from it. The sizes are tested for at least Count, so an extra delivery does not hold up
        // the wait but fails the exact comparison later.
        if (atServer.Got.size() != 6) {
            return false;
        }
        for (const auto& [key, got] : atServer.Got) {
            if (got.size() < Count) {
                return false;
            }
        }
        for (const Receipts& r : atClients) {
            if (r.Got.size() != 2 || r.Got.begin()->second.size() < Count || r.Got.rbegin()->second.size() < Count) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(complete, 1200));
    RunFrames(60); // late duplicates must not show up as extra deliveries

    for (std::uint32_t i = 0; i < 3; ++i) {
        for (std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
            // A missing sequence is created empty by the lookup and so fails the comparison. The
            // extra parentheses keep the macro from splitting its arguments at the comma in the
            // braces.
            EXPECT_EQ((atServer.Got[{i, channel}]), OneTo(Count)) << "client " << i << " channel " << int(channel);
            EXPECT_EQ((atClients[i].Got[{99, channel}]), OneTo(Count)) << "to client " << i;
        }
    }
    EXPECT_TRUE(AllConnected());
    SimulatedNetwork::Statistics stats = network.GetStatistics();
    EXPECT_GT(stats.Lost, stats.Sent / 10) << "the run must really have lost datagrams";
    EXPECT_GT(stats.Duplicated, 0u);
}

TEST_F(SimulatedTest, UnreliableSequencedChannelDropsStalePackets) {
    // Jitter larger than the send interval reorders datagrams; nothing is lost outright.
    network.SetSettings({0.0, 0.2, 0.05, 0.04});
    Start(1);
    Receipts atServer;
    server.RegisterHandler(SequenceMsg, atServer.Handler());
    std::uint32_t sent = 0;
    loop.AddSystem(PlayerLoopPhase::Update, [&] {
        if (sent < 200) {
            clients[0]->Send(SequenceMsg, SequenceMessage{0, ++sent}, Channels::DefaultUnreliable);
        }
    });
    // 200 frames send one message each; the other 60, about a second, let the last ones land.
    RunFrames(260);
    const std::vector<std::uint32_t>& got = atServer.Got[{0, Channels::DefaultUnreliable}];
    ASSERT_FALSE(got.empty());
    for (std::size_t i = 1; i < got.size(); ++i) {
        ASSERT_LT(got[i - 1], got[i]) << "an older or repeated packet was delivered after a newer one";
    }
    EXPECT_LT(got.size(), 200u) << "reordered packets must have been dropped";
    // With nothing lost, the last number sent does arrive, and no newer one exists to make it
    // stale.
    EXPECT_EQ(got.back(), 200u);
}

TEST_F(SimulatedTest, SilentPeerTimesOutAfterTheDisconnectTimeout) {
    network.SetSettings({0.0, 0.0, 0.02, 0.0});
    Start(2);
    std::vector<std::pair<int, NetworkError>> lost;
    server.SetDisconnectedHandler(
        [&](const auto& connection) { lost.emplace_back(connection->ConnectionId(), connection->LastError()); });
    // Read before the silence, because the connection is gone from the server's list once it has
    // timed out.
    int firstId = server.Connections()[0]->ConnectionId();

    // A frozen client is not run any more, so it sends no keep-alives and reads nothing, while the
    // network and the server go on.
    frozen[0] = true;
    double silentFrom = clock->Now();
    RunUntil([&] { return clock->Now() - silentFrom >= 1.9; }, 1000);
    EXPECT_TRUE(lost.empty()) << "1.9 s of silence is within the 2 s time-out";
    ASSERT_TRUE(RunUntil([&] { return !lost.empty(); }, 30));
    EXPECT_LE(clock->Now() - silentFrom, 2.1);
    EXPECT_EQ(lost, (std::vector<std::pair<int, NetworkError>>{{firstId, NetworkError::Timeout}}));
    EXPECT_TRUE(clients[1]->IsConnected()) << "the other client keeps its connection with keep-alives";

    // The frozen client, waking up, drains what was queued for it, then finds the server silent towards it.
    int clientLost = 0;
    clients[0]->SetDisconnectedHandler([&](const auto& connection) {
        ++clientLost;
        EXPECT_EQ(connection->LastError(), NetworkError::Timeout);
    });
    frozen[0] = false;
    // Measured from waking: the packets queued meanwhile count as fresh signs of life when they
    // are read, so the client's own two seconds start again here.
    double awakeFrom = clock->Now();
    ASSERT_TRUE(RunUntil([&] { return clientLost > 0; }, 200));
    EXPECT_LE(clock->Now() - awakeFrom, 2.1);
    EXPECT_EQ(clientLost, 1);
}

TEST_F(SimulatedTest, ConnectToNobodyFailsWithTimeout) {
    config.DisconnectTimeout = 1000;
    NetworkClient& client = AddClient();
    // Ok means only that the attempt has begun; that nobody answers is known when the time-out
    // passes.
    ASSERT_EQ(client.Connect(network.CreateTransport("lonely", config), "nowhere", 7777), NetworkError::Ok);
    int connected = 0;
    std::vector<NetworkError> lost;
    client.SetConnectedHandler([&](const auto&) { ++connected; });
    client.SetDisconnectedHandler([&](const auto& connection) { lost.push_back(connection->LastError()); });
    EXPECT_TRUE(client.Active());
    RunUntil([&] { return clock->Now() >= 0.95; });
    EXPECT_TRUE(lost.empty());
    // Ten more frames, about 0.17 s, carry the clock from 0.95 s past the time-out of 1000 ms.
    ASSERT_TRUE(RunUntil([&] { return !lost.empty(); }, 10));
    EXPECT_EQ(lost, std::vector<NetworkError>{NetworkError::Timeout});
    EXPECT_EQ(connected, 0);
    EXPECT_FALSE(client.Active());
}

TEST_F(SimulatedTest, RoundTripAndPacketCountsAreMeasuredOnAnIdleConnection) {
    network.SetSettings({0.0, 0.0, 0.05, 0.0});
    Start(1);
    RunFrames(120);
    auto serverSide = server.Connections()[0];
    auto clientSide = clients[0]->Connection();
    // 50 ms each way, seen through frames of 1/60 s.
    EXPECT_GE(clientSide->RoundTripTime(), 100);
    // Twice 50 ms is the floor. Waiting for the next frame at each end can add about 17 ms twice,
    // some 133 ms, which the upper bound allows for.
    EXPECT_LE(clientSide->RoundTripTime(), 140);
    EXPECT_GE(serverSide->RoundTripTime(), 100);
    EXPECT_LE(serverSide->RoundTripTime(), 140);

    // Starts as something other than Ok, so the check below proves that the call wrote it.
    NetworkError error = NetworkError::Timeout;
    int before = serverSide->GetIncomingPacketCount(error);
    EXPECT_EQ(error, NetworkError::Ok);
    RunFrames(120);
    EXPECT_GT(serverSide->GetIncomingPacketCount(error), before) << "keep-alives count as received packets";
    EXPECT_EQ(serverSide->Address(), "client0");
    EXPECT_EQ(clientSide->Address(), "server");
}

TEST_F(SimulatedTest, GracefulDisconnectDeliversWhatWasSentFirstEvenUnderLoss) {
    network.SetSettings({0.3, 0.1, 0.03, 0.02});
    Start(1);
    Receipts atServer;
    server.RegisterHandler(SequenceMsg, atServer.Handler());
    std::vector<NetworkError> lost;
    server.SetDisconnectedHandler([&](const auto& connection) { lost.push_back(connection->LastError()); });
    for (std::uint32_t i = 1; i <= 40; ++i) {
        ASSERT_EQ(clients[0]->Send(SequenceMsg, SequenceMessage{0, i}), NetworkError::Ok);
    }
    // No frame has run since the sends, so the goodbye is asked for while all forty messages may
    // still be under way. It has to wait for them, resends included, and end as Ok and not as a
    // time-out.
    clients[0]->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !lost.empty(); }));
    EXPECT_EQ(lost, std::vector<NetworkError>{NetworkError::Ok});
    EXPECT_EQ((atServer.Got[{0, Channels::DefaultReliable}]), OneTo(40));
}

// The one too many is told the server is full, at once rather than by a time-out.
TEST_F(SimulatedTest, ServerRefusesConnectionsBeyondItsLimitAsFull) {
    config.MaxConnections = 2;
    config.DisconnectTimeout = 500;
    ASSERT_EQ(server.Listen(network.CreateTransport("server", config), 7777), NetworkError::Ok);
    std::vector<NetworkError> lost(3, NetworkError::Ok);
    for (int i = 0; i < 3; ++i) {
        AddClient().Connect(network.CreateTransport("c" + std::to_string(i), config), "server", 7777);
        // Set before a frame runs, so a refusal cannot be missed. The index is captured by value,
        // as the loop variable changes and is gone when the handler is called.
        clients[i]->SetDisconnectedHandler([&, i](const auto& c) { lost[i] = c->LastError(); });
        RunFrames(2); // in order, so the third is the one too many
    }
    // About 0.17 s against a time-out of 500 ms, so the third client cannot have ended by waiting.
    RunFrames(10); // well within the disconnect time-out
    EXPECT_EQ(server.Connections().size(), 2u);
    EXPECT_TRUE(clients[0]->IsConnected());
    EXPECT_TRUE(clients[1]->IsConnected());
    EXPECT_FALSE(clients[2]->Active());
    EXPECT_EQ(lost[2], NetworkError::Full);
}

// Idle connections cannot hold a server's slots: one address gets its share only, and a connection that
// never becomes ready is closed once its time is up, as a refusal.
TEST_F(SimulatedTest, OneAddressHoldsItsShareAndANeverReadyConnectionIsClosed) {
    LogCapture log;
    config.ReadyTimeout = 2000;
    config.MaxConnectionsPerAddress = 2;
    ASSERT_EQ(server.Listen(network.CreateTransport("server", config), 7777), NetworkError::Ok);
    std::vector<NetworkError> closed;
    server.SetDisconnectedHandler([&](const auto& connection) { closed.push_back(connection->LastError()); });
    for (const char* address : {"crowd", "crowd", "crowd", "other"}) {
        ASSERT_EQ(AddClient().Connect(network.CreateTransport(address, config), "server", 7777), NetworkError::Ok);
    }
    RunFrames(30);
    EXPECT_EQ(server.Connections().size(), 3u) << "two from the crowd and the other";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused a connection from crowd"));
    // Brings the run to 90 frames, 1.5 s of the 2 s allowed; the 90 after that take it to 3 s.
    RunFrames(60);
    EXPECT_EQ(server.Connections().size(), 3u) << "within their time to become ready";
    RunFrames(90);
    EXPECT_TRUE(server.Connections().empty());
    // Three entries, not four: the connection refused for its address was not reported to the
    // server's disconnect handler.
    EXPECT_EQ(closed, std::vector<NetworkError>(3, NetworkError::Refused));
}

} // namespace
} // namespace Engine::NetTest
