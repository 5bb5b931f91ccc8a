#pragma once

// What the chaining, homing and tether spells ask of a unit: its real damage agent and modifiers, and
// whether it is astral, hidden from attacks, or invisible to a caster other than by a bush.

#include "match/session/damage/DamageAgent.h"

#include <cstdint>
#include <string_view>

namespace VT {
class Player;
namespace Gameplay::Model {
class AbilitySelector;
class DamageAgent;
class ModifiersBehaviour;
} // namespace Gameplay::Model
} // namespace VT

namespace VT::Gameplay::Abilities::UnitChecks {

// The bush-hiding modifier: an avatar merely hidden in a bush stays a target.
inline constexpr std::string_view BushModifier = "300037";

using Gameplay::Model::AgentOf;
// The avatar's auto-aim target selector.
Gameplay::Model::AbilitySelector* SelectorOf(const VT::Player* player);
Gameplay::Model::ModifiersBehaviour* ModifiersOf(const VT::Player* player);
// The unit's modifiers: its avatar's, or its own for a unit that is not an avatar.
Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Gameplay::Model::DamageAgent& agent);
// The status reporter counts an astral form.
bool IsAstral(const Gameplay::Model::ModifiersBehaviour* modifiers);
bool IsAstral(const VT::Player* player);
// A registered invisibility hides the unit from attacks.
bool IsHiddenFromAttack(const VT::Player* player);
// Not visible to the caster, and not merely because of a bush.
bool IsInvisibleTo(const VT::Player& target, std::uint32_t casterId);
bool IsModifierActive(const VT::Player* player, std::string_view modifierId);

} // namespace VT::Gameplay::Abilities::UnitChecks
