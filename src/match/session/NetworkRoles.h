#pragma once

#include <memory>

namespace Engine {
class NetworkBehaviour;
class NetworkConnection;
class NetworkServer;
} // namespace Engine

namespace VT {

// The server's end of its own host client's connection (a local host); null on a dedicated server or while
// the host's client has no player.
std::shared_ptr<Engine::NetworkConnection> HostOwnConnection(const Engine::NetworkServer& server);
// Whether this peer's client holds authority over the object: a pure client that was given it, or a host
// whose own connection was. A server's own authority over objects no client owns does not count.
bool HasClientAuthority(const Engine::NetworkBehaviour& behaviour);

} // namespace VT
