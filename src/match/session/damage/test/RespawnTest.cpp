// A training bot's respawn, and the search for a free point the closing zone spares.
#include "match/session/damage/PlayerRespawn.h"
#include "match/session/damage/test/DamageTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

// The respawn component is added on the server alone, yet the client's copy of the unit must come
// back to life as well.
TEST_F(DamageMatch, ARespawningUnitIsBackWithFullHealthAtItsPointThreeSecondsAfterDeath) {
    Begin(0, false, 3);
    const Engine::Vector3 point{4, 0, 2};
    const Engine::Quaternion facing = Engine::Quaternion::Euler({0, 90, 0});
    OnServer([&] {
        auto* respawn = second->gameObject().AddComponent<PlayerRespawn>();
        respawn->RespawnPosition = point;
        respawn->RespawnRotation = facing;
    });
    harness->Step(1);
    // 5000 damage is far above the full health of 1000, so this one hit kills.
    Attack(first, second, 5000);
    auto alive = [&](Engine::Testing::Peer& peer) {
        return peer.Run([&] { return peer.FindNetObject<DamageAgent>(Id(second))->IsAlive(); });
    };
    // The cast drops any fraction of a frame, so this check falls no later than 2.9 s after the
    // hit. Together with the three frames that follow it brackets the 3 s delay.
    harness->Step(static_cast<int>(2.9 / FrameTime));
    EXPECT_FALSE(alive(*server));
    harness->Step(3);
    EXPECT_TRUE(alive(*server));
    EXPECT_TRUE(alive(ClientOf(0)));
    OnServer([&] {
        EXPECT_EQ(AgentOf(second)->RemainHealth.Get(), 1000);
        EXPECT_LT(Engine::Vector3::Distance(second->transform().position(), point), 0.001F);
        // A dot product near 1 means the same facing, with room for rounding that an exact
        // comparison would not give.
        EXPECT_GT(Engine::Quaternion::Dot(second->transform().rotation(), facing), 0.999F);
        EXPECT_TRUE(second->Collider->Enabled);
    });
}

struct SafeSpawnTest : ::testing::Test {
    Engine::Testing::WorldHarness harness{Engine::Testing::WorldHarness::Options{}};
    Engine::Testing::Peer& world = harness.StartServer();

    void SetUp() override {
        world.Run([] {
            DamageServices& services = DamageServices::Current();
            // The arena radius of 10 is far below the safe radius of 100, so the arena is what
            // limits the search in these tests.
            services.ArenaRadius = 10;
            services.SafeRadius = [] { return 100.0F; };
            // The offset moves the circle's centre away from the origin, so a search that left it
            // out would fail both the height and the distance check.
            services.LevelOffset = {50, 1, 0};
        });
    }
};

TEST_F(SafeSpawnTest, APointLiesInsideTheSmallerRadiusAtTheTargetHeight) {
    // The search is repeated because one point inside the circle would say little about the others
    // it can return.
    for (int i = 0; i < 5; ++i) {
        Engine::Vector3 point;
        ASSERT_TRUE(world.Run([&] { return SafeSpawnCalculator::CalculateSafeSpawnPosition(2, 1, ~0, point); }));
        EXPECT_FLOAT_EQ(point.y, 3) << "target height plus the offset's";
        // Distance is measured from the offset's x of 50, and the limit is 10 - 3 = 7.
        EXPECT_LE(Engine::Vector2(point.x - 50, point.z).magnitude(), 7.0F) << "arena radius minus 3";
    }
}

TEST_F(SafeSpawnTest, EveryCandidateBlockedOrNoGridGivesFalseAndZero) {
    world.Run([] {
        auto& cover = Engine::GameObject::Create("Cover");
        cover.transform().setPosition({50, 3, 0});
        auto* box = cover.AddComponent<Engine::BoxCollider>();
        // Centred on the circle, the box spans x from 30 to 70, z from -20 to 20 and y from 2 to
        // 4. That covers the whole 7 m circle at the spawn height of 3.
        box->setSize({40, 2, 40});
        box->setIsTrigger(true);
    });
    harness.Step(1);
    // Starting from a point that is not zero proves that a failed search overwrites the output.
    Engine::Vector3 point{1, 1, 1};
    EXPECT_FALSE(world.Run([&] { return SafeSpawnCalculator::CalculateSafeSpawnPosition(2, 1, ~0, point); }))
        << "a trigger blocks too";
    EXPECT_EQ(point, Engine::Vector3::zero);
    // A radius of 0.25 yields no coordinates at all, while a radius of 1 already yields some.
    // Callers must therefore expect an empty list.
    EXPECT_TRUE(SafeSpawnCalculator::GenerateCircleCoordinates(0.25F).empty());
    EXPECT_FALSE(SafeSpawnCalculator::GenerateCircleCoordinates(1).empty());
    for (const Engine::Vector2& p : SafeSpawnCalculator::GenerateCircleCoordinates(2)) {
        EXPECT_LE(p.magnitude(), 2.0F);
    }
}

} // namespace
} // namespace VT::MatchTest
