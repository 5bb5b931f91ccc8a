#pragma once

#include "engine/net/NetworkBehaviour.h"

#include <cstdint>

namespace VT {

// The avatar's requests to the arena's scene objects, which no client owns: the developer toggle of the
// ring clock. The server checks each before it acts.
class ArenaCommands : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ArenaCommands);

public:
    // Client.
    void ToggleRingHex();

    // Honoured only where developer commands are allowed for the match (a host's own player always).
    void CmdToggleRingHex();
};

} // namespace VT
