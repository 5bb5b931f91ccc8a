#pragma once

// The life drains of a match, reached by the spells that break them (invisibility) without depending on the
// life drain: each life drain subscribes its interrupt while it exists.

#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

namespace Engine {
class NetworkBehaviour;
}

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {

class LifeDrainInterrupts {
public:
    // Raised with the player whom every life drain that holds it is to let go.
    using Interrupt = Engine::Event<void(VT::Player* target)>;
    static Interrupt& OnInterruptAllFor() { return *_onInterruptAllFor; }
    // Server: interrupts every life drain that holds the target. Asked by a spell on a client, it logs the
    // server-only warning and interrupts nothing.
    static void InterruptAllFor(const Engine::NetworkBehaviour& caller, VT::Player& target);

private:
    static Engine::PerWorld<Interrupt> _onInterruptAllFor;
};

} // namespace VT::Gameplay::Abilities
