#pragma once

#include "engine/transport/TransportSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Delivery guarantee of one channel.
enum class QosType : std::uint8_t {
    // Every packet arrives once, in the order sent.
    ReliableOrdered = 0,
    // Packets may be lost; one that arrives after a newer one of the same channel is dropped.
    UnreliableSequenced = 1,
};

// The channels every match connection opens, by number.
namespace Channels {
inline constexpr std::uint8_t DefaultReliable = 0;
inline constexpr std::uint8_t DefaultUnreliable = 1;
} // namespace Channels

// Settings shared by both ends of a connection; each transport is made with one.
struct ConnectionConfig {
    // Channel n is Channels[n]. Channel 2 is a second reliable ordered channel: what travels there (the
    // session state, the damage calls) must not be lost.
    std::vector<QosType> Channels{QosType::ReliableOrdered, QosType::UnreliableSequenced, QosType::ReliableOrdered};
    // Milliseconds an unanswered packet may wait before its peer counts as gone: at least DisconnectTimeout,
    // and once the resends of a round-trip-based back-off are spent; always by DisconnectTimeoutMaximum. A
    // single bound would end live peers on a lossy link, where two losses in a row of one packet are common.
    // Over UDP the back-off is held at ResendTimeout (below), and a peer is gone once nothing at all has come
    // from it for DisconnectTimeout.
    std::uint32_t DisconnectTimeout = 2000;
    std::uint32_t DisconnectTimeoutMaximum = 30000;
    // Milliseconds between keep-alive probes on an idle connection (they also measure the round trip).
    std::uint32_t PingInterval = 500;
    // Largest packet sent or accepted, in bytes: by default one frame with the largest payload.
    std::size_t MaxPacketSize = 4 + 65535;
    // A connection that sends this many refused messages (unreadable, forged, out of range, past its
    // budget) within FaultWindow milliseconds is closed (0: never; a window of 0: over its whole life).
    std::uint32_t MaxMessageFaults = 10;
    std::uint32_t FaultWindow = 10000;
    // What a server takes from each client: messages per frame (one server update) and bytes per second.
    // Past either, what the client sends is dropped and counted; each frame over the first counts as one fault,
    // each packet past the second as one (0: no limit). Keep the bytes at least MaxPacketSize, or the largest
    // packets never pass.
    std::uint32_t MaxMessagesPerFrame = 128;
    std::uint32_t MaxBytesPerSecond = 128 * 1024;
    // Connections one listening transport accepts at most; one more is closed at once with NetworkError::Full,
    // the peer told why where the transport carries it.
    std::size_t MaxConnections = 64;
    // A server closes a connection that has not become ready this many milliseconds after it was accepted,
    // and holds at most MaxConnectionsPerAddress connections from one address other than this machine's
    // (0: no limit for either, the default): idle connections must not fill the slots of honest players.
    std::uint32_t ReadyTimeout = 0;
    std::size_t MaxConnectionsPerAddress = 0;
    // A listening UDP transport drops the connection requests of an address other than this machine's unread,
    // before they take a slot: while the address holds MaxConnectionsPerAddress + 1 slots (handshakes and
    // goodbyes included; the one past the share lets the server tell a refused client why, and a refusal frees
    // its slot at once), and while it opened ConnectsPerAddress connections within the last ConnectWindow
    // milliseconds (0: no limit), so that an address reconnecting in a loop costs a dropped datagram each time.
    std::size_t ConnectsPerAddress = 0;
    std::uint32_t ConnectWindow = 10000;
    // It also drops, on the header alone, what is sent to the connection-request slot and cannot be a request
    // (longer than ENet's connect, or of another command), and the requests of such an address past
    // ConnectRequestsPerAddress within ConnectRequestWindow milliseconds (0: no limit): a flood of them costs a
    // look each, never ENet's decompression and parsing.
    std::size_t ConnectRequestsPerAddress = 0;
    std::uint32_t ConnectRequestWindow = 1000;
    // The socket's receive buffer in bytes (0: ENet's, 256 KiB).
    std::uint32_t UdpSocketReceiveBufferMaxSize = 0;
    // Milliseconds one round of Poll may spend reading the socket: it reads until the socket is empty or the
    // budget is spent (looked at every few tens of datagrams, failed receives included), so a flood of datagrams
    // does not push an honest peer's out of the socket's buffer.
    std::uint32_t ReceiveBudget = 8;

    // The match transport's tuning (times in milliseconds, sizes in bytes), as the networking settings
    // record sets it. The UDP transport uses PacketSize (its datagram size), ConnectTimeout,
    // MaxConnectionAttempt, ResendTimeout (the longest a lost reliable packet waits before it goes again),
    // SendDelay (the shortest time between two sends to one peer: what is queued meanwhile leaves together)
    // and the two limits of combining reliable messages into one packet below; ENet has no knob for the rest
    // (queues, acknowledgements, bandwidth, the web socket buffer, the TLS files, drop thresholds and the
    // acknowledgement and update timers), which are kept as the record gives them.
    std::uint16_t MaxCombinedReliableMessageSize = 100;
    std::uint16_t MaxCombinedReliableMessageCount = 10;
    std::uint16_t MaxSentMessageQueueSize = 512;
    ConnectionAcksType AcksType = ConnectionAcksType::Acks32;
    bool UsePlatformSpecificProtocols = false;
    std::uint32_t InitialBandwidth = 0;
    float BandwidthPeakFactor = 2.0F;
    std::uint16_t WebSocketReceiveBufferMaxSize = 0;
    std::string SSLCertFilePath;
    std::string SSLPrivateKeyFilePath;
    std::string SSLCAFilePath;
    std::uint32_t SendDelay = 10;
    std::uint32_t AckDelay = 33;
    std::uint8_t MaxConnectionAttempt = 10;
    std::uint8_t OverflowDropThreshold = 5;
    std::uint8_t NetworkDropThreshold = 5;
    std::uint32_t AllCostTimeout = 20;
    std::uint32_t ReducedPingTimeout = 100;
    std::uint32_t MinUpdateTimeout = 10;
    // A UDP connect fails once it has waited ConnectTimeout milliseconds and ENet's resends are spent, and
    // always after MaxConnectionAttempt times that (the simulated network takes DisconnectTimeout for both).
    std::uint32_t ConnectTimeout = 2000;
    std::uint32_t ResendTimeout = 1200;
    std::uint16_t FragmentSize = 500;
    std::uint16_t PacketSize = 1440;
};

} // namespace Engine
