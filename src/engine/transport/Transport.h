#pragma once

#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/NetworkError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A connection's id within its transport.
using TransportConnectionId = std::uint32_t;

enum class TransportEventType : std::uint8_t { Connected, Data, Disconnected };

struct TransportEvent {
    TransportEventType Type = TransportEventType::Connected;
    TransportConnectionId Connection = 0;
    std::uint8_t Channel = 0;
    // One packet as sent (or the frames of several, see SendFrames): the high-level layer splits it into frames.
    std::vector<std::uint8_t> Data;
    // Disconnected: Ok for a clean disconnect by the peer, Timeout for silence or an unanswered connect.
    NetworkError Error = NetworkError::Ok;
};

// The packet layer under the message layer: connections, channels of the configured delivery guarantees,
// packets in and out. A transport may listen, connect, or both. Everything runs on the caller's thread:
// Poll does the I/O and returns one event at a time; nothing happens between calls.
class ITransport {
public:
    virtual ~ITransport() = default;

    virtual const ConnectionConfig& Config() const = 0;

    // Accepts connections on the port (0: any free one; ListenPort tells which).
    virtual NetworkError Listen(std::uint16_t port) = 0;
    virtual std::uint16_t ListenPort() const = 0;

    // Starts connecting. Failures known at once are returned; otherwise Poll later reports Connected, or
    // Disconnected with the reason.
    virtual NetworkError Connect(std::string_view address, std::uint16_t port, TransportConnectionId& connection) = 0;

    // Queues one packet on a channel of a connected connection.
    virtual NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                              std::span<const std::uint8_t> packet) = 0;
    // The same for a packet of whole message frames, which the receiver splits into frames whatever their
    // packets: a transport that pays per packet may join it to the frames queued just before it on the same
    // connection and channel, and deliver them as one packet. Others send it as Send does.
    virtual NetworkError SendFrames(TransportConnectionId connection, std::uint8_t channel,
                                    std::span<const std::uint8_t> frames) {
        return Send(connection, channel, frames);
    }

    // Closes the connection gracefully: reliable packets already sent still arrive, then the peer sees a
    // clean disconnect. The connection is gone for this side at once; no event follows for it.
    virtual void Disconnect(TransportConnectionId connection) = 0;
    // The same, telling the peer why where the transport can carry it (its Disconnected event then has the
    // reason); others close as Disconnect does.
    virtual void DisconnectWithReason(TransportConnectionId connection, NetworkError reason) {
        static_cast<void>(reason);
        Disconnect(connection);
    }

    virtual bool Poll(TransportEvent& event) = 0;
    // Pushes queued packets out now rather than at the next Poll.
    virtual void Flush() = 0;

    // The peer's address as text ("localClient" for in-process connections).
    virtual std::string Address(TransportConnectionId connection) const = 0;
    // Round-trip time in milliseconds; empty ("unknown") until the transport has measured one, and for a
    // connection it does not know. A caller that needs a figure before then states its own default
    // (RoundTripTime(id).value_or(...)).
    virtual std::optional<int> RoundTripTime(TransportConnectionId connection) const = 0;
    // The share of reliable packets sent to the peer that were lost, in whole percent (0 to 100): 0 for a
    // transport that loses nothing on the way and for a connection it does not know.
    virtual int OutgoingPacketLoss(TransportConnectionId connection) const {
        static_cast<void>(connection);
        return 0;
    }
    // Packets received from the peer so far, the transport's own ones (keep-alives, acknowledgements)
    // included, so a quiet but live connection keeps counting.
    virtual int IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const = 0;
};

// The address of a peer on this machine, which no per-address limit applies to.
inline constexpr std::string_view ThisMachineAddress = "127.0.0.1";
// True for a peer on this machine or in this process ("localClient").
bool IsThisMachine(std::string_view address);

// The send-side checks every transport makes: channel in range, size within the limit.
NetworkError CheckOutgoingPacket(const ConnectionConfig& config, std::uint8_t channel,
                                 std::span<const std::uint8_t> packet);

} // namespace Engine
