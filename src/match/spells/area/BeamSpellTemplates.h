#pragma once

namespace VT::Gameplay::Abilities {

// The star beam's sparks, on the spell object's child of this name, which the beam's spray streams to its
// target at this speed.
inline constexpr const char* StarBeamSparksName = "Sparks";
inline constexpr float StarBeamSparksSpeed = 8.0F;

// Registers the spell templates of the cone, laser, life drain, star beam, blink, rush, ram, leap, power
// stomp and shield cards with the engine's network templates. Idempotent.
void RegisterBeamSpellTemplates();

} // namespace VT::Gameplay::Abilities
