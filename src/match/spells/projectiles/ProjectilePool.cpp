/*
 * Fills a card's pool with spawned projectiles up front, then lends them out by scanning from a
 * running index and making one more when the scan finds none free. Every constructor ends in the
 * five-argument one, and the first batch, later batches and single growth all go through
 * InstantiateProjectile, which needs a server. Nothing is handed back here: a projectile counts as
 * free again once its own IsAvailable says so.
 */
#include "match/spells/projectiles/ProjectilePool.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

namespace VT::Gameplay::Abilities {

namespace {
// One container per world, shared by that world's pools.
Engine::PerWorld<Engine::Ref<Engine::GameObject>> s_container;
} // namespace

// A module without a prefab passes an empty path on, so each creation logs an error and the pool
// stays empty.
ProjectilePool::ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module,
                               std::int32_t sizeMultiplier)
    : ProjectilePool(ability, module, module.ProjectilePrefab().value_or(std::string()),
                     sizeMultiplier * module.PoolSize(), ability.MaxDistance()) {}

ProjectilePool::ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module)
    : ProjectilePool(ability, module, DefaultSizeMultiplier) {}

ProjectilePool::ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module,
                               std::string prefab)
    : ProjectilePool(ability, module, std::move(prefab), DefaultSizeMultiplier * module.PoolSize(),
                     ability.MaxDistance()) {}

// A failed creation does not stop the loop, so Size() can end up below PoolSize().
ProjectilePool::ProjectilePool(PooledProjectileAbility& ability, const DataContainers::ProjectileDataModule& module,
                               std::string prefab, std::int32_t size, float maxDistance)
    : _poolSize(size), _prefab(std::move(prefab)), _ability(&ability), _maxDistance(maxDistance),
      _projectileData(&module), _card(ability.Data()) {
    Container();
    for (std::int32_t i = 0; i < size; ++i) {
        InstantiateProjectile();
    }
}

std::string ProjectilePool::CardId() const {
    return _card ? _card->Id : std::string();
}

Engine::GameObject& ProjectilePool::Container() {
    // The reference tests null before first use and after the container is gone; either way a new
    // one is made.
    Engine::Ref<Engine::GameObject>& container = *s_container;
    if (!container) {
        container = &Engine::GameObject::Create(ContainerName);
    }
    return *container;
}

PooledProjectileModel* ProjectilePool::InstantiateProjectile() {
    PooledProjectileAbility* ability = _ability.Get();
    // The world's server: the pool outlives the spell that made it, as the card's other spells draw from it.
    Engine::NetworkServer* server = NetworkPeers::Server();
    if (Engine::NetworkIdentity* identity = ability ? ability->netIdentity() : nullptr; !server && identity) {
        server = identity->server();
    }
    if (!server) {
        return nullptr;
    }
    Engine::GameObject* object = _prefab.empty() ? nullptr : Engine::Object::Instantiate(_prefab);
    auto* projectile = object ? object->GetComponent<PooledProjectileModel>() : nullptr;
    if (!projectile) {
        KLogger::LogError("ProjectilePool ERROR - No pooled projectile at template: [" + _prefab + "] of card: [" +
                          CardId() + "]");
        // The object was never spawned or listed, so destroying it here leaves no trace in the
        // pool.
        if (object) {
            Engine::Object::Destroy(object);
        }
        return nullptr;
    }
    _projectiles.emplace_back(projectile);
    ++_size;
    object->transform().SetParent(&Container().transform());
    // Null once the spell that made the pool is gone. Parent, ability and name are all set before
    // Spawn puts the object on the network.
    projectile->Ability(ability);
    object->setName(_projectileData->ProjectileName());
    server->Spawn(*object);
    return projectile;
}

PooledProjectileModel* ProjectilePool::Get() {
    PooledProjectileModel* chosen = nullptr;
    const std::int32_t count = static_cast<std::int32_t>(_projectiles.size());
    // Visits each slot at most once: with 3 projectiles and _index 4 it probes slots 1, 2, 0. An
    // empty pool skips the loop, and so the modulo by zero.
    for (std::int32_t probe = 0; probe < count && !chosen; ++probe) {
        PooledProjectileModel* candidate = _projectiles[static_cast<std::size_t>(_index % count)].Get();
        ++_index;
        if (candidate && candidate->IsAvailable()) {
            chosen = candidate;
        }
    }
    if (!chosen) {
        chosen = InstantiateProjectile();
    }
    if (!chosen) {
        KLogger::LogError("ProjectilePool ERROR - No projectile to shoot of card: [" + CardId() + "]");
        return nullptr;
    }
    // Reserved before it is returned, new or reused, so the next Get passes over it.
    chosen->Reserve();
    return chosen;
}

// With a module size of 5 and the default multiplier 6, each call tries to add 30; PoolSize()
// stays 30 while Size() grows.
void ProjectilePool::InstantiateAdditionalProjectiles() {
    for (std::int32_t i = 0; i < _poolSize; ++i) {
        InstantiateProjectile();
    }
}

bool ProjectilePool::PoolCapacityIsValid(std::int32_t count) const {
    std::int32_t free = 0;
    for (const auto& projectile : _projectiles) {
        // The count rises only for live, free entries, and the scan stops as soon as enough are
        // found.
        if (projectile && projectile->IsAvailable() && ++free >= count) {
            return true;
        }
    }
    return count <= 0;
}

} // namespace VT::Gameplay::Abilities
