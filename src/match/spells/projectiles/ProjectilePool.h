#pragma once

// One card's pool of pooled projectiles on the server: spawned once, handed out round-robin, grown when all
// are busy and never destroyed during a match. Every spell object of the card shares it; the spell passed to
// a projectile's Shoot tells the projectile whose shot it is.

#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::DataContainers {
class ProjectileDataModule;
class WeaponCardServerData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class PooledProjectileAbility;
class PooledProjectileModel;

class ProjectilePool {
public:
    // The container of every pool's idle projectiles.
    static constexpr const char* ContainerName = "ProjectilesPool";
    // The first batch of the short forms is this many times the module's pool size.
    static constexpr std::int32_t DefaultSizeMultiplier = 6;

    // size = multiplier × the module's pool size.
    ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module,
                   std::int32_t sizeMultiplier);
    ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module);
    ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module,
                   std::string prefab);
    ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module,
                   std::string prefab, std::int32_t size, float maxDistance);

    // A free projectile, reserved; the pool grows by one when every probed one is busy. Null only when the
    // template makes no pooled projectile (logged) or on a client.
    PooledProjectileModel* Get();
    // Makes a batch of the pool's size more.
    void InstantiateAdditionalProjectiles();
    // At least `count` projectiles are free.
    bool PoolCapacityIsValid(std::int32_t count) const;

    std::int32_t Size() const { return _size; }
    std::int32_t PoolSize() const { return _poolSize; }
    float MaxDistance() const { return _maxDistance; }
    const std::string& Prefab() const { return _prefab; }
    const DataContainers::ProjectileDataModule& ProjectileData() const { return *_projectileData; }
    // Every projectile made for the pool, in creation order (gone ones test as null).
    const std::vector<Engine::Ref<PooledProjectileModel>>& Projectiles() const { return _projectiles; }

private:
    PooledProjectileModel* InstantiateProjectile();
    Engine::GameObject& Container();
    std::string CardId() const;

    std::vector<Engine::Ref<PooledProjectileModel>> _projectiles;
    std::int32_t _size = 0;
    std::int32_t _index = 0;
    std::int32_t _poolSize = 0;
    std::string _prefab;
    Engine::Ref<PooledProjectileAbility> _ability;
    float _maxDistance = 0;
    const DataContainers::ProjectileDataModule* _projectileData = nullptr;
    // Keeps the module alive as long as the pool.
    std::shared_ptr<const DataContainers::WeaponCardServerData> _card;
};

} // namespace VT::Gameplay::Abilities
