// The steerable projectile's loop: its homing parameter follows the steering's length up to full steering.
#include "match/presentation/spell-views/SpecialProjectileViews.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

namespace VT::Gameplay::View {
namespace {

// Calls the handler directly on a view without a model, so only the mapping from input to
// parameter is under test.
TEST(GlobalProjectileViewTest, HomingRisesWithTheSteeringsLengthAndHoldsAtFullBeyondOne) {
    Engine::Testing::WorldHarness harness;
    Engine::Testing::Peer& world = harness.StartServer();
    world.Run([] {
        Engine::AudioSystem::RegisterEvent(
            {.path = "event:/TEST/steered_loop", .length = 2.0F, .sustainPoint = 1.0F, .parameters = {{"homing", 0}}});
        // Assembled while inactive, so that the emitter has its event path and the view its
        // emitter before the object is switched on.
        Engine::GameObject& object = Engine::GameObject::Create("Steered");
        object.SetActive(false);
        auto* loop = object.AddComponent<Engine::AudioEmitter>();
        loop->setEventPath("event:/TEST/steered_loop");
        auto* view = object.AddComponent<GlobalProjectileView>();
        view->_loopEmitter = loop;
        object.SetActive(true);
        ASSERT_TRUE(loop->Play());
        struct Case {
            Engine::Vector2 input;
            float homing;
        };
        // The cases close in on the cap from both sides: (0.61, 0.8) is about 1.006 long and is
        // held at 60, while (0.59, 0.8) is about 0.994 long and gives 59.642.
        for (const Case c : {Case{{0, 0}, 0}, Case{{0.3F, 0.4F}, 30}, Case{{0.6F, 0.8F}, 60}, Case{{0.61F, 0.8F}, 60},
                             Case{{3, 4}, 60}, Case{{0.59F, 0.8F}, 59.642F}}) {
            view->MoveJoystick(c.input);
            // A value the view cannot produce, so a read that leaves it untouched does not pass
            // for a real result.
            float homing = -1;
            EXPECT_EQ(loop->instance().GetParameter(GlobalProjectileView::HomingParameter, homing),
                      Engine::AudioResult::Ok);
            EXPECT_NEAR(homing, c.homing, 1e-2F) << c.input.x << ", " << c.input.y;
        }
    });
}

} // namespace
} // namespace VT::Gameplay::View
