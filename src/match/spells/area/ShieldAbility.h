#pragma once

// The shield spell: a barrier with its own health that stands in front of its caster, facing the cast
// direction, for the card's duration or until its health is gone. The barrier is the spell object itself (a
// collider and its own damage agent beside the spell); enemy projectiles and hit rays stop at it, its own
// side's pass. The server raises and drops it; every peer moves it with the caster.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/spells/AbilityModel.h"

namespace Engine {
class Collider;
}

namespace VT {
class Airdrop;
}

namespace VT::Gameplay::Abilities {

class ShieldAbility : public AbilityModel {
    VT_NETWORK_CLASS(ShieldAbility);

public:
    // Raised on every peer when a shield spell starts up (the HUD builds one bar per shield).
    static Engine::Event<void(ShieldAbility* shield)>& OnInitialiseShield() { return *_onInitialiseShield; }

    // Raised before the shield changes its own state.
    Engine::Event<void(Engine::Vector3 direction)> OnActivateShield;
    Engine::Event<void()> OnDeactivateShield;
    Engine::Event<void()> OnTakeDamage;

    // Set by the template.
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    Engine::Ref<Engine::Collider> _collider;
    float _distanceInFrontOfPlayer = 1.3F;

    Gameplay::Model::DamageAgent* DamageAgent() const { return _damageAgent.Get(); }
    bool IsActive() const { return _isActive; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    // 1 times (1 + value) of every shield-increase buff of the owner.
    float GetBuffMultiplier() const;
    void SetIgnoreAirdropCollision(Airdrop* airdrop);

    void RpcActivateShield(Engine::Vector3 ownerForward);
    void RpcDeactivateShield();

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;

private:
    std::int32_t HealthAtLevel();
    float DurationAtLevel();
    Engine::Task<> ActivationRoutine();
    Engine::Task<> FollowRoutine();
    Engine::Task<> SetDefaultPosition();
    void OnActivate(Engine::Vector3 direction);
    void OnDeactivate();
    void DeactivateOnServer();
    void OnDamageReceived(const Gameplay::Model::AttackData& data);
    void OnShieldDied(const Gameplay::Model::DeathData& data);
    void IgnoreCollisionsWith(Engine::GameObject& other);

    static Engine::PerWorld<Engine::Event<void(ShieldAbility*)>> _onInitialiseShield;

    Engine::TaskHandle _activation;
    Engine::Vector3 _shieldForwardDirection;
    bool _wasServer = false;
    bool _isActive = false;
    bool _subscribedAirdrops = false;
};

} // namespace VT::Gameplay::Abilities
