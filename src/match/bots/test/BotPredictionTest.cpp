/*
 * Checks how far ahead of a walking target a bot aims, and how the random extra time is bounded.
 * The target is moved by hand frame by frame so that its probe can measure a velocity, and the
 * prediction is then asked for once and compared with velocity times cast and flight time. The
 * extra time is random, so it is sampled many times instead.
 */
#include "match/bots/behaviours/BotPrediction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using Engine::Vector3;

// The order of the members matters: peer refers into harness, which has to be constructed first.
struct PredictionTest : ::testing::Test {
    Engine::Testing::WorldHarness harness{Engine::Testing::WorldHarness::Options{}};
    Engine::Testing::Peer& peer = harness.StartServer();
};

TEST_F(PredictionTest, LeadsAMovingTargetByItsMeasuredVelocityOverTheCastAndTheFlight) {
    struct Case {
        const char* name;
        Vector3 velocity; // metres per second the target walks
        bool measured;    // it carries the velocity probe
        float castTime;
        float projectileSpeed;
        Vector3 lead; // expected prediction minus the target's position
    };
    // The bot stands 10 m from the target's start, already facing it along +x: turning adds nothing.
    for (const Case& c : {
             Case{"standing still", {}, true, 1, 0, {}},
             Case{"5 m/s, 1 s cast, no projectile", {0, 0, 5}, true, 1, 0, {0, 0, 5}},
             Case{"5 m/s, 0.5 s cast, 10 m/s projectile over 10 m", {0, 0, 5}, true, 0.5F, 10, {0, 0, 7.5F}},
             Case{"no velocity probe counts as standing", {0, 0, 5}, false, 1, 0, {}},
         }) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* target = peer.Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Target");
            object.transform().setPosition({10, 0, 0});
            if (c.measured) {
                object.AddComponent<BotPredictionTarget>();
            }
            return &object;
        });
        // One frame at rest comes before the walk, so the movement starts from a position the
        // probe has had a frame to see.
        harness.Step(1);
        for (int frame = 0; frame < 10; ++frame) {
            // Moves the target by a sixtieth of its velocity before each frame, which amounts to
            // the stated speed at 60 frames a second.
            peer.Run(
                [&] { target->transform().setPosition(target->transform().position() + c.velocity * (1.0F / 60.0F)); });
            harness.Step(1);
        }
        peer.Run([&] {
            Engine::GameObject& bot = Engine::GameObject::Create("Bot");
            bot.transform().setRotation(Engine::Quaternion::LookRotation({1, 0, 0}));
            const BotPrediction::Shooter shooter{.Bot = &bot.transform(), .RotationSpeed = 720};
            const Vector3 at = target->transform().position();
            const Vector3 predicted =
                BotPrediction::PredictPositionFor(*target, shooter, c.castTime, c.projectileSpeed);
            // The bot turns from +x to the aim point; with a lead that turn costs a little extra time.
            const float extraTurn = c.lead == Vector3::zero ? 0.0F : 0.1F;
            // In the projectile case, 0.5 s of cast and 10 m at 10 m/s give 1.5 s, and at 5 m/s a
            // lead of 7.5 m. The z check allows up to a tenth more for turning: with a 5 m lead, a
            // turn of about 30 degrees at 720 a second takes 0.04 s and adds 0.2 m.
            EXPECT_NEAR((predicted - at).x, c.lead.x, 1e-3F);
            EXPECT_NEAR((predicted - at).z, c.lead.z, c.lead.z * extraTurn + 1e-3F);
            EXPECT_GE((predicted - at).z, c.lead.z - 1e-3F) << "turning only adds lead";
            Engine::Object::Destroy(&bot);
            Engine::Object::Destroy(target);
        });
        harness.Step(1);
    }
}

TEST_F(PredictionTest, TheExtraTimeStaysWithinTheDifficultysBoundsBothIncluded) {
    peer.Run([] {
        // Both start beyond the opposite bound, so the first draw replaces them.
        float low = 1;
        float high = -1;
        for (int draw = 0; draw < 2000; ++draw) {
            const float extra = BotPrediction::GetExtraTime(0.5F);
            ASSERT_GE(extra, -0.5F);
            ASSERT_LE(extra, 0.5F);
            low = std::min(low, extra);
            high = std::max(high, extra);
        }
        // The bounds alone would accept a constant 0. Reaching past 0.4 on both sides shows that
        // the draws spread over the range.
        EXPECT_LT(low, -0.4F);
        EXPECT_GT(high, 0.4F);
        EXPECT_EQ(BotPrediction::GetExtraTime(0), 0.0F);
    });
}

} // namespace
} // namespace VT
