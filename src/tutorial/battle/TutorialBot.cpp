/*
 * Each physics step moves the body a little toward the current waypoint, and the index it hands
 * back is kept for the next step. Movement supplies the speed and receives the run flag, while
 * casting goes through the player's hand and is independent of walking.
 */
#include "tutorial/battle/TutorialBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

namespace VT::Tutorial {

VT_DESCRIBE(TutorialBot) {}

// Height is ignored: from (0,0,0) to (3,5,4) with reach 0.5, the flat distance is 5 and the step
// (0.3,0,0.4).
TutorialBot::Walk TutorialBot::WalkStep(const Engine::Vector3& from, const std::vector<Engine::Vector3>& waypoints,
                                        std::size_t index, float reach) {
    Walk walk{{}, index};
    if (waypoints.empty()) {
        return walk;
    }
    const Engine::Vector3& target = waypoints[index % waypoints.size()];
    const Engine::Vector3 flat{target.x - from.x, 0, target.z - from.z};
    const float distance = flat.magnitude();
    if (distance < ReachDistance) {
        // Wraps, so index 2 of 3 leads to 0; this step still heads for the old target.
        walk.NextIndex = (index + 1) % waypoints.size();
    }
    // Guards the division when already on the waypoint; the min prevents overshooting.
    if (distance > 0) {
        walk.Step = flat * (std::min(reach, distance) / distance);
    }
    return walk;
}

void TutorialBot::Awake() {
    _movement = GetComponent<Movement>();
    _player = GetComponent<Player>();
}

void TutorialBot::MovementEnabled(bool value) {
    _movementEnabled = value;
    // FixedUpdate returns early once walking is off, so the run flag must be cleared here.
    if (!value && _movement) {
        _movement->IsRunAnimation = false;
    }
}

void TutorialBot::CastToPosition(Engine::Vector3 position) {
    Player* player = _player.Get();
    if (auto* hand =
            player ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(player->AbilitiesBehaviour.Get()) : nullptr) {
        hand->Attack(position, 0, true);
    }
}

void TutorialBot::FixedUpdate() {
    Movement* movement = _movement.Get();
    if (!_movementEnabled || !movement || Waypoints.empty()) {
        return;
    }
    auto* body = GetComponent<Engine::Rigidbody>();
    if (!body) {
        return;
    }
    const float dt = Engine::Time::fixedDeltaTime();
    const Walk walk = WalkStep(body->position(), Waypoints, _currentIndex, dt * movement->CalculateMoveSpeed());
    _currentIndex = walk.NextIndex;
    body->MovePosition(body->position() + walk.Step);
    const bool running = IsRunning(walk.Step.magnitude());
    // A zero step has no direction to look along.
    if (running) {
        body->MoveRotation(Engine::Quaternion::LookRotation(walk.Step, Engine::Vector3::up));
    }
    movement->IsRunAnimation = running;
    body->setVelocity(Engine::Vector3::MoveTowards(body->velocity(), Engine::Vector3::zero, Damping * dt));
}

void AddTutorialBot(Player& avatar) {
    if (!avatar.GetComponent<TutorialBot>()) {
        // A single waypoint wraps to itself, so the bot holds this spot even with walking on.
        avatar.gameObject().AddComponent<TutorialBot>()->Waypoints = {avatar.transform().position()};
    }
}

} // namespace VT::Tutorial
