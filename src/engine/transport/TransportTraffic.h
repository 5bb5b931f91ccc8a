#pragma once

#include <cstdint>

namespace Engine {

// Packets and their bytes that went one way through a transport or a socket.
struct TransportTraffic {
    std::uint64_t Packets = 0;
    std::uint64_t Bytes = 0;
};

} // namespace Engine
