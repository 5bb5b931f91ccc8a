#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Plane of points p with Dot(normal, p) + distance == 0; normal is a unit vector.
struct Plane {
    Vector3 normal;
    float distance = 0.0F;

    constexpr Plane() = default;
    // Through inPoint, facing inNormal.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Through three points, facing the side from which a, b, c run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    Plane flipped() const { return {-normal, -distance}; }
    // Signed: positive on the side the normal faces.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0F; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }

    // True when the ray hits the plane in front of its origin. enter is the distance along the ray; for a
    // ray parallel to the plane it is 0, for a plane behind the origin it is negative (and false returned).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction(), normal);
        const float toPlane = -Vector3::Dot(ray.origin(), normal) - distance;
        if (Mathf::Approximately(along, 0.0F)) {
            enter = 0.0F;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0F;
    }
};

} // namespace Engine
