/*
 * Puts a counting layer around another transport: calls go straight to the inner one, and two
 * running totals are updated on the way back. Sending adds to one total once the inner transport
 * has returned Ok, and polling adds to the other as data events come out. Both totals run across
 * all connections and channels until they are reset.
 */
#include "engine/transport/CountingTransport.h"

namespace Engine {

// Takes ownership of the inner transport, which must not be null: the forwarding methods
// dereference it unchecked.
CountingTransport::CountingTransport(std::unique_ptr<ITransport> inner) : _inner(std::move(inner)) {}

// Clears only the totals; data still waiting in the inner transport is counted when a later Poll
// returns it.
void CountingTransport::ResetCounts() {
    _sent = {};
    _received = {};
}

const ConnectionConfig& CountingTransport::Config() const {
    return _inner->Config();
}

NetworkError CountingTransport::Listen(std::uint16_t port) {
    return _inner->Listen(port);
}

std::uint16_t CountingTransport::ListenPort() const {
    return _inner->ListenPort();
}

NetworkError CountingTransport::Connect(std::string_view address, std::uint16_t port,
                                        TransportConnectionId& connection) {
    return _inner->Connect(address, port, connection);
}

NetworkError CountingTransport::Send(TransportConnectionId connection, std::uint8_t channel,
                                     std::span<const std::uint8_t> packet) {
    NetworkError error = _inner->Send(connection, channel, packet);
    // A refused packet leaves the totals alone, so a retry that succeeds is counted once.
    if (error == NetworkError::Ok) {
        ++_sent.Packets;
        _sent.Bytes += packet.size();
    }
    return error;
}

NetworkError CountingTransport::SendFrames(TransportConnectionId connection, std::uint8_t channel,
                                           std::span<const std::uint8_t> frames) {
    NetworkError error = _inner->SendFrames(connection, channel, frames);
    if (error == NetworkError::Ok) {
        // One call is one packet however many frames the span holds: 300 bytes of frames add 1 and
        // 300.
        ++_sent.Packets;
        _sent.Bytes += frames.size();
    }
    return error;
}

void CountingTransport::Disconnect(TransportConnectionId connection) {
    _inner->Disconnect(connection);
}

void CountingTransport::DisconnectWithReason(TransportConnectionId connection, NetworkError reason) {
    _inner->DisconnectWithReason(connection, reason);
}

bool CountingTransport::Poll(TransportEvent& event) {
    if (!_inner->Poll(event)) {
        return false;
    }
    // Other event types still reach the caller, uncounted.
    if (event.Type == TransportEventType::Data) {
        ++_received.Packets;
        _received.Bytes += event.Data.size();
    }
    return true;
}

void CountingTransport::Flush() {
    _inner->Flush();
}

std::string CountingTransport::Address(TransportConnectionId connection) const {
    return _inner->Address(connection);
}

int CountingTransport::OutgoingPacketLoss(TransportConnectionId connection) const {
    return _inner->OutgoingPacketLoss(connection);
}

std::optional<int> CountingTransport::RoundTripTime(TransportConnectionId connection) const {
    return _inner->RoundTripTime(connection);
}

int CountingTransport::IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const {
    return _inner->IncomingPacketCount(connection, error);
}

} // namespace Engine
