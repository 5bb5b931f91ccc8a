#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;
class NetworkClient;
class NetworkServer;

namespace Detail {
// The network peers made in one world, in the order they were made. Each peer holds the list it joined, so
// it leaves the same list wherever and whenever it ends.
struct WorldPeers {
    std::vector<NetworkServer*> Servers;
    std::vector<NetworkClient*> Clients;

    // The current world's list.
    static std::shared_ptr<WorldPeers> Current();
};
} // namespace Detail

// The networked objects of the current world as its own peers hold them, found without naming a peer: every
// NetworkServer and NetworkClient belongs to the world it was made in, and the world knows them.
class WorldNetwork {
public:
    // The current world's copy of the object with the net id: the one an active server of the world spawned,
    // else the one an active client of the world holds (servers and clients each in the order they were
    // made); null when none has it.
    static GameObject* FindLocalObject(std::uint32_t netId);
};

} // namespace Engine
