/*
 * Checks the immediate-mode GUI, whose buttons are drawn and queried by the same call between
 * BeginPass and EndPass. A test first taps so that a touch has ended in the current frame, then
 * runs a pass and looks at what the controls returned and what LastPass recorded. GUI coordinates
 * run down from the top-left corner, while touches run up from the bottom-left.
 */
#include "UiFixture.h"

#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Input.h"

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using ImmediateGuiTest = UiFixture;

// A tap (a touch begun and ended) at a point in GUI coordinates, seen as ended in the frame after next.
void Tap(UiFixture& fixture, Vector2 guiPoint) {
    // Flips y between the two systems: on a 600 high screen, GUI y 50 is touch y 550.
    const Vector2 screen{guiPoint.x, static_cast<float>(Screen::height()) - guiPoint.y};
    Input::BeginTouch(7, screen);
    Input::EndTouch(7);
    // The touch shows as begun in the first frame and as ended in the second, which is the frame
    // the buttons react to.
    fixture.driver.Frames(2);
}

TEST_F(ImmediateGuiTest, AButtonIsPressedByATouchEndedInsideItsRectangleMeasuredFromTheTopLeft) {
    Screen::SetResolution(800, 600);
    struct Case {
        Vector2 at;
        bool pressed;
    };
    const Case cases[] = {
        {{100, 50}, true},  {{99, 50}, false}, {{100, 49}, false}, // its top-left corner belongs to it
        {{149, 79}, true},  {{150, 60}, false}, {{120, 80}, false}, // its far edges do not
        {{120, 600 - 60}, false},                                   // the same point from the bottom is elsewhere
    };
    // The rectangle covers x from 100 up to but not including 150, and y from 50 up to but not
    // including 80.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Tap(*this, c.at);
        GUI::BeginPass();
        const bool pressed = GUI::Button({100, 50, 50, 30}, "A");
        GUI::EndPass();
        EXPECT_EQ(pressed, c.pressed);
    }
    Tap(*this, {100, 50});
    // One more frame removes the ended touch, so the same point no longer presses.
    driver.Frames(1);
    GUI::BeginPass();
    EXPECT_FALSE(GUI::Button({100, 50, 50, 30}, "A")) << "a touch that ended in an earlier frame presses nothing";
    GUI::EndPass();
}

TEST_F(ImmediateGuiTest, OneTouchPressesTheFirstOfTwoButtonsUnderItAndThePassKeepsWhatItDrew) {
    Screen::SetResolution(800, 600);
    Tap(*this, {10, 10});
    GUI::BeginPass();
    const bool first = GUI::Button({0, 0, 40, 40}, "first");
    // The first button has used up the touch, so this one returns false, yet it is still recorded
    // as drawn.
    const bool second = GUI::Button({0, 0, 40, 40}, "second");
    GUI::Label({0, 50, 40, 20}, "label");
    GUI::EndPass();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    const std::vector<GUI::Control>& drawn = GUI::LastPass();
    ASSERT_EQ(drawn.size(), 3U);
    EXPECT_EQ(drawn[0].kind, GUI::Kind::Button);
    EXPECT_EQ(drawn[1].text, "second");
    EXPECT_EQ(drawn[2].kind, GUI::Kind::Label);

    LogCapture log;
    // Outside a pass the call returns false, logs an error and leaves the recorded controls
    // untouched.
    EXPECT_FALSE(GUI::Button({0, 0, 40, 40}, "late"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside a GUI pass"));
    EXPECT_EQ(GUI::LastPass().size(), 3U);
}

TEST_F(ImmediateGuiTest, AScrollViewPlacesItsContentScrolledAndTakesTouchesOnlyWithinItsRectangle) {
    Screen::SetResolution(800, 600);
    const Engine::Rect view{200, 100, 100, 60};   // shows content 0..100 × 0..60, scrolled by 40
    const Engine::Rect content{0, 0, 100, 200};
    const auto pass = [&](Vector2 scroll, float itemTop) {
        GUI::BeginPass();
        const Vector2 kept = GUI::BeginScrollView(view, scroll, content);
        const bool pressed = GUI::Button({0, itemTop, 100, 20}, "item");
        GUI::EndScrollView();
        GUI::EndPass();
        // The place on screen is the view's top plus the item's top minus the scroll. It uses the
        // returned scroll, since the one passed in may be out of range.
        EXPECT_EQ(GUI::LastPass().back().position, Engine::Rect(200, 100 + itemTop - kept.y, 100, 20));
        return std::pair{kept, pressed};
    };
    Tap(*this, {210, 105});
    auto [kept, pressed] = pass({0, 40}, 40);
    EXPECT_EQ(kept, Vector2(0, 40));
    EXPECT_TRUE(pressed) << "the item scrolled to the view's top";
    // With the item at 30 and a scroll of 40 it is drawn from y = 90 to 110. The tap at 95 is
    // inside the item but above the view's top at 100.
    Tap(*this, {210, 95});
    EXPECT_FALSE(pass({0, 40}, 30).second) << "a part scrolled out of view takes no touch";
    // The largest scroll is the content height minus the view height: 200 - 60 = 140.
    EXPECT_EQ(pass({0, 500}, 0).first, Vector2(0, 140)) << "the scroll stays within the content";
    EXPECT_EQ(pass({-5, -5}, 0).first, Vector2(0, 0));
}

} // namespace
} // namespace Engine::Testing
