/*
 * Answers which server and client stand for the current world. Both getters use the peers named
 * for the world if there are any, otherwise those of a manager found in its scenes, and then turn
 * a peer that is not active into null. Naming peers and undoing it both replace the whole
 * per-world record, so the remembered manager is dropped with it.
 */
#include "core/net/NetworkPeers.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"

namespace VT {

namespace {

struct Chosen {
    bool Set = false;
    Engine::NetworkServer* Server = nullptr;
    Engine::NetworkClient* Client = nullptr;
    // The manager found last: the peers are asked for every frame, and the search walks the whole world.
    Engine::Ref<Engine::NetworkManager> Manager;
};

// Each world's own peers.
Chosen& GetChosen() {
    static Engine::PerWorld<Chosen> chosen;
    return chosen.Get();
}

Engine::NetworkManager* FindManager(Chosen& chosen) {
    // The handle gives null once the manager is destroyed, which starts a new search. A failed
    // search is not remembered, so a world without a manager is searched again at the next call.
    if (Engine::NetworkManager* known = chosen.Manager.Get()) {
        return known;
    }
    Engine::NetworkManager* found = Engine::Object::FindObjectOfType<Engine::NetworkManager>(true);
    chosen.Manager = found;
    return found;
}

} // namespace

Engine::NetworkServer* NetworkPeers::Server() {
    Chosen& chosen = GetChosen();
    Engine::NetworkServer* server = nullptr;
    // The flag decides, not the pointers: after Use(nullptr, client) this gives null without
    // looking for a manager.
    if (chosen.Set) {
        server = chosen.Server;
    } else if (Engine::NetworkManager* manager = FindManager(chosen)) {
        server = &manager->server();
    }
    return server && server->Active() ? server : nullptr;
}

Engine::NetworkClient* NetworkPeers::Client() {
    Chosen& chosen = GetChosen();
    Engine::NetworkClient* client = nullptr;
    if (chosen.Set) {
        client = chosen.Client;
    } else if (Engine::NetworkManager* manager = FindManager(chosen)) {
        client = &manager->client();
    }
    return client && client->Active() ? client : nullptr;
}

void NetworkPeers::Use(Engine::NetworkServer* server, Engine::NetworkClient* client) {
    GetChosen() = Chosen{true, server, client};
}

bool NetworkPeers::IsNamed() {
    return GetChosen().Set;
}

void NetworkPeers::UseConnectionManager() {
    GetChosen() = Chosen{};
}

} // namespace VT
