/*
 * Sets up the projectile pools on the server and runs the plain cast that shoots from them.
 * Initialize waits for the match to leave its Created state, then LoadProjectiles finds or builds
 * the card's pool, so spells with the same card can share one. Cast sees that a projectile is
 * free, lets the base cast run, then shoots from the muzzle. On a client the pool stays null and
 * the shooting step does nothing.
 */
#include "match/spells/projectiles/PooledProjectileAbility.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/GameSession.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

namespace VT::Gameplay::Abilities {

namespace {
// The card-to-pool map of the world's match, shared by every pooled spell.
Engine::PerWorld<std::shared_ptr<PooledProjectileAbility::PoolMap>> s_pools;
constexpr std::int32_t LocalTutorialMode = 2;
constexpr std::int32_t LoadSizeMultiplier = 2;
} // namespace

VT_NETWORK_DESCRIBE(PooledProjectileAbility, AbilityModel) {}
VT_NETWORK_DESCRIBE(BasicProjectileAbility, PooledProjectileAbility) {}

PooledProjectileAbility::~PooledProjectileAbility() = default;

PooledProjectileAbility::PoolMap* PooledProjectileAbility::Pools() {
    return s_pools->get();
}

Engine::Task<> PooledProjectileAbility::Initialize() {
    co_await AbilityModel::Initialize();
    _projectileData = Data() ? Data()->GetDataModule<DataContainers::ProjectileDataModule>() : nullptr;
    if (!isServer()) {
        co_return;
    }
    Engine::WaitWhile created([] {
        const GameSession* session = GameSession::Instance();
        // The local tutorial goes ahead at once, even while its session is still in the Created
        // state.
        if (session && session->LocalGameModeType.Get() == LocalTutorialMode) {
            return false;
        }
        return !session || session->State.Get() == GameSessionState::Created;
    });
    co_await created;
    // Tested after the wait, because another spell of this world may have made the map meanwhile.
    if (!*s_pools) {
        *s_pools = std::make_shared<PoolMap>();
    }
    LoadProjectiles();
}

void PooledProjectileAbility::LoadProjectiles() {
    if (!_projectileData || !Data() || !*s_pools) {
        return;
    }
    PoolMap& pools = **s_pools;
    const std::string& guid = Data()->GUID();
    if (auto found = pools.find(guid); found != pools.end()) {
        _pool = found->second;
        return;
    }
    _pool = std::make_shared<ProjectilePool>(*this, *_projectileData, LoadSizeMultiplier);
    pools[guid] = _pool;
}

void PooledProjectileAbility::OnDestroy() {
    AbilityModel::OnDestroy();
    // Drops the whole world's map, not just this card's entry. Each spell's own _pool keeps its
    // pool alive, and the next Initialize makes a new map.
    s_pools->reset();
}

void PooledProjectileAbility::ShootFromPool(Engine::Vector3 position, Engine::Vector3 direction) {
    if (PooledProjectileModel* projectile = Pool() ? Pool()->Get() : nullptr) {
        projectile->Shoot(*this, position, direction);
    }
}

Engine::Task<> BasicProjectileAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition,
                                            bool isAutoAimed) {
    ProjectilePool* pool = Pool();
    // Asks for more projectiles before the base cast, so its running time isn't lost; the wait
    // after it holds the shot until one is free.
    if (pool && !pool->PoolCapacityIsValid(1)) {
        pool->InstantiateAdditionalProjectiles();
    }
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    Engine::WaitWhile busy([this] { return Pool() && !Pool()->PoolCapacityIsValid(1); });
    co_await busy;
    // Worked out after both waits, so the shot leaves from where the source is now, while the
    // direction is still the one given at the start.
    const Engine::Vector3 muzzle = MuzzlePoint(direction);
    Shoot(muzzle, targetPosition, direction);
    InvokeOnCast(CastData{muzzle, targetPosition, direction}, Threshold::NETWORKED);
}

Engine::Vector3 BasicProjectileAbility::MuzzlePoint(Engine::Vector3 direction) const {
    Engine::Transform* source = CastSource();
    if (!source) {
        return {};
    }
    const float distance = _projectileData ? _projectileData->ProjectileCastDistance() : 0.0F;
    const float height = _projectileData ? _projectileData->ProjectileCastHeight() : 0.0F;
    const Engine::Vector3 offset = _projectileData ? _projectileData->ProjectileCastOffset() : Engine::Vector3{};
    // Distance runs along the cast direction, the rest along the source's own axes: at the origin
    // facing +z, with distance 1, height 1 and offset (0.5, 0, 0), a cast along +z gives (0.5, 1,
    // 1).
    return source->position() + direction * distance + source->up() * height + source->forward() * offset.z +
           source->up() * offset.y + source->right() * offset.x;
}

void BasicProjectileAbility::Shoot(Engine::Vector3 position, Engine::Vector3 /*targetPosition*/,
                                   Engine::Vector3 direction) {
    ShootFromPool(position, direction);
}

} // namespace VT::Gameplay::Abilities
