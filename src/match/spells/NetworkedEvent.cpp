/*
 * Runs an event's local action and, for a networked event on the server, its networked action
 * after it; an empty action is skipped, since calling an empty std::function throws.
 */
#include "match/spells/NetworkedEvent.h"

#include "core/util/KLogger.h"
#include "engine/net/NetworkBehaviour.h"

namespace VT::Gameplay::Abilities {

void NetworkedEvent::InvokeEvent(const Engine::NetworkBehaviour& owner, const std::function<void()>& localInvoke,
                                 const std::function<void()>& networkedInvoke, Threshold threshold) {
    if (threshold == Threshold::LOCAL) {
        if (localInvoke) {
            localInvoke();
        }
        return;
    }
    // Tested before either action, so a refused event has no local effect.
    if (!owner.isServer()) {
        KLogger::LogError(NetworkedEventError);
        return;
    }
    if (localInvoke) {
        localInvoke();
    }
    if (networkedInvoke) {
        networkedInvoke();
    }
}

} // namespace VT::Gameplay::Abilities
