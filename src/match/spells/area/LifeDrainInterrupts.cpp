/*
 * Passes a player from the asking spell to the listening life drains through one event per world,
 * and only on the server.
 */
#include "match/spells/area/LifeDrainInterrupts.h"

#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"

namespace VT::Gameplay::Abilities {

Engine::PerWorld<LifeDrainInterrupts::Interrupt> LifeDrainInterrupts::_onInterruptAllFor;

void LifeDrainInterrupts::InterruptAllFor(const Engine::NetworkBehaviour& caller, VT::Player& target) {
    // The method is static, so the caller lends its network state for this check.
    if (!caller.isServer()) {
        Engine::Log::Warning("[Server] function 'System.Void VT.Gameplay.Abilities.LifeDrainAbility::InterruptAllFor("
                             "VT.Player)' called on client");
        return;
    }
    OnInterruptAllFor().Invoke(&target);
}

} // namespace VT::Gameplay::Abilities
