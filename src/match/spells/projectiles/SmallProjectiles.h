#pragma once

// Flying projectiles that differ from the plain one in one or two operations: the needle of the triple
// needles, the wind blast, the mega burst's bolt, the shrapnel shell that bursts at its range and the
// fragments it bursts into.

#include "match/spells/projectiles/ProjectileModel.h"

#include <functional>
#include <vector>

namespace VT::DataContainers {
class ShrapnelDataModule;
}

namespace VT::Gameplay::Abilities {

class NeedleProjectileModel : public ProjectileModel {
    VT_NETWORK_CLASS(NeedleProjectileModel);

public:
    // (explode, hit) at the end of the needle's flight, on the server.
    using DestroyAction = std::function<void(bool explode, bool hit)>;

    void SetUpNeedle(bool isMiddleNeedle, DestroyAction onDestroyAction);

protected:
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;
    void CommonDestroy(bool explode) override;

private:
    bool _isMiddleNeedle = false;
    DestroyAction _onDestroyNeedleAction;
};

// Strikes and pushes every enemy in its path once and flies on.
class WindProjectileModel : public ProjectileModel {
    VT_NETWORK_CLASS(WindProjectileModel);

public:
    WindProjectileModel();

protected:
    void OnShoot(Engine::Vector3 position, Engine::Vector3 direction) override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;

private:
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _hitList;
};

// Strikes every enemy in its path once, without pushing, and flies on.
class MegaBurstProjectileModel : public ProjectileModel {
    VT_NETWORK_CLASS(MegaBurstProjectileModel);

public:
    MegaBurstProjectileModel();

protected:
    void OnShoot(Engine::Vector3 position, Engine::Vector3 direction) override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;

private:
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _hitList;
};

// Bursts into fragments when it reaches its range (only then).
class ShrapnelProjectile : public ProjectileModel {
    VT_NETWORK_CLASS(ShrapnelProjectile);

protected:
    void OnReachedMaxDistance() override;
};

// A fragment: the shrapnel module's damage for the card level.
class ShrapnelSmallProjectile : public ProjectileModel {
    VT_NETWORK_CLASS(ShrapnelSmallProjectile);

public:
    float MaxDistance() override;
    std::int32_t FragmentDamage() const { return _damage; }

protected:
    void Initialize() override;
    void OnAttack(Gameplay::Model::DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;

private:
    const DataContainers::ShrapnelDataModule* _shrapnelData = nullptr;
    std::int32_t _damage = 0;
};

} // namespace VT::Gameplay::Abilities
