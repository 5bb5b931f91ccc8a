#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// Result of the network layer's operations and the reason a connection went away. One byte wide, so it
// fits the connection monitor's error out-parameter.
enum class NetworkError : std::uint8_t {
    Ok = 0,
    NotConnected = 1,    // no live connection with that id
    WrongChannel = 2,    // channel outside the connection configuration
    MessageTooLong = 3,  // payload or packet over the size limits
    BadMessage = 4,      // malformed data; also why a connection is closed after repeated faults
    Timeout = 5,         // the peer fell silent past the disconnect time-out, or never answered a connect
    InvalidAddress = 6,  // an address that cannot be parsed or resolved
    AddressInUse = 7,    // the port cannot be bound
    NoResources = 8,     // no socket, host or connection slot
    Refused = 9,         // nothing listens there (in-process transports know at once)
    WrongOperation = 10, // not valid in the transport's current state (listen twice, ...)
    Full = 11            // the server holds as many connections as it takes
};
// The last value: what a peer may name as its reason.
inline constexpr NetworkError LastNetworkError = NetworkError::Full;

std::string_view ToString(NetworkError error);

} // namespace Engine
