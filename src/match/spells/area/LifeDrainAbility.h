#pragma once

// The life drain: a tether from the caster to an enemy unit that deals a share of the card's damage every
// 0.2 s and heals the caster by the damage each tick attempted, until it breaks. While a tether is shown,
// the caster cannot turn invisible on the clients.

#include "match/spells/area/TetherAbility.h"

#include <cstdint>
#include <map>

namespace VT::Gameplay::Abilities {

class LifeDrainAbility : public Model::TetherAbility {
    VT_NETWORK_CLASS(LifeDrainAbility);

public:
    Engine::Event<void(bool active)> OnActivate;

    bool IsActive() const { return _active; }
    bool Tethered() const override { return _active; }
    std::int32_t TickDamage() const { return _damage; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    bool IsSuitableTarget(Gameplay::Model::DamageAgent* agent) override;
    void OnNoSuitableTarget() override { BreakLink(); }
    void OnTargetHit(Gameplay::Model::DamageAgent& agent) override;
    void BreakLink() override;

    void RpcActivateOnClient(bool activate, std::uint32_t unitId);

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;
    void Tick(std::int32_t level) override;

private:
    // Server: every life drain follows the interrupts of the match from its start-up on, whenever it was
    // made (LifeDrainInterrupts); one whose tether holds the player lets go.
    void InterruptFor(VT::Player* player);
    void SetActive(bool value);
    void OnDamageDealt(const Gameplay::Model::AttackData& data);
    void SetHealStats(std::uint32_t unitId, std::int32_t heal);

    std::map<std::uint32_t, std::int32_t> _stats;
    std::map<std::uint32_t, std::int32_t> _healStats;
    std::int32_t _damage = 0;
    bool _active = false;
    bool _healing = false;
    bool _buffShown = false;
    bool _followsInterrupts = false;
};

} // namespace VT::Gameplay::Abilities
