#pragma once

#include "engine/time/Clock.h"
#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/Transport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// What the simulated network does to each datagram.
struct NetworkSimulationSettings {
    double Loss = 0;       // chance in [0, 1] that a datagram is lost
    double Duplicates = 0; // chance in [0, 1] that a datagram that got through arrives a second time
    double Latency = 0;    // seconds, one way
    double Jitter = 0;     // seconds: each datagram's delay is Latency plus up to this either way (never < 0)
};

// An in-process datagram network for tests: loss, latency, jitter and duplicates, in time read from the
// given clock (a ManualClock in tests), with a seeded random source so a run repeats exactly.
//
// Its transports carry the channels over it with a small reliability layer of their own: a connect
// handshake; per-channel sequence numbers; acknowledgements and retransmission (on a time-out of about
// the smoothed round trip plus four deviations) and in-order delivery for reliable channels; stale
// packets dropped on unreliable sequenced ones; keep-alive pings that measure the round trip; and the
// disconnect time-out. A graceful disconnect waits until the reliable packets already sent are
// acknowledged, then tells the peer. Main thread only.
class SimulatedNetwork {
public:
    struct Statistics {
        std::uint64_t Sent = 0;
        std::uint64_t Lost = 0;
        std::uint64_t Duplicated = 0;
        std::uint64_t Delivered = 0;
    };

    explicit SimulatedNetwork(std::shared_ptr<const IClock> clock, NetworkSimulationSettings settings = {},
                              std::uint32_t seed = 1);
    ~SimulatedNetwork();
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    // Applies to datagrams sent from now on.
    void SetSettings(const NetworkSimulationSettings& settings);
    const NetworkSimulationSettings& Settings() const;
    Statistics GetStatistics() const;

    // A transport whose datagrams come from the address (any text; a host name of the simulated network).
    // It listens there, and connects from an ephemeral port of it. Transports may outlive the network object.
    std::unique_ptr<ITransport> CreateTransport(std::string address, ConnectionConfig config = {});

    struct Medium;

private:
    std::shared_ptr<Medium> _medium;
};

} // namespace Engine
