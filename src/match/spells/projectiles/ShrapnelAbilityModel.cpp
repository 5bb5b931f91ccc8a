/*
 * Keeps two projectile pools for a shrapnel card, one for the shell and one for its fragments, and
 * fires the fragments on request. LoadProjectiles finds or makes both pools and has to succeed
 * first, since a burst without a fragment pool does nothing. ShootShrapnel, called when a shell
 * reaches its range, starts a coroutine that waits for enough pooled fragments and shoots one per
 * sideways step.
 */
#include "match/spells/projectiles/ShrapnelAbilityModel.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/Player.h"
#include "match/spells/projectiles/ProjectileModel.h"

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(ShrapnelAbilityModel, BasicProjectileAbility) {}

void ShrapnelAbilityModel::LoadProjectiles() {
    PoolMap* pools = Pools();
    const auto card = Data();
    const auto* shrapnel = card ? card->GetDataModule<DataContainers::ShrapnelDataModule>() : nullptr;
    if (!pools || !card || !_projectileData || !shrapnel) {
        return;
    }
    const std::string& guid = card->GUID();
    if (auto found = pools->find(guid); found != pools->end()) {
        _pool = found->second;
    } else {
        _pool = std::make_shared<ProjectilePool>(*this, *_projectileData,
                                                 _projectileData->ProjectilePrefab().value_or(std::string()),
                                                 _projectileData->PoolSize(), card->MaxDistance());
        (*pools)[guid] = _pool;
    }
    const std::string shardKey = guid + ShardPoolSuffix;
    if (auto found = pools->find(shardKey); found != pools->end()) {
        _shrapnelPool = found->second;
    } else {
        // Sized for two full bursts: a count of 5 asks for 10 fragments.
        _shrapnelPool =
            std::make_shared<ProjectilePool>(*this, *shrapnel, shrapnel->ProjectilePrefab().value_or(std::string()),
                                             2 * shrapnel->ShrapnelCount(), shrapnel->MaxDistance());
        (*pools)[shardKey] = _shrapnelPool;
    }
}

// Five fragments give -2, -1, 0, 1, 2; four give -2, -1, 0, 1, one more to the negative side. Zero
// gives an empty list.
std::vector<std::int32_t> ShrapnelAbilityModel::SpreadSteps(std::int32_t count) {
    std::vector<std::int32_t> steps;
    for (std::int32_t i = -(count / 2); i <= (count % 2) + (count / 2) - 1; ++i) {
        steps.push_back(i);
    }
    return steps;
}

void ShrapnelAbilityModel::ShootShrapnel(Engine::Vector3 position, Engine::Vector3 direction, Engine::Vector3 right,
                                         std::uint32_t playerId) {
    StartCoroutine(ShootShards(position, direction, right, playerId));
}

// The vectors are taken by value because the coroutine may resume after its caller has returned.
Engine::Task<> ShrapnelAbilityModel::ShootShards(Engine::Vector3 position, Engine::Vector3 direction,
                                                 Engine::Vector3 right, std::uint32_t playerId) {
    const auto card = Data();
    const auto* shrapnel = card ? card->GetDataModule<DataContainers::ShrapnelDataModule>() : nullptr;
    ProjectilePool* pool = _shrapnelPool.get();
    if (!shrapnel || !pool) {
        co_return;
    }
    const std::int32_t count = shrapnel->ShrapnelCount();
    if (!pool->PoolCapacityIsValid(count)) {
        pool->InstantiateAdditionalProjectiles();
        Engine::WaitUntil enough([pool, count] { return pool->PoolCapacityIsValid(count); });
        co_await enough;
    }
    VT::Player* credited = VT::Player::GetPlayerByNetID(playerId);
    for (std::int32_t step : SpreadSteps(count)) {
        PooledProjectileModel* shard = pool->Get();
        if (!shard) {
            continue;
        }
        // Angle scales the sideways vector and is not a rotation: at 0.2, step -2 shoots along
        // direction - 0.4 * right.
        shard->Shoot(*this, position, direction + right * (shrapnel->Angle() * static_cast<float>(step)));
        if (auto* flying = dynamic_cast<ProjectileModel*>(shard)) {
            // Credit goes to the player looked up from the id passed in, not to this spell's own
            // caster.
            flying->OverrideOwner(credited);
        }
    }
}

} // namespace VT::Gameplay::Abilities
