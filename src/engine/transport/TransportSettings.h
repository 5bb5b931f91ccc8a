#pragma once

#include <cstdint>

namespace Engine {

// The transport's own log filter: messages below it are dropped.
enum class NetworkLogFilter : std::uint8_t { Developer = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5 };

// How the transport's I/O thread waits for traffic: on the sockets, or at a fixed rate.
enum class ReactorModel : std::uint8_t { SelectReactor = 0, FixRateReactor = 1 };

// How many packets one acknowledgement covers: 32, 64, 96 or 128.
enum class ConnectionAcksType : std::uint8_t { Acks32 = 1, Acks64 = 2, Acks96 = 3, Acks128 = 4 };

// Process-wide transport settings: the I/O threads' pacing and limits and the timer bounds. Times are
// milliseconds, sizes bytes. They take effect for transports made afterwards.
struct GlobalConfig {
    std::uint32_t ThreadAwakeTimeout = 1;
    Engine::ReactorModel ReactorModel = Engine::ReactorModel::SelectReactor;
    std::uint16_t ReactorMaximumReceivedMessages = 1024;
    std::uint16_t ReactorMaximumSentMessages = 1024;
    std::uint16_t MaxPacketSize = 2000;
    std::uint16_t MaxHosts = 16;
    std::uint8_t ThreadPoolSize = 1;
    std::uint32_t MinTimerTimeout = 1;
    std::uint32_t MaxTimerTimeout = 12000;
    // The bounds of the network simulator's delays.
    std::uint32_t MinNetSimulatorTimeout = 1;
    std::uint32_t MaxNetSimulatorTimeout = 12000;
};

} // namespace Engine
