#pragma once

// What the modifiers need of the damage pipeline, the spawn freeze and the modifier spells beyond what the
// avatar's parts declare. The subsystems that own those derive from or set these; until then the avatar
// template adds them.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT::Gameplay::Model {

class CombatHooks : public Engine::MonoBehaviour {
public:
    // The unit received damage.
    Engine::Event<void()> OnDamageReceived;
    // A duel knock-down.
    Engine::Event<void()> OnKnockDown;
    // Seconds of spawn freeze left: above 0 while the avatar is still frozen at its first appearance.
    float RemainFreezeDuration = 0;
    // Server: the identifier of the modifier of the avatar's own channelled modifier spell while that cast
    // runs; empty otherwise.
    std::function<std::string()> ChannelledModifierId;
};

// The two units are on one team (a unit is its own friend).
bool IsFriendly(std::uint32_t a, std::uint32_t b);

} // namespace VT::Gameplay::Model
