#pragma once

// The gravity well: placed at the aimed point, after an activation delay it pulls every enemy unit within its
// radius toward its centre for a lifetime that depends on the card level, and every half second of its
// active time it damages them. At the end it stops everyone it holds, reports the damage it dealt and goes
// back to the pool. A caster has at most one active well of the spell: casting again ends it.
//
// The server decides everything and moves bots and other bodies itself; a human avatar is moved by its own
// client, which the server asks to pull or stop it.

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <map>

namespace Engine {
class Rigidbody;
}

namespace VT {
class AuthorityOverUserId;
}

namespace VT::Gameplay::Model {

class GravityProjectileModel : public Abilities::PooledProjectileModel {
    VT_NETWORK_CLASS(GravityProjectileModel);

public:
    // Seconds of active time between damage ticks.
    static constexpr float ATTACK_RATE = 0.5F;
    // Units are measured from the well less this (their body's half width).
    static constexpr float BodyAllowance = 0.5F;

    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnDeactivate;
    // Pull strength by distance over radius, and by age over lifetime.
    Engine::AnimationCurve gravitationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve gravitationDistanceCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    // The card's duration at the spell's level.
    float LifeTime();
    float ActivationDelay();
    bool IsActive() const { return _active; }
    float LifeTimer() const { return _lifeTimer; }

    void Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    // Server, while active: stops everything, reports the damage and tells the clients.
    void Deactivate();

    void RpcShoot(std::uint32_t abilityId, Engine::Vector3 position);
    void RpcMovePlayer(std::uint32_t playerId);
    void RpcStopPlayer(std::uint32_t playerId);
    void RpcDeactivate();

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Task<> Activate();
    void ServerFrame();
    void MovePlayer(Engine::Rigidbody& body, float distance);
    void ReportStats();

    std::int32_t _currentTicks = 0;
    float _lifeTimer = 0;
    Engine::Ref<AuthorityOverUserId> _authority;
    bool _active = false;
    std::map<std::uint32_t, std::int32_t> _stats;
};

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

class GravityAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(GravityAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    Gameplay::Model::GravityProjectileModel* CurrentProjectile() const { return _currentProjectile.Get(); }

private:
    Engine::Ref<Gameplay::Model::GravityProjectileModel> _currentProjectile;
};

} // namespace VT::Gameplay::Abilities
