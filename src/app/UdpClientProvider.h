#pragma once

// What the region latency probe needs of a UDP echo client: a client connected to one node, and one echo
// exchange on it with a time-out. The match transport provides the real one.

#include "engine/tasks/Task.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace VT {

// A node's echo endpoint: an IP address literal and a UDP port.
struct UdpEndpoint {
    std::string Address;
    std::uint16_t Port = 0;

    friend bool operator==(const UdpEndpoint&, const UdpEndpoint&) = default;
};

struct UdpEchoResponse {
    // Measured, capped at the time-out; exactly the time-out when sending or receiving failed.
    std::uint64_t ElapsedMilliseconds = 0;
    // The failure of the exchange, or none; a lost echo is no failure.
    std::exception_ptr Exception;
};

// A UDP client connected to one endpoint. It lives as long as its last holder.
class IUdpClient {
public:
    virtual ~IUdpClient() = default;
    // Sends a fresh 16-byte identifier to the peer and waits, at most the time-out, for the first datagram
    // back. A time-out of 0 is refused with std::out_of_range before anything is sent.
    virtual Engine::Task<UdpEchoResponse> SendEchoAsync(std::uint64_t timeoutMilliseconds) = 0;
};

class IUdpClientProvider {
public:
    virtual ~IUdpClientProvider() = default;
    // A new client connected to the endpoint; throws when it cannot be made.
    virtual std::shared_ptr<IUdpClient> Create(const UdpEndpoint& endpoint) = 0;
};

} // namespace VT
