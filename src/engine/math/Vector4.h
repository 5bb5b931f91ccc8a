/*
 * Provides the 4D vector value type, entirely inline. It follows the same rules as the smaller
 * vectors: normalising and projecting fall back to zero for tiny lengths, Lerp clamps and
 * LerpUnclamped does not. Member functions build their results component by component because the
 * free operators are declared only after the class and cannot be found from inside it.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// 4-component float vector. `==` is approximate (squared distance below 1e-10); `Equals` is exact.
struct Vector4 {
    // A length in normalized() but squared in ==, so changing it affects both.
    static constexpr float kEpsilon = 0.00001F;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // The components not given keep their default of 0, so w is 0 here and not 1.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
    // Widening is implicit (missing components 0); narrowing drops components and must be asked for.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    // Needed besides the Vector3 form: going from Vector2 through Vector3 would take two
    // user-defined conversions, and the language allows only one implicitly.
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
    // w is dropped, not divided through: (2, 4, 6, 2) gives (2, 4, 6).
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr explicit operator Vector2() const { return {x, y}; }

    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    // All four components count, w included, so a point stored with w = 1 is longer than its xyz
    // part.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; vectors not longer than kEpsilon give zero.
    Vector4 normalized() const {
        const float mag = magnitude();
        if (mag > kEpsilon) {
            // Each component is divided by the same length: (0, 0, 3, 4) has length 5 and gives
            // (0, 0, 0.6, 0.8).
            return {x / mag, y / mag, z / mag, w / mag};
        }
        return {};
    }
    void Normalize() { *this = normalized(); }
    void Scale(const Vector4& scale) {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
        w *= scale.w;
    }
    // Exact comparison: a NaN component makes it false, while -0 and +0 are equal.
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    constexpr Vector4& operator+=(const Vector4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    constexpr Vector4& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    // There is no check for d = 0, which yields infinite or NaN components.
    constexpr Vector4& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        w /= d;
        return *this;
    }

    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.magnitude();
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Chosen per component, so the result can mix a and b.
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // t is used as given: between 0 and 10, a t of 1.5 gives 15 and -0.5 gives -5.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 delta{target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w};
        const float sqDist = delta.sqrMagnitude();
        // Returning target itself makes the last step land exactly, without rounding. It also
        // keeps a zero distance out of the division below, and the sign test stops a negative step
        // from passing once squared.
        if (sqDist == 0.0F || (maxDistanceDelta >= 0.0F && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // The share of the way to cover: a step of 1 over a distance of 5 gives k = 0.2. It is
        // below 1 here for a positive step, so the target is never passed, and negative for a step
        // away from it.
        const float k = maxDistanceDelta / Mathf::Sqrt(sqDist);
        return {current.x + delta.x * k, current.y + delta.y * k, current.z + delta.z * k, current.w + delta.w * k};
    }
    // Zero for a (nearly) zero onNormal.
    static Vector4 Project(const Vector4& a, const Vector4& onNormal) {
        // This is a squared length, so the threshold applies to the square and not to the length.
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) {
            return {};
        }
        // onNormal need not be a unit vector: (1, 0, 0, 6) onto (0, 0, 0, 2) gives k = 12 / 4 = 3
        // and the result (0, 0, 0, 6).
        const float k = Dot(a, onNormal) / sqrMag;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k, onNormal.w * k};
    }
};

// a is a copy, so the caller's operand is left unchanged.
constexpr Vector4 operator+(Vector4 a, const Vector4& b) {
    return a += b;
}
constexpr Vector4 operator-(Vector4 a, const Vector4& b) {
    return a -= b;
}
constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(Vector4 a, float d) {
    return a *= d;
}
constexpr Vector4 operator*(float d, Vector4 a) {
    return a *= d;
}
constexpr Vector4 operator/(Vector4 a, float d) {
    return a /= d;
}
// The tolerance applies to the whole distance, not to each component: differences of 0.000008 in
// both x and y add up to about 0.0000113 and count as unequal. Infinite components give NaN
// differences and never match; Equals handles them.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    const float dw = a.w - b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < Vector4::kEpsilon * Vector4::kEpsilon;
}

// Defined after the class, where Vector4 is complete and can be a constexpr object.
inline constexpr Vector4 Vector4::zero{0.0F, 0.0F, 0.0F, 0.0F};
inline constexpr Vector4 Vector4::one{1.0F, 1.0F, 1.0F, 1.0F};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

} // namespace Engine
