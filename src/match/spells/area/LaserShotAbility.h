#pragma once

// The laser shot: a charged straight beam. While the owner holds the aim the caster is slowed and the beam's
// reach and damage grow from a starting share to full over the card's charge time; on release the server
// sweeps a box along the aim for the charged length and damages every enemy in it. Walls that block
// projectiles cut the beam short; the owner's side's barriers let it through, an enemy barrier takes the hit.

#include "engine/net/SyncVar.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/combat/BuffElements.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/BotSpellInterfaces.h"

#include <cstdint>
#include <vector>

namespace VT::DataContainers {
class LaserShotDataModule;
}

namespace VT::Gameplay::Abilities {

class LaserShotAbility : public AbilityModel, public IBotLaserDanger {
    VT_NETWORK_CLASS(LaserShotAbility);

public:
    // The slow while the aim is held: −(1 − MoveSpeedWhileCharging).
    class StartCastSpeedDebuff final : public Gameplay::Model::Modifiers::Experimental::IMoveSpeedBuff {
    public:
        explicit StartCastSpeedDebuff(const DataContainers::LaserShotDataModule* data) : _data(data) {}
        float GetSpeed() const override;
        void OnActivate(const Gameplay::Model::Modifiers::Experimental::ModifierMessage&) override {}
        void OnUpdate(float) override {}
        void OnDeactivate() override {}

    private:
        const DataContainers::LaserShotDataModule* _data;
    };

    // Set by the template.
    float _distanceOffset = 0.8F;
    float _laserWidth = 1.0F;
    float _laserHeight = 0.5F;

    // Raised where the peer has authority over the spell object (the owner's client).
    Engine::Event<void()> OnStartCharge;
    Engine::Event<void(float ratio, Engine::Vector3 direction)> OnShoot;
    Engine::Event<void()> OnCancel;

    // Synchronised: the server's charge progress.
    Engine::SyncVar<float> _chargeAmount;

    float ChargedDistance() const { return _chargedDistance; }
    bool IsLaserReleasing() const override { return _isLaserReleasing; }
    bool ChargeActive() const { return _chargeActive; }

    // The aim preview's reach: the shown charge times the card's distance.
    float MaxDistance() const override;
    void OnStartAim() override;
    void OnEndAim() override;
    void OnCancelAim() override;
    void Interrupt() override;
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;

    std::int32_t CalculateDamage();
    // Server: sweeps the beam and attacks the units it reaches; the length swept.
    float CheckCollision(Engine::Transform& source, Engine::Vector3 direction, std::int32_t damage, float distance);

    void RpcStartCharge();
    void RpcCast();
    void RpcShoot(float ratio, Engine::Vector3 direction);
    void RpcCancel();

protected:
    Engine::Task<> Initialize() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float ChargeLength() const;
    bool OwnedHere() const;
    void ResetLaserShot();
    Engine::Task<> ChargeSpell();
    Engine::Task<> ChargeSpellLocal();
    void AttackUnit(Gameplay::Model::DamageAgent& attacked, std::int32_t damage);
    void AddSlow();
    void RemoveSlow();
    void OnOwnerDied(const Gameplay::Model::DeathData& data);
    void OnOwnerBecameSpirit(Gameplay::Model::SpiritData data);
    void OnOwnerTeleport(Engine::Vector3 position);

    const DataContainers::LaserShotDataModule* _data = nullptr;
    std::unique_ptr<StartCastSpeedDebuff> _slowDebuff;
    Engine::TaskHandle _chargeRoutine;
    Engine::TaskHandle _localChargeRoutine;
    Engine::Ref<VT::Player> _subscribedOwner;
    float _chargedDistance = 0;
    float _localChargeAmount = 0;
    bool _chargeActive = false;
    bool _isLaserReleasing = false;
    bool _slowApplied = false;
};

} // namespace VT::Gameplay::Abilities
