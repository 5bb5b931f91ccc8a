#pragma once

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/Transport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace Engine {

// The client end: one connection to a server over a transport it owns. Update polls the transport; call it
// once per frame. The transport is kept (and polled) after a disconnect, so a graceful close completes, until
// the next Connect or Shutdown. A handler may disconnect or shut the client down; it must not destroy it.
// Main thread only.
class NetworkClient {
public:
    using ConnectionHandler = std::function<void(const std::shared_ptr<NetworkConnection>&)>;

    NetworkClient() = default;
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Starts connecting; the connected or disconnected handler tells how it went. Refused while connecting
    // or connected.
    NetworkError Connect(std::unique_ptr<ITransport> transport, std::string_view address, std::uint16_t port);
    // Closes the connection gracefully; the disconnected handler runs at the next Update.
    void Disconnect();
    // Drops the connection and the transport at once, without callbacks.
    void Shutdown();

    // Connecting or connected.
    bool Active() const;
    bool IsConnected() const { return _connection && _connection->IsConnected(); }
    // The current or last connection (kept after a disconnect for its LastError); null before any Connect.
    const std::shared_ptr<NetworkConnection>& Connection() const { return _connection; }

    void Update();

    void RegisterHandler(std::uint16_t messageType, NetworkMessageDelegate handler) {
        _handlers.Register(messageType, std::move(handler));
    }
    void UnregisterHandler(std::uint16_t messageType) { _handlers.Unregister(messageType); }
    const NetworkMessageHandlers& Handlers() const { return _handlers; }

    // Called when the connection is up, and once when it goes away or a connect fails (LastError tells why).
    void SetConnectedHandler(ConnectionHandler handler) { _onConnected = std::move(handler); }
    void SetDisconnectedHandler(ConnectionHandler handler) { _onDisconnected = std::move(handler); }

    NetworkError Send(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                      std::uint8_t channel = Channels::DefaultReliable);
    template <NetworkSerializable T>
    NetworkError Send(std::uint16_t messageType, const T& message, std::uint8_t channel = Channels::DefaultReliable) {
        return _connection ? _connection->Send(messageType, message, channel) : NetworkError::NotConnected;
    }
    NetworkError SendWriter(const NetworkWriter& writer, std::uint8_t channel = Channels::DefaultReliable);

private:
    void HandleEvent(TransportEvent& event);

    NetworkMessageHandlers _handlers;
    std::unique_ptr<ITransport> _transport;
    std::shared_ptr<NetworkConnection> _connection;
    ConnectionHandler _onConnected;
    ConnectionHandler _onDisconnected;
    std::uint64_t _generation = 0;
};

} // namespace Engine
