#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>

namespace Engine {

namespace Detail {
struct BodyRecord;
class PhysicsWorldImpl;
} // namespace Detail

// How AddForce changes the velocity at the next step: Force by force × step ÷ mass, Acceleration by
// force × step, Impulse by force ÷ mass, VelocityChange by the force itself.
enum class ForceMode : std::uint8_t {
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    Acceleration = 5,
};

// World axes a body may not move along or turn about (bit values as the scene data stores them).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

// A simulated body. The solid colliders on its object and on the children that have no body of their own
// make up its shape. Dynamic bodies move by gravity, forces, velocity and contacts and write their pose to
// their Transform after each step; kinematic bodies move only when told (MovePosition/MoveRotation or
// their Transform) and push dynamic bodies out of the way without being pushed. The body's origin and
// centre of mass are its object's position. Setting the object's Transform teleports the body at the next
// step or query, keeping its velocity.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    Vector3 velocity() const;
    // Components along frozen axes are dropped; a kinematic body ignores velocities.
    void setVelocity(const Vector3& value);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& value);

    float mass() const { return _mass; }
    // Refused (logged) unless positive and finite.
    void setMass(float value);
    // Velocity damping per second: each step multiplies the velocity by 1 ÷ (1 + step × drag).
    float drag() const { return _drag; }
    void setDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void setAngularDrag(float value);
    bool useGravity() const { return _useGravity; }
    void setUseGravity(bool value);
    bool isKinematic() const { return _isKinematic; }
    void setIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return _constraints; }
    void setConstraints(RigidbodyConstraints value);
    // Kinetic energy per unit of mass below which a resting body may fall asleep (after a while at rest);
    // 0 keeps the body always awake, which gameplay bodies want.
    float sleepThreshold() const { return _sleepThreshold; }
    void setSleepThreshold(float value);

    // The body's pose in the world; setting either teleports the body and its Transform at once.
    Vector3 position() const;
    void setPosition(const Vector3& value);
    Quaternion rotation() const;
    void setRotation(const Quaternion& value);
    // Moves the body to the pose at the next step: a kinematic body travels there during the step,
    // pushing dynamic bodies; a dynamic body is placed there, keeping its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Applied at the next step (see ForceMode); ignored by kinematic bodies. Components along frozen axes
    // have no effect.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A world-space torque, applied at the next step like a force: Force and Impulse through the body's
    // inertia (from its solid colliders; (1, 1, 1) without any), Acceleration and VelocityChange as they
    // are. Ignored by kinematic bodies; components about frozen axes have no effect.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // The force at a world point: the force on the body plus the torque it makes about the body's centre
    // of mass (its position).
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // The most a body may spin (radians per second, 7 by default): its angular velocity is cut to this
    // length before every step. Negative or non-finite values are refused (logged).
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void setMaxAngularVelocity(float value);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Detail::PhysicsWorldImpl;

    // What every step reads of each body first, beside the component's own fields.
    Detail::BodyRecord* _record = nullptr;
    // False while every request below is empty: the step passes over a body at rest without reading them.
    bool _requested = false;

    float _mass = 1.0F;
    float _drag = 0.0F;
    float _angularDrag = 0.05F;
    float _sleepThreshold = 0.005F;
    float _maxAngularVelocity = 7.0F;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    // While the body is in no world its velocities live here.
    Vector3 _velocity;
    Vector3 _angularVelocity;

    // Requests for the next step.
    Vector3 _force;
    Vector3 _acceleration;
    Vector3 _impulse;
    Vector3 _velocityChange;
    Vector3 _torque;
    Vector3 _angularAcceleration;
    Vector3 _angularImpulse;
    Vector3 _angularVelocityChange;
    std::optional<Vector3> _movePosition;
    std::optional<Quaternion> _moveRotation;
};

} // namespace Engine
