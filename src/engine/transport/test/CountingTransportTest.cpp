/*
 * Runs a client and a server over one in-process loopback network, each end behind its own
 * counting wrapper, and checks the totals as packets move. Polling sets the order: both ends take
 * their connection event before anything is sent, and a sent packet waits until the other end
 * polls for it.
 */
#include "engine/transport/CountingTransport.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Engine {
namespace {

// Counts what the wrapped transport takes to send and the data it delivers, nothing of refused sends or
// of connection events.
TEST(CountingTransport, CountsPacketsAndBytesBothWays) {
    LoopbackNetwork network;
    auto serverTransport = std::make_unique<CountingTransport>(network.CreateTransport());
    auto clientTransport = std::make_unique<CountingTransport>(network.CreateTransport());
    ASSERT_EQ(serverTransport->Listen(7777), NetworkError::Ok);
    TransportConnectionId toServer = 0;
    ASSERT_EQ(clientTransport->Connect("localhost", 7777, toServer), NetworkError::Ok);

    TransportEvent event;
    ASSERT_TRUE(serverTransport->Poll(event));
    ASSERT_EQ(event.Type, TransportEventType::Connected);
    TransportConnectionId toClient = event.Connection;
    // Takes the client's own connection event now, so that its next poll, at the end of the test,
    // yields the server's packet.
    ASSERT_TRUE(clientTransport->Poll(event));

    std::vector<std::uint8_t> small(5, 1);
    std::vector<std::uint8_t> large(300, 2);
    EXPECT_EQ(clientTransport->Send(toServer, Channels::DefaultReliable, small), NetworkError::Ok);
    EXPECT_EQ(clientTransport->Send(toServer, Channels::DefaultUnreliable, large), NetworkError::Ok);
    // Had the refused packet been counted, the client's totals would be 3 packets and 310 bytes
    // instead of 2 and 5 + 300 = 305.
    EXPECT_EQ(clientTransport->Send(toServer, 200, small), NetworkError::WrongChannel);
    EXPECT_EQ(serverTransport->Send(toClient, Channels::DefaultReliable, large), NetworkError::Ok);
    EXPECT_EQ(clientTransport->Sent().Packets, 2u);
    EXPECT_EQ(clientTransport->Sent().Bytes, 305u);
    EXPECT_EQ(serverTransport->Received().Packets, 0u) << "counted when delivered";

    int delivered = 0;
    while (serverTransport->Poll(event)) {
        ++delivered;
    }
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(serverTransport->Received().Packets, 2u);
    EXPECT_EQ(serverTransport->Received().Bytes, 305u);
    EXPECT_EQ(serverTransport->Sent().Packets, 1u);
    EXPECT_EQ(serverTransport->Sent().Bytes, 300u);
    EXPECT_EQ(clientTransport->Received().Packets, 0u) << "the connection event is not traffic";

    serverTransport->ResetCounts();
    EXPECT_EQ(serverTransport->Sent().Packets, 0u);
    EXPECT_EQ(serverTransport->Received().Bytes, 0u);
    // The server's 300-byte packet has waited since before the reset, which cleared only the
    // server's wrapper; the client counts it on this poll.
    ASSERT_TRUE(clientTransport->Poll(event));
    EXPECT_EQ(clientTransport->Received().Bytes, 300u);
}

} // namespace
} // namespace Engine
