#include "engine/transport/UdpTransport.h"

#include "engine/log/Log.h"
#include "engine/log/LogThrottle.h"
#include "engine/transport/EnetLibrary.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// The data word of ENet's disconnect notice: why this side closed.
constexpr enet_uint32 CleanDisconnect = 1;
constexpr enet_uint32 RefusedDisconnect = 2;
// Any other reason travels as this plus its NetworkError.
constexpr enet_uint32 ReasonDisconnect = 0x100;

enet_uint32 DisconnectData(NetworkError reason) {
    switch (reason) {
    case NetworkError::Ok:
        return CleanDisconnect;
    case NetworkError::Refused:
        return RefusedDisconnect;
    default:
        return ReasonDisconnect + static_cast<enet_uint32>(reason);
    }
}

// What a peer's disconnect notice says; a peer that fell silent (ENet's own notice) timed out.
NetworkError DisconnectReason(enet_uint32 data) {
    if (data == CleanDisconnect) {
        return NetworkError::Ok;
    }
    if (data == RefusedDisconnect) {
        return NetworkError::Refused;
    }
    if (data > ReasonDisconnect && data <= ReasonDisconnect + static_cast<enet_uint32>(LastNetworkError)) {
        return static_cast<NetworkError>(data - ReasonDisconnect);
    }
    return NetworkError::Timeout;
}
// The datagrams one service of ENet reads at most; one that read as many may have left more in the socket.
constexpr std::size_t EnetReceiveBatch = 256;
// The round's reading time is looked at after every this many datagrams: a batch of cheap garbage ends within
// a fraction of it once the budget is spent.
constexpr std::size_t BudgetCheckInterval = 32;

// The header word of an ENet datagram: flags, session and the receiver's peer slot (the one past the last
// for a connection request).
enet_uint16 HeaderWord(const ENetHost& host) {
    return static_cast<enet_uint16>((host.receivedData[0] << 8) | host.receivedData[1]);
}

// The longest connection request ENet sends: the header with its send time, the connect command and a checksum.
// Compression only ever makes it shorter.
constexpr std::size_t MaxConnectRequest =
    sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect) + sizeof(enet_uint32);

// Whether the datagram for the connection-request slot can be ENet's connect: short enough, marked with a send
// time (the connect is reliable), and, when not compressed, with the connect as its first command.
bool MayBeConnectRequest(const ENetHost& host, enet_uint16 word) {
    if (host.receivedDataLength > MaxConnectRequest || (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) == 0) {
        return false;
    }
    if ((word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
        return true;
    }
    const std::size_t header = sizeof(ENetProtocolHeader) + (host.checksum != nullptr ? sizeof(enet_uint32) : 0);
    return host.receivedDataLength >= header + sizeof(ENetProtocolConnect) &&
           (host.receivedData[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

// A packet queued for a peer and not yet handed to ENet.
struct HeldPacket {
    std::uint8_t Channel = 0;
    // Whole message frames that later frames of the channel may join.
    bool Joinable = false;
    std::uint16_t Parts = 0;
    std::vector<std::uint8_t> Data;
};

struct PeerRecord {
    PeerRecord() { enet_list_clear(&HeldAcks); }
    ~PeerRecord() {
        while (!enet_list_empty(&HeldAcks)) {
            enet_free(enet_list_remove(enet_list_begin(&HeldAcks)));
        }
    }
    PeerRecord(const PeerRecord&) = delete;
    PeerRecord& operator=(const PeerRecord&) = delete;

    UdpTransport::Impl* Owner = nullptr;
    TransportConnectionId Id = 0;
    ENetPeer* Peer = nullptr;
    // Closed by this side: ENet finishes the goodbye, nothing more is reported.
    bool Closing = false;
    bool Connected = false;
    bool RttMeasured = false;
    int PacketsReceived = 0;
    // ENet's time of the last datagram from the peer (or of the record's making).
    enet_uint32 LastHeard = 0;
    // What waits for the peer's next send, in the order sent: the first HeldCount entries; the ones past them
    // keep their room for the next frames.
    std::vector<HeldPacket> Held;
    std::size_t HeldCount = 0;
    // The clock's time when its packets last went to ENet.
    double LastRelease = -std::numeric_limits<double>::infinity();
    // ENet's acknowledgements of the peer's datagrams read in this round, taken out of ENet's queue so that they
    // leave with the caller's next send rather than in a datagram of their own at once.
    ENetList HeldAcks;
};

// ENet marks the datagrams that carry reliable commands with their send time: it acknowledges those, left to
// itself in a datagram of its own right after it has read them.
bool CarriesReliable(const ENetHost& host) {
    return host.receivedDataLength >= sizeof(enet_uint16) &&
           (HeaderWord(host) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0;
}

std::string AddressText(enet_uint32 host) {
    ENetAddress address{};
    address.host = host;
    char text[64] = {};
    return enet_address_get_host_ip(&address, text, sizeof text) == 0 ? std::string(text) : std::string();
}

// Fills the caller's event in place: the room its packet buffer holds is kept for the packets that follow.
void Report(TransportEvent& event, TransportEventType type, TransportConnectionId connection, NetworkError error) {
    event.Type = type;
    event.Connection = connection;
    event.Channel = 0;
    event.Data.clear();
    event.Error = error;
}

} // namespace

namespace {
// The transport whose host ENet is servicing on this thread: its intercept screens the datagrams.
thread_local UdpTransport::Impl* Servicing = nullptr;

// The transport's socket as a run loop's wait; it outlives the transport, and is never quiet once the transport
// is gone.
struct UdpSocketWait final : IFrameWait {
    UdpTransport::Impl* Owner = nullptr;
    bool Quiet() const override;
    bool WaitUntil(const IClock& clock, double deadline) override;
    void Hold(bool held) override;
};
} // namespace

struct UdpTransport::Impl {
    ConnectionConfig Config;
    std::shared_ptr<const IClock> Clock;
    ENetHost* Host = nullptr;
    std::uint64_t Failures = 0;
    LogThrottle FailureLog;
    bool Listening = false;
    std::uint16_t Port = 0;
    std::map<TransportConnectionId, std::unique_ptr<PeerRecord>> Records;
    TransportConnectionId NextId = 1;
    // Poll reports one event a call; a round of calls ends when it reports none.
    bool RoundOpen = false;
    // Flush ran since the last round opened: held packets wait for the next Flush rather than leave in Poll.
    bool FlushedSinceRound = false;
    // Events of this side's own making, reported before ENet's.
    std::deque<TransportEvent> Pending;
    // The peer whose datagram, read in the current service of ENet, ENet acknowledges: Poll holds them.
    PeerRecord* AcksOf = nullptr;
    // Datagrams the current service of ENet read; the end of this round's reading time.
    std::size_t ServiceDatagrams = 0;
    std::chrono::steady_clock::time_point ReadUntil;
    bool BudgetSpent = false;
    // This machine's address in ENet's form: no per-address limit applies to it.
    enet_uint32 ThisMachine = 0;
    // Per address that opened connections lately: the clock's times of its last ConnectsPerAddress at most.
    std::unordered_map<enet_uint32, std::deque<double>> Opened;
    // Per address that sent connection requests lately: when its current window began and how many it sent in it.
    struct RequestCount {
        double Since = 0.0;
        std::size_t Count = 0;
    };
    std::unordered_map<enet_uint32, RequestCount> Requests;
    double RequestsPruned = 0.0;
    // Per peer slot: the handshake it holds (ENet's id of the request) and ENet's time when it was first seen.
    struct Handshake {
        bool Open = false;
        enet_uint32 ConnectId = 0;
        enet_uint32 Since = 0;
    };
    std::vector<Handshake> HandshakeSince;
    std::uint64_t DroppedConnects = 0;
    LogThrottle ConnectLog;
    std::shared_ptr<UdpSocketWait> Wait;
    // The run loop holds the socket (IFrameWait::Hold): while quiet, Poll leaves what arrived unread.
    bool Held = false;

    // No peer in any stage: a peer in its handshake (or its goodbye) has no record yet (or none left), but ENet
    // times its datagrams.
    bool Quiet() const {
        return Listening && Records.empty() && Pending.empty() &&
               std::all_of(Host->peers, Host->peers + Host->peerCount,
                           [](const ENetPeer& peer) { return peer.state == ENET_PEER_STATE_DISCONNECTED; });
    }

    PeerRecord* Find(TransportConnectionId id) const {
        auto it = Records.find(id);
        return it == Records.end() ? nullptr : it->second.get();
    }

    // Sees every datagram before ENet does; 1 drops it unread.
    // Once the round's budget is spent, the next dropped datagram ends ENet's batch with an event of no peer
    // (what ENet is to read is never held back: ENet could not be given it again).
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event) {
        Impl* self = Servicing;
        if (self == nullptr) {
            return 0;
        }
        if (++self->ServiceDatagrams % BudgetCheckInterval == 0 && !self->BudgetSpent) {
            self->BudgetSpent = std::chrono::steady_clock::now() >= self->ReadUntil;
        }
        if (self->Screen(*host)) {
            // ENet ends its service once it has read this datagram, before it sends the acknowledgements; an
            // event of no peer is ENet's only way out there, and Poll takes it for what it is.
            if (self->AcksOf != nullptr && event != nullptr && event->type == ENET_EVENT_TYPE_NONE) {
                event->type = ENET_EVENT_TYPE_RECEIVE;
                event->peer = nullptr;
                event->packet = nullptr;
            }
            return 0;
        }
        if (self->BudgetSpent && event != nullptr) {
            *event = ENetEvent{};
            event->type = ENET_EVENT_TYPE_DISCONNECT;
            event->peer = nullptr;
        }
        return 1;
    }

    // Whether ENet is to read the datagram. What ENet would ignore (too short for a header, for a slot that
    // holds no peer or another peer, of an old session) is dropped on its header alone, before ENet
    // decompresses or parses it: a flood of garbage costs one look each. Connection requests pass as
    // AdmitConnect says. A peer's datagram is counted, ENet's own acknowledgements and pings included; the
    // acknowledgements of one from a connected peer are held (see AcksOf).
    bool Screen(ENetHost& host) {
        if (host.receivedDataLength < sizeof(enet_uint16)) {
            return false;
        }
        const enet_uint16 word = HeaderWord(host);
        const auto slot =
            static_cast<enet_uint16>(word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
        if (slot == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
            return MayBeConnectRequest(host, word) && AdmitConnect(host);
        }
        if (slot >= host.peerCount) {
            return false;
        }
        ENetPeer& peer = host.peers[slot];
        const auto session =
            static_cast<enet_uint8>((word & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
        const bool otherAddress =
            (peer.address.host != host.receivedAddress.host || peer.address.port != host.receivedAddress.port) &&
            peer.address.host != ENET_HOST_BROADCAST;
        if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE || otherAddress ||
            (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID && session != peer.incomingSessionID)) {
            return false;
        }
        if (auto* record = static_cast<PeerRecord*>(peer.data)) {
            ++record->PacketsReceived;
            record->LastHeard = host.serviceTime;
            if (record->Connected && !record->Closing && peer.state == ENET_PEER_STATE_CONNECTED &&
                CarriesReliable(host)) {
                AcksOf = record;
            }
        }
        return true;
    }

    // A connection request reaches ENet (which gives it a slot) unless a listening transport's limits for its
    // address say otherwise: the address holds more than its share of slots already, or opened too many
    // connections of late. A request dropped here costs nothing more; its sender tries again later.
    bool AdmitConnect(const ENetHost& host) {
        const enet_uint32 from = host.receivedAddress.host;
        if (!Listening || from == ThisMachine) {
            return true;
        }
        if (!CountRequest(from)) {
            DropConnect(from, [&] {
                return "it sent " + std::to_string(Config.ConnectRequestsPerAddress) + " requests within " +
                       std::to_string(Config.ConnectRequestWindow) + " ms";
            });
            return false;
        }
        if (const std::size_t share = Config.MaxConnectionsPerAddress; share > 0) {
            std::size_t held = 0;
            for (std::size_t i = 0; i < host.peerCount; ++i) {
                held += host.peers[i].state != ENET_PEER_STATE_DISCONNECTED && host.peers[i].address.host == from;
            }
            if (held > share) {
                DropConnect(from, [&] { return "it holds " + std::to_string(held) + " slots"; });
                return false;
            }
        }
        if (Config.ConnectsPerAddress > 0) {
            auto it = Opened.find(from);
            if (it != Opened.end() && it->second.size() >= Config.ConnectsPerAddress &&
                Clock->Now() - it->second.front() < Config.ConnectWindow / 1000.0) {
                DropConnect(from, [&] {
                    return "it opened " + std::to_string(Config.ConnectsPerAddress) + " connections within " +
                           std::to_string(Config.ConnectWindow) + " ms";
                });
                return false;
            }
        }
        return true;
    }

    // Counts a request of the address in its window; false once the window holds ConnectRequestsPerAddress.
    // Addresses whose window is over are forgotten once a window, so spoofed senders cannot grow the table.
    bool CountRequest(enet_uint32 from) {
        if (Config.ConnectRequestsPerAddress == 0) {
            return true;
        }
        const double now = Clock->Now();
        const double window = Config.ConnectRequestWindow / 1000.0;
        if (!(now - RequestsPruned < window)) {
            std::erase_if(Requests, [&](const auto& entry) { return !(now - entry.second.Since < window); });
            RequestsPruned = now;
        }
        RequestCount& count = Requests[from];
        if (count.Count == 0 || !(now - count.Since < window)) {
            count = RequestCount{now, 0};
        }
        return ++count.Count <= Config.ConnectRequestsPerAddress;
    }

    // The reason is made only when it is logged: a flood of dropped requests costs no text each.
    template <typename Why> void DropConnect(enet_uint32 from, const Why& why) {
        ++DroppedConnects;
        LogRefusal(
            [&] { return "UdpTransport: dropped a connection request from " + AddressText(from) + ": " + why(); });
    }

    // Dropped requests and refused peers share one line a second: a peer refused in a loop cannot flood the log.
    template <typename Line> void LogRefusal(const Line& line) {
        std::uint64_t held = 0;
        if (ConnectLog.Allow(Clock->Now(), held)) {
            Log::Warning(line() + LogThrottle::HeldText(held));
        }
    }

    // A connection from the address was opened. Addresses whose last one is a window old are forgotten.
    void ChargeConnect(enet_uint32 from) {
        if (!Listening || from == ThisMachine || Config.ConnectsPerAddress == 0) {
            return;
        }
        const double now = Clock->Now();
        const double window = Config.ConnectWindow / 1000.0;
        for (auto it = Opened.begin(); it != Opened.end();) {
            it = now - it->second.back() >= window ? Opened.erase(it) : std::next(it);
        }
        std::deque<double>& times = Opened[from];
        times.push_back(now);
        while (times.size() > Config.ConnectsPerAddress) {
            times.pop_front();
        }
    }

    PeerRecord& Add(ENetPeer* peer) {
        auto record = std::make_unique<PeerRecord>();
        record->Owner = this;
        record->Id = NextId++;
        record->Peer = peer;
        record->LastHeard = enet_time_get();
        peer->data = record.get();
        if (peer->state == ENET_PEER_STATE_CONNECTING) {
            enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, Config.ConnectTimeout,
                              Config.ConnectTimeout * std::max<std::uint32_t>(1, Config.MaxConnectionAttempt));
        } else {
            ArmConnected(peer);
        }
        enet_peer_ping_interval(peer, Config.PingInterval);
        PeerRecord& result = *record;
        Records[result.Id] = std::move(record);
        return result;
    }

    // ENet's own retry limit between the two bounds: a live peer behind losses keeps resending.
    //
    // ENet also throttles a peer whose round trip grew past the least of its last few seconds: it drops that
    // share of the unreliable packets queued for it, and narrows its window of reliable data in flight. The
    // handshake's round trip is the socket's alone, a frame's is longer by the frame the answer waits for, so
    // every match began with the unreliable state dropped for seconds (or, where the least stayed the
    // handshake's, for good) on a link that lost nothing. The match's traffic is far below any link's room, and
    // the unreliable channel's loss is made good by the full states, not by sending less: the throttle never falls.
    void ArmConnected(ENetPeer* peer) const {
        enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, Config.DisconnectTimeout,
                          std::max(Config.DisconnectTimeout, Config.DisconnectTimeoutMaximum));
        peer->packetThrottleDeceleration = 0;
        peer->packetThrottle = peer->packetThrottleLimit;
    }

    // ENet doubles a reliable packet's resend wait after every loss, without bound, and closes the peer once
    // that wait passes its retry limit: a handful of losses in a row of one packet (or of its
    // acknowledgements) on a mobile link ended a live peer, and a packet lost during a short outage waited
    // many seconds after the link came back. Each wait is held at ResendTimeout (never below ENet's own first
    // wait), so a lost packet goes again at least that often; a peer is judged gone by its silence instead
    // (CloseSilentPeers). ENet has no setting for this: the command's wait and the peer's next check are
    // written directly.
    void HoldResendWaits() const {
        if (Config.ResendTimeout == 0) {
            return;
        }
        for (const auto& [id, record] : Records) {
            ENetPeer* peer = record->Peer;
            if (peer->state != ENET_PEER_STATE_CONNECTED || enet_list_empty(&peer->sentReliableCommands)) {
                continue;
            }
            for (ENetListIterator it = enet_list_begin(&peer->sentReliableCommands);
                 it != enet_list_end(&peer->sentReliableCommands); it = enet_list_next(it)) {
                auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
                enet_uint32 firstWait =
                    peer->timeoutLimit == 0 ? 0 : command->roundTripTimeoutLimit / peer->timeoutLimit;
                command->roundTripTimeout =
                    std::min(command->roundTripTimeout, std::max<enet_uint32>(Config.ResendTimeout, firstWait));
            }
            // ENet looks at its sent packets again only at nextTimeout: bring that to the oldest one's due time.
            auto* oldest = reinterpret_cast<ENetOutgoingCommand*>(enet_list_begin(&peer->sentReliableCommands));
            enet_uint32 due = oldest->sentTime + oldest->roundTripTimeout;
            if (ENET_TIME_LESS(due, peer->nextTimeout)) {
                peer->nextTimeout = due;
            }
        }
    }

    // A connected peer from which no datagram at all (data, acknowledgement or keep-alive) has come for
    // DisconnectTimeout is gone: it is dropped without a goodbye and reported as timed out. A live peer behind
    // a lossy link is heard many times a second, since every wait for its acknowledgements is held short.
    void CloseSilentPeers() {
        if (Config.DisconnectTimeout == 0) {
            return;
        }
        enet_uint32 now = enet_time_get();
        std::vector<PeerRecord*> silent;
        for (const auto& [id, record] : Records) {
            if (record->Connected && !record->Closing && record->Peer->state == ENET_PEER_STATE_CONNECTED &&
                ENET_TIME_DIFFERENCE(now, record->LastHeard) >= Config.DisconnectTimeout) {
                silent.push_back(record.get());
            }
        }
        for (PeerRecord* record : silent) {
            Pending.push_back(
                TransportEvent{TransportEventType::Disconnected, record->Id, 0, {}, NetworkError::Timeout});
            ENetPeer* peer = record->Peer;
            Erase(*record);
            enet_peer_reset(peer);
        }
    }

    // ENet gives a peer in its handshake ENet's own time-outs: a requester that never answers the verify would hold
    // its slot for up to 30 s, and a few addresses could hold them all. It is let go without a goodbye once it has
    // been silent as long as a connected peer may be, counted from its request (the round after it).
    void CloseHalfOpen() {
        if (!Listening || Config.DisconnectTimeout == 0) {
            return;
        }
        const enet_uint32 now = enet_time_get();
        HandshakeSince.resize(Host->peerCount);
        for (std::size_t i = 0; i < Host->peerCount; ++i) {
            ENetPeer& peer = Host->peers[i];
            Handshake& since = HandshakeSince[i];
            if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.data != nullptr) {
                since = Handshake{};
                continue;
            }
            if (!since.Open || since.ConnectId != peer.connectID) {
                since = Handshake{true, peer.connectID, now};
            } else if (ENET_TIME_DIFFERENCE(now, since.Since) >= Config.DisconnectTimeout) {
                since = Handshake{};
                enet_peer_reset(&peer);
            }
        }
    }

    // The largest packet ENet sends unfragmented to the peer: a joined packet never needs more datagrams than
    // its parts would have.
    static std::size_t Room(const ENetPeer& peer) {
        const std::size_t overhead = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendFragment);
        return peer.mtu > overhead ? peer.mtu - overhead : 0;
    }

    bool Reliable(std::uint8_t channel) const { return Config.Channels[channel] == QosType::ReliableOrdered; }

    // Queues the packet behind the peer's held ones; frames join the last held packet where it is of the same
    // channel and the joined packet still fits one datagram. On a reliable channel only small packets join, at
    // most MaxCombinedReliableMessageCount into one.
    void Hold(PeerRecord& record, std::uint8_t channel, std::span<const std::uint8_t> packet, bool frames) {
        const bool reliable = Reliable(channel);
        const bool joinable = frames && (!reliable || packet.size() <= Config.MaxCombinedReliableMessageSize);
        if (joinable && record.HeldCount > 0) {
            HeldPacket& last = record.Held[record.HeldCount - 1];
            if (last.Joinable && last.Channel == channel && last.Data.size() + packet.size() <= Room(*record.Peer) &&
                (!reliable || last.Parts < Config.MaxCombinedReliableMessageCount)) {
                last.Data.insert(last.Data.end(), packet.begin(), packet.end());
                ++last.Parts;
                return;
            }
        }
        if (record.HeldCount == record.Held.size()) {
            // With a datagram's room, taken once: the frames that join it later never make it grow.
            record.Held.emplace_back().Data.reserve(Room(*record.Peer));
        }
        HeldPacket& held = record.Held[record.HeldCount++];
        held.Channel = channel;
        held.Joinable = joinable;
        held.Parts = 1;
        held.Data.assign(packet.begin(), packet.end());
    }

    // Hands the peer's held packets to ENet, in order; its next datagrams carry them. A peer ENet has let go of
    // meanwhile (its disconnect is reported next) drops them, as ENet drops what it queued for it.
    void Release(PeerRecord& record) {
        const bool connected = record.Peer->state == ENET_PEER_STATE_CONNECTED;
        for (std::size_t i = 0; i < record.HeldCount && connected; ++i) {
            HeldPacket& held = record.Held[i];
            ENetPacket* packet = enet_packet_create(held.Data.data(), held.Data.size(),
                                                    Reliable(held.Channel) ? ENET_PACKET_FLAG_RELIABLE : 0);
            if (packet == nullptr || enet_peer_send(record.Peer, held.Channel, packet) != 0) {
                if (packet != nullptr && packet->referenceCount == 0) {
                    enet_packet_destroy(packet);
                }
                ReportFailure("UdpTransport: ENet refused a queued packet");
            }
        }
        for (std::size_t i = 0; i < record.HeldCount; ++i) {
            record.Held[i].Data.clear();
        }
        record.HeldCount = 0;
        record.LastRelease = Clock->Now();
    }

    // Takes ENet's queued acknowledgements of the peer aside, behind those held already.
    static void HoldAcks(PeerRecord& record) {
        ENetList& queued = record.Peer->acknowledgements;
        if (record.Peer->data == &record && !enet_list_empty(&queued)) {
            enet_list_move(enet_list_end(&record.HeldAcks), enet_list_begin(&queued),
                           enet_list_previous(enet_list_end(&queued)));
        }
    }

    // Puts every peer's held acknowledgements back in front of ENet's queue, with the peer's held packets: they
    // share the datagram the acknowledgements send anyway. A peer ENet has let go of meanwhile drops them.
    void SendHeldAcks() {
        for (const auto& [id, record] : Records) {
            ENetList& held = record->HeldAcks;
            if (enet_list_empty(&held)) {
                continue;
            }
            ENetPeer& peer = *record->Peer;
            if (peer.data == record.get() && peer.state != ENET_PEER_STATE_DISCONNECTED &&
                peer.state != ENET_PEER_STATE_ZOMBIE) {
                enet_list_move(enet_list_begin(&peer.acknowledgements), enet_list_begin(&held),
                               enet_list_previous(enet_list_end(&held)));
                if (record->HeldCount > 0 && !record->Closing) {
                    Release(*record);
                }
            }
            while (!enet_list_empty(&held)) {
                enet_free(enet_list_remove(enet_list_begin(&held)));
            }
        }
    }

    // Each peer whose packets last left SendDelay or more ago sends what it holds.
    void ReleaseDue() {
        const double now = Clock->Now();
        const double interval = Config.SendDelay / 1000.0;
        for (const auto& [id, record] : Records) {
            if (record->HeldCount > 0 && !(now - record->LastRelease < interval)) {
                Release(*record);
            }
        }
    }

    void Erase(PeerRecord& record) {
        // ENet reuses peer slots: a stale pointer there would be taken for a live record.
        record.Peer->data = nullptr;
        Records.erase(record.Id);
    }

    NetworkError CreateHost(const ENetAddress* address) {
        if (!EnsureEnetInitialized()) {
            return NetworkError::NoResources;
        }
        // A listening host keeps one slot past its connections: a client that finds them all taken is told it is
        // full there, where without the slot ENet would drop its request unanswered and leave it to time out.
        const std::size_t slots = Config.MaxConnections + (address != nullptr ? 1 : 0);
        Host = enet_host_create(address, slots, Config.Channels.size(), 0, 0);
        if (Host == nullptr) {
            return address != nullptr ? NetworkError::AddressInUse : NetworkError::NoResources;
        }
        Host->maximumPacketSize = Config.MaxPacketSize;
        Host->intercept = &Impl::Intercept;
        // Datagrams are small and repetitive (frame headers, net ids, ENet's command headers): the datagram coder
        // takes a third or more off them, and ENet sends one uncompressed where that is not smaller. Both ends
        // are this transport, so both read it.
        if (!UseDatagramCompression(Host, address != nullptr ? DatagramCoder::Direction::FromServer
                                                             : DatagramCoder::Direction::FromClient)) {
            Log::Warning("UdpTransport: the datagrams' compression could not be set up; they go uncompressed");
        }
        // The largest datagram; larger packets travel in fragments. ENet keeps it within its own bounds.
        Host->mtu = std::clamp<enet_uint32>(Config.PacketSize, ENET_PROTOCOL_MINIMUM_MTU, ENET_PROTOCOL_MAXIMUM_MTU);
        if (Config.UdpSocketReceiveBufferMaxSize > 0) {
            SetReceiveBuffer(static_cast<int>(std::min<std::uint32_t>(
                Config.UdpSocketReceiveBufferMaxSize, static_cast<std::uint32_t>(std::numeric_limits<int>::max()))));
        }
        return NetworkError::Ok;
    }

    // The system holds an ordinary process to its own bound (net.core.rmem_max on Linux); a privileged one may
    // pass it. What the socket got is checked, so a buffer smaller than asked is said once rather than
    // found in a flood.
    void SetReceiveBuffer(int bytes) const {
        bool forced = false;
#ifdef SO_RCVBUFFORCE
        forced = setsockopt(Host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0;
#endif
        if (!forced) {
            enet_socket_set_option(Host->socket, ENET_SOCKOPT_RCVBUF, bytes);
        }
        int granted = 0;
        socklen_t length = sizeof granted;
        if (getsockopt(Host->socket, SOL_SOCKET, SO_RCVBUF, &granted, &length) == 0 && granted < bytes) {
            Log::Warning("UdpTransport: the socket's receive buffer holds " + std::to_string(granted) +
                         " bytes of the " + std::to_string(bytes) + " asked (the system's limit)");
        }
    }

    void ReportFailure(const char* what = "UdpTransport: servicing the socket failed") {
        ++Failures;
        std::uint64_t held = 0;
        if (FailureLog.Allow(Clock->Now(), held)) {
            Log::Error(what + LogThrottle::HeldText(held));
        }
    }
};

UdpTransport::UdpTransport(ConnectionConfig config, std::shared_ptr<const IClock> clock)
    : _impl(std::make_unique<Impl>()) {
    _impl->Config = std::move(config);
    _impl->Clock = clock ? std::move(clock) : std::make_shared<RealClock>();
}

UdpTransport::~UdpTransport() {
    if (_impl->Wait) {
        _impl->Wait->Owner = nullptr;
    }
    if (_impl->Host == nullptr) {
        return;
    }
    // Sends what is queued once, then tells every peer goodbye without waiting for answers.
    _impl->SendHeldAcks();
    for (auto& [id, record] : _impl->Records) {
        _impl->Release(*record);
    }
    enet_host_flush(_impl->Host);
    for (auto& [id, record] : _impl->Records) {
        record->Peer->data = nullptr;
        enet_peer_disconnect_now(record->Peer, CleanDisconnect);
    }
    _impl->Records.clear();
    enet_host_destroy(_impl->Host);
}

const ConnectionConfig& UdpTransport::Config() const {
    return _impl->Config;
}

std::shared_ptr<IFrameWait> UdpTransport::FrameWait() {
    if (!_impl->Wait) {
        _impl->Wait = std::make_shared<UdpSocketWait>();
        _impl->Wait->Owner = _impl.get();
    }
    return _impl->Wait;
}

bool UdpSocketWait::Quiet() const {
    return Owner != nullptr && Owner->Quiet();
}

void UdpSocketWait::Hold(bool held) {
    if (Owner != nullptr) {
        Owner->Held = held;
    }
}

bool UdpSocketWait::WaitUntil(const IClock& clock, double deadline) {
    if (Owner == nullptr || Owner->Host == nullptr) {
        return false;
    }
    const timespec span = ToTimespec(std::max(0.0, deadline - clock.Now()));
    pollfd socket{.fd = Owner->Host->socket, .events = POLLIN, .revents = 0};
    // A signal ends it early (EINTR), as it ends a sleep: the loop looks at its stop flag then.
    return ppoll(&socket, 1, &span, nullptr) > 0;
}

bool UdpTransport::PortFree(std::uint16_t port) {
    if (!EnsureEnetInitialized()) {
        return false;
    }
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        return false;
    }
    ENetAddress address{};
    enet_address_set_host_ip(&address, std::string(ThisMachineAddress).c_str());
    address.port = port;
    const bool bound = enet_socket_bind(socket, &address) == 0;
    enet_socket_destroy(socket);
    return bound;
}

NetworkError UdpTransport::Listen(std::uint16_t port) {
    if (_impl->Host != nullptr) {
        return NetworkError::WrongOperation;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    if (_impl->Config.ListenOnThisMachineOnly) {
        enet_address_set_host_ip(&address, std::string(ThisMachineAddress).c_str());
    }
    address.port = port;
    NetworkError error = _impl->CreateHost(&address);
    if (error != NetworkError::Ok) {
        return error;
    }
    ENetAddress bound{};
    _impl->Port = enet_socket_get_address(_impl->Host->socket, &bound) == 0 ? bound.port : port;
    ENetAddress thisMachine{};
    enet_address_set_host_ip(&thisMachine, std::string(ThisMachineAddress).c_str());
    _impl->ThisMachine = thisMachine.host;
    _impl->Listening = true;
    return NetworkError::Ok;
}

std::uint16_t UdpTransport::ListenPort() const {
    return _impl->Listening ? _impl->Port : 0;
}

std::string UdpTransport::ListenAddress() const {
    ENetAddress bound{};
    if (!_impl->Listening || enet_socket_get_address(_impl->Host->socket, &bound) != 0) {
        return {};
    }
    char text[64] = {};
    return enet_address_get_host_ip(&bound, text, sizeof text) == 0 ? std::string(text) : std::string();
}

NetworkError UdpTransport::Connect(std::string_view address, std::uint16_t port, TransportConnectionId& connection) {
    if (address.empty() || port == 0) {
        return NetworkError::InvalidAddress;
    }
    ENetAddress remote{};
    std::string host(address);
    if (enet_address_set_host_ip(&remote, host.c_str()) != 0 && enet_address_set_host(&remote, host.c_str()) != 0) {
        return NetworkError::InvalidAddress;
    }
    remote.port = port;
    if (_impl->Host == nullptr) {
        NetworkError error = _impl->CreateHost(nullptr);
        if (error != NetworkError::Ok) {
            return error;
        }
    }
    ENetPeer* peer = enet_host_connect(_impl->Host, &remote, _impl->Config.Channels.size(), 0);
    if (peer == nullptr) {
        return NetworkError::NoResources;
    }
    connection = _impl->Add(peer).Id;
    return NetworkError::Ok;
}

NetworkError UdpTransport::Send(TransportConnectionId connection, std::uint8_t channel,
                                std::span<const std::uint8_t> packet) {
    return Queue(connection, channel, packet, false);
}

NetworkError UdpTransport::SendFrames(TransportConnectionId connection, std::uint8_t channel,
                                      std::span<const std::uint8_t> frames) {
    return Queue(connection, channel, frames, true);
}

NetworkError UdpTransport::Queue(TransportConnectionId connection, std::uint8_t channel,
                                 std::span<const std::uint8_t> packet, bool frames) {
    NetworkError check = CheckOutgoingPacket(_impl->Config, channel, packet);
    if (check != NetworkError::Ok) {
        return check;
    }
    PeerRecord* record = _impl->Find(connection);
    if (record == nullptr || record->Closing || !record->Connected ||
        record->Peer->state != ENET_PEER_STATE_CONNECTED) {
        return NetworkError::NotConnected;
    }
    _impl->Hold(*record, channel, packet, frames);
    return NetworkError::Ok;
}

void UdpTransport::Disconnect(TransportConnectionId connection) {
    DisconnectWithReason(connection, NetworkError::Ok);
}

void UdpTransport::DisconnectWithReason(TransportConnectionId connection, NetworkError reason) {
    PeerRecord* record = _impl->Find(connection);
    if (record == nullptr || record->Closing) {
        return;
    }
    if (reason != NetworkError::Ok) {
        // Nothing is owed to a refused or faulting peer: what it holds goes once, its slot is free at once, and
        // the goodbye that says why goes once, unacknowledged, so a peer that never answers cannot keep holding the
        // slot. Only a normal end waits for the peer to acknowledge.
        ENetPeer* peer = record->Peer;
        _impl->SendHeldAcks();
        _impl->Release(*record);
        enet_host_flush(_impl->Host);
        _impl->Erase(*record);
        enet_peer_disconnect_now(peer, DisconnectData(reason));
        return;
    }
    _impl->SendHeldAcks();
    record->Closing = true;
    _impl->Release(*record);
    // Waits for queued packets to go out, then ENet's reliable goodbye; its completion is not reported.
    enet_peer_disconnect_later(record->Peer, DisconnectData(reason));
    if (record->Peer->state == ENET_PEER_STATE_DISCONNECTED) {
        _impl->Erase(*record); // never got connected: ENet dropped it at once
    }
}

bool UdpTransport::Poll(TransportEvent& event) {
    if (_impl->Host == nullptr) {
        return false;
    }
    if (!_impl->RoundOpen) {
        // A caller that does not flush still sends: its held packets and acknowledgements leave with the round's
        // first service.
        if (!_impl->FlushedSinceRound) {
            _impl->SendHeldAcks();
            _impl->ReleaseDue();
        }
        _impl->FlushedSinceRound = false;
        // Once per round: what the last round's services sent is held before this round's resend checks.
        _impl->HoldResendWaits();
        _impl->CloseSilentPeers();
        _impl->CloseHalfOpen();
        _impl->ReadUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(_impl->Config.ReceiveBudget);
        _impl->BudgetSpent = false;
        _impl->RoundOpen = true;
    }
    if (!_impl->Pending.empty()) {
        const TransportEvent& pending = _impl->Pending.front();
        Report(event, pending.Type, pending.Connection, pending.Error);
        event.Channel = pending.Channel;
        event.Data.assign(pending.Data.begin(), pending.Data.end());
        _impl->Pending.pop_front();
        return true;
    }
    if (_impl->Held && _impl->Quiet()) {
        // Nothing to resend to, and what waits came after this frame's time: the first frame due after it reads it.
        _impl->RoundOpen = false;
        return false;
    }
    ENetEvent enetEvent;
    while (true) {
        _impl->ServiceDatagrams = 0;
        Servicing = _impl.get();
        int result = enet_host_service(_impl->Host, &enetEvent, 0);
        Servicing = nullptr;
        // ENet stopped right after the acknowledged datagram (Intercept): its acknowledgements wait for the
        // caller's next send, and reading goes on.
        const bool stoppedForAcks =
            result > 0 && enetEvent.type == ENET_EVENT_TYPE_RECEIVE && enetEvent.peer == nullptr;
        if (PeerRecord* acked = std::exchange(_impl->AcksOf, nullptr)) {
            Impl::HoldAcks(*acked);
        }
        if (stoppedForAcks) {
            continue;
        }
        if (result < 0) {
            // The datagram that failed is consumed; the ones queued behind it are read on while the round's time
            // lasts, which also bounds a socket that fails without end.
            _impl->ReportFailure();
            if (std::chrono::steady_clock::now() < _impl->ReadUntil) {
                continue;
            }
            _impl->RoundOpen = false;
            return false;
        }
        if (result == 0) {
            // A full batch may have left more behind it: read on while the round's time lasts.
            if (_impl->ServiceDatagrams >= EnetReceiveBatch && std::chrono::steady_clock::now() < _impl->ReadUntil) {
                continue;
            }
            _impl->RoundOpen = false;
            return false;
        }
        if (enetEvent.peer == nullptr) {
            _impl->RoundOpen = false; // the budget ended the batch (Intercept)
            return false;
        }
        auto* record = static_cast<PeerRecord*>(enetEvent.peer->data);
        switch (enetEvent.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (record == nullptr) {
                _impl->ChargeConnect(enetEvent.peer->address.host);
                if (enetEvent.peer->channelCount != _impl->Config.Channels.size()) {
                    _impl->LogRefusal([&] {
                        return "UdpTransport: refused a peer with " + std::to_string(enetEvent.peer->channelCount) +
                               " channels (configured: " + std::to_string(_impl->Config.Channels.size()) + ")";
                    });
                    enet_peer_disconnect_now(enetEvent.peer, RefusedDisconnect);
                    continue;
                }
                if (_impl->Listening && _impl->Records.size() >= _impl->Config.MaxConnections) {
                    _impl->LogRefusal([&] {
                        return "UdpTransport: refused a peer from " + AddressText(enetEvent.peer->address.host) +
                               ": full (" + std::to_string(_impl->Records.size()) + " connections)";
                    });
                    enet_peer_disconnect_now(enetEvent.peer, DisconnectData(NetworkError::Full));
                    continue;
                }
                record = &_impl->Add(enetEvent.peer);
            }
            if (record->Closing) {
                continue;
            }
            _impl->ArmConnected(enetEvent.peer);
            record->Connected = true;
            Report(event, TransportEventType::Connected, record->Id, NetworkError::Ok);
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            ENetPacket* packet = enetEvent.packet;
            bool deliver = record != nullptr && !record->Closing && record->Connected;
            if (deliver) {
                // Into the caller's buffer, given at once the room of the largest packet ENet takes
                // (MaxPacketSize): a caller that keeps its event allocates no more, whatever sizes follow.
                if (event.Data.capacity() < _impl->Config.MaxPacketSize) {
                    event.Data.reserve(_impl->Config.MaxPacketSize);
                }
                event.Type = TransportEventType::Data;
                event.Connection = record->Id;
                event.Channel = enetEvent.channelID;
                event.Data.assign(packet->data, packet->data + packet->dataLength);
                event.Error = NetworkError::Ok;
            }
            enet_packet_destroy(packet);
            if (deliver) {
                return true;
            }
            continue;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (record == nullptr) {
                continue;
            }
            bool report = !record->Closing;
            TransportConnectionId id = record->Id;
            _impl->Erase(*record);
            if (!report) {
                continue;
            }
            Report(event, TransportEventType::Disconnected, id, DisconnectReason(enetEvent.data));
            return true;
        }
        case ENET_EVENT_TYPE_NONE:
            _impl->RoundOpen = false;
            return false;
        }
    }
}

void UdpTransport::Flush() {
    if (_impl->Host != nullptr) {
        _impl->FlushedSinceRound = true;
        _impl->SendHeldAcks();
        _impl->ReleaseDue();
        enet_host_flush(_impl->Host);
    }
}

std::string UdpTransport::Address(TransportConnectionId connection) const {
    PeerRecord* record = _impl->Find(connection);
    if (record == nullptr) {
        return {};
    }
    char text[64] = {};
    if (enet_address_get_host_ip(&record->Peer->address, text, sizeof text) != 0) {
        return {};
    }
    return text;
}

int UdpTransport::OutgoingPacketLoss(TransportConnectionId connection) const {
    const PeerRecord* record = _impl->Find(connection);
    if (record == nullptr) {
        return 0;
    }
    // ENet keeps a running mean of the reliable packets it had to resend, over ENET_PEER_PACKET_LOSS_SCALE.
    return static_cast<int>(std::uint64_t{record->Peer->packetLoss} * 100 / ENET_PEER_PACKET_LOSS_SCALE);
}

std::optional<int> UdpTransport::RoundTripTime(TransportConnectionId connection) const {
    PeerRecord* record = _impl->Find(connection);
    if (record == nullptr) {
        return std::nullopt;
    }
    // ENet keeps its placeholder (500 ms, no variance) until the first acknowledgement; the first sample
    // replaces both.
    const ENetPeer& peer = *record->Peer;
    record->RttMeasured = record->RttMeasured || peer.roundTripTime != ENET_PEER_DEFAULT_ROUND_TRIP_TIME ||
                          peer.roundTripTimeVariance != 0;
    if (!record->RttMeasured) {
        return std::nullopt;
    }
    return static_cast<int>(peer.roundTripTime);
}

std::uint64_t UdpTransport::ServiceFailures() const {
    return _impl->Failures;
}

TransportTraffic UdpTransport::SocketSent() const {
    const ENetHost* host = _impl->Host;
    return host == nullptr ? TransportTraffic{}
                           : TransportTraffic{host->totalSentPackets,
                                              host->totalSentData + host->totalSentPackets * IpUdpHeaderBytes};
}

TransportTraffic UdpTransport::SocketReceived() const {
    const ENetHost* host = _impl->Host;
    return host == nullptr ? TransportTraffic{}
                           : TransportTraffic{host->totalReceivedPackets,
                                              host->totalReceivedData + host->totalReceivedPackets * IpUdpHeaderBytes};
}

int UdpTransport::IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const {
    PeerRecord* record = _impl->Find(connection);
    if (record == nullptr || record->Closing) {
        error = NetworkError::NotConnected;
        return 0;
    }
    error = NetworkError::Ok;
    return record->PacketsReceived;
}

} // namespace Engine
