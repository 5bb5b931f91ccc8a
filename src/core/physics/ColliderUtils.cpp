/*
 * Switches collisions between one collider and a list of others, and finds points just outside a
 * collider's bounds. GetBoundary does the geometry for one pair of opposite faces;
 * GetNearestBoundaryToPoint calls it for the z pair and the x pair and keeps the closer result.
 */
#include "core/physics/ColliderUtils.h"

#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace VT {

void ColliderUtils::EnableCollisionsForColliderWith(Engine::Collider& col,
                                                    const std::vector<Engine::Collider*>& colliders, bool enabled) {
    for (Engine::Collider* other : colliders) {
        if (other) {
            // The engine call takes an ignore flag, hence the negation. Null entries in the list
            // are skipped.
            Engine::Physics::IgnoreCollision(col, *other, !enabled);
        }
    }
}

Engine::Vector3 ColliderUtils::GetBoundary(const Engine::Collider& col, const Engine::Vector3& targetPos,
                                           bool onXNormal, float offsetSize,
                                           std::optional<Engine::Vector3> desiredPos) {
    const Engine::Bounds bounds = col.bounds();
    // The desired position only picks the side; the coordinates still come from targetPos.
    const Engine::Vector3 reference = desiredPos.value_or(targetPos);
    Engine::Vector3 point = targetPos;
    Engine::Vector3 direction;
    if (onXNormal) {
        // Strictly greater, so a reference level with the centre goes to the min face.
        const bool above = reference.z > bounds.center.z;
        point.z = above ? bounds.max().z : bounds.min().z;
        direction = {0.0F, 0.0F, above ? 1.0F : -1.0F};
    } else {
        const bool above = reference.x > bounds.center.x;
        point.x = above ? bounds.max().x : bounds.min().x;
        direction = {above ? 1.0F : -1.0F, 0.0F, 0.0F};
    }
    // The offset is added last, because projecting onto the bounds would pull a point already
    // pushed out back to the face.
    return col.ClosestPointOnBounds(point) + direction * offsetSize;
}

Engine::Vector3 ColliderUtils::GetNearestBoundaryToPoint(const Engine::Collider& col, const Engine::Vector3& targetPos,
                                                         float offset, std::optional<Engine::Vector3> desiredPoint) {
    const Engine::Vector3 onZFaces = GetBoundary(col, targetPos, true, offset, desiredPoint);
    const Engine::Vector3 onXFaces = GetBoundary(col, targetPos, false, offset, desiredPoint);
    return Engine::Vector3::Distance(onZFaces, targetPos) < Engine::Vector3::Distance(onXFaces, targetPos) ? onZFaces
                                                                                                           : onXFaces;
}

} // namespace VT
