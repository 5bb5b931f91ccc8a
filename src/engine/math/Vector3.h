#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <bit>
#include <cstdint>

namespace Engine {

// 3-component float vector in the engine's left-handed, Y-up space (x right, y up, z forward).
// `==` is approximate (squared distance below 1e-10); `Equals` compares exactly.
struct Vector3 {
    static constexpr float kEpsilon = 0.00001F;
    static constexpr float kEpsilonNormalSqrt = 1e-15F;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Widening from 2D is implicit (z = 0); narrowing back drops z and must be asked for.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; vectors not longer than kEpsilon give zero.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& scale) {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }
    constexpr bool Equals(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
    // The same bits in every component: unlike Equals, tells -0 from +0 and matches a NaN with itself, so a result
    // computed from the one would be computed from the other.
    constexpr bool SameBits(const Vector3& other) const {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(other.x) &&
               std::bit_cast<std::uint32_t>(y) == std::bit_cast<std::uint32_t>(other.y) &&
               std::bit_cast<std::uint32_t>(z) == std::bit_cast<std::uint32_t>(other.z);
    }

    constexpr Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    constexpr Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle() signed by whether Cross(from, to) points along axis or against it (perpendicular counts as along).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Zero for a (nearly) zero onNormal.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) {
    return a += b;
}
constexpr Vector3 operator-(Vector3 a, const Vector3& b) {
    return a -= b;
}
constexpr Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float d) {
    return a *= d;
}
constexpr Vector3 operator*(float d, Vector3 a) {
    return a *= d;
}
constexpr Vector3 operator/(Vector3 a, float d) {
    return a /= d;
}
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}

inline constexpr Vector3 Vector3::zero{0.0F, 0.0F, 0.0F};
inline constexpr Vector3 Vector3::one{1.0F, 1.0F, 1.0F};
inline constexpr Vector3 Vector3::up{0.0F, 1.0F, 0.0F};
inline constexpr Vector3 Vector3::down{0.0F, -1.0F, 0.0F};
inline constexpr Vector3 Vector3::left{-1.0F, 0.0F, 0.0F};
inline constexpr Vector3 Vector3::right{1.0F, 0.0F, 0.0F};
inline constexpr Vector3 Vector3::forward{0.0F, 0.0F, 1.0F};
inline constexpr Vector3 Vector3::back{0.0F, 0.0F, -1.0F};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

} // namespace Engine
