/*
 * Accepts peers from the transports, routes their packets to connections, reports closed ones and
 * sends to groups of them. Update drives this in a fixed order: polling, local closes, relays,
 * changed objects, then the flush, so what handlers send can leave in the same call. A connection
 * sits in two indexes, _connections in accept order and _byTransport by transport and id, which
 * must change together. Callbacks may call Shutdown, so Update and ReportLocalDisconnects compare
 * _generation after running them and stop if it moved.
 */
#include "engine/net/NetworkServer.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/WorldNetwork.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {

NetworkServer::NetworkServer() : _world(World::Current()), _worldPeers(Detail::WorldPeers::Current()) {
    // The shared pointer keeps the peer list alive until the destructor has taken this server off
    // it.
    _worldPeers->Servers.push_back(this);
    RegisterSystemHandlers();
}

NetworkServer::~NetworkServer() {
    Shutdown();
    std::erase(_worldPeers->Servers, this);
}

void NetworkServer::RegisterHandler(std::uint16_t messageType, NetworkMessageDelegate handler) {
    if (MessageTypes::IsReserved(messageType)) {
        Log::Error("NetworkServer: message type " + std::to_string(messageType) +
                   " belongs to the network layer; no handler can be registered for it");
        return;
    }
    _handlers.Register(messageType, std::move(handler));
}

void NetworkServer::UnregisterHandler(std::uint16_t messageType) {
    if (!MessageTypes::IsReserved(messageType)) {
        _handlers.Unregister(messageType);
    }
}

NetworkError NetworkServer::Listen(std::unique_ptr<ITransport> transport, std::uint16_t port) {
    if (!transport) {
        Log::Error("NetworkServer: Listen without a transport");
        return NetworkError::WrongOperation;
    }
    NetworkError error = transport->Listen(port);
    if (error != NetworkError::Ok) {
        Log::Error("NetworkServer: cannot listen on port " + std::to_string(port) + ": " +
                   std::string(ToString(error)));
        return error;
    }
    // A further call adds a transport beside the earlier ones. On the error path above, the
    // unique_ptr still owns the transport and destroys it.
    _transports.push_back(std::move(transport));
    return NetworkError::Ok;
}

std::uint16_t NetworkServer::ListenPort(std::size_t index) const {
    return index < _transports.size() ? _transports[index]->ListenPort() : 0;
}

void NetworkServer::Shutdown() {
    ++_generation;
    DropObjects();
    for (const auto& connection : _connections) {
        Release(connection);
        // Others may hold a shared_ptr to a connection beyond this call, so each is detached while
        // its transport still exists.
        connection->Detach(NetworkError::Ok);
    }
    _connections.clear();
    _byTransport.clear();
    // Destroying a transport sends what it still holds and tells its peers goodbye.
    _transports.clear();
}

void NetworkServer::Update() {
    World::ScopeIfOther entered(_world);
    std::uint64_t generation = _generation;
    for (const auto& connection : _connections) {
        connection->BeginFrame();
    }
    CloseNeverReady();
    // Taken from the member and put back: a transport may fill the buffer of the last packet again.
    TransportEvent event = std::move(_event);
    // Indexed because a handler may call Listen, which can reallocate _transports. The reference
    // below stays good, as the vector holds pointers; a transport added meanwhile is polled in
    // this same pass.
    for (std::size_t i = 0; i < _transports.size(); ++i) {
        ITransport& transport = *_transports[i];
        while (transport.Poll(event)) {
            HandleEvent(transport, event);
            if (generation != _generation) {
                return; // a handler shut the server down: the transport is gone
            }
        }
    }
    _event = std::move(event);
    // Reports closes made by CloseNeverReady and by handlers, now that no transport is being
    // polled.
    ReportLocalDisconnects();
    if (generation != _generation) {
        return;
    }
    // Held relays and object updates go before the flush so that they leave with it.
    _relays.Flush(*this, Time::realtimeSinceStartupAsDouble());
    SendDirtyObjects();
    for (const auto& transport : _transports) {
        transport->Flush();
    }
    for (const auto& connection : _connections) {
        connection->_sentSinceFlush = false;
    }
}

void NetworkServer::HandleEvent(ITransport& transport, TransportEvent& event) {
    // Pairing the id with its transport keeps equal ids from two transports apart.
    Key key{&transport, event.Connection};
    switch (event.Type) {
    case TransportEventType::Connected: {
        // Refused before it gets a connection id or an entry, so no callback sees it and a later
        // Disconnected event finds no key.
        if (OverAddressShare(transport, event.Connection)) {
            std::uint64_t held = 0;
            // Only the log line is throttled; the disconnect below happens each time.
            if (_refusalLog.Allow(Time::realtimeSinceStartupAsDouble(), held)) {
                Log::Warning("NetworkServer: refused a connection from " + transport.Address(event.Connection) +
                             ": it holds " + std::to_string(transport.Config().MaxConnectionsPerAddress) + " already" +
                             LogThrottle::HeldText(held));
            }
            transport.DisconnectWithReason(event.Connection, NetworkError::Refused);
            break;
        }
        auto connection =
            std::make_shared<NetworkConnection>(_nextConnectionId++, transport, event.Connection, _handlers);
        connection->_state = NetworkConnection::State::Connected;
        _connections.push_back(connection);
        _byTransport[key] = connection;
        // Both indexes are filled first, so the handler can already find the connection and send
        // to it.
        if (_onConnected) {
            _onConnected(connection);
        }
        break;
    }
    case TransportEventType::Data: {
        auto it = _byTransport.find(key);
        if (it != _byTransport.end() && it->second->IsConnected()) {
            // This copy keeps the connection alive while its packet is handled, even if a handler
            // shuts the server down and clears the map.
            std::shared_ptr<NetworkConnection> connection = it->second;
            connection->HandlePacket(event.Channel, event.Data);
        }
        break;
    }
    case TransportEventType::Disconnected: {
        auto it = _byTransport.find(key);
        if (it == _byTransport.end() || it->second->GetState() == NetworkConnection::State::Disconnected) {
            break; // closed here: reported by ReportLocalDisconnects
        }
        std::shared_ptr<NetworkConnection> connection = it->second;
        // Detached, unlisted and released before the callback, so a handler walking Connections()
        // no longer meets it.
        connection->Detach(event.Error);
        Remove(connection);
        Release(connection);
        if (_onDisconnected) {
            _onDisconnected(connection);
        }
        break;
    }
    }
}

bool NetworkServer::OverAddressShare(const ITransport& transport, TransportConnectionId id) const {
    const std::size_t share = transport.Config().MaxConnectionsPerAddress;
    const std::string address = transport.Address(id);
    // A share of 0 means no limit, and peers on this machine are exempt.
    if (share == 0 || IsThisMachine(address)) {
        return false;
    }
    // Counts over all transports. The newcomer is not listed yet, hence >= below: with a share of
    // 4 and 4 held, the fifth is refused.
    const auto held = std::count_if(_connections.begin(), _connections.end(),
                                    [&](const auto& connection) { return connection->Address() == address; });
    return static_cast<std::size_t>(held) >= share;
}

// Nothing is removed while the list is walked; ReportLocalDisconnects does that later in the same
// Update.
void NetworkServer::CloseNeverReady() {
    for (const auto& connection : _connections) {
        // A ReadyTimeout of 5000 becomes a limit of 5.0; a connection without a transport gets
        // 0.0.
        const double limit = connection->_transport ? connection->_transport->Config().ReadyTimeout / 1000.0 : 0.0;
        if (connection->NeverReadyFor(limit)) {
            connection->Close(NetworkError::Refused);
        }
    }
}

// The argument must not refer to an element of either container, since erasing would change it
// while it is still being compared.
void NetworkServer::Remove(const std::shared_ptr<NetworkConnection>& connection) {
    std::erase(_connections, connection);
    std::erase_if(_byTransport, [&](const auto& entry) { return entry.second == connection; });
}

void NetworkServer::ReportLocalDisconnects() {
    // Collected first because Remove edits the list being walked. All are removed before the first
    // callback, so no handler finds another closed connection still listed.
    std::vector<std::shared_ptr<NetworkConnection>> closed;
    for (const auto& connection : _connections) {
        if (connection->TakePendingDisconnect()) {
            closed.push_back(connection);
        }
    }
    for (const auto& connection : closed) {
        Remove(connection);
        Release(connection);
    }
    std::uint64_t generation = _generation;
    for (const auto& connection : closed) {
        if (_onDisconnected) {
            _onDisconnected(connection);
        }
        if (generation != _generation) {
            // Shutdown makes no disconnect callbacks, so the rest stay unreported.
            return;
        }
    }
}

std::shared_ptr<NetworkConnection> NetworkServer::FindConnection(int connectionId) const {
    auto it = std::find_if(_connections.begin(), _connections.end(),
                           [&](const auto& connection) { return connection->ConnectionId() == connectionId; });
    return it == _connections.end() ? nullptr : *it;
}

NetworkError NetworkServer::SendToAll(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                                      std::uint8_t channel) {
    // Framed once; the same writer then serves every recipient.
    NetworkWriter writer;
    writer.StartMessage(messageType);
    writer.WriteBytes(payload);
    writer.FinishMessage();
    return SendWriterToAll(writer, channel);
}

NetworkError NetworkServer::SendWriterToReady(const NetworkWriter& writer, std::uint8_t channel) {
    NetworkError first = NetworkError::Ok;
    for (const auto& connection : _connections) {
        if (!connection->IsConnected() || !connection->IsReady()) {
            continue;
        }
        NetworkError error = connection->SendWriter(writer, channel);
        // The loop goes on after an error so that one failing connection does not cost the others
        // the message. With nobody ready the result is Ok.
        if (first == NetworkError::Ok) {
            first = error;
        }
    }
    return first;
}

NetworkError NetworkServer::SendWriterToAll(const NetworkWriter& writer, std::uint8_t channel) {
    NetworkError first = NetworkError::Ok;
    for (const auto& connection : _connections) {
        if (!connection->IsConnected()) {
            continue;
        }
        NetworkError error = connection->SendWriter(writer, channel);
        if (first == NetworkError::Ok) {
            first = error;
        }
    }
    return first;
}

void NetworkServer::DisconnectAll() {
    // Works on a copy, so changes to _connections during the loop do no harm. Unlike Shutdown,
    // this leaves the transports listening.
    std::vector<std::shared_ptr<NetworkConnection>> targets = _connections;
    for (const auto& connection : targets) {
        connection->Disconnect();
    }
}

} // namespace Engine
