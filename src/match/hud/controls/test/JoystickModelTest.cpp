// The touch surface under the sticks, driven by touches on a headless screen.
#include "match/hud/controls/JoystickModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

using Engine::Vector2;

// A 200 x 200 surface centred on the 1920 x 1080 screen, so its lower-left corner is at (860, 440).
struct JoystickModelTest : ::testing::Test {
    // The order of these members matters: the runtime is built from the clock and the driver from
    // the runtime, and members initialise in declaration order.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::PointerDriver driver{runtime};
    JoystickModel* stick = nullptr;
    std::vector<std::string> events;

    JoystickModelTest() {
        Engine::Screen::SetResolution(1920, 1080);
        Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::GameObject& root = Engine::CreateUIObject("Canvas");
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject& surface = Engine::CreateUIObject("Stick", &root.transform());
        static_cast<Engine::RectTransform&>(surface.transform()).setSizeDelta({200, 200});
        surface.AddComponent<Engine::Image>();
        // The model is added while the surface is inactive, so the surface becomes active with the
        // model already in place.
        surface.SetActive(false);
        stick = surface.AddComponent<JoystickModel>();
        surface.SetActive(true);
        // Each handler keeps only the pointer to its name, which is fine for the string literals
        // passed below but not for a temporary string.
        const auto note = [this](const char* name) { return [this, name] { events.emplace_back(name); }; };
        stick->BeforeBeginDragEvent.Subscribe(note("before"));
        stick->OnBeginDragEvent.Subscribe(note("begin"));
        stick->OnPointerDownEvent.Subscribe(note("down"));
        stick->OnPointerUpEvent.Subscribe(note("up"));
        driver.Frames();
    }
    // Takes fractions of the surface, from its lower-left corner: At(0.8, 0.7) is (1020, 580) on
    // the screen. Fractions outside 0 to 1 give points off the surface.
    static Vector2 At(float u, float v) { return {860 + 200 * u, 440 + 200 * v}; }
    static float Horizontal() { return Engine::Input::GetAxis("Horizontal"); }
    static float Vertical() { return Engine::Input::GetAxis("Vertical"); }
};

TEST_F(JoystickModelTest, TheKnobStaysOnTheRangeCircleAndTheAxesWithinOne) {
    driver.Press(At(0.5F, 0.5F));
    // The steps run from x = 1010 to x = 1360, far past the right edge at 1060, so the axis has to
    // stop at 1 while the drag carries on.
    for (int i = 1; i <= 8; ++i) {
        driver.MoveTo(At(0.5F + 0.25F * static_cast<float>(i), 0.5F));
    }
    EXPECT_TRUE(stick->IsDragging());
    EXPECT_NEAR(Horizontal(), 1.0F, 1e-4F);
    EXPECT_NEAR(Vertical(), 0.0F, 1e-4F);
    // The target is 500 pixels right of and above the middle. Limiting each axis on its own would
    // give a length of about 1.41, so the length is what gets checked.
    driver.MoveTo(At(3, 3));
    EXPECT_NEAR(std::hypot(Horizontal(), Vertical()), 1.0F, 1e-4F);
    driver.Release();
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_FLOAT_EQ(Horizontal(), 0.0F);
    EXPECT_FLOAT_EQ(Vertical(), 0.0F);
}

TEST_F(JoystickModelTest, AFloatingBaseNeverStartsLeftOfOrBelowTheMiddle) {
    stick->SetHandleStatic(false);
    // Both fractions are below one half, so the anchor has to be held at 0.5 on both axes. The
    // second press, at (0.8, 0.7), shows that it does move right and up.
    driver.Press(At(0.2F, 0.1F));
    driver.MoveTo(At(0.1F, 0.05F));
    driver.MoveTo(At(0.05F, 0.02F));
    ASSERT_TRUE(stick->IsDragging());
    EXPECT_FLOAT_EQ(stick->HandleAnchor().x, 0.5F);
    EXPECT_FLOAT_EQ(stick->HandleAnchor().y, 0.5F);
    driver.Release();
    driver.Press(At(0.8F, 0.7F));
    driver.MoveTo(At(0.85F, 0.75F));
    driver.MoveTo(At(0.9F, 0.8F));
    EXPECT_GT(stick->HandleAnchor().x, 0.5F);
    EXPECT_GT(stick->HandleAnchor().y, 0.5F);
    driver.Release();
}

TEST_F(JoystickModelTest, ABlockedSurfaceOnlyAnnouncesTheDragStart) {
    struct Case {
        const char* Name;
        void (*Block)(JoystickModel&);
    };
    const Case cases[] = {
        {"drag disabled", [](JoystickModel& s) { s.DragDisable = true; }},
        {"unavailable", [](JoystickModel& s) { s.Unavailable(true); }},
        {"another joystick active", [](JoystickModel& s) { s.BlockInput = true; }},
    };
    for (const Case& c : cases) {
        c.Block(*stick);
        // Cleared after the block is applied, so the list holds only what the drag itself raises.
        events.clear();
        driver.Drag(At(0.5F, 0.5F), At(0.9F, 0.5F), 6);
        // Comparing the whole list fixes the order too, and proves that "begin" is never raised.
        EXPECT_EQ(events, (std::vector<std::string>{"down", "before", "up"})) << c.Name;
        EXPECT_FLOAT_EQ(Horizontal(), 0.0F) << c.Name;
        // One stick serves every case, so all three blocks are lifted whichever was set; a
        // leftover would hide whether the next one works by itself.
        stick->DragDisable = false;
        stick->Unavailable(false);
        stick->BlockInput = false;
    }
}

TEST_F(JoystickModelTest, AHardDisablePinsUnavailable) {
    stick->IsDisable(true);
    stick->Unavailable(false);
    EXPECT_TRUE(stick->Unavailable());
    stick->IsDisable(false);
    EXPECT_FALSE(stick->Unavailable());
}

TEST_F(JoystickModelTest, LosingFocusOrPausingEndsTheDragZeroesTheAxesAndLiftsThePointer) {
    for (const bool pause : {false, true}) {
        driver.Press(At(0.5F, 0.5F));
        driver.MoveTo(At(0.7F, 0.6F));
        driver.MoveTo(At(0.9F, 0.7F));
        ASSERT_TRUE(stick->IsDragging());
        // Drops the events of the press and the drag, leaving only what the focus or pause call
        // raises.
        events.clear();
        if (pause) {
            stick->OnApplicationPause(true);
        } else {
            stick->OnApplicationFocus(false);
        }
        EXPECT_FALSE(stick->IsDragging());
        EXPECT_FLOAT_EQ(Horizontal(), 0.0F);
        EXPECT_FLOAT_EQ(Vertical(), 0.0F);
        EXPECT_EQ(events, std::vector<std::string>{"up"});
        // The driver still holds its touch, so it lets go here, after the check, and the next
        // round can press afresh.
        driver.Release();
    }
}

TEST_F(JoystickModelTest, AHorizontalOnlySurfaceGivesUpItsVerticalAxis) {
    stick->MovementAxes(JoystickModel::Axes::Horizontal);
    EXPECT_FALSE(Engine::VirtualAxes::AxisExists("Vertical"));
    driver.Press(At(0.5F, 0.5F));
    // The finger moves 40 pixels right and 80 up, so the horizontal axis must respond even when
    // the movement is mostly vertical.
    driver.MoveTo(At(0.7F, 0.9F));
    driver.MoveTo(At(0.8F, 0.9F));
    EXPECT_GT(Horizontal(), 0.0F);
    driver.Release();
}

} // namespace
} // namespace VT::Hud
