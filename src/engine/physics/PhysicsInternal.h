#pragma once

// Internal to engine/physics: what the components tell the world they belong to. Defined with the world,
// the only place that knows the physics library.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
class Rigidbody;
} // namespace Engine

namespace Engine::Detail {

void ColliderEnabled(Collider& collider);
void ColliderDisabled(Collider& collider);
void ColliderDestroyed(Collider& collider);
// The trigger flag, size, centre, direction, mesh or convexity changed.
void ColliderChanged(Collider& collider);

void BodyEnabled(Rigidbody& body);
void BodyDisabled(Rigidbody& body);
// Mass, drag, gravity, kinematic, constraints or sleep threshold changed.
void BodyChanged(Rigidbody& body);
// False (and nothing read) while the body is in no world.
bool BodyVelocity(const Rigidbody& body, bool angular, Vector3& value);
bool SetBodyVelocity(Rigidbody& body, bool angular, const Vector3& value);
bool BodyPose(const Rigidbody& body, Vector3& position, Quaternion& rotation);
bool TeleportBody(Rigidbody& body, const Vector3& position, const Quaternion& rotation);
bool BodySleeping(const Rigidbody& body, bool& sleeping);
bool SetBodySleeping(Rigidbody& body, bool sleeping);

} // namespace Engine::Detail
