/*
 * Checks the scalar helpers that the vector, curve and colour code can build on, mainly where the
 * plain C++ operation would behave differently. That covers halves, conversions out of int range,
 * negative wrap-around, zero-length ranges and large time steps. The functions are called without
 * any set-up; only SmoothDamp carries state, in a velocity variable that the caller keeps between
 * calls.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace Engine {
namespace {

TEST(MathfTest, RoundingHalvesGoToEven) {
    struct Case {
        float in;
        int rounded;
    };
    // The values next to 2.5 show that only exact halves go to even. At 8388609 a float has no
    // fraction bits left, so adding 0.5 and flooring would wrongly reach 8388610.
    const Case cases[] = {{0.5F, 0},       {1.5F, 2},   {2.5F, 2},   {3.5F, 4},
                          {-0.5F, 0},      {-1.5F, -2}, {-2.5F, -2}, {2.4999998F, 2},
                          {2.5000002F, 3}, {-2.6F, -3}, {7.0F, 7},   {8388609.0F, 8388609}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.rounded) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.rounded)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5F), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5F), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001F), 2);
}

TEST(MathfTest, FloatToIntConversionsSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Casting a float outside the int range is undefined in C++, so the result stops at the
    // nearest limit and NaN becomes 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20F), kMax);
    EXPECT_EQ(Mathf::FloorToInt(-1e20F), kMin);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), kMax);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // The smallest int has no positive counterpart, as 2147483648 does not fit, so the largest int
    // is returned.
    EXPECT_EQ(Mathf::Abs(kMin), kMax);
}

TEST(MathfTest, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0F), 1.0F);
    // -0.0 compares equal to 0, so its sign bit is ignored.
    EXPECT_EQ(Mathf::Sign(-0.0F), 1.0F);
    EXPECT_EQ(Mathf::Sign(-3.0F), -1.0F);
}

TEST(MathfTest, RepeatPingPongAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5F, 3.0F), 1.5F);
    // Negative input wraps upwards into the range, -0.5 + 3 = 2.5, where fmod would keep -0.5. The
    // length itself is excluded, so 3 gives 0.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5F, 3.0F), 2.5F);
    EXPECT_FLOAT_EQ(Mathf::Repeat(3.0F, 3.0F), 0.0F);
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5F, 1.0F), 0.5F);
    // Past the length the value runs back: 2 - 1.25 = 0.75.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.25F, 1.0F), 0.75F);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.25F, 1.0F), 0.25F);

    // The shorter way round, signed: from 350 to 10 is +20 across the wrap. An exact half turn
    // comes out as +180, also after a whole extra turn.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0F, 10.0F), 20.0F);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0F, 350.0F), -20.0F);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0F, 180.0F), 180.0F);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0F, 540.0F), 180.0F);
    // The result is not wrapped back: 350 + 0.5 * 20 = 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0F, 10.0F, 0.5F), 360.0F);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0F, 10.0F, 5.0F), 355.0F);
    // The step of 25 covers the remaining 20, so the target is returned as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0F, 10.0F, 25.0F), 10.0F);
}

TEST(MathfTest, InterpolationClampsAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0F, 4.0F, 1.5F), 4.0F);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0F, 4.0F, 1.5F), 5.0F);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0F, 4.0F, 3.0F), 0.5F);
    // Equal ends give 0 and avoid a division by 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0F, 2.0F, 3.0F), 0.0F);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0F, 1.0F, 0.3F), 0.3F);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0F, 1.0F, 5.0F), 1.0F);
    // The step is a magnitude; its direction comes from the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0F, -1.0F, 0.3F), -0.3F);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625, scaled to the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0F, 10.0F, 0.25F), 1.5625F);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0F, 10.0F, 2.0F), 10.0F);
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0F);
    EXPECT_EQ(Mathf::Max({3, 9, -2}), 9);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0F, 1.0000001F));
    EXPECT_FALSE(Mathf::Approximately(1.0F, 1.00001F));
    // The tolerance grows with the operands, so 0.5 passes at a million while 0.00001 fails at 1.
    // Close to 0 it is tiny, and even 1e-30 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1e6F, 1e6F + 0.5F));
    EXPECT_FALSE(Mathf::Approximately(0.0F, 1e-30F));
    EXPECT_TRUE(Mathf::Approximately(0.0F, 0.0F));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    // The steps run from one frame at 60 per second to 5 seconds, far longer than the smoothing
    // time of 0.3, where a less stable integration would overshoot.
    for (const float dt : {1.0F / 60.0F, 0.1F, 1.0F, 5.0F}) {
        float position = 0.0F;
        float velocity = 0.0F;
        for (int frame = 0; frame < 600; ++frame) {
            position = Mathf::SmoothDamp(position, 10.0F, velocity, 0.3F, Mathf::Infinity, dt);
            // ASSERT ends the test at the first overshoot, so 600 frames do not repeat the same
            // failure.
            ASSERT_LE(position, 10.0F) << "dt " << dt << " frame " << frame;
        }
        EXPECT_NEAR(position, 10.0F, 1e-3F) << dt;
        EXPECT_NEAR(velocity, 0.0F, 1e-2F) << dt;
    }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    float position = 0.0F;
    float velocity = 0.0F;
    for (int frame = 0; frame < 10; ++frame) {
        const float before = position;
        position = Mathf::SmoothDamp(position, 100.0F, velocity, 0.5F, 2.0F, 0.1F);
        // At speed 2 and a step of 0.1 one call may move at most 0.2, plus a little for rounding.
        // Ten calls stay within 2, and the lower bound of 1 shows that the limit does not stall
        // the movement.
        EXPECT_LE(position - before, 2.0F * 0.1F + 1e-4F);
    }
    EXPECT_GT(position, 1.0F);
    EXPECT_LT(position, 2.0F + 1e-3F);
}

// With a step of 0 a velocity computed as distance over time would be 0 / 0, a NaN that would
// spoil later calls through the kept variable.
TEST(MathfTest, SmoothDampWithZeroStepStaysFinite) {
    float velocity = -1.0F;
    const float position = Mathf::SmoothDamp(5.0F, 5.0F, velocity, 0.3F, Mathf::Infinity, 0.0F);
    EXPECT_EQ(position, 5.0F);
    EXPECT_TRUE(std::isfinite(velocity));
}

} // namespace
} // namespace Engine
