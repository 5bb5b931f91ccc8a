/*
 * Tests servers, clients and their connections over a loopback network, below the level of game
 * objects. A test starts the server, connects clients, registers handlers by message type, sends,
 * and runs frames so that both sides dispatch what has arrived. Checks then read the handlers'
 * records, the fault and packet counters on the server's end of a connection, and the log. The
 * cases go from ordinary traffic through malformed packets to closing, including closes made from
 * inside a handler, and end with a server that listens on two transports.
 */
#include "NetObjectTestSupport.h"
#include "NetTestSupport.h"

#include "engine/log/Log.h"
#include "engine/transport/LoopbackTransport.h"
#include "engine/transport/SimulatedTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

// Holds what a test needs to open links of its own. Since config is passed to each transport as it
// is created, a test has to change it before StartServer and ConnectClients.
struct LoopbackTest : NetFixture {
    LoopbackNetwork network;
    ConnectionConfig config;

    void StartServer() { ASSERT_EQ(server.Listen(network.CreateTransport(config), 7777), NetworkError::Ok); }

    // Connect returning Ok means only that the attempt has begun; the clients are connected once
    // frames have run, hence the wait at the end. A fatal failure here leaves this helper but not
    // the test that called it.
    void ConnectClients(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(AddClient().Connect(network.CreateTransport(config), "localhost", 7777), NetworkError::Ok);
        }
        ASSERT_TRUE(RunUntil([&] { return AllConnected(); }, 5));
    }

    // Finds the server's end by position, which equals the client's number only while no earlier
    // connection has gone: once one is dropped, the rest move up. Tests that close a connection
    // therefore take this pointer beforehand, and sharing it keeps the counters readable
    // afterwards.
    std::shared_ptr<NetworkConnection> ServerSideOf(std::size_t client) const {
        return server.Connections().at(client);
    }
};

// Three clients each send one message on each of three channels, and the server answers on the
// same connection and channel. The ids encode both, so a mix-up of sender or channel shows in the
// values.
TEST_F(LoopbackTest, CustomMessagesTravelBothWaysOnEveryChannel) {
    StartServer();
    std::vector<std::tuple<int, std::uint8_t, std::uint32_t>> atServer;
    server.RegisterHandler(PositionMsg,
                           MakeMessageHandler<PositionMessage>([&](NetworkMessage& m, const PositionMessage& p) {
                               atServer.emplace_back(m.Connection->ConnectionId(), m.Channel, p.NetId);
                               // The server relays each position to every client on the channel it came on.
                               m.Connection->Send(PositionMsg, p, m.Channel);
                           }));
    ConnectClients(3);
    std::vector<std::vector<std::pair<std::uint8_t, std::uint32_t>>> atClients(3);
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the loop variable is gone by the time a message
        // arrives.
        clients[i]->RegisterHandler(
            PositionMsg, MakeMessageHandler<PositionMessage>([&, i](NetworkMessage& m, const PositionMessage& p) {
                atClients[i].emplace_back(m.Channel, p.NetId);
            }));
    }

    for (int i = 0; i < 3; ++i) {
        for (std::uint8_t channel = 0; channel < 3; ++channel) {
            // Client 2 on channel 1 sends 201, for example.
            PositionMessage p{static_cast<std::uint32_t>(100 * i + channel), Vector3(1, 2, 3), 90.0f, 1.5f};
            ASSERT_EQ(clients[i]->Send(PositionMsg, p, channel), NetworkError::Ok);
        }
    }
    // One frame brings the messages to the server and the next brings the answers back.
    RunFrames(2);

    ASSERT_EQ(atServer.size(), 9u);
    for (int i = 0; i < 3; ++i) {
        for (std::uint8_t channel = 0; channel < 3; ++channel) {
            // The server handles all packets of one client before those of the next, in the order
            // sent, so client 1's message on channel 2 is entry 1 * 3 + 2 = 5.
            auto [connection, gotChannel, netId] = atServer[i * 3 + channel];
            EXPECT_EQ(connection, server.Connections()[i]->ConnectionId());
            EXPECT_EQ(gotChannel, channel);
            EXPECT_EQ(netId, static_cast<std::uint32_t>(100 * i + channel));
        }
        EXPECT_EQ(atClients[i], (std::vector<std::pair<std::uint8_t, std::uint32_t>>{
                                    {0, 100u * i}, {1, 100u * i + 1}, {2, 100u * i + 2}}));
    }
    // Each client is told apart on the server, as over a real network; a client sees the address it dialled.
    EXPECT_EQ(clients[0]->Connection()->Address(), "localhost");
    std::set<std::string> addresses;
    for (const auto& connection : server.Connections()) {
        EXPECT_NE(connection->Address(), "localClient");
        EXPECT_FALSE(connection->Address().empty());
        addresses.insert(connection->Address());
    }
    // A set drops duplicates, so three entries mean three different addresses.
    EXPECT_EQ(addresses.size(), 3u);
}

TEST_F(LoopbackTest, SendToAllReachesEveryClientAndConnectionsKeepTheirIds) {
    StartServer();
    std::vector<int> accepted;
    // Set before the clients connect, since it is called as each one is accepted.
    server.SetConnectedHandler([&](const auto& connection) { accepted.push_back(connection->ConnectionId()); });
    ConnectClients(3);
    // Ids start at 1 while positions start at 0, so the connection with id 2 is the one at index
    // 1.
    EXPECT_EQ(accepted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(server.FindConnection(2), server.Connections()[1]);
    EXPECT_EQ(server.FindConnection(9), nullptr);

    int received = 0;
    for (auto& client : clients) {
        // A plain handler gets the reader itself and takes just the first field, the 7 sent below.
        client->RegisterHandler(SequenceMsg, [&](NetworkMessage& m) {
            EXPECT_EQ(m.Reader.ReadPackedUInt32(), 7u);
            ++received;
        });
    }
    EXPECT_EQ(server.SendToAll(SequenceMsg, SequenceMessage{7, 1}), NetworkError::Ok);
    RunFrames(1);
    EXPECT_EQ(received, 3);
}

// A server has handlers for every type its clients may send: another type is a fault there. A client only
// counts it as unhandled.
TEST_F(LoopbackTest, RegisteringATypeAgainReplacesItsHandlerAndUnknownTypesAreFaultsOnlyOnAServer) {
    StartServer();
    ConnectClients(1);
    std::string calls;
    server.RegisterHandler(1003, [&](NetworkMessage&) { calls += "a"; });
    server.RegisterHandler(1003, [&](NetworkMessage&) { calls += "b"; });
    LogCapture log;
    // An empty span sends a message without a payload, which is enough to test dispatch by type.
    clients[0]->Send(1003, std::span<const std::uint8_t>{});
    clients[0]->Send(1004, std::span<const std::uint8_t>{});
    RunFrames(1);
    // Only the later handler ran: registering again does not add to the first.
    EXPECT_EQ(calls, "b");
    auto connection = ServerSideOf(0);
    EXPECT_EQ(connection->UnhandledMessages(), 1u);
    EXPECT_EQ(connection->Faults(NetworkFault::UnknownMessage), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no handler for message type 1004"));

    server.UnregisterHandler(1003);
    clients[0]->Send(1003, std::span<const std::uint8_t>{});
    RunFrames(1);
    EXPECT_EQ(calls, "b");
    // With its handler removed, 1003 is treated as 1004 was, and both counters reach 2.
    EXPECT_EQ(connection->UnhandledMessages(), 2u);
    EXPECT_EQ(connection->FaultyMessages(), 2u);

    server.SendToAll(1004, std::span<const std::uint8_t>{});
    RunFrames(1);
    EXPECT_EQ(clients[0]->Connection()->UnhandledMessages(), 1u);
    EXPECT_EQ(clients[0]->Connection()->FaultyMessages(), 0u);
}

TEST_F(LoopbackTest, SeveralFramesInOnePacketAreDispatchedInOrder) {
    StartServer();
    ConnectClients(1);
    std::vector<std::uint32_t> got;
    server.RegisterHandler(SequenceMsg,
                           MakeMessageHandler<SequenceMessage>(
                               [&](NetworkMessage&, const SequenceMessage& s) { got.push_back(s.Sequence); }));
    // One writer may hold several frames, each closed by FinishMessage before the next begins;
    // SendWriter then sends them as one packet.
    NetworkWriter writer;
    for (std::uint32_t i = 1; i <= 3; ++i) {
        writer.StartMessage(SequenceMsg);
        SequenceMessage{0, i}.Serialize(writer);
        writer.FinishMessage();
    }
    ASSERT_EQ(clients[0]->SendWriter(writer), NetworkError::Ok);
    RunFrames(1);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{1, 2, 3}));
}

// Raw packets that no sender of ours produces: each is dropped and counted, the handler never sees it.
TEST_F(LoopbackTest, FaultyPacketsAreDroppedAndCounted) {
    // Eleven faulty packets follow on one connection, which has to survive them all, so the limit
    // lies well above that.
    config.MaxMessageFaults = 100;
    StartServer();
    ConnectClients(1);
    int handled = 0;
    server.RegisterHandler(
        SequenceMsg, MakeMessageHandler<SequenceMessage>([&](NetworkMessage&, const SequenceMessage&) { ++handled; }));
    // Reads its payload without the typed wrapper, which shows that a bad read inside a handler
    // also counts as a fault: for the byte 2 it never gets as far as the increment.
    server.RegisterHandler(1200, [&](NetworkMessage& m) {
        if (!m.Reader.ReadBoolean()) {
            return;
        }
        ++handled;
    });
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Packet;
    };
    // The frame header: the payload's length, then the type, both packed (1100 takes two bytes).
    const std::uint8_t t0 = 244;
    // The two bytes give 240 + 256 * (244 - 241) + 92 = 1100. Type 1200, used for the raw handler,
    // is 244, 192 by the same sum.
    const std::uint8_t t1 = 92;
    // The message has two packed fields of one byte each here. A payload of one byte therefore
    // lacks the second field, and one of three leaves the 7 unread; both are faults although the
    // frame itself is whole.
    const Case cases[] = {
        {"empty packet", {}},
        {"header cut", {2, t0}},
        {"bad packed prefix in the header", {252, t0, t1, 5}},
        {"type over 16 bits", {1, 250, 0, 0, 1, 5}},
        {"length over the largest payload", {250, 0, 0, 1, t0, t1, 5}},
        {"length beyond packet", {9, t0, t1, 1, 2}},
        {"body short", {1, t0, t1, 5}},
        {"body with trailing bytes", {3, t0, t1, 5, 6, 7}},
        {"bad packed prefix", {2, t0, t1, 252, 1}},
        {"bool 2 in a raw handler", {1, 244, 192, 2}},
        {"good frame then a cut one", {2, t0, t1, 5, 6, 4, t0}},
    };
    LogCapture log;
    std::uint32_t expected = 0;
    for (const Case& c : cases) {
        // SendBytes puts the bytes on the wire as they are, without adding a header, so the packet
        // can be wrong in ways the writer would not allow.
        ASSERT_EQ(clients[0]->Connection()->SendBytes(c.Packet), NetworkError::Ok) << c.Name;
        clock->Advance(1.0); // a connection's faults are logged once a second: each case gets its line
        RunFrames(1);
        // Each packet adds exactly one fault, also the last, whose good first frame is handled
        // before the cut one is counted.
        EXPECT_EQ(ServerSideOf(0)->FaultyMessages(), ++expected) << c.Name;
    }
    EXPECT_EQ(handled, 1) << "only the good frame of the last packet";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped a short message"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped a malformed message (type 1200)"));
    EXPECT_TRUE(ServerSideOf(0)->IsConnected());
}

TEST_F(LoopbackTest, RepeatedFaultsCloseTheConnection) {
    // Must be set before the server starts. A second client is connected to show that closing one
    // connection leaves the other alone.
    config.MaxMessageFaults = 3;
    StartServer();
    ConnectClients(2);
    std::vector<std::shared_ptr<NetworkConnection>> lost;
    server.SetDisconnectedHandler([&](const auto& connection) { lost.push_back(connection); });
    int clientLost = 0;
    clients[0]->SetDisconnectedHandler([&](const auto&) { ++clientLost; });
    // Kept from here on, because the connection leaves the server's list when it is closed and its
    // error and counters are read after that.
    auto offender = ServerSideOf(0);

    LogCapture log;
    const std::vector<std::uint8_t> garbage{1, 2, 3};
    for (int i = 0; i < 2; ++i) {
        clients[0]->Connection()->SendBytes(garbage);
        RunFrames(1);
    }
    EXPECT_TRUE(offender->IsConnected());
    // The third fault closes it even though more packets are queued behind.
    for (int i = 0; i < 3; ++i) {
        // The first of these three is the third fault in all and closes the connection. The two
        // behind it are not counted, so the total below is 3 and not 5.
        clients[0]->Connection()->SendBytes(garbage);
    }
    RunFrames(2);
    EXPECT_FALSE(offender->IsConnected());
    EXPECT_EQ(offender->LastError(), NetworkError::BadMessage);
    EXPECT_EQ(offender->FaultyMessages(), 3u);
    // Fatal on purpose, as the next line reads the first element.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], offender);
    EXPECT_EQ(server.Connections().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "closed after 3 faulty messages"));
    EXPECT_EQ(clientLost, 1);
    EXPECT_FALSE(clients[0]->IsConnected());
    EXPECT_TRUE(clients[1]->IsConnected());
}

// Closes one connection from the client and the other from the server. Each close must reach each
// side's handler exactly once, whoever began it.
TEST_F(LoopbackTest, DisconnectsAreReportedOnceOnBothSides) {
    StartServer();
    ConnectClients(2);
    std::vector<std::pair<int, NetworkError>> serverLost;
    server.SetDisconnectedHandler(
        [&](const auto& connection) { serverLost.emplace_back(connection->ConnectionId(), connection->LastError()); });
    std::vector<int> clientLost(2);
    for (int i = 0; i < 2; ++i) {
        clients[i]->SetDisconnectedHandler([&, i](const auto&) { ++clientLost[i]; });
    }
    // Taken now because the server drops this connection from its list during the test.
    auto firstServerSide = ServerSideOf(0);

    // The client leaves: its last message still arrives before the disconnect.
    int lastMessages = 0;
    server.RegisterHandler(SequenceMsg, [&](NetworkMessage&) { ++lastMessages; });
    clients[0]->Send(SequenceMsg, SequenceMessage{1, 1});
    clients[0]->Disconnect();
    // The client's side is closed within the call, before any frame runs, so the second send is
    // refused while the first is already on its way.
    EXPECT_FALSE(clients[0]->Active());
    EXPECT_EQ(clients[0]->Send(SequenceMsg, SequenceMessage{1, 2}), NetworkError::NotConnected);
    RunFrames(2);
    EXPECT_EQ(lastMessages, 1);
    // An ordinary close leaves the error at Ok, which tells it apart from one caused by faults,
    // where LastError is BadMessage.
    EXPECT_EQ(serverLost, (std::vector<std::pair<int, NetworkError>>{{1, NetworkError::Ok}}));
    EXPECT_EQ(clientLost[0], 1);
    EXPECT_EQ(clients[0]->Connection()->LastError(), NetworkError::Ok);
    EXPECT_FALSE(firstServerSide->IsConnected());
    EXPECT_EQ(firstServerSide->Send(SequenceMsg, SequenceMessage{}), NetworkError::NotConnected);

    // The server drops the other one.
    server.Connections()[0]->Disconnect();
    RunFrames(2);
    EXPECT_EQ(serverLost.size(), 2u);
    EXPECT_EQ(clientLost[1], 1);
    EXPECT_TRUE(server.Connections().empty());
    // More frames give a repeated report the chance to appear; the counts must stay as they were.
    RunFrames(5);
    EXPECT_EQ(serverLost.size(), 2u);
    EXPECT_EQ(clientLost, (std::vector<int>{1, 1}));
}

// A handler runs while the server is still working through packets, so the dispatch loop has to
// notice when the connection or the whole server goes away under it.
TEST_F(LoopbackTest, HandlerMayCloseItsConnectionOrShutTheServerDown) {
    StartServer();
    ConnectClients(2);
    int handled = 0;
    int lost = 0;
    server.SetDisconnectedHandler([&](const auto&) { ++lost; });
    server.RegisterHandler(SequenceMsg, [&](NetworkMessage& m) {
        ++handled;
        m.Connection->Disconnect();
        // The close takes effect inside the handler: a send right after it is already refused.
        EXPECT_EQ(m.Connection->Send(SequenceMsg, SequenceMessage{}), NetworkError::NotConnected);
    });
    // Two frames in one packet: the second is not dispatched once the first closed the connection.
    NetworkWriter writer;
    // The frames have no payload, which is fine here because the handler does not read any.
    for (int i = 0; i < 2; ++i) {
        writer.StartMessage(SequenceMsg);
        writer.FinishMessage();
    }
    clients[0]->SendWriter(writer);
    RunFrames(1);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(lost, 1);

    // Replaces the handler above. The second message is still queued when the first shuts the
    // server down.
    server.RegisterHandler(SequenceMsg, [&](NetworkMessage&) { server.Shutdown(); });
    clients[1]->Send(SequenceMsg, SequenceMessage{});
    clients[1]->Send(SequenceMsg, SequenceMessage{});
    RunFrames(2);
    EXPECT_FALSE(server.Active());
    EXPECT_FALSE(clients[1]->IsConnected());
    // The 1 is from the earlier Disconnect; the connection that Shutdown closes does not reach the
    // handler.
    EXPECT_EQ(lost, 1) << "shutting down reports nothing";
}

// An exception is the handler's failure and not the sender's: it is logged with the message type
// and adds nothing to the sender's faults, so it cannot lead to the connection being closed.
TEST_F(LoopbackTest, HandlerExceptionIsLoggedAndTheConnectionLives) {
    StartServer();
    ConnectClients(1);
    server.RegisterHandler(SequenceMsg, [](NetworkMessage&) { throw std::runtime_error("boom"); });
    LogCapture log;
    clients[0]->Send(SequenceMsg, SequenceMessage{});
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "the handler of message type 1100 threw: boom"));
    EXPECT_TRUE(ServerSideOf(0)->IsConnected());
    EXPECT_EQ(ServerSideOf(0)->FaultyMessages(), 0u);
}

// Each refusal is returned to the caller at once, without running a frame, and none of them costs
// the connection.
TEST_F(LoopbackTest, SendsOutsideTheConfigurationAreRefused) {
    StartServer();
    ConnectClients(1);
    LogCapture log;
    auto connection = clients[0]->Connection();
    EXPECT_EQ(connection->Send(SequenceMsg, SequenceMessage{}, 3), NetworkError::WrongChannel);
    EXPECT_EQ(connection->LastError(), NetworkError::WrongChannel);
    NetworkWriter failed;
    failed.StartMessage(SequenceMsg);
    // The string is too long for the writer, which stays failed even after FinishMessage, so the
    // message is refused as a whole and not sent cut short.
    failed.WriteString(std::string(40000, 'x'));
    failed.FinishMessage();
    EXPECT_EQ(connection->SendWriter(failed), NetworkError::BadMessage);
    NetworkWriter open;
    // A message that was started but not finished has no complete frame and is refused too.
    open.StartMessage(SequenceMsg);
    EXPECT_EQ(connection->SendWriter(open), NetworkError::BadMessage);
    // One byte over the payload limit. The raw send below is measured against the packet limit
    // instead and fails with a different error.
    std::vector<std::uint8_t> huge(NetworkWriter::MaxPayloadSize + 1);
    EXPECT_EQ(connection->Send(SequenceMsg, huge), NetworkError::BadMessage);
    EXPECT_EQ(connection->SendBytes(std::vector<std::uint8_t>(config.MaxPacketSize + 1)), NetworkError::MessageTooLong);
    EXPECT_TRUE(connection->IsConnected());
}

// A link's figures are the transport's only while the connection is up: before the peer answers and after
// the close they read as unknown and lossless, whatever the transport would say.
TEST_F(LoopbackTest, ALinksRoundTripAndLossAreReportedOnlyWhileConnected) {
    StartServer();
    NetworkClient& client = AddClient();
    // Wraps the loopback in a transport that reports a round trip of 42 and a loss of 7, values
    // easy to tell from the defaults.
    ASSERT_EQ(client.Connect(std::make_unique<MeasuredLinkTransport>(network.CreateTransport(config), 42, 7),
                             "localhost", 7777),
              NetworkError::Ok);
    auto connection = client.Connection();
    ASSERT_NE(connection, nullptr);
    // Connect has returned Ok, but no frame has run, so the server has not yet answered.
    ASSERT_FALSE(connection->IsConnected());
    // Unknown is an empty optional and not 0, because 0 is a real round trip that a loopback link
    // can report.
    EXPECT_EQ(connection->RoundTripTime(), std::nullopt);
    EXPECT_EQ(connection->OutgoingPacketLoss(), 0);

    ASSERT_TRUE(RunUntil([&] { return AllConnected(); }, 5));
    EXPECT_EQ(connection->RoundTripTime(), 42);
    EXPECT_EQ(connection->OutgoingPacketLoss(), 7);

    connection->Disconnect();
    // No frame runs in between: the figures are withdrawn as soon as the connection closes.
    EXPECT_EQ(connection->RoundTripTime(), std::nullopt);
    EXPECT_EQ(connection->OutgoingPacketLoss(), 0);
}

TEST_F(LoopbackTest, CountsPacketsAndRefusesConnectsItCannotServe) {
    StartServer();
    ConnectClients(1);
    // Starts with a value the call should not give, so the Ok below proves that it was written.
    NetworkError error = NetworkError::Timeout;
    EXPECT_EQ(ServerSideOf(0)->GetIncomingPacketCount(error), 0);
    EXPECT_EQ(error, NetworkError::Ok);
    for (int i = 0; i < 4; ++i) {
        clients[0]->Send(SequenceMsg, SequenceMessage{});
    }
    RunFrames(1);
    // The count was 0 after connecting, so the handshake is not part of it, and each of the four
    // sends was a packet of its own.
    EXPECT_EQ(ServerSideOf(0)->GetIncomingPacketCount(error), 4);
    EXPECT_EQ(ServerSideOf(0)->RoundTripTime(), 0);

    LogCapture log;
    NetworkClient stray;
    // Nothing listens on this port. The refusal comes back from Connect itself, and the client is
    // left inactive.
    EXPECT_EQ(stray.Connect(network.CreateTransport(), "localhost", 7778), NetworkError::Refused);
    EXPECT_FALSE(stray.Active());
    // This client is already connected; a second attempt is turned down and does not replace the
    // first link.
    EXPECT_EQ(clients[0]->Connect(network.CreateTransport(), "localhost", 7777), NetworkError::WrongOperation);
    NetworkServer second;
    EXPECT_EQ(second.Listen(network.CreateTransport(), 7777), NetworkError::AddressInUse);
    EXPECT_FALSE(second.Active());

    // Held before the shutdown, since the server will no longer list it.
    auto connection = ServerSideOf(0);
    clients[0]->Shutdown();
    RunFrames(1);
    // A closed connection gives 0 with NotConnected, so the error has to be looked at before a 0
    // is read as no traffic.
    EXPECT_EQ(connection->GetIncomingPacketCount(error), 0);
    EXPECT_EQ(error, NetworkError::NotConnected);
}

// The local host's shape: remote clients on one transport, its own client on the loopback, one server.
TEST_F(LoopbackTest, HostServesLocalAndRemoteClientsThroughOneHandlerTable) {
    SimulatedNetwork remote(clock);
    ASSERT_EQ(server.Listen(remote.CreateTransport("host"), 7777), NetworkError::Ok);
    // Port 0 asks for a free port. The number chosen is read back by the position of the Listen
    // call, 1 for the loopback and 0 for the remote one.
    ASSERT_EQ(server.Listen(network.CreateTransport(), 0), NetworkError::Ok);
    std::uint16_t localPort = server.ListenPort(1);
    EXPECT_NE(localPort, 0);
    EXPECT_EQ(server.ListenPort(0), 7777);

    std::map<std::string, int> bySender;
    // Registered once for both transports; the sender's address is what tells the two clients
    // apart.
    server.RegisterHandler(SequenceMsg, [&](NetworkMessage& m) { ++bySender[m.Connection->Address()]; });
    ASSERT_EQ(AddClient().Connect(network.CreateTransport(), "localClient", localPort), NetworkError::Ok);
    ASSERT_EQ(AddClient().Connect(remote.CreateTransport("phone"), "host", 7777), NetworkError::Ok);
    ASSERT_TRUE(RunUntil([&] { return AllConnected(); }));
    for (auto& client : clients) {
        client->Send(SequenceMsg, SequenceMessage{});
    }
    // Waits for one message from each sender, not for a fixed number of frames, as the two
    // networks need not deliver at the same time. The comparison after it then checks that each
    // came exactly once.
    ASSERT_TRUE(RunUntil([&] { return bySender.size() == 2; }));
    EXPECT_EQ(bySender, (std::map<std::string, int>{{"localClient", 1}, {"phone", 1}}));
    // Ids are unique across the server and do not start again for each transport.
    EXPECT_NE(server.Connections()[0]->ConnectionId(), server.Connections()[1]->ConnectionId());
}

} // namespace
} // namespace Engine::NetTest
