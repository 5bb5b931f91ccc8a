#pragma once

#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace Engine {
class Collider;
}

namespace VT {

// Collision toggles and the safe points beside an obstacle that the match moves players and spell targets
// to, out of the obstacle and onto its nearest free side.
class ColliderUtils {
public:
    // Stops (enabled false) or resumes (true) collisions between col and each of the colliders.
    static void EnableCollisionsForColliderWith(Engine::Collider& col, const std::vector<Engine::Collider*>& colliders,
                                                bool enabled);

    // A point on a face of the collider's world bounds, pushed offsetSize away from it: with onXNormal one
    // of the z faces (the one on the side of the desired point's z, else the target's), keeping the
    // target's x; otherwise one of the x faces, keeping the target's z. The target's y is kept.
    static Engine::Vector3 GetBoundary(const Engine::Collider& col, const Engine::Vector3& targetPos, bool onXNormal,
                                       float offsetSize, std::optional<Engine::Vector3> desiredPos = std::nullopt);
    // The nearer to targetPos of the two boundaries (the x-faces one on a tie).
    static Engine::Vector3 GetNearestBoundaryToPoint(const Engine::Collider& col, const Engine::Vector3& targetPos,
                                                     float offset, std::optional<Engine::Vector3> desiredPoint);
    static Engine::Vector3 GetNearestBoundary(const Engine::Collider& col, const Engine::Vector3& targetPos,
                                              float offset) {
        return GetNearestBoundaryToPoint(col, targetPos, offset, std::nullopt);
    }
};

} // namespace VT
