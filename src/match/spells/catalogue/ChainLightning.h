#pragma once

// The chain lightning card: it strikes the caster's selected target and then jumps from victim to victim,
// each jump after a fixed delay, to the nearest suitable unit within the card's radius of the last one (an
// enemy avatar first, then a supply box, then the caster itself), five strikes at most. The server decides
// the jumps and deals the damage; clients are told each jump and the chain's end.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/spells/BotSpellInterfaces.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/ProjectileModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace VT::DataContainers {
class ChainLightningDataModule;
}

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

class ChainLightning : public PooledProjectileAbility {
    VT_NETWORK_CLASS(ChainLightning);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    // The unit exists and is not godlike.
    static bool IsSuitableTarget(const Gameplay::Model::DamageAgent* agent);
};

class ChainLightningProjectileModel : public ProjectileModel, public IBotChainLightningDanger {
    VT_NETWORK_CLASS(ChainLightningProjectileModel);

public:
    static constexpr int JUMP_LIMIT_COUNT = 5;
    // The line to the next unit reaches this much past it.
    static constexpr float LineMargin = 0.5F;

    // Clients: a jump from one unit to another, and the chain's end.
    Engine::Event<void(std::uint32_t start, std::uint32_t target)> OnAttackTarget;
    Engine::Event<void()> OnChainStart;
    Engine::Event<void()> OnChainEnd;

    Engine::Vector3 CastPosition() const { return _castPosition; }
    Engine::Vector3 CurrentTarget() const { return _currentTarget; }
    bool Active() const { return _active; }
    bool IsActive() const override { return _active; }
    Engine::Vector3 CurrentTargetPoint() const override { return _currentTarget; }
    int JumpCount() const { return _jumpCount; }
    const DataContainers::ChainLightningDataModule* ChainLightningData() const { return _chainLightningData; }

    Gameplay::Model::DamageAgent* FindClosestTarget(Gameplay::Model::DamageAgent* lastHitDamageAgent);
    bool IsTargetValid(const Gameplay::Model::DamageAgent& target, float distance,
                       const Gameplay::Model::DamageAgent& lastHitDamageAgent);
    void AttackTarget(Gameplay::Model::DamageAgent& target);

    void RpcOnAttackTarget(std::uint32_t start, std::uint32_t target);
    void RpcOnChainEnd();

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Initialize() override;
    void Reset() override { _jumpCount = 0; }
    void OnShoot(Engine::Vector3 position, Engine::Vector3 direction) override;
    void OnReachedMaxDistance() override {}
    void CommonDestroy(bool explode) override;
    void OnHitBlocker() override { DestroyProjectile(false); }
    void OnAttack(Gameplay::Model::DamageAgent&, std::int32_t, bool, bool) override {}

private:
    Engine::Task<> Chain(Engine::Ref<Gameplay::Model::DamageAgent> start,
                         Engine::Ref<Gameplay::Model::DamageAgent> end);
    Gameplay::Model::DamageAgent* TryGetPlayerAsTarget(Gameplay::Model::DamageAgent& lastHitDamageAgent);
    Gameplay::Model::DamageAgent* TryGetAirdropAsTarget(Gameplay::Model::DamageAgent& lastHitDamageAgent);
    Gameplay::Model::DamageAgent* TryGetOwnerAsTarget(Gameplay::Model::DamageAgent& lastHitDamageAgent);
    // The nearest candidate within the radius of the last victim with a clear line; the later of equals.
    Gameplay::Model::DamageAgent* NearestValid(const std::vector<Gameplay::Model::DamageAgent*>& candidates,
                                               const Gameplay::Model::DamageAgent& lastHitDamageAgent);
    void OnTargetTeleport(Engine::Vector3 /*position*/) { _teleported = true; }

    Engine::Vector3 _castPosition;
    Engine::Vector3 _currentTarget;
    bool _active = false;
    const DataContainers::ChainLightningDataModule* _chainLightningData = nullptr;
    std::optional<Engine::TaskHandle> _chain;
    int _jumpCount = 0;
    bool _teleported = false;
    // The targets a jump chooses among, kept so that a jump allocates nothing.
    std::vector<Gameplay::Model::DamageAgent*> _candidates;
};

} // namespace VT::Gameplay::Abilities
