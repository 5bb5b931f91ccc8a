#pragma once

// The one rule for where a spell's, projectile's or unit's event is raised: on this peer only, or on the
// server and every client.

#include <cstdint>
#include <functional>

namespace Engine {
class NetworkBehaviour;
}

namespace VT::Gameplay::Abilities {

class NetworkedEvent {
public:
    enum class Threshold : std::int32_t { LOCAL = 0, NETWORKED = 1 };

    static constexpr const char* NetworkedEventError =
        "NetworkedEvent Error - You are trying to invoke a networked event from a non-server (client only) entity. "
        "Did you mean to invoke with Threshold: NETWORKED()?";

    // LOCAL: the local action only. NETWORKED on the owner's server (a host included): the local action,
    // then the networked one (the call to all clients). NETWORKED on a pure client: the error, and neither.
    static void InvokeEvent(const Engine::NetworkBehaviour& owner, const std::function<void()>& localInvoke,
                            const std::function<void()>& networkedInvoke, Threshold threshold);
};

} // namespace VT::Gameplay::Abilities
