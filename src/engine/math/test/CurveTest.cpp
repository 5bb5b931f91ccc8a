/*
 * Checks how AnimationCurve and Gradient turn sorted keys into a value at a given time. The curve
 * tests work through Hermite segments, times outside the keys, degenerate key sets and key
 * editing. The gradient tests show that colour and alpha run on separate key lists, in blended and
 * in fixed mode. Expected values are worked out by hand and compared with small tolerances.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

#include "engine/math/test/MathExpect.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

using Testing::ExpectColor;

TEST(AnimationCurveTest, EvaluatesAtKeysAndBetween) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    struct Case {
        float time;
        float value;
    };
    for (const Case& c : {Case{0, 0}, Case{0.5F, 2.5F}, Case{1, 5}, Case{2, 10}}) {
        EXPECT_NEAR(linear.Evaluate(c.time), c.value, 1e-5F) << c.time;
    }

    // Flat tangents at both ends reduce the Hermite form to 3t^2 - 2t^3: at 0.25 that is 0.1875 -
    // 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5F), 0.5F, 1e-6F);
    EXPECT_NEAR(ease.Evaluate(0.25F), 0.15625F, 1e-6F); // smoothstep
    EXPECT_NEAR(ease.Evaluate(0.75F), 0.84375F, 1e-6F);

    // Hermite with unequal tangents over a segment longer than 1: tangents scale with its length.
    const AnimationCurve curve{Keyframe(1, 1, 0, 2), Keyframe(3, 2, -1, 0)};
    // t = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125; m0 = 4, m1 = -2.
    EXPECT_NEAR(curve.Evaluate(2), 0.5F * 1 + 0.125F * 4 + 0.5F * 2 + 0.125F * 2, 1e-5F);

    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3F), 7.0F);
}

TEST(AnimationCurveTest, WrapModes) {
    // The value is half the time over the range 0 to 2, so the expected numbers below are the
    // wrapped time divided by 2.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 1);
    struct Case {
        WrapMode mode;
        float time;
        float value;
    };
    // Loop repeats every 2: 2.5 becomes 0.5, and -0.5 becomes 1.5. PingPong repeats every 4 and
    // mirrors the second half: 2.5 becomes 1.5, 3.5 becomes 0.5, and -0.5 becomes 0.5. The other
    // modes hold the nearest end key.
    const Case cases[] = {
        {WrapMode::ClampForever, 5.0F, 1.0F}, {WrapMode::ClampForever, -1.0F, 0.0F}, {WrapMode::Clamp, 2.5F, 1.0F},
        {WrapMode::Once, 3.0F, 1.0F},         {WrapMode::Default, -3.0F, 0.0F},      {WrapMode::Loop, 2.5F, 0.25F},
        {WrapMode::Loop, 4.5F, 0.25F},        {WrapMode::Loop, -0.5F, 0.75F},        {WrapMode::PingPong, 2.5F, 0.75F},
        {WrapMode::PingPong, 3.5F, 0.25F},    {WrapMode::PingPong, 4.5F, 0.25F},     {WrapMode::PingPong, -0.5F, 0.25F},
    };
    for (const Case& c : cases) {
        // The cases lie on both sides of the keys, so the mode is set for times before the first
        // key and after the last one.
        curve.setPreWrapMode(c.mode);
        curve.setPostWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5F)
            << "mode " << static_cast<int>(c.mode) << " time " << c.time;
    }
    // The last key itself is inside the range: not wrapped back to the first.
    curve.setPostWrapMode(WrapMode::Loop);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0F), 1.0F);
}

TEST(AnimationCurveTest, StepsEmptyAndSingleKeys) {
    // An infinite outgoing tangent turns the segment into a step: the left key's value holds until
    // the next key's time is reached. It has to be handled apart, since infinity in the Hermite
    // sum would not give a usable value.
    const AnimationCurve stepped{Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)};
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99F), 1.0F);
    EXPECT_FLOAT_EQ(stepped.Evaluate(1.0F), 5.0F);

    // Without keys the curve evaluates to 0.
    EXPECT_EQ(AnimationCurve{}.Evaluate(3.0F), 0.0F);
    AnimationCurve single{Keyframe(2, 4)};
    // One key spans a range of length 0, which leaves nothing to loop over, so its value is
    // returned for a later time.
    single.setPostWrapMode(WrapMode::Loop);
    EXPECT_EQ(single.Evaluate(10.0F), 4.0F);
    // Equal start and end times collapse into one key, as two keys may not share a time.
    EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).length(), 1);
    // A NaN time gives the last key's value here instead of spreading NaN to the caller.
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0F);
}

TEST(AnimationCurveTest, KeysStaySortedAndDuplicatesAreRefused) {
    AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0)};
    EXPECT_EQ(curve[0].time, 0.0F);
    // AddKey returns the index at which the key was sorted in, or -1 if its time is already taken.
    // A refused key leaves the old value alone, which is why the curve still gives 10 at time 1.
    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 99)), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(5, 50)), 3);
    EXPECT_EQ(curve.length(), 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0F), 10.0F);
    // Valid indices are 0 to length - 1, so 4 is just past the end of four keys.
    EXPECT_FALSE(curve.RemoveKey(4));
    EXPECT_FALSE(curve.RemoveKey(-1));
    // Removing a key shifts the later ones down: the key at time 2 moves from index 2 to 1, so
    // indices held by a caller go stale.
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].time, 2.0F);
}


TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
    Gradient gradient;
    // A new gradient is opaque white before keys are set.
    ExpectColor(gradient.Evaluate(0.4F), Color::white, 1e-5F);

    // Given out of order: kept sorted. The colour keys' own alpha is ignored.
    gradient.SetKeys({{Color::blue, 1.0F}, {Color(1, 0, 0, 0), 0.0F}}, {{1.0F, 0.0F}, {0.0F, 0.5F}});
    ExpectColor(gradient.Evaluate(0.0F), Color::red, 1e-5F);
    ExpectColor(gradient.Evaluate(0.5F), {0.5F, 0.0F, 0.5F, 0.0F}, 1e-5F);
    // Colour is a quarter of the way from red to blue, but alpha is already halfway through its
    // own segment, which ends at 0.5. From there on alpha holds at 0.
    ExpectColor(gradient.Evaluate(0.25F), {0.75F, 0.0F, 0.25F, 0.5F}, 1e-5F);
    ExpectColor(gradient.Evaluate(1.0F), {0.0F, 0.0F, 1.0F, 0.0F}, 1e-5F);
    ExpectColor(gradient.Evaluate(-2.0F), Color::red, 1e-5F);
    ExpectColor(gradient.Evaluate(2.0F), {0.0F, 0.0F, 1.0F, 0.0F}, 1e-5F);
}

TEST(GradientTest, FixedHoldsEachKeyUpToItsTime) {
    Gradient gradient;
    // The mode is set before the keys and still applies afterwards, so SetKeys does not reset it.
    gradient.setMode(GradientMode::Fixed);
    gradient.SetKeys({{Color::red, 0.3F}, {Color::green, 0.6F}, {Color::blue, 1.0F}}, {{0.5F, 0.5F}, {1.0F, 1.0F}});
    ExpectColor(gradient.Evaluate(0.0F), {1, 0, 0, 0.5F}, 1e-5F);
    // A key's own time still belongs to it: 0.3 is red and 0.31 is green. Alpha switches on its
    // own schedule, between 0.31 and 0.6, after its key at 0.5.
    ExpectColor(gradient.Evaluate(0.3F), {1, 0, 0, 0.5F}, 1e-5F);
    ExpectColor(gradient.Evaluate(0.31F), {0, 1, 0, 0.5F}, 1e-5F);
    ExpectColor(gradient.Evaluate(0.6F), {0, 1, 0, 1}, 1e-5F);
    ExpectColor(gradient.Evaluate(0.99F), {0, 0, 1, 1}, 1e-5F);

    // Empty lists bring back the white default.
    gradient.SetKeys({}, {});
    ExpectColor(gradient.Evaluate(0.5F), Color::white, 1e-5F);
}

} // namespace
} // namespace Engine
