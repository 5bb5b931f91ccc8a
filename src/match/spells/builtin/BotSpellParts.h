#pragma once

namespace VT::Gameplay::Abilities {

// Puts the bots' parts on the built-in spell templates registered before it: the danger zones bots keep out
// of (the laser shot, the life drain, the star beam, the chain lightning's and the sun ray's projectiles, the
// projectile cards' flying projectiles, the strikes and placed spells at the aimed point, the spells around
// their caster) and
// the boosters that make a casting bot more aggressive (the chain lightning, the life drain, the star beam, the
// arcane missiles). The spell libraries do not see the bots, so the one place that sees both adds them.
void RegisterBotSpellParts();

} // namespace VT::Gameplay::Abilities
