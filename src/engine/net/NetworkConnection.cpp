#include "engine/net/NetworkConnection.h"

#include "engine/log/Log.h"

#include <exception>

namespace Engine {

NetworkConnection::NetworkConnection(int connectionId, ITransport& transport, TransportConnectionId transportId,
                                     const NetworkMessageHandlers& handlers)
    : _connectionId(connectionId), _transport(&transport), _transportId(transportId), _handlers(&handlers),
      _maxFaults(transport.Config().MaxMessageFaults), _channelCount(transport.Config().Channels.size()),
      _maxPacketSize(transport.Config().MaxPacketSize), _address(transport.Address(transportId)) {}

NetworkError NetworkConnection::Send(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                                     std::uint8_t channel) {
    NetworkWriter writer;
    writer.StartMessage(messageType);
    writer.WriteBytes(payload);
    writer.FinishMessage();
    return SendWriter(writer, channel);
}

NetworkError NetworkConnection::SendWriter(const NetworkWriter& writer, std::uint8_t channel) {
    if (writer.Failed() || writer.MessageOpen() || writer.Size() == 0) {
        Log::Error("Connection " + std::to_string(_connectionId) +
                   ": refused to send a message whose writer failed or was not finished");
        return NetworkError::BadMessage;
    }
    return SendBytes(writer.Data(), channel);
}

NetworkError NetworkConnection::SendBytes(std::span<const std::uint8_t> packet, std::uint8_t channel) {
    if (_state != State::Connected || _transport == nullptr) {
        return NetworkError::NotConnected;
    }
    NetworkError error = _transport->Send(_transportId, channel, packet);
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

std::optional<int> NetworkConnection::RoundTripTime() const {
    if (_state != State::Connected || _transport == nullptr) {
        return std::nullopt;
    }
    return _transport->RoundTripTime(_transportId);
}

int NetworkConnection::GetIncomingPacketCount(NetworkError& error) const {
    if (_state == State::Disconnected || _transport == nullptr) {
        error = NetworkError::NotConnected;
        return 0;
    }
    return _transport->IncomingPacketCount(_transportId, error);
}

void NetworkConnection::HandlePacket(std::uint8_t channel, std::span<const std::uint8_t> packet) {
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
    std::size_t offset = 0;
    while (offset < packet.size() && _state == State::Connected) {
        std::span<const std::uint8_t> rest = packet.subspan(offset);
        if (rest.size() < NetworkWriter::FrameHeaderSize) {
            Fault(ReadError::Short, -1);
            return;
        }
        std::size_t length = rest[0] | (rest[1] << 8);
        auto messageType = static_cast<std::uint16_t>(rest[2] | (rest[3] << 8));
        if (length > rest.size() - NetworkWriter::FrameHeaderSize) {
            // The rest of the packet cannot be framed any more: all of it is dropped.
            Fault(ReadError::Short, messageType);
            return;
        }
        offset += NetworkWriter::FrameHeaderSize + length;
        Dispatch(messageType, channel, rest.subspan(NetworkWriter::FrameHeaderSize, length));
    }
}

void NetworkConnection::Dispatch(std::uint16_t messageType, std::uint8_t channel,
                                 std::span<const std::uint8_t> payload) {
    std::shared_ptr<const NetworkMessageDelegate> handler =
        _handlers != nullptr ? _handlers->Find(messageType) : nullptr;
    if (!handler) {
        ++_unhandledMessages;
        Log::Warning("Connection " + std::to_string(_connectionId) + ": no handler for message type " +
                     std::to_string(messageType));
        return;
    }
    ++_messagesReceived;
    NetworkReader reader(payload);
    NetworkMessage message{messageType, channel, shared_from_this(), reader};
    try {
        (*handler)(message);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, "Connection " + std::to_string(_connectionId) +
                                            ": the handler of message type " + std::to_string(messageType) +
                                            " threw: " + e.what());
        return;
    } catch (...) {
        Log::Write(LogLevel::Exception, "Connection " + std::to_string(_connectionId) +
                                            ": the handler of message type " + std::to_string(messageType) + " threw");
        return;
    }
    if (!reader.Ok()) {
        Fault(reader.Error(), messageType);
    }
}

void NetworkConnection::Fault(ReadError error, int messageType) {
    ++_faultyMessages;
    std::string type = messageType < 0 ? std::string("unknown type") : "type " + std::to_string(messageType);
    Log::Warning("Connection " + std::to_string(_connectionId) + " (" + _address + "): dropped a " +
                 std::string(ToString(error)) + " message (" + type + "); " + std::to_string(_faultyMessages) +
                 " so far");
    if (_maxFaults != 0 && _faultyMessages >= _maxFaults && _state != State::Disconnected) {
        Log::Error("Connection " + std::to_string(_connectionId) + " (" + _address + "): closed after " +
                   std::to_string(_faultyMessages) + " faulty messages");
        Close(NetworkError::BadMessage);
    }
}

void NetworkConnection::Close(NetworkError reason) {
    if (_state == State::Disconnected) {
        return;
    }
    if (_transport != nullptr) {
        _transport->Disconnect(_transportId);
    }
    Detach(reason);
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
    bool pending = _disconnectPending;
    _disconnectPending = false;
    return pending;
}

} // namespace Engine
