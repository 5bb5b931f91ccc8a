#pragma once

namespace VT::Gameplay::Abilities {

// Registers, in the current world, the spell templates of the built-in modifier, self and area cards (haste,
// heal, ice prison, invisibility, movement taunt, astral shift, sacrificial mark, ...) at their cards' template
// paths, for the network as well.
void RegisterSelfAndAreaSpellTemplates();

} // namespace VT::Gameplay::Abilities
