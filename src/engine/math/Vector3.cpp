/*
 * Holds the longer Vector3 operations: interpolation, stepping, angles and projections. Those that
 * divide by a length first handle the zero or tiny case, each with its own fallback result.
 * Reflect, ClampMagnitude and SmoothDamp only forward to the Detail functions that Vector2 uses
 * too.
 */
#include "engine/math/Vector3.h"

#include "engine/math/VectorOps.h"

namespace Engine {

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    if (mag > kEpsilon) {
        return *this / mag;
    }
    return zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    // The clamp keeps the result between a and b; LerpUnclamped extrapolates for t outside 0 to 1.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqDist = delta.sqrMagnitude();
    // Compares squares to put off the square root. A negative step must skip this test, as its
    // square would look like a valid reach.
    if (sqDist == 0.0F || (maxDistanceDelta >= 0.0F && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From the origin towards (3, 4, 0) with a step of 1, sqDist is 25 and the result is (0.6,
    // 0.8, 0).
    return current + delta / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) {
        return 0.0F;
    }
    // Acos gives NaN outside -1 to 1, which rounding can reach for parallel vectors.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0F, 1.0F);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Cross(right, up) is forward, so right to up is +90 about forward and -90 about back.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) {
        return zero;
    }
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is
    // scaled by 6 / 4 and gives (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) {
        // Without a usable normal nothing is removed. Project() returns zero in that case, so the
        // two results still add up to the vector.
        return vector;
    }
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return Detail::Reflect(inDirection, inNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    return Detail::ClampMagnitude(vector, maxLength);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return Detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace Engine
