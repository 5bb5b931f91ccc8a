/*
 * Checks that physics belongs to the world it was made in. Two worlds with the same zone and mover
 * are stepped side by side, and their traces, raycasts and overlap queries must show only their
 * own colliders. Lookups and queries depend on the world being run, so they go through Run or a
 * Scope. The last test activates a body where no physics runs and compares the logged errors.
 */
#include "engine/physics/test/PhysicsFixture.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

constexpr double Dt = 0.02;

// A world with its own physics: a trigger zone and a kinematic sphere that walks into it.
struct PhysicsPeer {
    explicit PhysicsPeer(const std::string& name) : world(std::make_shared<ManualClock>(), name) {
        World::Scope scope(world);
        BoxCollider& zone = PhysicsFixture::Box("Zone", {0, 1, 0}, {2, 2, 2});
        zone.setIsTrigger(true);
        // The mover is still inside on the second frame; without stays the trace holds just the
        // enter.
        zone.gameObject().AddComponent<Recorder>(trace, name)->recordStays = false;
        // Starts clear of the zone, so the enter event must come from the later move.
        mover = &PhysicsFixture::Sphere("Mover", {-3, 1, 0}, 0.25F);
        PhysicsFixture::Body(*mover, true);
    }

    std::vector<std::string> trace; // outlives the world's objects
    World world;
    // Declared after world, whose loop it takes, and ready before the constructor body adds
    // colliders.
    PhysicsWorld physics{world.Loop()};
    SphereCollider* mover = nullptr;
};

TEST(PhysicsWorldsTest, EachWorldSimulatesAndQueriesOnlyItsOwnColliders) {
    PhysicsPeer server("server");
    PhysicsPeer client("client");
    server.world.Run([] { PhysicsFixture::Box("ServerWall", {0, 1, 5}, {4, 2, 1}); });
    for (PhysicsPeer* peer : {&server, &client}) {
        EXPECT_EQ(peer->world.Run([] { return PhysicsWorld::Current(); }), &peer->physics);
        peer->world.Run([peer] { peer->mover->attachedRigidbody()->MovePosition({0, 1, 0}); });
        peer->world.RunFrames(2, Dt);
    }
    EXPECT_EQ(Join(server.trace), "server.OnTriggerEnter:Mover");
    EXPECT_EQ(Join(client.trace), "client.OnTriggerEnter:Mover");

    // A ray of length 10 ends at z = 12, beyond the server's wall at z = 5.
    const Vector3 from{0, 1, 2};
    const Vector3 towardsWall{0, 0, 1};
    EXPECT_TRUE(server.world.Run([&] { return Physics::Raycast(from, towardsWall, 10.0F); }));
    EXPECT_FALSE(client.world.Run([&] { return Physics::Raycast(from, towardsWall, 10.0F); }));
    // The zone, though a trigger, and the mover now at its centre.
    EXPECT_EQ(client.world.Run([] { return Physics::OverlapSphere({0, 1, 0}, 0.5F).size(); }), 2U);
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

// A kinematic body only follows its transform, so it may live where no physics runs (a menu's figure); a dynamic
// one there would never move, which is an error.
TEST(PhysicsWorldsTest, OnlyADynamicBodyOutsideAnyPhysicsWorldIsAnError) {
    struct Case {
        bool kinematic;
        std::vector<std::string> errors;
    };
    for (const Case& c :
         {Case{true, {}},
          Case{false, {"Physics: no PhysicsWorld is running; the body of 'Figure' is not simulated"}}}) {
        SCOPED_TRACE(c.kinematic ? "kinematic" : "dynamic");
        World menu(std::make_shared<ManualClock>(), "menu");
        menu.Run([&] {
            ASSERT_EQ(PhysicsWorld::Current(), nullptr);
            GameObject& figure = GameObject::Create("Figure");
            // Kept inactive until the kinematic flag is set, so activation sees the final kind of
            // body.
            figure.SetActive(false);
            figure.AddComponent<Rigidbody>()->setIsKinematic(c.kinematic);
            LogCapture log;
            figure.SetActive(true);
            EXPECT_EQ(log.Messages(LogLevel::Error), c.errors);
        });
    }
}

} // namespace
} // namespace Engine::Testing
