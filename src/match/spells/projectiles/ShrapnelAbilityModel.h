#pragma once

// The shrapnel spell: one shell that, at its range, bursts into a spread of fragments credited to the shell's
// current owner. The fragments come from a pool of their own, shared by every spell object of the card.

#include "match/spells/projectiles/PooledProjectileAbility.h"

#include <cstdint>
#include <memory>

namespace VT::Gameplay::Abilities {

class ShrapnelAbilityModel : public BasicProjectileAbility {
    VT_NETWORK_CLASS(ShrapnelAbilityModel);

public:
    // The fragment pool's key in the pool map: the card's GUID and this.
    static constexpr const char* ShardPoolSuffix = "_2";

    ProjectilePool* ShrapnelPool() const { return _shrapnelPool.get(); }
    // Server: the spread of fragments from the point, credited to the avatar with that net id.
    void ShootShrapnel(Engine::Vector3 position, Engine::Vector3 direction, Engine::Vector3 right,
                       std::uint32_t playerId);
    // The sideways steps of a spread of n fragments: -(n div 2) up to (n mod 2) + (n div 2) - 1.
    static std::vector<std::int32_t> SpreadSteps(std::int32_t count);

protected:
    void LoadProjectiles() override;

private:
    Engine::Task<> ShootShards(Engine::Vector3 position, Engine::Vector3 direction, Engine::Vector3 right,
                               std::uint32_t playerId);

    std::shared_ptr<ProjectilePool> _shrapnelPool;
};

} // namespace VT::Gameplay::Abilities
