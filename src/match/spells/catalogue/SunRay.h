#pragma once

// The sun ray: a column of light dropped on the caster's target (or at the caster without one) that glides
// after that target and, for a fixed duration, damages every unit inside its radius once per tick. Each
// unit's tick damage ramps up the longer it stays in, and a unit that leaves and comes back keeps its count.
// A spell has at most one ray. Balance values come from the sun ray record, not from the card.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/BotSpellInterfaces.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class BoxCollider;
class Collider;
} // namespace Engine

namespace VT::DataContainers {
class SunRayData;
}

namespace VT::Gameplay::Abilities::Model {
class CollisionDetector;
}

namespace VT::Gameplay::Model {

class SunRayProjectile : public Abilities::PooledProjectileModel, public IBotSunRayDanger {
    VT_NETWORK_CLASS(SunRayProjectile);

public:
    Engine::Event<void()> OnDurationChanged;
    // Follow speed, units per second.
    float MoveSpeed = 3;
    Engine::Ref<DamageAgent> Target;
    float Step = 0;
    std::int32_t MaxDamageInTick = 0;
    std::int32_t TickCountToMaxDamage = 0;

    float Duration() const { return _duration; }
    // From its shot until it stops.
    bool IsShooting() const override { return _shooting; }
    DamageAgent* RayTarget() const override { return Target.Get(); }
    void Duration(float value);
    float Radius();
    float PropPushForce();

    // Server: the start of a ray the cast has placed (the position is not used).
    void Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    // Ends the ray on this peer.
    void Stop();
    // Stop here and on every client.
    void Interrupt();
    float CalculateDamage(float tick) const;

    void RpcInit(std::uint32_t target, std::uint32_t abilityId, Engine::Vector3 position);
    void RpcStop();

    // Tick counts of the units inside the radius, by net id.
    const std::map<std::uint32_t, std::int32_t>& TargetsLookup() const { return _targetsLookup; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Init(std::uint32_t target);
    Engine::Task<> Attack();
    void FindAttackTargets();
    void AttackUnit(std::uint32_t unitId, std::int32_t damage);
    void OnOwnerDied(const DeathData& data);
    void TargetClean();
    void TargetCleanOnSpirit(SpiritData data);
    void Unsubscribe(VT::Player& owner);

    std::map<std::uint32_t, std::int32_t> _stats;
    std::map<std::uint32_t, std::int32_t> _targetsLookup;
    std::map<std::uint32_t, std::int32_t> _targetsCounter;
    std::vector<std::uint32_t> _targetsList;
    float _duration = 0;
    // The owner the subscriptions of Init were made on.
    Engine::Ref<VT::Player> _subscribedOwner;
    bool _subscribedWin = false;
    bool _ownerBot = false;
    bool _shooting = false;
};

// The ray's effects and sound, as the headless build records them, and its trigger, which knocks the loose props
// it meets aside on the peers that show the match.
class SunRayProjectileView : public Engine::MonoBehaviour {
public:
    // The durations the effects were scaled to, in order.
    std::vector<float> Scaled;
    // "start", "stop", in order.
    std::vector<std::string> Seen;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Scale();
    void OnStart(Abilities::CastData data);
    void OnStop(Abilities::DestroyData data);
    void OnContact(Engine::Collider* other);

    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<Abilities::Model::CollisionDetector> _detector;
    Engine::Ref<SunRayProjectile> _projectile;
};

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

class SunRayAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(SunRayAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void FreeProjectile(Abilities::DestroyData data);
    Gameplay::Model::SunRayProjectile* CurrentProjectile() const { return _currentProjectile.Get(); }

protected:
    Engine::Task<> Initialize() override;

private:
    std::shared_ptr<DataContainers::SunRayData> _sunRaySpecificData;
    Engine::Ref<Gameplay::Model::SunRayProjectile> _currentProjectile;
};

} // namespace VT::Gameplay::Abilities
