#pragma once

#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/Transport.h"

#include <memory>

namespace Engine {

// An in-process network: its transports listen on numbered ports and connect to each other, packets are
// handed over at once, nothing is lost, reordered or timed out, and every connection's address is
// "localClient". The local host's own client connection runs on it, and so do tests. The address given to
// Connect is not looked at; the port is. Main thread only.
class LoopbackNetwork {
public:
    LoopbackNetwork();
    ~LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    // Transports may outlive the network object; they share its port table.
    std::unique_ptr<ITransport> CreateTransport(ConnectionConfig config = {});

    struct Hub;

private:
    std::shared_ptr<Hub> _hub;
};

} // namespace Engine
