/*
 * Runs a plain ENet host as a test peer on the loopback network. The constructor binds it, queues
 * the connection requests and sends them; after that, ENet's own traffic moves only in Service,
 * which turns events into the public flags. Header and SendRaw go around ENet's queues, so a test
 * can compose a datagram for the first connection by hand.
 */
#include "engine/testing/EnetPeerSocket.h"

#include "engine/transport/EnetLibrary.h"

#include <stdexcept>
#include <string>

namespace Engine::Testing {

int SendToThisMachine(ENetSocket socket, std::uint16_t port, const std::vector<std::uint8_t>& bytes) {
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    ENetBuffer buffer;
    // ENetBuffer has no const form; sending only reads the bytes.
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    return enet_socket_send(socket, &to, &buffer, 1);
}

EnetPeerSocket::EnetPeerSocket(std::uint16_t port, Options options) : _port(port), _options(options) {
    if (!EnsureEnetInitialized()) {
        throw std::runtime_error("EnetPeerSocket: ENet does not start");
    }
    ENetAddress local{};
    enet_address_set_host_ip(&local, _options.From);
    _host = enet_host_create(&local, _options.Connections, _options.Channels, 0, 0);
    if (_host == nullptr) {
        throw std::runtime_error(std::string("EnetPeerSocket: cannot bind on ") + _options.From);
    }
    if (_options.Compressed) {
        // Set before the flush below, so that it is in place for the first request.
        UseDatagramCompression(_host, DatagramCoder::Direction::FromClient);
    }
    for (std::size_t i = 0; i < _options.Connections; ++i) {
        Connect();
    }
    // Connecting only queues a request; this sends it without waiting for a Service call.
    enet_host_flush(_host);
}

EnetPeerSocket::~EnetPeerSocket() {
    enet_host_destroy(_host);
}

void EnetPeerSocket::Service() {
    ENetEvent event;
    while (enet_host_service(_host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            Connected = true;
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // ENet reports a failed connect with this event too. The closed peer's slot is free
            // again, so a reconnect fits in a host with no spare slots.
            Closed = true;
            CloseData = event.data;
            if (_options.Reconnect) {
                Connect();
            }
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // A received packet belongs to the caller and would leak otherwise.
            enet_packet_destroy(event.packet);
        }
    }
}

std::vector<std::uint8_t> EnetPeerSocket::Header() const {
    const ENetPeer& peer = _host->peers[0];
    // The peer ID fills the low bits with the session above it, high byte first: ID 5 in session 1
    // gives 0x1005, sent as 10 05. The ID is the server's only once the connection is made.
    const auto word = static_cast<std::uint16_t>(peer.outgoingPeerID |
                                                 (peer.outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
    return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
}

void EnetPeerSocket::SendRaw(const std::vector<std::uint8_t>& bytes) {
    if (SendToThisMachine(_host->socket, _port, bytes) != static_cast<int>(bytes.size())) {
        throw std::runtime_error("EnetPeerSocket: cannot send");
    }
}

void EnetPeerSocket::Connect() {
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = _port;
    enet_host_connect(_host, &server, _options.Channels, 0);
}

} // namespace Engine::Testing
