/*
 * Checks the animated switch of the settings panels: when it takes clicks, what it tells its
 * listeners and where its handle ends up. The fixture records each reported value in order, and
 * the tests step time by hand to look at the handle during and after its slide.
 */
#include "menu/profile/CustomToggle.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {
namespace {

// A switch as the settings panels build one, on a manual clock stepped in hundredths of a second.
struct CustomToggleTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    CustomToggle* toggle = nullptr;
    Engine::Button* button = nullptr;
    Engine::RectTransform* handle = nullptr;
    std::vector<bool> heard;

    CustomToggleTest() {
        Engine::Application::Reset();
        Engine::GameObject& track = Engine::CreateUIObject("Toggle", nullptr);
        track.AddComponent<Engine::Image>();
        button = track.AddComponent<Engine::Button>();
        Engine::GameObject& handleObject = Engine::CreateUIChild(track, "Handle");
        handle = &Engine::RectOf(handleObject);
        toggle = track.AddComponent<CustomToggle>();
        toggle->_handleRectTransform = handle;
        toggle->_handleImage = handleObject.AddComponent<Engine::Image>();
        toggle->OnValueChanged.Subscribe([this](bool value) { heard.push_back(value); });
        // One frame passes first, so that the new components have begun running before a test
        // presses the button.
        Frames(1);
    }
    ~CustomToggleTest() override { Engine::Application::NotifyQuit(); }
    void Frames(int count) { runtime.RunFrames(count, 0.01); }
};

TEST_F(CustomToggleTest, AClickFlipsItAndTheNextIsIgnoredUntilTheHandleHasSlid) {
    button->Press();
    EXPECT_TRUE(toggle->Value());
    // Seven frames of 0.01 s make 0.07 s, still within the slide; two more make 0.09 s, by when it
    // must have ended.
    Frames(7);
    button->Press();
    EXPECT_TRUE(toggle->Value()) << "0.07 s into the slide";
    // The ignored press must not reach the listeners either, so there is still a single entry.
    EXPECT_EQ(heard, std::vector<bool>{true});
    Frames(2);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 1.0F);
    EXPECT_FLOAT_EQ(handle->anchorMax().y, 1.0F);
    button->Press();
    EXPECT_FALSE(toggle->Value()) << "0.09 s: the slide is over";
    Frames(9);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.0F);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(CustomToggleTest, AssigningTheSameStateStillTellsAndSlidesWhileShowingAStateTellsNothing) {
    toggle->Value(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // The button is blocked while the handle slides, even though the value did not change.
    EXPECT_FALSE(button->interactable()) << "the slide replays";
    Frames(9);
    EXPECT_TRUE(button->interactable());
    // Showing a state moves only the handle: the value stays false and nobody is told, unlike an
    // assignment, which reports even an unchanged value.
    toggle->ToggleOn();
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 1.0F) << "at once";
    EXPECT_FALSE(toggle->Value());
    EXPECT_EQ(heard, std::vector<bool>{false});
    toggle->Interactable(false);
    button->Press();
    EXPECT_FALSE(toggle->Value());
}

} // namespace
} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
