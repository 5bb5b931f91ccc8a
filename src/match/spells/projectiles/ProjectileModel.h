#pragma once

// The straight-flying spell projectile: a pooled networked object with a trigger box and a physics body that
// the server launches from a point along a direction at the card's speed. The server alone decides what it
// hits, damages, pushes, reflects or is stopped by; clients replay each launch from one call, let their own
// physics move their copy and follow the server's impact, reflect and destroy calls. Descendants change
// behaviour only through the virtual operations.

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/tasks/Task.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <optional>

namespace Engine {
class BoxCollider;
class Collider;
class Rigidbody;
} // namespace Engine

namespace VT {
class AuthorityOverUserId;
}

namespace VT::DataContainers {
class PhysicsDataModule;
}

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT::Gameplay::Abilities {

class ProjectileComponentsEnabler;

class ProjectileModel : public PooledProjectileModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(ProjectileModel);

public:
    static constexpr const char* IgnoreProjectilesTag = "IgnoreProjectiles";
    static constexpr const char* PropTag = "Prop";
    static constexpr const char* ProjectileTag = "Projectile";
    static constexpr const char* BlockProjectilesTag = "BlockProjectiles";
    // A blocker moves the projectile back this far before it ends.
    static constexpr float BlockerStepBack = 0.5F;
    // Within this distance of its start a target behind a wall (seen from the cast source) is ignored.
    static constexpr float PointBlankDistance = 0.8F;
    // How long an ended projectile stays out of its pool.
    static constexpr float AvailableDelay = 2.0F;

    // Template values.
    bool _pushProps = false;
    bool _checkArenaRadius = false;
    float _arenaEdgeCheckRadius = 1.0F;

    virtual float ProjectileVelocity() const;
    virtual float MaxDistance();
    virtual bool CanBeReflected() const { return true; }
    VT::Player* Owner() override;
    VT::Player* OverrideOwner() const;
    void OverrideOwner(VT::Player* player);
    bool Initialized() const { return _initialized; }
    bool Hit() const { return _hit; }
    Engine::Vector3 StartPosition() const { return _startPosition; }
    const DataContainers::PhysicsDataModule* PhysicsData() const { return _physicsData; }

    // Server: launches the projectile (deferred until the start-up has finished).
    void Shoot(AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    // Server: ends the flight here and on every client.
    void DestroyProjectile(bool explode);
    // Server: sends the projectile back from a reflecting avatar; false when it does not reflect.
    bool Reflect(VT::Player& attacked);
    // The damage this projectile would deal to a unit with these modifiers.
    std::int32_t CalculateCurrentDamageAmount(Gameplay::Model::ModifiersBehaviour* modifiers);
    // The contact handling (server decisions, clients' prop pushes); extra trigger volumes feed it too.
    void HandleContact(Engine::Collider& other);
    void OnTriggerEnter(Engine::Collider& other) override { HandleContact(other); }

    void RpcShoot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction);
    void RpcDestroy(bool explode);
    void RpcReflect(std::uint32_t newOwnerId, Engine::Vector3 position, Engine::Quaternion rotation,
                    Engine::Vector3 velocity);
    void RpcInvokeImpact(bool isHeal);

protected:
    virtual void Initialize() {}
    virtual void Reset() {}
    virtual void OnShoot(Engine::Vector3 /*position*/, Engine::Vector3 /*direction*/) {}
    virtual void Tick() {}
    virtual void OnReachedMaxDistance() { DestroyProjectile(false); }
    // A routine the destroy routine awaits first; none by default.
    virtual std::optional<Engine::Task<>> BeforeDestroy() { return std::nullopt; }
    virtual void CommonDestroy(bool /*explode*/) {}
    virtual void OnProjectileReflected() {}
    virtual void OnReflectClient(Engine::Vector3 /*position*/, Engine::Quaternion /*rotation*/,
                                 Engine::Vector3 /*velocity*/) {}
    virtual void OnProjectileCollision(Engine::Collider& /*other*/) {}
    virtual void OnHitSelf() {}
    virtual void OnHitFriendly(Gameplay::Model::DamageAgent& /*agent*/) {}
    virtual void OnHitBlocker() { DestroyProjectile(true); }
    // The agent of an enemy spell shield.
    virtual void OnHitShield(Gameplay::Model::DamageAgent& shield);
    virtual void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy);

    void Start() override;
    void FixedUpdate() override;

    Engine::BoxCollider* Collider() const { return _collider.Get(); }
    Engine::Rigidbody* Body() const { return _rigidBody.Get(); }
    void SetHit(bool value) { _hit = value; }
    void SetStartPosition(Engine::Vector3 value) { _startPosition = value; }

    bool _insideShield = false;

private:
    Engine::Task<> StartUp();
    Engine::Task<> ShootWhenInitialized(Engine::Ref<AbilityModel> ability, Engine::Vector3 position,
                                        Engine::Vector3 direction);
    Engine::Task<> DestroyRoutine(bool explode);
    void ChangeOwnership(AbilityModel& ability);
    void Prepare(AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction);
    // The point-blank wall test: a wall between the cast source and the unit hides it.
    bool HiddenBehindWall(const Gameplay::Model::DamageAgent& agent);
    void IgnoreOwnerCollider(bool ignore);

    Engine::Ref<Engine::Collider> _ownerCollider;
    Engine::Ref<AuthorityOverUserId> _authority;
    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<Engine::Rigidbody> _rigidBody;
    // The template's switch of body, collider and synchroniser, if it has one.
    Engine::Ref<ProjectileComponentsEnabler> _componentsEnabler;
    Engine::Vector3 _startPosition;
    bool _initialized = false;
    bool _hit = false;
    Engine::Ref<VT::Player> _overrideOwner;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
};

} // namespace VT::Gameplay::Abilities
