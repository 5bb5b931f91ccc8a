/*
 * Keeps the point, normal and distance of a hit by value, and looks up everything else through the
 * collider at each call, so a hit whose collider reference gives null answers null or false.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Engine {

RaycastHit::RaycastHit(const Vector3& point_, const Vector3& normal_, float distance_, Collider* collider)
    : point(point_), normal(normal_), distance(distance_), _collider(collider) {}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* collider = _collider.Get();
    // Passes on whatever the collider answers, so a null here does not by itself mean the hit has
    // no collider.
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* collider = _collider.Get();
    return collider ? &collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Collider* collider = _collider.Get();
    return collider ? &collider->gameObject() : nullptr;
}

bool RaycastHit::CompareTag(std::string_view tag) const {
    Collider* collider = _collider.Get();
    // Without a collider no tag matches, not even an empty one.
    return collider && collider->CompareTag(tag);
}

} // namespace Engine
