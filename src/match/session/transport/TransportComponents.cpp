#include "match/session/transport/TransportComponents.h"

#include "engine/core/GameObject.h"
#include "match/session/transport/Discovery.h"
#include "match/session/transport/NetworkManager.h"

namespace VT::Transport {

void AddTransportComponents(Engine::GameObject& root) {
    root.AddComponent<NetworkManager>();
    root.AddComponent<Discovery>();
}

} // namespace VT::Transport
