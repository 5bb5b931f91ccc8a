#pragma once

// The meteor: after the common cast steps a pooled meteor is placed on the arena floor under the aimed point;
// a marker shows the impact area while it falls for the card's activation delay; then the server damages and
// pushes every enemy unit within the card's radius, critically near the centre.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {
class AuthorityOverUserId;
}

namespace VT::Gameplay::Abilities {

class MeteorAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(MeteorAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
};

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

class MeteorProjectile : public Abilities::PooledProjectileModel {
    VT_NETWORK_CLASS(MeteorProjectile);

public:
    // Units whose centre lies this far beyond the rim are still hit.
    static constexpr float RimTolerance = 0.5F;
    // Within this share of the radius (less the tolerance) a hit is critical.
    static constexpr float CriticalShare = 0.36F;

    void Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    // Server: the impact.
    void Explode();
    void DestroyProjectile() { Explode(); }
    // Server: the impulse through the unit's force controller, when it has one.
    void Push(std::uint32_t target, Engine::Vector3 force, std::string source);

    void RpcShoot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction);

protected:
    void Awake() override;

private:
    Engine::Task<> Fall();

    Engine::Ref<AuthorityOverUserId> _authority;
};

// The marker, the falling meteor, the impact and the sound, as the headless build records them.
class MeteorProjectileView : public Engine::MonoBehaviour {
public:
    Engine::Color _targetColorEnemy = Engine::Color::red;
    Engine::Color _targetColorTeam = Engine::Color::green;
    Engine::Color _targetColorDeathmatch = Engine::Color::yellow;
    Engine::Color _blueColor = Engine::Color::blue;

    bool MarkerShown = false;
    Engine::Color MarkerColor;
    // The marker's side (2r).
    float MarkerSize = 0;
    // The falling meteor's start height above the meteor.
    float FallHeight = 0;
    // The impact's sound parameter "Explosion": 0 when something was hit, 1 when nothing was; -1 before.
    float ExplosionParameter = -1;
    // "shoot", "explode 0|1", in order.
    std::vector<std::string> Seen;

    Engine::Color GetTargetColor(std::uint32_t ownerId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnShoot(Abilities::CastData data);
    void DestroyProjectile(Abilities::DestroyData data);
    void OnExplode(bool impact);

    Engine::Ref<MeteorProjectile> _meteorProjectile;
};

} // namespace VT::Gameplay::Model
