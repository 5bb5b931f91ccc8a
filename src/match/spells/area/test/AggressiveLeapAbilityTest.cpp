/*
 * Runs the leap in a simulated match and checks the flight, the damage at the landing and the
 * limits on where a leap may land. The first test drives a whole cast and reads positions and
 * health from the peers. The second asks the server's spell instance for landing points directly,
 * without casting, so it needs StartSpells before it looks the spell up.
 */
#include "testing/match/SpellFixture.h"

#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/AggressiveLeapAbility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* LeapCard = "200066";

struct AggressiveLeapAbilityTest : SpellFixture {
    AggressiveLeapAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        cardFiles = {"200066_AggressiveLeap"};
    }
    Ab::AggressiveLeapAbility* Leap() { return SpellOf<Ab::AggressiveLeapAbility>(*server, Owner, LeapCard); }
    bool Godlike() {
        return OnServer([&] { return AgentOf(PlayerOf(Owner))->IsGodlike.Get(); });
    }
};

TEST_F(AggressiveLeapAbilityTest, TheCasterFliesUntouchableToTheAimAndHitsTheEnemiesAroundTheLanding) {
    StartSpells({LeapCard});
    // Both stand 1 m to the side of the aim, so distance can't explain why the mate keeps full
    // health.
    PlaceUser(Enemy, {1, 0, 6});
    PlaceUser(Mate, {-1, 0, 6});
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(LeapCard, {0, 0, 6}));
    // After a few steps the caster is still between take-off and landing; the one-second wait
    // below outlasts the flight.
    harness->Step(3);
    EXPECT_TRUE(Godlike()) << "in the air";
    const Vector3 midway = PositionOn(*server, IdOf(Owner));
    EXPECT_GT(midway.y, 0.5F) << "above the ground";
    EXPECT_GT(midway.z, 0.5F);
    EXPECT_LT(midway.z, 5.5F);
    Wait(1.0F);
    EXPECT_FALSE(Godlike());
    for (Peer* peer : {server, c1, c2}) {
        const Vector3 landed = PositionOn(*peer, IdOf(Owner));
        EXPECT_NEAR(landed.z, 6.0F, 0.05F) << peer->Name();
        EXPECT_NEAR(landed.y, 0.0F, 0.05F) << peer->Name();
    }
    EXPECT_EQ(Health(Enemy), 870) << "the card's 130";
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Owner), 1000);
}

TEST_F(AggressiveLeapAbilityTest, TheLandingIsHeldWithinReachInsideTheLevelAndOutOfWalls) {
    StartSpells({LeapCard});
    auto* leap = Leap();
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 target;
        Vector3 landing;
        float tolerance;
    };
    // A row meets one limit at most: 40 m is cut to the 9 m reach, while the third aim is only 8 m
    // away, so the level's edge alone moves it, from 28 to 24.8.
    const std::vector<Case> cases = {
        {"within reach", {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, 0.01F},
        {"a point a modified client sent far away: the card's 9 m", {0, 0, 0}, {0, 0, 40}, {0, 0, 9}, 0.01F},
        {"beyond the level's edge: 1.2 m inside it", {0, 0, 20}, {0, 0, 28}, {0, 0, 24.8F}, 0.01F},
    };
    for (const Case& c : cases) {
        const Vector3 landing = OnServer([&] { return leap->LandingFor(c.from, c.target); });
        EXPECT_NEAR(landing.x, c.landing.x, c.tolerance) << c.name;
        EXPECT_NEAR(landing.z, c.landing.z, c.tolerance) << c.name;
    }
    const Vector3 walled = OnServer([&] { return leap->LandingFor({0, 0, 0}, WallCentre); });
    // The aim is the wall's centre itself, so an uncorrected landing would give a difference of 0
    // in x.
    EXPECT_GT(std::abs(walled.x - WallCentre.x), 0.6F) << "out of the wall";
}

} // namespace
} // namespace VT::SpellMatch
