/*
 * Tests the stun arc from the cast in u1's hand to the blast, on the server and in the clients'
 * views. A shot is recognised by its view's Seen log, which gains "shoot" at the launch and
 * "explode 0" or "explode 1" at the blast. Damage and attack points come from the server's agents,
 * while marker, colours and flight are read on the peer that shows them. Frames last 0.1 s here,
 * so the frame counts passed to Cast and Step decide whether a check falls during the flight or
 * after the landing.
 */
#include "PlacedSpellTestSupport.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "match/session/PlayerController.h"
#include "match/spells/catalogue/StunArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::PlacedTest {
namespace {

using Gameplay::Model::StunArcProjectile;
using Gameplay::Model::StunArcProjectileView;

struct StunArcTest : PlacedSpellFixture {
    // Finds a shell that has been fired: one still unused in the pool has an empty Seen. The log
    // outlives the blast, so a landed shell is found as well.
    StunArcProjectile* Shot(Peer& peer) {
        return Find<StunArcProjectile>(
            peer, [](StunArcProjectile& shell) { return !shell.GetComponent<StunArcProjectileView>()->Seen.empty(); });
    }
    // Null when the peer has shown no shot yet.
    StunArcProjectileView* ViewOn(Peer& peer) {
        StunArcProjectile* shell = Shot(peer);
        return shell ? peer.Run([&] { return shell->GetComponent<StunArcProjectileView>(); }) : nullptr;
    }
    // Reads the peer's own copy of the modifiers, so asking a client also checks that the stun
    // reached it.
    bool Stunned(Peer& peer, Player* player) {
        const std::uint32_t id = IdOf(player);
        const std::vector<std::string> active = peer.Run([&] { return ModifiersOn(peer, id)->ActiveModifierIds(); });
        return std::find(active.begin(), active.end(), ArcStun) != active.end();
    }
    // The server's hits on the avatar: the attack points, and the frames of the hits.
    void WatchHits(Player* player) {
        OnServer([&] {
            AgentOf(player)->OnDamageReceived.Subscribe([this](const Gameplay::Model::AttackData& data) {
                hitPoints.push_back(data.AttackPoint);
                // Server frame numbers, comparable with other frame numbers taken on the server.
                hitFrames.push_back(Engine::Time::frameCount());
            });
        });
    }
    std::vector<Vector3> hitPoints;
    std::vector<std::int64_t> hitFrames;
};

TEST_F(StunArcTest, TheShellFliesFromTheCasterForTheDistanceOverItsSpeedAndStunsTheEnemyWhereItLands) {
    StartWith(StunArcCard);
    WatchHits(u2);
    // The flight takes 5 / 14 = 0.357 s, so after three frames of 0.1 s the shell is still in the
    // air: the marker shows and u2 has its full health.
    Cast(StunArcCard, {0, 0, 5}, 3);
    StunArcProjectile* shell = Shot(*server);
    ASSERT_NE(shell, nullptr);
    EXPECT_NEAR(OnServer([&] { return shell->Delay(); }), 5.0F / 14.0F, 1e-5) << "flat distance over the speed";
    EXPECT_EQ(OnServer([&] { return shell->transform().position(); }), Vector3(0, 0, 5))
        << "the shell object stands at the landing point";
    StunArcProjectileView* theirs = ViewOn(*c2);
    StunArcProjectileView* mine = ViewOn(*c1);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(c2->Run([&] { return Shot(*c2)->transform().position(); }), Vector3(0, 0, 5)) << "on every peer";
    EXPECT_TRUE(c2->Run([&] { return theirs->MarkerShown && theirs->ShellShown; }));
    EXPECT_EQ(c2->Run([&] { return theirs->MarkerPosition; }), Vector3(0, -1, 5));
    // The size is a diameter, twice the 2.5 m at which the rim case below is no longer struck.
    EXPECT_FLOAT_EQ(c2->Run([&] { return theirs->MarkerSize; }), 5);
    EXPECT_EQ(c2->Run([&] { return theirs->FlightStart; }), Vector3(0, 0, 0)) << "the flight starts at the caster";
    // The colour depends on who looks: the same shot is an enemy's for u2, while its caster sees
    // the deathmatch colour.
    EXPECT_TRUE(c2->Run([&] { return theirs->MarkerColor.Equals(theirs->_targetColorEnemy); }));
    EXPECT_TRUE(c1->Run([&] { return mine->MarkerColor.Equals(mine->_targetColorDeathmatch); }));
    EXPECT_EQ(HealthOf(u2), 1000);

    harness->Step(5);
    EXPECT_EQ(HealthOf(u2), 900);
    EXPECT_EQ(hitPoints, std::vector<Vector3>{Vector3(0, 0, 5)}) << "the attack point is the landing point";
    EXPECT_TRUE(Stunned(*server, u2));
    EXPECT_TRUE(Stunned(*c2, u2)) << "the card's modifier, seen by the client";
    EXPECT_EQ(HealthOf(u1), 1000);
    // Both clients log one launch and one blast, and the blast hides marker and shell again.
    for (auto [peer, view] : {std::pair{c1, mine}, std::pair{c2, theirs}}) {
        EXPECT_EQ(peer->Run([&] { return view->Seen; }), (std::vector<std::string>{"shoot", "explode 0"}));
        EXPECT_FLOAT_EQ(peer->Run([&] { return view->ExplosionParameter; }), 0) << "it struck someone";
        EXPECT_FALSE(peer->Run([&] { return view->MarkerShown || view->ShellShown; }));
        EXPECT_EQ(peer->Run([&] { return view->BlastPosition; }), Vector3(0, 0, 5));
    }
}

TEST_F(StunArcTest, OnAHostTheShotLandsOnceAndItsViewPlaysTheBlastOnceFromTheCall) {
    StartWith(StunArcCard, true);
    // Twelve frames, 1.2 s, cover the whole flight. On a host the server and u1's view share one
    // peer, so a blast played both locally and from the call would add a second "explode 0", and a
    // second landing would leave 800 health.
    Cast(StunArcCard, {0, 0, 5}, 12);
    EXPECT_EQ(HealthOf(u2), 900) << "struck once";
    StunArcProjectileView* view = ViewOn(*server);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OnServer([&] { return view->Seen; }), (std::vector<std::string>{"shoot", "explode 0"}));
    StunArcProjectileView* theirs = ViewOn(*c2);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(c2->Run([&] { return theirs->Seen; }), (std::vector<std::string>{"shoot", "explode 0"}));
}

// Distance is u2's offset along x from the landing point (0, 0, 5). A null Modifier applies none,
// and Struck is expected of the damage and the stun alike.
struct ArcCase {
    const char* Name;
    float Distance;
    const char* Modifier;
    bool Godlike;
    bool Struck;
};

TEST_F(StunArcTest, OnlyAliveEnemyAvatarsStrictlyWithinTheRadiusThatAreNeitherGodlikeNorAstralAreStruck) {
    StartWith(StunArcCard);
    for (const ArcCase c :
         {ArcCase{"inside", 2.4F, nullptr, false, true}, ArcCase{"at the rim", 2.5F, nullptr, false, false},
          ArcCase{"astral", 1, AstralShift, false, false}, ArcCase{"godlike", 1, nullptr, true, false}}) {
        // The inside case leaves u2 at 900, so health is restored; otherwise the later cases would
        // count as struck.
        OnServer([&] {
            AgentOf(u2)->RemainHealth = 1000;
            AgentOf(u2)->IsGodlike = c.Godlike;
        });
        if (c.Modifier) {
            Apply(u2, c.Modifier);
        }
        PlaceStill("u2", {c.Distance, 0, 5});
        Cast(StunArcCard, {0, 0, 5}, 12);
        EXPECT_EQ(HealthOf(u2) < 1000, c.Struck) << c.Name;
        EXPECT_EQ(Stunned(*server, u2), c.Struck) << c.Name;
        if (c.Modifier) {
            Remove(u2, c.Modifier);
        }
        // Lets the stun of the inside case run out, or the rim case would still find u2 stunned.
        harness->Step(25);
    }
    // The last shot struck no one.
    std::vector<std::string> last;
    for (StunArcProjectileView* view : c2->FindAll<StunArcProjectileView>()) {
        const std::vector<std::string> seen = c2->Run([&] { return view->Seen; });
        // Views of shells that were never fired have nothing logged and are passed over.
        if (!seen.empty()) {
            last = seen;
        }
    }
    EXPECT_EQ(last.back(), "explode 1") << "the sound's no-hit variant";
}

TEST_F(StunArcTest, AShotAtTheCastersFeetLandsAtOnceAndExplodesInTheNextFrame) {
    StartWith(StunArcCard);
    // One metre from the landing point, well within the radius.
    PlaceStill("u2", {0, 0, 1});
    WatchHits(u2);
    std::vector<std::int64_t> shotFrames;
    OnServer([&] {
        // Which pooled shell the cast will take is not known beforehand, so each one on the server
        // is watched.
        for (StunArcProjectile* shell : Engine::Object::FindObjectsOfType<StunArcProjectile>()) {
            shell->OnProjectileShoot.Subscribe(
                [&shotFrames](Gameplay::Abilities::CastData) { shotFrames.push_back(Engine::Time::frameCount()); });
        }
    });
    Cast(StunArcCard, {0, 0, 0}, 5);
    ASSERT_EQ(shotFrames.size(), 1U);
    ASSERT_EQ(hitFrames.size(), 1U);
    // Even with no distance to fly, the blast waits for the frame after the shot.
    EXPECT_EQ(hitFrames[0], shotFrames[0] + 1);
    StunArcProjectileView* view = ViewOn(*c2);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(c2->Run([&] { return view->ShellShown; })) << "no flight to show";
}

TEST_F(StunArcTest, ACardWithoutSpeedLandsAtOnceInsteadOfNeverAndEndsInThePool) {
    StartWith(StunArcCard);
    // The shell's speed comes from this member. Dividing the 5 m by zero would give a delay that
    // never ends, so the landing within four frames shows that the case is handled apart.
    SetModuleValue<DataContainers::PhysicsDataModule>(StunArcCard, "_acceleration", 0);
    Cast(StunArcCard, {0, 0, 5}, 4);
    EXPECT_EQ(HealthOf(u2), 900) << "landed";
    StunArcProjectile* shell = Shot(*server);
    ASSERT_NE(shell, nullptr);
    harness->Step(25);
    // After 2.5 s more the shell is free for another cast.
    EXPECT_TRUE(OnServer([&] { return shell->IsAvailable(); }));
}

TEST_F(StunArcTest, TheMarkerTakesTheTeamColourForAlliesInTeamBattlesAndTheWatchedTeamsForSpectators) {
    // The mode has to be set before StartWith starts the match with it.
    modes.Type = 1;
    modes.TwoTeams = true;
    modeType = 1;
    StartWith(StunArcCard);
    Cast(StunArcCard, {0, 0, 5}, 3);
    StunArcProjectileView* mine = ViewOn(*c1);
    ASSERT_NE(mine, nullptr);
    // With two players, u1's own id stands for the ally and u2's for the enemy.
    const std::uint32_t own = IdOf(u1);
    const std::uint32_t other = IdOf(u2);
    c1->Run([&] {
        EXPECT_TRUE(mine->GetTargetColor(own).Equals(mine->_targetColorTeam));
        EXPECT_TRUE(mine->GetTargetColor(other).Equals(mine->_targetColorEnemy));
        PlayerController::Spectator(true);
        EXPECT_TRUE(mine->GetTargetColor(own).Equals(mine->_blueColor));
        EXPECT_TRUE(mine->GetTargetColor(other).Equals(mine->_targetColorEnemy));
        // Switched back so the spectator state does not outlast the test. The checks above are
        // EXPECTs, which do not return, so this line is reached even when one fails.
        PlayerController::Spectator(false);
    });
}

} // namespace
} // namespace VT::PlacedTest
