#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::Testing {

// Sends the bytes as they are, one datagram from the socket to 127.0.0.1's port: what ENet says it sent, or -1.
int SendToThisMachine(ENetSocket socket, std::uint16_t port, const std::vector<std::uint8_t>& bytes);

// A stock ENet host, as another program's would be, that connects to a server on 127.0.0.1. From 127.0.0.2 on, the
// server takes its address for another machine. It answers only what ENet answers by itself; its requests leave at
// once, so one that is never serviced leaves the server's verify unanswered.
class EnetPeerSocket {
public:
    struct Options {
        const char* From = "127.0.0.2";
        std::size_t Channels = 3;
        // Connection requests sent at the start.
        std::size_t Connections = 1;
        bool Compressed = true;
        // Connects again as soon as it is closed or its connect fails.
        bool Reconnect = false;
    };

    EnetPeerSocket(std::uint16_t port, Options options);
    explicit EnetPeerSocket(std::uint16_t port) : EnetPeerSocket(port, Options{}) {}
    ~EnetPeerSocket();
    EnetPeerSocket(const EnetPeerSocket&) = delete;
    EnetPeerSocket& operator=(const EnetPeerSocket&) = delete;

    // Reads what has arrived, keeping what became of the connection.
    void Service();
    // The header word ENet puts on the first connection's datagrams: its slot at the server and its session.
    std::vector<std::uint8_t> Header() const;
    // Sends the bytes from this host's socket as they are.
    void SendRaw(const std::vector<std::uint8_t>& bytes);

    bool Connected = false;
    bool Closed = false;
    enet_uint32 CloseData = 0;

private:
    void Connect();

    std::uint16_t _port;
    Options _options;
    ENetHost* _host = nullptr;
};

} // namespace Engine::Testing
