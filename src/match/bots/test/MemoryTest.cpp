// Perception: the staggered start, the closest, lowest-health and ally rules, the sight and dash tests and
// the random safe spot.
#include "match/bots/test/BotFixture.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"
#include "match/arena/LavaChecker.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::BotTest {
namespace {

using Engine::Vector3;

// Shared by Wall() and by the two masks set in Start(). They have to agree, or the walls would not
// block any cast.
constexpr int WallLayer = 9;

// The offset is shared by all Memory components of the world and grows by one step for each that
// starts: four bots give 4 * 0.05 = 0.2 s. After the reset a single bot brings it to one step
// again, not to five.
TEST(MemoryStart, EachFurtherBotStartsAStepLaterAndASoftResetStartsTheCountAgain) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "server");
    auto bots = [&](int count) {
        world.Run([&] {
            for (int i = 0; i < count; ++i) {
                Engine::GameObject::Create("AI").AddComponent<Memory>();
            }
        });
        // The components get two frames before the offset is read, because creating them is not
        // yet starting them.
        world.RunFrames(2, 0.02);
    };
    bots(4);
    EXPECT_NEAR(world.Run([] { return Memory::TimeOffset(); }), 4 * Memory::TimeOffsetStep, 1e-5F)
        << "the fourth waits 0.2 s";
    world.Run([] { ResetUtility::Reset(); });
    EXPECT_EQ(world.Run([] { return Memory::TimeOffset(); }), 0.0F);
    bots(1);
    EXPECT_NEAR(world.Run([] { return Memory::TimeOffset(); }), Memory::TimeOffsetStep, 1e-5F);
}

// b1 perceives; b2 and b3 are its enemies (each a team of its own).
struct MemoryTest : BotArena {
    // b1's perception, found by Start() and owned by the server world.
    Memory* memory = nullptr;

    template <class F> decltype(auto) OnServer(F&& call) { return server->Run(std::forward<F>(call)); }
    // Each test calls this first. There are no humans, and b1's perception is stopped and emptied
    // so that it changes only through the test's own calls.
    void Start() {
        bots = {"b1", "b2", "b3"};
        humans = {};
        Begin();
        UntilInProgress();
        memory = MindPartOn<Memory>(*server, "b1");
        ASSERT_NE(memory, nullptr);
        OnServer([&] {
            // Stops the periodic refreshes, which would otherwise run during the steps that Wall()
            // and the tests take.
            memory->CancelInvoke();
            // Only colliders on the wall layer can block a cast now, so other layers have no say
            // in what b1 sees.
            memory->DefaultLayer = 1 << WallLayer;
            memory->TargetInSightMask = 1 << WallLayer;
            // Forgets whatever b1 noticed while the match was starting. The rules under test
            // compare against the cached enemy, so a leftover one would change the outcome.
            memory->ClosestAttackableEnemy = nullptr;
            memory->LowestHPEnemy = nullptr;
            for (const char* id : {"b1", "b2", "b3"}) {
                AgentOn(*server, id)->FullHealth = 100;
                AgentOn(*server, id)->RemainHealth = 100;
            }
        });
        Place("b1", {0, 0, 0});
    }
    // Builds a box of the given full size around its centre, then steps once so that the collider
    // takes part in later casts. The server world owns the object; a test that wants it gone
    // destroys it through the returned pointer.
    Engine::GameObject* Wall(const Vector3& centre, const Vector3& size, const std::string& tag = {}) {
        Engine::GameObject* made = OnServer([&] {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            wall.setLayer(WallLayer);
            if (!tag.empty()) {
                wall.setTag(tag);
            }
            wall.transform().setPosition(centre);
            wall.AddComponent<Engine::BoxCollider>()->setSize(size);
            return &wall;
        });
        harness->Step(1);
        return made;
    }
    Gameplay::Model::DamageAgent* Agent(const std::string& id) { return AgentOn(*server, id); }
    // Performs one perception pass by hand, in place of the cancelled repeating call.
    void Refresh() {
        OnServer([&] { memory->UpdateDamageAgents(); });
    }
};

// Each refresh builds on the enemy cached by the one before, so the order of the stages matters.
// First both enemies are 4 m away with 100 health, and b2 is kept as the first of equals.
TEST_F(MemoryTest, TheClosestEnemyChangesOnlyForAStrictlyNearerVisibleOneAndTheLowestOnlyForLessHealth) {
    Start();
    Place("b2", {4, 0, 0});
    Place("b3", {0, 0, 4});
    Refresh();
    EXPECT_EQ(OnServer([&] { return memory->ClosestAttackableEnemy.Get(); }), Agent("b2")) << "ties keep the first";
    EXPECT_EQ(OnServer([&] { return memory->LowestHPEnemy.Get(); }), Agent("b2"));
    EXPECT_TRUE(OnServer([&] { return memory->ClosestAttackableEnemyIsVisible; }));

    // Covers z from 1.25 to 1.75 in front of b3 and leaves the line along x to b2 open. At 3 m b3
    // is nearer than b2, but hidden.
    Engine::GameObject* wall = Wall({0, 0, 1.5F}, {3, 3, 0.5F});
    Place("b3", {0, 0, 3});
    OnServer([&] { Agent("b3")->RemainHealth = 100; });
    Refresh();
    EXPECT_EQ(OnServer([&] { return memory->ClosestAttackableEnemy.Get(); }), Agent("b2"))
        << "a nearer enemy behind a wall does not replace a visible one";
    EXPECT_EQ(OnServer([&] { return memory->LowestHPEnemy.Get(); }), Agent("b2")) << "the same health keeps it";

    OnServer([&] { Engine::Object::DestroyImmediate(wall); });
    // One point less is enough, since the comparison is strict.
    OnServer([&] { Agent("b3")->RemainHealth = 99; });
    harness->Step(1);
    Refresh();
    EXPECT_EQ(OnServer([&] { return memory->ClosestAttackableEnemy.Get(); }), Agent("b3"));
    EXPECT_EQ(OnServer([&] { return memory->LowestHPEnemy.Get(); }), Agent("b3"));
    EXPECT_EQ(OnServer([&] { return memory->ClosestAlly.Get(); }), nullptr) << "no allies outside team mode";

    // Stands between b1 and b2 only, so b3 stays visible and stays the choice. Once b3 is dead,
    // the only enemy left is a hidden one.
    Wall({2, 0, 0}, {0.5F, 3, 3});
    Refresh();
    EXPECT_EQ(OnServer([&] { return memory->ClosestAttackableEnemy.Get(); }), Agent("b3"));
    Kill("b3");
    Refresh();
    EXPECT_EQ(OnServer([&] { return memory->ClosestAttackableEnemy.Get(); }), nullptr)
        << "a dead cached enemy is dropped by a refresh that finds a living one";
    // The first refresh after the death only clears the cache, even though b2 is alive. It takes
    // this second one to pick b2, which is accepted behind the wall because no visible enemy is
    // cached any more.
    Refresh();
    EXPECT_EQ(OnServer([&] { return memory->ClosestAttackableEnemy.Get(); }), Agent("b2"));
    EXPECT_FALSE(OnServer([&] { return memory->ClosestAttackableEnemyIsVisible; })) << "behind the second wall";
}

TEST_F(MemoryTest, TheSightTestsCastAStraightRayAndSweepTheBodyWithinTheCastRadius) {
    Start();
    // The sight tests look towards the selection's target, so its repeating choice is stopped and
    // b2 is pinned as the target.
    auto* selection = MindPartOn<BotTargetSelection>(*server, "b1");
    OnServer([&] {
        selection->CancelInvoke();
        selection->Target = &AvatarOn(*server, "b2")->gameObject();
    });
    // Does one sight update and returns the plain ray's answer first and the dash sweep's second.
    auto sight = [&] {
        OnServer([&] { memory->UpdateEnemyInSight(); });
        return std::pair{OnServer([&] { return memory->HasTargetInSight(); }),
                         OnServer([&] { return memory->HasTargetInSightForDash(); })};
    };
    Place("b2", {8, 0, 0});
    EXPECT_EQ(sight(), std::pair(true, true)) << "nothing in between";

    // Reaches from 0.45 to 0.75 in height: low enough for the ray to clear it, high enough to stop
    // the swept body.
    Engine::GameObject* low = Wall({4, 0.6F, 0}, {0.5F, 0.3F, 3});
    Place("b2", {8, 0, 0});
    EXPECT_EQ(sight(), std::pair(true, false)) << "the ray passes over what blocks the body";
    OnServer([&] { Engine::Object::DestroyImmediate(low); });

    Engine::GameObject* glass = Wall({4, 0, 0}, {0.5F, 3, 3}, Memory::IgnoreProjectilesTag);
    EXPECT_EQ(sight(), std::pair(true, false)) << "a hit on an \"IgnoreProjectiles\" collider is still a clear shot";
    // The same collider without the tag blocks both tests, so it was the tag alone that let the
    // ray count as clear.
    OnServer([&] { glass->setTag("Untagged"); });
    EXPECT_EQ(sight(), std::pair(false, false));

    OnServer([&] { Engine::Object::DestroyImmediate(glass); });
    // b2 is set directly, with no step afterwards, so the 12.1 m hold exactly when sight is
    // updated.
    auto beyond = [&] {
        Place("b1", {0, 0, 0});
        // 0.1 m beyond the cast radius from wherever the bot settled.
        OnServer([&] {
            AvatarOn(*server, "b2")->transform().setPosition(PositionOn(*server, "b1") + Vector3(12.1F, 0, 0));
        });
    };
    // Done twice, once with the dash flag false and once with it true. Out of range the ray's
    // answer turns false both times, while the dash flag keeps its earlier value.
    beyond();
    EXPECT_EQ(sight(), std::pair(false, false)) << "beyond the cast radius: the dash flag stays as it was";
    Place("b2", {8, 0, 0});
    EXPECT_EQ(sight(), std::pair(true, true));
    beyond();
    EXPECT_EQ(sight(), std::pair(false, true));

    Kill("b1");
    // Start() cancelled this call, so it is armed again here. The steps run past its 0.1 s delay,
    // and by then a dead bot must no longer have it scheduled.
    OnServer([&] { memory->InvokeRepeating("UpdateEnemyInSight", 0.1F, 0.1F); });
    harness->Step(12);
    EXPECT_FALSE(OnServer([&] { return memory->IsInvoking("UpdateEnemyInSight"); })) << "stopped for good at death";
}

// The argument allows one draw fewer than its value: 3 gives two draws and 1 gives none. That is
// why the last call changes nothing even with the whole area safe.
TEST_F(MemoryTest, TheRandomSpotIsASafePointNearTheCentreAndTwoLavaDrawsKeepTheOldOne) {
    Start();
    SpawnZone();
    harness->Step(2);
    OnServer([&] {
        ASSERT_NE(LavaChecker::Instance(), nullptr);
        // Radius 100 makes every point within the 8 m reach safe, and radius 0 puts every draw on
        // lava. The loops repeat because the draws are random.
        LavaChecker::Instance()->Radius(100);
        for (int i = 0; i < 50; ++i) {
            memory->UpdateRandomLocation(3);
            const Vector3 spot = memory->RandomLocation;
            EXPECT_LE(Vector3(spot.x, 0, spot.z).magnitude(), 8.0F + 1e-4F);
            EXPECT_EQ(spot.y, 0.0F);
        }
        LavaChecker::Instance()->Radius(0);
        memory->RandomLocation = {1, 2, 3};
        for (int i = 0; i < 20; ++i) {
            memory->UpdateRandomLocation(3);
        }
        EXPECT_EQ(memory->RandomLocation, Vector3(1, 2, 3)) << "every draw on lava: the old spot stays";
        LavaChecker::Instance()->Radius(100);
        memory->UpdateRandomLocation(1);
        EXPECT_EQ(memory->RandomLocation, Vector3(1, 2, 3)) << "a single attempt tests no point";
    });
}

} // namespace
} // namespace VT::BotTest
