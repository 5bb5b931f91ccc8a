#pragma once

// What the area spells look up on their caster and their targets, and the hit rules several of them share.

#include "engine/math/Vector3.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>

namespace Engine {
class Component;
}

namespace VT {
class Movement;
class Player;
} // namespace VT

namespace VT::DataContainers {
class RagDollDataModule;
}

namespace VT::Gameplay::Model {
class DamageAgent;
class ModifiersBehaviour;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Gameplay::Abilities::Detail {

using Gameplay::Model::AgentOf;
Gameplay::Model::ModifiersBehaviour* ModifiersOf(const VT::Player* player);
// The player's own modifiers, or a unit's own.
Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Gameplay::Model::DamageAgent& agent);
VT::Movement* MovementOf(const VT::Player* player);
// The time of the last position command of the unit's owning client (0 without a synchronised transform).
float LastCommandTime(const Engine::Component& unit);
// The player's status reports an astral form.
bool IsAstral(const VT::Player* player);

// The selector's unit suits the spell's card and stands within its reach, as the owner's hand judges a
// locked-in target.
bool SuitsCard(const AbilityModel& spell, const Gameplay::Model::DamageAgent& target);

// The unit credited with a spell's hit: the owner, or, once the owner has left, the unit's last attacker
// when that player still exists. 0 when neither.
std::uint32_t AttackerIdFor(const AbilityModel& spell, const Gameplay::Model::DamageAgent& target);

// The knock-back of a blast: along the offset from its centre, from the module's MaxForce at the centre to
// its MinForce at the radius (zero without the module).
Engine::Vector3 BlastRagdoll(const DataContainers::RagDollDataModule* module, Engine::Vector3 offset, float radius);

inline Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0.0F, v.z};
}

} // namespace VT::Gameplay::Abilities::Detail
