#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders: as the world's queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction : std::uint8_t {
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};

// What a ray or shape cast met. The collider is held by handle: a stored hit reads null once the collider
// is destroyed, and its object, body, transform and tag with it.
struct RaycastHit {
    // Where the cast touched the collider (the zero vector for a collider the shape overlapped at the start
    // of an all-hits cast), the surface normal there (opposite to the cast for an initial overlap), and how
    // far along the cast that was.
    Vector3 point;
    Vector3 normal;
    float distance = 0.0F;

    RaycastHit() = default;
    RaycastHit(const Vector3& point, const Vector3& normal, float distance, Collider* collider);

    Collider* collider() const { return _collider.Get(); }
    // The body the collider is attached to, if any.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
    GameObject* gameObject() const;
    bool CompareTag(std::string_view tag) const;

private:
    Ref<Collider> _collider;
};

} // namespace Engine
