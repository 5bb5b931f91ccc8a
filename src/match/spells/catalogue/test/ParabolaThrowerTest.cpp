#include "match/spells/catalogue/ParabolaThrower.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT::Gameplay::Abilities::Model {
namespace {

using Engine::Vector3;

class Runner : public Engine::MonoBehaviour {};

struct Throw {
    std::vector<Vector3> points;
    int prepared = 0;
    int ended = 0;
};

// Runs the throw on a component, frames of dt, until it has had time to end.
Throw RunThrow(ParabolaThrower& thrower, float duration, double dt) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    auto* runner = Engine::GameObject::Create("Thrower").AddComponent<Runner>();
    // Started as a spell starts it, after a frame: its first step counts that frame's time.
    runtime.RunFrames(1, dt);
    Throw seen;
    runner->StartCoroutine(thrower.Throw(
        duration, [&] { ++seen.prepared; }, [&] { ++seen.ended; },
        [&](Vector3 point) { seen.points.push_back(point); }));
    runtime.RunFrames(static_cast<int>(duration / dt) + 5, dt);
    return seen;
}

TEST(ParabolaThrowerTest, ALevelThrowFollowsTheParabolaFromTheStartPointThroughTheHeightToTheExactEnd) {
    ParabolaThrower thrower({0, 0, 0}, {0, 0, 4}, {0, 0, -4}, 2);
    ASSERT_TRUE(thrower.HasArc());
    const Throw seen = RunThrow(thrower, 0.5F, 1.0 / 64);
    ASSERT_EQ(seen.points.size(), 33U) << "32 frames of the half second in flight, then the end point";
    EXPECT_EQ(seen.prepared, 1);
    EXPECT_EQ(seen.ended, 1);
    EXPECT_NEAR(seen.points.front().z, -4, 1e-4) << "the first point is the start";
    EXPECT_NEAR(seen.points.front().y, 0, 1e-4);
    EXPECT_EQ(seen.points.back(), Vector3(0, 0, 4)) << "the last is the end point itself";
    for (const Vector3& point : seen.points) {
        EXPECT_NEAR(point.y, 2 - point.z * point.z / 8, 1e-4) << "at z " << point.z;
        EXPECT_NEAR(point.x, 0, 1e-5);
    }
    EXPECT_NEAR(seen.points[16].z, 0, 1e-4) << "half-way it is above the centre";
    EXPECT_NEAR(seen.points[16].y, 2, 1e-4);
}

TEST(ParabolaThrowerTest, TheHeightOfARisingThrowIsMeasuredAlongTheTiltedUpOfTheLineToTheEnd) {
    // The end lies 5 m along (0, 0.6, 0.8) from the centre; the local up is then (0, 0.8, -0.6), and the start
    // (0, 0, -4) sits at local (z -3.2, y 2.4).
    const Vector3 forward(0, 0.6F, 0.8F);
    const Vector3 up(0, 0.8F, -0.6F);
    ParabolaThrower thrower({0, 0, 0}, {0, 3, 4}, {0, 0, -4}, 2);
    const Throw seen = RunThrow(thrower, 0.5F, 1.0 / 64);
    ASSERT_FALSE(seen.points.empty());
    // The parabola through local (5, 0), (-3.2, 2.4) and (0, 2), by Lagrange.
    const auto expected = [](float z) {
        const float z0 = 5, z1 = -3.2F, z2 = 0;
        const float y0 = 0, y1 = 2.4F, y2 = 2;
        return y0 * (z - z1) * (z - z2) / ((z0 - z1) * (z0 - z2)) + y1 * (z - z0) * (z - z2) / ((z1 - z0) * (z1 - z2)) +
               y2 * (z - z0) * (z - z1) / ((z2 - z0) * (z2 - z1));
    };
    for (const Vector3& point : seen.points) {
        const float localZ = Vector3::Dot(point, forward);
        EXPECT_NEAR(Vector3::Dot(point, up), expected(localZ), 1e-3) << "at local z " << localZ;
    }
    EXPECT_NEAR((seen.points.front() - Vector3(0, 0, -4)).magnitude(), 0, 1e-4);
    EXPECT_EQ(seen.points.back(), Vector3(0, 3, 4));
}

TEST(ParabolaThrowerTest, AThrowWhoseEndsLieOnTheCentreOrAtOneDepthBuildsNoArcAndCallsNothing) {
    struct Case {
        Vector3 End, Start;
    };
    // The last: start and end side by side across the line to the end, at one depth from the centre.
    for (const Case c : {Case{{1, 0, 1}, {1, 0, 1}}, Case{{1, 0, 1}, {1, 0, 0}}, Case{{1, 0, 3}, {3, 0, 3}}}) {
        ParabolaThrower thrower({1, 0, 1}, c.End, c.Start, 2);
        EXPECT_FALSE(thrower.HasArc());
        const Throw seen = RunThrow(thrower, 0.5F, 1.0 / 64);
        EXPECT_TRUE(seen.points.empty());
        EXPECT_EQ(seen.prepared, 0);
        EXPECT_EQ(seen.ended, 0);
    }
}

TEST(ParabolaThrowerTest, CreateParabolaPassesThroughBothPointsAndTheHeightAtZero) {
    const auto parabola = ParabolaThrower::CreateParabola({4, 0}, {-2, 3}, 1.5F);
    EXPECT_NEAR(parabola(0), 1.5F, 1e-5);
    EXPECT_NEAR(parabola(4), 0, 1e-5);
    EXPECT_NEAR(parabola(-2), 3, 1e-5);
}

} // namespace
} // namespace VT::Gameplay::Abilities::Model
