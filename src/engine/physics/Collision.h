#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// One point of a contact. The normal points away from the other collider, towards the collider receiving
// the report; separation is negative while the two overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0F;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact report, as seen from one of the two colliders. Its pointers are valid during the callback
// that receives it; keep a Ref to hold on to anything longer.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the body the other collider is attached to, if any
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts; // empty in exit reports

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

} // namespace Engine
