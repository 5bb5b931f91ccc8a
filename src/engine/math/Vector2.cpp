/*
 * Holds the longer Vector2 operations. Those computed here check for zero or tiny lengths before
 * dividing, while Reflect, ClampMagnitude and SmoothDamp forward to the Detail functions that
 * Vector3 uses too.
 */
#include "engine/math/Vector2.h"

#include "engine/math/VectorOps.h"

namespace Engine {

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    if (mag > kEpsilon) {
        return *this / mag;
    }
    return zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqDist = delta.sqrMagnitude();
    // The zero test protects the division below. The sign test is needed because squaring would
    // turn a step of -3 into a reach of 9; a negative step instead moves away from the target.
    if (sqDist == 0.0F || (maxDistanceDelta >= 0.0F && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / Mathf::Sqrt(sqDist) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) {
        return 0.0F;
    }
    // Rounding can push the quotient just past 1 or -1, where the arc cosine is NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0F, 1.0F);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product: right to up gives 1 * 1 - 0 * 0 = 1, hence +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    return Detail::Reflect(inDirection, inNormal);
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    return Detail::ClampMagnitude(vector, maxLength);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return Detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace Engine
