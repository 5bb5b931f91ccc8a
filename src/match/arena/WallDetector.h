#pragma once

#include "engine/math/Vector3.h"

#include <optional>

namespace VT {

// Finds free ground near a point, away from the colliders of a layer mask, with fans of ray casts: what a
// trap that would land in or against a wall is moved to.
class WallDetector {
public:
    // A point between walls can be pushed back and forth; after this many rounds the last point stands.
    static constexpr int MaxRounds = 8;

    // A step angle that is not above 0 is refused (logged): such a detector finds nothing and hands every
    // point back unchanged.
    WallDetector(int mask, float stepAngle, float searchRadius);
    virtual ~WallDetector() = default;

    int Mask = 0;
    float StepAngle = 0.0F;
    float SearchRadius = 0.0F;
    float Offset = 0.3F;
    Engine::Vector3 CastPoint;

    virtual Engine::Vector3 GetFreeSpace(const Engine::Vector3& castPoint, const Engine::Vector3& point);

protected:
    Engine::Vector3 FindFreeSpaceNearWall(const Engine::Vector3& point, int round = 0) const;
    // Rays from the circle of SearchRadius in towards the point: the nearest wall face around it.
    std::optional<Engine::Vector3> TryGetClosestPointFromRaycastCircleBound(const Engine::Vector3& point) const;
    // Rays from the point out to SearchRadius: the nearest wall within reach.
    std::optional<Engine::Vector3> TryGetClosestPointFromRaycastCircleCenter(const Engine::Vector3& point) const;
    bool PointInsideWall(const Engine::Vector3& point) const;
    Engine::Vector3 GetWallClosestPointWall(const Engine::Vector3& point) const;

private:
    template <class Cast> std::optional<Engine::Vector3> Fan(const Engine::Vector3& point, Cast cast) const;
    bool _valid = false;
};

} // namespace VT
