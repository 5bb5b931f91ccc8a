#pragma once

#include <array>

namespace VT::Gameplay::Abilities::TrapAndTurretTemplatePaths {

// The trap card's spell ("200038") and its trap object (the card's projectile module names it).
inline constexpr const char* TrapSpell = "Spells/Trap";
inline constexpr const char* TrapObject = "Spells/Traps/RootTrap";
// The caught effect, made on clients only.
inline constexpr const char* DarkTrap = "Spells/Traps/DarkTrap";
// The mirror image's spell ("200053") and its turret.
inline constexpr const char* MirrorImageSpell = "Templates/Abilities/MirrorImage";
inline constexpr const char* Turret = "Templates/Abilities/MirrorImageTurret";

// What a client registers with its NetworkClient to build them.
inline constexpr std::array<const char*, 4> Networked{TrapSpell, TrapObject, MirrorImageSpell, Turret};

} // namespace VT::Gameplay::Abilities::TrapAndTurretTemplatePaths
