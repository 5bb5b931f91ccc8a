#pragma once

// Colliders' surfaces as triangles in world space, for what is laid out from the physics scene (the navigation
// mesh). Triangles are wound clockwise seen from outside, as mesh colliders' are.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {

class Collider;

namespace Detail {

// The collider's shape as its object's transform places it now (see Collider::bounds): boxes and meshes
// exactly, spheres and capsules as polyhedra that enclose them.
void AppendColliderSurface(const Collider& collider, std::vector<Vector3>& vertices, std::vector<int>& triangles);
void AppendBoxSurface(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                      std::vector<Vector3>& vertices, std::vector<int>& triangles);

} // namespace Detail
} // namespace Engine
