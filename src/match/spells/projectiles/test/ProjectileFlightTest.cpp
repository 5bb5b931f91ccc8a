#include "ProjectileTestSupport.h"

#include <gtest/gtest.h>

namespace VT::ProjectileTest {
namespace {

struct ProjectileFlightTest : ProjectileFixture {};

TEST_F(ProjectileFlightTest, AFireballCastThroughTheHandStrikesTheEnemyOnceAndEveryPeerSeesTheFlight) {
    StartWith("200002");
    CastAt({0, 0, 5}, 10);
    EXPECT_EQ(HealthOf(u2), 800);
    EXPECT_EQ(PushesOn(u2), std::vector<std::string>{"0,0,6 CAST_NAME_FIREBALL"});
    const std::vector<std::string> seen{"shoot", "impact", "destroy explode"};
    EXPECT_EQ(EventsOn(*c1), seen);
    EXPECT_EQ(EventsOn(*c2), seen);
    EXPECT_EQ(EventsOn(*server), (std::vector<std::string>{"shoot", "destroy explode hit"}));
}

} // namespace
} // namespace VT::ProjectileTest
