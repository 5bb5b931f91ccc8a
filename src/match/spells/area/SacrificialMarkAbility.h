#pragma once

// The sacrificial mark: a mark on the unit the caster has selected; while it lasts, whoever damages the unit
// is healed by a share of the damage and each such hit puts a modifier on the attacker and one on the marked
// unit. The mark ends when its time runs out, when the damage taken under it reaches the level's limit, or
// when the unit dies.

#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

class SacrificialMarkAbility : public AbilityModel {
    VT_NETWORK_CLASS(SacrificialMarkAbility);

public:
    static constexpr const char* AttackerModifier = "300067";
    static constexpr const char* MarkedModifier = "300068";
    // Damage of this ability is not counted.
    static constexpr const char* IgnoredAbility = "200055";

    Engine::Event<void(Gameplay::Model::DamageAgent* target)> OnMarkTarget;
    Engine::Event<void(Gameplay::Model::DamageAgent* target)> OnUnmarkTarget;
    Engine::Event<void(Gameplay::Model::DamageAgent* target, Gameplay::Model::DamageAgent* attacker)>
        OnTargetDamageReceived;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    Engine::Task<> Prey(Engine::Ref<Gameplay::Model::DamageAgent> target, Engine::Vector3 targetPosition);
    // The heal for a hit: the share of the damage, a half going to the even neighbour.
    static std::int32_t HealFor(float healPercentage, std::int32_t damageDealt);

    void RpcMarkTarget(std::uint32_t targetId);
    void RpcUnmarkTarget(std::uint32_t targetId);
    void RpcTargetDamageReceived(std::uint32_t targetId, std::uint32_t attackerId);
};

} // namespace VT::Gameplay::Abilities
