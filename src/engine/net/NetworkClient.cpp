/*
 * Joins a client to its world's peer list and drives one server connection over a transport that
 * the client owns. Connect replaces whatever an earlier connection left; after that Update polls
 * the transport, hands each event to HandleEvent, reports a locally requested disconnect and
 * flushes. User handlers run inside that loop and may reconnect or shut down, so Shutdown raises
 * _generation, and Update stops touching its members once the number has changed. Sends go
 * straight to the connection and give NotConnected when there is none.
 */
#include "engine/net/NetworkClient.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/WorldNetwork.h"

#include <utility>
#include <vector>

namespace Engine {

NetworkClient::NetworkClient() : _world(World::Current()), _worldPeers(Detail::WorldPeers::Current()) {
    _worldPeers->Clients.push_back(this);
    RegisterSystemHandlers();
}

NetworkClient::~NetworkClient() {
    Shutdown();
    std::erase(_worldPeers->Clients, this);
}

// A refused type is only logged; the caller gets no result back, and the handlers set by
// RegisterSystemHandlers stay in place.
void NetworkClient::RegisterHandler(std::uint16_t messageType, NetworkMessageDelegate handler) {
    if (MessageTypes::IsReserved(messageType)) {
        Log::Error("NetworkClient: message type " + std::to_string(messageType) +
                   " belongs to the network layer; no handler can be registered for it");
        return;
    }
    _handlers.Register(messageType, std::move(handler));
}

void NetworkClient::UnregisterHandler(std::uint16_t messageType) {
    if (!MessageTypes::IsReserved(messageType)) {
        _handlers.Unregister(messageType);
    }
}

NetworkError NetworkClient::Connect(std::unique_ptr<ITransport> transport, std::string_view address,
                                    std::uint16_t port) {
    // The refusals come before Shutdown, so a rejected call leaves the current connection and its
    // objects untouched. Past them the old session is gone, even if the new transport then fails
    // to connect.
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
    // The connection refers to *_transport, so the transport must already sit in its member here
    // and must outlive the connection's use of it.
    _connection = std::make_shared<NetworkConnection>(0, *_transport, id, _handlers);
    _connection->_toServer = true;
    return NetworkError::Ok;
}

NetworkError NetworkClient::ConnectLocal(NetworkServer& server, std::unique_ptr<ITransport> transport,
                                         std::uint16_t port) {
    if (server._localClient && server._localClient != this) {
        Log::Error("NetworkClient: the server already has a local client");
        return NetworkError::WrongOperation;
    }
    if (server.GetWorld() != _world) {
        Log::Error("NetworkClient: a host's client shares its server's objects and must be of the server's world");
        return NetworkError::WrongOperation;
    }
    // Connect runs Shutdown, which clears _hostServer, so the host link can be set only after it
    // succeeds.
    NetworkError error = Connect(std::move(transport), "localClient", port);
    if (error == NetworkError::Ok) {
        _hostServer = &server;
        server._localClient = this;
    }
    return error;
}

void NetworkClient::Disconnect() {
    if (_connection) {
        _connection->Disconnect();
    }
}

void NetworkClient::Shutdown() {
    // Tells an Update further up the call stack that its transport and connection are no longer
    // the ones it started with.
    ++_generation;
    DropObjects();
    if (_hostServer) {
        if (_hostServer->_localClient == this) {
            _hostServer->_localClient = nullptr;
        }
        _hostServer = nullptr;
    }
    if (_connection) {
        // The connection is detached while its transport still exists. Taking the pending
        // disconnect discards it, so no later Update reports it. _connection itself is kept.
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
    World::ScopeIfOther entered(_world);
    std::uint64_t generation = _generation;
    // Taken from the member and put back: a transport may fill the buffer of the last packet again.
    TransportEvent event = std::move(_event);
    while (_transport->Poll(event)) {
        HandleEvent(event);
        if (generation != _generation) {
            return; // a handler shut the client down or reconnected
        }
    }
    _event = std::move(event);
    // Covers a disconnect asked for on this side; one that the transport reports goes through
    // HandleEvent.
    if (_connection && _connection->TakePendingDisconnect()) {
        _ready = false;
        std::shared_ptr<NetworkConnection> connection = _connection;
        if (_onDisconnected) {
            _onDisconnected(connection);
        }
        // After a Shutdown in the handler _transport is null, and the Flush below would
        // dereference it.
        if (generation != _generation) {
            return;
        }
    }
    _transport->Flush();
}

void NetworkClient::HandleEvent(TransportEvent& event) {
    // Drops events of another transport connection, and late ones that arrive after this
    // connection has closed while the transport is still polled.
    if (!_connection || _connection->_transportId != event.Connection ||
        _connection->GetState() == NetworkConnection::State::Disconnected) {
        return;
    }
    // This copy keeps the connection alive if a handler calls Connect, which replaces _connection.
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
        _ready = false;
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
