/*
 * Checks that the event system's drag threshold grows with the screen density from the value first
 * seen, here 10 at 160 dpi.
 */
#include "menu/shell/widgets/DragThresholdUtil.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

namespace VT {
namespace {

struct DragThresholdUtilTest : Testing::WidgetsFixture {
    ~DragThresholdUtilTest() override { Engine::Screen::setDpi(160.0F); }
};

TEST_F(DragThresholdUtilTest, ScalesTheFirstThresholdSeenWithTheDensityWithoutCompounding) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->pixelDragThreshold(), 10);
    Engine::Screen::setDpi(480.0F);
    Engine::GameObject::Create("Threshold").AddComponent<DragThresholdUtil>();
    driver.Frames();
    EXPECT_EQ(events->pixelDragThreshold(), 30);
    // A second call still starts from 10, so it gives 10 * 480 / 160 = 30 again and not 90.
    DragThresholdUtil::SetDragThreshold();
    EXPECT_EQ(events->pixelDragThreshold(), 30);
    Engine::Screen::setDpi(120.0F);
    DragThresholdUtil::SetDragThreshold();
    // 10 * 120 / 160 would be 7.5, but the threshold does not drop below its first value.
    EXPECT_EQ(events->pixelDragThreshold(), 10);
    Engine::Screen::setDpi(200.0F);
    DragThresholdUtil::SetDragThreshold();
    // 10 * 200 / 160 is 12.5, stored as the whole number 12.
    EXPECT_EQ(events->pixelDragThreshold(), 12);
}

} // namespace
} // namespace VT
