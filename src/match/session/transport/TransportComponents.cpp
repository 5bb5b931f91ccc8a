/*
 * Assembles the transport on one object, then installs the echo client factory.
 */
#include "match/session/transport/TransportComponents.h"

#include "engine/core/GameObject.h"
#include "match/session/transport/Discovery.h"
#include "match/session/transport/EchoClientProvider.h"
#include "match/session/transport/NetworkManager.h"
#include "match/session/transport/RTT.h"

namespace VT::Transport {

void AddTransportComponents(Engine::GameObject& root) {
    // Shares the object with RTT, whose Awake looks it up there, and is added first.
    root.AddComponent<NetworkManager>();
    root.AddComponent<Discovery>();
    root.AddComponent<RTT>();
    InstallEchoClientProvider();
}

} // namespace VT::Transport
