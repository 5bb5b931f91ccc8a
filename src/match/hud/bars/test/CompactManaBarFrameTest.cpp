// One frame of the compact mana bar on its own: when the mana counts as full, and when the handle sweeps.
#include "match/hud/bars/CompactManaBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/ManaBehaviour.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Hud::CompactManaBarFrameTest {
namespace {

struct Bar {
    ManaBehaviour* mana = Engine::GameObject::Create("Avatar").AddComponent<ManaBehaviour>();
    Engine::RectTransform& slider = Rect("Fill");
    Engine::RectTransform& handle = Rect("Handle");
    FullManaShower* shower = Engine::GameObject::Create("Pulse").AddComponent<FullManaShower>();
    // The shown value stays where it is put; the handle runs 100 units a second.
    Engine::AnimationCurve speed = Engine::AnimationCurve::Linear(-1, 0, 1, 0);
    Engine::AnimationCurve handlePosition = Engine::AnimationCurve::Linear(0, 0, 1, 100);

    static Engine::RectTransform& Rect(const char* name) {
        return static_cast<Engine::RectTransform&>(Engine::CreateUIObject(name).transform());
    }
    // One 0.25 s frame after 0.25 s of handle time; the timer afterwards.
    float Step(int maxMana, int mana, float current) {
        this->mana->MaxMana = maxMana;
        this->mana->CurrentMana(mana);
        float timer = 0.25F;
        CompactManaBarFrame{this->mana, &slider, &handle, shower, speed, handlePosition, 480}.Step(current, 0.25F,
                                                                                                   current, timer);
        return timer;
    }
};

TEST(CompactManaBarFrameTest, TheBarIsFullAboveNinetyNinePercentOfTheMaximum) {
    Engine::World world{std::make_shared<Engine::ManualClock>(), "mana"};
    world.Run([] {
        Bar bar;
        struct Case {
            int maxMana;
            int mana;
            bool full;
        };
        for (const Case& c : {Case{100, 98, false}, Case{100, 99, false}, Case{100, 100, true}, Case{12, 11, false},
                              Case{12, 12, true}, Case{0, 1, false}}) {
            bar.Step(c.maxMana, c.mana, 0.5F);
            EXPECT_EQ(bar.shower->enabled(), c.full) << c.mana << " of " << c.maxMana;
        }
    });
}

TEST(CompactManaBarFrameTest, TheHandleSweepsOnceTheShownValueReachesTheEndAndRestsWhileFull) {
    Engine::World world{std::make_shared<Engine::ManualClock>(), "mana"};
    world.Run([] {
        Bar bar;
        struct Case {
            int mana;
            float current;
            float handleX;
            float timer;
        };
        // 11 of 12 is not full: the timer runs; 12 of 12 is, and at the end the timer starts over each frame.
        for (const Case& c : {Case{11, 0.99F, 0, 0.5F}, Case{11, 1.0F, 50, 0.5F}, Case{11, 1.01F, 50, 0.5F},
                              Case{12, 0.99F, 0, 0.5F}, Case{12, 1.0F, 0, 0}, Case{12, 1.01F, 0, 0}}) {
            const float timer = bar.Step(12, c.mana, c.current);
            EXPECT_FLOAT_EQ(bar.handle.anchoredPosition().x, c.handleX) << c.mana << " at " << c.current;
            EXPECT_FLOAT_EQ(timer, c.timer) << c.mana << " at " << c.current;
            EXPECT_FLOAT_EQ(bar.slider.anchoredPosition().x, 480 * c.current) << "the fill stands at the target";
        }
    });
}

} // namespace
} // namespace VT::Hud::CompactManaBarFrameTest
