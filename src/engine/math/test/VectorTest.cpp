/*
 * Checks the float and integer vector types with small cases that can be worked out by hand. Most
 * tests put an ordinary case next to the one where a plain formula would break down, such as a
 * zero vector, a step longer than the distance or a tie in rounding. Equals and EXPECT_EQ mark
 * results that must be exact; == and ExpectNear leave room for rounding, so changing one for the
 * other changes what a test demands.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/VectorInt.h"

#include "engine/math/test/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

using Testing::ExpectNear;

TEST(VectorTest, EqualityIsApproximateAndEqualsIsExact) {
    const Vector3 a{1.0F, 2.0F, 3.0F};
    // A difference of 5e-6 still counts as equal and one of 2e-5 does not, so the limit of == lies
    // between them.
    const Vector3 nearA{1.0F + 5e-6F, 2.0F, 3.0F};
    const Vector3 farA{1.0F + 2e-5F, 2.0F, 3.0F};
    EXPECT_TRUE(a == nearA);
    EXPECT_FALSE(a.Equals(nearA));
    EXPECT_TRUE(a != farA);
    EXPECT_TRUE(Vector2(0.5F, 0.5F) == Vector2(0.5F, 0.500001F));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001F));
}

TEST(VectorTest, NormalizedKeepsTinyVectorsAtZero) {
    ExpectNear(Vector3(3, 0, 4).normalized(), {0.6F, 0.0F, 0.8F});
    EXPECT_TRUE(Vector3(1e-6F, 0, 0).normalized().Equals(Vector3::zero));
    EXPECT_TRUE(Vector3(1e-5F, 0, 0).normalized().Equals(Vector3::zero)); // the limit itself is "too short"
    // Just above the limit the vector is scaled to full length, so the result jumps from zero to
    // one with nothing in between.
    EXPECT_NEAR(Vector3(2e-5F, 0, 0).normalized().x, 1.0F, 1e-6F);
    EXPECT_TRUE(Vector2(1e-6F, 1e-6F).normalized().Equals(Vector2::zero));
    EXPECT_TRUE(Vector4(0, 0, 0, 1e-6F).normalized().Equals(Vector4::zero));
    Vector3 v{0, 5, 0};
    v.Normalize();
    // Unlike normalized(), Normalize changes the vector itself. 5 / 5 and 0 / 5 have no rounding
    // error, so Equals can be used.
    EXPECT_TRUE(v.Equals(Vector3::up));
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
    // With x right, y up and z forward, each line moves the axes on by one place. Swapping the two
    // arguments would flip the sign of the result.
    EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
    EXPECT_TRUE(Vector3::Cross(Vector3::forward, Vector3::right) == Vector3::up);
    EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);
}

TEST(VectorTest, AnglesAreUnsignedOrSignedByAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90.0F);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180.0F);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, {0, 0, 7}), 0.0F);
    // A zero vector has no direction, and dividing by its length would give NaN; the angle is
    // defined as 0 instead.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0F);
    // Turning forward to right is clockwise seen from above: positive about up.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0F);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0F);
    // In two dimensions the positive way is counterclockwise, from x towards y.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0F);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0F);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {1, 1}), 45.0F, 1e-4F);
}

TEST(VectorTest, ProjectionsAndReflection) {
    const Vector3 v{3, 4, 5};
    // The axis need not be unit length: the dot product 8 over the squared length 4 is 2, and 2 *
    // (0, 2, 0) is (0, 4, 0).
    ExpectNear(Vector3::Project(v, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane(v, {0, 2, 0}), {3, 0, 5});
    // With a zero axis the projection is zero and the part on the plane is the whole vector, so
    // the two still add up to v.
    EXPECT_TRUE(Vector3::Project(v, Vector3::zero).Equals(Vector3::zero));
    EXPECT_TRUE(Vector3::ProjectOnPlane(v, Vector3::zero).Equals(v));
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0});
    EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::up) == Vector2(1, 1));
}

TEST(VectorTest, ClampAndMoveNeverPassTheLimit) {
    ExpectNear(Vector3::ClampMagnitude({0, 0, 10}, 2.0F), {0, 0, 2});
    EXPECT_TRUE(Vector3::ClampMagnitude({0, 1, 0}, 2.0F).Equals(Vector3::up));
    ExpectNear(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3.0F), {3, 0, 0});
    // The distance of 1 is shorter than the step of 3, so the target itself is returned, exactly.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero, {1, 0, 0}, 3.0F).Equals({1, 0, 0}));
    // A negative step moves away from the target, here to 1 behind the start.
    ExpectNear(Vector3::MoveTowards(Vector3::zero, {1, 0, 0}, -1.0F), {-1, 0, 0});
    // Already there with a step of 0: the distance is 0 too, and dividing by it would give NaN.
    EXPECT_TRUE(Vector2::MoveTowards({1, 1}, {1, 1}, 0.0F).Equals({1, 1}));
    ExpectNear(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0F), {2, 4, 6});
    ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5F), {-1, -2, -3});
    EXPECT_TRUE(Vector4::MoveTowards(Vector4::zero, {0, 0, 0, 5}, 2.0F) == Vector4(0, 0, 0, 2));
}

TEST(VectorTest, SmoothDampArrivesWithoutOvershoot) {
    const Vector3 target{10, -4, 2};
    Vector3 position;
    Vector3 velocity;
    const float startDistance = Vector3::Distance(position, target);
    float previous = startDistance;
    for (int frame = 0; frame < 300; ++frame) {
        // SmoothDamp updates velocity on each call, so the same variable has to be passed every
        // frame. 300 frames of 1/30 s make 10 s, fifty times the smoothing time, which is ample to
        // arrive.
        position = Vector3::SmoothDamp(position, target, velocity, 0.2F, Mathf::Infinity, 1.0F / 30.0F);
        const float distance = Vector3::Distance(position, target);
        ASSERT_LE(distance, previous + 1e-5F) << frame;
        // Stays on the start side of the target along the approach direction.
        ASSERT_GE(Vector3::Dot(target - position, target), -1e-4F) << frame;
        previous = distance;
    }
    ExpectNear(position, target, 1e-3F);

    Vector2 p2;
    Vector2 v2;
    for (int frame = 0; frame < 5; ++frame) {
        // The target is 100 away and each step is five times the smoothing time, so without the
        // speed limit p2 would go far beyond 2.5.
        p2 = Vector2::SmoothDamp(p2, {100, 0}, v2, 0.1F, 1.0F, 0.5F);
    }
    EXPECT_LE(p2.x, 2.5F + 1e-3F); // speed limit of 1 over 2.5 s
}

TEST(VectorTest, ConversionsWidenImplicitlyAndNarrowExplicitly) {
    // Initializing with = compiles only if the conversion is implicit, so these lines test that as
    // well as the values. Added components are 0.
    const Vector3 widened = Vector2(1, 2);
    EXPECT_TRUE(widened.Equals({1, 2, 0}));
    const Vector2 narrowed = static_cast<Vector2>(Vector3(1, 2, 3));
    EXPECT_TRUE(narrowed.Equals({1, 2}));
    const Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_TRUE(v4.Equals({1, 2, 3, 0}));
    const Vector3 fromInt = Vector3Int(1, -2, 3);
    EXPECT_TRUE(fromInt.Equals({1, -2, 3}));
}

TEST(VectorTest, IntegerVectors) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
    EXPECT_EQ(Vector3Int(2, 4, 6) / 2, Vector3Int(1, 2, 3));
    // Ties go to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    EXPECT_EQ(Vector3Int::RoundToInt({0.5F, 1.5F, -2.5F}), Vector3Int(0, 2, -2));
    // Floor goes down and not towards zero, so -0.5 becomes -1, where a plain cast to int would
    // give 0.
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5F, 1.9F}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::Max({1, 5}, {3, 2}), Vector2Int(3, 5));
    EXPECT_FLOAT_EQ(Vector2Int::Distance({0, 0}, {3, 4}), 5.0F);
    // 9 + 16 + 144 = 169, compared as an integer with no tolerance.
    EXPECT_EQ(Vector3Int(3, 4, 12).sqrMagnitude(), 169);
}

} // namespace
} // namespace Engine
