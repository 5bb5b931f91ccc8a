#pragma once

// Projectiles that fly out and home back to their caster. The divine wave damages each enemy once on the way
// out, turns back at its range or a wall, heals each friendly unit it passes on the way back once and the
// caster on arrival.

#include "match/spells/projectiles/ProjectileModel.h"

#include <cstdint>
#include <set>

namespace VT::Gameplay::Abilities {

class ReturningProjectileModel : public ProjectileModel {
    VT_NETWORK_CLASS(ReturningProjectileModel);

public:
    // Template value: keeps flying out after striking an enemy.
    bool _isPiercing = false;

    bool CanBeReflected() const override { return !_isReturning; }

protected:
    bool IsReturning() const { return _isReturning; }
    void IsReturning(bool value) { _isReturning = value; }

    void Reset() override { _isReturning = false; }
    void Tick() override;
    void OnReachedMaxDistance() override { _isReturning = true; }
    void OnHitBlocker() override;
    void OnHitFriendly(Gameplay::Model::DamageAgent& agent) override { FriendlyTargetHit(agent); }
    virtual void FriendlyTargetHit(Gameplay::Model::DamageAgent& friendlyAgent) = 0;

private:
    bool _isReturning = false;
};

class DivineWaveProjectileModel : public ReturningProjectileModel {
    VT_NETWORK_CLASS(DivineWaveProjectileModel);

public:
    // Raised on clients when the wave turns back.
    Engine::Event<void()> OnMoveToBack;

    // Template values.
    float _widthToTarget = 1.0F;
    float _widthToBack = 1.3F;
    float _speedToTarget = 8.0F;
    float _speedToBack = 6.0F;

    float ProjectileVelocity() const override { return _currentSpeed; }
    std::int32_t HealAmount() const { return _healAmount; }
    // Adds the id; true when it was already there.
    bool AgentHitPreviously(std::uint32_t agentId);
    // Server: turns the wave back (or ends it when it struck no enemy).
    void MoveToBack();
    void DestroyProjectileHandler(DestroyData data);

    void RpcMoveToBack();

protected:
    void Initialize() override;
    void Reset() override;
    void Tick() override;
    void FriendlyTargetHit(Gameplay::Model::DamageAgent& friendlyAgent) override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;
    void OnHitSelf() override;
    void OnReachedMaxDistance() override { MoveToBack(); }
    void OnHitBlocker() override;
    void OnHitShield(Gameplay::Model::DamageAgent& shield) override;
    void OnDestroy() override;

private:
    void SetWidth(float width);

    std::int32_t _healAmount = 0;
    float _currentSpeed = 0;
    std::set<std::uint32_t> _agentsHit;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
