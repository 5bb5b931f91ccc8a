#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Axis-aligned box given by its centre and half-size (extents). Faces count as inside.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5F) {}

    Vector3 size() const { return extents * 2.0F; }
    void setSize(const Vector3& size) { extents = size * 0.5F; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void setMin(const Vector3& min) { SetMinMax(min, max()); }
    void setMax(const Vector3& max) { SetMinMax(min(), max); }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5F;
        center = min + extents;
    }

    // Grows the box to include the point or the other box.
    void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }
    // Grows the size by amount along every axis (half of it on each side).
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5F; }
    void Expand(const Vector3& amount) { extents += amount * 0.5F; }

    bool Contains(const Vector3& point) const;
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

    bool IntersectRay(const Ray& ray) const {
        float distance = 0.0F;
        return IntersectRay(ray, distance);
    }
    // True when the ray meets the box at or ahead of its origin. distance is the distance along the ray to
    // where it enters the box; for an origin inside the box that entry lies behind it, so it is negative.
    // On a miss distance is 0.
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

} // namespace Engine
