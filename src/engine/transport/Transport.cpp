/*
 * Stateless checks on address text and outgoing packets, answered without touching a socket.
 */
#include "engine/transport/Transport.h"

namespace Engine {

bool IsThisMachine(std::string_view address) {
    return address == ThisMachineAddress || address == "localClient";
}

NetworkError CheckOutgoingPacket(const ConnectionConfig& config, std::uint8_t channel,
                                 std::span<const std::uint8_t> packet) {
    // UdpTransport later indexes Channels with this value without checking it again.
    if (channel >= config.Channels.size()) {
        return NetworkError::WrongChannel;
    }
    // Exactly MaxPacketSize still passes, as does an empty packet.
    if (packet.size() > config.MaxPacketSize) {
        return NetworkError::MessageTooLong;
    }
    return NetworkError::Ok;
}

} // namespace Engine
