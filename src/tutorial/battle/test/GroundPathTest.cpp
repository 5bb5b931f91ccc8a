#include "tutorial/battle/GameplayTutorialArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Tutorial {
namespace {

struct GroundPathTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    GameplayTutorialArrow* arrow = nullptr;
    Engine::Transform* avatar = nullptr;
    Engine::GameObject* marker = nullptr;

    // The target stands at the origin on its marker; the avatar starts at `x` on the ground.
    void Make(float x, int hideWithin = 0) {
        runtime.Run([&] {
            marker = &Engine::GameObject::Create("Marker");
            Engine::GameObject& target = Engine::GameObject::Create("Target");
            target.transform().SetParent(&marker->transform(), false);
            avatar = &Engine::GameObject::Create("Avatar").transform();
            avatar->setPosition({x, 0, 0});
            Engine::GameObject& path = Engine::GameObject::Create("Path");
            path.SetActive(false);
            path.transform().setPosition({0, 0.2F, 0});
            path.AddComponent<Engine::ParticleSystem>();
            arrow = path.AddComponent<GameplayTutorialArrow>();
            arrow->From = avatar;
            arrow->To = &target.transform();
            arrow->CheckDistance = hideWithin > 0;
            arrow->_distanceToTarget = hideWithin;
            path.SetActive(true);
        });
        runtime.RunFrames(1, 0.02);
    }
    void WalkTo(float x) {
        runtime.Run([&] { avatar->setPosition({x, 0, 0}); });
        runtime.RunFrames(1, 0.02);
    }
    struct Look {
        int distance;
        int burst; // -1: none
        int cycles;
        float interval;
        float radius;
        float spread;
        float startX;
        bool emitting;
        bool marker;
    };
    Look Seen() {
        return runtime.Run([&] {
            const Engine::ParticleSystem* particles = arrow->_particleSystem.Get();
            const auto& bursts = particles->emission().bursts;
            return Look{arrow->distance,
                        bursts.empty() ? -1 : bursts.front().count,
                        bursts.empty() ? -1 : bursts.front().cycleCount,
                        bursts.empty() ? 0.0F : bursts.front().repeatInterval,
                        particles->shape().radius,
                        particles->shape().radiusSpread,
                        particles->shape().position.x,
                        particles->isEmitting(),
                        marker->activeSelf()};
        });
    }
};

// The path's length in whole units less one lays that many dots at two particles a unit, four times a second,
// from half a unit short of the target back towards the avatar; with no whole unit left the path shows nothing.
TEST_F(GroundPathTest, TheLineFollowsTheWholeUnitsToTheTargetAndVanishesBelowOne) {
    const struct {
        float x;
        int distance;
        int burst;
        float radius;
        bool emitting;
    } cases[] = {
        {5.5F, 4, 8, 2.0F, true},
        {2.0F, 1, 2, 0.5F, true},
        {1.99F, 0, -1, 0.0F, false},
        {0.5F, -1, -1, 0.0F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("avatar at " + std::to_string(c.x));
        Make(c.x);
        const Look look = Seen();
        EXPECT_EQ(look.distance, c.distance);
        EXPECT_EQ(look.burst, c.burst);
        EXPECT_EQ(look.emitting, c.emitting);
        if (c.emitting) {
            EXPECT_EQ(look.cycles, 0) << "repeats without end";
            EXPECT_FLOAT_EQ(look.interval, 0.25F);
            EXPECT_FLOAT_EQ(look.radius, c.radius);
            EXPECT_FLOAT_EQ(look.spread, 1.0F / static_cast<float>(c.distance) - 0.0000001F);
            EXPECT_FLOAT_EQ(look.startX, -0.5F - c.radius);
        }
    }
}

// The path lies on the target, keeps its height and points its local x axis from the avatar to the target; a
// path that vanished comes back once the avatar is a whole unit off again.
TEST_F(GroundPathTest, ThePathTurnsTowardsTheTargetAndComesBackWhenTheAvatarLeaves) {
    Make(5.5F);
    runtime.Run([&] {
        const Engine::Transform& path = arrow->transform();
        EXPECT_FLOAT_EQ(path.position().y, 0.2F);
        const Engine::Vector3 axis = path.rotation() * Engine::Vector3::right;
        EXPECT_NEAR(axis.x, -1.0F, 1e-5F) << "from the avatar at +x towards the target";
    });
    WalkTo(1.5F);
    EXPECT_FALSE(Seen().emitting);
    WalkTo(3.2F);
    const Look look = Seen();
    EXPECT_EQ(look.distance, 2);
    EXPECT_EQ(look.burst, 4);
    EXPECT_TRUE(look.emitting);
}

// Within the hide distance (straight-line) the path and its target marker hide; at the distance and beyond both
// show.
TEST_F(GroundPathTest, NearTheTargetThePathAndItsMarkerHide) {
    Make(6.0F, 4);
    const struct {
        float x;
        bool shown;
    } cases[] = {{3.99F, false}, {4.0F, true}, {3.0F, false}, {4.01F, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("avatar at " + std::to_string(c.x));
        WalkTo(c.x);
        const Look look = Seen();
        EXPECT_EQ(look.emitting, c.shown);
        EXPECT_EQ(look.marker, c.shown);
    }
}

// Without a target, or without a start and no local avatar to start from, the path stays where it is, unbuilt.
TEST_F(GroundPathTest, WithoutBothEndsThePathWaits) {
    for (const bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget ? "no start, no avatar" : "no target");
        Make(5.5F);
        runtime.Run([&] {
            arrow->gameObject().SetActive(false);
            arrow->distance = 0;
            arrow->From = nullptr;
            if (!withTarget) {
                arrow->To = nullptr;
            }
            arrow->transform().setPosition({7, 0, 7});
            arrow->gameObject().SetActive(true);
        });
        runtime.RunFrames(2, 0.02);
        runtime.Run([&] {
            EXPECT_EQ(arrow->distance, 0);
            EXPECT_EQ(arrow->transform().position(), Engine::Vector3(7, 0, 7));
        });
    }
}

} // namespace
} // namespace VT::Tutorial
