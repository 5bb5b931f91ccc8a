/*
 * Range tests for values that clients report; NaN and infinity fail each of them, even while no
 * level exists.
 */
#include "match/arena/CommandChecks.h"

#include "match/arena/LevelConfigurator.h"

#include <cmath>

namespace VT::CommandChecks {

namespace {

bool Finite(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool PlausibleRotation(const Engine::Quaternion& rotation) {
    // This is the squared length, so the bounds admit lengths from about 0.71 to 1.22; an all-zero
    // quaternion fails.
    const float norm = Engine::Quaternion::Dot(rotation, rotation);
    return std::isfinite(norm) && norm > 0.5F && norm < 1.5F;
}

bool PlausibleDirection(const Engine::Vector3& direction) {
    constexpr float LongestJoystick = 2.0F; // x² + z² of a full diagonal
    // The diagonal (1, 0, 1) gives exactly 2; the extra 0.01 absorbs rounding.
    return Finite(direction) && direction.sqrMagnitude() <= LongestJoystick + 0.01F;
}

bool InArena(const Engine::Vector3& position) {
    if (!Finite(position)) {
        return false;
    }
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (!level) {
        return true;
    }
    return std::fabs(position.y - level->LevelOffset.y) <= ArenaHeight && level->InLevel(position, -ArenaMargin);
}

} // namespace VT::CommandChecks
