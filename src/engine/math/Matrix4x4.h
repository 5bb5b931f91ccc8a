#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// 4x4 float matrix: placements (TRS, a Transform's localToWorldMatrix) and the camera's projections;
// element (row, column). Points are column vectors: (a * b) * p == a * (b * p). The projections follow the
// common clip-space convention: camera space looks down -z, clip z runs from -1 (near) to 1 (far).
struct Matrix4x4 {
    float m[4][4] = {};

    static Matrix4x4 identity();
    float operator()(int row, int column) const { return m[row][column]; }
    float& operator()(int row, int column) { return m[row][column]; }

    Vector4 GetRow(int row) const { return {m[row][0], m[row][1], m[row][2], m[row][3]}; }
    Vector4 GetColumn(int column) const { return {m[0][column], m[1][column], m[2][column], m[3][column]}; }

    // With the projective divide (w of 0 leaves the point undivided).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine part only (no divide).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(const Vector3& vector) const;

    Matrix4x4 transpose() const;
    // The zero matrix when the matrix cannot be inverted.
    Matrix4x4 inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }

    static Matrix4x4 Translate(const Vector3& translation);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);
    // fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

} // namespace Engine
