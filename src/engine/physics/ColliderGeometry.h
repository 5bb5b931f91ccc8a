#pragma once

// Internal to engine/physics: a collider's shape placed in the world, and the exact geometry on it that
// queries and the collider's own accessors share.

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine::Detail {

struct WorldShape {
    ColliderType type = ColliderType::Sphere;
    Vector3 center;      // world position of the shape's centre (the object's origin for a mesh)
    Quaternion rotation; // the object's world rotation
    Vector3 scale;       // the object's lossy scale (meshes apply it to their vertices)
    float radius = 0.0F; // sphere, capsule
    Vector3 halfExtents; // box
    Vector3 axis;        // capsule: unit world direction of its segment
    float halfSegment = 0.0F;
    const PhysicsMesh* mesh = nullptr;
    bool convex = false;

    Vector3 SegmentA() const { return center - axis * halfSegment; }
    Vector3 SegmentB() const { return center + axis * halfSegment; }
};

// The local size of a shape under a scale (what the physics library's shape is built with).
float ScaledSphereRadius(float radius, const Vector3& scale);
Vector3 ScaledBoxHalfExtents(const Vector3& size, const Vector3& scale);
// Radius and half segment length of a capsule along local axis `direction`.
void ScaledCapsule(float radius, float height, int direction, const Vector3& scale, float& scaledRadius,
                   float& halfSegment);

bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);

Bounds ShapeBounds(const WorldShape& shape, const Bounds& meshBounds);
// The position itself when inside the shape (non-convex meshes have no inside), else the nearest point.
Vector3 ShapeClosestPoint(const WorldShape& shape, const Vector3& position);
// Ray against a sphere, box or capsule (not a mesh): the distance along the unit direction to where the
// ray enters, within maxDistance. A ray that starts inside misses.
bool RayShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              float& distance, Vector3& normal);
Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

} // namespace Engine::Detail
