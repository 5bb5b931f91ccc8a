#pragma once

// The arcane missiles card: after the common cast steps it parks three homing missiles 120° apart around the
// caster, spins them, and for a limited time releases one at a time, at fixed intervals and last first, at
// the nearest enemy the caster can see and reach in a straight line. A missile passes everything but its
// target, enemy shields and blockers; the third consecutive hit on one unit is doubled and critical. The
// caster carries "300090" while missiles are left. The server decides; clients replay the calls.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/SyncVar.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/BotSpellInterfaces.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
} // namespace Engine

namespace VT::DataContainers {
class MoveSpeedDataModule;
}

namespace VT::Gameplay::Abilities {

class ArcaneMissiles;

// One homing missile of the volley.
class Arcane : public PooledProjectileModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(Arcane);

public:
    // The bush-hiding modifier: a target merely in a bush stays one.
    static constexpr const char* BushModifier = "300037";
    static constexpr double ReturnDelay = 2.0;
    // The sun ray's class: the caster's side's rays are passed through.
    static constexpr const char* SunRayClass = "SunRayProjectile";

    Engine::Event<void()> OnActivate;
    Engine::Event<void(Arcane* missile, bool explode)> OnDeactivate;
    Engine::Event<void()> OnTargetDetected;
    Engine::Event<void(Gameplay::Model::DamageAgent* target)> OnAttack;

    bool IsDestroyed() const { return _destroyed; }
    Gameplay::Model::DamageAgent* Target() const { return _target.Get(); }

    // Never fired by the pool's common shot: Activate and SetTarget start a missile.
    void Shoot(AbilityModel&, Engine::Vector3, Engine::Vector3) override {}
    // Server: parks the missile at the caster, a child of the spell.
    void Activate(ArcaneMissiles& ability, Engine::Vector3 localPosition);
    void SetTarget(std::uint32_t targetId, float speed);
    void Deactivate() { DestroyProjectile(false); }
    // The caster's death or knock-down, or the target's death.
    void DestroyProjectile();
    void DestroyProjectile(bool explode);
    void Attack(std::uint32_t targetId);
    void OnHitShield(Gameplay::Model::DamageAgent& shield);
    bool TargetIsInvisible(const VT::Player& player) const;
    bool PlayerInAstral(const VT::Player& player) const;
    Engine::Vector3 CalculateRagdollForce(const Gameplay::Model::DamageAgent& target);

    void RpcActivate(std::uint32_t abilityId, Engine::Vector3 localPosition);
    void RpcDestroyProjectile(bool explode);
    void RpcSetTarget(std::uint32_t targetId, float speed);

    void OnTriggerEnter(Engine::Collider& other) override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Awake() override;
    void Update() override;

private:
    void Place(Engine::Transform& spell, Engine::Vector3 localPosition);
    void OnDiedFirstTime(const Gameplay::Model::DeathData& data);
    void OnTargetTeleport(Engine::Vector3 position);
    void DropTarget();
    void ListenToCaster(bool listen);
    Engine::Task<> ReturnToPool();

    Engine::SyncVar<bool> _destroyed;
    Engine::Ref<Gameplay::Model::DamageAgent> _target;
    Engine::Ref<ArcaneMissiles> _arcaneMissiles;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Gameplay::Model::DamageAgent> _listenedCaster;
    float _speed = 0;
};

// The card's spell: the volley of three missiles.
class ArcaneMissiles : public PooledProjectileAbility, public IBotActivitySource {
    VT_NETWORK_CLASS(ArcaneMissiles);

public:
    static constexpr const char* VolleyModifier = "300090";

    // Template values.
    float _startRadius = 2.0F;
    float _activeTime = 5.0F;
    float _shootInterval = 0.5F;
    int _blockLayerMask = (1 << 19) | (1 << 9);
    float Height = 1.8F;

    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnDeactivate;
    Engine::Event<void()> OnArcanesActivated;
    Engine::Event<void()> OnArcanesAmountIsEmpty;

    // The volley's start and end, for the bots' aggression booster.
    Engine::Event<void()>& ActivityStarted() override { return OnActivate; }
    Engine::Event<void()>& ActivityEnded() override { return OnDeactivate; }

    int AttackPoints() const { return _attackPoints; }
    bool IsActive() const { return _active; }
    const std::vector<Engine::Ref<Arcane>>& ReadyArcanes() const { return _readyArcanes; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Activate();
    void Deactivate();
    void Shoot(std::uint32_t playerId);
    void TryAttack();
    bool CheckTarget(const Gameplay::Model::DamageAgent& damageAgent, float& sqrDistanceClosest);
    void SetUpProjectile(Engine::Vector3 position);
    void OnAttack(Gameplay::Model::DamageAgent* attacked);
    void OnArcaneDeactivate(Arcane* arcane, bool explode);
    void ArcanesInitiate();
    void ArcanesAmountIsEmpty();
    void UpdateActiveTime(float deltaTime);
    void ShootPause(bool value) { _shootIntervalTimer = value ? _shootInterval : 0.0F; }
    bool IsShootPause() const { return _shootIntervalTimer > 0; }
    void UpdateShootPause(float deltaTime) { _shootIntervalTimer -= deltaTime; }

    void RpcActivate();
    void RpcDeactivate();
    void RpcArcanesInitiate();
    void RpcArcanesAmountIsEmpty();
    void CmdDeactivate();

protected:
    Engine::Task<> Initialize() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void SetActive(bool value);
    void MoveToCaster();

    float _shootIntervalTimer = 0;
    float _activeTimer = 0;
    bool _active = false;
    Engine::Ref<Gameplay::Model::DamageAgent> _lastAttackedAgent;
    int _attackPoints = 0;
    std::vector<Engine::Ref<Arcane>> _readyArcanes;
    const DataContainers::MoveSpeedDataModule* _moveSpeedData = nullptr;
};

} // namespace VT::Gameplay::Abilities
