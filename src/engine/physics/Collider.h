#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderSurface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Rigidbody;

namespace Detail {
struct ColliderRecord;
class PhysicsWorldImpl;
struct WorldShape;
} // namespace Detail

// Triangles for a mesh collider, in the object's local space: three vertex indices per triangle, wound
// clockwise as seen from the triangle's front (the side rays hit).
struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

enum class ColliderType : std::uint8_t { Sphere = 0, Box = 1, Capsule = 2, Mesh = 3 };

// A shape on a game object that takes part in physics. It follows its object's Transform (position,
// rotation and scale). Attached to the nearest Rigidbody at or above its object, a solid collider is part
// of that body; otherwise it is static. A trigger never pushes anything: it reports overlaps (see
// PhysicsCallbacks.h). Its layer is its object's layer.
//
// A collider joins the PhysicsWorld that is current when it is enabled and leaves it when disabled,
// deactivated or destroyed. Changes to the size, the trigger flag, the layers and the transform take
// effect at the next physics step or query.
class Collider : public Behaviour {
public:
    ~Collider() override;

    ColliderType type() const { return _type; }
    bool isTrigger() const { return _isTrigger; }
    void setIsTrigger(bool value);
    // The layers (a mask) whose colliders this one has no trigger reports with (either of the two may be the
    // trigger), on top of the layer matrix; a pair that touches when it is set reports its exit. Contacts
    // between solids ignore it. Empty by default.
    int excludeLayers() const { return _excludeLayers; }
    void setExcludeLayers(int mask);
    // The nearest active Rigidbody at or above the collider's object; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The world-space axis-aligned box around the collider, from its object's current transform.
    Bounds bounds() const;
    // The point of the collider nearest to the position: the position itself when it lies inside. A
    // non-convex mesh has no inside: its nearest surface point is returned.
    Vector3 ClosestPoint(const Vector3& position) const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

protected:
    explicit Collider(ColliderType type) : _type(type) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Size, centre or mesh changed.
    void ShapeChanged();

    // The parameters of every kind of shape live here; each subclass exposes its own.
    Vector3 _center;
    float _radius = 0.5F;
    float _height = 2.0F;
    int _direction = 1;
    Vector3 _size{1.0F, 1.0F, 1.0F};
    std::shared_ptr<const PhysicsMesh> _mesh;
    Bounds _meshBounds;
    bool _convex = false;

private:
    friend class Detail::PhysicsWorldImpl;
    friend void Detail::AppendColliderSurface(const Collider& collider, std::vector<Vector3>& vertices,
                                              std::vector<int>& triangles);

    // The shape as it stands in the world now, from the object's transform.
    Detail::WorldShape MakeWorldShape() const;

    ColliderType _type;
    bool _isTrigger = false;
    int _excludeLayers = 0;
    Detail::ColliderRecord* _record = nullptr;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderType::Sphere) {}

    // In the object's local space; the radius scales with the largest axis of the object's scale.
    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& value);
    float radius() const { return _radius; }
    // Negative or non-finite radii are refused (logged).
    void setRadius(float value);
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderType::Box) {}

    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& value);
    const Vector3& size() const { return _size; }
    // Negative or non-finite sizes are refused (logged).
    void setSize(const Vector3& value);
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderType::Capsule) {}

    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& value);
    float radius() const { return _radius; }
    void setRadius(float value);
    // Total height, caps included; a height below twice the radius gives a sphere.
    float height() const { return _height; }
    void setHeight(float value);
    // The axis the capsule runs along in local space: 0 x, 1 y (the default), 2 z; others are refused.
    int direction() const { return _direction; }
    void setDirection(int value);
};

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderType::Mesh) {}

    const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return _mesh; }
    // A mesh whose triangle list is not whole triangles or names a vertex it does not have is refused
    // (logged; the collider keeps its mesh). An empty mesh (or none) collides with nothing.
    void setSharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
    // A convex collider is the convex hull of the vertices: the only kind of mesh a body can carry. A
    // non-convex mesh attached to a body takes no part in the body (logged) and acts as a static collider
    // that follows its transform.
    bool convex() const { return _convex; }
    void setConvex(bool value);
};

} // namespace Engine
