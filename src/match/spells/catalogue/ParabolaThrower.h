#pragma once

// Moves something along a parabola from a start point to an end point over a given time: the arc lies in the
// vertical plane through a centre point and the end point, passes through both ends and a chosen height above
// the centre. A plain object the caller builds per throw; its Throw routine runs on a component of the
// caller's, and the thrower must outlive it.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace VT::Gameplay::Abilities::Model {

class ParabolaThrower {
public:
    using Parabola = std::function<float(float)>;

    ParabolaThrower(Engine::Vector3 parabolaCenter, Engine::Vector3 endPos, Engine::Vector3 startPos,
                    float heightAtCenter);

    // y = a·x² + b·x + c through p1 and p2.
    static Parabola CreateParabola(Engine::Vector2 p1, Engine::Vector2 p2, float c);

    // Reports every frame's point of the arc to moveEntity (the start point first), then the end point exactly,
    // then endThrow. Without an arc it ends at once and calls nothing.
    Engine::Task<> Throw(float throwDuration, std::function<void()> prepareThrow, std::function<void()> endThrow,
                         std::function<void(Engine::Vector3)> moveEntity);

    // An arc could be built (neither end lies on the centre's cross plane, and the ends differ in depth).
    bool HasArc() const { return static_cast<bool>(_parabola); }

private:
    Parabola _parabola;
    Engine::Matrix4x4 _localToWorld;
    Engine::Vector3 _localEndPos;
    Engine::Vector3 _localStartPos;
    Engine::Vector3 _endPosition;
};

} // namespace VT::Gameplay::Abilities::Model
