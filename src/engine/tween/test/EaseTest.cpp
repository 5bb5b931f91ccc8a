/*
 * Checks the easing function alone, without tweens or frames: progress goes in as a plain number
 * and the eased fraction is compared with values worked out by hand.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine::Testing {
namespace {

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    for (int n = 0; n <= 34; ++n) {
        const auto ease = static_cast<Ease>(n);
        EXPECT_NEAR(EvaluateEase(ease, 0.0F), 0.0F, 1e-5F) << n;
        EXPECT_NEAR(EvaluateEase(ease, 1.0F), 1.0F, 1e-5F) << n;
    }
}

// Eases are picked by number here, so renumbering the enum breaks this test even if the curves
// stay right.
TEST(EaseTest, KnownValuesOfTheNumberedEases) {
    struct Case {
        int number;
        float t;
        float expected;
    };
    const Case cases[] = {
        {0, 0.3F, 0.3F},     // linear
        {7, 0.5F, 0.25F},    // in quad
        {17, 0.5F, 0.75F},   // out quad, the quadratic ease-out -(p - 2) p
        {27, 0.25F, 0.125F}, // in-out quad
        {4, 0.5F, 0.125F},   // in cubic
        {10, 0.5F, 1.0F - std::cos(0.785398F)},
        {20, 0.5F, std::sin(0.785398F)}, // out sine
        {30, 0.5F, 0.5F},                // in-out sine
        {12, 0.5F, 0.765625F},           // out bounce
        {6, 0.5F, 0.03125F},             // in expo
        {1, 0.5F, -0.0876975F},          // in back dips below the start
        {11, 0.5F, 1.0876975F},          // out back overshoots
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(c.number), c.t), c.expected, 1e-4F) << c.number;
    }
    EXPECT_FLOAT_EQ(EvaluateEase(static_cast<Ease>(99), 0.4F), 0.4F) << "unknown numbers are linear";
}

// The third argument counts the legs, up and down in turn. With 3 legs, 0.25 x 3 = 0.75 is still
// on the first way up; with 2, progress 1 has come down again. InFlash without a count has one
// leg, squared: 0.5 x 0.5 = 0.25.
TEST(EaseTest, FlashGoesBackAndForthOncePerFlash) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 0.5F, 2.0F), 1.0F) << "the top of the first of two flashes";
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 1.0F, 2.0F), 0.0F) << "an even count ends at the start";
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 0.25F, 3.0F), 0.75F);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InFlash, 0.5F), 0.25F);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1F), 1.0F) << "elastic overshoots early";
}

} // namespace
} // namespace Engine::Testing
