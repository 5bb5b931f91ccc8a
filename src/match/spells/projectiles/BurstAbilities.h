#pragma once

// Spells that fire a rapid series along the cast direction, one projectile every TimeBetweenProjectiles
// seconds: the fire burst (5 after the common cast steps; stops when the caster dies, teleports or is
// interrupted) and the mega burst (its own modifier on the caster, then 10 from the caster's synchronised
// position; stops only when the caster teleports or is interrupted).

#include "match/spells/projectiles/PooledProjectileAbility.h"

#include <cstdint>

namespace Engine {
class Transform;
}

namespace VT::Gameplay::Abilities {

// What the burst spells share: the interruption (a client asks the server) and the teleport watch.
class BurstAbilityBase : public PooledProjectileAbility {
    VT_NETWORK_CLASS(BurstAbilityBase);

public:
    void Interrupt() override;
    void CmdInterrupt();
    bool Interrupted() const { return _interrupt; }

protected:
    // The cast offset along the reference node's axes.
    Engine::Vector3 CastOffset(const Engine::Transform& reference) const;
    // Clears the interruption and watches the caster's teleports until StopWatching.
    void StartWatching();
    void StopWatching();
    // Fires one projectile of the pool from the position along the direction.
    void FireOne(Engine::Vector3 position, Engine::Vector3 direction);

    bool _interrupt = false;

private:
    void OnTeleport(Engine::Vector3 position);
    Engine::Ref<VT::Player> _watched;
};

class FireBurstAbility : public BurstAbilityBase {
    VT_NETWORK_CLASS(FireBurstAbility);

public:
    static constexpr std::int32_t ProjectileCount = 5;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
};

class MegaBurstAbility : public BurstAbilityBase {
    VT_NETWORK_CLASS(MegaBurstAbility);

public:
    static constexpr const char* CasterModifier = "300066";

    // Template value.
    std::int32_t _projectileCount = 10;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    Engine::Task<> StartProjectiles(Engine::Vector3 position, Engine::Vector3 direction);

protected:
    void LoadProjectiles() override;
};

} // namespace VT::Gameplay::Abilities
