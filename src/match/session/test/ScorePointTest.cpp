// The capture point's rules, step by step: who stands inside, how a point drains, changes hands and fills.
#include "match/session/ScorePoint.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace VT {
namespace {

constexpr std::int32_t TeamA = 7;
constexpr std::int32_t TeamB = 9;

TEST(ScorePointTest, APlayerCountsInsideOnlyBelowTheRadiusOnTheGroundPlane) {
    ScorePoint::Point point;
    point.Position = {2, 0, 3};
    struct Case {
        Engine::Vector3 at;
        bool inside;
    };
    for (const Case& c : {Case{{2, 0, 3 + 4.99F}, true}, Case{{2, 0, 3 + 5}, false}, Case{{2, 0, 3 + 5.01F}, false},
                          Case{{2, 40, 3 + 4.99F}, true}, Case{{2 - 3, 0, 3 - 4}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
        EXPECT_EQ(point.Inside(c.at), c.inside);
    }
}

TEST(ScorePointTest, ANeutralFullPointIsDrainedThenFilledByOneTeamAndAwardsOneCaptureWhenFull) {
    ScorePoint::Point point;
    ASSERT_EQ(point.CurrentTeam, -1);
    ASSERT_FLOAT_EQ(point.Progress(), 1.0F);
    // Draining to exactly 0 keeps the holder; only dropping below 0 hands the point over, at 0.
    EXPECT_FALSE(point.Capture(TeamA, 10));
    EXPECT_EQ(point.CurrentTeam, -1);
    EXPECT_FLOAT_EQ(point._captureTime, 0.0F);
    EXPECT_FALSE(point.Capture(TeamA, 0.25F));
    EXPECT_EQ(point.CurrentTeam, TeamA);
    EXPECT_FLOAT_EQ(point._captureTime, 0.0F) << "the surplus of the step is dropped";
    // Filling: a step short of the duration is no capture, reaching it is one, and it stops at the duration.
    EXPECT_FALSE(point.Capture(TeamA, 9.75F));
    EXPECT_FLOAT_EQ(point._captureTime, 9.75F);
    EXPECT_TRUE(point.Capture(TeamA, 0.25F));
    EXPECT_FLOAT_EQ(point._captureTime, 10.0F);
    EXPECT_FALSE(point.Capture(TeamA, 0.5F)) << "a full point awards nothing more";
    EXPECT_FLOAT_EQ(point._captureTime, 10.0F);
    // Over the duration in one step is clamped, and a capture.
    point._captureTime = 9.5F;
    EXPECT_TRUE(point.Capture(TeamA, 1.0F));
    EXPECT_FLOAT_EQ(point._captureTime, 10.0F);
}

TEST(ScorePointTest, AnotherTeamDrainsAHeldPointBeforeItTakesItOver) {
    ScorePoint::Point point;
    point.CurrentTeam = TeamA;
    point._captureTime = 4;
    EXPECT_FALSE(point.Capture(TeamB, 3));
    EXPECT_EQ(point.CurrentTeam, TeamA);
    EXPECT_FLOAT_EQ(point._captureTime, 1.0F);
    EXPECT_FALSE(point.Capture(TeamB, 1.5F));
    EXPECT_EQ(point.CurrentTeam, TeamB);
    EXPECT_FLOAT_EQ(point._captureTime, 0.0F);
    // A nearly full point of one's own still fills; only a full one stands.
    point._captureTime = 9.99F;
    EXPECT_TRUE(point.Capture(TeamB, 0.01F));
}

} // namespace
} // namespace VT
