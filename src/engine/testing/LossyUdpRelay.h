#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace Engine::Testing {

// A UDP relay on 127.0.0.1 between clients and one server port on 127.0.0.1: each client that sends to Port() gets a
// socket of its own towards the server (so the server sees one peer per client, from Settings::UpstreamFrom), and every
// datagram either way is lost with the given chance or held for the latency (plus up to the jitter either way, which
// reorders), in real time. Seeded, pumped on the caller's thread. The real ENet path runs through it
// under loss and delay; the kernel's own network emulation is not needed.
class LossyUdpRelay {
public:
    struct Settings {
        double Loss = 0;    // chance in [0, 1]
        double Latency = 0; // seconds, one way
        double Jitter = 0;  // seconds
        std::uint32_t Seed = 1;
        // The address of the relay's sockets towards the server: from 127.0.0.2 on, the server takes each client
        // for one of another machine.
        const char* UpstreamFrom = "127.0.0.1";
    };

    LossyUdpRelay(std::uint16_t serverPort, Settings settings);
    ~LossyUdpRelay();
    LossyUdpRelay(const LossyUdpRelay&) = delete;
    LossyUdpRelay& operator=(const LossyUdpRelay&) = delete;

    std::uint16_t Port() const { return _port; }
    // Takes in what has arrived on every socket and sends on what is due.
    void Pump();
    // Pumps for the given real seconds, waiting on the sockets in between (nothing is missed while waiting).
    void Serve(double seconds);

    // An outage: while down, every datagram either way is lost.
    void SetDown(bool down) { _down = down; }

    std::uint64_t Forwarded() const { return _forwarded; }
    std::uint64_t Dropped() const { return _dropped; }

private:
    struct Held {
        double Due = 0;
        std::uint64_t Order = 0;
        ENetSocket From = ENET_SOCKET_NULL;
        ENetAddress To{};
        std::vector<std::uint8_t> Bytes;
    };

    static double Now();
    // The next time a held datagram is due, or the deadline.
    double NextDue(double deadline) const;
    void Take(ENetSocket socket, const ENetAddress& to);
    void Hold(ENetSocket from, const ENetAddress& to, std::vector<std::uint8_t> bytes);
    ENetSocket Upstream(const ENetAddress& client);

    Settings _settings;
    std::mt19937 _random;
    ENetSocket _listen = ENET_SOCKET_NULL;
    std::uint16_t _port = 0;
    ENetAddress _server{};
    // Client address (host, port) to its socket towards the server, and the way back.
    std::map<std::uint64_t, ENetSocket> _upstream;
    std::map<ENetSocket, ENetAddress> _clientOf;
    std::vector<Held> _held;
    std::uint64_t _order = 0;
    std::uint64_t _forwarded = 0;
    std::uint64_t _dropped = 0;
    bool _down = false;
};

} // namespace Engine::Testing
