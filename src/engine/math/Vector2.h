/*
 * Provides the 2D vector value type and its operators. Short operations are inline here and the
 * longer ones live in Vector2.cpp. The free arithmetic operators mostly reuse the compound
 * assignments, so a change to one of those reaches both forms.
 */
#pragma once

#include "engine/math/Mathf.h"

namespace Engine {

// 2-component float vector. `==` is approximate (squared distance below 1e-10), as game code expects;
// `Equals` compares exactly.
struct Vector2 {
    // Serves two purposes: the shortest length normalized() accepts and, squared, the tolerance of
    // ==. Changing it moves both.
    static constexpr float kEpsilon = 0.00001F;
    // Angle() compares this with the product of the two lengths, not with a single length.
    static constexpr float kEpsilonNormalSqrt = 1e-15F;

    float x = 0.0F;
    float y = 0.0F;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here, since the type is incomplete inside its own body; the constexpr
    // definitions follow the operators.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    // Avoids the square root, so it suits comparing lengths. A component beyond about 1.8e19
    // squares to infinity.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; vectors not longer than kEpsilon give zero.
    Vector2 normalized() const;
    // A vector too short to normalise becomes zero; it does not keep its old value.
    void Normalize() { *this = normalized(); }
    void Scale(const Vector2& scale) {
        x *= scale.x;
        y *= scale.y;
    }
    // -0 equals +0, and a NaN component never matches, not even itself.
    constexpr bool Equals(const Vector2& other) const { return x == other.x && y == other.y; }

    constexpr Vector2& operator+=(const Vector2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    // A zero d is not caught and gives infinite or NaN components, so check first, as normalized()
    // does.
    constexpr Vector2& operator/=(float d) {
        x /= d;
        y /= d;
        return *this;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: the Min of (1, 5) and (3, 2) is (1,
    // 2).
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when `to` lies counter-clockwise of `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // currentVelocity is a mutable reference, so the caller should keep one variable per smoothed
    // value and pass it again on the next call.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

// The left operand is taken by value, so the compound assignment changes a copy and the caller's
// vector stays as it was.
constexpr Vector2 operator+(Vector2 a, const Vector2& b) {
    return a += b;
}
constexpr Vector2 operator-(Vector2 a, const Vector2& b) {
    return a -= b;
}
constexpr Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float d) {
    return a *= d;
}
constexpr Vector2 operator*(float d, Vector2 a) {
    return a *= d;
}
// Component-wise.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(Vector2 a, float d) {
    return a /= d;
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
// Not transitive: x values 0, 0.000008 and 0.000016 match their neighbours, but the first and last
// differ. Infinity minus infinity is NaN, so positiveInfinity is not == to itself; use Equals for
// such values. != is derived from this operator.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}

inline constexpr Vector2 Vector2::zero{0.0F, 0.0F};
inline constexpr Vector2 Vector2::one{1.0F, 1.0F};
inline constexpr Vector2 Vector2::up{0.0F, 1.0F};
inline constexpr Vector2 Vector2::down{0.0F, -1.0F};
inline constexpr Vector2 Vector2::left{-1.0F, 0.0F};
inline constexpr Vector2 Vector2::right{1.0F, 0.0F};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

} // namespace Engine
