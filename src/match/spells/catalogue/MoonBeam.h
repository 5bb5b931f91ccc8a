#pragma once

// The moon beam: a circle marked on the ground at the aimed point, no farther than the card's reach from the
// caster, struck after the card's activation delay; every living enemy near the centre is pushed away from
// it and takes the card's damage. Nothing cancels a strike once placed.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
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

class MoonBeamAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(MoonBeamAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    // The target, pulled back onto the sphere of the card's reach around the origin when it lies beyond.
    Engine::Vector3 LimitTargetPositionByDistance(Engine::Vector3 origin, Engine::Vector3 targetPosition) const;
};

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

class MoonBeamProjectile : public Abilities::PooledProjectileModel {
    VT_NETWORK_CLASS(MoonBeamProjectile);

public:
    // Units up to this far beyond the marked circle are struck.
    static constexpr float RimTolerance = 0.5F;

    void Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    // Server: the strike.
    void Explode();

    void RpcShoot(std::uint32_t abilityId, Engine::Vector3 position);

protected:
    void Start() override;

private:
    Engine::Task<> Delay();
    void Hit(DamageAgent& unit);

    Engine::Ref<AuthorityOverUserId> _authority;
};

// The marker, the beam and its sound, as the headless build records them.
class MoonBeamProjectileView : public Engine::MonoBehaviour {
public:
    Engine::Color _targetColorEnemy = Engine::Color::red;
    Engine::Color _blueColor = Engine::Color::blue;
    // Raised with the chosen colour, for other visuals bound to it.
    Engine::Event<void(Engine::Color)> onSetColor;

    bool MarkerShown = false;
    Engine::Color MarkerColor;
    float MarkerSize = 0;
    // "shoot", "explode", in order.
    std::vector<std::string> Seen;

    Engine::Color GetTargetColor(std::uint32_t ownerId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnShoot(Abilities::CastData data);
    void OnExplode(Abilities::DestroyData data);
    void SetColor();

    Engine::Ref<MoonBeamProjectile> _moonBeamProjectile;
};

} // namespace VT::Gameplay::Model
