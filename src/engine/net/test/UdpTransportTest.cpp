/*
 * Exercises UdpTransport beneath a NetworkServer and NetworkClient: an echo on three channels with
 * a clean disconnect, a mismatch of channel layouts, and addresses or ports that fail at once. The
 * fixture's server listens on port 0 and clients are given its ListenPort, so no fixed port has to
 * be free. Handlers append what they see to local vectors, and Pump runs frames until those show
 * the outcome.
 */
#include "NetTestSupport.h"

#include "engine/log/Log.h"
#include "engine/transport/UdpTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace Engine::NetTest {
namespace {

// Real sockets on 127.0.0.1 advance in real time: each frame yields a millisecond so packets can arrive.
// The wait is bounded by the frame count; nothing is asserted on elapsed time.
struct UdpTest : NetFixture {
    bool Pump(const std::function<bool()>& predicate, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) {
                return true;
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }
};

TEST_F(UdpTest, ConnectsExchangesOnEveryChannelAndDisconnectsCleanly) {
    ASSERT_EQ(server.Listen(std::make_unique<UdpTransport>(), 0), NetworkError::Ok);
    std::uint16_t port = server.ListenPort();
    ASSERT_NE(port, 0);

    // Each entry pairs the channel a message arrived on with its net id. The echo goes back on the
    // same channel, so atClient must end up equal to atServer.
    std::vector<std::pair<std::uint8_t, std::uint32_t>> atServer;
    server.RegisterHandler(PositionMsg,
                           MakeMessageHandler<PositionMessage>([&](NetworkMessage& m, const PositionMessage& p) {
                               atServer.emplace_back(m.Channel, p.NetId);
                               EXPECT_EQ(p.Position.y, 2.0f);
                               m.Connection->Send(PositionMsg, p, m.Channel); // echo
                           }));
    std::vector<NetworkError> serverLost;
    server.SetDisconnectedHandler([&](const auto& connection) { serverLost.push_back(connection->LastError()); });

    NetworkClient& client = AddClient();
    std::vector<std::pair<std::uint8_t, std::uint32_t>> atClient;
    client.RegisterHandler(PositionMsg,
                           MakeMessageHandler<PositionMessage>([&](NetworkMessage& m, const PositionMessage& p) {
                               atClient.emplace_back(m.Channel, p.NetId);
                           }));
    int clientLost = 0;
    client.SetDisconnectedHandler([&](const auto&) { ++clientLost; });
    ASSERT_EQ(client.Connect(std::make_unique<UdpTransport>(), "127.0.0.1", port), NetworkError::Ok);
    ASSERT_TRUE(Pump([&] { return AllConnected(); }));
    EXPECT_EQ(server.Connections()[0]->Address(), "127.0.0.1");
    EXPECT_EQ(client.Connection()->Address(), "127.0.0.1");

    // Channel n carries net id 10 + n, so an entry such as {1, 11} shows that the message arrived
    // on the channel it was sent on.
    for (std::uint8_t channel = 0; channel < 3; ++channel) {
        ASSERT_EQ(client.Send(PositionMsg, PositionMessage{10u + channel, Vector3(1, 2, 3), 45, 0}, channel),
                  NetworkError::Ok);
    }
    // Waiting for the client is enough: an echo exists only once the server's handler has recorded
    // the message.
    ASSERT_TRUE(Pump([&] { return atClient.size() == 3; }));
    // Channels are independent of one another, so arrival order between them is not part of the
    // contract; sorting puts the entries in channel order.
    std::sort(atServer.begin(), atServer.end());
    std::sort(atClient.begin(), atClient.end());
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> expected{{0, 10}, {1, 11}, {2, 12}};
    EXPECT_EQ(atServer, expected);
    EXPECT_EQ(atClient, expected);

    // Starts as a failure value, so that the Ok expected below must have been written by the call.
    NetworkError error = NetworkError::Timeout;
    EXPECT_GT(server.Connections()[0]->GetIncomingPacketCount(error), 0);
    EXPECT_EQ(error, NetworkError::Ok);
    EXPECT_GT(client.Connection()->RoundTripTime(), 0);

    client.Disconnect();
    // The server learns of the disconnect from packets, so frames must run before its handler can
    // fire.
    ASSERT_TRUE(Pump([&] { return !serverLost.empty(); }));
    EXPECT_EQ(serverLost, std::vector<NetworkError>{NetworkError::Ok}) << "a clean disconnect, not a time-out";
    EXPECT_TRUE(server.Connections().empty());
    EXPECT_EQ(clientLost, 1);
    EXPECT_FALSE(client.Active());
}

TEST_F(UdpTest, PeerWithAnotherChannelLayoutIsRefused) {
    LogCapture log;
    ASSERT_EQ(server.Listen(std::make_unique<UdpTransport>(), 0), NetworkError::Ok);
    ConnectionConfig twoChannels;
    // Two channels against a server with the default layout, which has at least the three used in
    // the test above.
    twoChannels.Channels = {QosType::ReliableOrdered, QosType::UnreliableSequenced};
    NetworkClient& client = AddClient();
    std::vector<NetworkError> lost;
    client.SetDisconnectedHandler([&](const auto& connection) { lost.push_back(connection->LastError()); });
    ASSERT_EQ(client.Connect(std::make_unique<UdpTransport>(twoChannels), "127.0.0.1", server.ListenPort()),
              NetworkError::Ok);
    ASSERT_TRUE(Pump([&] { return !lost.empty(); }));
    EXPECT_EQ(lost, std::vector<NetworkError>{NetworkError::Refused});
    EXPECT_TRUE(server.Connections().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused a peer with 2 channels"));
}

TEST_F(UdpTest, BadAddressesAndBusyPortsAreRefusedAtOnce) {
    LogCapture log;
    NetworkClient client;
    // No frame is pumped in this test: each error must come back from the call itself.
    EXPECT_EQ(client.Connect(std::make_unique<UdpTransport>(), "", 7777), NetworkError::InvalidAddress);
    EXPECT_EQ(client.Connect(std::make_unique<UdpTransport>(), "127.0.0.1", 0), NetworkError::InvalidAddress);
    ASSERT_EQ(server.Listen(std::make_unique<UdpTransport>(), 0), NetworkError::Ok);
    // The first server is still alive and holds the port, which is what makes the second bind
    // fail.
    NetworkServer second;
    EXPECT_EQ(second.Listen(std::make_unique<UdpTransport>(), server.ListenPort()), NetworkError::AddressInUse);
}

} // namespace
} // namespace Engine::NetTest
