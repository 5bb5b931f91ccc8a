#pragma once

#include "engine/transport/Transport.h"
#include "engine/transport/TransportTraffic.h"

#include <memory>

namespace Engine {

// Wraps a transport and counts what passes through it: packets it accepted to send, and data packets it
// delivered, as the message layer hands them over (the transport's own headers, acknowledgements and
// keep-alives are not in them). Benchmarks put it under a server or client to measure bytes on the wire (per update,
// per call, per player-second). Everything else is forwarded unchanged.
class CountingTransport final : public ITransport {
public:
    explicit CountingTransport(std::unique_ptr<ITransport> inner);

    const TransportTraffic& Sent() const { return _sent; }
    const TransportTraffic& Received() const { return _received; }
    void ResetCounts();

    const ConnectionConfig& Config() const override;
    NetworkError Listen(std::uint16_t port) override;
    std::uint16_t ListenPort() const override;
    NetworkError Connect(std::string_view address, std::uint16_t port, TransportConnectionId& connection) override;
    NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                      std::span<const std::uint8_t> packet) override;
    NetworkError SendFrames(TransportConnectionId connection, std::uint8_t channel,
                            std::span<const std::uint8_t> frames) override;
    void Disconnect(TransportConnectionId connection) override;
    void DisconnectWithReason(TransportConnectionId connection, NetworkError reason) override;
    bool Poll(TransportEvent& event) override;
    void Flush() override;
    std::string Address(TransportConnectionId connection) const override;
    std::optional<int> RoundTripTime(TransportConnectionId connection) const override;
    int OutgoingPacketLoss(TransportConnectionId connection) const override;
    int IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const override;

private:
    std::unique_ptr<ITransport> _inner;
    TransportTraffic _sent;
    TransportTraffic _received;
};

} // namespace Engine
