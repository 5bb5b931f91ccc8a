/*
 * Casts the meteor card and checks where it lands, whom it hurts and what the clients' views show.
 * A meteor counts as placed once its view has recorded something, and Placed and ViewOn find it
 * that way on any peer. Damage and pushes are read on the server, marker and impact sound on the
 * clients. The impact follows the cast after a delay, so the first test looks once before it and
 * once after.
 */
#include "PlacedSpellTestSupport.h"

#include "engine/core/Transform.h"
#include "match/spells/catalogue/Meteor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::PlacedTest {
namespace {

using Gameplay::Model::MeteorProjectile;
using Gameplay::Model::MeteorProjectileView;

struct MeteorTest : PlacedSpellFixture {
    // The meteor placed on the peer (the one whose view saw a shot).
    MeteorProjectile* Placed(Peer& peer) {
        return Find<MeteorProjectile>(
            peer, [](MeteorProjectile& meteor) { return !meteor.GetComponent<MeteorProjectileView>()->Seen.empty(); });
    }
    MeteorProjectileView* ViewOn(Peer& peer) {
        MeteorProjectile* meteor = Placed(peer);
        // Null when no meteor has been placed on that peer, so the tests assert before they use
        // the view.
        return meteor ? peer.Run([&] { return meteor->GetComponent<MeteorProjectileView>(); }) : nullptr;
    }
};

TEST_F(MeteorTest, ACastFromTheHandFallsOnTheFloorUnderThePointAndStrikesTheEnemyThereCriticallyWithAPush) {
    StartWith(MeteorCard);
    Cast(MeteorCard, {0, 2, 5}, 5);
    MeteorProjectile* meteor = Placed(*server);
    ASSERT_NE(meteor, nullptr);
    EXPECT_EQ(OnServer([&] { return meteor->transform().position(); }), Vector3(0, 0, 5))
        << "at the height of the first avatar, whatever the aimed point's";
    MeteorProjectileView* theirs = ViewOn(*c2);
    MeteorProjectileView* mine = ViewOn(*c1);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(c2->Run([&] { return theirs->MarkerShown; }));
    EXPECT_FLOAT_EQ(c2->Run([&] { return theirs->MarkerSize; }), 7) << "twice the card's radius";
    // One meteor has a different marker colour on each client: the enemy's on c2, the deathmatch
    // one on the caster's c1.
    EXPECT_TRUE(c2->Run([&] { return theirs->MarkerColor.Equals(theirs->_targetColorEnemy); }));
    EXPECT_TRUE(c1->Run([&] { return mine->MarkerColor.Equals(mine->_targetColorDeathmatch); }))
        << "one's own meteor outside team battles";
    EXPECT_EQ(HealthOf(u2), 1000) << "nothing before the activation delay";

    harness->Step(15);
    EXPECT_EQ(HealthOf(u2), 1000 - 570) << "380 at level 0, critical at the centre: × 1.5";
    EXPECT_EQ(HealthOf(u1), 1000) << "never its caster";
    const std::vector<std::string> pushes = Impulses(u2);
    ASSERT_EQ(pushes.size(), 1U);
    // Only the tail of the recorded push is compared; the direction before it is left open.
    EXPECT_NE(pushes[0].find(" 200016"), std::string::npos) << pushes[0];
    for (auto [peer, view] : {std::pair{c1, mine}, std::pair{c2, theirs}}) {
        EXPECT_EQ(peer->Run([&] { return view->Seen; }), (std::vector<std::string>{"shoot", "explode 0"}));
        EXPECT_FALSE(peer->Run([&] { return view->MarkerShown; }));
        EXPECT_FLOAT_EQ(peer->Run([&] { return view->ExplosionParameter; }), 0) << "something was hit";
    }
}

struct MeteorRing {
    float Distance;
    std::int32_t Damage;
};

TEST_F(MeteorTest, WithRadiusFourUnitsUpToHalfAUnitBeyondTheRimAreHitAndThoseNearTheCentreCritically) {
    StartWith(MeteorCard);
    SetCardValue(MeteorCard, "_radius", 4);
    // With radius 4 the critical zone ends at half of it: 1.9 takes 380 × 1.5 = 570, 2.0 takes
    // 380. The hit zone ends at 4 + 0.5, so 4.4 is hit and 4.6 is not.
    for (const MeteorRing ring :
         {MeteorRing{1.9F, 570}, MeteorRing{2.0F, 380}, MeteorRing{4.4F, 380}, MeteorRing{4.6F, 0}}) {
        // Health is refilled for each ring, or the damage would add up: 570 and 380 would leave
        // only 50 for the third.
        OnServer([&] { AgentOf(u2)->RemainHealth = 1000; });
        PlaceStill("u2", {ring.Distance, 0, 5});
        Cast(MeteorCard, {0, 0, 5}, 20);
        EXPECT_EQ(1000 - HealthOf(u2), ring.Damage) << "at " << ring.Distance;
    }
}

TEST_F(MeteorTest, AlliesAndAstralAvatarsTakeNothingAndTheImpactThenPlaysItsNoHitSound) {
    // The team mode is written before StartWith begins the match.
    modes.Type = 1;
    modes.TwoTeams = true;
    modeType = 1;
    StartWith(MeteorCard);
    Player* ally = AddThird();
    JoinTeamOf("u3", "u1");
    harness->Step(3);
    // One unit from the centre an enemy would be hit, so only the shared team spares the ally.
    Place("u3", {1, 0, 5});
    Apply(u2, AstralShift);
    Cast(MeteorCard, {0, 0, 5}, 20);
    EXPECT_EQ(HealthOf(u2), 1000);
    EXPECT_EQ(HealthOf(ally), 1000);
    EXPECT_TRUE(Impulses(u2).empty());
    MeteorProjectileView* view = ViewOn(*c2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(c2->Run([&] { return view->Seen; }), (std::vector<std::string>{"shoot", "explode 1"}));
    EXPECT_FLOAT_EQ(c2->Run([&] { return view->ExplosionParameter; }), 1);
}

TEST_F(MeteorTest, AnAimedPointBeyondTheReachLandsWhereTheServerClampedIt) {
    StartWith(MeteorCard);
    Cast(MeteorCard, {0, 0, 40}, 5);
    MeteorProjectile* meteor = Placed(*server);
    ASSERT_NE(meteor, nullptr);
    // The aim at 40 is cut to 14 plus the margin. Server and c2 are held to the same number,
    // because the client has to show the clamped point and not the aimed one.
    const float reach = 14 + Gameplay::Model::AbilitiesBehaviour::ReachMargin;
    EXPECT_NEAR(OnServer([&] { return meteor->transform().position().z; }), reach, 1e-4);
    MeteorProjectile* seen = Placed(*c2);
    ASSERT_NE(seen, nullptr);
    EXPECT_NEAR(c2->Run([&] { return seen->transform().position().z; }), reach, 1e-4);
}

} // namespace
} // namespace VT::PlacedTest
