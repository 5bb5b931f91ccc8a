#pragma once

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/Transport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

// The server end: accepts connections on one or more transports (a local host listens on UDP for remote
// clients and on the loopback for its own client), keeps them in accept order, and dispatches their
// messages through one handler table. Update polls every transport; call it once per frame. A handler may
// disconnect connections or shut the server down; it must not destroy the server. Main thread only.
class NetworkServer {
public:
    using ConnectionHandler = std::function<void(const std::shared_ptr<NetworkConnection>&)>;

    NetworkServer() = default;
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // Listens on the transport at the port (0: any free one). The server keeps the transport only on success.
    NetworkError Listen(std::unique_ptr<ITransport> transport, std::uint16_t port);
    // The port the index-th transport listens on, in the order Listen added them; 0 when there is none.
    std::uint16_t ListenPort(std::size_t index = 0) const;
    bool Active() const { return !_transports.empty(); }
    // Drops every connection and transport at once, without disconnect callbacks.
    void Shutdown();

    // Polls every transport: accepts, dispatches messages, reports disconnects; then flushes sends.
    void Update();

    void RegisterHandler(std::uint16_t messageType, NetworkMessageDelegate handler) {
        _handlers.Register(messageType, std::move(handler));
    }
    void UnregisterHandler(std::uint16_t messageType) { _handlers.Unregister(messageType); }
    const NetworkMessageHandlers& Handlers() const { return _handlers; }

    // Called once a connection is accepted, and once when it goes away for any reason (the peer left or fell
    // silent, it was disconnected here, or it sent too many faulty messages; LastError tells which).
    void SetConnectedHandler(ConnectionHandler handler) { _onConnected = std::move(handler); }
    void SetDisconnectedHandler(ConnectionHandler handler) { _onDisconnected = std::move(handler); }

    // Live connections, in accept order.
    const std::vector<std::shared_ptr<NetworkConnection>>& Connections() const { return _connections; }
    std::shared_ptr<NetworkConnection> FindConnection(int connectionId) const;

    // Sends to every connected connection; returns the first error, the others still get the message.
    NetworkError SendToAll(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                           std::uint8_t channel = Channels::DefaultReliable);
    template <NetworkSerializable T>
    NetworkError SendToAll(std::uint16_t messageType, const T& message,
                           std::uint8_t channel = Channels::DefaultReliable) {
        NetworkWriter writer;
        writer.StartMessage(messageType);
        message.Serialize(writer);
        writer.FinishMessage();
        return SendWriterToAll(writer, channel);
    }
    NetworkError SendWriterToAll(const NetworkWriter& writer, std::uint8_t channel = Channels::DefaultReliable);

    void DisconnectAll();

private:
    using Key = std::pair<const ITransport*, TransportConnectionId>;

    void HandleEvent(ITransport& transport, TransportEvent& event);
    void Remove(const std::shared_ptr<NetworkConnection>& connection);
    void ReportLocalDisconnects();

    NetworkMessageHandlers _handlers;
    std::vector<std::unique_ptr<ITransport>> _transports;
    std::vector<std::shared_ptr<NetworkConnection>> _connections;
    std::map<Key, std::shared_ptr<NetworkConnection>> _byTransport;
    ConnectionHandler _onConnected;
    ConnectionHandler _onDisconnected;
    int _nextConnectionId = 1;
    // Bumped by Shutdown, so an update loop notices that a handler shut the server down.
    std::uint64_t _generation = 0;
};

} // namespace Engine
