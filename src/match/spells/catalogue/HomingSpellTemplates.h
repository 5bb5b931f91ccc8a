#pragma once

// The templates of the chaining, homing and tether cards: their spells and their pooled projectiles.

#include <string>
#include <vector>

namespace VT::Gameplay::Abilities {

// Registers them as network templates; a second call registers them again in place.
void RegisterHomingSpellTemplates();
// Their paths, for a client's template registration.
const std::vector<std::string>& HomingSpellTemplatePaths();

} // namespace VT::Gameplay::Abilities
