/*
 * Fits a parabola in a local frame and walks an entity along it. The constructor converts both
 * ends into a frame whose z axis runs from the centre to the end point and fits the curve there;
 * Throw samples it once a frame and converts the points back to world space. An empty _parabola
 * means no curve could be fitted, and Throw checks for that before anything else.
 */
#include "match/spells/catalogue/ParabolaThrower.h"

#include "core/util/CommonExtensions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <utility>

namespace VT::Gameplay::Abilities::Model {

ParabolaThrower::ParabolaThrower(Engine::Vector3 parabolaCenter, Engine::Vector3 endPos, Engine::Vector3 startPos,
                                 float heightAtCenter)
    : _endPosition(endPos) {
    _localToWorld = Engine::Matrix4x4::TRS(
        parabolaCenter, Engine::Quaternion::LookRotation(endPos - parabolaCenter, Engine::Vector3::up),
        Engine::Vector3::one);
    const Engine::Matrix4x4 worldToLocal = _localToWorld.inverse();
    _localEndPos = worldToLocal.MultiplyPoint3x4(endPos);
    _localStartPos = worldToLocal.MultiplyPoint3x4(startPos);
    // An end on the centre's cross plane, or both ends at one depth, leaves the coefficients undefined.
    if (CommonExtensions::Approximately(_localEndPos.z, 0.0F) ||
        CommonExtensions::Approximately(_localStartPos.z, 0.0F) ||
        CommonExtensions::Approximately(_localEndPos.z, _localStartPos.z)) {
        return;
    }
    _parabola = CreateParabola({_localEndPos.z, _localEndPos.y}, {_localStartPos.z, _localStartPos.y}, heightAtCenter);
}

// Dividing y - c by x leaves a·x + b, so a is the slope between the two reduced points. With p1
// (2, 0), p2 (-2, 0) and c 4: k is -2, a is (2 + 2) / -4 = -1 and b is 0, giving y = 4 - x².
// Neither x may be 0, nor may the two be equal.
ParabolaThrower::Parabola ParabolaThrower::CreateParabola(Engine::Vector2 p1, Engine::Vector2 p2, float c) {
    const float k = (p1.y - c) / p1.x;
    const float a = ((p2.y - c) / p2.x - k) / (p2.x - p1.x);
    const float b = k - p1.x * a;
    return [a, b, c](float x) { return c + a * x * x + b * x; };
}

Engine::Task<> ParabolaThrower::Throw(float throwDuration, std::function<void()> prepareThrow,
                                      std::function<void()> endThrow, std::function<void(Engine::Vector3)> moveEntity) {
    if (!_parabola) {
        co_return;
    }
    if (prepareThrow) {
        prepareThrow();
    }
    float remaining = throwDuration;
    // Time counts down, so t falls from 1 at the start point towards 0 at the end. A duration of 0
    // skips the loop and reports just the end point.
    while (remaining > 0) {
        const float t = Engine::Mathf::Clamp01(remaining / throwDuration);
        const float x = Engine::Mathf::Lerp(_localEndPos.x, _localStartPos.x, t);
        const float z = Engine::Mathf::Lerp(_localEndPos.z, _localStartPos.z, t);
        if (moveEntity) {
            moveEntity(_localToWorld.MultiplyPoint3x4({x, _parabola(z), z}));
        }
        remaining -= Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (moveEntity) {
        moveEntity(_endPosition);
    }
    if (endThrow) {
        endThrow();
    }
}

} // namespace VT::Gameplay::Abilities::Model
