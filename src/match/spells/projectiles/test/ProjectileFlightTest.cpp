/*
 * Follows a fireball from the hand to its end and back into the pool, on a separate server and on
 * a host. The event lists differ by role: the server logs its own decision, and a client logs the
 * calls it receives. The tutorial's card is checked the same way for its own spell type and
 * damage.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/Object.h"
#include "match/spells/projectiles/TutorialFireballAbility.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VT::ProjectileTest {
namespace {

struct ProjectileFlightTest : ProjectileFixture {
    // The server's projectile in flight or ending (the one the pool handed out).
    Ab::ProjectileModel* Busy() {
        // Availability is asked in the server's world. A projectile that has ended still counts as
        // busy until the pool gets it back; null means that all of u1's are free.
        for (Ab::ProjectileModel* projectile : ProjectilesOf(u1)) {
            if (!OnServer([&] { return projectile->IsAvailable(); })) {
                return projectile;
            }
        }
        return nullptr;
    }
};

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

TEST_F(ProjectileFlightTest, OnAHostTheCallsAddOnlyTheShootAndImpactNotificationsToTheServersOwn) {
    // With true the server is also a client, so a single list holds the events of both roles.
    StartWith("200002", true);
    CastAt({0, 0, 5}, 10);
    EXPECT_EQ(HealthOf(u2), 800);
    // The impact call reaches the host's client after the server ended the flight.
    EXPECT_EQ(EventsOn(*server), (std::vector<std::string>{"shoot", "shoot", "destroy explode hit", "impact"}));
    EXPECT_EQ(EventsOn(*c2), (std::vector<std::string>{"shoot", "impact", "destroy explode"}));
}

TEST_F(ProjectileFlightTest, AnEndedProjectileReturnsToItsPoolTwoSecondsLater) {
    StartWith("200002");
    // Far out of range, so the flight ends with a plain "destroy" and no hit.
    Place("u2", {0, 0, 30});
    CastAt({0, 0, 5});
    Ab::ProjectileModel* flying = nullptr;
    // The pointer is kept here because the same projectile is asked about after its flight.
    ASSERT_TRUE(harness->StepUntil([&] { return (flying = Busy()) != nullptr; }, 20));
    // The empty check must come first, as back() on an empty list is undefined.
    ASSERT_TRUE(
        harness->StepUntil([&] { return !EventsOn(*server).empty() && EventsOn(*server).back() == "destroy"; }, 40));
    // 19 steps are 1.9 s, still inside the two seconds, and two more make 2.1 s, so the return
    // falls between the two checks.
    harness->Step(19);
    EXPECT_FALSE(OnServer([&] { return flying->IsAvailable(); }));
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return flying->IsAvailable(); }));
}

struct TutorialFireballTest : ProjectileFixture {
    TutorialFireballTest() : ProjectileFixture({"tutorial_fireball_FireballTutorial"}) {}
};

// The tutorial's fireball is a spell of its own type, with its own shots, that strikes for its card's damage.
TEST_F(TutorialFireballTest, ItsCardCastsItsOwnSpellAndStrikesForItsDamage) {
    StartWith("tutorial_fireball", true);
    EXPECT_FALSE(OnServer([] { return Engine::Object::FindObjectsOfType<Ab::TutorialFireballAbility>().empty(); }));
    CastAt({0, 0, 5}, 10);
    EXPECT_EQ(HealthOf(u2), 1000 - 120);
    EXPECT_FALSE(ProjectilesOf(u1).empty());
    EXPECT_EQ(EventsOn(*c2), (std::vector<std::string>{"shoot", "impact", "destroy explode"}));
}

} // namespace
} // namespace VT::ProjectileTest
