#pragma once

#include "engine/net/NetworkBehaviour.h"

#include <cstdint>

namespace VT {

// The avatar's requests to the arena's scene objects, which no client owns: the developer toggle of the
// ring clock and the zone's state after the application resumes. The server checks each before it acts.
class ArenaCommands : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ArenaCommands);

public:
    // A zone state request is answered at most this often per connection, seconds.
    static constexpr float LavaStateInterval = 1.0F;

    // Client.
    void ToggleRingHex();
    void UpdateLavaState(std::uint32_t lavaNetId);

    // Honoured only where developer commands are allowed for the match (a host's own player always).
    void CmdToggleRingHex();
    void CmdUpdateLavaState(std::uint32_t lavaNetId);

private:
    float _lastLavaStateAnswer = -1000.0F;
};

} // namespace VT
