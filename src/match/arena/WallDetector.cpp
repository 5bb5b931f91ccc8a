/*
 * Moves a point clear of walls by repeated horizontal fans of ray casts. A point judged inside a
 * wall is first pushed out through the nearest face, or towards CastPoint if the fan hits none. A
 * second fan, cast outwards from the point, then pushes it off the nearest wall in reach, and the
 * search repeats from the new place until that fan hits nothing or the rounds run out.
 */
#include "match/arena/WallDetector.h"

#include "core/util/KLogger.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <cmath>
#include <limits>
#include <vector>

namespace VT {

using Engine::Vector3;

// With a step of 0 or less the loop in Fan would never reach 360, so _valid keeps GetFreeSpace
// from starting a search.
WallDetector::WallDetector(int mask, float stepAngle, float searchRadius)
    : Mask(mask), StepAngle(stepAngle), SearchRadius(searchRadius), _valid(stepAngle > 0.0F) {
    if (!_valid) {
        KLogger::LogErrorFormat("WallDetector: step angle {0} is not above 0", stepAngle);
    }
}

Vector3 WallDetector::GetFreeSpace(const Vector3& castPoint, const Vector3& point) {
    // Stored before the search because the fallback for a point inside a wall reads it.
    CastPoint = castPoint;
    return _valid ? FindFreeSpaceNearWall(point) : point;
}

template <class Cast> std::optional<Vector3> WallDetector::Fan(const Vector3& point, Cast cast) const {
    std::optional<Vector3> nearest;
    float best = std::numeric_limits<float>::max();
    // 360 is left out as it would repeat the ray at 0: a step of 45 casts 8 rays, from 0 to 315.
    for (float angle = 0.0F; angle < 360.0F; angle += StepAngle) {
        const float radians = angle * Engine::Mathf::Deg2Rad;
        const Vector3 v{std::cos(radians) * SearchRadius, 0.0F, std::sin(radians) * SearchRadius};
        Engine::RaycastHit hit;
        if (cast(v, hit)) {
            // On equal distance the later ray of the fan wins.
            const float distance = Vector3::Distance(hit.point, point);
            if (distance <= best) {
                best = distance;
                nearest = hit.point;
            }
        }
    }
    return nearest;
}

std::optional<Vector3> WallDetector::TryGetClosestPointFromRaycastCircleBound(const Vector3& point) const {
    return Fan(point, [&](const Vector3& v, Engine::RaycastHit& hit) {
        return Engine::Physics::Raycast(point + v, -v, hit, SearchRadius, Mask);
    });
}

std::optional<Vector3> WallDetector::TryGetClosestPointFromRaycastCircleCenter(const Vector3& point) const {
    return Fan(point, [&](const Vector3& v, Engine::RaycastHit& hit) {
        return Engine::Physics::Raycast(point, v, hit, SearchRadius, Mask);
    });
}

// Judges the whole vertical column, from 100 above the point to 19900 below it, so a masked
// collider over or under the point counts too.
bool WallDetector::PointInsideWall(const Vector3& point) const {
    return Engine::Physics::Raycast(point + Vector3::up * 100.0F, Vector3::down, 20000.0F, Mask);
}

Vector3 WallDetector::GetWallClosestPointWall(const Vector3& point) const {
    const Vector3 d = point - CastPoint;
    const float length = d.magnitude();
    const std::vector<Engine::RaycastHit> towardsCast = Engine::Physics::RaycastAll(point, -d, length, Mask);
    const std::vector<Engine::RaycastHit> fromCast = Engine::Physics::RaycastAll(CastPoint, d, length, Mask);
    // The same segment is cast from both ends; equal hit counts, or no hit from CastPoint, leave
    // the point as it is, and the caller then steps towards CastPoint from there.
    if (towardsCast.size() == fromCast.size() || fromCast.empty()) {
        return point;
    }
    return fromCast.back().point;
}

Vector3 WallDetector::FindFreeSpaceNearWall(const Vector3& start, int round) const {
    Vector3 point = start;
    if (PointInsideWall(point)) {
        if (const auto face = TryGetClosestPointFromRaycastCircleBound(point)) {
            point = *face + (*face - point).normalized() * SearchRadius;
        } else {
            const Vector3 wall = GetWallClosestPointWall(point);
            point = wall + (CastPoint - wall).normalized() * (SearchRadius + 0.1F);
        }
    }
    // Tested after the push out of a wall, so the last round still makes that push but casts no
    // outward fan.
    if (round + 1 >= MaxRounds) {
        return point;
    }
    if (const auto near = TryGetClosestPointFromRaycastCircleCenter(point)) {
        // With SearchRadius 2 and the default Offset of 0.3 the point lands 2.4 from the hit,
        // beyond the fan's reach of 2, so that hit does not cause another round.
        return FindFreeSpaceNearWall(*near + (point - *near).normalized() * (SearchRadius + Offset + 0.1F), round + 1);
    }
    return point;
}

} // namespace VT
