/*
 * Fits a parabola in a local frame that looks from the centre to the end, then plays it back frame
 * by frame. The constructor computes the coefficients once; Throw samples PointAt with the share
 * of time left, so t runs from 1 at the start to 0 at the end. Throw reads the object's members
 * across its waits, so the object must outlive the task.
 */
#include "match/spells/area/detail/ArcThrow.h"

#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <cmath>

namespace VT::Gameplay::Abilities::Detail {

namespace {
constexpr float Flatness = 1e-4F;
} // namespace

ArcThrow::ArcThrow(Engine::Vector3 centre, Engine::Vector3 end, Engine::Vector3 start, float heightAtCentre)
    : _centre(centre), _worldEnd(end), _c(heightAtCentre) {
    const Engine::Vector3 look = end - centre;
    _frame = look.sqrMagnitude() > 0 ? Engine::Quaternion::LookRotation(look, Engine::Vector3::up)
                                     : Engine::Quaternion::identity;
    const Engine::Quaternion toLocal = Engine::Quaternion::Inverse(_frame);
    _start = toLocal * (start - centre);
    _end = toLocal * (end - centre);
    const float d1 = _start.z;
    const float d2 = _end.z;
    // Each case makes the divisor below, d1·d2·(d1 - d2), vanish or nearly so. An end equal to the
    // centre stops here too, as its depth is 0.
    if (std::fabs(d1) < Flatness || std::fabs(d2) < Flatness || std::fabs(d1 - d2) < Flatness) {
        return;
    }
    // y - c = a·d² + b·d through both ends.
    const float y1 = _start.y - _c;
    const float y2 = _end.y - _c;
    // With c = 3 and both ends at height 0, at depths -2 and 2: a = (-6 - 6) / (8 + 8) = -0.75 and
    // b = 0, so the height is 3 at the centre and 0 at both ends.
    _a = (y1 * d2 - y2 * d1) / (d1 * d1 * d2 - d2 * d2 * d1);
    _b = (y1 - _a * d1 * d1) / d1;
    _hasArc = true;
}

Engine::Vector3 ArcThrow::PointAt(float t) const {
    const float depth = Engine::Mathf::Lerp(_end.z, _start.z, t);
    const float side = Engine::Mathf::Lerp(_end.x, _start.x, t);
    const float height = _a * depth * depth + _b * depth + _c;
    return _centre + _frame * Engine::Vector3{side, height, depth};
}

Engine::Task<> ArcThrow::Throw(float duration, std::function<void()> prepare, std::function<void()> finish,
                               std::function<void(Engine::Vector3)> move) const {
    if (!_hasArc) {
        co_return;
    }
    if (prepare) {
        prepare();
    }
    float remaining = duration;
    // A duration of 0 or less skips the loop, and with it the division, and goes straight to the
    // end.
    while (remaining > 0) {
        move(PointAt(remaining / duration));
        co_await Engine::NextFrame();
        remaining -= Engine::Time::deltaTime();
    }
    move(_worldEnd);
    if (finish) {
        finish();
    }
}

} // namespace VT::Gameplay::Abilities::Detail
