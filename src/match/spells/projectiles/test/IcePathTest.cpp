/*
 * Sends an ice wave through its targets and checks the path it leaves behind, which strikes
 * whoever touches it at most once per cast until it vanishes. Units are moved on and off the path,
 * or hidden from it by the astral modifier, and their health is compared after a few steps. One
 * strike costs 50, so 4950 of 5000 means exactly one.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/Object.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VT::ProjectileTest {
namespace {

struct IcePathTest : ProjectileFixture {
    IcePathTest() : ProjectileFixture({"200062_IcePath"}, {"300077_IcePath"}) {}
    void SetUp() override {
        StartWith("200062");
        // Must follow StartWith, which creates the match that u2's agent belongs to.
        OnServer([&] {
            AgentOf(u2)->FullHealth = 5000;
            AgentOf(u2)->RemainHealth = 5000;
        });
    }
    int Count(Peer& peer, const std::string& event) {
        const std::vector<std::string> events = EventsOn(peer);
        // Whole strings are compared, so "destroy hit" on the server is not counted as "destroy",
        // which is what c2 logs.
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

TEST_F(IcePathTest, TheWavePassesThroughEnemiesAndItsPathStrikesNewcomersOncePerCastUntilItVanishes) {
    // Stands one unit beside the line of flight and is still struck, since the wave has width.
    DamageAgent* early = SpawnUnit({1, 0, 3});
    CastAt({0, 0, 5}, 25);
    EXPECT_EQ(HealthOf(u2), 4950) << "struck once by the wave, which flew on";
    EXPECT_EQ(OnServer([&] { return early->RemainHealth.Get(); }), 950);
    EXPECT_EQ(Count(*server, "destroy"), 0) << "the path still stands after the wave stopped";

    // Newcomers on the stopped path: a unit that appears on it, and u2 stepping off and on again.
    DamageAgent* late = SpawnUnit({-0.5F, 0, 8});
    // Two steps pass off the path and two on it, so that leaving and coming back are both noticed
    // as contacts.
    Place("u2", {6, 0, 5});
    harness->Step(2);
    Place("u2", {0, 0, 5});
    harness->Step(2);
    EXPECT_EQ(OnServer([&] { return late->RemainHealth.Get(); }), 950);
    EXPECT_EQ(HealthOf(u2), 4950) << "not twice in one cast";

    EXPECT_TRUE(harness->StepUntil([&] { return Count(*server, "destroy hit") == 1; }, 60))
        << "five seconds after the wave stopped";
    harness->Step(3);
    EXPECT_EQ(Count(*c2, "destroy"), 1);
}

TEST_F(IcePathTest, AnAstralAvatarOnThePathIsStruckWhenItsFormEndsThereAndNotAfterLeaving) {
    // Applied before the cast, so the wave and its path meet u2 while it cannot be struck.
    Apply(u2, AstralModifier);
    CastAt({0, 0, 5}, 20);
    EXPECT_EQ(HealthOf(u2), 5000);
    Remove(u2, AstralModifier);
    harness->Step(2);
    EXPECT_EQ(HealthOf(u2), 4950);
}

TEST_F(IcePathTest, AnAstralAvatarThatLeavesThePathFirstIsNotStruck) {
    Apply(u2, AstralModifier);
    CastAt({0, 0, 5}, 20);
    // Leaving must come before the modifier is removed; in the other order u2 would be struck as
    // in the test above.
    Place("u2", {6, 0, 5});
    harness->Step(2);
    Remove(u2, AstralModifier);
    harness->Step(2);
    EXPECT_EQ(HealthOf(u2), 5000);
}

TEST_F(IcePathTest, ThePathNeverOutgrowsTheRangeByMoreThanOneFramesGrowth) {
    CastAt({0, 0, 5}, 30);
    for (Peer* peer : {server, c2}) {
        const float size = peer->Run([] {
            float longest = 0;
            for (auto* wave : Engine::Object::FindObjectsOfType<Ab::IcePathProjectileModel>()) {
                // Several waves may exist on a peer, so the longest path stands for the one that
                // was cast.
                longest = std::max(longest, wave->PathSize());
            }
            return longest;
        });
        EXPECT_GE(size, 14.0F);
        // The path may pass 14 by one frame of 0.1 s at a speed of 12, which gives 14 + 1.2 = 15.2
        // at most.
        EXPECT_LE(size, 14.0F + 0.1F * 12.0F);
    }
}

} // namespace
} // namespace VT::ProjectileTest
