#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

namespace VT {
class BotContext;
class Player;
} // namespace VT

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT {

// The bot's perception, on its AI object: on timers it keeps the closest attackable enemy and whether it is
// in view, the enemy with the least health, the closest ally, a random safe spot of the arena, and whether
// the attack target can be hit by a straight cast or reached by a dash. Scorers and actions read these
// instead of searching the scene. Each further bot starts its timers TimeOffsetStep later than the one
// before (back to the first step after a soft reset).
class Memory : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Memory);

public:
    static constexpr float TimeOffsetStep = 0.05F;
    static constexpr float DamageAgentsPeriod = 0.5F;
    static constexpr float RandomLocationPeriod = 4.0F;
    static constexpr float RandomLocationReachedDistance = 2.0F;
    // The dash test's box: half-extents, metres.
    static constexpr float DashHalfWidth = 0.4F;
    static constexpr float DashHalfHeight = 0.75F;
    // Sight rays that hit a collider with this tag still count as a clear shot.
    static constexpr const char* IgnoreProjectilesTag = "IgnoreProjectiles";

    Engine::Vector3 RandomLocation;
    Engine::LayerMask DefaultLayer;
    Engine::LayerMask TargetInSightMask;
    Engine::Ref<Gameplay::Model::DamageAgent> ClosestAttackableEnemy;
    Engine::Ref<Gameplay::Model::DamageAgent> LowestHPEnemy;
    Engine::Ref<Player> ClosestAlly;
    bool ClosestAttackableEnemyIsVisible = false;
    Engine::RaycastHit ClosestAttackableEnemyRaycastHit;
    float _randomLocationSearchRadius = 8.0F;
    float _updateTargetInSightTime = 1.0F;

    bool HasTargetInSight() const { return _hasTargetInSight; }
    bool HasTargetInSightForDash() const { return _hasTargetInSightForDash; }

    // Timer entries (called by name).
    void UpdateDamageAgents();
    void UpdateRandomLocation() { UpdateRandomLocation(3); }
    // Draws a point; with `attempts` n at most n - 1 points are tested against the lava.
    void UpdateRandomLocation(int attempts);
    void UpdateEnemyInSight();

    // The start delay the next bot would get is TimeOffsetStep more than this.
    static float TimeOffset() { return *_timeOffset; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Task<> StartUp();
    Engine::Vector3 SelfPosition() const;

    static Engine::PerWorld<float> _timeOffset;

    Engine::Ref<Gameplay::Model::DamageAgent> _selfDamageAgent;
    Engine::Ref<Player> _selfPlayer;
    Engine::Ref<BotContext> _botContext;
    bool _hasTargetInSight = false;
    bool _hasTargetInSightForDash = false;
    bool _started = false;
};

} // namespace VT
