/*
 * Runs a small connection protocol over an in-memory datagram medium that can lose, delay, reorder
 * and duplicate what is sent. The transports of one network share the medium, which holds
 * datagrams until their delivery time. Each transport adds handshakes, acknowledgements,
 * retransmission, pings and time-outs on top. Incoming datagrams are taken and peers' timers are
 * run from Poll, once its event queue is empty, so a transport that is not polled neither answers
 * nor notices a silent peer. Times inside are in seconds on the shared clock, while the
 * configuration's time-out and ping interval are in milliseconds.
 */
#include "engine/transport/SimulatedTransport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace Engine {

namespace {

using Endpoint = std::pair<std::string, std::uint16_t>;

// One datagram on its way. Order is a network-wide send counter that settles the order of
// datagrams due at the same instant.
struct Datagram {
    double DeliverAt = 0;
    std::uint64_t Order = 0;
    Endpoint From;
    Endpoint To;
    std::vector<std::uint8_t> Bytes;
};

} // namespace

// The state shared by the network object and its transports: clock, settings, random generator,
// counters, datagrams in flight and bound endpoints. With one generator for everything, a run
// repeats only if the seed, the settings and the order of sends are the same.
struct SimulatedNetwork::Medium {
    std::shared_ptr<const IClock> Clock;
    NetworkSimulationSettings Settings;
    std::mt19937 Random;
    Statistics Stats;
    std::vector<Datagram> InFlight;
    std::uint64_t NextOrder = 0;
    std::set<Endpoint> Bound;

    double Now() const { return Clock->Now(); }

    double Chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(Random); }

    // Draws a one-way delay evenly around the latency: latency 0.05 and jitter 0.02 give 0.03 to
    // 0.07 seconds. The result is held at 0, so jitter larger than the latency cannot put delivery
    // before the send. Different draws are what reorder datagrams.
    double Delay() {
        double jitter = Settings.Jitter > 0
                            ? std::uniform_real_distribution<double>(-Settings.Jitter, Settings.Jitter)(Random)
                            : 0.0;
        return std::max(0.0, Settings.Latency + jitter);
    }

    // Decides a datagram's fate at the moment it is sent: lost, queued once or queued twice. A
    // lost one is never duplicated, so Sent plus Duplicated equals Lost plus Delivered plus those
    // still in flight.
    void Send(const Endpoint& from, const Endpoint& to, std::vector<std::uint8_t> bytes) {
        ++Stats.Sent;
        // The test for a positive rate comes first so that a disabled effect draws no random
        // number and leaves the sequence for the others unchanged.
        if (Settings.Loss > 0 && Chance() < Settings.Loss) {
            ++Stats.Lost;
            return;
        }
        double now = Now();
        if (Settings.Duplicates > 0 && Chance() < Settings.Duplicates) {
            ++Stats.Duplicated;
            // The extra copy draws its own delay, so the two copies can arrive apart and in either
            // order. It copies the bytes because the line below moves them away.
            InFlight.push_back(Datagram{now + Delay(), NextOrder++, from, to, bytes});
        }
        InFlight.push_back(Datagram{now + Delay(), NextOrder++, from, to, std::move(bytes)});
    }

    // Datagrams for the endpoint whose time has come, in arrival order.
    std::vector<Datagram> TakeDue(const Endpoint& to) {
        double now = Now();
        std::vector<Datagram> due;
        // Datagrams that stay are gathered at the front and the due ones at the back, where they
        // can be moved out and cut off in one go.
        auto split = std::stable_partition(InFlight.begin(), InFlight.end(),
                                           [&](const Datagram& d) { return !(d.To == to && d.DeliverAt <= now); });
        std::move(split, InFlight.end(), std::back_inserter(due));
        InFlight.erase(split, InFlight.end());
        // Sorts by arrival time, not send time: a datagram sent second with a delay of 0.03 comes
        // before one sent at the same time with 0.07.
        std::sort(due.begin(), due.end(), [](const Datagram& a, const Datagram& b) {
            return a.DeliverAt != b.DeliverAt ? a.DeliverAt < b.DeliverAt : a.Order < b.Order;
        });
        Stats.Delivered += due.size();
        return due;
    }

    // Claims the lowest free port from 49152 up on this address and returns it, or 0 when all are
    // taken. The caller owns the entry in Bound and must erase it.
    std::uint16_t BindEphemeral(const std::string& address) {
        // The counter is wider than a port: a 16-bit one would wrap from 65535 to 0 and the loop
        // could never end.
        for (std::uint32_t port = 49152; port <= 65535; ++port) {
            Endpoint endpoint{address, static_cast<std::uint16_t>(port)};
            if (!Bound.contains(endpoint)) {
                Bound.insert(endpoint);
                return endpoint.second;
            }
        }
        return 0;
    }
};

namespace {

// The first byte of a datagram. Connect is answered by Accept, reliable Data by Ack, Ping by Pong
// and Disconnect by DisconnectAck.
enum class Kind : std::uint8_t {
    Connect = 1,
    Accept = 2,
    Data = 3,
    Ack = 4,
    Ping = 5,
    Pong = 6,
    Disconnect = 7,
    DisconnectAck = 8
};

// An Ack is exactly this long too: it is the data header sent back with the kind replaced.
constexpr std::size_t DataHeaderSize = 6; // kind, channel, 32-bit sequence
// How far ahead of the next expected sequence number a reliable packet may lie and still be held:
// with 5 expected, 65540 is held and 65541 is not.
constexpr std::uint32_t ReorderWindow = 1u << 16;
// Used while no round trip has been measured, and as the interval between repeated Connect
// requests.
constexpr double InitialRetransmitTimeout = 0.2;
constexpr double MinRetransmitTimeout = 0.05;
constexpr double MaxRetransmitTimeout = 1.0;

// Appends the value with its lowest byte first: 513 becomes 1, 2, 0, 0. GetUInt32 reads the same
// order.
void PutUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Reads four bytes without checking for them; callers test the datagram's size first.
std::uint32_t GetUInt32(const std::uint8_t* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

class SimulatedTransport final : public ITransport {
public:
    SimulatedTransport(std::shared_ptr<SimulatedNetwork::Medium> medium, std::string address, ConnectionConfig config)
        : _medium(std::move(medium)), _address(std::move(address)), _config(std::move(config)) {}

    // Peers get no retransmission after this, so reliable packets still unacknowledged may never
    // arrive. Freeing the port lets another transport bind the same endpoint.
    ~SimulatedTransport() override {
        // A best-effort goodbye, like a real transport being torn down: one notice, no waiting.
        for (const auto& [id, peer] : _peers) {
            SendControl(peer, Kind::Disconnect);
        }
        if (_port != 0) {
            _medium->Bound.erase(Endpoint{_address, _port});
        }
    }

    const ConnectionConfig& Config() const override { return _config; }

    NetworkError Listen(std::uint16_t port) override {
        if (_listening) {
            return NetworkError::WrongOperation;
        }
        if (_port != 0) {
            return NetworkError::WrongOperation; // already bound to an ephemeral port by Connect
        }
        if (port == 0) {
            port = _medium->BindEphemeral(_address);
            if (port == 0) {
                return NetworkError::NoResources;
            }
        } else if (!_medium->Bound.insert(Endpoint{_address, port}).second) {
            // Only the pair of address and port must be unique, so transports with different
            // addresses can listen on the same port.
            return NetworkError::AddressInUse;
        }
        _port = port;
        _listening = true;
        return NetworkError::Ok;
    }

    // A transport that only connects has a port as well, but reports 0 here because it does not
    // listen.
    std::uint16_t ListenPort() const override { return _listening ? _port : 0; }

    // Starts the handshake and returns at once. Success here means only that the request was sent:
    // the outcome comes from Poll as Connected or Disconnected. The first call binds an ephemeral
    // port, which later connections share.
    NetworkError Connect(std::string_view address, std::uint16_t port, TransportConnectionId& connection) override {
        if (address.empty() || port == 0) {
            return NetworkError::InvalidAddress;
        }
        if (_port == 0) {
            _port = _medium->BindEphemeral(_address);
            if (_port == 0) {
                return NetworkError::NoResources;
            }
        }
        Endpoint remote{std::string(address), port};
        // Datagrams are matched to peers by the sender's endpoint, so there can be one peer per
        // remote endpoint. One that is still closing blocks a new connection too.
        if (_byEndpoint.contains(remote)) {
            return NetworkError::WrongOperation;
        }
        Peer& peer = AddPeer(remote, PeerState::Connecting);
        peer.ConnectStart = Now();
        peer.LastControlSend = Now();
        SendControl(peer, Kind::Connect);
        connection = peer.Id;
        return NetworkError::Ok;
    }

    NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                      std::span<const std::uint8_t> packet) override {
        NetworkError check = CheckOutgoingPacket(_config, channel, packet);
        if (check != NetworkError::Ok) {
            return check;
        }
        Peer* peer = FindPeer(connection);
        if (peer == nullptr || peer->State != PeerState::Connected) {
            return NetworkError::NotConnected;
        }
        ChannelState& state = peer->Channels[channel];
        // Numbers are counted per channel and start at 1, which matches the receiver's first
        // expected number and lies above its initial LastUnreliable of 0.
        std::uint32_t sequence = state.NextSend++;
        std::vector<std::uint8_t> datagram;
        datagram.reserve(DataHeaderSize + packet.size());
        datagram.push_back(static_cast<std::uint8_t>(Kind::Data));
        datagram.push_back(channel);
        PutUInt32(datagram, sequence);
        datagram.insert(datagram.end(), packet.begin(), packet.end());
        if (state.Qos == QosType::ReliableOrdered) {
            // Keeps a full copy, header included, until the Ack arrives, so a retransmission
            // carries the same sequence number. Packets of other channels are sent once and
            // forgotten.
            state.Unacked[sequence] = Pending{datagram, Now()};
        }
        _medium->Send(Local(), peer->Remote, std::move(datagram));
        return NetworkError::Ok;
    }

    // Closes without an event on this side. A connected peer lingers in Closing until its reliable
    // packets are acknowledged and its goodbye is answered, or the time-out passes.
    void Disconnect(TransportConnectionId connection) override {
        Peer* peer = FindPeer(connection);
        if (peer == nullptr || peer->State == PeerState::Closing) {
            return;
        }
        // No data can have been sent yet, so there is nothing to drain and one notice is enough.
        if (peer->State == PeerState::Connecting) {
            SendControl(*peer, Kind::Disconnect);
            RemovePeer(peer->Id);
            return;
        }
        peer->State = PeerState::Closing;
        peer->ClosingSince = Now();
        // Makes the goodbye overdue, so the RunTimers call below sends it now if nothing is
        // unacknowledged; otherwise the Ack that empties the last channel triggers it.
        peer->LastControlSend = -std::numeric_limits<double>::infinity();
        RunTimers(*peer, Now());
    }

    // Hands out one event per call and pumps only when the queue is empty, so a caller that loops
    // until false sees the events of one pump before the next begins.
    bool Poll(TransportEvent& event) override {
        if (_events.empty()) {
            Pump();
        }
        if (_events.empty()) {
            return false;
        }
        event = std::move(_events.front());
        _events.pop_front();
        return true;
    }

    void Flush() override {}

    std::string Address(TransportConnectionId connection) const override {
        const Peer* peer = FindPeer(connection);
        return peer != nullptr ? peer->Remote.first : std::string();
    }

    std::optional<int> RoundTripTime(TransportConnectionId connection) const override {
        const Peer* peer = FindPeer(connection);
        if (peer == nullptr || peer->SmoothedRtt < 0) {
            return std::nullopt;
        }
        // Seconds to milliseconds, rounded to the nearest: 0.0126 becomes 13.
        return static_cast<int>(peer->SmoothedRtt * 1000.0 + 0.5);
    }

    // Counts every datagram received from the peer, control messages and duplicates included, not
    // just delivered packets.
    int IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const override {
        const Peer* peer = FindPeer(connection);
        if (peer == nullptr || peer->State == PeerState::Closing) {
            error = NetworkError::NotConnected;
            return 0;
        }
        error = NetworkError::Ok;
        return peer->PacketsReceived;
    }

private:
    // A peer that dials starts as Connecting, one accepted by a listener starts as Connected.
    // Closing is entered only by a local Disconnect; a goodbye from the other side removes the
    // peer directly.
    enum class PeerState : std::uint8_t { Connecting, Connected, Closing };

    struct Pending {
        std::vector<std::uint8_t> Datagram;
        double LastSent = 0;
    };

    // Both directions of one channel. NextSend and Unacked serve sending; NextExpected and Early
    // serve reliable receiving, and LastUnreliable holds the newest sequence number taken on an
    // unreliable channel.
    struct ChannelState {
        QosType Qos = QosType::ReliableOrdered;
        std::uint32_t NextSend = 1;
        std::map<std::uint32_t, Pending> Unacked;
        std::uint32_t NextExpected = 1;
        std::map<std::uint32_t, std::vector<std::uint8_t>> Early;
        std::uint32_t LastUnreliable = 0;
    };

    struct Peer {
        TransportConnectionId Id = 0;
        Endpoint Remote;
        PeerState State = PeerState::Connecting;
        double ConnectStart = 0;
        double LastReceive = 0;
        double LastControlSend = 0;
        // Infinitely long ago, so the first timer run after connecting sends a ping and a round
        // trip is measured early.
        double LastPing = -std::numeric_limits<double>::infinity();
        double ClosingSince = 0;
        // Negative means no sample yet, since a real round trip may be 0.
        double SmoothedRtt = -1;
        double RttVariance = 0;
        int PacketsReceived = 0;
        std::vector<ChannelState> Channels;
    };

    double Now() const { return _medium->Now(); }
    Endpoint Local() const { return Endpoint{_address, _port}; }
    double Timeout() const { return _config.DisconnectTimeout / 1000.0; }

    // The smoothed round trip plus four times its variation, held between 0.05 and 1 second: 0.1
    // with a variation of 0.05 gives 0.3.
    static double RetransmitTimeout(const Peer& peer) {
        if (peer.SmoothedRtt < 0) {
            return InitialRetransmitTimeout;
        }
        return std::clamp(peer.SmoothedRtt + 4 * peer.RttVariance, MinRetransmitTimeout, MaxRetransmitTimeout);
    }

    Peer* FindPeer(TransportConnectionId id) {
        auto it = _peers.find(id);
        return it == _peers.end() ? nullptr : &it->second;
    }
    const Peer* FindPeer(TransportConnectionId id) const {
        auto it = _peers.find(id);
        return it == _peers.end() ? nullptr : &it->second;
    }

    // Creates the peer with one channel state per configured channel and enters it in both maps.
    // The reference stays valid while other peers come and go, until this one is removed.
    Peer& AddPeer(const Endpoint& remote, PeerState state) {
        TransportConnectionId id = _nextId++;
        Peer& peer = _peers[id];
        peer.Id = id;
        peer.Remote = remote;
        peer.State = state;
        // Starts the silence time-out now; left at 0, a peer could count as long silent on its
        // first timer run.
        peer.LastReceive = Now();
        for (QosType qos : _config.Channels) {
            ChannelState channel;
            channel.Qos = qos;
            peer.Channels.push_back(std::move(channel));
        }
        _byEndpoint[remote] = id;
        return peer;
    }

    // Destroys the peer, so references to it are dead afterwards. Callers that still need the id
    // copy it first.
    void RemovePeer(TransportConnectionId id) {
        auto it = _peers.find(id);
        if (it != _peers.end()) {
            _byEndpoint.erase(it->second.Remote);
            _peers.erase(it);
        }
    }

    void Emit(TransportEventType type, TransportConnectionId id, NetworkError error = NetworkError::Ok) {
        _events.push_back(TransportEvent{type, id, 0, {}, error});
    }

    void SendControl(const Peer& peer, Kind kind) { SendControlTo(peer.Remote, kind); }

    void SendControlTo(const Endpoint& remote, Kind kind) {
        _medium->Send(Local(), remote, std::vector<std::uint8_t>{static_cast<std::uint8_t>(kind)});
    }

    // Handles the datagrams that are due, then runs the timers, so a peer just heard from is not
    // timed out. Replies sent meanwhile wait for a later pump, even with no delay, because the due
    // ones were taken out beforehand.
    void Pump() {
        if (_port == 0) {
            return;
        }
        for (Datagram& datagram : _medium->TakeDue(Local())) {
            Receive(datagram);
        }
        double now = Now();
        // The ids are copied because RunTimers can remove a peer, which would break a loop over
        // the map itself.
        std::vector<TransportConnectionId> ids;
        for (const auto& [id, peer] : _peers) {
            ids.push_back(id);
        }
        for (TransportConnectionId id : ids) {
            if (Peer* peer = FindPeer(id)) {
                RunTimers(*peer, now);
            }
        }
    }

    void Receive(Datagram& datagram) {
        const std::vector<std::uint8_t>& bytes = datagram.Bytes;
        if (bytes.empty()) {
            return;
        }
        // A byte that names no kind matches no case below and is ignored, though it still counts
        // as a sign of life from a known peer.
        auto kind = static_cast<Kind>(bytes[0]);
        auto found = _byEndpoint.find(datagram.From);
        Peer* peer = found == _byEndpoint.end() ? nullptr : FindPeer(found->second);
        double now = Now();
        if (peer != nullptr) {
            ++peer->PacketsReceived;
            peer->LastReceive = now;
        }
        switch (kind) {
        case Kind::Connect:
            if (peer == nullptr) {
                if (!_listening) {
                    return;
                }
                if (_peers.size() >= _config.MaxConnections) {
                    // Told once per request, no slot taken: the requester stops asking.
                    _medium->Send(
                        Local(), datagram.From,
                        {static_cast<std::uint8_t>(Kind::Disconnect), static_cast<std::uint8_t>(NetworkError::Full)});
                    return;
                }
                Peer& added = AddPeer(datagram.From, PeerState::Connected);
                // The count at the top was skipped because the peer did not exist yet.
                ++added.PacketsReceived;
                SendControl(added, Kind::Accept);
                Emit(TransportEventType::Connected, added.Id);
            } else if (peer->State == PeerState::Connected) {
                SendControl(*peer, Kind::Accept); // our accept was lost
            }
            return;
        case Kind::Accept:
            if (peer != nullptr && peer->State == PeerState::Connecting) {
                Establish(*peer);
            }
            return;
        case Kind::Data:
            if (peer != nullptr) {
                ReceiveData(*peer, bytes);
            }
            return;
        case Kind::Ack:
            if (peer != nullptr && bytes.size() == DataHeaderSize && bytes[1] < peer->Channels.size()) {
                // Erasing a number that is already gone does nothing, so repeated acks are
                // harmless.
                peer->Channels[bytes[1]].Unacked.erase(GetUInt32(bytes.data() + 2));
                if (peer->State == PeerState::Closing) {
                    // This may have been the last unacknowledged packet, in which case the goodbye
                    // can go out without waiting for the next pump. The peer may be gone after the
                    // call.
                    RunTimers(*peer, now);
                }
            }
            return;
        case Kind::Ping:
            if (peer != nullptr && peer->State != PeerState::Closing) {
                // Echoes the sender's timestamp untouched. The sender reads its own clock out of
                // the Pong and need not remember its pings.
                std::vector<std::uint8_t> pong = bytes;
                pong[0] = static_cast<std::uint8_t>(Kind::Pong);
                _medium->Send(Local(), peer->Remote, std::move(pong));
            }
            return;
        case Kind::Pong:
            // One kind byte and the eight bytes of a double, low half first, as RunTimers writes
            // them.
            if (peer != nullptr && bytes.size() == 9) {
                std::uint64_t bits = GetUInt32(bytes.data() + 1) | (std::uint64_t{GetUInt32(bytes.data() + 5)} << 32);
                UpdateRtt(*peer, now - std::bit_cast<double>(bits));
            }
            return;
        case Kind::Disconnect:
            // Answered even for an unknown sender: if an earlier answer was lost, this side has
            // already dropped the peer while the other still repeats its goodbye.
            SendControlTo(datagram.From, Kind::DisconnectAck);
            if (peer != nullptr) {
                TransportConnectionId id = peer->Id;
                // When both sides close at once, this side asked for it too and gets no event.
                bool visible = peer->State != PeerState::Closing;
                // A server that is full says so to a peer still connecting; any other goodbye is a clean one.
                const bool full = peer->State == PeerState::Connecting && bytes.size() == 2 &&
                                  bytes[1] == static_cast<std::uint8_t>(NetworkError::Full);
                RemovePeer(id);
                if (visible) {
                    Emit(TransportEventType::Disconnected, id, full ? NetworkError::Full : NetworkError::Ok);
                }
            }
            return;
        case Kind::DisconnectAck:
            if (peer != nullptr && peer->State == PeerState::Closing) {
                RemovePeer(peer->Id);
            }
            return;
        }
    }

    void Establish(Peer& peer) {
        peer.State = PeerState::Connected;
        Emit(TransportEventType::Connected, peer.Id);
    }

    void ReceiveData(Peer& peer, const std::vector<std::uint8_t>& bytes) {
        if (bytes.size() < DataHeaderSize || bytes[1] >= peer.Channels.size()) {
            return;
        }
        if (peer.State == PeerState::Connecting) {
            Establish(peer); // the server sends data only once it has accepted: its accept is late or lost
        }
        if (peer.State != PeerState::Connected) {
            return;
        }
        std::uint8_t channel = bytes[1];
        std::uint32_t sequence = GetUInt32(bytes.data() + 2);
        ChannelState& state = peer.Channels[channel];
        std::vector<std::uint8_t> payload(bytes.begin() + DataHeaderSize, bytes.end());
        // Only packets newer than the last one taken are delivered: after 7, a 9 is delivered and
        // an 8 that arrives later is dropped.
        if (state.Qos == QosType::UnreliableSequenced) {
            if (sequence > state.LastUnreliable) {
                state.LastUnreliable = sequence;
                Deliver(peer, channel, std::move(payload));
            }
            return;
        }
        // Sent before the duplicate check: a repeated packet may mean that the earlier Ack was
        // lost, and without another the sender would go on repeating it.
        std::vector<std::uint8_t> ack(bytes.begin(), bytes.begin() + DataHeaderSize);
        ack[0] = static_cast<std::uint8_t>(Kind::Ack);
        _medium->Send(Local(), peer.Remote, std::move(ack));
        if (sequence < state.NextExpected || sequence - state.NextExpected >= ReorderWindow) {
            return; // a duplicate, or beyond what we buffer (the sender will retransmit)
        }
        if (sequence != state.NextExpected) {
            // Arrived ahead of a gap. A second copy changes nothing, as emplace keeps the first.
            state.Early.emplace(sequence, std::move(payload));
            return;
        }
        Deliver(peer, channel, std::move(payload));
        ++state.NextExpected;
        // Releases the packets that waited behind the gap: with 5 expected and 6 and 7 held, the
        // arrival of 5 delivers 5, 6 and 7 and leaves 8 expected.
        for (auto it = state.Early.find(state.NextExpected); it != state.Early.end();
             it = state.Early.find(state.NextExpected)) {
            Deliver(peer, channel, std::move(it->second));
            state.Early.erase(it);
            ++state.NextExpected;
        }
    }

    void Deliver(const Peer& peer, std::uint8_t channel, std::vector<std::uint8_t> payload) {
        _events.push_back(
            TransportEvent{TransportEventType::Data, peer.Id, channel, std::move(payload), NetworkError::Ok});
    }

    static void UpdateRtt(Peer& peer, double sample) {
        if (sample < 0) {
            return;
        }
        if (peer.SmoothedRtt < 0) {
            peer.SmoothedRtt = sample;
            // The first sample has nothing to compare with, so half of it stands in for the
            // variation: 0.1 gives 0.05.
            peer.RttVariance = sample / 2;
            return;
        }
        // Must come before the next line, as it measures the sample against the old average. With
        // 0.1 and 0.05, a sample of 0.2 gives a variation of 0.0625 and then an average of 0.1125.
        peer.RttVariance = 0.75 * peer.RttVariance + 0.25 * std::abs(peer.SmoothedRtt - sample);
        peer.SmoothedRtt = 0.875 * peer.SmoothedRtt + 0.125 * sample;
    }

    // Sends again each reliable packet that has waited a full time-out since its last sending. The
    // wait does not grow with repeats; it follows the measured round trip.
    void Retransmit(Peer& peer, double now) {
        double timeout = RetransmitTimeout(peer);
        for (ChannelState& channel : peer.Channels) {
            for (auto& [sequence, pending] : channel.Unacked) {
                if (now - pending.LastSent >= timeout) {
                    pending.LastSent = now;
                    _medium->Send(Local(), peer.Remote, pending.Datagram);
                }
            }
        }
    }

    // Does what is due for one peer in its current state. It can remove the peer, so callers must
    // not use the reference afterwards.
    void RunTimers(Peer& peer, double now) {
        switch (peer.State) {
        case PeerState::Connecting:
            // Measured from the first request, so repeating the request does not extend the wait.
            if (now - peer.ConnectStart > Timeout()) {
                TransportConnectionId id = peer.Id;
                RemovePeer(id);
                Emit(TransportEventType::Disconnected, id, NetworkError::Timeout);
            } else if (now - peer.LastControlSend >= InitialRetransmitTimeout) {
                peer.LastControlSend = now;
                SendControl(peer, Kind::Connect);
            }
            return;
        case PeerState::Connected:
            // Any datagram from the peer restarts this wait. On an idle connection the pings and
            // their answers keep both sides from timing out.
            if (now - peer.LastReceive > Timeout()) {
                TransportConnectionId id = peer.Id;
                RemovePeer(id);
                Emit(TransportEventType::Disconnected, id, NetworkError::Timeout);
                return;
            }
            if (now - peer.LastPing >= _config.PingInterval / 1000.0) {
                peer.LastPing = now;
                std::vector<std::uint8_t> ping{static_cast<std::uint8_t>(Kind::Ping)};
                // The clock reading travels as its raw bit pattern, so it comes back exactly as it
                // was.
                auto bits = std::bit_cast<std::uint64_t>(now);
                PutUInt32(ping, static_cast<std::uint32_t>(bits));
                PutUInt32(ping, static_cast<std::uint32_t>(bits >> 32));
                _medium->Send(Local(), peer.Remote, std::move(ping));
            }
            Retransmit(peer, now);
            return;
        case PeerState::Closing: {
            if (now - peer.ClosingSince > Timeout()) {
                RemovePeer(peer.Id); // the peer never confirmed; it times out on its side
                return;
            }
            Retransmit(peer, now);
            bool drained = std::all_of(peer.Channels.begin(), peer.Channels.end(),
                                       [](const ChannelState& channel) { return channel.Unacked.empty(); });
            // The goodbye waits until the reliable packets are acknowledged, because the other
            // side drops the peer on receiving it and would ignore data arriving later. It is
            // repeated until answered.
            if (drained && now - peer.LastControlSend >= RetransmitTimeout(peer)) {
                peer.LastControlSend = now;
                SendControl(peer, Kind::Disconnect);
            }
            return;
        }
        }
    }

    // Shared ownership lets a transport outlive the network object that made it.
    std::shared_ptr<SimulatedNetwork::Medium> _medium;
    std::string _address;
    ConnectionConfig _config;
    std::uint16_t _port = 0;
    bool _listening = false;
    std::map<TransportConnectionId, Peer> _peers;
    // Finds a sender's peer; AddPeer and RemovePeer keep it in step with _peers.
    std::map<Endpoint, TransportConnectionId> _byEndpoint;
    // Events outlive their peer: packets queued before a disconnect are still handed out, followed
    // by the Disconnected event.
    std::deque<TransportEvent> _events;
    TransportConnectionId _nextId = 1;
};

} // namespace

SimulatedNetwork::SimulatedNetwork(std::shared_ptr<const IClock> clock, NetworkSimulationSettings settings,
                                   std::uint32_t seed)
    : _medium(std::make_shared<Medium>()) {
    _medium->Clock = std::move(clock);
    _medium->Settings = settings;
    _medium->Random.seed(seed);
}

SimulatedNetwork::~SimulatedNetwork() = default;

// Takes effect for later sends on transports that already exist as well; datagrams in flight keep
// the delivery time they were given.
void SimulatedNetwork::SetSettings(const NetworkSimulationSettings& settings) {
    _medium->Settings = settings;
}

const NetworkSimulationSettings& SimulatedNetwork::Settings() const {
    return _medium->Settings;
}

SimulatedNetwork::Statistics SimulatedNetwork::GetStatistics() const {
    return _medium->Stats;
}

std::unique_ptr<ITransport> SimulatedNetwork::CreateTransport(std::string address, ConnectionConfig config) {
    return std::make_unique<SimulatedTransport>(_medium, std::move(address), std::move(config));
}

} // namespace Engine
