/*
 * Carries the component side of a simulated body: it checks what callers ask, then hands it to the
 * physics world through the Detail functions or stores it for the next step. Velocities and poses
 * are read from the world first, with the component's own velocity fields or its Transform as the
 * fallback when the world has no answer. Forces, torques and moves only pile up in fields and
 * raise _requested, so they show in the velocity or pose after a step, not at once. Numeric,
 * vector and quaternion input that is not finite is logged and dropped before any state changes.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"

#include <cmath>
#include <string>

namespace Engine {
namespace {

// True when the two share at least one bit, so a combined flag such as FreezePosition would match
// if just one of its axes were frozen. With FreezePositionY | FreezeRotationX (4 + 16 = 20),
// FreezePositionY gives 20 & 4 = 4, true, and FreezePositionX gives 20 & 2 = 0, false.
bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// Adds a request to the sum its mode is applied from at the next step.
void Accumulate(ForceMode mode, const Vector3& value, Vector3& force, Vector3& acceleration, Vector3& impulse,
                Vector3& velocityChange) {
    // Each mode has its own sum because step length and mass enter differently; requests of one
    // mode add up, so two forces of 10 leave 20.
    switch (mode) {
    case ForceMode::Force:
        force += value;
        break;
    case ForceMode::Acceleration:
        acceleration += value;
        break;
    case ForceMode::Impulse:
        impulse += value;
        break;
    case ForceMode::VelocityChange:
        velocityChange += value;
        break;
    }
}

} // namespace

Rigidbody::~Rigidbody() {
    // A body that still has its record must be taken out of the world here, before the component's
    // memory goes away.
    if (_record) {
        Detail::BodyDisabled(*this);
    }
}

Vector3 Rigidbody::velocity() const {
    Vector3 value;
    // The flag picks the angular (true) or linear (false) velocity; the field answers only when
    // the world reports none.
    return Detail::BodyVelocity(*this, false, value) ? value : _velocity;
}

void Rigidbody::setVelocity(const Vector3& value) {
    // Checked before the frozen axes are cleared, so a NaN is refused even along an axis that
    // would be dropped.
    if (!Detail::IsFinite(value)) {
        Log::Error("Rigidbody of '" + name() + "': the velocity must be finite");
        return;
    }
    // Uses the constraints in force at this call: with FreezePositionY set, (1, 5, 0) becomes (1,
    // 0, 0).
    Vector3 v = value;
    if (Has(_constraints, RigidbodyConstraints::FreezePositionX)) {
        v.x = 0.0F;
    }
    if (Has(_constraints, RigidbodyConstraints::FreezePositionY)) {
        v.y = 0.0F;
    }
    if (Has(_constraints, RigidbodyConstraints::FreezePositionZ)) {
        v.z = 0.0F;
    }
    // The field is written only when the world did not take the value, which keeps one owner for
    // the velocity at a time.
    if (!Detail::SetBodyVelocity(*this, false, v)) {
        _velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    Vector3 value;
    return Detail::BodyVelocity(*this, true, value) ? value : _angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& value) {
    if (!Detail::IsFinite(value)) {
        Log::Error("Rigidbody of '" + name() + "': the angular velocity must be finite");
        return;
    }
    Vector3 w = value;
    if (Has(_constraints, RigidbodyConstraints::FreezeRotationX)) {
        w.x = 0.0F;
    }
    if (Has(_constraints, RigidbodyConstraints::FreezeRotationY)) {
        w.y = 0.0F;
    }
    if (Has(_constraints, RigidbodyConstraints::FreezeRotationZ)) {
        w.z = 0.0F;
    }
    if (!Detail::SetBodyVelocity(*this, true, w)) {
        _angularVelocity = w;
    }
}

void Rigidbody::setMass(float value) {
    // Both tests are needed: NaN and positive infinity pass the comparison with zero.
    if (!std::isfinite(value) || value <= 0.0F) {
        Log::Error("Rigidbody of '" + name() + "': the mass must be positive and finite; got " + std::to_string(value));
        return;
    }
    _mass = value;
    Detail::BodyChanged(*this);
}

void Rigidbody::setDrag(float value) {
    if (!std::isfinite(value) || value < 0.0F) {
        Log::Error("Rigidbody of '" + name() + "': the drag must be finite and not negative");
        return;
    }
    // Stored without BodyChanged, unlike the mass.
    _drag = value;
}

void Rigidbody::setAngularDrag(float value) {
    if (!std::isfinite(value) || value < 0.0F) {
        Log::Error("Rigidbody of '" + name() + "': the angular drag must be finite and not negative");
        return;
    }
    _angularDrag = value;
}

void Rigidbody::setUseGravity(bool value) {
    // An unchanged value returns without notifying the world, so setting it repeatedly costs
    // nothing more.
    if (_useGravity != value) {
        _useGravity = value;
        Detail::BodyChanged(*this);
    }
}

void Rigidbody::setIsKinematic(bool value) {
    if (_isKinematic != value) {
        _isKinematic = value;
        Detail::BodyChanged(*this);
    }
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
    if (_constraints != value) {
        _constraints = value;
        Detail::BodyChanged(*this);
    }
}

void Rigidbody::setSleepThreshold(float value) {
    if (!std::isfinite(value) || value < 0.0F) {
        Log::Error("Rigidbody of '" + name() + "': the sleep threshold must be finite and not negative");
        return;
    }
    _sleepThreshold = value;
    Detail::BodyChanged(*this);
}

Vector3 Rigidbody::position() const {
    Vector3 p;
    Quaternion r;
    return Detail::BodyPose(*this, p, r) ? p : transform().position();
}

void Rigidbody::setPosition(const Vector3& value) {
    if (!Detail::IsFinite(value)) {
        Log::Error("Rigidbody of '" + name() + "': the position must be finite");
        return;
    }
    transform().setPosition(value);
    // The pose is read back from the Transform after the write, so the body and the Transform
    // agree and the rotation is carried along unchanged.
    Detail::TeleportBody(*this, transform().position(), transform().rotation());
}

Quaternion Rigidbody::rotation() const {
    Vector3 p;
    Quaternion r;
    return Detail::BodyPose(*this, p, r) ? r : transform().rotation();
}

void Rigidbody::setRotation(const Quaternion& value) {
    if (!Detail::IsFinite(value)) {
        Log::Error("Rigidbody of '" + name() + "': the rotation must be finite");
        return;
    }
    transform().setRotation(value);
    Detail::TeleportBody(*this, transform().position(), transform().rotation());
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Detail::IsFinite(position)) {
        Log::Error("Rigidbody of '" + name() + "': MovePosition needs a finite position");
        return;
    }
    // A later call before the step replaces this target, while forces add up. Without _requested
    // the step would pass over the request.
    _movePosition = position;
    _requested = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!Detail::IsFinite(rotation)) {
        Log::Error("Rigidbody of '" + name() + "': MoveRotation needs a finite rotation");
        return;
    }
    // Stored at unit length, so the scale of the given quaternion does not matter.
    _moveRotation = rotation.normalized();
    _requested = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Detail::IsFinite(force)) {
        Log::Error("Rigidbody of '" + name() + "': AddForce needs a finite force");
        return;
    }
    Accumulate(mode, force, _force, _acceleration, _impulse, _velocityChange);
    _requested = true;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Detail::IsFinite(torque)) {
        Log::Error("Rigidbody of '" + name() + "': AddTorque needs a finite torque");
        return;
    }
    // Shares the mode switch with AddForce but feeds the four angular sums.
    Accumulate(mode, torque, _torque, _angularAcceleration, _angularImpulse, _angularVelocityChange);
    _requested = true;
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // Both are checked up front so that a bad position cannot leave the force applied without its
    // torque.
    if (!Detail::IsFinite(force) || !Detail::IsFinite(position)) {
        Log::Error("Rigidbody of '" + name() + "': AddForceAtPosition needs a finite force and position");
        return;
    }
    AddForce(force, mode);
    // The lever arm is taken from the body's position now, not at the step. For a body at the
    // origin, a force (0, 10, 0) at (1, 0, 0) gives the torque (0, 0, 10).
    AddTorque(Vector3::Cross(position - this->position(), force), mode);
}

void Rigidbody::setMaxAngularVelocity(float value) {
    if (!std::isfinite(value) || value < 0.0F) {
        Log::Error("Rigidbody of '" + name() + "': the max angular velocity must be finite and not negative");
        return;
    }
    _maxAngularVelocity = value;
}

bool Rigidbody::IsSleeping() const {
    bool sleeping = false;
    // A body whose sleep state the world cannot tell counts as awake.
    return Detail::BodySleeping(*this, sleeping) && sleeping;
}

void Rigidbody::Sleep() {
    // The result is not kept in any field, so this component remembers no sleep request of its
    // own.
    Detail::SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
    Detail::SetBodySleeping(*this, false);
}

void Rigidbody::OnEnable() {
    Detail::BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    // The destructor makes the same call, but only while a record remains.
    Detail::BodyDisabled(*this);
}

} // namespace Engine
