/*
 * Keeps a collider's parameters valid and turns them into the world-space shape that queries work
 * on. Setters check their input first, store it second and finish in ShapeChanged, which passes
 * the news on only while the collider holds a record. Refused input is logged and leaves the old
 * values standing. Bounds and nearest points are computed on demand through MakeWorldShape, so
 * they follow the transform without any cached world shape.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>
#include <utility>

namespace Engine {
namespace {

// NaN and infinities fail the first test; zero passes, so flat boxes and zero radii are accepted.
bool ValidLength(float value) {
    return std::isfinite(value) && value >= 0.0F;
}

bool Refuse(const Collider& collider, const char* what) {
    Log::Error(std::string("Collider of '") + collider.name() + "': " + what);
    return false;
}

} // namespace

Collider::~Collider() {
    // The subclass part is already gone at this point, but the shape parameters are members of
    // this base class and can still be read.
    if (_record) {
        Detail::ColliderDisabled(*this);
    }
}

void Collider::setIsTrigger(bool value) {
    // Setting the value it already has is a no-op and does not mark the collider as changed.
    if (_isTrigger != value) {
        _isTrigger = value;
        ShapeChanged();
    }
}

void Collider::setExcludeLayers(int mask) {
    if (_excludeLayers != mask) {
        _excludeLayers = mask;
        ShapeChanged();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    return Detail::ShapeBounds(MakeWorldShape(), _meshBounds);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return Detail::ShapeClosestPoint(MakeWorldShape(), position);
}

void Collider::OnEnable() {
    Detail::ColliderEnabled(*this);
}

void Collider::OnDisable() {
    Detail::ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    Detail::ColliderDestroyed(*this);
}

void Collider::ShapeChanged() {
    if (_record) {
        Detail::ColliderChanged(*this);
    }
}

// Fills in only the fields its type uses and leaves the others at their defaults, so readers must
// look at shape.type first.
Detail::WorldShape Collider::MakeWorldShape() const {
    const Transform& t = transform();
    Detail::WorldShape shape;
    shape.type = _type;
    shape.rotation = t.rotation();
    shape.scale = t.lossyScale();
    const Vector3 origin = t.position();
    // The local centre is scaled, then rotated, then moved: centre (1, 0, 0) under scale (2, 1, 1)
    // on an unrotated object at (5, 0, 0) lands at (7, 0, 0). A mesh has no separate centre, as
    // its vertices carry their own offsets.
    shape.center =
        _type == ColliderType::Mesh ? origin : origin + shape.rotation * Vector3::Scale(_center, shape.scale);
    switch (_type) {
    case ColliderType::Sphere:
        shape.radius = Detail::ScaledSphereRadius(_radius, shape.scale);
        break;
    case ColliderType::Box:
        shape.halfExtents = Detail::ScaledBoxHalfExtents(_size, shape.scale);
        break;
    case ColliderType::Capsule:
        Detail::ScaledCapsule(_radius, _height, _direction, shape.scale, shape.radius, shape.halfSegment);
        // Only the rotation is applied, so the axis keeps unit length; scale has already gone into
        // radius and halfSegment.
        shape.axis =
            shape.rotation * (_direction == 0 ? Vector3::right : (_direction == 1 ? Vector3::up : Vector3::forward));
        break;
    case ColliderType::Mesh:
        // A plain pointer that does not share ownership: the shape must not outlive the collider's
        // hold on this mesh.
        shape.mesh = _mesh.get();
        shape.convex = _convex;
        break;
    }
    return shape;
}

void SphereCollider::setCenter(const Vector3& value) {
    if (!Detail::IsFinite(value)) {
        Refuse(*this, "the centre must be finite");
        return;
    }
    _center = value;
    ShapeChanged();
}

void SphereCollider::setRadius(float value) {
    if (!ValidLength(value)) {
        Refuse(*this, "the radius must be finite and not negative");
        return;
    }
    _radius = value;
    ShapeChanged();
}

void BoxCollider::setCenter(const Vector3& value) {
    if (!Detail::IsFinite(value)) {
        Refuse(*this, "the centre must be finite");
        return;
    }
    _center = value;
    ShapeChanged();
}

void BoxCollider::setSize(const Vector3& value) {
    if (!ValidLength(value.x) || !ValidLength(value.y) || !ValidLength(value.z)) {
        Refuse(*this, "the size must be finite and not negative");
        return;
    }
    _size = value;
    ShapeChanged();
}

void CapsuleCollider::setCenter(const Vector3& value) {
    if (!Detail::IsFinite(value)) {
        Refuse(*this, "the centre must be finite");
        return;
    }
    _center = value;
    ShapeChanged();
}

void CapsuleCollider::setRadius(float value) {
    if (!ValidLength(value)) {
        Refuse(*this, "the radius must be finite and not negative");
        return;
    }
    _radius = value;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float value) {
    // A height below twice the radius is accepted here, and ScaledCapsule evens it out.
    if (!ValidLength(value)) {
        Refuse(*this, "the height must be finite and not negative");
        return;
    }
    _height = value;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int value) {
    // ScaledCapsule derives the two other axes from this number, so it has to stay within 0 to 2.
    if (value < 0 || value > 2) {
        Refuse(*this, "the direction must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    _direction = value;
    ShapeChanged();
}

// Checks the whole mesh before touching any member, so a refusal leaves the old mesh and its
// bounds in place as a matching pair. A null mesh is accepted and resets the bounds.
void MeshCollider::setSharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    Bounds bounds;
    if (mesh) {
        const std::size_t vertexCount = mesh->vertices.size();
        if (mesh->triangles.size() % 3 != 0) {
            Refuse(*this, "the mesh's triangle list is not whole triangles");
            return;
        }
        for (int index : mesh->triangles) {
            // The geometry code indexes the vertices without checks of its own and depends on this
            // one.
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
                Refuse(*this, "the mesh's triangles name a vertex it does not have");
                return;
            }
        }
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const Vector3& v = mesh->vertices[i];
            if (!Detail::IsFinite(v)) {
                Refuse(*this, "the mesh has a vertex that is not finite");
                return;
            }
            // The first vertex starts the box at zero size, so the box covers the vertices and
            // nothing else: x values 4 and 6 give centre 5 and extent 1.
            if (i == 0) {
                bounds = Bounds(v, Vector3::zero);
            } else {
                bounds.Encapsulate(v);
            }
        }
    }
    _mesh = std::move(mesh);
    _meshBounds = bounds;
    ShapeChanged();
}

void MeshCollider::setConvex(bool value) {
    if (_convex != value) {
        _convex = value;
        ShapeChanged();
    }
}

} // namespace Engine
