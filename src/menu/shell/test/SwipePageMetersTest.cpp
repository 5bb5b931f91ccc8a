/*
 * Drives the loaded menu to check that the home page's timer and touch counter measure one stay on
 * the page at a time. The page closes when the reported window amount rises above zero and opens
 * again at zero; the readings can be taken once it has closed, and opening starts them afresh. The
 * timer stays at zero until the menu has loaded, so the order of MenuLoaded and Windows matters.
 */
#include "menu/shell/SwipePageMeters.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/test/MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiChild.h"

namespace VT::Shell {
namespace {

struct SwipePageMetersTest : Testing::MenuFixture {
    SwipePageMetersTest() { LoadMenu(); }

    static HomeScreenSwipePage& Page() { return *Engine::Object::FindObjectOfType<HomeScreenSwipePage>(); }
    static SwipePageTimer& Timer() { return *Page().gameObject().GetComponent<SwipePageTimer>(); }
    static SwipePageTouchCounter& Touches() { return *Page().gameObject().GetComponent<SwipePageTouchCounter>(); }
    static void Windows(int amount) {
        Engine::Object::FindObjectOfType<RegisteringPanelControllerAccess>()->OnWindowAmountChange().Invoke(amount);
    }
    // Takes three frames, which is 0.06 s at the 0.02 s a frame that the expected times below
    // imply.
    void Tap() {
        Engine::Input::BeginTouch(0, {10.0F, 10.0F});
        Frames(1);
        Engine::Input::EndTouch(0);
        Frames(2);
    }
};

TEST_F(SwipePageMetersTest, TheHomePageMeasuresEachStayFromTheMenuLoadOnwards) {
    EXPECT_EQ(Page().Index(), 0);
    EXPECT_TRUE(Page().Opened());
    Seconds(1);
    Windows(1);
    EXPECT_FALSE(Page().Opened());
    EXPECT_EQ(Timer().Seconds(), 0.0F) << "the timer waits for the menu to load";
    Windows(0);

    MenuLoaded();
    Frames(1);
    Seconds(2);
    Tap();
    Tap();
    Windows(2);
    EXPECT_NEAR(Timer().Seconds(), 2.12F, 0.005F) << "the page was open when the menu loaded: 2 s and two taps";
    EXPECT_EQ(Touches().TouchCount(), 2);
    Tap();
    Seconds(1);
    Windows(0);
    EXPECT_EQ(Timer().Seconds(), 0.0F) << "open again";
    Seconds(0.5);
    Tap();
    Windows(1);
    // 0.5 s plus 0.06 s for one tap; the second and the tap spent under the two windows left
    // nothing behind.
    EXPECT_NEAR(Timer().Seconds(), 0.56F, 0.005F);
    EXPECT_EQ(Touches().TouchCount(), 1) << "the tap while covered is not this visit's";
}

TEST_F(SwipePageMetersTest, WithoutAPageBothMetersStayIdleAndAPageGoneFirstIsLeftAlone) {
    MenuLoaded();
    Engine::GameObject& bare = Engine::CreateUIChild(*canvas, "Bare");
    auto* timer = bare.AddComponent<SwipePageTimer>();
    auto* touches = bare.AddComponent<SwipePageTouchCounter>();
    Frames(2);
    Tap();
    EXPECT_EQ(timer->Seconds(), 0.0F);
    EXPECT_EQ(touches->TouchCount(), 0);

    Engine::GameObject& home = Page().gameObject();
    // The page goes before its meters, so neither the amount change nor the end of the object may
    // rely on it. There is no value to compare here: the test passes if the calls run through.
    Engine::Object::DestroyImmediate(&Page());
    Windows(1);
    Engine::Object::DestroyImmediate(&home);
    Frames(1);
}

} // namespace
} // namespace VT::Shell
