#include "engine/math/Bounds.h"

#include <limits>
#include <utility>

namespace Engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test. Axes the ray runs parallel to are handled apart: dividing by a zero component would
    // give 0 * infinity = NaN for an origin on a face.
    const float origin[3] = {ray.origin().x, ray.origin().y, ray.origin().z};
    const float direction[3] = {ray.direction().x, ray.direction().y, ray.direction().z};
    const Vector3 loV = min();
    const Vector3 hiV = max();
    const float lo[3] = {loV.x, loV.y, loV.z};
    const float hi[3] = {hiV.x, hiV.y, hiV.z};

    distance = 0.0F;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0F) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
        if (tNear > tFar) {
            return false;
        }
    }
    if (tFar < 0.0F) {
        return false; // the box is behind the ray
    }
    // A zero direction meets the box only where it stands.
    distance = tNear == -std::numeric_limits<float>::infinity() ? 0.0F : tNear;
    return true;
}

} // namespace Engine
