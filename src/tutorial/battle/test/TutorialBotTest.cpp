/*
 * Pins down how the bot walks between waypoints and when a movement counts as running. Both tests
 * call static TutorialBot functions with plain values, so no runtime or scene is needed; the walk
 * test carries position and index from one WalkStep to the next itself.
 */
#include "tutorial/battle/TutorialBot.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT::Tutorial {
namespace {

// Walking A and B in steps of 0.3: the target switches on the step that starts within 0.1 of it, and that step
// still heads for the reached one.
TEST(TutorialBotTest, AWalkLoopsOverItsWaypointsSwitchingWithinATenthOfEach) {
    const std::vector<Engine::Vector3> waypoints{{1, 0, 0}, {1, 5, 1}};
    // Start and waypoints differ in height (2, 0 and 5), so a walk that used y would show it in
    // Step.
    Engine::Vector3 at{0, 2, 0};
    std::size_t index = 0;
    std::vector<std::size_t> visited;
    for (int i = 0; i < 40; ++i) {
        const TutorialBot::Walk walk = TutorialBot::WalkStep(at, waypoints, index, 0.3F);
        EXPECT_FLOAT_EQ(walk.Step.y, 0) << "the walk keeps to the ground plane";
        if (walk.NextIndex != index) {
            // Records the waypoint just reached, not the next one, because index is updated only
            // below.
            visited.push_back(index);
        }
        at = at + walk.Step;
        index = walk.NextIndex;
    }
    ASSERT_GE(visited.size(), 4U);
    EXPECT_EQ((std::vector<std::size_t>(visited.begin(), visited.begin() + 4)), (std::vector<std::size_t>{0, 1, 0, 1}));

    // The limit is strict: exactly 0.1 does not switch yet.
    const struct {
        float Distance;
        bool Switches;
    } edges[] = {{0.11F, false}, {0.1F, false}, {0.09F, true}, {0, true}};
    for (const auto& edge : edges) {
        const TutorialBot::Walk walk = TutorialBot::WalkStep({edge.Distance, 7, 0}, {{0, 0, 0}, {3, 0, 0}}, 0, 1);
        EXPECT_EQ(walk.NextIndex == 1, edge.Switches) << edge.Distance;
        EXPECT_NEAR(walk.Step.x, -edge.Distance, 1e-6) << "a near target shortens the step to it";
    }
    // The target is 5 away, so the step is cut to the length 1.
    EXPECT_NEAR(TutorialBot::WalkStep({0, 0, 0}, {{3, 0, 4}}, 0, 1).Step.magnitude(), 1, 1e-6);
    EXPECT_EQ(TutorialBot::WalkStep({0, 0, 0}, {{0, 0, 0}}, 0, 1).NextIndex, 0U) << "one waypoint wraps to itself";
}

TEST(TutorialBotTest, OnlyAStepLongerThanTwoHundredthsTurnsAndRuns) {
    EXPECT_FALSE(TutorialBot::IsRunning(0.019F));
    EXPECT_FALSE(TutorialBot::IsRunning(0.02F));
    EXPECT_TRUE(TutorialBot::IsRunning(0.021F));
}

} // namespace
} // namespace VT::Tutorial
