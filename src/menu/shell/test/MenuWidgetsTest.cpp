/*
 * Checks that the loaded menu fits its drag threshold to the screen density and that a dialog
 * button prefab brings its press settings with it.
 */
#include "menu/shell/test/MenuFixture.h"
#include "menu/shell/widgets/ButtonBehaviours.h"
#include "menu/shell/widgets/DragThresholdUtil.h"

#include "engine/core/Object.h"

#include "data/records/ViewRecords.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace VT::Shell {
namespace {

struct MenuWidgetsTest : Testing::MenuFixture {
    // The density is global and outlives the test, so it goes back to 160, the value at which the
    // threshold equals its default.
    ~MenuWidgetsTest() override { Engine::Screen::setDpi(160.0F); }
};

TEST_F(MenuWidgetsTest, TheMenuScalesItsDragThresholdWithTheScreenDensity) {
    // Set before the menu loads, so that the threshold is worked out from it: 320 / 160 gives
    // twice the default.
    Engine::Screen::setDpi(320.0F);
    LoadMenu();
    Frames(1);
    Engine::EventSystem* events = canvas->GetComponentInChildren<Engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    EXPECT_NE(events->GetComponent<DragThresholdUtil>(), nullptr);
    EXPECT_EQ(events->pixelDragThreshold(), 2 * DragThresholdUtil::defaultDragThreshold());
}

TEST_F(MenuWidgetsTest, DialogButtonsCarryThePressFeelOfTheSharedSettings) {
    Engine::GameObject* button = Engine::Object::Instantiate("Prefabs/UI/Dialogs/GreenButton");
    ASSERT_NE(button, nullptr);
    auto* feel = button->GetComponent<ButtonSizeChangeBehavior>();
    ASSERT_NE(feel, nullptr);
    ASSERT_NE(feel->_settings, nullptr);
    EXPECT_FLOAT_EQ(feel->_settings->ButtonSizeSettings.DownAnimationDuration, 0.08F);
}

} // namespace
} // namespace VT::Shell
