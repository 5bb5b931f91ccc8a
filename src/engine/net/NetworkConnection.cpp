/*
 * Takes packets apart into frames, hands each payload to its registered handler, and turns what
 * cannot be accepted into counted faults that can end the connection. On the way in, HandlePacket
 * checks the packet, charges it to the byte budget through TakeBytes and passes complete frames to
 * Dispatch. Both Fault overloads meet in one place, which logs, counts and, past the limit, calls
 * Close. On the way out, the Send calls funnel into SendBytes, the one place that hands bytes to
 * the transport. Close tells the transport first and then detaches, after which sends and
 * statistics answer as not connected.
 */
#include "engine/net/NetworkConnection.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <exception>

namespace Engine {

std::string_view ToString(NetworkFault fault) {
    // With no default case, a compiler can warn when a new enumerator is left out; a value outside
    // the enumeration falls through to "unknown".
    switch (fault) {
    case NetworkFault::Short:
        return "short";
    case NetworkFault::Oversized:
        return "oversized";
    case NetworkFault::Malformed:
        return "malformed";
    case NetworkFault::NonFinite:
        return "non-finite";
    case NetworkFault::Refused:
        return "refused";
    case NetworkFault::UnknownMessage:
        return "unknown message";
    case NetworkFault::UnknownOperation:
        return "unknown operation";
    case NetworkFault::NotOwner:
        return "not the owner";
    case NetworkFault::NotReady:
        return "not ready";
    case NetworkFault::WrongSide:
        return "wrong side";
    case NetworkFault::OverBudget:
        return "over budget";
    case NetworkFault::UnknownObject:
        return "unknown object";
    }
    return "unknown";
}

NetworkFault ToFault(ReadError error) {
    switch (error) {
    case ReadError::Short:
        return NetworkFault::Short;
    case ReadError::Oversized:
        return NetworkFault::Oversized;
    case ReadError::NonFinite:
        return NetworkFault::NonFinite;
    case ReadError::Refused:
        return NetworkFault::Refused;
    // None has no fault of its own, so a caller passing it gets Malformed; call this for a reader
    // that has failed.
    case ReadError::None:
    case ReadError::Malformed:
        break;
    }
    return NetworkFault::Malformed;
}

namespace {

// Seconds of the frame loop's real time (the manual clock in tests).
double Now() {
    return Time::realtimeSinceStartupAsDouble();
}

// The frames a packet holds from its start, as far as their headers can be read (at least one).
std::uint64_t CountFrames(std::span<const std::uint8_t> packet) {
    std::uint64_t frames = 0;
    std::size_t offset = 0;
    FrameHeader header;
    // A last frame that claims more bytes than are left still counts. In a 20-byte packet whose
    // first frame takes 12 bytes and whose second claims 30, offset goes 12, then 42, and the
    // result is 2.
    while (offset < packet.size() && ReadFrameHeader(packet.subspan(offset), header) == ReadError::None) {
        offset += header.Size + header.Length;
        ++frames;
        if (offset > packet.size()) {
            break;
        }
    }
    return frames == 0 ? 1 : frames;
}

} // namespace

// The limits and the address are copied out of the transport here, so logging and fault counting
// go on working after Detach has cleared the transport pointer. Configured times are in
// milliseconds and kept in seconds: disconnect timeouts of 2000 and 5000 give a _heldGrace of 2 *
// 5000 / 1000 = 10 seconds.
NetworkConnection::NetworkConnection(int connectionId, ITransport& transport, TransportConnectionId transportId,
                                     const NetworkMessageHandlers& handlers)
    : _connectionId(connectionId), _transport(&transport), _transportId(transportId), _handlers(&handlers),
      _maxFaults(transport.Config().MaxMessageFaults), _faultWindow(transport.Config().FaultWindow / 1000.0),
      _maxMessagesPerFrame(transport.Config().MaxMessagesPerFrame),
      _maxBytesPerSecond(transport.Config().MaxBytesPerSecond), _channelCount(transport.Config().Channels.size()),
      _maxPacketSize(transport.Config().MaxPacketSize), _address(transport.Address(transportId)), _acceptedAt(Now()),
      // What the peer sent before it learnt of the loss arrives within the link's bound on a packet's wait, which
      // the notice of the loss may have taken too.
      _heldGrace(2.0 * std::max(transport.Config().DisconnectTimeout, transport.Config().DisconnectTimeoutMaximum) /
                 1000.0) {}

void NetworkConnection::LoseObject(std::uint32_t netId) {
    // The array is a ring: once all 32 slots are used, the next loss overwrites the oldest, even
    // if its grace has not run out. An object lost twice takes two slots, and the later one
    // decides how long it is excused.
    _released[_releasedNext] = Released{netId, Now()};
    _releasedNext = (_releasedNext + 1) % ReleasedKept;
}

bool NetworkConnection::HeldLately(std::uint32_t netId) const {
    const double now = Now();
    return std::any_of(_released.begin(), _released.end(), [&](const Released& released) {
        // Unused slots hold net id 0 and time 0, so without the test for 0 an id of 0 would match
        // them while the clock is still within the grace period.
        return released.NetId == netId && netId != 0 && now - released.At <= _heldGrace;
    });
}

bool NetworkConnection::NeverReadyFor(double seconds) const {
    // A limit of zero or less turns the check off. _wasReady is tested rather than _isReady, so a
    // client that was ready once and is not now does not count.
    return _state == State::Connected && !_wasReady && seconds > 0 && Now() - _acceptedAt > seconds;
}

NetworkError NetworkConnection::Send(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                                     std::uint8_t channel) {
    NetworkWriter writer;
    writer.StartMessage(messageType);
    writer.WriteBytes(payload);
    writer.FinishMessage();
    return SendWriter(writer, channel);
}

NetworkError NetworkConnection::SendWriter(const NetworkWriter& writer, std::uint8_t channel) {
    // An open frame has no final length yet, and an empty writer would make an empty packet, which
    // HandlePacket at the other end faults as Short. _lastError is left alone here.
    if (writer.Failed() || writer.MessageOpen() || writer.Size() == 0) {
        Log::Error("Connection " + std::to_string(_connectionId) +
                   ": refused to send a message whose writer failed or was not finished");
        return NetworkError::BadMessage;
    }
    return SendBytes(writer.Data(), channel);
}

NetworkError NetworkConnection::SendBytes(std::span<const std::uint8_t> packet, std::uint8_t channel) {
    // Returns without touching _lastError, so after a disconnect the reason for it stays readable
    // however often a holder still tries to send.
    if (_state != State::Connected || _transport == nullptr) {
        return NetworkError::NotConnected;
    }
    NetworkError error = _transport->SendFrames(_transportId, channel, packet);
    // Only ever raised here: a failed send after a successful one must not hide that something is
    // waiting to be flushed.
    _sentSinceFlush = _sentSinceFlush || error == NetworkError::Ok;
    if (error != NetworkError::Ok) {
        _lastError = error;
        Log::Error("Connection " + std::to_string(_connectionId) + ": sending " + std::to_string(packet.size()) +
                   " bytes on channel " + std::to_string(channel) + " failed: " + std::string(ToString(error)));
    }
    return error;
}

void NetworkConnection::Disconnect() {
    Close(NetworkError::Ok);
}

void NetworkConnection::Reject() {
    Close(NetworkError::Refused);
}

std::optional<int> NetworkConnection::RoundTripTime() const {
    if (_state != State::Connected || _transport == nullptr) {
        return std::nullopt;
    }
    return _transport->RoundTripTime(_transportId);
}

int NetworkConnection::OutgoingPacketLoss() const {
    if (_state != State::Connected || _transport == nullptr) {
        return 0;
    }
    return _transport->OutgoingPacketLoss(_transportId);
}

int NetworkConnection::GetIncomingPacketCount(NetworkError& error) const {
    // Unlike the round trip time and packet loss, the count can also be asked for while the
    // connection is still Connecting.
    if (_state == State::Disconnected || _transport == nullptr) {
        error = NetworkError::NotConnected;
        return 0;
    }
    return _transport->IncomingPacketCount(_transportId, error);
}

void NetworkConnection::BeginFrame() {
    // Only the message budget belongs to the frame; the byte budget runs on its own one-second
    // window in TakeBytes.
    _messagesThisFrame = 0;
    _overMessagesThisFrame = false;
}

bool NetworkConnection::TakeBytes(std::span<const std::uint8_t> packet) {
    if (!FromClient() || _maxBytesPerSecond == 0) {
        return true;
    }
    double now = Now();
    // The window is fixed, not sliding: it opens with the first packet that arrives a second or
    // more after the last one opened. The very low initial start makes the first packet open one.
    if (now - _byteWindowStart >= 1.0) {
        _byteWindowStart = now;
        _bytesInWindow = 0;
    }
    // A packet is taken whole or not at all. With a budget of 1000 and 900 bytes taken, a packet
    // of 100 fits exactly and one of 101 is dropped.
    if (_bytesInWindow + packet.size() <= _maxBytesPerSecond) {
        _bytesInWindow += packet.size();
        return true;
    }
    _droppedMessages += CountFrames(packet);
    // No honest client comes near the budget: each packet past it is a fault of its own.
    Fault(NetworkFault::OverBudget, "over its budget of " + std::to_string(_maxBytesPerSecond) +
                                        " bytes per second; what it sends is dropped for the rest of the second");
    return false;
}

void NetworkConnection::HandlePacket(std::uint8_t channel, std::span<const std::uint8_t> packet) {
    // Channel, size and emptiness are checked before the byte budget, so a packet refused here
    // costs one fault and uses none of the budget. No type has been read yet, hence -1.
    if (channel >= _channelCount) {
        Fault(ReadError::Malformed, -1);
        return;
    }
    if (packet.size() > _maxPacketSize) {
        Fault(ReadError::Oversized, -1);
        return;
    }
    if (packet.empty()) {
        Fault(ReadError::Short, -1);
        return;
    }
    if (!TakeBytes(packet)) {
        return;
    }
    std::size_t offset = 0;
    // The state is tested again for each frame because a handler or a fault may close the
    // connection partway; the frames left in the packet are then not dispatched.
    while (offset < packet.size() && _state == State::Connected) {
        std::span<const std::uint8_t> rest = packet.subspan(offset);
        // Checked before the header is read, so frames past the budget cost no dispatch. With a
        // budget of 100, the 101st frame raises the single fault for this frame, and later packets
        // only add to the dropped count.
        if (FromClient() && _maxMessagesPerFrame != 0 && _messagesThisFrame >= _maxMessagesPerFrame) {
            _droppedMessages += CountFrames(rest);
            if (!_overMessagesThisFrame) {
                _overMessagesThisFrame = true;
                Fault(NetworkFault::OverBudget, "over its budget of " + std::to_string(_maxMessagesPerFrame) +
                                                    " messages per frame; the rest of the frame's are dropped");
            }
            return;
        }
        FrameHeader header;
        if (ReadError error = ReadFrameHeader(rest, header); error != ReadError::None) {
            Fault(error, -1);
            return;
        }
        // Compares by subtraction, which relies on a header that was read successfully lying
        // wholly within rest. With 10 bytes left and a header of 4, a length of 6 passes and 7 is
        // a fault.
        if (header.Length > rest.size() - header.Size) {
            // The rest of the packet cannot be framed any more: all of it is dropped.
            Fault(ReadError::Short, header.MessageType);
            return;
        }
        // Counted before dispatch, so a message without a handler uses up the budget too.
        ++_messagesThisFrame;
        offset += header.Size + header.Length;
        Dispatch(header.MessageType, channel, rest.subspan(header.Size, header.Length));
    }
}

void NetworkConnection::Dispatch(std::uint16_t messageType, std::uint8_t channel,
                                 std::span<const std::uint8_t> payload) {
    // Holding the shared pointer keeps the delegate alive through its own call, even if the
    // handler closes this connection, which clears _handlers, or the registration changes
    // meanwhile.
    std::shared_ptr<const NetworkMessageDelegate> handler =
        _handlers != nullptr ? _handlers->Find(messageType) : nullptr;
    if (!handler) {
        ++_unhandledMessages;
        std::string text = "no handler for message type " + std::to_string(messageType);
        if (FromClient()) {
            Fault(NetworkFault::UnknownMessage, text);
        } else {
            LogThrottled(LogLevel::Warning, text);
        }
        return;
    }
    ++_messagesReceived;
    NetworkReader reader(payload, FromClient() ? NetworkReader::Floats::FiniteOnly : NetworkReader::Floats::Any);
    NetworkMessage message{messageType, channel, shared_from_this(), reader};
    // Cleared just before the handler runs, so that afterwards it tells whether this message has
    // already been counted as a fault.
    _faultedInDispatch = false;
    try {
        (*handler)(message);
    } catch (const std::exception& e) {
        // An exception from a handler is logged but is no fault, so it brings the peer no closer
        // to being closed. The reader's state is not looked at in that case.
        LogThrottled(LogLevel::Exception,
                     "the handler of message type " + std::to_string(messageType) + " threw: " + e.what());
        return;
    } catch (...) {
        LogThrottled(LogLevel::Exception, "the handler of message type " + std::to_string(messageType) + " threw");
        return;
    }
    // A handler may have reported the bad message itself, through Refuse for instance; counting
    // the failed read as well would charge one message twice.
    if (!reader.Ok() && !_faultedInDispatch) {
        Fault(reader.Error(), messageType);
    }
}

void NetworkConnection::Fault(ReadError error, int messageType) {
    std::string type = messageType < 0 ? std::string("unknown type") : "type " + std::to_string(messageType);
    Fault(ToFault(error), "dropped a " + std::string(ToString(error)) + " message (" + type + ")");
}

void NetworkConnection::Fault(NetworkFault kind, std::string_view detail, bool logged) {
    // Set for every fault, including those raised outside a dispatch, where it has no effect
    // because Dispatch clears it before each handler.
    _faultedInDispatch = true;
    ++_faultyMessages;
    ++_faults[static_cast<std::size_t>(kind)];
    if (!logged) {
        LogThrottled(LogLevel::Warning, std::string(detail) + "; " + std::to_string(_faultyMessages) + " so far");
    }
    // The totals above still grow when the limit is 0 or the connection is already closed; only
    // the closing is skipped. This also keeps a fault raised after Close from closing again.
    if (_maxFaults == 0 || _state == State::Disconnected) {
        return;
    }
    double now = Now();
    _recentFaults.push_back(now);
    // The fault just added has an age of 0, so the loop stops before the queue is empty. A window
    // of 0 never expires anything: the limit then applies to the whole life of the connection.
    while (_faultWindow > 0 && now - _recentFaults.front() > _faultWindow) {
        _recentFaults.pop_front();
    }
    if (_recentFaults.size() >= _maxFaults) {
        // Rounded to whole milliseconds for the text: 10.0 reads " within 10 s", 1.5 reads "
        // within 1500 ms", and 0 leaves the phrase out.
        auto milliseconds = static_cast<long>(_faultWindow * 1000.0 + 0.5);
        std::string within = milliseconds == 0          ? std::string()
                             : milliseconds % 1000 == 0 ? " within " + std::to_string(milliseconds / 1000) + " s"
                                                        : " within " + std::to_string(milliseconds) + " ms";
        Log::Error("Connection " + std::to_string(_connectionId) + " (" + _address + "): closed after " +
                   std::to_string(_recentFaults.size()) + " faulty messages" + within +
                   "; the last: " + std::string(detail));
        Close(NetworkError::BadMessage);
    }
}

void NetworkConnection::Refuse(std::string_view detail, bool fault) {
    if (fault) {
        Fault(NetworkFault::Refused, detail);
    } else {
        // Logged only: neither the fault totals nor the closing limit move.
        LogThrottled(LogLevel::Warning, detail);
    }
}

void NetworkConnection::LogThrottled(LogLevel level, std::string_view text) {
    std::uint64_t held = 0;
    // One throttle serves all kinds of lines for this connection, so a flood of one kind can hold
    // back another. The line that reports a closing in Fault goes straight to the log and cannot
    // be held back.
    if (_logThrottle.Allow(Now(), held)) {
        Log::Write(level, "Connection " + std::to_string(_connectionId) + " (" + _address + "): " + std::string(text) +
                              LogThrottle::HeldText(held));
    }
}

void NetworkConnection::Close(NetworkError reason) {
    // The first close wins: a later one neither replaces the reason nor raises the pending flag
    // again.
    if (_state == State::Disconnected) {
        return;
    }
    if (_transport != nullptr) {
        // Must come before Detach, which clears the transport pointer.
        _transport->DisconnectWithReason(_transportId, reason);
    }
    Detach(reason);
    // Set here and not in Detach, so a caller that detaches directly leaves no disconnect to be
    // picked up.
    _disconnectPending = true;
}

void NetworkConnection::Detach(NetworkError reason) {
    if (_state != State::Disconnected) {
        _lastError = reason;
    }
    _state = State::Disconnected;
    _transport = nullptr;
    _handlers = nullptr;
}

bool NetworkConnection::TakePendingDisconnect() {
    // Reading clears the flag, so each close is reported once.
    bool pending = _disconnectPending;
    _disconnectPending = false;
    return pending;
}

} // namespace Engine
