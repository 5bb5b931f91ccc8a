/*
 * Checks how CreateExperienceSteps splits an experience gain into one bar segment per level
 * reached.
 */
#include "menu/cards/info/CardUpgradeWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace VT::MainMenu {
namespace {

// Entry k: what level k asks.
const std::vector<std::int32_t> Table{0, 100, 200, 300};

struct StepsCase {
    const char* what;
    std::int32_t level, experience, added;
    std::vector<ExperienceStep> expected;
};

// A step holds where the bar starts, where it stops, what the level asks, and that ask's entry in
// Table: level 0 fills entry 1. Holding 90 and gaining 260, 10 completes the 100, 200 fills the
// next level and 50 is left for the third. The last entry takes whatever remains, as in 950 of
// 300.
TEST(CardUpgradeStepsTest, TheBarWalksFromTheExperienceHeldAcrossEachLevelTheGainReaches) {
    const std::vector<StepsCase> cases = {
        {"within the level", 0, 50, 30, {{50, 80, 100, 1}}},
        {"one short of the level's end", 0, 50, 49, {{50, 99, 100, 1}}},
        {"exactly at the level's end goes on to the next from 0 to 0", 0, 50, 50, {{50, 100, 100, 1}, {0, 0, 200, 2}}},
        {"one past the level's end", 0, 50, 51, {{50, 100, 100, 1}, {0, 1, 200, 2}}},
        {"across two levels", 0, 90, 260, {{90, 100, 100, 1}, {0, 200, 200, 2}, {0, 50, 300, 3}}},
        {"past the table's end stops at its last level", 1, 150, 1000, {{150, 200, 200, 2}, {0, 950, 300, 3}}},
        {"already at the last level", 3, 40, 10, {{40, 50, 300, 3}}},
    };
    for (const StepsCase& test : cases) {
        EXPECT_EQ(CreateExperienceSteps(Table, test.level, test.experience, test.added), test.expected) << test.what;
    }
}

} // namespace
} // namespace VT::MainMenu
