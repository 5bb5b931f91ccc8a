#pragma once

// Projectiles that deal nothing on contact: any hit on an enemy ends the flight with an explosion that damages
// and pushes every enemy in the card's radius with a line of sight to the blast, its ragdoll force weakening
// with the length of the flight. A blast inside an enemy shield spends itself behind the shield.

#include "match/spells/projectiles/ProjectileModel.h"

#include <vector>

namespace VT::Gameplay::Abilities {

class ExplodeProjectileModel : public ProjectileModel {
    VT_NETWORK_CLASS(ExplodeProjectileModel);

public:
    // A blast this close to the owner is traced from the owner's position.
    static constexpr float MuzzleDistance = 0.8F;
    // Units are caught within the card's radius plus this; airdrops within radius plus AirdropMargin.
    static constexpr float RadiusMargin = 1.0F;
    static constexpr float AirdropMargin = 2.0F;

    void DestroyProjectileHandler(DestroyData data);

protected:
    void Initialize() override;
    void CommonDestroy(bool explode) override;
    void OnHitShield(Gameplay::Model::DamageAgent& shield) override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;
    void OnDestroy() override;
    // Where the blast pushes the unit: along the flight.
    virtual Engine::Vector3 GetPushDirection(Gameplay::Model::DamageAgent& agent);
    // The blast on the server.
    void Explode();

private:
    bool _subscribed = false;
};

// The pyroblaze: also explodes at the end of its range, pushes the unit it struck along the flight and the
// others away from the blast.
class PyroblazeProjectileModel : public ExplodeProjectileModel {
    VT_NETWORK_CLASS(PyroblazeProjectileModel);

protected:
    void OnShoot(Engine::Vector3 position, Engine::Vector3 direction) override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;
    void OnReachedMaxDistance() override { DestroyProjectile(true); }
    Engine::Vector3 GetPushDirection(Gameplay::Model::DamageAgent& agent) override;

private:
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _agentsHit;
};

} // namespace VT::Gameplay::Abilities
