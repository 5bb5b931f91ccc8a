/*
 * Runs wandering creatures in a simulated server world, on the built-in arena with navigation, and
 * checks their speed, idle time, burrows, warps and destinations, along with the scorers and
 * actions that read them. The fixture starts the server peer, loads the level and makes creatures
 * on request. Each test changes or reads the world inside In, then steps the harness to let
 * simulated time pass. Sixty steps count as one second, which is how the step counts below match
 * the delays.
 */
#include "match/bots/creatures/Wander.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/resources/Resources.h"
#include "engine/testing/WorldHarness.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/creatures/CreatureDecisions.h"
#include "match/bots/creatures/WanderNPCContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;

// The built-in arena's level and mesh in one world, with creatures walking it.
struct WanderTest : ::testing::Test {
    Engine::Testing::WorldHarness harness{[] {
        Engine::Testing::WorldHarness::Options options;
        options.Navigation = true;
        return options;
    }()};
    // Declared after harness, because members are initialised in order and this one calls into it.
    Engine::Testing::Peer& peer = harness.StartServer();
    LevelConfigurator* level = nullptr;

    void SetUp() override {
        // The root is set for the whole process, so the destructor empties it again and later
        // tests don't inherit this path.
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        level = peer.Run([] { return ArenaLoader::Load(ArenaLoader::BuiltInArena); });
        // A fatal failure in SetUp keeps the test body from running, so the tests can use level
        // without a check.
        ASSERT_NE(level, nullptr);
    }
    ~WanderTest() override { Engine::Resources::SetRoot({}); }

    // Gives back a creature that has already lived through one step. It starts with an agent speed
    // of 0 and stands where it was put until a test sets a speed.
    WanderNPCContext* Make(const Vector3& at) {
        WanderNPCContext* creature = peer.Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Creature");
            object.transform().setPosition(at);
            object.AddComponent<Engine::NavMeshAgent>()->setSpeed(0);
            object.AddComponent<Wander>();
            return object.AddComponent<WanderNPCContext>();
        });
        harness.Step(1);
        return creature;
    }
    // Hands on whatever the call returns, so a test can take a value out of the peer and check it
    // outside.
    template <class F> decltype(auto) In(F&& call) { return peer.Run(std::forward<F>(call)); }
};

TEST_F(WanderTest, AGivenSpeedDecaysSteadilyAndThenStandingCountsAsIdleTime) {
    WanderNPCContext* creature = Make({3, 0, 3});
    IsIdlingForTime idling;
    idling.score = 7;
    In([&] { creature->SetSpeed(3); });
    harness.Step(60);
    In([&] {
        EXPECT_NEAR(creature->Speed(), 2.75F, 0.01F) << "0.25 a second";
        EXPECT_EQ(creature->GetIdleTime(), 0.0F);
        EXPECT_EQ(idling.Score(*creature), 0.0F);
    });
    // From 2.75 to 0.1 takes 10.6 s; then 3 s of standing.
    harness.Step(60 * 11);
    // The 11 s that passed hold about 10.6 s of slowing down, which leaves roughly 0.4 s of idle
    // time, inside the bounds of 0 and 1.
    In([&] {
        EXPECT_LE(creature->Speed(), 0.1F);
        EXPECT_GT(creature->GetIdleTime(), 0.0F);
        EXPECT_LT(creature->GetIdleTime(), 1.0F);
        creature->Wander->ResetIdleTimer();
        EXPECT_EQ(idling.Score(*creature), 7.0F) << "a reset idle timer holds at once";
        creature->SetSpeed(1);
    });
    // The new speed was set after the idle score was read; one step passes before the scorer is
    // asked again.
    harness.Step(1);
    EXPECT_EQ(In([&] { return idling.Score(*creature); }), 0.0F) << "until the creature moves again";
}

TEST_F(WanderTest, ABurrowComesAfterOneToNineWholeSecondsAndStopsTheCreature) {
    WanderNPCContext* creature = Make({3, 0, 3});
    std::vector<float> burrows;
    In([&] {
        creature->Wander->OnBurrow.Subscribe([&] { burrows.push_back(Engine::Time::time()); });
        const float start = Engine::Time::time();
        // Entry 0 is the start time, which the delays are measured from, so 60 burrows make 61
        // entries.
        burrows.push_back(start);
        creature->SetSpeed(3);
        // All 60 requests are made in the same frame and each must raise its own event. If the
        // nine delays are equally likely, a given one is missed with odds of (8/9)^60, below 0.1
        // %.
        for (int i = 0; i < 60; ++i) {
            creature->Wander->Burrow();
        }
    });
    // 11 s is longer than the longest delay of 9 s, so no burrow is still pending when they are
    // counted.
    harness.Step(60 * 11);
    ASSERT_EQ(burrows.size(), 61U);
    // Slots 0 to 10: a wrong delay of 10 fails its check below but still has a slot to land in,
    // since EXPECT does not stop the loop.
    std::vector<bool> seen(11, false);
    for (std::size_t i = 1; i < burrows.size(); ++i) {
        const float delay = burrows[i] - burrows[0];
        const float whole = std::round(delay);
        // The tolerance is slightly more than one frame of 1/60 s, about 0.017 s.
        EXPECT_NEAR(delay, whole, 0.02F);
        EXPECT_GE(whole, 1.0F);
        EXPECT_LE(whole, 9.0F) << "never 10";
        seen[static_cast<std::size_t>(whole)] = true;
    }
    EXPECT_TRUE(seen[1] && seen[9]) << "both ends are drawn";
    // Decay alone would leave 3 - 11 × 0.25 = 0.25, so a speed of exactly 0 shows that the burrow
    // stopped the creature.
    EXPECT_EQ(In([&] { return creature->Speed(); }), 0.0F);
}

TEST_F(WanderTest, OnlyOneWarpIsPendingAtATime) {
    WanderNPCContext* creature = Make({3, 0, 3});
    int before = 0;
    int after = 0;
    In([&] {
        creature->Wander->BeforeWarp.Subscribe([&] { ++before; });
        creature->Wander->OnWarp.Subscribe([&] { ++after; });
        creature->Warp({-5, 0, -5}, 1);
        // This warp has no delay and would be first to finish if it were accepted while the other
        // is waiting.
        creature->Warp({8, 0, 0}, 0);
    });
    harness.Step(30);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0) << "still waiting";
    // 70 steps in all, about 1.17 s, so the 1 s delay is over.
    harness.Step(40);
    EXPECT_EQ(after, 1);
    // Standing at the first target shows that the second request was dropped, not queued behind
    // the first.
    const Vector3 at = In([&] { return creature->Position(); });
    EXPECT_NEAR(at.x, -5, 0.1F);
    EXPECT_NEAR(at.z, -5, 0.1F);
    In([&] { creature->Warp({8, 0, 0}, 0); });
    harness.Step(2);
    EXPECT_EQ(after, 2) << "a new warp once the last has ended";
}

TEST_F(WanderTest, ACreatureAloneHasNoOtherToBeNearOrToMoveAwayFrom) {
    WanderNPCContext* creature = Make({3, 0, 3});
    IsNearOtherWanderer near;
    near.score = 5;
    MoveAwayFromClosestWanderer away;
    In([&] {
        EXPECT_EQ(near.Score(*creature), 0.0F);
        // Gives the action a known destination, so that finding it unchanged proves the action did
        // nothing.
        creature->SetDestination({6, 0, 3});
        away.Execute(*creature);
        EXPECT_EQ(creature->Destination(), (Vector3{6, 0, 3}));
    });
    WanderNPCContext* other = Make({3, 0, 6});
    In([&] {
        EXPECT_EQ(near.Score(*creature), 5.0F);
        away.Execute(*creature);
        // The other stands at z 6 and the creature at z 3, so the way out is towards negative z: 3
        // - 8 = -5.
        EXPECT_NEAR(Vector3::Distance(creature->Destination(), {3, 0, -5}), 0.0F, 0.3F) << "8 m away from it";
        Engine::Object::Destroy(&other->gameObject());
    });
    harness.Step(1);
    EXPECT_EQ(In([&] { return near.Score(*creature); }), 0.0F) << "gone from the list with its object";
}

TEST_F(WanderTest, TheZoneScorersReadTheSafeCircleAgainstTheLevel) {
    WanderNPCContext* creature = Make({12, 0, 0});
    In([&] {
        IsNeedEscape escape;
        escape.score = 3;
        IsWandererInLava inLava;
        inLava.score = 4;
        EXPECT_EQ(escape.Score(*creature), 0.0F) << "the level is not configured yet";
        EXPECT_EQ(inLava.Score(*creature), 0.0F);
        // The radius is given before SetupLevel; the escape score below divides the circle by it.
        level->Radius = 30;
        level->SetupLevel(0);
        Engine::GameObject::Create("Zone").AddComponent<LavaChecker>()->Radius(10);
        // 10 ÷ 30 = 0.33, below 0.4.
        EXPECT_EQ(escape.Score(*creature), 3.0F);
        // The same 0.33 is no longer below the threshold once that is 0.3.
        escape._voidtideProgress = 0.3F;
        EXPECT_EQ(escape.Score(*creature), 0.0F);
        // 12 m out with a 10 m circle; an offset of 2 takes the rim back in.
        EXPECT_EQ(inLava.Score(*creature), 4.0F);
        // 10 + 2.5 = 12.5, which is beyond the creature's 12 m.
        inLava._offset = 2.5F;
        EXPECT_EQ(inLava.Score(*creature), 0.0F);
        GoToSafeZoneOnMap safe;
        // A negative offset draws the limit inside the circle: 10 - 2 = 8.
        safe._circleOffset = -2;
        safe._speed = 2;
        safe.Execute(*creature);
        EXPECT_FLOAT_EQ(safe._maxDistance, 8.0F) << "the action keeps the circle it was given";
        // Only the distance from the arena's origin is checked, not an exact point; the 0.01
        // allows for rounding.
        EXPECT_LE(Vector3::Distance(creature->Destination(), {}), 8.0F + 0.01F);
        EXPECT_EQ(creature->Speed(), 2.0F);
    });
}

TEST_F(WanderTest, DestinationsAreDroppedWhileTheCreatureIsInactiveOrItsAgentDisabled) {
    WanderNPCContext* creature = Make({3, 0, 3});
    int set = 0;
    In([&] {
        creature->Wander->OnSetDestination.Subscribe([&] { ++set; });
        creature->GetComponent<Engine::NavMeshAgent>()->setEnabled(false);
        creature->SetDestination({6, 0, 6});
        EXPECT_EQ(set, 0);
        creature->GetComponent<Engine::NavMeshAgent>()->setEnabled(true);
        // The count of 1 also shows that the destination dropped earlier is not replayed when the
        // agent is enabled.
        creature->SetDestination({6, 0, 6});
        EXPECT_EQ(set, 1);
    });
}

} // namespace
} // namespace VT
