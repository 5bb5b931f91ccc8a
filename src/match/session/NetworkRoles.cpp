/*
 * Answers who owns an object from this peer's point of view, whether it is a pure client, a host
 * or a dedicated server. The host case compares the object's owner with the host's own connection.
 */
#include "match/session/NetworkRoles.h"

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

namespace VT {

std::shared_ptr<Engine::NetworkConnection> HostOwnConnection(const Engine::NetworkServer& server) {
    if (Engine::NetworkClient* local = server.LocalClient()) {
        if (Engine::NetworkIdentity* player = local->LocalPlayer()) {
            return player->connectionToClient();
        }
    }
    return nullptr;
}

bool HasClientAuthority(const Engine::NetworkBehaviour& behaviour) {
    Engine::NetworkIdentity* identity = behaviour.netIdentity();
    if (!identity || !identity->isClient()) {
        return false;
    }
    if (Engine::NetworkServer* server = identity->server()) {
        const auto owner = identity->clientAuthorityOwner();
        // The null test on the owner matters: on a dedicated server HostOwnConnection is null too,
        // and for an object without an owner two nulls would compare equal and claim authority.
        return owner && owner == HostOwnConnection(*server);
    }
    return identity->hasAuthority();
}

} // namespace VT
