/*
 * Follows a wave that flies out, turns and comes back to its caster, checking damage, healing and
 * the order of the logged events. The caster starts at 500 health so that a heal shows, and it is
 * healed only in the cases where the wave struck an enemy.
 */
#include "ProjectileTestSupport.h"

#include <gtest/gtest.h>

namespace VT::ProjectileTest {
namespace {

struct DivineWaveTest : ProjectileFixture {
    DivineWaveTest() : ProjectileFixture({"200042_Divinewave"}) {}
};

TEST_F(DivineWaveTest, AWaveStrikesTheEnemyOnceOnTheWayOutAndHealsItsCasterOnArrival) {
    StartWith("200042");
    OnServer([&] { AgentOf(u1)->RemainHealth = 500; });
    CastAt({0, 0, 5}, 45);
    // One strike costs 1000 - 850 = 150; a second on the way back would leave 700.
    EXPECT_EQ(HealthOf(u2), 850) << "struck once although the wave passed it twice";
    EXPECT_EQ(HealthOf(u1), 620) << "healed by the card level's 120";
    EXPECT_EQ(EventsOn(*server), (std::vector<std::string>{"shoot", "max distance", "impact", "destroy hit"}));
    EXPECT_EQ(EventsOn(*c2), (std::vector<std::string>{"shoot", "impact", "max distance", "heal impact", "destroy"}));
}

TEST_F(DivineWaveTest, AWaveThatStrikesNoEnemyEndsAtItsRangeWithAnExplosion) {
    StartWith("200042");
    Place("u2", {8, 0, 0});
    OnServer([&] { AgentOf(u1)->RemainHealth = 500; });
    CastAt({0, 0, 5}, 45);
    EXPECT_EQ(HealthOf(u1), 500);
    EXPECT_EQ(EventsOn(*server), (std::vector<std::string>{"shoot", "max distance", "destroy explode"}));
}

TEST_F(DivineWaveTest, AWallMetOnTheWayOutTurnsTheWaveBeforeItsRange) {
    StartWith("200042");
    // u2 stands in front of the wall, so the wave strikes before it turns, and no "max distance"
    // is logged.
    Place("u2", {0, 0, 3});
    Wall({0, 0, 6});
    OnServer([&] { AgentOf(u1)->RemainHealth = 500; });
    CastAt({0, 0, 5}, 40);
    EXPECT_EQ(HealthOf(u2), 850);
    EXPECT_EQ(HealthOf(u1), 620);
    EXPECT_EQ(EventsOn(*server), (std::vector<std::string>{"shoot", "impact", "destroy hit"}));
}

} // namespace
} // namespace VT::ProjectileTest
