#pragma once

// What the modifiers need of the modifier spells, which are not built yet: the spell that runs a channelled
// cast sets it on the avatar; until then the avatar template adds it.

#include "engine/core/MonoBehaviour.h"

#include <functional>
#include <string>

namespace VT::Gameplay::Model {

class CombatHooks : public Engine::MonoBehaviour {
public:
    // Server: the identifier of the modifier of the avatar's own channelled modifier spell while that cast
    // runs; empty otherwise.
    std::function<std::string()> ChannelledModifierId;
};

} // namespace VT::Gameplay::Model
