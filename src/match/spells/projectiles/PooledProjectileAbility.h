#pragma once

// The spells that fire pooled projectiles: PooledProjectileAbility owns (and shares, per card) the pool;
// BasicProjectileAbility is the plain single shot from the muzzle along the cast direction.

#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/projectiles/ProjectilePool.h"

#include <map>
#include <memory>
#include <string>

namespace VT::DataContainers {
class ProjectileDataModule;
}

namespace VT::Gameplay::Abilities {

class PooledProjectileAbility : public AbilityModel {
    VT_NETWORK_CLASS(PooledProjectileAbility);

public:
    using PoolMap = std::map<std::string, std::shared_ptr<ProjectilePool>>;

    ~PooledProjectileAbility() override;

    // The pool this spell shoots from; null on a client and until the set-up has loaded it.
    ProjectilePool* Pool() const { return _pool.get(); }
    const DataContainers::ProjectileDataModule* ProjectileData() const { return _projectileData; }
    // This world's card-to-pool map; null when none was made since the last pooled spell went away.
    static PoolMap* Pools();

protected:
    Engine::Task<> Initialize() override;
    // Finds or creates this card's pool.
    virtual void LoadProjectiles();
    void OnDestroy() override;
    // One projectile from the pool (when it has one), shot by this spell from the position along the direction.
    void ShootFromPool(Engine::Vector3 position, Engine::Vector3 direction);

    std::shared_ptr<ProjectilePool> _pool;
    const DataContainers::ProjectileDataModule* _projectileData = nullptr;
};

class BasicProjectileAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(BasicProjectileAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    // The muzzle: the source's position, pushed along the cast direction, up and by the module's offset.
    Engine::Vector3 MuzzlePoint(Engine::Vector3 direction) const;
    // One projectile from the pool along the direction; the target is for spells that override it.
    virtual void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3 direction);
};

} // namespace VT::Gameplay::Abilities
