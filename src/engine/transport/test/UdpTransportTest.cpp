#include "engine/transport/UdpTransport.h"
#include "engine/log/Log.h"
#include "engine/testing/EnetPeerSocket.h"
#include "engine/testing/LossyUdpRelay.h"
#include "engine/testing/UdpFlood.h"
#include "engine/testing/allocations/AllocationProbe.h"
#include "engine/time/Clock.h"
#include "engine/transport/EnetLibrary.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Real sockets on 127.0.0.1: waits yield a millisecond per try, bounded by the number of tries.
bool PollUntil(const std::function<bool()>& done, int maxTries = 3000) {
    for (int i = 0; i < maxTries && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A plain UDP socket that sends whatever it is given, as an attacker's would.
class RawSender {
public:
    // From an ephemeral port of the address given (127.0.0.2 and up are other machines to the server).
    explicit RawSender(const char* from = "127.0.0.1") {
        EXPECT_TRUE(EnsureEnetInitialized());
        _socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress local{};
        enet_address_set_host_ip(&local, from);
        EXPECT_EQ(enet_socket_bind(_socket, &local), 0);
    }
    ~RawSender() { enet_socket_destroy(_socket); }
    RawSender(const RawSender&) = delete;
    RawSender& operator=(const RawSender&) = delete;

    void Send(std::uint16_t port, const std::vector<std::uint8_t>& bytes) {
        EXPECT_EQ(Testing::SendToThisMachine(_socket, port, bytes), static_cast<int>(bytes.size()));
    }

private:
    ENetSocket _socket;
};

// Every flush of the client sends what it holds, however close the flushes.
ConnectionConfig SendAtEveryFlush() {
    ConnectionConfig config;
    config.SendDelay = 0;
    return config;
}

// A port is free while nothing holds it on this machine: taken while a transport listens on it, free again once
// the transport has gone.
TEST(UdpPortTest, APortATransportListensOnIsTakenAndFreeOnceItCloses) {
    std::uint16_t port = 0;
    {
        UdpTransport server{ConnectionConfig{}};
        ASSERT_EQ(server.Listen(0), NetworkError::Ok);
        port = server.ListenPort();
        EXPECT_FALSE(UdpTransport::PortFree(port));
    }
    EXPECT_TRUE(UdpTransport::PortFree(port));
}

struct UdpAbuseTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    UdpTransport server{{}, clock};
    UdpTransport client{SendAtEveryFlush()};
    TransportConnectionId toServer = 0;
    std::vector<std::vector<std::uint8_t>> received;

    void SetUp() override {
        LogCapture log;
        ASSERT_EQ(server.Listen(0), NetworkError::Ok);
        if (log.Contains(LogLevel::Warning, "receive buffer holds")) {
            GTEST_SKIP() << "the system grants no receive buffer this large";
        }
        ASSERT_EQ(client.Connect("127.0.0.1", server.ListenPort(), toServer), NetworkError::Ok);
        bool serverUp = false;
        bool clientUp = false;
        ASSERT_TRUE(PollUntil([&] {
            TransportEvent event;
            while (server.Poll(event)) {
                serverUp |= event.Type == TransportEventType::Connected;
            }
            while (client.Poll(event)) {
                clientUp |= event.Type == TransportEventType::Connected;
            }
            return serverUp && clientUp;
        }));
    }

    // Everything the server's socket holds now, read in one frame: Poll until it has nothing more.
    void DrainOneFrame() {
        TransportEvent event;
        while (server.Poll(event)) {
            if (event.Type == TransportEventType::Data) {
                received.push_back(event.Data);
            }
        }
    }
};

// Oversized datagrams (ENet's receive buffer is 4096 bytes) ahead of a client's traffic: the frame still
// reads the client's packets, and the failures are logged once a second, not once each.
TEST_F(UdpAbuseTest, KeepsReadingPastBadDatagramsAndLogsThemOnceASecond) {
    RawSender attacker;
    const std::vector<std::uint8_t> oversized(5000, 0xAB);
    LogCapture log;
    for (std::uint8_t batch = 0; batch < 2; ++batch) {
        for (int i = 0; i < 10; ++i) {
            attacker.Send(server.ListenPort(), oversized);
        }
        for (std::uint8_t i = 0; i < 5; ++i) {
            const std::vector<std::uint8_t> packet{batch, i};
            ASSERT_EQ(client.Send(toServer, 0, packet), NetworkError::Ok);
        }
        client.Flush();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // loopback delivery
    DrainOneFrame();
    ASSERT_EQ(received.size(), 10u) << "the client's packets are read in the same frame as the bad ones";
    for (std::uint8_t i = 0; i < 10; ++i) {
        EXPECT_EQ(received[i],
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(i / 5), static_cast<std::uint8_t>(i % 5)}));
    }
    EXPECT_EQ(server.ServiceFailures(), 20u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UdpTransport: servicing the socket failed"));

    clock->Advance(1.0);
    attacker.Send(server.ListenPort(), oversized);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    DrainOneFrame();
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "servicing the socket failed (19 more since the last report)"));
}

// A server with a receive buffer for a burst, and a client of it from this machine.
struct UdpBurstTest : ::testing::TestWithParam<std::uint32_t> {
    UdpTransport server{Burst(GetParam())};
    UdpTransport client{SendAtEveryFlush()};
    TransportConnectionId toServer = 0;

    static ConnectionConfig Burst(std::uint32_t budget) {
        ConnectionConfig config;
        config.UdpSocketReceiveBufferMaxSize = 16 * 1024 * 1024; // past 1,024 datagrams ENet cannot take
        config.ReceiveBudget = budget;
        return config;
    }
    void SetUp() override {
        LogCapture log;
        ASSERT_EQ(server.Listen(0), NetworkError::Ok);
        if (log.Contains(LogLevel::Warning, "receive buffer holds")) {
            GTEST_SKIP() << "the system grants no receive buffer this large";
        }
        ASSERT_EQ(client.Connect("127.0.0.1", server.ListenPort(), toServer), NetworkError::Ok);
        bool up = false;
        ASSERT_TRUE(PollUntil([&] {
            TransportEvent event;
            while (server.Poll(event)) {
            }
            while (client.Poll(event)) {
                up |= event.Type == TransportEventType::Connected;
            }
            return up;
        }));
    }
    // One round of the server's Poll: the client's packets it reported.
    std::size_t Round() {
        std::size_t data = 0;
        TransportEvent event;
        while (server.Poll(event)) {
            data += event.Type == TransportEventType::Data ? 1 : 0;
        }
        return data;
    }
};

// More failed receives than ENet's batches hold in a frame (each datagram too long for ENet's buffer) ahead of
// the client's packets: a frame with the time to read them all reads on to the client's.
using UdpBurstWithTimeTest = UdpBurstTest;
TEST_P(UdpBurstWithTimeTest, AFrameReadsPastAnyNumberOfFailedReceivesWhileItsTimeLasts) {
    RawSender attacker;
    const std::vector<std::uint8_t> oversized(4200, 0xAB);
    constexpr std::uint64_t Failing = 1100;
    for (std::uint64_t i = 0; i < Failing; ++i) {
        attacker.Send(server.ListenPort(), oversized);
    }
    for (std::uint8_t i = 0; i < 5; ++i) {
        ASSERT_EQ(client.Send(toServer, Channels::DefaultReliable, std::vector<std::uint8_t>{i}), NetworkError::Ok);
    }
    client.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // loopback delivery
    EXPECT_EQ(Round(), 5u);
    EXPECT_EQ(server.ServiceFailures(), Failing);
}
INSTANTIATE_TEST_SUITE_P(Seconds, UdpBurstWithTimeTest, ::testing::Values(2000u));

// A round with no time to spend stops at its first look at the time once the garbage it reads is dropped,
// well inside one batch of ENet's; the next rounds read the rest.
using UdpBurstWithoutTimeTest = UdpBurstTest;
TEST_P(UdpBurstWithoutTimeTest, ARoundPastItsBudgetEndsWithinABatch) {
    RawSender attacker;
    constexpr std::uint64_t Garbage = 1000;
    for (std::uint64_t i = 0; i < Garbage; ++i) {
        attacker.Send(server.ListenPort(), {0x0A, 0xBC, 1, 2, 3, 4});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // loopback delivery
    const std::uint64_t before = server.SocketReceived().Packets;
    Round();
    const std::uint64_t first = server.SocketReceived().Packets - before;
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, 256u);
    EXPECT_TRUE(PollUntil([&] {
        Round();
        return server.SocketReceived().Packets - before >= Garbage;
    }));
}
INSTANTIATE_TEST_SUITE_P(None, UdpBurstWithoutTimeTest, ::testing::Values(0u));

// A connection request's header and a body of the size given: the compressed flag, the send time, slot 0xFFF.
std::vector<std::uint8_t> CompressedRequest(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0x5A);
    bytes[0] = 0xCF;
    bytes[1] = 0xFF;
    return bytes;
}

// An honest client's datagrams through floods at 60,000 a second of what ENet ignores (for slots that hold no peer,
// of an old session, too short, or noise in a connection request), and of connection requests too long to be
// ENet's (compressed ones that ENet would decompress first): each frame reads the socket empty within the
// transport's budget, so the kernel finds room for the client's datagrams.
TEST(UdpFloodTest, EveryDatagramOfAnHonestClientArrivesThroughAFloodOfGarbage) {
    ConnectionConfig config;
    config.UdpSocketReceiveBufferMaxSize = 4 * 1024 * 1024;
    config.ConnectRequestsPerAddress = 32;
    struct Case {
        const char* Name;
        const char* From;
        std::vector<std::vector<std::uint8_t>> Garbage;
    };
    const Case cases[] = {
        {"datagrams ENet ignores",
         "127.0.0.1",
         {
             {0x0A, 0xBC, 1, 2, 3, 4, 5, 6},       // a slot far past the last
             {0x00, 0x40, 1, 2, 3, 4, 5, 6},       // the first slot past the last (64 by default)
             {0x00, 0x05, 9, 9, 9, 9},             // a slot that holds no peer
             {0x30, 0x00, 7, 7, 7, 7, 7, 7, 7, 7}, // the client's slot, another address and session
             {0x42},                               // shorter than a header
             {0x0F, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE}, // a connection request of noise
         }},
        {"long compressed requests from this machine", "127.0.0.1", {CompressedRequest(1200)}},
        {"long compressed requests from another", "127.0.0.2", {CompressedRequest(1200)}},
        {"short compressed requests from another", "127.0.0.2", {CompressedRequest(40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<std::size_t> received = Testing::HonestDatagramsThroughAFlood(config, c.Garbage, c.From);
        if (!received) {
            GTEST_SKIP() << "the system grants no receive buffer this large (net.core.rmem_max)";
        }
        EXPECT_EQ(*received, 60u);
    }
}

// A listening transport on a clock of its own, and sockets of another machine, serviced together.
struct UdpAdmissionTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<UdpTransport> server;
    std::vector<std::unique_ptr<Testing::EnetPeerSocket>> sockets;
    std::vector<TransportConnectionId> accepted;

    void Open(ConnectionConfig config) {
        server = std::make_unique<UdpTransport>(config, clock);
        ASSERT_EQ(server->Listen(0), NetworkError::Ok);
    }
    Testing::EnetPeerSocket& Add() {
        return *sockets.emplace_back(std::make_unique<Testing::EnetPeerSocket>(server->ListenPort()));
    }
    // Services everything until done holds; false when it does not within the tries (a millisecond each).
    bool Serve(const std::function<bool()>& done, int maxTries = 3000) {
        return PollUntil(
            [&] {
                TransportEvent event;
                while (server->Poll(event)) {
                    if (event.Type == TransportEventType::Connected) {
                        accepted.push_back(event.Connection);
                    }
                }
                for (const auto& socket : sockets) {
                    socket->Service();
                }
                return done();
            },
            maxTries);
    }
    // A client from this machine connects, serviced with the rest; true once it is connected within the tries.
    bool ConnectFromThisMachine(int maxTries) {
        UdpTransport client;
        TransportConnectionId id = 0;
        if (client.Connect("127.0.0.1", server->ListenPort(), id) != NetworkError::Ok) {
            return false;
        }
        bool up = false;
        return Serve(
            [&] {
                TransportEvent event;
                while (client.Poll(event)) {
                    up |= event.Type == TransportEventType::Connected;
                }
                return up;
            },
            maxTries);
    }
};

// An address holds its share of slots and one more, in which a refusal tells the client why and is freed at once;
// a request past that is dropped unread. This machine's own address has no share.
TEST_F(UdpAdmissionTest, AnAddressHoldsItsShareAndOneSlotToBeRefusedIn) {
    ConnectionConfig config;
    config.MaxConnectionsPerAddress = 2;
    Open(config);
    for (int i = 0; i < 2; ++i) {
        Testing::EnetPeerSocket& held = Add();
        ASSERT_TRUE(Serve([&] { return held.Connected; }));
    }
    Testing::EnetPeerSocket& third = Add();
    ASSERT_TRUE(Serve([&] { return accepted.size() == 3; })) << "the slot past the share takes the request";
    server->DisconnectWithReason(accepted.back(), NetworkError::Refused);
    ASSERT_TRUE(Serve([&] { return third.Closed; }));
    EXPECT_EQ(third.CloseData, 2u) << "told it was refused";

    LogCapture log;
    Testing::EnetPeerSocket& fourth = Add();
    Testing::EnetPeerSocket& fifth = Add();
    Serve([&] {
        return log.Contains(LogLevel::Warning, "dropped a connection request from 127.0.0.2: it holds 3 slots");
    });
    Serve([] { return false; }, 300);
    EXPECT_EQ(accepted.size(), 4u) << "the freed slot takes one of them, the other is dropped";
    EXPECT_NE(fourth.Connected, fifth.Connected);

    std::vector<std::unique_ptr<UdpTransport>> local;
    int up = 0;
    for (int i = 0; i < 4; ++i) {
        TransportConnectionId id = 0;
        ASSERT_EQ(local.emplace_back(std::make_unique<UdpTransport>())->Connect("127.0.0.1", server->ListenPort(), id),
                  NetworkError::Ok);
    }
    EXPECT_TRUE(Serve([&] {
        TransportEvent event;
        for (const auto& client : local) {
            while (client->Poll(event)) {
                up += event.Type == TransportEventType::Connected ? 1 : 0;
            }
        }
        return up == 4;
    })) << "twice the share from this machine";
}

// An address opens ConnectsPerAddress connections within ConnectWindow: its next request is dropped until the
// first of them is ConnectWindow old.
TEST_F(UdpAdmissionTest, AnAddressThatOpenedItsConnectionsWaitsForTheWindowToGiveOneBack) {
    ConnectionConfig config;
    config.ConnectsPerAddress = 2;
    config.ConnectWindow = 10000;
    Open(config);
    for (int i = 0; i < 2; ++i) {
        Testing::EnetPeerSocket& socket = Add();
        ASSERT_TRUE(Serve([&] { return socket.Connected; }));
    }
    Testing::EnetPeerSocket& third = Add();
    EXPECT_FALSE(Serve([&] { return third.Connected; }, 1500));
    clock->Advance(9.5);
    EXPECT_FALSE(Serve([&] { return third.Connected; }, 1500));
    clock->Advance(0.5);
    // The third may have given up its retries on a slow machine by now: a fresh request is admitted as well.
    Testing::EnetPeerSocket& fresh = Add();
    EXPECT_TRUE(Serve([&] { return third.Connected || fresh.Connected; }));
}

// A connection request from a peer that does not compress (its connect command right after the header) reaches
// ENet, which answers it, as a compressed one does.
TEST_F(UdpAdmissionTest, AnUncompressedConnectionRequestIsAnswered) {
    Open({});
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
        const std::uint64_t before = server->SocketSent().Packets;
        sockets.push_back(std::make_unique<Testing::EnetPeerSocket>(
            server->ListenPort(), Testing::EnetPeerSocket::Options{.Compressed = compressed}));
        EXPECT_TRUE(Serve([&] { return server->SocketSent().Packets > before; }, 500));
    }
}

// A datagram of a peer's header alone (its slot and session, from its address) is one heard from the peer, as ENet
// reads it; a datagram shorter than a header is noise.
TEST_F(UdpAdmissionTest, APeersBareHeaderIsHeardFromItAndAShorterDatagramIsNot) {
    Open({});
    Testing::EnetPeerSocket& peer = Add();
    ASSERT_TRUE(Serve([&] { return peer.Connected && accepted.size() == 1; }));
    // The peer is no longer serviced: nothing of its own follows what the test sends.
    const auto drain = [&] {
        PollUntil(
            [&] {
                TransportEvent event;
                while (server->Poll(event)) {
                }
                return false;
            },
            50);
    };
    drain();
    for (const auto& [length, heard] : {std::pair<std::size_t, int>{1, 0}, {2, 1}, {3, 1}}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        NetworkError error = NetworkError::Timeout;
        const int before = server->IncomingPacketCount(accepted[0], error);
        ASSERT_EQ(error, NetworkError::Ok);
        std::vector<std::uint8_t> datagram = peer.Header();
        datagram.resize(length, 0);
        peer.SendRaw(datagram);
        drain();
        EXPECT_EQ(server->IncomingPacketCount(accepted[0], error) - before, heard);
    }
}

// An address's connection requests are counted in windows of ConnectRequestWindow: past ConnectRequestsPerAddress in
// one, the next is dropped unread; once a window has run its length the count starts again.
TEST_F(UdpAdmissionTest, AnAddressSendsAtMostItsShareOfRequestsInAWindow) {
    struct Case {
        std::size_t First;
        double Wait;
        std::size_t Then;
        bool Dropped;
    };
    for (const Case& c :
         {Case{3, 0.0, 0, false}, Case{4, 0.0, 0, true}, Case{3, 0.999, 1, true}, Case{3, 1.0, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.First) + " requests, " + std::to_string(c.Then) + " more after " +
                     std::to_string(c.Wait) + " s");
        ConnectionConfig config;
        config.ConnectRequestsPerAddress = 3;
        config.ConnectRequestWindow = 1000;
        Open(config);
        LogCapture log;
        // Never serviced: each request goes once.
        Testing::EnetPeerSocket first(server->ListenPort(), {.Connections = c.First});
        Serve([] { return false; }, 50);
        clock->Advance(c.Wait);
        std::optional<Testing::EnetPeerSocket> then;
        if (c.Then > 0) {
            then.emplace(server->ListenPort(), Testing::EnetPeerSocket::Options{.Connections = c.Then});
            Serve([] { return false; }, 50);
        }
        EXPECT_EQ(log.Contains(LogLevel::Warning,
                               "dropped a connection request from 127.0.0.2: it sent 3 requests within 1000 ms"),
                  c.Dropped);
    }
}

// The forgetting of old windows runs once a window for all addresses; an address whose window began in between still
// has its own full length: its count starts again exactly then, not before.
TEST_F(UdpAdmissionTest, AnAddressWindowThatBeganBetweenTwoForgettingsEndsOnItsOwnTime) {
    for (const auto& [wait, dropped] : {std::pair{0.499, true}, std::pair{0.5, false}, std::pair{0.501, false}}) {
        SCOPED_TRACE(std::to_string(wait) + " s after the forgetting");
        ConnectionConfig config;
        config.ConnectRequestsPerAddress = 3;
        config.ConnectRequestWindow = 1000;
        Open(config);
        const auto send = [&](const char* from, std::size_t count) {
            Testing::EnetPeerSocket requests(server->ListenPort(), {.From = from, .Connections = count});
            Serve([] { return false; }, 30);
        };
        send("127.0.0.3", 1);
        clock->Advance(0.5);
        send("127.0.0.2", 3); // its window runs from 0.5 s
        clock->Advance(0.5);
        send("127.0.0.3", 1); // forgets the windows over by 1.0 s
        clock->Advance(wait);
        LogCapture log;
        send("127.0.0.2", 1);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "dropped a connection request from 127.0.0.2"), dropped);
    }
}

// Peers with the wrong number of channels are refused each; the refusals share the once-a-second line of the
// dropped requests.
TEST_F(UdpAdmissionTest, RefusedPeersWithOtherChannelsAreLoggedOnceASecond) {
    Open({});
    LogCapture log;
    std::vector<std::unique_ptr<Testing::EnetPeerSocket>> wrong;
    for (int i = 0; i < 5; ++i) {
        wrong.push_back(std::make_unique<Testing::EnetPeerSocket>(server->ListenPort(),
                                                                  Testing::EnetPeerSocket::Options{.Channels = 2}));
    }
    ASSERT_TRUE(Serve([&] {
        for (const auto& socket : wrong) {
            socket->Service();
        }
        return std::all_of(wrong.begin(), wrong.end(), [](const auto& socket) { return socket->Closed; });
    }));
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UdpTransport: refused a peer with 2 channels (configured: 3)"));
}

// A server holding all its connections tells the next peer it is full, unheard by the server's owner, and keeps
// telling until a connection goes; then a peer gets in again.
TEST_F(UdpAdmissionTest, APeerPastTheConnectionLimitIsToldTheServerIsFull) {
    ConnectionConfig config;
    config.MaxConnections = 2;
    Open(config);
    for (int i = 0; i < 2; ++i) {
        Testing::EnetPeerSocket& held = Add();
        ASSERT_TRUE(Serve([&] { return held.Connected; }));
    }
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        Testing::EnetPeerSocket& late = Add();
        ASSERT_TRUE(Serve([&] { return late.Closed; })) << i;
        EXPECT_EQ(late.CloseData, 0x100u + static_cast<unsigned>(NetworkError::Full)) << i;
    }
    EXPECT_EQ(accepted.size(), 2u) << "the refused peers never reached the server's owner";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused a peer from 127.0.0.2: full (2 connections)"));
    EXPECT_FALSE(sockets[0]->Closed);
    server->DisconnectWithReason(accepted.front(), NetworkError::BadMessage);
    EXPECT_TRUE(ConnectFromThisMachine(10000)) << "a freed connection takes the next peer";
}

// A server of one slot closes its peer for a refusal or a fault while the peer reads nothing: the slot is free at
// once for the next client (the peer's acknowledgement of the goodbye is not awaited), and the peer, when it reads
// again, finds the reason.
TEST_F(UdpAdmissionTest, ARefusalOrAFaultFreesTheSlotAtOnceAndTellsThePeerWhy) {
    for (const NetworkError reason : {NetworkError::Refused, NetworkError::BadMessage, NetworkError::Timeout}) {
        SCOPED_TRACE(std::string(ToString(reason)));
        ConnectionConfig config;
        config.MaxConnections = 1;
        config.DisconnectTimeout = 60000; // a goodbye left waiting would hold the slot past the test's bounds
        accepted.clear();
        Open(config);
        Testing::EnetPeerSocket closed(server->ListenPort());
        ASSERT_TRUE(Serve([&] {
            closed.Service();
            return closed.Connected && accepted.size() == 1;
        }));
        server->DisconnectWithReason(accepted.front(), reason);
        EXPECT_TRUE(ConnectFromThisMachine(10000)) << "the next client takes the slot";
        EXPECT_TRUE(PollUntil([&] {
            closed.Service();
            return closed.Closed;
        }));
        EXPECT_EQ(closed.CloseData, reason == NetworkError::Refused ? 2u : 0x100u + static_cast<unsigned>(reason));
    }
}

// Four addresses take every slot with handshakes they never finish: each handshake is let go once it has been
// silent as long as a connected peer may be, so an honest client waiting to join gets in long before ENet's own
// time-out (30 s) would have freed a slot.
TEST_F(UdpAdmissionTest, HandshakesThatAreNeverAnsweredGiveTheirSlotsBack) {
    ConnectionConfig config;
    config.MaxConnections = 16;
    config.MaxConnectionsPerAddress = 4;
    config.DisconnectTimeout = 1000;
    Open(config);
    // Each sends its requests once and never reads again: the server's verify goes unanswered. Together they ask
    // for more than every slot, the one kept past the connections included (each address holds its share and one).
    std::vector<std::unique_ptr<Testing::EnetPeerSocket>> halfOpen;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        halfOpen.push_back(std::make_unique<Testing::EnetPeerSocket>(
            server->ListenPort(),
            Testing::EnetPeerSocket::Options{.From = from, .Connections = 5, .Compressed = false}));
    }
    Serve([] { return false; }, 100);
    EXPECT_TRUE(ConnectFromThisMachine(10000)) << "an honest client waiting to join";
    EXPECT_EQ(accepted.size(), 1u) << "no half-open handshake became a connection";
}

// The socket's counts are whole datagrams as sent, compressed: a frame's packets travel together, each datagram with
// ENet's headers and the 28 bytes of IPv4 and UDP; what one side sent is what the other received.
TEST_F(UdpAbuseTest, CountsTheDatagramsOnTheSocketWithTheirHeaders) {
    const TransportTraffic sentBefore = client.SocketSent();
    const TransportTraffic receivedBefore = server.SocketReceived();
    EXPECT_GT(sentBefore.Packets, 0u) << "the connection's handshake";
    const std::vector<std::uint8_t> packet(100, 7);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(client.Send(toServer, 0, packet), NetworkError::Ok);
    }
    client.Flush();
    const TransportTraffic sent{client.SocketSent().Packets - sentBefore.Packets,
                                client.SocketSent().Bytes - sentBefore.Bytes};
    EXPECT_EQ(sent.Packets, 1u) << "one frame's packets share a datagram";
    EXPECT_GT(sent.Bytes, UdpTransport::IpUdpHeaderBytes);
    EXPECT_LT(sent.Bytes, 5 * packet.size()) << "repetitive bytes travel compressed";
    ASSERT_TRUE(PollUntil([&] {
        DrainOneFrame();
        return received.size() == 5;
    }));
    for (const auto& arrived : received) {
        EXPECT_EQ(arrived, packet);
    }
    EXPECT_EQ(server.SocketReceived().Packets - receivedBefore.Packets, sent.Packets);
    EXPECT_EQ(server.SocketReceived().Bytes - receivedBefore.Bytes, sent.Bytes);
    EXPECT_EQ(UdpTransport().SocketSent().Packets, 0u) << "no socket yet";
}

// Each end on a manual clock of its own, so the send interval is stepped rather than waited for (ENet's own timers
// run in real time; its keep-alives are far apart, so a datagram counted is one the test caused).
struct UdpHoldTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualClock> serverClock = std::make_shared<ManualClock>();
    ConnectionConfig config = [] {
        ConnectionConfig c;
        c.SendDelay = 50;
        c.PingInterval = 60000;
        return c;
    }();
    std::unique_ptr<UdpTransport> server;
    std::unique_ptr<UdpTransport> client;
    TransportConnectionId toServer = 0;
    TransportConnectionId toClient = 0;
    // What the server received, by channel.
    std::vector<std::vector<std::uint8_t>> received[3];
    std::size_t receivedCount = 0;
    bool disconnected = false;

    void Open() {
        server = std::make_unique<UdpTransport>(config, serverClock);
        client = std::make_unique<UdpTransport>(config, clock);
        ASSERT_EQ(server->Listen(0), NetworkError::Ok);
        ASSERT_EQ(client->Connect("127.0.0.1", server->ListenPort(), toServer), NetworkError::Ok);
        int up = 0;
        ASSERT_TRUE(PollUntil([&] {
            TransportEvent event;
            for (UdpTransport* end : {server.get(), client.get()}) {
                while (end->Poll(event)) {
                    up += event.Type == TransportEventType::Connected ? 1 : 0;
                    if (end == server.get() && event.Type == TransportEventType::Connected) {
                        toClient = event.Connection;
                    }
                }
            }
            return up == 2;
        }));
        client->Flush(); // its acknowledgements of the handshake: nothing of the client's is pending after it
    }
    void SetUp() override { Open(); }

    std::uint64_t ClientDatagrams() const { return client->SocketSent().Packets; }
    // Polls the server until it has received this many packets in all.
    bool Receive(std::size_t count) {
        return PollUntil([&] {
            TransportEvent event;
            while (server->Poll(event)) {
                if (event.Type == TransportEventType::Data) {
                    received[event.Channel].push_back(event.Data);
                    ++receivedCount;
                }
                disconnected |= event.Type == TransportEventType::Disconnected;
            }
            return receivedCount >= count;
        });
    }
};

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The frames of one flush leave in one datagram, and each run of them on one channel as one packet, in the order
// sent; a packet sent as a plain packet joins nothing.
TEST_F(UdpHoldTest, AFlushsFramesShareOneDatagramAndEachRunOfAChannelOnePacket) {
    const auto a = Bytes(12, 1), b = Bytes(7, 2), c = Bytes(30, 3), d = Bytes(5, 4), e = Bytes(9, 5), f = Bytes(3, 6),
               g = Bytes(4, 7);
    const std::uint64_t before = ClientDatagrams();
    for (const auto& frames : {a, b, c}) {
        ASSERT_EQ(client->SendFrames(toServer, 0, frames), NetworkError::Ok);
    }
    ASSERT_EQ(client->SendFrames(toServer, 1, d), NetworkError::Ok);
    ASSERT_EQ(client->SendFrames(toServer, 1, e), NetworkError::Ok);
    ASSERT_EQ(client->SendFrames(toServer, 0, f), NetworkError::Ok);
    ASSERT_EQ(client->Send(toServer, 0, g), NetworkError::Ok);
    ASSERT_EQ(client->SendFrames(toServer, 0, a), NetworkError::Ok);
    EXPECT_EQ(ClientDatagrams(), before) << "nothing leaves before the flush";
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), before + 1);
    ASSERT_TRUE(Receive(5));
    EXPECT_EQ(received[0], (std::vector<std::vector<std::uint8_t>>{Joined({a, b, c}), f, g, a}));
    EXPECT_EQ(received[1], (std::vector<std::vector<std::uint8_t>>{Joined({d, e})}));
}

// An empty packet (the receiver's layer refuses it, but a peer may send one) shares a compressed datagram with
// others and every packet arrives as sent.
TEST_F(UdpHoldTest, AnEmptyPacketTravelsWithOthersIntact) {
    const auto a = Bytes(40, 1), b = Bytes(25, 2);
    ASSERT_EQ(client->Send(toServer, 0, a), NetworkError::Ok);
    ASSERT_EQ(client->Send(toServer, 0, {}), NetworkError::Ok);
    ASSERT_EQ(client->Send(toServer, 0, b), NetworkError::Ok);
    clock->Advance(1.0);
    client->Flush();
    ASSERT_TRUE(Receive(3));
    EXPECT_EQ(received[0], (std::vector<std::vector<std::uint8_t>>{a, {}, b}));
}

// A joined packet never needs more datagrams than its parts: at most what one datagram carries unfragmented (1440
// bytes less ENet's headers). On a reliable channel only packets of at most MaxCombinedReliableMessageSize bytes
// join, at most MaxCombinedReliableMessageCount into one.
TEST_F(UdpHoldTest, JoinsUpToOneDatagramAndOnReliableChannelsOnlyFewSmallPackets) {
    const struct {
        std::uint8_t Channel;
        std::size_t Size;
        int Count;
        std::vector<std::size_t> Packets;
    } cases[] = {
        {1, 300, 10, {1200, 1200, 600}}, {1, 1400, 2, {1400, 1400}}, {0, 20, 12, {200, 40}}, {0, 100, 3, {300}},
        {0, 101, 3, {101, 101, 101}},    {2, 2000, 2, {2000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.Channel) + ", " + std::to_string(c.Size) + " bytes");
        for (auto& channel : received) {
            channel.clear();
        }
        receivedCount = 0;
        for (int i = 0; i < c.Count; ++i) {
            ASSERT_EQ(client->SendFrames(toServer, c.Channel, Bytes(c.Size, 9)), NetworkError::Ok);
        }
        clock->Advance(1.0);
        client->Flush();
        ASSERT_TRUE(Receive(c.Packets.size()));
        std::vector<std::size_t> sizes;
        for (const auto& packet : received[c.Channel]) {
            sizes.push_back(packet.size());
        }
        EXPECT_EQ(sizes, c.Packets);
    }
}

// Frames held for a peer join in room the held packet has from the start: a flush that joins more of them than
// any before allocates nothing to hold them.
TEST_F(UdpHoldTest, FramesJoinWithoutAllocatingAfterTheFirstFlush) {
    const auto small = Bytes(10, 1);
    const auto frame = Bytes(300, 2);
    ASSERT_EQ(client->SendFrames(toServer, 1, small), NetworkError::Ok);
    clock->Advance(1.0);
    client->Flush();
    ASSERT_TRUE(Receive(1));
    std::uint64_t allocations = 0;
    {
        Testing::AllocationProbe probe;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(client->SendFrames(toServer, 1, frame), NetworkError::Ok);
        }
        allocations = probe.Count();
    }
    clock->Advance(1.0);
    client->Flush();
    ASSERT_TRUE(Receive(2));
    EXPECT_EQ(received[1].back(), Joined({frame, frame, frame, frame}));
    EXPECT_EQ(allocations, 0U);
}

// A caller that keeps its event reads every packet into the one buffer its first packet got, however large the
// packets that follow (up to MaxPacketSize, the most ENet takes) and across another peer's connecting.
TEST_F(UdpHoldTest, AKeptEventReadsEveryPacketIntoOneBuffer) {
    TransportEvent event;
    const std::uint8_t* buffer = nullptr;
    // Polls into the kept event until one of the type arrives (PollUntil asks again once done); the client is
    // serviced meanwhile, since a large packet's fragments leave over several of its rounds.
    const auto next = [&](TransportEventType type) {
        bool seen = false;
        return PollUntil([&] {
            TransportEvent own;
            while (client->Poll(own)) {
            }
            client->Flush();
            return seen = seen || (server->Poll(event) && event.Type == type);
        });
    };
    const std::size_t sizes[] = {10, 3000, config.MaxPacketSize - 1, config.MaxPacketSize};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(std::to_string(sizes[i]) + " bytes");
        const auto packet = Bytes(sizes[i], static_cast<std::uint8_t>(i + 1));
        ASSERT_EQ(client->Send(toServer, 1, packet), NetworkError::Ok);
        clock->Advance(1.0);
        client->Flush();
        ASSERT_TRUE(next(TransportEventType::Data));
        EXPECT_EQ(event.Data, packet);
        buffer = buffer != nullptr ? buffer : event.Data.data();
        EXPECT_EQ(event.Data.data(), buffer);
        if (i == 1) {
            UdpTransport other(config, clock);
            TransportConnectionId id = 0;
            ASSERT_EQ(other.Connect("127.0.0.1", server->ListenPort(), id), NetworkError::Ok);
            bool connected = false;
            ASSERT_TRUE(PollUntil([&] {
                TransportEvent own;
                while (other.Poll(own)) {
                }
                return connected = connected || (server->Poll(event) && event.Type == TransportEventType::Connected);
            }));
            EXPECT_TRUE(event.Data.empty());
        }
    }
}

// A peer is sent to at most once every SendDelay: what is queued meanwhile waits and leaves together with the next
// send. A caller that only polls still sends; a disconnect sends what is held before its goodbye.
TEST_F(UdpHoldTest, APeerIsSentToAtMostOncePerSendDelay) {
    const std::uint64_t start = ClientDatagrams();
    ASSERT_EQ(client->SendFrames(toServer, 0, Bytes(4, 1)), NetworkError::Ok);
    clock->Advance(1.0);
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), start + 1) << "the first send in a while leaves at once";
    ASSERT_TRUE(Receive(1));

    clock->Advance(0.02);
    ASSERT_EQ(client->SendFrames(toServer, 0, Bytes(4, 2)), NetworkError::Ok);
    client->Flush();
    clock->Advance(0.02);
    ASSERT_EQ(client->SendFrames(toServer, 1, Bytes(4, 3)), NetworkError::Ok);
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), start + 1) << "40 ms after the last send: held";
    clock->Advance(0.01);
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), start + 2) << "both frames' packets in one datagram";
    ASSERT_TRUE(Receive(3));
    EXPECT_EQ(received[0].back(), Bytes(4, 2));
    EXPECT_EQ(received[1].back(), Bytes(4, 3));

    clock->Advance(1.0);
    ASSERT_EQ(client->Send(toServer, 0, Bytes(4, 4)), NetworkError::Ok);
    TransportEvent event;
    while (client->Poll(event)) {
    }
    EXPECT_EQ(ClientDatagrams(), start + 2) << "flushed since the last round: the next flush sends";
    while (client->Poll(event)) {
    }
    EXPECT_EQ(ClientDatagrams(), start + 3) << "not flushed since the last round: the round sends";
    ASSERT_TRUE(Receive(4));

    ASSERT_EQ(client->SendFrames(toServer, 0, Bytes(4, 5)), NetworkError::Ok);
    client->Disconnect(toServer);
    ASSERT_TRUE(PollUntil([&] {
        TransportEvent closing;
        while (client->Poll(closing)) {
        }
        Receive(0);
        return disconnected;
    }));
    ASSERT_EQ(receivedCount, 5u);
    EXPECT_EQ(received[0].back(), Bytes(4, 5));
}

// ENet's acknowledgements of reliable data read in a round wait for the receiver's flush and leave in one datagram
// with what it holds and what it answered meanwhile, whatever the send interval says; a receiver that does not
// flush sends them with its next round. Unreliable data is not acknowledged and releases nothing, and
// acknowledgements sent alone do not start the send interval again.
TEST_F(UdpHoldTest, AcknowledgementsWaitForTheFlushAndShareItsDatagram) {
    ASSERT_EQ(client->SendFrames(toServer, 1, Bytes(4, 1)), NetworkError::Ok);
    clock->Advance(1.0);
    client->Flush();
    ASSERT_TRUE(Receive(1));
    ASSERT_EQ(client->SendFrames(toServer, 1, Bytes(4, 2)), NetworkError::Ok);
    client->Flush();
    const std::uint64_t held = ClientDatagrams();

    // Polls the client until it has the server's packet, in rounds that each read all there is; none after it.
    const auto clientReceives = [&](std::uint8_t channel) {
        EXPECT_EQ(server->Send(toClient, channel, Bytes(6, 7)), NetworkError::Ok);
        serverClock->Advance(1.0);
        server->Flush();
        bool got = false;
        for (int tries = 0; tries < 3000 && !got; ++tries) {
            TransportEvent event;
            while (client->Poll(event)) {
                got |= event.Type == TransportEventType::Data;
            }
            if (!got) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return got;
    };
    ASSERT_TRUE(clientReceives(1));
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), held) << "unreliable data: nothing to acknowledge, the packet stays held";

    ASSERT_TRUE(clientReceives(0));
    EXPECT_EQ(ClientDatagrams(), held) << "the acknowledgement waits for the flush";
    ASSERT_EQ(client->SendFrames(toServer, 0, Bytes(5, 3)), NetworkError::Ok);
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), held + 1) << "the acknowledgement, the held packet and the answer share a datagram";
    ASSERT_TRUE(Receive(3));
    EXPECT_EQ(received[1].back(), Bytes(4, 2));
    EXPECT_EQ(received[0].back(), Bytes(5, 3));

    clock->Advance(1.0);
    ASSERT_TRUE(clientReceives(0));
    EXPECT_EQ(ClientDatagrams(), held + 1);
    TransportEvent event;
    while (client->Poll(event)) {
    }
    EXPECT_EQ(ClientDatagrams(), held + 2) << "not flushed since the last round: the round sends";
    ASSERT_EQ(client->SendFrames(toServer, 0, Bytes(3, 4)), NetworkError::Ok);
    client->Flush();
    EXPECT_EQ(ClientDatagrams(), held + 3) << "acknowledgements alone are no release: the send delay counts from the "
                                              "packets that last left, a second ago";
}

// ENet throttles a peer whose round trip grew past the least of its last five seconds: it drops a share of the
// unreliable packets for it, all of them once the throttle is down. A client that answers later than it did (a
// frame's wait, a busy phone) is no congested link: every unreliable packet still leaves.
TEST_F(UdpHoldTest, AGrownRoundTripDropsNoUnreliablePacket) {
    config.AckDelay = 0;
    // A handshake a few milliseconds long, as a busy frame makes it: ENet's first span takes its round trip as the
    // least, with little variance.
    server = std::make_unique<UdpTransport>(config, serverClock);
    client = std::make_unique<UdpTransport>(config, clock);
    ASSERT_EQ(server->Listen(0), NetworkError::Ok);
    ASSERT_EQ(client->Connect("127.0.0.1", server->ListenPort(), toServer), NetworkError::Ok);
    int up = 0;
    for (int tries = 0; tries < 1000 && up < 2; ++tries) {
        TransportEvent event;
        for (UdpTransport* end : {server.get(), client.get()}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            while (end->Poll(event)) {
                up += event.Type == TransportEventType::Connected ? 1 : 0;
                toClient =
                    end == server.get() && event.Type == TransportEventType::Connected ? event.Connection : toClient;
            }
            end->Flush();
        }
    }
    ASSERT_EQ(up, 2);
    // One reliable packet answered after the wait, sampling the server's round trip.
    const auto exchange = [&](int waitMs) {
        EXPECT_EQ(server->Send(toClient, 0, Bytes(4, 1)), NetworkError::Ok);
        serverClock->Advance(1.0);
        server->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        TransportEvent event;
        while (client->Poll(event)) {
        }
        client->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Receive(0);
    };
    // Past that span, with a round trip of about 10 ms, then a few much longer ones.
    const auto steadyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(5500);
    while (std::chrono::steady_clock::now() < steadyUntil) {
        exchange(10);
    }
    for (int i = 0; i < 24; ++i) {
        exchange(60);
    }
    int arrived = 0;
    constexpr int Sent = 40;
    for (int i = 0; i < Sent; ++i) {
        ASSERT_EQ(server->Send(toClient, 1, Bytes(4, static_cast<std::uint8_t>(i))), NetworkError::Ok);
        serverClock->Advance(1.0);
        server->Flush();
        PollUntil(
            [&] {
                TransportEvent event;
                while (client->Poll(event)) {
                    arrived += event.Type == TransportEventType::Data && event.Channel == 1 ? 1 : 0;
                }
                return arrived > i;
            },
            200);
    }
    EXPECT_EQ(arrived, Sent);
}

// Datagrams for the client's slot from another address, in every session, are not the client's: they neither count
// as heard from it (which would keep a silent peer open) nor reach ENet.
TEST_F(UdpHoldTest, DatagramsForAPeersSlotFromAnotherAddressAreNotItsOwn) {
    NetworkError error = NetworkError::Ok;
    const int before = server->IncomingPacketCount(toClient, error);
    ASSERT_EQ(error, NetworkError::Ok);
    const std::uint64_t socketBefore = server->SocketReceived().Packets;
    RawSender other;
    for (std::uint8_t session = 0; session < 4; ++session) {
        other.Send(server->ListenPort(), {static_cast<std::uint8_t>(session << 4), 0x00, 1, 2, 3, 4});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // loopback delivery
    Receive(0);
    EXPECT_EQ(server->SocketReceived().Packets, socketBefore + 4) << "they reached the socket";
    EXPECT_EQ(server->IncomingPacketCount(toClient, error), before);
}

// A connect needs an address and a port: either missing is refused before any socket is made; a literal address
// with a port goes out.
TEST(UdpConnectTest, RefusesAMissingAddressOrPort) {
    const struct {
        const char* Address;
        std::uint16_t Port;
        NetworkError Expected;
    } cases[] = {
        {"", 9300, NetworkError::InvalidAddress},
        {"127.0.0.1", 0, NetworkError::InvalidAddress},
        {"", 0, NetworkError::InvalidAddress},
        {"127.0.0.1", 9300, NetworkError::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.Address + "' port " + std::to_string(c.Port));
        UdpTransport transport;
        TransportConnectionId id = 0;
        EXPECT_EQ(transport.Connect(c.Address, c.Port, id), c.Expected);
    }
}

// ENet holds a 500 ms placeholder until its first acknowledgement: that is reported as unknown, and the
// first measurement as what it is.
TEST(UdpRoundTripTest, UnknownUntilMeasured) {
    UdpTransport server;
    UdpTransport client;
    ASSERT_EQ(server.Listen(0), NetworkError::Ok);
    TransportConnectionId toServer = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", server.ListenPort(), toServer), NetworkError::Ok);
    EXPECT_EQ(client.RoundTripTime(toServer), std::nullopt);
    EXPECT_EQ(client.RoundTripTime(toServer + 1), std::nullopt) << "an unknown connection";

    bool sent = false;
    ASSERT_TRUE(PollUntil([&] {
        TransportEvent event;
        while (server.Poll(event)) {
        }
        while (client.Poll(event)) {
            if (event.Type == TransportEventType::Connected) {
                sent = client.Send(toServer, 0, std::vector<std::uint8_t>{1}) == NetworkError::Ok;
            }
        }
        return sent && client.RoundTripTime(toServer).has_value();
    }));
    EXPECT_LT(*client.RoundTripTime(toServer), 250) << "a measurement on 127.0.0.1, not the placeholder";
}

// A link that goes dark both ways for some seconds, then comes back: both ends stay connected, and a packet
// sent during the outage arrives within about ResendTimeout of the link's return rather than after a back-off
// of many seconds (ENet alone doubles each wait, and closes the peer once its retry limit is past). By the
// link's one-way delay: a mobile one, and one as fast as the machine's own.
class UdpResendTest : public ::testing::TestWithParam<double> {};

TEST_P(UdpResendTest, AnOutageClosesNothingAndItsPacketArrivesSoonAfterTheLinkReturns) {
    ConnectionConfig config;
    config.DisconnectTimeout = 8000; // longer than the outage: silence that long closes a peer
    config.DisconnectTimeoutMaximum = 30000;
    config.ResendTimeout = 1200;
    UdpTransport server(config);
    ASSERT_EQ(server.Listen(0), NetworkError::Ok);
    Testing::LossyUdpRelay relay(server.ListenPort(), {0.0, GetParam(), 0.0, 1});
    UdpTransport client(config);
    TransportConnectionId toServer = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", relay.Port(), toServer), NetworkError::Ok);

    int connected = 0;
    int disconnected = 0;
    std::vector<std::vector<std::uint8_t>> arrived;
    using Seconds = std::chrono::duration<double>;
    auto run = [&](double seconds, const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + Seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline && !done()) {
            relay.Serve(0.001);
            TransportEvent event;
            for (UdpTransport* end : {&server, &client}) {
                while (end->Poll(event)) {
                    connected += event.Type == TransportEventType::Connected ? 1 : 0;
                    disconnected += event.Type == TransportEventType::Disconnected ? 1 : 0;
                    if (end == &server && event.Type == TransportEventType::Data) {
                        arrived.push_back(event.Data);
                    }
                }
            }
        }
    };
    run(5.0, [&] { return connected == 2 && client.RoundTripTime(toServer).has_value(); });
    ASSERT_EQ(connected, 2);
    run(0.5, [] { return false; }); // a few round trips: the back-off starts from the measured one

    relay.SetDown(true);
    ASSERT_EQ(client.Send(toServer, Channels::DefaultReliable, std::vector<std::uint8_t>{42}), NetworkError::Ok);
    run(6.0, [] { return false; });
    relay.SetDown(false);
    auto back = std::chrono::steady_clock::now();
    run(8.0, [&] { return !arrived.empty() || disconnected > 0; });
    double late = Seconds(std::chrono::steady_clock::now() - back).count();

    ASSERT_EQ(disconnected, 0) << "a peer behind an outage shorter than DisconnectTimeout is not closed";
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], std::vector<std::uint8_t>{42});
    EXPECT_LT(late, config.ResendTimeout / 1000.0 + 0.6) << "resent within ResendTimeout of the link's return";
    run(1.0, [] { return false; });
    EXPECT_EQ(disconnected, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, UdpResendTest, ::testing::Values(0.05, 0.0));

// The share of lost outgoing packets: nothing on a clean link, a part on one that loses a quarter of its datagrams each
// way (ENet averages it over ten-second rounds, so the link runs past one), and nothing for an unknown connection.
TEST(UdpPacketLossTest, ALossyLinkReportsAShareOfItsOutgoingPacketsLostAndACleanOneNone) {
    UdpTransport server;
    ASSERT_EQ(server.Listen(0), NetworkError::Ok);
    Testing::LossyUdpRelay clean(server.ListenPort(), {0.0, 0.0, 0.0, 1});
    Testing::LossyUdpRelay lossy(server.ListenPort(), {0.25, 0.0, 0.0, 7});
    UdpTransport cleanClient;
    UdpTransport lossyClient;
    TransportConnectionId toClean = 0;
    TransportConnectionId toLossy = 0;
    ASSERT_EQ(cleanClient.Connect("127.0.0.1", clean.Port(), toClean), NetworkError::Ok);
    ASSERT_EQ(lossyClient.Connect("127.0.0.1", lossy.Port(), toLossy), NetworkError::Ok);
    int connected = 0;
    const auto run = [&](double seconds, bool sending) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        auto nextSend = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < deadline) {
            clean.Serve(0.001);
            lossy.Serve(0.001);
            if (sending && std::chrono::steady_clock::now() >= nextSend) {
                cleanClient.Send(toClean, Channels::DefaultReliable, std::vector<std::uint8_t>{1});
                lossyClient.Send(toLossy, Channels::DefaultReliable, std::vector<std::uint8_t>{1});
                nextSend += std::chrono::milliseconds(20);
            }
            TransportEvent event;
            for (UdpTransport* end : {&server, &cleanClient, &lossyClient}) {
                while (end->Poll(event)) {
                    connected += end != &server && event.Type == TransportEventType::Connected ? 1 : 0;
                }
                end->Flush();
            }
            if (!sending && connected == 2) {
                return;
            }
        }
    };
    run(10.0, false);
    ASSERT_EQ(connected, 2);
    EXPECT_EQ(lossyClient.OutgoingPacketLoss(toLossy), 0) << "nothing measured yet";
    run(11.0, true);
    // A round's share enters the running mean at an eighth of its weight, so a round that counted few losses (a
    // loaded machine's slow loop) can read as none: the next round adds its own.
    for (int round = 0; round < 2 && lossyClient.OutgoingPacketLoss(toLossy) == 0; ++round) {
        run(10.0, true);
    }
    EXPECT_EQ(cleanClient.OutgoingPacketLoss(toClean), 0);
    const int lost = lossyClient.OutgoingPacketLoss(toLossy);
    EXPECT_GT(lost, 0);
    EXPECT_LE(lost, 100);
    EXPECT_EQ(lossyClient.OutgoingPacketLoss(toLossy + 100), 0) << "an unknown connection";
}

// The server's reason for closing reaches the client: a fault close is not taken for a clean one.
TEST_F(UdpAbuseTest, TheClientLearnsWhyTheServerClosedIt) {
    const struct {
        NetworkError Reason;
        NetworkError Seen;
    } cases[] = {{NetworkError::BadMessage, NetworkError::BadMessage},
                 {NetworkError::Refused, NetworkError::Refused},
                 {NetworkError::Ok, NetworkError::Ok}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.Reason)));
        UdpTransport peer;
        TransportConnectionId id = 0;
        ASSERT_EQ(peer.Connect("127.0.0.1", server.ListenPort(), id), NetworkError::Ok);
        std::optional<TransportConnectionId> accepted;
        std::optional<NetworkError> seen;
        ASSERT_TRUE(PollUntil([&] {
            TransportEvent event;
            while (server.Poll(event)) {
                if (event.Type == TransportEventType::Connected && event.Connection != 1) {
                    accepted = event.Connection;
                    server.DisconnectWithReason(event.Connection, c.Reason);
                }
            }
            while (peer.Poll(event)) {
                if (event.Type == TransportEventType::Disconnected) {
                    seen = event.Error;
                }
            }
            return seen.has_value();
        }));
        EXPECT_EQ(*seen, c.Seen);
    }
}

} // namespace
} // namespace Engine

namespace Engine {
namespace {

// The run loop's wait in the socket: to its deadline while nothing comes, over at once when a datagram does (which
// it leaves for Poll to read).
TEST(UdpFrameWaitTest, EndsAtTheDeadlineOrAtOnceWhenADatagramArrives) {
    UdpTransport server{ConnectionConfig{}};
    ASSERT_EQ(server.Listen(0), NetworkError::Ok);
    const std::shared_ptr<IFrameWait> wait = server.FrameWait();
    const RealClock clock;
    double deadline = clock.Now() + 0.03;
    EXPECT_FALSE(wait->WaitUntil(clock, deadline));
    EXPECT_GE(clock.Now(), deadline);

    RawSender sender;
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sender.Send(server.ListenPort(), {1, 2, 3});
    });
    const double start = clock.Now();
    deadline = start + 30;
    EXPECT_TRUE(wait->WaitUntil(clock, deadline));
    later.join();
    EXPECT_GE(clock.Now() - start, 0.015);
    EXPECT_LT(clock.Now(), start + 5);
    EXPECT_TRUE(wait->WaitUntil(clock, clock.Now())); // still there for Poll

    TransportEvent event;
    while (server.Poll(event)) {
    }
    deadline = clock.Now() + 0.01;
    EXPECT_FALSE(wait->WaitUntil(clock, deadline));
    EXPECT_GE(clock.Now(), deadline);
}

// Quiet only while the listener has no peer in any stage: from the request it has read (the handshake) to the end
// of the goodbye it is not; a connecting transport never is, nor one that is gone.
TEST(UdpFrameWaitTest, QuietOnlyWhileNoPeerIsConnectingConnectedOrLeaving) {
    auto server = std::make_unique<UdpTransport>(ConnectionConfig{});
    ASSERT_EQ(server->Listen(0), NetworkError::Ok);
    const std::shared_ptr<IFrameWait> wait = server->FrameWait();
    EXPECT_TRUE(wait->Quiet());
    UdpTransport client{SendAtEveryFlush()};
    TransportConnectionId toServer = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", server->ListenPort(), toServer), NetworkError::Ok);
    EXPECT_FALSE(client.FrameWait()->Quiet());
    TransportEvent event;
    client.Poll(event); // sends the request
    ASSERT_TRUE(wait->WaitUntil(RealClock(), RealClock().Now() + 5));
    EXPECT_TRUE(wait->Quiet()); // not read yet
    server->Poll(event);
    EXPECT_FALSE(wait->Quiet()); // in its handshake
    bool up = false;
    ASSERT_TRUE(PollUntil([&] {
        while (server->Poll(event)) {
            up |= event.Type == TransportEventType::Connected;
        }
        while (client.Poll(event)) {
        }
        return up;
    }));
    EXPECT_FALSE(wait->Quiet());

    client.Disconnect(toServer);
    bool gone = false;
    ASSERT_TRUE(PollUntil([&] {
        while (client.Poll(event)) {
        }
        while (server->Poll(event)) {
            gone |= event.Type == TransportEventType::Disconnected;
        }
        return gone;
    }));
    EXPECT_TRUE(wait->Quiet());

    server.reset();
    EXPECT_FALSE(wait->Quiet());
    const RealClock clock;
    const double start = clock.Now();
    EXPECT_FALSE(wait->WaitUntil(clock, start + 5));
    EXPECT_LT(clock.Now(), start + 1);
}

// While the loop holds the wait (its owed frames run), a quiet listener's Poll leaves the request that came for the
// first frame after them; once a peer is there, holding changes nothing.
TEST(UdpFrameWaitTest, HeldAndQuietPollLeavesWhatCameForTheFirstFrameAfterTheHold) {
    UdpTransport server{ConnectionConfig{}};
    ASSERT_EQ(server.Listen(0), NetworkError::Ok);
    const std::shared_ptr<IFrameWait> wait = server.FrameWait();
    UdpTransport client{SendAtEveryFlush()};
    TransportConnectionId toServer = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", server.ListenPort(), toServer), NetworkError::Ok);
    TransportEvent event;
    client.Poll(event); // sends the request
    const RealClock clock;
    ASSERT_TRUE(wait->WaitUntil(clock, clock.Now() + 5));

    wait->Hold(true);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(server.Poll(event));
    }
    EXPECT_TRUE(wait->Quiet());
    EXPECT_TRUE(wait->WaitUntil(clock, clock.Now())); // still there
    wait->Hold(false);
    server.Poll(event);
    EXPECT_FALSE(wait->Quiet()); // read: in its handshake

    wait->Hold(true);
    bool up = false;
    ASSERT_TRUE(PollUntil([&] {
        while (server.Poll(event)) {
            up |= event.Type == TransportEventType::Connected;
        }
        while (client.Poll(event)) {
        }
        return up;
    }));
}

// A transport told to listen on this machine only binds the loopback address; by default every interface.
TEST(UdpListenAddressTest, AListenerForThisMachineOnlyBindsTheLoopbackAddress) {
    for (const bool thisMachineOnly : {false, true}) {
        ConnectionConfig config;
        config.ListenOnThisMachineOnly = thisMachineOnly;
        UdpTransport transport(config);
        EXPECT_EQ(transport.ListenAddress(), "") << "not listening";
        ASSERT_EQ(transport.Listen(0), NetworkError::Ok);
        EXPECT_EQ(transport.ListenAddress(), thisMachineOnly ? std::string(ThisMachineAddress) : "0.0.0.0");
    }
}

} // namespace
} // namespace Engine
