#pragma once

// The curse card: a slow homing projectile at the unit the caster's target selector picked. It does no
// damage of its own: on reaching the target it makes the caster its last attacker, applies the card's
// modifiers with a zero-damage attack, pushes the target and bursts. It gives up when the target dies,
// teleports, turns astral or becomes invisible to the caster (a bush aside), and bursts on walls.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <string>

namespace Engine {
class BoxCollider;
class GameObject;
class Rigidbody;
} // namespace Engine

namespace VT {
class AuthorityOverUserId;
}

namespace VT::DataContainers {
class PhysicsDataModule;
}

namespace VT::Gameplay::Abilities {

class CurseAbility : public BasicProjectileAbility {
    VT_NETWORK_CLASS(CurseAbility);

public:
    // The common shot, then the selector forgets its target.
    void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3 direction) override;
};

class CurseProjectile : public PooledProjectileModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(CurseProjectile);

public:
    static constexpr const char* IgnoreProjectilesTag = "IgnoreProjectiles";
    static constexpr float AvailableDelay = 1.0F;

    // Template value: how long the burst stays before the projectile switches off.
    float _delayBeforeDisable = 0.5F;

    Engine::Event<void(bool active)> OnSetActive;

    Gameplay::Model::DamageAgent* Target() const { return _target.Get(); }
    bool IsActive() const { return _isActive; }

    // Server: flies at the selector's target; nothing flies without a suitable one.
    void Shoot(AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    void DoShoot(Gameplay::Model::DamageAgent* target, Engine::Vector3 position);
    void OnAttack(Gameplay::Model::DamageAgent& attacked);
    void Explode(bool hit);
    void DestroyProjectile(bool hit, bool explode) {
        if (explode) {
            Explode(hit);
        }
    }
    // Server: an impulse on the unit's force controller.
    void Push(std::uint32_t target, Engine::Vector3 force, std::string source);
    void SetActive(bool val);

    void RpcExplode(bool hit);
    void RpcShoot(std::uint32_t targetId, Engine::Vector3 position);

    void OnTriggerEnter(Engine::Collider& other) override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void OnTargetTeleport(Engine::Vector3 position);
    void ListenToTeleport(bool listen);
    Engine::Task<> SwitchOffAfter(float delay);

    Engine::Ref<Engine::BoxCollider> _boxCollider;
    Engine::Ref<AuthorityOverUserId> _authority;
    Engine::Ref<Engine::Rigidbody> _physicsBody;
    Engine::Ref<Gameplay::Model::DamageAgent> _target;
    Engine::Ref<VT::Player> _teleportWatched;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    bool _isActive = false;
    // A burst is showing for its delay.
    bool _bursting = false;
};

} // namespace VT::Gameplay::Abilities
