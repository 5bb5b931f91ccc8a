#pragma once

#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/Transport.h"

#include <memory>

namespace Engine {

// An in-process network: its transports listen on numbered ports and connect to each other, packets are
// handed over at once, nothing is lost, reordered or timed out. The local host's own client connection runs
// on it, and so do tests. Connect finds its server by the port; a client's side of the connection reports the
// address it dialled, the server's side "localClient" for a client that dialled that name (the host's own) and
// otherwise the dialling transport's own name ("loopback-<n>"). Main thread only.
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
