#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

// How one address of the echo peer answers.
struct EchoBehaviour {
    double DelaySeconds = 0; // each echo goes back this much later
    // The share of datagrams left unanswered, spread evenly and the same on every run: datagram n (from 0)
    // is dropped when floor((n + 1) * ratio) > floor(n * ratio). 1 drops all.
    double LossRatio = 0;
};

// The match nodes' UDP echo peer for tests and the demo: on each loopback address given, one socket on one
// port answers every datagram with the same bytes to its sender, after that address's delay and minus its
// losses. Only loopback addresses are served. A thread of its own does the I/O.
class UdpEchoPeer {
public:
    UdpEchoPeer();
    ~UdpEchoPeer();
    UdpEchoPeer(const UdpEchoPeer&) = delete;
    UdpEchoPeer& operator=(const UdpEchoPeer&) = delete;

    // Binds every address on the port (0: a free one, chosen on the first address) and starts answering;
    // false (logged) when an address is not loopback or cannot be bound.
    bool Start(const std::vector<std::string>& addresses = {"127.0.0.1"}, std::uint16_t port = 0);
    // Stops answering; echoes still waiting are not sent. Idempotent.
    void Stop();

    std::uint16_t Port() const;
    void SetBehaviour(const std::string& address, EchoBehaviour behaviour);
    // Datagrams received on, and echoes sent from, one address.
    std::size_t Received(const std::string& address) const;
    std::size_t Echoed(const std::string& address) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace VT
