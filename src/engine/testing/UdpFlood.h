#pragma once

#include "engine/transport/ConnectionConfig.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace Engine::Testing {

// A plain UDP socket on 127.0.0.1 and up, as an attacker's: from 127.0.0.2 on, the server takes it for another
// machine. It floods 127.0.0.1's port with the datagrams given in turn, perMillisecond of them each millisecond,
// without pause, on a thread of its own until it is destroyed.
class UdpFlood {
public:
    UdpFlood(std::uint16_t port, std::vector<std::vector<std::uint8_t>> datagrams, const char* from = "127.0.0.1",
             int perMillisecond = 60);
    ~UdpFlood();
    UdpFlood(const UdpFlood&) = delete;
    UdpFlood& operator=(const UdpFlood&) = delete;

private:
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// A server made with the configuration and an honest client of it from this machine that sends one datagram a
// frame for 60 frames, while a flood of the datagrams given runs from `from` at 60,000 a second and the server
// runs frames at 60 a second, answering each datagram: how many datagrams made it, the fewer of the server's
// receipts and the client's answers. None when the system grants no receive buffer of the configuration's size.
std::optional<std::size_t> HonestDatagramsThroughAFlood(const ConnectionConfig& config,
                                                        const std::vector<std::vector<std::uint8_t>>& datagrams,
                                                        const char* from);

} // namespace Engine::Testing
