/*
 * Casts the moon beam card and checks where the strike lands, its damage, push and slow, and what
 * the two clients' views show. A beam counts as placed once its view has recorded something, and
 * Placed gathers such beams on any peer. Health and recorded pushes carry over from one cast to
 * the next, so the ring test refills the one and counts the growth of the other.
 */
#include "PlacedSpellTestSupport.h"

#include "engine/core/Transform.h"
#include "match/spells/catalogue/MoonBeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::PlacedTest {
namespace {

using Gameplay::Model::MoonBeamProjectile;
using Gameplay::Model::MoonBeamProjectileView;

struct MoonBeamTest : PlacedSpellFixture {
    // The strikes placed so far on the peer (those whose view saw a shot).
    std::vector<MoonBeamProjectile*> Placed(Peer& peer) {
        // A list and not a single beam, since one test casts twice and expects two strikes.
        std::vector<MoonBeamProjectile*> placed;
        for (MoonBeamProjectile* beam : peer.FindAll<MoonBeamProjectile>()) {
            if (peer.Run([&] { return !beam->GetComponent<MoonBeamProjectileView>()->Seen.empty(); })) {
                placed.push_back(beam);
            }
        }
        return placed;
    }
    Vector3 PositionOf(Peer& peer, MoonBeamProjectile* beam) {
        return peer.Run([&] { return beam->transform().position(); });
    }
    bool Slowed(Peer& peer, Player* player) {
        const std::uint32_t id = IdOf(player);
        // Taken from the modifiers the given peer knows of, so the slow can be checked on a client
        // as well as on the server.
        const std::vector<std::string> active = peer.Run([&] { return ModifiersOn(peer, id)->ActiveModifierIds(); });
        return std::find(active.begin(), active.end(), MoonSlow) != active.end();
    }
};

TEST_F(MoonBeamTest, TheStrikePushesTheEnemyAwayFromTheCentreDamagesAndSlowsItWhileEachSideSeesItsColour) {
    StartWith(MoonBeamCard);
    // u2 stands 1 beyond the centre at z = 5, so the push points along +z: the "0,6" expected
    // below is x = 0, z = 6.
    PlaceStill("u2", {0, 0, 6});
    Cast(MoonBeamCard, {0, 3, 5}, 4);
    const std::vector<MoonBeamProjectile*> beams = Placed(*server);
    ASSERT_EQ(beams.size(), 1U);
    EXPECT_EQ(PositionOf(*server, beams[0]), Vector3(0, 0, 5)) << "at the caster's height";
    const std::vector<MoonBeamProjectile*> seen = Placed(*c2);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(PositionOf(*c2, seen[0]), Vector3(0, 0, 5));
    MoonBeamProjectileView* theirs = c2->Run([&] { return seen[0]->GetComponent<MoonBeamProjectileView>(); });
    MoonBeamProjectileView* mine =
        Placed(*c1).empty() ? nullptr : c1->Run([&] { return Placed(*c1)[0]->GetComponent<MoonBeamProjectileView>(); });
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(c2->Run([&] { return theirs->MarkerShown && theirs->MarkerColor.Equals(theirs->_targetColorEnemy); }));
    EXPECT_FLOAT_EQ(c2->Run([&] { return theirs->MarkerSize; }), 5.6F);
    EXPECT_TRUE(c1->Run([&] { return mine->MarkerColor.Equals(mine->_blueColor); })) << "one's own side";
    EXPECT_EQ(HealthOf(u2), 1000);

    harness->Step(10);
    EXPECT_EQ(HealthOf(u2), 1000 - 210);
    EXPECT_EQ(Impulses(u2), std::vector<std::string>{"0,6 200024"}) << "away from the centre, the card's force";
    EXPECT_TRUE(Slowed(*server, u2)) << "the card's modifier";
    EXPECT_TRUE(Slowed(*c2, u2));
    EXPECT_EQ(HealthOf(u1), 1000);
    for (auto [peer, view] : {std::pair{c1, mine}, std::pair{c2, theirs}}) {
        EXPECT_EQ(peer->Run([&] { return view->Seen; }), (std::vector<std::string>{"shoot", "explode"}));
        EXPECT_FALSE(peer->Run([&] { return view->MarkerShown; }));
    }
}

TEST_F(MoonBeamTest, AnAimedPointBeyondTheReachIsPulledBackOntoTheSphereOfTheReachAroundTheCaster) {
    StartWith(MoonBeamCard);
    // 12 m ahead and 10 m up is 15.6 m away: within the hand's flat reach, beyond the beam's 13 m in 3-D.
    Cast(MoonBeamCard, {0, 10, 12}, 4);
    Cast(MoonBeamCard, {0, 0, 40}, 4);
    std::vector<Vector3> placed;
    for (MoonBeamProjectile* beam : Placed(*server)) {
        placed.push_back(PositionOf(*server, beam));
    }
    // Sorted by z, so that the checks do not depend on the order in which the beams are found:
    // about 9.99 first, then 13.
    std::sort(placed.begin(), placed.end(), [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
    ASSERT_EQ(placed.size(), 2U) << "two casts, two strikes";
    // The aimed point is √(12² + 10²) = 15.62 away, so it shrinks by 13 / 15.62 and z becomes
    // 9.99. The height is dropped after that; dropped first, it would have left z at 12.
    const float along = 12.0F / std::sqrt(244.0F) * 13.0F;
    EXPECT_NEAR(placed[0].z, along, 1e-3);
    EXPECT_NEAR(placed[0].y, 0, 1e-5) << "and then at the caster's height";
    EXPECT_NEAR(placed[1].z, 13, 1e-3);
}

struct MoonRing {
    Vector3 At;
    bool Struck;
};

TEST_F(MoonBeamTest, UnitsStrictlyWithinHalfAUnitBeyondTheCircleAreStruckAndOneOnTheCentreIsPushedSomeWay) {
    StartWith(MoonBeamCard);
    // The marker's 5.6 is twice a radius of 2.8, and half a unit more makes 3.3: 3.25 from the
    // centre is struck, 3.35 is not. The centre itself has to come last, because its push is read
    // after the loop.
    for (const MoonRing ring :
         {MoonRing{{0, 0, 5 + 3.25F}, true}, MoonRing{{3.35F, 0, 5}, false}, MoonRing{{0, 0, 5}, true}}) {
        OnServer([&] { AgentOf(u2)->RemainHealth = 1000; });
        PlaceStill("u2", ring.At);
        // The list still holds the pushes of earlier casts, so only its growth tells whether this
        // one pushed.
        const std::size_t pushesBefore = Impulses(u2).size();
        Cast(MoonBeamCard, {0, 0, 5}, 14);
        EXPECT_EQ(HealthOf(u2) < 1000, ring.Struck) << ring.At.x << "," << ring.At.z;
        EXPECT_EQ(Impulses(u2).size() - pushesBefore, ring.Struck ? 1U : 0U);
    }
    // On the centre there is no direction away from it; a zero vector would have been recorded as
    // "0,0". The way is random, so only that value is ruled out.
    const std::string centre = Impulses(u2).back();
    EXPECT_NE(centre, "0,0 200024") << "a random way, but some way";
}

} // namespace
} // namespace VT::PlacedTest
