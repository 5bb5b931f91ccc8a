#pragma once

#include <optional>
#include <string>

namespace VT {

// What a host's broadcast offers: its battle scene and game mode.
struct HostBroadcast {
    std::string Scene;
    int Mode = 0;
};

// A broadcast message is the device name, the online scene and the game mode, one per line
// (Engine::ParseLanMatchAnnouncement). None unless it names a battle map's scene path and a mode a client
// may join (0 to 10, not the tutorial's 2): no other broadcast makes a client load a scene.
std::optional<HostBroadcast> ParseHostBroadcast(const std::string& message);

} // namespace VT
