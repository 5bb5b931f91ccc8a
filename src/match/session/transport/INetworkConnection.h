#pragma once

#include "engine/transport/NetworkError.h"

namespace Orvanta::Voidtide::Transport {

// What a connection monitor needs of a connection.
class INetworkConnection {
public:
    virtual ~INetworkConnection() = default;
    virtual bool IsConnected() const = 0;
    // Packets received so far; error tells whether the count could be read.
    virtual int GetIncomingPacketCount(Engine::NetworkError& error) const = 0;
    // Whether the other stands for the same connection; by default only the same object does.
    virtual bool Equals(const INetworkConnection* other) const { return other == this; }
};

} // namespace Orvanta::Voidtide::Transport
