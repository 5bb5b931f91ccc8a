#pragma once

#include "engine/time/Clock.h"
#include "engine/transport/NetworkError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Marks one application's broadcasts: a listener takes only those whose three values all equal its own.
struct BroadcastCredentials {
    std::int32_t Key = 0;
    std::int32_t Version = 0;
    std::int32_t Subversion = 0;
};

// A broadcast datagram is the credentials (key, version, subversion: three 32-bit integers, low byte first)
// followed by the payload.
inline constexpr std::size_t BroadcastHeaderSize = 12;
// The largest payload one UDP datagram can carry behind the header.
inline constexpr std::size_t MaxBroadcastPayload = 65507 - BroadcastHeaderSize;

struct BroadcastReceived {
    std::string Address; // the sender's IPv4 address, dotted
    std::uint16_t Port = 0;
    std::vector<std::uint8_t> Payload;
};

// LAN discovery, sending side: a broadcast-enabled UDP socket on a free port sends the payload to a port
// once at Start and then every period, timed by the clock, from Update (call it once per frame).
class BroadcastSender {
public:
    explicit BroadcastSender(std::shared_ptr<const IClock> clock = std::make_shared<RealClock>());
    ~BroadcastSender();
    BroadcastSender(const BroadcastSender&) = delete;
    BroadcastSender& operator=(const BroadcastSender&) = delete;

    // destination: "255.255.255.255" reaches the local network; a unicast address reaches one host.
    NetworkError Start(std::uint16_t port, const BroadcastCredentials& credentials,
                       std::span<const std::uint8_t> payload, std::uint32_t periodMilliseconds,
                       std::string_view destination = "255.255.255.255");
    void Update();
    void Stop();
    bool Running() const;
    std::uint16_t LocalPort() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

// LAN discovery, listening side: a UDP socket bound to the broadcast port (shared with other listeners on
// the machine) hands out each datagram of the application's broadcasts. Parsing is strict, since anyone on
// the network can send to the port: a datagram must be the header and a payload of exactly the expected size
// (every broadcast pads its payload to it) with the listener's credentials; any other is dropped and counted.
class BroadcastListener {
public:
    struct Dropped {
        std::uint64_t WrongCredentials = 0; // another key, version or subversion
        std::uint64_t WrongLength = 0;      // shorter or longer than the header and the payload
        std::uint64_t Oversized = 0;        // larger than the receive buffer (or failing to be received)
    };

    BroadcastListener();
    ~BroadcastListener();
    BroadcastListener(const BroadcastListener&) = delete;
    BroadcastListener& operator=(const BroadcastListener&) = delete;

    // port 0 binds a free port (Port tells which). payloadSize: the size every broadcast's payload has.
    NetworkError Start(std::uint16_t port, const BroadcastCredentials& credentials, std::size_t payloadSize = 1024);
    // The next broadcast received, if any. Never blocks; reads on past datagrams it drops.
    bool Poll(BroadcastReceived& received);
    void Stop();
    bool Running() const;
    std::uint16_t Port() const;
    // Datagrams dropped, by reason, and all of them.
    const Dropped& DroppedDatagrams() const;
    std::uint64_t Ignored() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
