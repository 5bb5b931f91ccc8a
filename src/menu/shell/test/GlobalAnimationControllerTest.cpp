/*
 * Tests the tome glow's looping scale and the change notices for the unlocked tome's Y value, each
 * test on a controller newly added to an object. The first test samples the scale once a frame and
 * works the cycle out from the places where the samples drop. The second writes, flushes and fakes
 * values, compares the old and new pairs its handler recorded, and then adds a second controller.
 */
#include "menu/shell/GlobalAnimationController.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <vector>

namespace VT::Shell {
namespace {

struct GlobalAnimationControllerTest : Testing::ShellFixture {
    GlobalAnimationController* controller =
        Engine::GameObject::Create("GlobalAnimation").AddComponent<GlobalAnimationController>();
    std::vector<std::pair<float, float>> calls;
    GlobalAnimationController::UnlockedTomeYChangedDelegate handler{
        [this](GlobalAnimationController*, float oldValue, float newValue) { calls.emplace_back(oldValue, newValue); }};
};

TEST_F(GlobalAnimationControllerTest, TheTomeGlowScaleRestartsEveryCycleOfOnePointThreeSeconds) {
    // 0.6 s of growth from 0.6 to 1, then 1 until the cycle restarts, 1.3 s after it began.
    std::vector<float> scales;
    // 200 frames of 0.02 s are 4 s, just enough for the restarts near 1.3, 2.6 and 3.9 s.
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        scales.push_back(controller->UnlockedTomeGlowScale());
    }
    std::vector<std::size_t> restarts;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        // Growth raises the scale and the hold keeps it level, so only the jump from 1 to about
        // 0.6 can fall by more than 0.1.
        if (scales[i] < scales[i - 1] - 0.1F) {
            restarts.push_back(i);
            EXPECT_FLOAT_EQ(scales[i - 1], 1.0F);
            EXPECT_LT(scales[i], 0.7F) << "jumps back to 0.6, not tweened down";
        }
    }
    ASSERT_EQ(restarts.size(), 3U) << "in 4 s";
    EXPECT_EQ(restarts[1] - restarts[0], 65U) << "1.3 s of 0.02 s frames";
    EXPECT_EQ(restarts[2] - restarts[1], 65U);
    const auto atFull = std::count_if(scales.begin() + static_cast<std::ptrdiff_t>(restarts[0]),
                                      scales.begin() + static_cast<std::ptrdiff_t>(restarts[1]),
                                      [](float scale) { return scale == 1.0F; });
    EXPECT_NEAR(static_cast<double>(atFull), 35.0, 2.0) << "0.7 s at full size";
}

TEST_F(GlobalAnimationControllerTest, FlushGivesTheCurrentValueFakeOnlyTheHandlerAndEqualWritesTellNoOne) {
    controller->UnlockedTomeY(5.0F);
    controller->SubscribeUnlockedTomeY(handler).FlushUnlockedTomeY(handler);
    EXPECT_EQ(calls, (std::vector<std::pair<float, float>>{{5.0F, 5.0F}}));
    controller->UnlockedTomeY(5.0F);
    EXPECT_EQ(calls.size(), 1U) << "an equal write";
    controller->UnlockedTomeY(7.0F);
    EXPECT_EQ(calls.back(), (std::pair<float, float>{5.0F, 7.0F}));
    // The faked change reaches the handler as 7 to 9, but the stored value stays 7.
    controller->FakeUnlockedTomeY(handler, 9.0F);
    EXPECT_EQ(calls.back(), (std::pair<float, float>{7.0F, 9.0F}));
    EXPECT_FLOAT_EQ(controller->UnlockedTomeY(), 7.0F);

    Engine::LogCapture log;
    Engine::GameObject::Create("Second").AddComponent<GlobalAnimationController>();
    EXPECT_TRUE(log.Contains("Duplicate instance of GlobalAnimationController singleton!"));
    EXPECT_EQ(GlobalAnimationController::Instance(), controller);
}

} // namespace
} // namespace VT::Shell
