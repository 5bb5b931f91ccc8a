#pragma once

#include <stdexcept>
#include <string>

namespace Orvanta::Voidtide::Transport {

// The error of the transport code (a failed echo exchange, a refused socket).
class TransportException : public std::runtime_error {
public:
    TransportException() : std::runtime_error("Transport error") {}
    explicit TransportException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Orvanta::Voidtide::Transport
