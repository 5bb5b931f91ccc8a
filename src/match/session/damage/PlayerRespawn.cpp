/*
 * Revives a dead unit in place of its old self and, separately, picks free spawn points. Each
 * death reported by the agent starts a coroutine that waits, restores life and health, tells
 * listeners, then moves the unit and unlocks its body. The spawn search shares no state with that:
 * it lays a jittered grid over the allowed circle and tests random candidates until one is free or
 * none remain.
 */
#include "match/session/damage/PlayerRespawn.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/Player.h"

#include <algorithm>

namespace VT::Gameplay::Model {

void PlayerRespawn::Awake() {
    _navMeshAgent = GetComponent<Engine::NavMeshAgent>();
    _damageAgent = GetComponent<DamageAgent>();
    _animator = GetComponentInChildren<Engine::Animator>();
}

void PlayerRespawn::Start() {
    if (_damageAgent) {
        _damageAgent->OnDied.Subscribe({this, &PlayerRespawn::OnDied});
    }
}

void PlayerRespawn::OnDestroy() {
    if (_damageAgent) {
        _damageAgent->OnDied.Unsubscribe({this, &PlayerRespawn::OnDied});
    }
}

void PlayerRespawn::OnDied(const DeathData& /*data*/) {
    StartCoroutine(RespawnAfterDelay());
}

Engine::Task<> PlayerRespawn::RespawnAfterDelay() {
    Engine::WaitForSeconds wait(_delay);
    co_await wait;
    // The agent may have been destroyed during the wait, so it is checked again before use.
    if (!_damageAgent) {
        co_return;
    }
    _damageAgent->Alive = true;
    _damageAgent->RemainHealth = _damageAgent->FullHealth.Get();
    if (_animator) {
        _animator->Rebind();
    }
    // Listeners run with the unit alive and at full health but still where it died; the move comes
    // after them.
    OnRespawn.Invoke();
    // A navigation agent keeps its own position, so it has to be warped; writing only the
    // transform would leave the two at odds.
    if (_navMeshAgent) {
        _navMeshAgent->Warp(RespawnPosition);
    } else {
        transform().setPosition(RespawnPosition);
    }
    if (auto* player = GetComponent<VT::Player>(); player && player->Collider) {
        player->Collider->Enabled = true;
    }
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        body->setConstraints(Engine::RigidbodyConstraints::FreezePositionY |
                             Engine::RigidbodyConstraints::FreezeRotation);
    }
    transform().setRotation(RespawnRotation);
}

namespace SafeSpawnCalculator {

// The spacing is 2r / (4r - 1): for r = 2.5 that is 5 / 9, about 0.56, and it nears 0.5 as r
// grows. One random offset shifts the whole grid, so spacing stays even while points differ
// between calls. Shifted points that leave the circle are dropped.
std::vector<Engine::Vector2> GenerateCircleCoordinates(float radius) {
    std::vector<Engine::Vector2> points;
    const float r = std::max(0.0F, radius);
    const float steps = 4 * r - 1;
    // At a radius of 0.25 or less there is no usable step.
    if (steps <= 0) {
        return points;
    }
    const float step = 2 * r / steps;
    const float ox = Engine::Random::Range(0.0F, step);
    const float oy = Engine::Random::Range(0.0F, step);
    for (float x = -r; x <= r; x += step) {
        float y = -r;
        do {
            const Engine::Vector2 point{x + ox, y + oy};
            if (point.magnitude() <= r) {
                points.push_back(point);
            }
            y += step;
        } while (y <= r);
    }
    return points;
}

bool IsSafe(Engine::Vector3 position, float targetHeight, float boxSize, int layerMask) {
    const auto& inLevel = DamageServices::Current().InLevel;
    if (inLevel && !inLevel(position)) {
        return false;
    }
    constexpr float StartHeight = 5;
    const Engine::Vector3 start{position.x, position.y + StartHeight, position.z};
    const float half = boxSize / 2;
    Engine::RaycastHit hit;
    // The box starts 5 above the position and its centre travels down to targetHeight. Triggers
    // count as obstacles too, and a hit means the point is taken.
    return !Engine::Physics::BoxCast(start, {half, half, half}, Engine::Vector3::down, hit,
                                     Engine::Quaternion::identity, start.y - targetHeight, layerMask,
                                     Engine::QueryTriggerInteraction::Collide);
}

bool CalculateSafeSpawnPosition(float targetHeight, float boxSize, int layerMask, Engine::Vector3& spawnPosition) {
    const DamageServices& services = DamageServices::Current();
    const float safe = services.SafeRadius ? services.SafeRadius() : services.ArenaRadius;
    // Keeps 0.5 from the zone's edge and 3 from the arena's: a safe radius of 20 in an arena of 30
    // gives min(19.5, 27) = 19.5. A negative result yields no candidates, so the search fails.
    const float radius = std::min(safe - 0.5F, services.ArenaRadius - 3);
    std::vector<Engine::Vector2> candidates = GenerateCircleCoordinates(radius);
    while (!candidates.empty()) {
        const int index = Engine::Random::Range(0, static_cast<int>(candidates.size()));
        const Engine::Vector2 point = candidates[static_cast<std::size_t>(index)];
        const Engine::Vector3 position = Engine::Vector3{point.x, targetHeight, point.y} + services.LevelOffset;
        if (IsSafe(position, targetHeight, boxSize, layerMask)) {
            spawnPosition = position;
            return true;
        }
        // Removing the blocked point keeps it from being drawn again and guarantees that the loop
        // ends.
        candidates.erase(candidates.begin() + index);
    }
    spawnPosition = Engine::Vector3::zero;
    return false;
}

} // namespace SafeSpawnCalculator

} // namespace VT::Gameplay::Model
