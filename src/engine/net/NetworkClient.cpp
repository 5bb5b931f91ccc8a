#include "engine/net/NetworkClient.h"

#include "engine/log/Log.h"

namespace Engine {

NetworkClient::~NetworkClient() {
    Shutdown();
}

NetworkError NetworkClient::Connect(std::unique_ptr<ITransport> transport, std::string_view address,
                                    std::uint16_t port) {
    if (Active()) {
        Log::Error("NetworkClient: Connect while already connecting or connected");
        return NetworkError::WrongOperation;
    }
    if (!transport) {
        Log::Error("NetworkClient: Connect without a transport");
        return NetworkError::WrongOperation;
    }
    Shutdown();
    TransportConnectionId id = 0;
    NetworkError error = transport->Connect(address, port, id);
    if (error != NetworkError::Ok) {
        Log::Error("NetworkClient: cannot connect to " + std::string(address) + ":" + std::to_string(port) + ": " +
                   std::string(ToString(error)));
        return error;
    }
    _transport = std::move(transport);
    _connection = std::make_shared<NetworkConnection>(0, *_transport, id, _handlers);
    return NetworkError::Ok;
}

void NetworkClient::Disconnect() {
    if (_connection) {
        _connection->Disconnect();
    }
}

void NetworkClient::Shutdown() {
    ++_generation;
    if (_connection) {
        _connection->Detach(NetworkError::Ok);
        _connection->TakePendingDisconnect();
    }
    _transport.reset();
}

bool NetworkClient::Active() const {
    return _connection && _connection->GetState() != NetworkConnection::State::Disconnected;
}

void NetworkClient::Update() {
    if (!_transport) {
        return;
    }
    std::uint64_t generation = _generation;
    TransportEvent event;
    while (_transport->Poll(event)) {
        HandleEvent(event);
        if (generation != _generation) {
            return; // a handler shut the client down or reconnected
        }
    }
    if (_connection && _connection->TakePendingDisconnect()) {
        std::shared_ptr<NetworkConnection> connection = _connection;
        if (_onDisconnected) {
            _onDisconnected(connection);
        }
        if (generation != _generation) {
            return;
        }
    }
    _transport->Flush();
}

void NetworkClient::HandleEvent(TransportEvent& event) {
    if (!_connection || _connection->_transportId != event.Connection ||
        _connection->GetState() == NetworkConnection::State::Disconnected) {
        return;
    }
    std::shared_ptr<NetworkConnection> connection = _connection;
    switch (event.Type) {
    case TransportEventType::Connected:
        connection->_state = NetworkConnection::State::Connected;
        connection->_address = _transport->Address(event.Connection);
        if (_onConnected) {
            _onConnected(connection);
        }
        break;
    case TransportEventType::Data:
        if (connection->IsConnected()) {
            connection->HandlePacket(event.Channel, event.Data);
        }
        break;
    case TransportEventType::Disconnected:
        connection->Detach(event.Error);
        if (_onDisconnected) {
            _onDisconnected(connection);
        }
        break;
    }
}

NetworkError NetworkClient::Send(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                                 std::uint8_t channel) {
    return _connection ? _connection->Send(messageType, payload, channel) : NetworkError::NotConnected;
}

NetworkError NetworkClient::SendWriter(const NetworkWriter& writer, std::uint8_t channel) {
    return _connection ? _connection->SendWriter(writer, channel) : NetworkError::NotConnected;
}

} // namespace Engine
