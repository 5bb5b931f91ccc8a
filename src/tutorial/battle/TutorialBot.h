#pragma once

// A scripted avatar's walk over its waypoints, looping while walking is on, and its aimed cast of the hand's
// first card. The tutorial's bots carry one, standing still until something switches walking on.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <vector>

namespace VT {
class Movement;
class Player;
} // namespace VT

namespace VT::Tutorial {

class TutorialBot : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialBot);

public:
    static constexpr float ReachDistance = 0.1F;
    static constexpr float TurnStep = 0.02F;
    static constexpr float Damping = 3;

    struct Walk {
        Engine::Vector3 Step;
        // The waypoint to head for from the next physics step on.
        std::size_t NextIndex = 0;
    };
    // One physics step's move on the ground plane toward waypoint index, given how far the avatar may go.
    static Walk WalkStep(const Engine::Vector3& from, const std::vector<Engine::Vector3>& waypoints, std::size_t index,
                         float reach);

    // A step long enough to turn the body and show the run.
    static bool IsRunning(float stepLength) { return stepLength > TurnStep; }

    std::vector<Engine::Vector3> Waypoints;

    bool MovementEnabled() const { return _movementEnabled; }
    void MovementEnabled(bool value);
    void CastToPosition(Engine::Vector3 position);
    std::size_t CurrentIndex() const { return _currentIndex; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    std::size_t _currentIndex = 0;
    Engine::Ref<Movement> _movement;
    Engine::Ref<Player> _player;
    bool _movementEnabled = false;
};

// Gives the avatar a walker standing where it is, unless it has one.
void AddTutorialBot(Player& avatar);

} // namespace VT::Tutorial
