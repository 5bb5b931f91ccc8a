#include "tutorial/battle/LifeAttention.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace VT::Tutorial {
namespace {

// Immune strictly below a fifth of the full health, on the ratio rather than on whole hit points.
TEST(LifeAttentionTest, TheAvatarIsInDangerBelowAFifthOfItsHealth) {
    const struct {
        std::int32_t remain;
        std::int32_t full;
        bool danger;
    } cases[] = {
        {250, 1000, false}, {201, 1000, false}, {200, 1000, false}, {199, 1000, true}, {190, 1000, true},
        {210, 1000, false}, {0, 1000, true},    {59, 300, true},    {60, 300, false},  {0, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LifeAttention::IsInDanger(c.remain, c.full), c.danger) << c.remain << " of " << c.full;
    }
}

} // namespace
} // namespace VT::Tutorial
