#include "engine/physics/test/PhysicsFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

struct TorqueTest : PhysicsFixture {
    // A floating ball, free to turn, settled into the world by one step.
    Rigidbody& Ball(float mass, const Vector3& position = Vector3::zero) {
        Rigidbody& body = Body(Sphere("Ball", position, 0.5F), false, false);
        body.setMass(mass);
        body.setAngularDrag(0);
        body.setMaxAngularVelocity(1000);
        Steps(1);
        return body;
    }
};

TEST_F(TorqueTest, TorqueTurnsTheBodyThroughItsInertiaAsTheModeSays) {
    // Spin about y after one step, for the same torque on a ball of mass 1 and of mass 2.
    struct Case {
        ForceMode mode;
        bool throughInertia; // halves with twice the mass
        float factor;        // spin ÷ (torque ÷ inertia), or ÷ torque when not through the inertia
    };
    const Case cases[] = {
        {ForceMode::Force, true, 0.02F},
        {ForceMode::Impulse, true, 1.0F},
        {ForceMode::Acceleration, false, 0.02F},
        {ForceMode::VelocityChange, false, 1.0F},
    };
    float inverseInertia = 0; // of the mass-1 ball about y, as the Force case measures it
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& light = Ball(1);
        Rigidbody& heavy = Ball(2, {5, 0, 0});
        light.AddTorque({0, 3, 0}, c.mode);
        heavy.AddTorque({0, 3, 0}, c.mode);
        EXPECT_TRUE(light.angularVelocity().Equals(Vector3::zero)); // applied by the step
        Steps(1);
        const Vector3 spin = light.angularVelocity();
        EXPECT_NEAR(spin.x, 0, 1e-6F);
        EXPECT_NEAR(spin.z, 0, 1e-6F);
        if (c.mode == ForceMode::Force) {
            inverseInertia = spin.y / (3 * 0.02F);
            EXPECT_GT(inverseInertia, 1.0F); // a half-metre ball is much easier to turn than a unit inertia
        }
        const float expected = c.throughInertia ? 3 * inverseInertia * c.factor : 3 * c.factor;
        EXPECT_NEAR(spin.y, expected, expected * 1e-4F);
        EXPECT_NEAR(heavy.angularVelocity().y, c.throughInertia ? expected / 2 : expected, expected * 1e-4F);
        Steps(1);
        EXPECT_NEAR(light.angularVelocity().y, expected, expected * 1e-4F); // once only
        Object::DestroyImmediate(&light.gameObject());
        Object::DestroyImmediate(&heavy.gameObject());
    }

    // Without a solid collider the inertia is a unit one.
    Rigidbody& bare = *Object("Bare", {0, 10, 0}).AddComponent<Rigidbody>();
    bare.setUseGravity(false);
    bare.setAngularDrag(0);
    bare.AddTorque({0, 0, 2});
    Steps(1);
    EXPECT_NEAR(bare.angularVelocity().z, 2 * 0.02F, 1e-6F);
}

TEST_F(TorqueTest, AForceAtAPointPushesAndTurnsAboutTheCentre) {
    Rigidbody& ball = Ball(1);
    // At the centre: a plain push.
    ball.AddForceAtPosition({4, 0, 0}, ball.position(), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(ball.velocity().x, 4, 1e-5F);
    EXPECT_TRUE(ball.angularVelocity().Equals(Vector3::zero));

    // Off the centre: the same push, and the turn of r × F.
    ball.setVelocity(Vector3::zero);
    ball.AddForceAtPosition({4, 0, 0}, ball.position() + Vector3{0, 0.5F, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(ball.velocity().x, 4, 1e-5F);
    const Vector3 spin = ball.angularVelocity();
    EXPECT_NEAR(spin.z, -2, 1e-5F); // (0, 0.5, 0) × (4, 0, 0)
    EXPECT_NEAR(spin.x, 0, 1e-6F);
    EXPECT_NEAR(spin.y, 0, 1e-6F);
    // Pushed forward at the top, it tips forward.
    Steps(5);
    EXPECT_GT(ball.transform().up().x, 0.1F);
    EXPECT_NEAR(ball.transform().up().z, 0, 1e-5F);
}

TEST_F(TorqueTest, SpinIsCutToTheMaximumAndFrozenOrKinematicBodiesDoNotTurn) {
    Rigidbody& ball = Ball(1);
    ball.setMaxAngularVelocity(7);
    EXPECT_FLOAT_EQ(ball.maxAngularVelocity(), 7);
    ball.AddTorque({30, 0, 40}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(ball.angularVelocity().magnitude(), 7, 1e-4F);
    EXPECT_NEAR(ball.angularVelocity().x / ball.angularVelocity().z, 0.75F, 1e-4F); // the direction is kept
    ball.setAngularVelocity({0, 20, 0});                                            // a set spin too
    Steps(1);
    EXPECT_NEAR(ball.angularVelocity().y, 7, 1e-4F);
    ball.setMaxAngularVelocity(50);
    ball.setAngularVelocity({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(ball.angularVelocity().y, 20, 1e-4F);

    LogCapture capture;
    ball.setMaxAngularVelocity(-1);
    ball.AddTorque({Mathf::Infinity, 0, 0});
    ball.AddForceAtPosition({1, 0, 0}, {0, Mathf::Infinity, 0});
    EXPECT_EQ(capture.Count(LogLevel::Error), 3U);
    EXPECT_FLOAT_EQ(ball.maxAngularVelocity(), 50);

    ball.setAngularVelocity(Vector3::zero);
    ball.setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    ball.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_TRUE(ball.angularVelocity() == Vector3(0, 5, 0))
        << ball.angularVelocity().x << " " << ball.angularVelocity().y << " " << ball.angularVelocity().z;

    Rigidbody& held = Body(Sphere("Held", {0, 5, 0}, 0.5F), true);
    held.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    held.AddForceAtPosition({5, 0, 0}, {0, 6, 0}, ForceMode::VelocityChange);
    Steps(2);
    EXPECT_TRUE(held.angularVelocity().Equals(Vector3::zero));
    EXPECT_TRUE(held.transform().rotation() == Quaternion::identity);
}

} // namespace
} // namespace Engine::Testing
