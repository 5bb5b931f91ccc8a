#pragma once

namespace VT::Gameplay::Abilities {

// Registers, for the network, the spells of the built-in cards whose whole effect is one modifier put on the
// caster (or an ally in team matches): the barrier, reflect, counter and overpower cards. Idempotent.
void RegisterModifierSpellTemplates();

} // namespace VT::Gameplay::Abilities
