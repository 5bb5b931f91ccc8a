#pragma once

// The stun arc: a shell lobbed at a point on the ground. Its flight time is the flat distance over the card's
// speed; on landing the server strikes every enemy avatar within the card's radius with the card's damage
// and modifiers (the stun). The shell object sits at the landing point on every peer; only its visual flies
// there from the caster.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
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

class StunArcProjectileAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(StunArcProjectileAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
};

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

class StunArcProjectile : public Abilities::PooledProjectileModel {
    VT_NETWORK_CLASS(StunArcProjectile);

public:
    // The astral-shift modifier: an avatar under it is not struck.
    static constexpr const char* AstralShiftModifier = "300001";
    static constexpr float AvailableAfter = 2.0F;

    Engine::Event<void(bool impact)> OnExplode;

    // Flight time of the current shot, seconds.
    float Delay() const { return _delay; }

    // `position` is the landing point.
    void Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    // Server: the blast.
    void Explode(Engine::Vector3 explodePosition);

    void RpcShoot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction);
    void RpcExplode(bool impact);

protected:
    void Awake() override;

private:
    Engine::Task<> Land(float delay, Engine::Vector3 position);

    Engine::Ref<AuthorityOverUserId> _authority;
    float _delay = 0;
};

// The landing marker, the flying shell and the blast, as the headless build records them.
class StunArcProjectileView : public Engine::MonoBehaviour {
public:
    Engine::Color _targetColorEnemy = Engine::Color::red;
    Engine::Color _targetColorTeam = Engine::Color::green;
    Engine::Color _targetColorDeathmatch = Engine::Color::yellow;
    Engine::Color _blueColor = Engine::Color::blue;
    // The visible flying shell (a child of the shell object).
    Engine::Ref<Engine::Transform> _projectile;
    // Height of the arc over its flat length, by flight progress.
    Engine::AnimationCurve _flightPathCurve{{0, 0}, {0.5F, 0.5F}, {1, 0}};
    Engine::Vector3 _targetImageOffset{0, -1, 0};

    bool MarkerShown = false;
    Engine::Color MarkerColor;
    Engine::Vector3 MarkerPosition;
    float MarkerSize = 0;
    bool ShellShown = false;
    // Where the visible shell started its flight and where the blast played.
    Engine::Vector3 FlightStart;
    Engine::Vector3 BlastPosition;
    // The blast's sound parameter "Explosion": 0 when it struck someone, 1 when it struck no one; -1 before.
    float ExplosionParameter = -1;
    // "shoot", "explode 0|1", in order.
    std::vector<std::string> Seen;

    Engine::Color GetTargetColor(std::uint32_t ownerId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnShoot(Abilities::CastData data);
    void OnExplode(bool impact);
    Engine::Task<> Fly(float delay, Engine::Vector3 target);

    Engine::Ref<StunArcProjectile> _arcProjectile;
};

} // namespace VT::Gameplay::Model
