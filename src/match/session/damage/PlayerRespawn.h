#pragma once

// Bringing a dead unit back at a fixed point after a fixed delay, and finding a free point inside the part
// of the arena the closing zone still spares.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/damage/DamageAgent.h"

#include <vector>

namespace Engine {
class Animator;
class NavMeshAgent;
} // namespace Engine

namespace VT::Gameplay::Model {

// Server only: added to the bots that come back (training).
class PlayerRespawn : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnRespawn;
    Engine::Vector3 RespawnPosition;
    Engine::Quaternion RespawnRotation = Engine::Quaternion::identity;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDied(const DeathData& data);
    Engine::Task<> RespawnAfterDelay();

    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<DamageAgent> _damageAgent;
    Engine::Ref<Engine::Animator> _animator;
    float _delay = 3;
};

namespace SafeSpawnCalculator {

// A random point at the target height (plus the level offset) where a box of that size dropped from above
// hits nothing on the mask; false and the zero vector when every candidate is blocked.
bool CalculateSafeSpawnPosition(float targetHeight, float boxSize, int layerMask, Engine::Vector3& spawnPosition);
// The grid of 4R - 1 steps across, shifted by a random offset below one step, inside the circle of radius R.
std::vector<Engine::Vector2> GenerateCircleCoordinates(float radius);
bool IsSafe(Engine::Vector3 position, float targetHeight, float boxSize, int layerMask);

} // namespace SafeSpawnCalculator

} // namespace VT::Gameplay::Model
