#pragma once

namespace VT::Gameplay::Abilities {

// The trap card's spell and trap objects, and the mirror image's spell and turret, as network templates at
// the paths the cards name. Idempotent. A client builds them once its NetworkClient registers the paths
// (TrapAndTurretTemplatePaths).
void RegisterTrapAndTurretSpellTemplates();

} // namespace VT::Gameplay::Abilities
