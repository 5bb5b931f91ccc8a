/*
 * Works out world sizes, bounding boxes, nearest points and ray entries for collider shapes, using
 * nothing but its arguments. The scaling functions come first in the flow: they supply the
 * non-negative radii and half extents that the later functions count on. Boxes are handled by
 * turning the problem into the box's own frame and the answer back again, capsules as a sphere
 * swept along a segment, and meshes triangle by triangle in world space.
 */
#include "engine/physics/ColliderGeometry.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Engine::Detail {
namespace {

float MaxAbs(float a, float b) {
    return Mathf::Max(Mathf::Abs(a), Mathf::Abs(b));
}

Vector3 Abs(const Vector3& v) {
    return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)};
}

// Any axis other than 0 or 1 reads z.
float AxisComponent(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The axis-aligned extents of a box of half extents `he` turned by `rotation`.
Vector3 RotatedExtents(const Quaternion& rotation, const Vector3& he) {
    // Each rotated axis adds its absolute share to every world axis, which finds the extents
    // without visiting the eight corners. A box of half extents (1, 1, 1) turned 45 degrees about
    // y gets x and z extents of about 1.414 and keeps 1 on y.
    return Abs(rotation * Vector3::right) * he.x + Abs(rotation * Vector3::up) * he.y +
           Abs(rotation * Vector3::forward) * he.z;
}

// Solves the quadratic for a unit direction, whose leading coefficient is 1 and so drops out. With
// the origin 5 in front of the centre and radius 1, b is -5, c is 24 and disc is 1, so t is 4. t
// may be written even when the result is false, so callers must test the result first.
bool RaySphere(const Vector3& center, float radius, const Vector3& origin, const Vector3& direction, float& t) {
    const Vector3 oc = origin - center;
    const float b = Vector3::Dot(oc, direction);
    const float c = oc.sqrMagnitude() - radius * radius;
    if (c < 0.0F) {
        return false; // starts inside
    }
    const float disc = b * b - c;
    if (disc < 0.0F) {
        return false;
    }
    t = -b - std::sqrt(disc);
    // A negative root means the sphere lies behind the origin. From a point exactly on the
    // surface, a ray heading inwards hits at 0 and one heading outwards misses.
    return t >= 0.0F;
}

Vector3 MeshVertex(const WorldShape& shape, const Vector3& local) {
    return shape.center + shape.rotation * Vector3::Scale(local, shape.scale);
}

} // namespace

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float ScaledSphereRadius(float radius, const Vector3& scale) {
    // The largest absolute axis wins, so the result is still a sphere and mirroring has no effect:
    // radius 0.5 under scale (1, -3, 2) becomes 1.5.
    return radius * Mathf::Max(MaxAbs(scale.x, scale.y), Mathf::Abs(scale.z));
}

Vector3 ScaledBoxHalfExtents(const Vector3& size, const Vector3& scale) {
    // Taking absolute values keeps the extents non-negative under a mirroring scale; the clamps
    // and slab tests below need that.
    return Abs(Vector3::Scale(size, scale)) * 0.5F;
}

void ScaledCapsule(float radius, float height, int direction, const Vector3& scale, float& scaledRadius,
                   float& halfSegment) {
    // The two axes across the capsule: direction 1 (y) gives 2 (z) and 0 (x). With radius 0.5,
    // height 2 and scale (1, 3, 2), the radius becomes 1, the half height 3 and the half segment
    // 2.
    const int a = (direction + 1) % 3;
    const int b = (direction + 2) % 3;
    scaledRadius = radius * MaxAbs(AxisComponent(scale, a), AxisComponent(scale, b));
    // Raising the half height to at least the radius keeps halfSegment from going negative; a
    // capsule that is too short ends up as a sphere with halfSegment 0.
    const float halfHeight = Mathf::Max(height * Mathf::Abs(AxisComponent(scale, direction)) * 0.5F, scaledRadius);
    halfSegment = halfHeight - scaledRadius;
}

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float lengthSq = ab.sqrMagnitude();
    // A capsule that has shrunk to a sphere has both ends in one place, and dividing by its length
    // would give NaN.
    if (lengthSq <= 0.0F) {
        return a;
    }
    const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / lengthSq);
    return a + ab * t;
}

// After Ericson, Real-Time Collision Detection, 5.1.5.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Finds which region of the triangle the point projects into, trying corners and edges before
    // the interior. The d values are projections of the point, seen from each corner, onto the
    // edges ab and ac.
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = p - a;
    const float d1 = Vector3::Dot(ab, ap);
    const float d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0F && d2 <= 0.0F) {
        return a;
    }
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp);
    const float d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0F && d4 <= d3) {
        return b;
    }
    // vc is the unnormalised weight of corner c; at zero or below, the projection lies on or
    // beyond edge ab.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0F && d1 >= 0.0F && d3 <= 0.0F) {
        // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge.
        // For a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and point (1, -2, 0), d1 is 4 and d3 is -12,
        // giving 0.25 and the point (1, 0, 0).
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp);
    const float d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0F && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0F && d2 >= 0.0F && d6 <= 0.0F) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0F && (d4 - d3) >= 0.0F && (d5 - d6) >= 0.0F) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // Past all the edge tests the projection is inside, and dividing by the sum makes the three
    // weights add up to one.
    const float denom = 1.0F / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Bounds ShapeBounds(const WorldShape& shape, const Bounds& meshBounds) {
    Bounds result;
    switch (shape.type) {
    case ColliderType::Sphere:
        result.center = shape.center;
        result.extents = Vector3::one * shape.radius;
        break;
    case ColliderType::Box:
        result.center = shape.center;
        result.extents = RotatedExtents(shape.rotation, shape.halfExtents);
        break;
    case ColliderType::Capsule:
        result.center = shape.center;
        // The segment's reach along each world axis plus the radius: an upright capsule with half
        // segment 1 and radius 0.5 has extents (0.5, 1.5, 0.5).
        result.extents = Abs(shape.axis) * shape.halfSegment + Vector3::one * shape.radius;
        break;
    case ColliderType::Mesh:
        // Boxes the turned local box instead of the vertices, which is cheap but can be looser
        // than the mesh itself.
        result.center = MeshVertex(shape, meshBounds.center);
        result.extents = RotatedExtents(shape.rotation, Vector3::Scale(meshBounds.extents, Abs(shape.scale)));
        break;
    }
    return result;
}

Vector3 ShapeClosestPoint(const WorldShape& shape, const Vector3& position) {
    switch (shape.type) {
    case ColliderType::Sphere: {
        const Vector3 d = position - shape.center;
        const float distance = d.magnitude();
        // The division is reached only when distance exceeds the non-negative radius, so it is not
        // by zero.
        return distance <= shape.radius ? position : shape.center + d * (shape.radius / distance);
    }
    case ColliderType::Box: {
        const Quaternion inverse = Quaternion::Inverse(shape.rotation);
        const Vector3 local = inverse * (position - shape.center);
        const Vector3& he = shape.halfExtents;
        // Returns the caller's own value, free of the rounding that a trip into the box's frame
        // and back would add.
        if (Mathf::Abs(local.x) <= he.x && Mathf::Abs(local.y) <= he.y && Mathf::Abs(local.z) <= he.z) {
            return position;
        }
        const Vector3 clamped{Mathf::Clamp(local.x, -he.x, he.x), Mathf::Clamp(local.y, -he.y, he.y),
                              Mathf::Clamp(local.z, -he.z, he.z)};
        return shape.center + shape.rotation * clamped;
    }
    case ColliderType::Capsule: {
        // Once the nearest point on the segment is known, the rest is the sphere case centred
        // there.
        const Vector3 q = ClosestPointOnSegment(shape.SegmentA(), shape.SegmentB(), position);
        const Vector3 d = position - q;
        const float distance = d.magnitude();
        return distance <= shape.radius ? position : q + d * (shape.radius / distance);
    }
    case ColliderType::Mesh: {
        if (!shape.mesh || shape.mesh->triangles.empty()) {
            return shape.center;
        }
        const std::vector<Vector3>& vertices = shape.mesh->vertices;
        const std::vector<int>& triangles = shape.mesh->triangles;
        // A convex mesh counts as containing the position until some face has it strictly in
        // front. The loop still runs to the end, since the nearest point needs every triangle.
        bool inside = shape.convex;
        Vector3 best = shape.center;
        float bestSq = Mathf::Infinity;
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const Vector3 a = MeshVertex(shape, vertices[static_cast<std::size_t>(triangles[i])]);
            const Vector3 b = MeshVertex(shape, vertices[static_cast<std::size_t>(triangles[i + 1])]);
            const Vector3 c = MeshVertex(shape, vertices[static_cast<std::size_t>(triangles[i + 2])]);
            if (inside && Vector3::Dot(position - a, Vector3::Cross(b - a, c - a)) > 0.0F) {
                inside = false; // in front of a face: outside the hull
            }
            const Vector3 q = ClosestPointOnTriangle(position, a, b, c);
            const float sq = (q - position).sqrMagnitude();
            if (sq < bestSq) {
                bestSq = sq;
                best = q;
            }
        }
        return inside ? position : best;
    }
    }
    return position;
}

bool RayShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              float& distance, Vector3& normal) {
    float t = 0.0F;
    switch (shape.type) {
    case ColliderType::Sphere:
        if (!RaySphere(shape.center, shape.radius, origin, direction, t) || t > maxDistance) {
            return false;
        }
        normal = ((origin + direction * t) - shape.center).normalized();
        break;
    case ColliderType::Box: {
        const Quaternion inverse = Quaternion::Inverse(shape.rotation);
        const Vector3 o = inverse * (origin - shape.center);
        // Rotation keeps lengths, so distances found in the box's frame are world distances too.
        const Vector3 d = inverse * direction;
        const float he[3] = {shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z};
        const float os[3] = {o.x, o.y, o.z};
        const float ds[3] = {d.x, d.y, d.z};
        // Intersects the ray with three pairs of parallel planes, keeping the latest entry and the
        // earliest exit. Half extents of 1, origin (-3, 0, 0) and direction (1, 0, 0) give entry
        // 2, exit 4 and normal (-1, 0, 0).
        float tNear = -Mathf::Infinity;
        float tFar = Mathf::Infinity;
        int axis = -1;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            if (Mathf::Abs(os[i]) > he[i]) {
                inside = false;
            }
            // A ray parallel to this pair of planes misses if it starts outside them; otherwise
            // they set no limit, and the division is skipped.
            if (Mathf::Abs(ds[i]) < 1e-12F) {
                if (Mathf::Abs(os[i]) > he[i]) {
                    return false;
                }
                continue;
            }
            float t1 = (-he[i] - os[i]) / ds[i];
            float t2 = (he[i] - os[i]) / ds[i];
            if (t1 > t2) {
                std::swap(t1, t2);
            }
            // Remembers which axis was entered last, because the face struck, and so the normal,
            // belongs to it.
            if (t1 > tNear) {
                tNear = t1;
                axis = i;
            }
            tFar = Mathf::Min(tFar, t2);
            if (tNear > tFar) {
                return false;
            }
        }
        if (inside || axis < 0 || tNear < 0.0F || tNear > maxDistance) {
            return false;
        }
        t = tNear;
        Vector3 n;
        // The normal points against the ray: moving towards positive x strikes the negative x
        // face.
        const float sign = ds[axis] > 0.0F ? -1.0F : 1.0F;
        (axis == 0 ? n.x : (axis == 1 ? n.y : n.z)) = sign;
        normal = shape.rotation * n;
        break;
    }
    case ColliderType::Capsule: {
        const Vector3 a = shape.SegmentA();
        const Vector3 b = shape.SegmentB();
        if ((ClosestPointOnSegment(a, b, origin) - origin).sqrMagnitude() < shape.radius * shape.radius) {
            return false;
        }
        float best = Mathf::Infinity;
        float candidate = 0.0F;
        if (RaySphere(a, shape.radius, origin, direction, candidate)) {
            best = candidate;
        }
        if (RaySphere(b, shape.radius, origin, direction, candidate)) {
            best = Mathf::Min(best, candidate);
        }
        const Vector3& u = shape.axis;
        const Vector3 oa = origin - a;
        // Removing the part along the axis reduces the capsule's side to a circle in the plane
        // across it.
        const Vector3 dPerp = direction - u * Vector3::Dot(direction, u);
        const Vector3 oPerp = oa - u * Vector3::Dot(oa, u);
        const float qa = dPerp.sqrMagnitude();
        // A ray along the axis cannot enter through the side, only through the end spheres, and
        // would make the divisor below nearly zero.
        if (qa > 1e-12F) {
            const float qb = 2.0F * Vector3::Dot(dPerp, oPerp);
            const float qc = oPerp.sqrMagnitude() - shape.radius * shape.radius;
            const float disc = qb * qb - 4.0F * qa * qc;
            if (disc >= 0.0F) {
                candidate = (-qb - std::sqrt(disc)) / (2.0F * qa);
                // Measured from end A, so the straight side spans 0 to twice halfSegment; hits
                // beyond that belong to the end spheres.
                const float along = Vector3::Dot(oa + direction * candidate, u);
                if (candidate >= 0.0F && along >= 0.0F && along <= 2.0F * shape.halfSegment) {
                    best = Mathf::Min(best, candidate);
                }
            }
        }
        if (best > maxDistance) {
            return false;
        }
        t = best;
        const Vector3 point = origin + direction * t;
        // Pointing away from the nearest point on the segment gives the right normal on the side
        // and on both caps.
        normal = (point - ClosestPointOnSegment(a, b, point)).normalized();
        break;
    }
    case ColliderType::Mesh:
        return false;
    }
    distance = t;
    return true;
}

} // namespace Engine::Detail
