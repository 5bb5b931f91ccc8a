#pragma once

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/log/LogThrottle.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/NetworkError.h"
#include "engine/transport/Transport.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace Engine {

class NetworkIdentity;

// Why a received message was refused.
enum class NetworkFault : std::uint8_t {
    Short,            // unreadable: cut short
    Oversized,        // unreadable: a length over the limits, or bytes left over
    Malformed,        // unreadable: bytes no writer produces
    NonFinite,        // a NaN or an infinity in a float, vector or quaternion (what a server reads)
    Refused,          // a value outside its declared range, or refused by its validator
    UnknownMessage,   // a message type the server has no handler for
    UnknownOperation, // a command the object does not have
    NotOwner,         // a command for an object the sender has no authority over
    NotReady,         // a command from a connection that is not ready
    WrongSide,        // a message only a server sends
    OverBudget,       // a frame in which a client sent more than its budget, or a packet past its bytes a second
    UnknownObject,    // a message naming an object the sender never held
};
inline constexpr std::size_t NetworkFaultKinds = 12;

std::string_view ToString(NetworkFault fault);
// The fault a reader's failure stands for.
NetworkFault ToFault(ReadError error);

// One connection between a server and a client, seen from either end. Incoming packets are split into
// frames and each frame goes to the handler of its message type.
//
// A refused message is a fault: it is dropped (nothing of it acts), counted, and logged, at most one line a
// second per connection (with how many were held back). A connection with ConnectionConfig::
// MaxMessageFaults faults within FaultWindow is closed with BadMessage, the reason logged. Both ends refuse
// unreadable frames; a server's end also reads floats as finite only, refuses messages of unknown types (a
// client's end counts those as unhandled), and holds the client to its budgets of messages per frame and
// bytes per second (ConnectionConfig), dropping what is past them: one fault a frame over the first, one a
// packet over the second.
//
// Handed out as shared_ptr so a holder can keep it past the disconnect: it then reports not connected and
// refuses to send. Main thread only.
class NetworkConnection : public std::enable_shared_from_this<NetworkConnection> {
public:
    enum class State : std::uint8_t { Connecting, Connected, Disconnected };

    NetworkConnection(int connectionId, ITransport& transport, TransportConnectionId transportId,
                      const NetworkMessageHandlers& handlers);

    int ConnectionId() const { return _connectionId; }
    const std::string& Address() const { return _address; }
    State GetState() const { return _state; }
    bool IsConnected() const { return _state == State::Connected; }
    // The reason the connection went away (Ok for a clean disconnect), or the last failed send.
    NetworkError LastError() const { return _lastError; }

    // Frames the payload as one message of the type and sends it.
    NetworkError Send(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                      std::uint8_t channel = Channels::DefaultReliable);
    template <NetworkSerializable T>
    NetworkError Send(std::uint16_t messageType, const T& message, std::uint8_t channel = Channels::DefaultReliable) {
        NetworkWriter writer;
        writer.StartMessage(messageType);
        message.Serialize(writer);
        writer.FinishMessage();
        return SendWriter(writer, channel);
    }
    // Sends the writer's finished frames as one packet; a failed writer or an open frame is refused.
    NetworkError SendWriter(const NetworkWriter& writer, std::uint8_t channel = Channels::DefaultReliable);
    // Sends bytes as one packet exactly as given (already framed).
    NetworkError SendBytes(std::span<const std::uint8_t> packet, std::uint8_t channel = Channels::DefaultReliable);

    // Closes the connection; its owner reports the disconnect at its next update.
    void Disconnect();
    // Closes it as refused: the peer is told so once, and its slot is free at once.
    void Reject();

    // What the body of a command refused of this peer: a line through the connection's throttled log and,
    // as a fault, a count toward closing it.
    void Refuse(std::string_view detail, bool fault);
    // Server side: whether the peer held the object (its net id) until lately, destroyed or its authority
    // withdrawn since: a message it sent for the object may have been on its way.
    bool HeldLately(std::uint32_t netId) const;

    // Milliseconds; empty ("unknown") until the transport has measured it, and once disconnected. Callers
    // that need a figure earlier (extrapolation at the start of a match) state their own default:
    // RoundTripTime().value_or(...).
    std::optional<int> RoundTripTime() const;
    // The transport's share of lost outgoing packets, in percent; 0 while not connected.
    int OutgoingPacketLoss() const;
    // Packets received so far on the connection as the transport counts them.
    int GetIncomingPacketCount(NetworkError& error) const;

    // A client's connection to its server (as opposed to a server's connection to a client).
    bool IsConnectionToServer() const { return _toServer; }
    // Server side: the client has loaded its scene and receives the objects.
    bool IsReady() const { return _isReady; }
    // Server side: the connection's player object, or null.
    NetworkIdentity* PlayerObject() const { return _playerObject.Get(); }
    std::int16_t PlayerControllerId() const { return _playerControllerId; }
    // Server side: net ids of the objects the client has authority over, its player's included.
    const std::set<std::uint32_t>& ClientOwnedObjects() const { return _ownedObjects; }

    std::uint64_t MessagesReceived() const { return _messagesReceived; }
    // Messages refused so far, of any kind, and of one kind.
    std::uint32_t FaultyMessages() const { return _faultyMessages; }
    std::uint32_t Faults(NetworkFault kind) const { return _faults[static_cast<std::size_t>(kind)]; }
    // Well-formed frames of a type without a handler (on a server's end also faults).
    std::uint32_t UnhandledMessages() const { return _unhandledMessages; }
    // Messages dropped unread for being past the budgets.
    std::uint64_t DroppedMessages() const { return _droppedMessages; }

private:
    friend class NetworkServer;
    friend class NetworkClient;
    friend class NetworkIdentity;

    // A server's end of a connection (as opposed to a client's).
    bool FromClient() const { return !_toServer; }
    // A server's update begins: the messages-per-frame budget starts again.
    void BeginFrame();
    // Takes the packet's bytes from the bytes-per-second budget; false (a fault) when past it.
    bool TakeBytes(std::span<const std::uint8_t> packet);
    void HandlePacket(std::uint8_t channel, std::span<const std::uint8_t> packet);
    void Dispatch(std::uint16_t messageType, std::uint8_t channel, std::span<const std::uint8_t> payload);
    // Counts a refused message and logs the detail (throttled, unless the caller has logged it); closes the
    // connection when it keeps faulting. Within a handler, it stands for the message's own fault: the
    // reader's failure is not counted again.
    void Fault(NetworkFault kind, std::string_view detail, bool logged = false);
    void Fault(ReadError error, int messageType);
    // A line about what the peer sent, at most one a second per connection.
    void LogThrottled(LogLevel level, std::string_view text);
    void Close(NetworkError reason);
    // The transport side is gone or about to be: nothing is sent or polled through it again.
    void Detach(NetworkError reason);
    bool TakePendingDisconnect();
    // Server side: accepted more than the seconds ago and never ready since.
    bool NeverReadyFor(double seconds) const;
    // Server side: the peer no longer holds the object; HeldLately remembers it a while.
    void LoseObject(std::uint32_t netId);

    int _connectionId;
    ITransport* _transport;
    TransportConnectionId _transportId;
    const NetworkMessageHandlers* _handlers;
    std::uint32_t _maxFaults;
    double _faultWindow;
    std::uint32_t _maxMessagesPerFrame;
    std::uint32_t _maxBytesPerSecond;
    std::size_t _channelCount;
    std::size_t _maxPacketSize;
    std::string _address;
    State _state = State::Connecting;
    NetworkError _lastError = NetworkError::Ok;
    bool _disconnectPending = false;
    bool _toServer = false;
    bool _isReady = false;
    bool _wasReady = false;
    // Something was handed to the transport since the server last flushed it: this frame's datagram to the peer
    // goes anyway.
    bool _sentSinceFlush = false;
    double _acceptedAt = 0;
    Ref<NetworkIdentity> _playerObject;
    std::int16_t _playerControllerId = -1;
    std::set<std::uint32_t> _ownedObjects;
    std::uint64_t _messagesReceived = 0;
    std::uint32_t _faultyMessages = 0;
    std::array<std::uint32_t, NetworkFaultKinds> _faults{};
    std::deque<double> _recentFaults;
    bool _faultedInDispatch = false;
    std::uint32_t _unhandledMessages = 0;
    LogThrottle _logThrottle;
    std::uint32_t _messagesThisFrame = 0;
    bool _overMessagesThisFrame = false;
    double _byteWindowStart = -1.0e300;
    std::uint64_t _bytesInWindow = 0;
    std::uint64_t _droppedMessages = 0;
    // The objects let go of lately, oldest overwritten first, each with when: fixed room, so a peer that holds
    // and loses many objects costs nothing more. A message for one is excused for _heldGrace seconds.
    struct Released {
        std::uint32_t NetId = 0;
        double At = 0;
    };
    static constexpr std::size_t ReleasedKept = 32;
    std::array<Released, ReleasedKept> _released{};
    std::size_t _releasedNext = 0;
    double _heldGrace;
};

} // namespace Engine
