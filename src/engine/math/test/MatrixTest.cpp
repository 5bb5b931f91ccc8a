#include "engine/math/Matrix4x4.h"

#include "engine/math/test/MathExpect.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::ExpectAbout;

struct Placement {
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale;
};

const Placement kPlacements[] = {
    {Vector3::zero, Quaternion::identity, Vector3::one},
    {{1, 2, 3}, Quaternion::identity, Vector3::one},
    {Vector3::zero, Quaternion::Euler(0, 90, 0), Vector3::one},
    {{-4, 0.5F, 7}, Quaternion::Euler(30, -45, 10), {2, 0.5F, 3}},
    {{0, -1, 0}, Quaternion::Euler(90, 0, 0), {-1, 1, 1}}, // mirrored
};

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 point{0.3F, -1.2F, 2.5F};
    for (const Placement& p : kPlacements) {
        const Matrix4x4 m = Matrix4x4::TRS(p.translation, p.rotation, p.scale);
        const Vector3 expected = p.rotation * Vector3::Scale(p.scale, point) + p.translation;
        ExpectAbout(m.MultiplyPoint(point), expected);
        ExpectAbout(m.MultiplyPoint3x4(point), expected);
        // Directions skip the translation.
        ExpectAbout(m.MultiplyVector(point), p.rotation * Vector3::Scale(p.scale, point));
    }
    // Euler(0, 90, 0) turns forward into right.
    ExpectAbout(
        Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 90, 0), Vector3::one).MultiplyVector(Vector3::forward),
        Vector3::right);
}

TEST(Matrix4x4Test, InverseUndoesThePlacement) {
    const Vector3 point{5, -2, 1};
    for (const Placement& p : kPlacements) {
        const Matrix4x4 m = Matrix4x4::TRS(p.translation, p.rotation, p.scale);
        const Matrix4x4 inverse = Matrix4x4::Inverse(m);
        ExpectAbout(inverse.MultiplyPoint(m.MultiplyPoint(point)), point);
        ExpectAbout(m.MultiplyPoint(inverse.MultiplyPoint(point)), point);
        const Matrix4x4 product = m * inverse;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                EXPECT_NEAR(product(row, column), row == column ? 1.0F : 0.0F, 1e-5F);
            }
        }
    }
    // A flattening scale cannot be undone: the zero matrix.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 1, 1}, Quaternion::identity, {1, 0, 1}).inverse();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(flat.GetRow(row).sqrMagnitude(), 0.0F);
    }
}

TEST(Matrix4x4Test, ProductAppliesTheRightFactorFirst) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one);
    const Matrix4x4 b = Matrix4x4::TRS({0, 0, 2}, Quaternion::identity, {2, 2, 2});
    const Vector3 p{1, 1, 1};
    ExpectAbout((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
    ExpectAbout((a * b).MultiplyPoint(p), {1 + 4, 2, -2}); // b: (2, 2, 4); a turns (x, z) into (z, -x)
}

TEST(Matrix4x4Test, MultiplyPointDividesByW) {
    const Matrix4x4 projection = Matrix4x4::Perspective(90, 1, 1, 100);
    // On the near plane in the middle: clip z -1; the far plane: 1.
    ExpectAbout(projection.MultiplyPoint({0, 0, -1}), {0, 0, -1});
    ExpectAbout(projection.MultiplyPoint({0, 0, -100}), {0, 0, 1});
    // At 90 degrees a point as far up as it is deep lands on the top edge.
    EXPECT_NEAR(projection.MultiplyPoint({0, 10, -10}).y, 1.0F, 1e-5F);
    // Without the divide, the affine part alone.
    ExpectAbout(projection.MultiplyPoint3x4({0, 10, -10}), {0, 10, projection(2, 2) * -10 + projection(2, 3)});
}

} // namespace
} // namespace Engine
