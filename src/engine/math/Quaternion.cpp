#include "engine/math/Quaternion.h"

#include <cmath>

namespace Engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Angle conversions run in double so that round trips through Euler angles stay within float noise.
struct QuatD {
    double x, y, z, w;
};

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

struct HalfTurn {
    double Sin, Cos;
};

// Most turns are about one axis, so two of the three angles are zero: the sine of a zero is that zero, its sign
// kept, and its cosine is 1, both exactly what std::sin and std::cos give.
HalfTurn HalfTurnOf(double half) {
    if (half == 0.0) {
        return {half, 1.0};
    }
    return {std::sin(half), std::cos(half)};
}

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0F ? 0.0F : result;
}

Quaternion Scaled(const Quaternion& q, float k) {
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}
Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDegToRad * 0.5;
    const double hy = y * kDegToRad * 0.5;
    const double hz = z * kDegToRad * 0.5;
    const HalfTurn ty = HalfTurnOf(hy);
    if (hx == 0.0 && hz == 0.0 && std::isfinite(hy)) {
        // A heading alone, as most turns are: every term of the products below is then a multiple by 0 or 1, so
        // they come to the heading's half-angle sine and cosine, and every zero (a zero sine too) to +0 whatever the
        // signs of the zeros given. A heading that is not finite makes every component NaN there, so it goes there.
        return {0.0F, static_cast<float>(ty.Sin + 0.0), 0.0F, static_cast<float>(ty.Cos)};
    }
    const HalfTurn tx = HalfTurnOf(hx);
    const HalfTurn tz = HalfTurnOf(hz);
    const QuatD qx{tx.Sin, 0.0, 0.0, tx.Cos};
    const QuatD qy{0.0, ty.Sin, 0.0, ty.Cos};
    const QuatD qz{0.0, 0.0, tz.Sin, tz.Cos};
    const QuatD q = Mul(Mul(qy, qx), qz); // z first, then x, then y
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

namespace {

// What the Euler angles are read from: the rotation matrix R = Ry * Rx * Rz gives m12 = -sin(x),
// m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = cos(x)sin(z), m11 = cos(x)cos(z).
struct EulerBasis {
    double m00 = 1.0;
    double m02 = 0.0;
    double m10 = 0.0;
    double m11 = 1.0;
    double m12 = 0.0;
    double m20 = 0.0;
    double m22 = 1.0;
    double cosX = 1.0;
};

// False for a (nearly) zero quaternion, which has no angles.
bool BasisOf(const Quaternion& q, EulerBasis& b) {
    double qx = q.x;
    double qy = q.y;
    double qz = q.z;
    double qw = q.w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-20) {
        return false;
    }
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;
    b.m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    b.m02 = 2.0 * (qx * qz + qw * qy);
    b.m10 = 2.0 * (qx * qy + qw * qz);
    b.m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    b.m12 = 2.0 * (qy * qz - qw * qx);
    b.m20 = 2.0 * (qx * qz - qw * qy);
    b.m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    b.cosX = std::hypot(b.m10, b.m11);
    return true;
}

bool Upright(const EulerBasis& b) {
    return b.cosX > 1e-6;
}

double YawRadians(const EulerBasis& b) {
    // Looking straight up or down, y and z turn about the same axis: it all goes into y.
    return Upright(b) ? std::atan2(b.m02, b.m22) : std::atan2(-b.m20, b.m00);
}

} // namespace

Vector3 Quaternion::eulerAngles() const {
    EulerBasis b;
    if (!BasisOf(*this, b)) {
        return Vector3::zero;
    }
    const double ex = std::atan2(-b.m12, b.cosX);
    const double ey = YawRadians(b);
    const double ez = Upright(b) ? std::atan2(b.m10, b.m11) : 0.0;
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

float Quaternion::eulerYaw() const {
    EulerBasis b;
    return BasisOf(*this, b) ? WrapDegrees(YawRadians(b) * kRadToDeg) : 0.0F;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const double ax = axis.x;
    const double ay = axis.y;
    const double az = axis.z;
    const double length = std::sqrt(ax * ax + ay * ay + az * az);
    if (length <= Vector3::kEpsilon) {
        return identity;
    }
    const double half = angle * kDegToRad * 0.5;
    const double s = std::sin(half) / length;
    return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward) {
    return LookRotation(forward, Vector3::up);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.Equals(Vector3::zero)) {
        return identity;
    }
    const Vector3 right = Vector3::Cross(upwards.normalized(), f);
    if (right.magnitude() < 1e-6F) {
        return FromToRotation(Vector3::forward, f);
    }
    const Vector3 r = right.normalized();
    const Vector3 u = Vector3::Cross(f, r);

    // Matrix with columns r, u, f to quaternion.
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    QuatD q{};
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return Normalize(
        {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)});
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 from = fromDirection.normalized();
    const Vector3 to = toDirection.normalized();
    if (from.Equals(Vector3::zero) || to.Equals(Vector3::zero)) {
        return identity;
    }
    const float dot = Vector3::Dot(from, to);
    if (dot >= 1.0F - kEpsilon) {
        return identity;
    }
    if (dot <= -1.0F + kEpsilon) {
        // Opposite directions: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right, from);
        if (axis.sqrMagnitude() < 1e-6F) {
            axis = Vector3::Cross(Vector3::up, from);
        }
        return AngleAxis(180.0F, axis);
    }
    const Vector3 c = Vector3::Cross(from, to);
    return Normalize({c.x, c.y, c.z, 1.0F + dot});
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float norm = Dot(rotation, rotation);
    if (norm == 0.0F) {
        return {};
    }
    return {-rotation.x / norm, -rotation.y / norm, -rotation.z / norm, rotation.w / norm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0F);
    return dot > 1.0F - kEpsilon ? 0.0F : Mathf::Acos(dot) * 2.0F * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion end = b;
    if (dot < 0.0F) {
        dot = -dot;
        end = Scaled(b, -1.0F);
    }
    if (dot > 0.9995F) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        return Normalize(Sum(Scaled(a, 1.0F - t), Scaled(end, t)));
    }
    const double theta = std::acos(static_cast<double>(dot));
    const double sinTheta = std::sin(theta);
    const auto wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    const auto wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return Sum(Scaled(a, wa), Scaled(end, wb));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = Dot(a, b) < 0.0F ? Scaled(b, -1.0F) : b;
    return Normalize(Sum(Scaled(a, 1.0F - t), Scaled(end, t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0F) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0F, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = Mathf::Sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) {
        return identity;
    }
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

} // namespace Engine
