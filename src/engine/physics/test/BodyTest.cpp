#include "engine/physics/test/PhysicsFixture.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

namespace Engine::Testing {
namespace {

using BodyTest = PhysicsFixture;

struct ForceCase {
    ForceMode mode;
    float expected; // velocity change along x after one step, for mass 2 and force 10
};

TEST_F(BodyTest, ForcesChangeTheVelocityAsTheirModeSays) {
    const ForceCase cases[] = {
        {ForceMode::Force, 10 * 0.02F / 2}, // force × step ÷ mass
        {ForceMode::Acceleration, 10 * 0.02F},
        {ForceMode::Impulse, 10.0F / 2},
        {ForceMode::VelocityChange, 10.0F},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Body(Sphere("Ball", {0, 0, 0}, 0.5F), false, false);
        body.setMass(2);
        Steps(1);
        body.AddForce({10, 0, 0}, c.mode);
        body.AddForce({0, 0, 0}, c.mode);
        EXPECT_TRUE(body.velocity().Equals(Vector3::zero)); // applied by the step, not at once
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5F);
        EXPECT_NEAR(body.position().x, c.expected * 0.02F, 1e-6F);
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5F); // once only
        Object::DestroyImmediate(&body.gameObject());
    }
}

// Every kind of push and turn asked at once, all along one axis, of a body at rest: none reads as no ask.
TEST_F(BodyTest, ABodyAtRestAskedEverythingAlongOneAxisMovesAndTurnsAlongIt) {
    for (const Vector3& axis : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}) {
        SCOPED_TRACE(axis.x + 2 * axis.y + 3 * axis.z);
        Rigidbody& body = Body(Sphere("Ball", {0, 0, 0}, 0.5F), false, false);
        Steps(1);
        for (ForceMode mode :
             {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
            body.AddForce(axis, mode);
            body.AddTorque(axis, mode);
        }
        Steps(1);
        EXPECT_GT(Vector3::Dot(body.velocity(), axis), 1.0F);
        EXPECT_GT(Vector3::Dot(body.angularVelocity(), axis), 1.0F);
        Object::DestroyImmediate(&body.gameObject());
    }
}

TEST_F(BodyTest, GravityPullsBodiesThatUseItAndDragSlowsThem) {
    Rigidbody& falling = Body(Sphere("Falling", {0, 100, 0}, 0.5F), false);
    Rigidbody& floating = Body(Sphere("Floating", {5, 100, 0}, 0.5F), false, false);
    Rigidbody& dragged = Body(Sphere("Dragged", {10, 100, 0}, 0.5F), false, false);
    dragged.setDrag(1);
    dragged.setVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(dragged.velocity().x, 10.0F / 1.02F, 1e-4F);
    Steps(49);
    EXPECT_NEAR(falling.velocity().y, -9.81F, 1e-3F);
    EXPECT_TRUE(floating.velocity().Equals(Vector3::zero));
    EXPECT_EQ(floating.position().y, 100.0F);

    physics.setGravity({0, 0, 0});
    const float v = falling.velocity().y;
    Steps(5);
    EXPECT_NEAR(falling.velocity().y, v, 1e-4F);
    floating.setUseGravity(true);
    physics.setGravity({0, -1, 0});
    Steps(1);
    EXPECT_NEAR(floating.velocity().y, -0.02F, 1e-6F);

    // Without automatic simulation the fixed steps leave the world alone; an explicit step still runs.
    physics.setAutoSimulation(false);
    const Vector3 held = floating.position();
    Steps(5);
    EXPECT_TRUE(floating.position().Equals(held));
    physics.Simulate(0.02F);
    EXPECT_NEAR(floating.velocity().y, -0.04F, 1e-6F);
    physics.setAutoSimulation(true);
    Steps(1);
    EXPECT_NEAR(floating.velocity().y, -0.06F, 1e-6F);
}

TEST_F(BodyTest, ConstraintsFreezeAxesAndCanBeSavedAndRestored) {
    Rigidbody& body = Body(Sphere("Avatar", {0, 1, 0}, 0.5F), false);
    body.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationZ);
    body.setVelocity({1, 5, 0});
    EXPECT_TRUE(body.velocity().Equals({1, 0, 0}));
    body.setAngularVelocity({1, 1, 1});
    EXPECT_TRUE(body.angularVelocity().Equals({0, 1, 0}));
    body.AddForce({0, 100, 100}, ForceMode::VelocityChange);
    Steps(10); // gravity included
    EXPECT_EQ(body.position().y, 1.0F);
    EXPECT_NEAR(body.velocity().z, 100.0F, 1e-3F);

    const RigidbodyConstraints saved = body.constraints();
    body.setConstraints(RigidbodyConstraints::FreezeAll);
    const Vector3 held = body.position();
    body.AddForce({5, 5, 5}, ForceMode::VelocityChange);
    Steps(3);
    EXPECT_TRUE(body.position().Equals(held));
    body.setConstraints(saved);
    body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_GT(body.position().z, held.z);
    EXPECT_EQ(body.position().y, 1.0F);
}

TEST_F(BodyTest, KinematicBodiesMoveOnlyWhenTold) {
    SphereCollider& sphere = Sphere("Platform", {0, 5, 0}, 0.5F);
    Rigidbody& body = Body(sphere, true);
    body.setVelocity({3, 0, 0});
    body.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_TRUE(sphere.transform().position().Equals({0, 5, 0}));

    body.MovePosition({1, 6, 2});
    body.MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(sphere.transform().position().Equals({0, 5, 0})); // at the next step
    Steps(1);
    EXPECT_NEAR((sphere.transform().position() - Vector3{1, 6, 2}).magnitude(), 0.0F, 1e-5F);
    EXPECT_NEAR(Quaternion::Angle(sphere.transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0F, 0.01F);
    Steps(3);
    EXPECT_NEAR((body.position() - Vector3{1, 6, 2}).magnitude(), 0.0F, 1e-5F);

    body.setIsKinematic(false);
    Steps(5);
    EXPECT_LT(body.position().y, 6.0F);
}

// The usual launch: a held body let go and given its speed in the same frame keeps that speed.
TEST_F(BodyTest, AVelocityGivenAsABodyTurnsDynamicIsKept) {
    Rigidbody& body = Body(Sphere("Ball", {0, 0, 0}, 0.5F), true, false);
    Steps(1);
    body.setIsKinematic(false);
    body.setVelocity({2, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 2.0F, 1e-5F);
    EXPECT_NEAR(body.position().x, 2 * 0.02F, 1e-5F);

    body.setIsKinematic(true); // and a body held again in the frame it is pushed stays put
    body.setVelocity({5, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.position().x, 2 * 0.02F, 1e-5F);
}

TEST_F(BodyTest, MovesAndTeleportsOfADynamicBodyKeepItsVelocity) {
    SphereCollider& sphere = Sphere("Ball", {0, 0, 0}, 0.5F);
    Rigidbody& body = Body(sphere, false, false);
    body.setVelocity({1, 0, 0});
    body.MovePosition({5, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.position().x, 5.02F, 1e-5F);
    EXPECT_NEAR(body.velocity().x, 1.0F, 1e-5F);

    sphere.transform().setPosition({0, 10, 0});
    Steps(1);
    EXPECT_NEAR((body.position() - Vector3{0.02F, 10, 0}).magnitude(), 0.0F, 1e-5F);
    EXPECT_NEAR(body.velocity().x, 1.0F, 1e-5F);

    body.setPosition({-3, 0, 0});
    EXPECT_TRUE(body.position().Equals({-3, 0, 0}));
    EXPECT_TRUE(sphere.transform().position().Equals({-3, 0, 0}));
    body.setRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::Angle(body.rotation(), Quaternion::Euler(0, 45, 0)), 0.0F, 0.01F);
}

TEST_F(BodyTest, RestingBodiesFallAsleepUnlessTheirThresholdIsZero) {
    Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
    Rigidbody& sleeper = Body(Sphere("Sleeper", {0, 0.5F, 0}, 0.5F), false);
    Rigidbody& gameplay = Body(Sphere("Gameplay", {3, 0.5F, 0}, 0.5F), false);
    gameplay.setSleepThreshold(0);
    Steps(200);
    EXPECT_TRUE(sleeper.IsSleeping());
    EXPECT_FALSE(gameplay.IsSleeping());

    sleeper.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_FALSE(sleeper.IsSleeping());
    EXPECT_GT(sleeper.position().y, 0.5F);

    gameplay.Sleep();
    EXPECT_TRUE(gameplay.IsSleeping());
    gameplay.WakeUp();
    Steps(200);
    EXPECT_FALSE(gameplay.IsSleeping());
}

// An awake body the step leaves where it was keeps its transform untouched (nothing that watches transforms
// sees a change); a move of that transform, or of the body, still goes through, and so does a hit by another.
TEST_F(BodyTest, AnAwakeBodyAtRestLeavesItsTransformAlone) {
    SphereCollider& sphere = Sphere("Still", {0, 0, 0}, 0.5F);
    Rigidbody& body = Body(sphere, false, false);
    body.setSleepThreshold(0);
    Steps(2);
    const std::uint64_t stamp = sphere.transform().changeStamp();
    Steps(3);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(sphere.transform().changeStamp(), stamp);

    sphere.transform().setPosition({0, 4, 0});
    Steps(2);
    EXPECT_TRUE(sphere.transform().position().Equals({0, 4, 0}));
    EXPECT_TRUE(body.position().Equals({0, 4, 0}));
    body.setVelocity({0, 0, 1});
    Steps(1);
    EXPECT_NEAR(sphere.transform().position().z, 0.02F, 1e-5F);
    body.setVelocity({0, 0, 0});
    Steps(1);
    body.setPosition({2, 4, 0});
    Steps(1);
    EXPECT_TRUE(sphere.transform().position().Equals({2, 4, 0}));

    Steps(3); // found again where it was written
    Rigidbody& striker = Body(Sphere("Striker", {-2, 4, 0}, 0.5F), false, false);
    striker.setVelocity({20, 0, 0});
    for (int step = 0; step < 15; ++step) { // the step of the hit, which only the solver writes, among them
        Steps(1);
        EXPECT_TRUE(sphere.transform().position().Equals(body.position())) << "step " << step;
    }
    EXPECT_GT(sphere.transform().position().x, 2.1F);
}

// A body at rest under a body that moves is written back where the library holds it, once its parent's move
// reaches it; a resting body beside them keeps its transform untouched.
TEST_F(BodyTest, ABodyUnderAMovingBodyStaysWhereTheLibraryHoldsIt) {
    Rigidbody& carrier = Body(Sphere("Carrier", {0, 0, 0}, 0.5F), false, false);
    carrier.setSleepThreshold(0);
    SphereCollider& riderSphere = Sphere("Rider", {0, 3, 0}, 0.5F);
    riderSphere.transform().SetParent(&carrier.transform());
    Rigidbody& rider = Body(riderSphere, false, false);
    rider.setSleepThreshold(0);
    SphereCollider& asideSphere = Sphere("Aside", {5, 0, 0}, 0.5F);
    Rigidbody& aside = Body(asideSphere, false, false);
    aside.setSleepThreshold(0);
    Steps(2);
    const std::uint64_t asideStamp = asideSphere.transform().changeStamp();

    carrier.setVelocity({1, 0, 0});
    Steps(3);
    EXPECT_NEAR(carrier.transform().position().x, 0.06F, 1e-5F);
    EXPECT_NEAR(riderSphere.transform().position().x, 0.0F, 1e-5F);
    EXPECT_NEAR(rider.position().x, 0.0F, 1e-5F);
    EXPECT_EQ(asideSphere.transform().changeStamp(), asideStamp);
    EXPECT_TRUE(aside.position().Equals({5, 0, 0}));
}

// A body with nothing solid moves outside the library's world: at rest with nothing pulling it stays put,
// and a velocity or gravity still moves it.
TEST_F(BodyTest, ABodyWithNothingSolidStaysAtRestUntilSomethingMovesIt) {
    SphereCollider& sphere = Sphere("Ghost", {0, 3, 0}, 0.5F);
    sphere.setIsTrigger(true);
    Rigidbody& body = Body(sphere, false, false);
    body.setSleepThreshold(0);
    body.setRotation(Quaternion::Euler(0, 30, 0));
    Steps(2);
    const std::uint64_t stamp = sphere.transform().changeStamp();
    Steps(3);
    EXPECT_EQ(sphere.transform().changeStamp(), stamp);
    EXPECT_TRUE(body.position().Equals({0, 3, 0}));

    body.setVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(sphere.transform().position().x, 0.02F, 1e-5F);
    body.setVelocity({0, 0, 0});
    body.setAngularVelocity({0, 1, 0});
    Steps(1);
    EXPECT_GT(Quaternion::Angle(sphere.transform().rotation(), Quaternion::Euler(0, 30, 0)), 0.5F);
    body.setAngularVelocity({0, 0, 0});
    body.setUseGravity(true);
    Steps(1);
    EXPECT_LT(sphere.transform().position().y, 3.0F);
}

// A kinematic body with nothing solid takes its velocities from each step's move: a turn shows once, in the
// step that makes it, and a travel without turning shows none.
TEST_F(BodyTest, AKinematicBodyWithNothingSolidShowsTheVelocitiesOfEachMove) {
    SphereCollider& sphere = Sphere("Ghost", {0, 0, 0}, 0.5F);
    sphere.setIsTrigger(true);
    Rigidbody& body = Body(sphere, true);
    Steps(2);
    EXPECT_TRUE(body.velocity().Equals(Vector3::zero));
    EXPECT_TRUE(body.angularVelocity().Equals(Vector3::zero));

    body.MovePosition({0.02F, 0, 0});
    body.MoveRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 1.0F, 1e-4F);
    EXPECT_NEAR(body.angularVelocity().y, 0.5F * 3.14159265F / 0.02F, 0.01F);
    for (int step = 2; step <= 3; ++step) {
        SCOPED_TRACE(step);
        body.MovePosition({0.02F * static_cast<float>(step), 0, 0});
        Steps(1);
        EXPECT_NEAR(body.velocity().x, 1.0F, 1e-4F);
        EXPECT_NEAR(body.angularVelocity().magnitude(), 0.0F, 1e-3F);
    }
    body.MoveRotation(Quaternion::Euler(0, 45, 0));
    Steps(1);
    EXPECT_NEAR(body.velocity().magnitude(), 0.0F, 1e-6F);
    EXPECT_NEAR(body.angularVelocity().y, -0.25F * 3.14159265F / 0.02F, 0.01F);
    Steps(1);
    EXPECT_NEAR(body.angularVelocity().magnitude(), 0.0F, 1e-3F);
}

// A body with nothing solid that stood still for long is passed over by the steps; whatever moves it next takes it
// exactly as a new body at rest there takes it: the same pose and velocities, bit for bit, also once the steps are
// back at their own length.
TEST_F(BodyTest, ABodyWithNothingSolidLongAtRestTakesEachPushAsANewOneThere) {
    struct Case {
        const char* what;
        bool kinematic;
        void (*push)(Rigidbody&);
    };
    const Case cases[] = {
        {"velocity", false,
         [](Rigidbody& b) {
             b.setVelocity({1, 0, 2});
         }},
        {"angular velocity", false,
         [](Rigidbody& b) {
             b.setAngularVelocity({0, 2, 0});
         }},
        {"force", false,
         [](Rigidbody& b) {
             b.AddForce({0, 0, 30});
         }},
        {"move", false,
         [](Rigidbody& b) {
             b.MovePosition({1, 2, 3});
         }},
        {"transform", false,
         [](Rigidbody& b) {
             b.transform().setPosition({-1, 2, 0});
         }},
        {"kinematic teleport", true,
         [](Rigidbody& b) {
             b.setPosition({2, 0, 1});
             b.setRotation(Quaternion::Euler(0, 30, 0));
         }},
        {"gravity", false, [](Rigidbody& b) { b.setUseGravity(true); }},
        {"made kinematic and moved", false,
         [](Rigidbody& b) {
             b.setIsKinematic(true);
             b.MovePosition({0.5F, 0, 0});
             b.MoveRotation(Quaternion::Euler(0, 40, 0));
         }},
        {"woken with a velocity", false,
         [](Rigidbody& b) {
             b.Sleep();
             b.WakeUp();
             b.setVelocity({0, 3, 0});
         }},
        {"kinematic turned", true, [](Rigidbody& b) { b.MoveRotation(Quaternion::Euler(0, 70, 0)); }},
        {"kinematic at another step length", true, [](Rigidbody&) { Time::setFixedDeltaTime(0.01F); }},
    };
    const auto make = [](const char* name, bool kinematic) -> Rigidbody& {
        GameObject& go = Object(name, {0, 1, 0});
        go.transform().setRotation(Quaternion::Euler(0, 10, 0));
        Rigidbody* body = go.AddComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setSleepThreshold(0);
        body->setIsKinematic(kinematic);
        return *body;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody& rested = make("Rested", c.kinematic);
        Steps(20);
        Rigidbody& fresh = make("Fresh", c.kinematic);
        c.push(rested);
        c.push(fresh);
        for (int step = 0; step < 6; ++step) {
            if (step == 3) {
                Time::setFixedDeltaTime(static_cast<float>(Dt));
            }
            Steps(1);
            EXPECT_TRUE(rested.position().Equals(fresh.position()));
            EXPECT_TRUE(rested.rotation().Equals(fresh.rotation()));
            EXPECT_TRUE(rested.velocity().Equals(fresh.velocity()));
            EXPECT_TRUE(rested.angularVelocity().Equals(fresh.angularVelocity()));
            EXPECT_TRUE(rested.transform().position().Equals(fresh.transform().position()));
        }
        Object::DestroyImmediate(&rested.gameObject());
        Object::DestroyImmediate(&fresh.gameObject());
    }
}

// A body with nothing solid at rest under a body that moves stays where the library holds it, the write-back of
// its parent's move in the same step notwithstanding.
TEST_F(BodyTest, ABodyWithNothingSolidUnderAMovingBodyStaysWhereTheLibraryHoldsIt) {
    Rigidbody& carrier = Body(Sphere("Carrier", {0, 0, 0}, 0.5F), false, false);
    carrier.setSleepThreshold(0);
    GameObject& riderObject = Object("Rider", {0, 3, 0});
    riderObject.transform().SetParent(&carrier.transform());
    Rigidbody& rider = *riderObject.AddComponent<Rigidbody>();
    rider.setUseGravity(false);
    rider.setSleepThreshold(0);
    Steps(10);

    carrier.setVelocity({1, 0, 0});
    Steps(3);
    EXPECT_NEAR(carrier.transform().position().x, 0.06F, 1e-5F);
    EXPECT_NEAR(riderObject.transform().position().x, 0.0F, 1e-5F);
    EXPECT_NEAR(rider.position().x, 0.0F, 1e-5F);
}

TEST_F(BodyTest, BadValuesAreRefusedAndChangeNothing) {
    Rigidbody& body = Body(Sphere("Ball", {0, 0, 0}, 0.5F), false, false);
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.setMass(-1);
    body.setMass(nan);
    body.setDrag(-1);
    body.AddForce({nan, 0, 0});
    body.setVelocity({0, nan, 0});
    body.MovePosition({nan, 0, 0});
    physics.Simulate(0);
    physics.Simulate(nan);
    physics.IgnoreLayerCollision(0, 32);
    physics.IgnoreLayerCollision(31, 0); // the first and the last layer are layers
    physics.IgnoreLayerCollision(0, 31);
    EXPECT_EQ(log.Count(LogLevel::Error), 9U);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(0, 31));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(31, 0));
    physics.IgnoreLayerCollision(31, 0, false);
    EXPECT_EQ(body.mass(), 1.0F);
    EXPECT_EQ(body.drag(), 0.0F);
    Steps(1);
    EXPECT_TRUE(body.velocity().Equals(Vector3::zero));
    EXPECT_TRUE(body.position().Equals(Vector3::zero));
}

// A body whose pose is not finite is refused once, with an error, and stays where it was; each part of the pose
// is refused by itself.
TEST_F(BodyTest, APoseThatIsNotFiniteLeavesTheBodyWhereItWas) {
    for (const NonFinitePose& c : NonFinitePoses({0, 0, 0})) {
        SCOPED_TRACE(c.part);
        SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5F);
        Body(ball, true);
        Steps(1);
        LogCapture log;
        ball.transform().setPosition(c.position);
        ball.transform().setRotation(c.rotation);
        Steps(2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the body of 'Ball' has a pose that is not finite; it is not moved"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1U);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.5F, 1e-3F);
        Object::DestroyImmediate(&ball.gameObject());
    }
}

// One scene of falling, colliding and pushed bodies, as positions after the steps.
std::vector<Vector3> RunScene() {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    PhysicsWorld physics{runtime.Loop()};
    PhysicsFixture::Box("Floor", {0, -0.5F, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        BoxCollider& box = PhysicsFixture::Box(
            "Box", {0.3F * static_cast<float>(i % 2), 1.0F + 1.1F * static_cast<float>(i), 0}, {1, 1, 1});
        box.transform().setRotation(Quaternion::Euler(0, 10.0F * static_cast<float>(i), 5));
        bodies.push_back(&PhysicsFixture::Body(box, false));
    }
    Rigidbody& pusher = PhysicsFixture::Body(PhysicsFixture::Sphere("Pusher", {-4, 0.5F, 0}, 0.5F), true);
    for (int step = 0; step < 150; ++step) {
        pusher.MovePosition({-4 + 0.05F * static_cast<float>(step), 0.5F, 0});
        bodies[0]->AddForce({0, 0, 2});
        runtime.RunFrames(1, 0.02);
    }
    std::vector<Vector3> result;
    for (Rigidbody* body : bodies) {
        result.push_back(body->position());
        result.push_back(body->rotation() * Vector3::forward);
    }
    return result;
}

TEST(PhysicsDeterminism, TheSameStepsGiveTheSameResults) {
    const std::vector<Vector3> first = RunScene();
    const std::vector<Vector3> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i].Equals(second[i])) << i;
    }
    EXPECT_NE(first[0].y, 1.0F); // something did move
}

} // namespace
} // namespace Engine::Testing
