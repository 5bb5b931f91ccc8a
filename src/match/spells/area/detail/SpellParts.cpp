/*
 * Lookups on casters and targets that tolerate absent parts, plus small hit rules built on them. A
 * missing player or component, or one of another type, yields null, false or 0, so callers must
 * test the result. Nothing here keeps state: the units are read as they are at the call.
 */
#include "match/spells/area/detail/SpellParts.h"

#include "data/records/SpellDataModules.h"
#include "engine/math/Mathf.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransform.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"

namespace VT::Gameplay::Abilities::Detail {


Gameplay::Model::ModifiersBehaviour* ModifiersOf(const VT::Player* player) {
    return player ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
}

Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Gameplay::Model::DamageAgent& agent) {
    return dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(agent.Modifiers());
}

VT::Movement* MovementOf(const VT::Player* player) {
    return player ? player->GetComponent<VT::Movement>() : nullptr;
}

float LastCommandTime(const Engine::Component& unit) {
    auto* sync = unit.GetComponent<VT::SyncTransform>();
    return sync ? sync->LastClientCmdTime : 0.0F;
}

bool IsAstral(const VT::Player* player) {
    Gameplay::Model::ModifiersBehaviour* modifiers = ModifiersOf(player);
    return modifiers && modifiers->Status.Check<Gameplay::Model::Modifiers::Experimental::IAstral>();
}

bool SuitsCard(const AbilityModel& spell, const Gameplay::Model::DamageAgent& target) {
    VT::Player* owner = spell.Owner();
    auto* hand = owner ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(owner->AbilitiesBehaviour.Get()) : nullptr;
    // The hand looks the target up by its net id, and only getting this very unit back counts.
    // Without an owner, or with a hand of another type, the answer is false.
    return hand && hand->ValidLockedInTarget(spell, target.AsNetId()) == &target;
}

std::uint32_t AttackerIdFor(const AbilityModel& spell, const Gameplay::Model::DamageAgent& target) {
    if (spell.Owner()) {
        return spell.OwnerId.Get();
    }
    // The stored id can outlast its player, so it is used only if it still resolves to one.
    const std::uint32_t last = target.LastAttackedNetId.Get();
    return VT::Player::GetPlayerByNetID(last) ? last : 0;
}

Engine::Vector3 BlastRagdoll(const DataContainers::RagDollDataModule* module, Engine::Vector3 offset, float radius) {
    const float minForce = module ? module->ForceData().MinForce : 0.0F;
    const float maxForce = module ? module->ForceData().MaxForce : 0.0F;
    // t is 1 at the centre and 0 at or beyond the radius: with a radius of 4, an offset of length
    // 1 and forces from 2 to 10, t = 0.75 and the push is 8. A radius of 0 gives MinForce and
    // avoids the division.
    const float t = radius > 0 ? Engine::Mathf::Clamp01(1.0F - offset.magnitude() / radius) : 0.0F;
    return offset.normalized() * Engine::Mathf::Lerp(minForce, maxForce, t);
}

} // namespace VT::Gameplay::Abilities::Detail
