// Bots play a whole match on their own: a dedicated server fills its ten places with bots on the built-in
// arena and runs from Created to Ended; bots walk, fight and die to each other and to the zone, and the same
// seed in fresh worlds gives the same match.
#include "testing/match/bots/BotMatch.h"

#include <gtest/gtest.h>

namespace VT::BotMatchTest {
namespace {

// Ten minutes of game time at 60 frames a second: far more than the zone needs to close.
constexpr int MaxFrames = 60 * 60 * 10;

BotMatchResult PlayOnce(int seed) {
    BotMatch match;
    // A zone whose stages fall every 2 s closes while the bots still fight.
    EXPECT_TRUE(match.Begin({.Places = 10, .Seed = seed, .RingStageSeconds = 2}));
    match.RunToEnd(MaxFrames);
    return match.Result();
}

TEST(BotMatchTest, TenBotsPlayAWholeMatchAndTheSameSeedPlaysItAgainTheSameWay) {
    const BotMatchResult first = PlayOnce(7);
    ASSERT_TRUE(first.Ended) << first.Describe();
    ASSERT_EQ(first.Bots.size(), 10U) << first.Describe();
    int moved = 0;
    int hits = 0;
    int dealt = 0;
    int burnt = 0;
    for (const BotRecord& bot : first.Bots) {
        moved += bot.Moved > 5 ? 1 : 0;
        hits += bot.MeleeHits + bot.Casts;
        dealt += bot.DamageDealt;
        burnt += bot.DamageTaken.count("zone") > 0 ? 1 : 0;
    }
    EXPECT_EQ(moved, 10) << "every bot walked\n" << first.Describe();
    EXPECT_GT(hits, 0) << first.Describe();
    EXPECT_GT(dealt, 0) << "bots hurt each other\n" << first.Describe();
    EXPECT_GT(first.WeaponDeaths, 0) << first.Describe();
    EXPECT_GT(burnt, 0) << "the closing zone caught bots\n" << first.Describe();
    EXPECT_LT(first.SafeRadius, 25) << first.Describe();
    EXPECT_EQ(first.WeaponDeaths + first.ZoneDeaths, 9) << "all but the winner fell\n" << first.Describe();

    const BotMatchResult second = PlayOnce(7);
    EXPECT_EQ(second, first) << "first:\n" << first.Describe() << "second:\n" << second.Describe();
}

} // namespace
} // namespace VT::BotMatchTest
