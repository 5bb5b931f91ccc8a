#pragma once

namespace VT::Gameplay::Abilities {

// Registers the spell templates of the cone, laser, life drain, star beam, blink, rush, ram, leap, power
// stomp and shield cards with the engine's network templates. Idempotent.
void RegisterBeamSpellTemplates();

} // namespace VT::Gameplay::Abilities
