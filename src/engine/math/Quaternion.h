#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// Rotation as a unit quaternion (x, y, z vector part, w scalar part). Conventions of the engine:
// left-handed, Y up; angles in degrees; a positive angle about an axis turns clockwise when looking
// along the axis (Euler(0, 90, 0) turns forward into right). Euler angles apply Z first, then X, then Y
// (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
// A default-constructed quaternion is (0, 0, 0, 0), not the identity (it is what a JSON null reads as).
// `==` compares rotations by dot product (1e-6 tolerance); `Equals` compares exactly.
struct Quaternion {
    static constexpr float kEpsilon = 0.000001F;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Euler angles of this rotation, each in [0, 360); x is kept within [-90, 90] (as 270..360 and 0..90).
    Vector3 eulerAngles() const;
    // eulerAngles().y, without the other two angles (a heading about the vertical).
    float eulerYaw() const;
    void setEulerAngles(const Vector3& euler) { *this = Euler(euler); }

    // Rotation of `angle` degrees about `axis`; a (nearly) zero axis gives the identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation that turns forward into `forward` and keeps up as close to `upwards` as it can. A zero
    // forward gives the identity; an upwards parallel to forward gives the shortest turn of forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards);
    static Quaternion LookRotation(const Vector3& forward);
    // Shortest rotation that turns `from` into `to`; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);

    // Conjugate over squared norm: the conjugate for unit quaternions. The zero quaternion stays zero.
    static Quaternion Inverse(const Quaternion& rotation);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations (0..180).
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Interpolations take the shorter way round; t is clamped to [0, 1] unless Unclamped.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend: cheaper than Slerp, uneven speed for far-apart rotations.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Unit length; a quaternion of (nearly) zero length gives the identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
}

// Rotates a point (assumes a unit quaternion).
constexpr Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
    const float x = rotation.x * 2.0F;
    const float y = rotation.y * 2.0F;
    const float z = rotation.z * 2.0F;
    const float xx = rotation.x * x;
    const float yy = rotation.y * y;
    const float zz = rotation.z * z;
    const float xy = rotation.x * y;
    const float xz = rotation.x * z;
    const float yz = rotation.y * z;
    const float wx = rotation.w * x;
    const float wy = rotation.w * y;
    const float wz = rotation.w * z;
    return {(1.0F - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
            (xy + wz) * point.x + (1.0F - (xx + zz)) * point.y + (yz - wx) * point.z,
            (xz - wy) * point.x + (yz + wx) * point.y + (1.0F - (xx + yy)) * point.z};
}

constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w > 1.0F - Quaternion::kEpsilon;
}

inline constexpr Quaternion Quaternion::identity{0.0F, 0.0F, 0.0F, 1.0F};

} // namespace Engine
