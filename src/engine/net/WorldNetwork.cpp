/*
 * Keeps one list of peers per world and searches it for an object by net id. The list is made by
 * the first call of Current; a search makes none and finds nothing where there is none.
 */
#include "engine/net/WorldNetwork.h"

#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"

namespace Engine {

namespace {
PerWorld<std::shared_ptr<Detail::WorldPeers>> worldPeers;
}

std::shared_ptr<Detail::WorldPeers> Detail::WorldPeers::Current() {
    std::shared_ptr<WorldPeers>& peers = worldPeers.Get();
    if (!peers) {
        peers = std::make_shared<WorldPeers>();
    }
    return peers;
}

GameObject* WorldNetwork::FindLocalObject(std::uint32_t netId) {
    const std::shared_ptr<Detail::WorldPeers>& peers = worldPeers.Get();
    if (!peers || netId == 0) {
        return nullptr;
    }
    // Servers come first, so where a server and a client of one world both hold the id, the
    // server's object is returned, not the client's copy.
    for (const NetworkServer* server : peers->Servers) {
        if (server->Active()) {
            if (GameObject* object = server->FindLocalObject(netId)) {
                return object;
            }
        }
    }
    for (const NetworkClient* client : peers->Clients) {
        if (client->Active()) {
            if (GameObject* object = client->FindLocalObject(netId)) {
                return object;
            }
        }
    }
    return nullptr;
}

} // namespace Engine
