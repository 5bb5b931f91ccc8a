#pragma once

namespace Engine {
class NetworkClient;
class NetworkServer;
} // namespace Engine

namespace VT {

// The networking peers that stand for the current world when code asks whether the match server, or a
// client, is active here (a local host has both). By default they are those of the connection manager
// (Engine::NetworkManager) in the world's loaded scenes; a world that runs its peers without one, or holds
// several managers, names them with Use. Only active peers count. Each world keeps its own choice.
class NetworkPeers {
public:
    // The active server of the current world; null when there is none.
    static Engine::NetworkServer* Server();
    // The active client of the current world; null when there is none.
    static Engine::NetworkClient* Client();

    static bool IsServerActive() { return Server() != nullptr; }
    static bool IsClientActive() { return Client() != nullptr; }
    // A remote player's device: a client is active and no server is.
    static bool IsPureClient() { return IsClientActive() && !IsServerActive(); }

    // These peers stand for the current world from now on (either may be null: none).
    static void Use(Engine::NetworkServer* server, Engine::NetworkClient* client);
    // Back to the connection manager's peers.
    static void UseConnectionManager();
    // Use named this world's peers (and UseConnectionManager has not undone it since).
    static bool IsNamed();
};

} // namespace VT
