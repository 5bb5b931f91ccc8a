#include "match/session/PlayerPhysicsBehaviour.h"

namespace VT {

VT_NETWORK_DESCRIBE(PlayerPhysicsBehaviour, Engine::NetworkBehaviour) {
    t.SyncVar("NeedPlacement", &PlayerPhysicsBehaviour::NeedPlacement);
    t.SyncVar("RemainFreezeDuration", &PlayerPhysicsBehaviour::RemainFreezeDuration);
    t.SyncVar("FullFreezeDuration", &PlayerPhysicsBehaviour::FullFreezeDuration);
}

} // namespace VT
