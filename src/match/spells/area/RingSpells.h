#pragma once

// The rings around the caster that pass walls (only a friendly barrier stops them): the silence, which puts
// the card's modifier on every enemy player it reaches once per cast, and the purifying wave, three rings a
// second apart that damage, strip and throw every enemy once per cast; and the global barrier on the
// caster's whole team.

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ParticleSystem;
class SphereCollider;
} // namespace Engine

namespace VT::DataContainers {
class PhysicsDataModule;
class RagDollDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class SilenceAbility : public AbilityModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(SilenceAbility);

public:
    Engine::Ref<Engine::ParticleSystem> ParticleStart;
    float VerticalOffset = -1.0F;

    const std::vector<std::uint32_t>& AttackedPlayers() const { return _attackedPlayers; }
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void AttackPlayer(Gameplay::Model::DamageAgent* damageAgent);
    void RpcStartParticle();

protected:
    void Awake() override;
    Engine::Task<> Initialize() override;
    void LateUpdate() override;

private:
    Engine::Task<> StartAbility();

    Engine::Ref<Engine::SphereCollider> _collider;
    std::vector<std::uint32_t> _attackedPlayers;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
};

class PurifyAbilityModel : public AbilityModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(PurifyAbilityModel);

public:
    static constexpr int Rings = 3;
    static constexpr float RingInterval = 1.0F;

    bool IsActive() const { return _isActive; }
    void SetActive(bool value);
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnAgentHit(Gameplay::Model::DamageAgent& damageAgent, Engine::Vector3 impactPoint) override;
    // Strips a player's active purgeable positive modifiers; other units keep theirs.
    static void RemoveModifiers(Gameplay::Model::DamageAgent& damageAgent);
    void OnPlayerDeath(const Gameplay::Model::DeathData& data);

protected:
    void Awake() override;
    Engine::Task<> Initialize() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Shoot();
    Engine::Task<> IncreaseCollider();
    void StopRings();

    bool _isActive = false;
    Engine::Ref<Engine::SphereCollider> _collider;
    Engine::TaskHandle _colliderRoutine;
    Engine::TaskHandle _shootRoutine;
    const DataContainers::RagDollDataModule* _ragDollData = nullptr;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    Engine::Ref<Gameplay::Model::DamageAgent> _ownerAgent;
};

class GlobalBarrierAbility : public AbilityModel {
    VT_NETWORK_CLASS(GlobalBarrierAbility);

public:
    static constexpr const char* BarrierModifier = "300054";
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool aimmed) override;
    void AddBarrier();
};

} // namespace VT::Gameplay::Abilities
