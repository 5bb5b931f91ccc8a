// One contract for every transport: the in-process loopback, the simulator (clean and lossy) and UDP on
// ENet (direct, and through a lossy relay). What the message layer relies on holds on each: reliable
// channels deliver everything once and in order, unreliable sequenced ones never deliver a stale or
// repeated packet, a graceful disconnect delivers what was sent first and reports Ok, a silent peer times
// out, packets are counted, and the round-trip time is unknown until measured.
#include "engine/testing/LossyUdpRelay.h"
#include "engine/time/Clock.h"
#include "engine/transport/CountingTransport.h"
#include "engine/transport/LoopbackTransport.h"
#include "engine/transport/SimulatedTransport.h"
#include "engine/transport/UdpTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine::TransportTest {
namespace {

using Testing::LossyUdpRelay;

// One kind of network the contract runs on.
class Network {
public:
    virtual ~Network() = default;
    virtual std::unique_ptr<ITransport> Create(const std::string& host, const ConnectionConfig& config) = 0;
    // Where a client connects to reach the transport of the host listening on the port.
    virtual std::pair<std::string, std::uint16_t> Route(const std::string& host, std::uint16_t port) = 0;
    // One frame passes.
    virtual void Step() = 0;
    // Seconds on the network's clock.
    virtual double Now() const = 0;
    // Datagrams the network has lost so far.
    virtual std::uint64_t Lost() const { return 0; }
};

class ManualTimeNetwork : public Network {
public:
    static constexpr double FrameTime = 1.0 / 60.0;
    void Step() override { clock->Advance(FrameTime); }
    double Now() const override { return clock->Now(); }

protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

class LoopbackKind final : public ManualTimeNetwork {
public:
    std::unique_ptr<ITransport> Create(const std::string&, const ConnectionConfig& config) override {
        return _network.CreateTransport(config);
    }
    std::pair<std::string, std::uint16_t> Route(const std::string&, std::uint16_t port) override {
        return {"localhost", port};
    }

private:
    LoopbackNetwork _network;
};

// The loopback under the counting wrapper, which must keep the contract of what it wraps.
class CountedLoopbackKind final : public ManualTimeNetwork {
public:
    std::unique_ptr<ITransport> Create(const std::string&, const ConnectionConfig& config) override {
        return std::make_unique<CountingTransport>(_network.CreateTransport(config));
    }
    std::pair<std::string, std::uint16_t> Route(const std::string&, std::uint16_t port) override {
        return {"localhost", port};
    }

private:
    LoopbackNetwork _network;
};

class SimulatedKind final : public ManualTimeNetwork {
public:
    explicit SimulatedKind(NetworkSimulationSettings settings) : _network(clock, settings, 5) {}
    std::unique_ptr<ITransport> Create(const std::string& host, const ConnectionConfig& config) override {
        return _network.CreateTransport(host, config);
    }
    std::pair<std::string, std::uint16_t> Route(const std::string& host, std::uint16_t port) override {
        return {host, port};
    }
    std::uint64_t Lost() const override { return _network.GetStatistics().Lost; }

private:
    SimulatedNetwork _network;
};

// Real sockets advance in real time: a frame yields a millisecond, so waits are bounded by frame counts.
class UdpKind final : public Network {
public:
    explicit UdpKind(std::optional<LossyUdpRelay::Settings> relay = std::nullopt) : _relaySettings(relay) {}
    std::unique_ptr<ITransport> Create(const std::string&, const ConnectionConfig& config) override {
        return std::make_unique<UdpTransport>(config);
    }
    std::pair<std::string, std::uint16_t> Route(const std::string&, std::uint16_t port) override {
        if (!_relaySettings) {
            return {"127.0.0.1", port};
        }
        _relays.push_back(std::make_unique<LossyUdpRelay>(port, *_relaySettings));
        return {"127.0.0.1", _relays.back()->Port()};
    }
    void Step() override {
        if (_relays.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        // The relays wait on their sockets for the frame's time: what arrives is passed on at once.
        for (const auto& relay : _relays) {
            relay->Serve(0.002 / static_cast<double>(_relays.size()));
        }
    }
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::uint64_t Lost() const override {
        std::uint64_t dropped = 0;
        for (const auto& relay : _relays) {
            dropped += relay->Dropped();
        }
        return dropped;
    }

private:
    std::optional<LossyUdpRelay::Settings> _relaySettings;
    std::vector<std::unique_ptr<LossyUdpRelay>> _relays;
};

struct Kind {
    std::string Name;
    std::function<std::unique_ptr<Network>()> Make;
    // Loses, repeats or reorders datagrams: time-outs are not timed there, and unreliable packets may be lost.
    bool Lossy = false;
    // Connects to nobody fail at once (in-process) rather than by time-out.
    bool RefusesAtOnce = false;
    // Keeps connections alive with packets of its own (and so can notice a silent peer).
    bool KeepsAlive = true;
    // Time is the manual clock: time-outs can be held to their configured bounds.
    bool ExactTime = false;
    // Delivers every unreliable packet when nothing is lost (real sockets may still throttle them).
    bool DeliversEveryUnreliable = true;
};

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param.Name;
}

// A transport and what it has reported.
struct Peer {
    std::unique_ptr<ITransport> Transport;
    std::vector<TransportEvent> Events;
    bool Frozen = false;
    // Polled into again and again, as the message layer does: a transport may reuse its buffer.
    TransportEvent Polled;

    void Poll() {
        if (Frozen || !Transport) {
            return;
        }
        while (Transport->Poll(Polled)) {
            Events.push_back(Polled);
        }
        Transport->Flush();
    }
    std::size_t Count(TransportEventType type) const {
        return static_cast<std::size_t>(
            std::count_if(Events.begin(), Events.end(), [&](const auto& e) { return e.Type == type; }));
    }
    const TransportEvent* First(TransportEventType type) const {
        auto it = std::find_if(Events.begin(), Events.end(), [&](const auto& e) { return e.Type == type; });
        return it == Events.end() ? nullptr : &*it;
    }
    // The sequence numbers of the packets received on the channel, in arrival order; 0 for a packet that did
    // not arrive whole (see Numbered).
    std::vector<std::uint32_t> Received(std::uint8_t channel) const;
};

std::uint32_t ReadUInt32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A test packet: its sequence number, its own size, then filler.
std::vector<std::uint8_t> Numbered(std::uint32_t number, std::size_t size = 8) {
    std::vector<std::uint8_t> bytes(size, 0x5A);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number >> (8 * i));
        bytes[static_cast<std::size_t>(i + 4)] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    return bytes;
}

std::vector<std::uint32_t> Peer::Received(std::uint8_t channel) const {
    std::vector<std::uint32_t> numbers;
    for (const auto& e : Events) {
        if (e.Type != TransportEventType::Data || e.Channel != channel) {
            continue;
        }
        bool whole = e.Data.size() >= 8 && ReadUInt32(e.Data, 4) == e.Data.size() &&
                     std::all_of(e.Data.begin() + 8, e.Data.end(), [](std::uint8_t b) { return b == 0x5A; });
        numbers.push_back(whole ? ReadUInt32(e.Data, 0) : 0);
    }
    return numbers;
}

std::vector<std::uint32_t> OneTo(std::uint32_t n) {
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 1; i <= n; ++i) {
        all.push_back(i);
    }
    return all;
}

struct TransportContract : ::testing::TestWithParam<Kind> {
    std::unique_ptr<Network> network = GetParam().Make();
    ConnectionConfig config = [] {
        ConnectionConfig c;
        c.DisconnectTimeout = 1000;
        c.PingInterval = 200;
        c.ConnectTimeout = 1000;
        c.MaxConnectionAttempt = 1;
        // Each frame's flush sends, as many datagrams as frames: the UDP tests time the send interval.
        c.SendDelay = 0;
        return c;
    }();
    Peer server;
    Peer client;
    TransportConnectionId toServer = 0;
    TransportConnectionId toClient = 0;

    void SetUp() override {
        if (GetParam().Lossy) {
            config.DisconnectTimeout = 8000; // a live peer must not time out behind a run of losses
            config.MaxConnectionAttempt = 8;
        }
    }

    // Frames until the predicate holds; every peer that is not frozen is polled each frame.
    bool Run(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            network->Step();
            server.Poll();
            client.Poll();
        }
        return done();
    }
    void RunFrames(int count) {
        Run([] { return false; }, count);
    }

    void Listen() {
        server.Transport = network->Create("server", config);
        ASSERT_EQ(server.Transport->Listen(0), NetworkError::Ok);
        ASSERT_NE(server.Transport->ListenPort(), 0);
    }
    void Connect() {
        Listen();
        client.Transport = network->Create("client", config);
        auto [address, port] = network->Route("server", server.Transport->ListenPort());
        ASSERT_EQ(client.Transport->Connect(address, port, toServer), NetworkError::Ok);
        ASSERT_TRUE(Run([&] {
            return server.Count(TransportEventType::Connected) == 1 && client.Count(TransportEventType::Connected) == 1;
        }));
        toClient = server.First(TransportEventType::Connected)->Connection;
        EXPECT_EQ(client.First(TransportEventType::Connected)->Connection, toServer);
    }
};

TEST_P(TransportContract, ConnectsAndRefusesSendsOutsideTheConfiguration) {
    Connect();
    EXPECT_FALSE(server.Transport->Address(toClient).empty());
    EXPECT_FALSE(client.Transport->Address(toServer).empty());
    EXPECT_EQ(client.Transport->Send(toServer, 3, Numbered(1)), NetworkError::WrongChannel);
    EXPECT_EQ(client.Transport->Send(toServer, 0, std::vector<std::uint8_t>(config.MaxPacketSize + 1)),
              NetworkError::MessageTooLong);
    EXPECT_EQ(client.Transport->Send(toServer + 100, 0, Numbered(1)), NetworkError::NotConnected);
    EXPECT_EQ(server.Transport->Listen(0), NetworkError::WrongOperation);
}

TEST_P(TransportContract, ReliableChannelsDeliverEverythingOnceAndInOrder) {
    Connect();
    constexpr std::uint32_t Count = 120;
    std::uint32_t sent = 0;
    std::uint32_t unreliable = 0;
    auto complete = [&] {
        for (std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
            if (server.Received(channel).size() < Count || client.Received(channel).size() < Count) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(Run([&] {
        // A few each way per frame on both reliable channels, unreliable ones between them.
        for (int burst = 0; burst < 4 && sent < Count; ++burst) {
            ++sent;
            for (std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
                // Sizes up and down, so a transport that reuses buffers must fit each packet exactly.
                EXPECT_EQ(client.Transport->Send(toServer, channel, Numbered(sent)), NetworkError::Ok);
                EXPECT_EQ(server.Transport->Send(toClient, channel, Numbered(sent, 8 + sent * 37 % 400)),
                          NetworkError::Ok);
            }
            client.Transport->Send(toServer, 1, Numbered(++unreliable));
        }
        return complete();
    }));
    RunFrames(30); // late repeats must not show up as extra deliveries
    for (std::uint8_t channel : {std::uint8_t{0}, std::uint8_t{2}}) {
        EXPECT_EQ(server.Received(channel), OneTo(Count)) << "channel " << int(channel);
        EXPECT_EQ(client.Received(channel), OneTo(Count)) << "channel " << int(channel);
    }
    EXPECT_EQ(server.Count(TransportEventType::Disconnected), 0u);
    EXPECT_EQ(client.Count(TransportEventType::Disconnected), 0u);
    if (GetParam().Lossy) {
        EXPECT_GT(network->Lost(), 10u) << "the run must really have lost datagrams";
    }
}

TEST_P(TransportContract, UnreliableSequencedChannelNeverDeliversAStaleOrRepeatedPacket) {
    Connect();
    constexpr std::uint32_t Count = 150;
    std::uint32_t sent = 0;
    Run(
        [&] {
            if (sent < Count) {
                EXPECT_EQ(client.Transport->Send(toServer, 1, Numbered(++sent)), NetworkError::Ok);
            }
            return false;
        },
        Count + 120);
    std::vector<std::uint32_t> got = server.Received(1);
    ASSERT_FALSE(got.empty());
    for (std::size_t i = 1; i < got.size(); ++i) {
        ASSERT_LT(got[i - 1], got[i]) << "an older or repeated packet was delivered after a newer one";
    }
    if (!GetParam().Lossy && GetParam().DeliversEveryUnreliable) {
        EXPECT_EQ(got, OneTo(Count));
    }
}

TEST_P(TransportContract, GracefulDisconnectDeliversWhatWasSentFirstAndReportsOk) {
    Connect();
    for (std::uint32_t i = 1; i <= 40; ++i) {
        ASSERT_EQ(client.Transport->Send(toServer, 0, Numbered(i)), NetworkError::Ok);
    }
    client.Transport->Disconnect(toServer);
    EXPECT_EQ(client.Transport->Send(toServer, 0, Numbered(41)), NetworkError::NotConnected);
    NetworkError error = NetworkError::Ok;
    client.Transport->IncomingPacketCount(toServer, error);
    EXPECT_EQ(error, NetworkError::NotConnected);
    ASSERT_TRUE(Run([&] { return server.Count(TransportEventType::Disconnected) == 1; }));
    EXPECT_EQ(server.First(TransportEventType::Disconnected)->Connection, toClient);
    EXPECT_EQ(server.First(TransportEventType::Disconnected)->Error, NetworkError::Ok);
    EXPECT_EQ(server.Received(0), OneTo(40));
    RunFrames(30);
    EXPECT_EQ(client.Count(TransportEventType::Disconnected), 0u) << "the closing side reports nothing";
    EXPECT_EQ(server.Transport->Send(toClient, 0, Numbered(1)), NetworkError::NotConnected);

    // And the other way: the server drops a second client.
    Peer second;
    second.Transport = network->Create("second", config);
    auto [address, port] = network->Route("server", server.Transport->ListenPort());
    TransportConnectionId id = 0;
    ASSERT_EQ(second.Transport->Connect(address, port, id), NetworkError::Ok);
    ASSERT_TRUE(Run([&] {
        second.Poll();
        return second.Count(TransportEventType::Connected) == 1 && server.Count(TransportEventType::Connected) == 2;
    }));
    auto accepted = std::find_if(server.Events.rbegin(), server.Events.rend(),
                                 [](const auto& e) { return e.Type == TransportEventType::Connected; });
    server.Transport->Disconnect(accepted->Connection);
    ASSERT_TRUE(Run([&] {
        second.Poll();
        return second.Count(TransportEventType::Disconnected) == 1;
    }));
    EXPECT_EQ(second.First(TransportEventType::Disconnected)->Error, NetworkError::Ok);
}

// Time-outs are timed on the networks that lose nothing (behind losses a live peer gets a longer time-out).
using TransportTimeOuts = TransportContract;

TEST_P(TransportTimeOuts, ASilentPeerTimesOutAndALiveOneDoesNot) {
    Connect();
    client.Frozen = true;
    double silentFrom = network->Now();
    double limit = (config.DisconnectTimeout + config.PingInterval) / 1000.0;
    if (!GetParam().KeepsAlive) {
        RunFrames(static_cast<int>(limit * 60) + 30);
        EXPECT_EQ(server.Count(TransportEventType::Disconnected), 0u) << "in-process peers never time out";
        return;
    }
    ASSERT_TRUE(Run([&] { return server.Count(TransportEventType::Disconnected) == 1; }));
    double silence = network->Now() - silentFrom;
    EXPECT_EQ(server.First(TransportEventType::Disconnected)->Error, NetworkError::Timeout);
    if (GetParam().ExactTime) {
        EXPECT_GE(silence, config.DisconnectTimeout / 1000.0 - 0.1);
        EXPECT_LE(silence, limit + 0.1);
    }
}

TEST_P(TransportTimeOuts, AConnectToNobodyFailsAndNeverConnects) {
    Listen();
    std::uint16_t port = server.Transport->ListenPort();
    server.Transport.reset(); // nothing listens there any more
    client.Transport = network->Create("client", config);
    auto [address, routed] = network->Route("server", port);
    NetworkError error = client.Transport->Connect(address, routed, toServer);
    if (GetParam().RefusesAtOnce) {
        EXPECT_EQ(error, NetworkError::Refused);
        return;
    }
    ASSERT_EQ(error, NetworkError::Ok);
    double from = network->Now();
    ASSERT_TRUE(Run([&] { return client.Count(TransportEventType::Disconnected) == 1; }));
    EXPECT_EQ(client.First(TransportEventType::Disconnected)->Error, NetworkError::Timeout);
    EXPECT_EQ(client.Count(TransportEventType::Connected), 0u);
    if (GetParam().ExactTime) {
        EXPECT_LE(network->Now() - from, config.DisconnectTimeout / 1000.0 + 0.1);
    }
}

TEST_P(TransportContract, CountsIncomingPacketsAndMeasuresTheRoundTrip) {
    Listen();
    client.Transport = network->Create("client", config);
    auto [address, port] = network->Route("server", server.Transport->ListenPort());
    ASSERT_EQ(client.Transport->Connect(address, port, toServer), NetworkError::Ok);
    if (GetParam().KeepsAlive) {
        EXPECT_EQ(client.Transport->RoundTripTime(toServer), std::nullopt) << "unknown until measured";
    }
    ASSERT_TRUE(Run([&] { return server.Count(TransportEventType::Connected) == 1; }));
    toClient = server.First(TransportEventType::Connected)->Connection;

    NetworkError error = NetworkError::Timeout;
    int before = server.Transport->IncomingPacketCount(toClient, error);
    EXPECT_EQ(error, NetworkError::Ok);
    ASSERT_TRUE(Run([&] { return client.Count(TransportEventType::Connected) == 1; }));
    for (std::uint32_t i = 1; i <= 5; ++i) {
        ASSERT_EQ(client.Transport->Send(toServer, 0, Numbered(i)), NetworkError::Ok);
    }
    ASSERT_TRUE(Run([&] { return server.Received(0).size() == 5; }));
    int after = server.Transport->IncomingPacketCount(toClient, error);
    EXPECT_EQ(error, NetworkError::Ok);
    // Datagrams, not sends: a transport may carry several packets in one.
    EXPECT_GE(after - before, 1);
    if (!GetParam().KeepsAlive) {
        EXPECT_EQ(after - before, 5) << "only the packets sent";
    }
    server.Transport->IncomingPacketCount(toClient + 100, error);
    EXPECT_EQ(error, NetworkError::NotConnected);

    ASSERT_TRUE(Run([&] {
        return client.Transport->RoundTripTime(toServer).has_value() &&
               server.Transport->RoundTripTime(toClient).has_value();
    }));
    EXPECT_GE(*client.Transport->RoundTripTime(toServer), 0);
    EXPECT_LT(*client.Transport->RoundTripTime(toServer), 500);
    EXPECT_EQ(client.Transport->RoundTripTime(toServer + 100), std::nullopt);
    if (GetParam().KeepsAlive) {
        int idle = server.Transport->IncomingPacketCount(toClient, error);
        RunFrames(60);
        ASSERT_TRUE(Run([&] { return server.Transport->IncomingPacketCount(toClient, error) > idle; }));
    }
}

const Kind Loopback{"Loopback", [] { return std::make_unique<LoopbackKind>(); }, false, true, false, true, true};
const Kind CountedLoopback{
    "CountedLoopback", [] { return std::make_unique<CountedLoopbackKind>(); }, false, true, false, true, true};
const Kind Simulated{
    "Simulated", [] { return std::make_unique<SimulatedKind>(NetworkSimulationSettings{0, 0, 0.02, 0}); },
    false,       false,
    true,        true,
    true};
const Kind SimulatedLossy{"SimulatedLossy",
                          [] {
                              return std::make_unique<SimulatedKind>(NetworkSimulationSettings{0.2, 0.1, 0.04, 0.03});
                          },
                          true,
                          false,
                          true,
                          true,
                          true};
const Kind Udp{"Udp", [] { return std::make_unique<UdpKind>(); }, false, false, true, false, false};
const Kind UdpLossyRelay{"UdpLossyRelay",
                         [] {
                             // A mobile network: 150 ± 30 ms each way, one datagram in ten lost.
                             return std::make_unique<UdpKind>(LossyUdpRelay::Settings{0.1, 0.15, 0.03, 3});
                         },
                         true,
                         false,
                         true,
                         false,
                         false};

INSTANTIATE_TEST_SUITE_P(Transports, TransportContract,
                         ::testing::Values(Loopback, CountedLoopback, Simulated, SimulatedLossy, Udp, UdpLossyRelay),
                         KindName);
INSTANTIATE_TEST_SUITE_P(Transports, TransportTimeOuts, ::testing::Values(Loopback, Simulated, Udp), KindName);

} // namespace
} // namespace Engine::TransportTest
