#pragma once

#include "engine/time/Clock.h"
#include "engine/time/FrameWait.h"
#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/Transport.h"
#include "engine/transport/TransportTraffic.h"

#include <cstdint>
#include <memory>

namespace Engine {

// Real play over UDP, built on ENet (libenet): its channels give exactly the two delivery guarantees the
// match needs (reliable ordered; unreliable sequenced, dropping stale packets), with connection handshake,
// acknowledgements, fragmentation of large packets, round-trip measurement and time-outs, proven on lossy
// networks. IPv4 only. The socket is non-blocking and serviced on the caller's thread in Poll; an address
// that is not a literal IPv4 address is resolved with a blocking host-name lookup.
//
// A connect fails as ConnectionConfig::ConnectTimeout and MaxConnectionAttempt say. A lost reliable packet is sent
// again after a wait backed off from the round trip and held at ResendTimeout, so a link that comes back after an
// outage carries it within ResendTimeout. A connected peer is gone (a time-out) once nothing at all has come from it
// for DisconnectTimeout, or its oldest unacknowledged packet is DisconnectTimeoutMaximum old; ENet probes idle
// connections every PingInterval, so a live peer on a quiet link is still heard. The receive
// buffer of the socket is UdpSocketReceiveBufferMaxSize when set; datagrams are at most PacketSize bytes. The
// round-trip time is ENet's running mean; it is unknown until ENet has measured one (ENet's own figure is a 500 ms
// placeholder until then).
//
// Sent packets are held for the peer and handed to ENet together, so that a frame costs one datagram per peer:
// at Flush, at most once every ConnectionConfig::SendDelay milliseconds per peer (the packets of several frames
// then leave together), or at the next Poll when the transport was not flushed since the last one. Frames
// (SendFrames) join the packet queued just before them on the same channel, up to what one datagram carries
// unfragmented: one ENet command instead of one per message. On a reliable channel only packets of at most
// MaxCombinedReliableMessageSize bytes join, at most MaxCombinedReliableMessageCount into one. ENet's
// acknowledgements of what Poll read from a peer wait for the next Flush (or the next round of Poll when the
// transport was not flushed) and leave in the same datagram as the peer's held packets, which then go whatever
// SendDelay says: a frame that reads reliable data and answers it costs the peer one datagram, not two. A
// disconnect sends what the peer holds first. ENet's throttle, which drops unreliable packets for a peer whose round
// trip grew, is held open: the match's traffic is far below any link's room.
//
// Datagrams are compressed where that makes them smaller, by the datagram coder's fixed model of the match's
// traffic or ENet's range coder (UseDatagramCompression); both ends must use it (a peer without it drops
// compressed datagrams).
//
// A datagram ENet cannot take (one larger than its receive buffer) fails that one receive; Poll goes on
// reading the datagrams behind it, and logs the failures at most once a second (timed by the clock). A round of
// Poll reads the socket until it is empty or ConnectionConfig::ReceiveBudget is spent; a datagram ENet would
// ignore is dropped on its header alone.
//
// A listening transport screens connection requests before ENet gives them a slot, by
// ConnectionConfig::MaxConnectionsPerAddress, ConnectsPerAddress and ConnectRequestsPerAddress; what it drops is
// logged at most once a second. A handshake the requester does not finish within DisconnectTimeout is let go. A
// peer that completes its handshake while ConnectionConfig::MaxConnections are held is closed at once as Full.
// A close for any reason but Ok (a refusal, a fault) frees the slot at once; Disconnect waits for the goodbye.
class UdpTransport final : public ITransport {
public:
    explicit UdpTransport(ConnectionConfig config = {}, std::shared_ptr<const IClock> clock = nullptr);
    ~UdpTransport() override;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    // Whether a datagram socket could be bound to this port of the loopback address now (nothing holds it).
    static bool PortFree(std::uint16_t port);

    const ConnectionConfig& Config() const override;
    NetworkError Listen(std::uint16_t port) override;
    std::uint16_t ListenPort() const override;
    // The address the socket is bound to while listening ("0.0.0.0": every interface); empty otherwise.
    std::string ListenAddress() const;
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

    // The listening socket as a run loop's wait: quiet while no peer is connected, connecting or saying goodbye;
    // its wait ends once a datagram waits in the socket (read by the next Poll). It outlives the transport, quiet
    // no more once the transport is gone.
    std::shared_ptr<IFrameWait> FrameWait();

    // Services of the socket that failed so far (each a datagram that could not be received, or a send).
    std::uint64_t ServiceFailures() const;
    // The datagrams the socket sent and received so far, acknowledgements and keep-alives included, with
    // ENet's headers and the IPv4 and UDP headers each carries on the wire.
    TransportTraffic SocketSent() const;
    TransportTraffic SocketReceived() const;
    static constexpr std::uint64_t IpUdpHeaderBytes = 28;

    struct Impl;

private:
    NetworkError Queue(TransportConnectionId connection, std::uint8_t channel, std::span<const std::uint8_t> packet,
                       bool frames);

    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
