/*
 * Appends a collider's surface, as world-space triangles, to vertex and index lists the caller
 * owns. Whatever the lists already hold is kept: new indices are offset by the vertex count found
 * on entry, so several colliders can share one pair of lists. AppendColliderSurface places the
 * shape and picks a builder by type. Box winding comes from a fixed table, round shapes are
 * corrected afterwards by FaceOutwards, and meshes keep their own winding unless the scale mirrors
 * them.
 */
#include "engine/physics/ColliderSurface.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"

#include <cmath>
#include <utility>

namespace Engine::Detail {
namespace {

// Turns the triangles from `first` on so that they face away from a point inside the (convex) shape.
void FaceOutwards(const Vector3& inside, const std::vector<Vector3>& vertices, std::vector<int>& triangles,
                  std::size_t first) {
    // Starting at `first` leaves earlier surfaces alone, as the inside point means nothing to
    // them.
    for (std::size_t i = first; i + 2 < triangles.size(); i += 3) {
        const Vector3& a = vertices[static_cast<std::size_t>(triangles[i])];
        const Vector3& b = vertices[static_cast<std::size_t>(triangles[i + 1])];
        const Vector3& c = vertices[static_cast<std::size_t>(triangles[i + 2])];
        // A normal that points back towards the inside point marks a triangle wound the wrong way;
        // swapping two indices reverses it without moving a vertex.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) / 3.0F - inside) < 0.0F) {
            std::swap(triangles[i + 1], triangles[i + 2]);
        }
    }
}

// A sphere (halfSegment 0) or a capsule along the axis: rings of latitude, each a polygon drawn round its
// circle so that the polyhedron encloses the round shape.
void AppendRoundSurface(const Vector3& center, const Vector3& axis, float radius, float halfSegment,
                        std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    constexpr int Segments = 12;
    constexpr int Rings = 3; // per half, the equator included
    const Vector3 a = axis.normalized();
    // The helper vector must not be parallel to the axis, or the cross product would be zero and
    // have no direction. A nearly vertical axis, such as the one spheres pass in, therefore uses
    // right instead of up.
    const Vector3 u = Vector3::Cross(a, Mathf::Abs(a.y) < 0.9F ? Vector3::up : Vector3::right).normalized();
    const Vector3 v = Vector3::Cross(a, u);
    // A polygon with its corners on a circle cuts inside it between them: with 12 sides, the
    // middle of a side is at about 0.966 of the radius. The first division makes up for that.
    const float grow = 1.0F / std::cos(Mathf::PI / Segments) / std::cos(Mathf::PI / (4 * Rings));

    const int base = static_cast<int>(vertices.size());
    const std::size_t firstTriangle = triangles.size();
    vertices.push_back(center + a * (halfSegment + radius * grow));
    std::vector<int> rings; // first vertex of each ring, top to bottom
    for (int half : {1, -1}) {
        for (int k = 1; k <= Rings; ++k) {
            // Counts 1, 2, 3 in the upper half and 3, 2, 1 in the lower, so the rings run from top
            // to bottom and neighbours in the list can be joined.
            const int step = half > 0 ? k : Rings + 1 - k;
            // Without a segment both equators coincide. A sphere thus has 5 rings and 62 vertices,
            // while a capsule has 6 rings and 74, its two equators joined by the straight side.
            if (half < 0 && step == Rings && halfSegment <= 0.0F) {
                continue; // a sphere's equator once
            }
            // The angle is measured from the pole in steps of 30 degrees, so step 3 is the
            // equator.
            const float latitude = static_cast<float>(step) * Mathf::PI / (2 * Rings);
            const Vector3 middle =
                center + a * (static_cast<float>(half) * (halfSegment + std::cos(latitude) * radius));
            rings.push_back(static_cast<int>(vertices.size()) - base);
            for (int s = 0; s < Segments; ++s) {
                const float angle = static_cast<float>(s) * 2.0F * Mathf::PI / Segments;
                vertices.push_back(middle +
                                   (u * std::cos(angle) + v * std::sin(angle)) * (std::sin(latitude) * radius * grow));
            }
        }
    }
    vertices.push_back(center - a * (halfSegment + radius * grow));
    const int bottom = static_cast<int>(vertices.size()) - 1 - base;
    // The remainder wraps the last segment round to the first vertex of the ring; ring starts are
    // stored relative to base, which is added here.
    const auto at = [&](int ring, int s) { return base + rings[static_cast<std::size_t>(ring)] + s % Segments; };
    // Each segment gets one triangle at the top pole, two per band between rings and one at the
    // bottom: 120 in all for a sphere, 144 for a capsule.
    for (int s = 0; s < Segments; ++s) {
        triangles.insert(triangles.end(), {base, at(0, s), at(0, s + 1)});
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            const int i = static_cast<int>(r);
            triangles.insert(triangles.end(), {at(i, s), at(i + 1, s), at(i + 1, s + 1)});
            triangles.insert(triangles.end(), {at(i, s), at(i + 1, s + 1), at(i, s + 1)});
        }
        const int last = static_cast<int>(rings.size()) - 1;
        triangles.insert(triangles.end(), {base + bottom, at(last, s + 1), at(last, s)});
    }
    FaceOutwards(center, vertices, triangles, firstTriangle);
}

} // namespace

void AppendBoxSurface(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                      std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    // Two triangles per face, indexing the corners in the order the loop below creates them, so
    // the table and the corner signs must change together.
    static const int faces[] = {0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i == 1 || i == 2 || i == 5 || i == 6) ? 1.0F : -1.0F,
                             (i == 2 || i == 3 || i == 6 || i == 7) ? 1.0F : -1.0F, i >= 4 ? 1.0F : -1.0F};
        vertices.push_back(center + rotation * Vector3::Scale(corner, halfExtents));
    }
    for (int index : faces) {
        triangles.push_back(base + index);
    }
}

void AppendColliderSurface(const Collider& collider, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    const WorldShape shape = collider.MakeWorldShape();
    switch (shape.type) {
    case ColliderType::Box:
        AppendBoxSurface(shape.center, shape.halfExtents, shape.rotation, vertices, triangles);
        break;
    case ColliderType::Sphere:
        // A zero radius adds nothing to either list.
        if (shape.radius > 0.0F) {
            AppendRoundSurface(shape.center, Vector3::up, shape.radius, 0.0F, vertices, triangles);
        }
        break;
    case ColliderType::Capsule:
        if (shape.radius > 0.0F) {
            AppendRoundSurface(shape.center, shape.axis, shape.radius, shape.halfSegment, vertices, triangles);
        }
        break;
    case ColliderType::Mesh: {
        if (!shape.mesh) {
            break;
        }
        const int base = static_cast<int>(vertices.size());
        // Copies all the vertices in order, used or not, so that the mesh's indices stay right
        // after adding base.
        for (const Vector3& vertex : shape.mesh->vertices) {
            vertices.push_back(shape.center + shape.rotation * Vector3::Scale(shape.scale, vertex));
        }
        // A mirroring scale turns the faces inside out: the winding is turned back.
        const bool mirrored = shape.scale.x * shape.scale.y * shape.scale.z < 0.0F;
        const std::vector<int>& mesh = shape.mesh->triangles;
        for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
            // Scale (-1, 1, 1) has a negative product and swaps the last two indices; (-1, -1, 1)
            // amounts to a half turn and keeps the order.
            triangles.insert(triangles.end(), {base + mesh[i], base + mesh[mirrored ? i + 2 : i + 1],
                                               base + mesh[mirrored ? i + 1 : i + 2]});
        }
        break;
    }
    }
}

} // namespace Engine::Detail
