#pragma once

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

namespace VT {

// The avatar's physical state around spawning, as the server writes it and every client mirrors it: whether
// it still needs a spawn position, and the spawn freeze (a few seconds at the first appearance).
class PlayerPhysicsBehaviour : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerPhysicsBehaviour);

public:
    Engine::SyncVar<bool> NeedPlacement{true};
    // Seconds of the spawn freeze left.
    Engine::SyncVar<float> RemainFreezeDuration{0.0F};
    // Seconds a spawn freeze lasts.
    Engine::SyncVar<float> FullFreezeDuration{3.0F};
};

} // namespace VT
