/*
 * Checks that the aim panel's colour button steps through the colour list, returns to the first
 * entry after the last, and paints the picker and sample images to match. The fixture wires a
 * panel by hand and reads the project's own resources, so the number of colours comes from the
 * data.
 */
#include "menu/profile/ReactiveSettings.h"

#include "app/settings/GlobalSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {
namespace {

// The aim panel over the game's own colour list.
struct AimSettingsTest : ::testing::Test {
    // Declared first, so the runtime exists before the constructor builds scene objects and is
    // destroyed after the other members.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    AimSettings* aim = nullptr;
    Engine::Image* picker = nullptr;
    Engine::Image* sample = nullptr;

    AimSettingsTest() {
        Engine::Application::Reset();
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        Engine::GameObject& panel = Engine::CreateUIObject("AimSettings", nullptr);
        aim = panel.AddComponent<AimSettings>();
        picker = Engine::CreateUIChild(panel, "Color").AddComponent<Engine::Image>();
        sample = Engine::CreateUIChild(panel, "Sample").AddComponent<Engine::Image>();
        aim->_colorPickerImage = picker;
        aim->_aimImages.emplace_back(sample);
    }
    ~AimSettingsTest() override {
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
};

TEST_F(AimSettingsTest, TheColourButtonWalksTheListAndWrapsAfterTheLast) {
    const int count = GlobalAimSettings::ColorCount();
    // With only two colours the walk would be a single step, which could not tell stepping forward
    // from switching between two entries.
    ASSERT_GT(count, 2);
    // A new panel stands at index 0, so the first press must give 1; with five colours the loop
    // sees 1 to 4.
    for (int expected = 1; expected < count; ++expected) {
        aim->SetColor();
        ASSERT_EQ(aim->ColorIndex(), expected);
    }
    EXPECT_EQ(picker->color(), GlobalAimSettings::GetAimColor(count - 1));
    aim->SetColor();
    EXPECT_EQ(aim->ColorIndex(), 0) << "after the last comes the first";
    EXPECT_EQ(picker->color(), GlobalAimSettings::GetAimColor(0));
    EXPECT_EQ(sample->color().r, GlobalAimSettings::GetAimColor(0).r) << "the samples follow";
}

} // namespace
} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
