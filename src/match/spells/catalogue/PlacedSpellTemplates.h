#pragma once

// The templates of the cards whose spells are placed on the ground: the stun arc, the gravity well, the sun
// ray, the moon beam and the meteor, each a spell template and the template of its pooled projectile.

#include <string>
#include <vector>

namespace VT::Gameplay::Abilities {

// Registers every template of these cards as a network template of the current world.
void RegisterPlacedSpellTemplates();
// Their paths, which a client registers to build what the server spawns.
const std::vector<std::string>& PlacedSpellTemplatePaths();

} // namespace VT::Gameplay::Abilities
