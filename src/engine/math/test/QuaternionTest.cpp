/*
 * Checks quaternion math against rotated vectors worked out by hand, against exact sines and
 * cosines, and against other quaternion functions. ExpectNear compares vectors within a tolerance,
 * while ExpectSameRotation compares whole turns, because one rotation has two quaternions and many
 * sets of Euler angles. Where a result must be exact, the tests use Equals, EXPECT_EQ or the bits
 * of the float. Many later tests build both their inputs and their expected values with Euler, so
 * when several fail together, look at the Euler tests at the top first.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/test/MathExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace Engine {
namespace {

using Testing::ExpectNear;

// Same rotation (q and -q count as the same).
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float degrees = 0.01F) {
    EXPECT_LE(Quaternion::Angle(actual, expected), degrees)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

TEST(QuaternionTest, EulerRotatesVectorsTheEngineWay) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // Each row can be followed by hand in the order z, x, y. For {90, 90, 90}, roll takes right to
    // up, pitch takes up to forward, and yaw takes forward to right again.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right}, // yaw right
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{90, 0, 0}, Vector3::forward, Vector3::down}, // positive pitch looks down
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{0, 0, 90}, Vector3::right, Vector3::up}, // roll
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
        // z, then x, then y: roll right into up, pitch keeps up... then yaw does not move up.
        {{0, 90, 90}, Vector3::right, Vector3::up},
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        {{90, 90, 90}, Vector3::right, Vector3::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

// A turn about one axis is the half angle's sine on that axis and its cosine, exactly: the two zero angles add
// nothing, whatever the sign of their zeros.
TEST(QuaternionTest, EulerAboutOneAxisIsExactlyTheHalfAngleSineAndCosine) {
    // 360 has a half angle of 180 degrees, so w must come out as -1 and the component on the axis
    // as the tiny sine left over from a rounded pi, not as 0.
    const float angles[] = {90.0F, -90.0F, 30.0F, 179.5F, 0.001F, 360.0F, 0.0F, -0.0F};
    const float zeros[] = {0.0F, -0.0F};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float angle : angles) {
            for (const float zero : zeros) {
                SCOPED_TRACE(testing::Message() << "axis " << axis << " angle " << angle << " zero " << zero);
                Vector3 euler{zero, zero, zero};
                (axis == 0 ? euler.x : axis == 1 ? euler.y : euler.z) = angle;
                // The half angle is worked out in double, and its sine and cosine are narrowed to
                // float once, at the end. The comparisons below are exact, so rounding to float at
                // an earlier step could miss by the last bit.
                const double half = angle * (std::numbers::pi / 180.0) * 0.5;
                const Quaternion q = Quaternion::Euler(euler);
                const float onAxis[] = {q.x, q.y, q.z};
                // EXPECT_EQ takes -0 and +0 for equal, so the sign needs a check of its own. It
                // matters on the turning axis too: the sine of -0 is -0, yet the component must be
                // +0.
                for (int other = 0; other < 3; ++other) {
                    EXPECT_EQ(onAxis[other], other == axis ? static_cast<float>(std::sin(half)) : 0.0F);
                    // A zero comes out as +0 whatever the signs of the zeros given.
                    EXPECT_FALSE(onAxis[other] == 0.0F && std::signbit(onAxis[other])) << "component " << other;
                }
                EXPECT_EQ(q.w, static_cast<float>(std::cos(half)));
            }
        }
    }
}

// An angle that is not a number, or infinite, leaves nothing of the rotation: every component is NaN.
TEST(QuaternionTest, EulerOfAnAngleThatIsNoNumberIsNoNumberThroughout) {
    // The sine and cosine of an infinite angle are NaN, so infinity has to end the same way as NaN
    // itself.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float angle : bad) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " angle " << angle);
            Vector3 euler{0.0F, 0.0F, 0.0F};
            (axis == 0 ? euler.x : axis == 1 ? euler.y : euler.z) = angle;
            const Quaternion q = Quaternion::Euler(euler);
            // NaN is not equal even to itself, so an equality check could not pass here. The two
            // zero angles must not hide the bad one either: 0 times NaN is still NaN.
            EXPECT_TRUE(std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z) && std::isnan(q.w));
        }
    }
}

// In a product the right factor acts on a vector first, so the z turn stands last. This pins Euler
// to three separate AngleAxis turns, with angles past 180 and below 0 among them.
TEST(QuaternionTest, EulerComposesZThenXThenY) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {80, -30, 250}, {0, 0, 0}, {359, 1, 181}};
    for (const Vector3& e : angles) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        ExpectSameRotation(Quaternion::Euler(e), composed);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 expected; // in [0, 360), pitch folded into [-90, 90]
    };
    // Angles wrap into one turn: 725 - 2 * 360 = 5, and a pitch of -10 is reported as 350. A pitch
    // of 120 lies past straight down, so it comes back as 180 - 120 = 60 with yaw and roll both
    // turned by 180.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},  {{-10, -20, -30}, {350, 340, 330}},
        {{45, 270, 180}, {45, 270, 180}}, {{89, 45, 10}, {89, 45, 10}},  {{0, 360, 0}, {0, 0, 0}},
        {{0, 725, 0}, {0, 5, 0}},         {{120, 0, 0}, {60, 180, 180}}, // the same rotation with the pitch folded back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        const Vector3 out = Quaternion::Euler(c.in).eulerAngles();
        // The range is checked apart from the values, because the tolerance below would let a
        // slightly negative angle such as -0.001 pass for an expected 0.
        for (const float a : {out.x, out.y, out.z}) {
            EXPECT_GE(a, 0.0F);
            EXPECT_LT(a, 360.0F);
        }
        ExpectNear(out, c.expected, 2e-3F);
    }
}

// With the pitch at 90 or -90, yaw and roll turn about the same line, so many pairs of them give
// one rotation: (90, 30, 0) is also (90, 0, -30). The angles that come back may therefore differ
// from those put in, and the test compares the rotations they build.
TEST(QuaternionTest, EulerAnglesAtGimbalLockStillGiveTheRotation) {
    for (const Vector3& e : {Vector3{90, 30, 0}, Vector3{-90, 10, 40}, Vector3{90, 0, 75}}) {
        const Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05F);
    }
}

// The heading alone is the heading of all three angles, bit for bit: a replayed match turns the same way.
TEST(QuaternionTest, EulerYawIsTheYawOfTheEulerAngles) {
    // The all-zero quaternion and the last one, which is far from unit length, are included
    // because the two functions must agree on input that is no proper rotation as well.
    const Quaternion rotations[] = {
        Quaternion::identity,
        Quaternion{},
        Quaternion::Euler(10, 20, 30),
        Quaternion::Euler(-10, -20, -30),
        Quaternion::Euler(0, 359.99F, 0),
        Quaternion::Euler(90, 30, 0),
        Quaternion::Euler(-90, 10, 40),
        Quaternion::Euler(120, 0, 0),
        Quaternion{0.1F, 0.7F, -0.2F, 3.0F},
    };
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        // Comparing bits is stricter than comparing floats: it tells -0 from +0, and it would
        // still accept a NaN if both sides gave the same one.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(q.eulerYaw()), std::bit_cast<std::uint32_t>(q.eulerAngles().y));
    }
}

TEST(QuaternionTest, AngleAxisAndInverse) {
    const Quaternion q = Quaternion::AngleAxis(90, {0, 5, 0}); // axis need not be unit
    ExpectNear(q * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Inverse(q) * Vector3::right, Vector3::forward);
    // A zero axis has no direction to turn about, so the result is the identity whatever the
    // angle.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero).Equals(Quaternion::identity));
    // The inverse of the all-zero quaternion is itself; dividing by its squared length would give
    // NaN.
    EXPECT_TRUE(Quaternion::Inverse(Quaternion{}).Equals(Quaternion{}));

    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 5, 60);
    // Multiplying quaternions must mean the same as applying them one after the other, with b
    // first.
    ExpectNear((a * b) * Vector3{1, 2, 3}, a * (b * Vector3{1, 2, 3}), 1e-4F);
    // The product carries rounding errors, so this uses ==, which lets tiny differences pass, and
    // not Equals.
    EXPECT_TRUE(a * Quaternion::Inverse(a) == Quaternion::identity);
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUpward) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5F, 2}, {0, -1, 0.01F}};
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward, d.normalized(), 1e-4F);
        // The rotated up lies in the plane of forward and world up, on the upper side.
        const Vector3 up = q * Vector3::up;
        // Three checks fix the whole orientation: up is at a right angle to forward, up does not
        // point below the horizon, and right stays level. Without the last one, a look rotation
        // with some roll in it could pass.
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0F, 1e-4F);
        // For the nearly straight down {0, -1, 0.01} the rotated up has a y of about 0.01, so the
        // small margin allows for rounding and not for an up that is flipped over.
        EXPECT_GE(up.y, -1e-4F);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0F, 1e-4F);
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
    // The second argument replaces world up: a roll of 90 takes up to left, so -90 takes it to
    // right, as asked here.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right), Quaternion::Euler(0, 0, -90));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    // A zero direction gives nothing to look along, so the identity comes back.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero).Equals(Quaternion::identity));
    // Up parallel to forward: still looks along forward.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up, 1e-5F);
    // The cross product of parallel vectors is zero, so this up cannot settle the roll. The test
    // therefore asks about the direction alone and leaves the roll open.
    ExpectNear(Quaternion::LookRotation({0, 0, 2}, Vector3::forward) * Vector3::forward, Vector3::forward);
}

TEST(QuaternionTest, FromToRotation) {
    // Opposite pairs, such as up and down, have a zero cross product and so no single axis: any
    // perpendicular one gives a valid half turn. The last pair differs in length alone and needs
    // no turn.
    const Vector3 pairs[][2] = {
        {Vector3::forward, Vector3::right}, {{1, 2, 3}, {-2, 0.5F, 1}}, {Vector3::up, Vector3::down},
        {Vector3::forward, Vector3::back},  {{1, 1, 0}, {-1, -1, 0}},   {Vector3::right, {5, 0, 0}},
    };
    for (const auto& pair : pairs) {
        const Quaternion q = Quaternion::FromToRotation(pair[0], pair[1]);
        ExpectNear(q * pair[0].normalized(), pair[1].normalized(), 1e-4F);
    }
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up).Equals(Quaternion::identity));
    // Shortest turn: the axis is perpendicular to both.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::up);
}

TEST(QuaternionTest, SlerpAndLerpHitTheirEndsAndClamp) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 130, 0);
    // At 0 the start must come back exactly, while the other end may differ by rounding.
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.0F).Equals(a));
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.0F), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0F), b);
    // The two are 120 degrees apart, so halfway is 10 + 60 = 70. Unclamped, 1.5 gives 10 + 180 =
    // 190, past the end.
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5F), Quaternion::Euler(0, 70, 0));
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 1.5F), Quaternion::Euler(0, 190, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.0F), a);
    ExpectSameRotation(Quaternion::Lerp(a, b, 1.0F), b);

    // The shorter way round: 350 to 10 passes through 0, not 180.
    const Quaternion from = Quaternion::Euler(0, 350, 0);
    // The half angles are 175 and 5 degrees, so the dot product of the two quaternions is about
    // -0.98. Blending them as they stand would go the long way; one has to be negated first.
    const Quaternion to = Quaternion::Euler(0, 10, 0);
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.5F), Quaternion::identity);
    ExpectSameRotation(Quaternion::Lerp(from, to, 0.5F), Quaternion::identity);
    const Quaternion lerped = Quaternion::Lerp(from, to, 0.3F);
    // Blending component by component cuts the corner: without normalizing, the squared length
    // here would be about 0.9936, far outside the tolerance.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0F, 1e-5F);
    // Nearly equal rotations take the linear path and stay unit length.
    const Quaternion close = Quaternion::Slerp(to, Quaternion::Euler(0, 10.01F, 0), 0.5F);
    // The two are 0.01 degrees apart and the sine of the angle between them is almost 0, so a
    // blend that divides by that sine would lose its precision or divide by zero.
    EXPECT_NEAR(Quaternion::Dot(close, close), 1.0F, 1e-5F);
}

TEST(QuaternionTest, AngleAndRotateTowards) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0F, 1e-3F);
    // Near 1 the arc cosine is very steep: a dot product one float step too small would already
    // read as about 0.04 degrees, so an exact 0 is a demand of its own.
    EXPECT_EQ(Quaternion::Angle(b, b), 0.0F);
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 30.0F), Quaternion::Euler(0, 30, 0));
    // The step is larger than the 90 degrees between them and must stop at the target.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 300.0F), b);
    // With no angle left to cover, a step taken as a fraction of that angle would divide by zero;
    // the target must come back unchanged.
    EXPECT_TRUE(Quaternion::RotateTowards(b, b, 5.0F).Equals(b));
}

TEST(QuaternionTest, NormalizeAndEquality) {
    const Quaternion q{0, 2, 0, 2};
    const Quaternion n = q.normalized();
    // The length is the square root of 8, about 2.828, and 2 / 2.828 is 0.7071.
    EXPECT_NEAR(n.y, 0.70710678F, 1e-6F);
    // The zero quaternion has no length to divide by and normalizes to the identity.
    EXPECT_TRUE(Quaternion{}.normalized().Equals(Quaternion::identity));
    EXPECT_TRUE(Quaternion{}.Equals({0, 0, 0, 0})); // default is not the identity
    EXPECT_TRUE(Quaternion::Euler(0, 30, 0) == Quaternion::Euler(0, 30.00001F, 0));
    EXPECT_FALSE(Quaternion::Euler(0, 30, 0) == Quaternion::Euler(0, 31, 0));
}

} // namespace
} // namespace Engine
