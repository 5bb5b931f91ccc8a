#pragma once

// The region latency probe's echo clients (app/UdpClientProvider.h), made of the match transport's UDP
// client and echo request, so the probe and the in-match round trip time the same exchange.

#include "app/UdpClientProvider.h"
#include "match/session/transport/UdpClient.h"

#include <memory>

namespace VT::Transport {

class EchoClientProvider final : public IUdpClientProvider {
public:
    // The sockets; the operating system's unless a test gives its own.
    explicit EchoClientProvider(std::shared_ptr<Orvanta::Voidtide::Transport::IUdpClientProvider> sockets = nullptr);

    // Throws TransportException when the endpoint cannot be reached (not an IPv4 literal, say).
    std::shared_ptr<IUdpClient> Create(const UdpEndpoint& endpoint) override;

private:
    std::shared_ptr<Orvanta::Voidtide::Transport::IUdpClientProvider> _sockets;
};

// Makes the region latency probe use EchoClientProvider.
void InstallEchoClientProvider();

} // namespace VT::Transport
