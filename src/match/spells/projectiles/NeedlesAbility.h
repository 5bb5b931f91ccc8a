#pragma once

// The triple needles: three needles start from a fan behind the muzzle and converge on the aimed point, the
// middle one striking harder. Three hits give the caster mana; three misses end the caster's hit streak.

#include "match/spells/projectiles/PooledProjectileAbility.h"

#include <memory>

namespace VT::Gameplay::Abilities {

class NeedlesAbility : public BasicProjectileAbility {
    VT_NETWORK_CLASS(NeedlesAbility);

public:
    // One volley, kept alive by its needles' end callbacks.
    class TripleShot : public std::enable_shared_from_this<TripleShot> {
    public:
        explicit TripleShot(NeedlesAbility& ability) : _ability(&ability) {}
        void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition);
        void ShootSingleProjectile(Engine::Vector3 position, Engine::Vector3 targetPosition, float angle, float indent,
                                   bool isMiddle);
        // Server: one needle ended.
        void OnDestroyProjectile(bool explode, bool hit);

    private:
        std::int32_t _missCounter = 0;
        std::int32_t _hitCounter = 0;
        Engine::Ref<NeedlesAbility> _ability;
    };

    // Template values.
    float _startIndentBack = 1.0F;
    float _startAngle = 50.0F;
    float _startIndentSide = 1.45F;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3 direction) override;
    // The heading of the aim in degrees from world forward: negative towards smaller x.
    float AimHeading(Engine::Vector3 targetPosition) const;
};

} // namespace VT::Gameplay::Abilities
