#pragma once

// The star beam: a tether from the caster to a friend or a foe that heals the friend or damages the foe every
// 0.2 s, spreading the card's healing or damage over its duration, and keeps a status modifier on the target
// while it lasts ("300041" on a friend, "300042" on a foe). The target cannot turn invisible while beamed.

#include "engine/net/SyncVar.h"
#include "match/spells/area/TetherAbility.h"

#include <cstdint>
#include <map>

namespace VT::Gameplay::Abilities {

class StarBeam : public Model::TetherAbility {
    VT_NETWORK_CLASS(StarBeam);

public:
    static constexpr const char* AllyModifier = "300041";
    static constexpr const char* EnemyModifier = "300042";

    // Raised on the clients: the caster's and the target's net ids.
    Engine::Event<void(std::uint32_t casterId, std::uint32_t targetId)> OnStart;
    Engine::Event<void()> OnEnd;

    // Synchronised: a beam runs.
    Engine::SyncVar<bool> _active;

    bool Tethered() const override { return _active.Get(); }
    std::int32_t TickDamage() const { return _damage; }
    std::int32_t TickHeal() const { return _healAmount; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    bool IsSuitableTarget(Gameplay::Model::DamageAgent* agent) override;
    void OnTargetHit(Gameplay::Model::DamageAgent& agent) override;
    void BreakLink() override;

    void RpcStart(std::uint32_t casterId, std::uint32_t targetId);
    void RpcEnd();

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;
    void Tick(std::int32_t level) override;
    void FrameCheck() override;

private:
    void SetActive(bool value);
    void RemoveBuff();

    std::map<std::uint32_t, std::int32_t> _damageStats;
    std::map<std::uint32_t, std::int32_t> _healStats;
    // The target's modifiers that carry the beam's modifier and buff.
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _targetModifiers;
    std::int32_t _damage = 0;
    std::int32_t _healAmount = 0;
    bool _isFriendly = false;
    bool _buffShown = false;
};

} // namespace VT::Gameplay::Abilities
