/*
 * Drives Button3DTouch with simulated touches and checks which of its events come out, and in
 * which order. The fixture puts one card on the screen and has its listeners append a word each to
 * a shared log. The tests then press, hold, move and release through the driver and compare the
 * log with the expected words. How long, how far and how hard the finger presses decides between a
 * tap, a long press, a firm press and nothing.
 */
#include "menu/shell/widgets/Button3DTouch.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <string>
#include <vector>

namespace {

using Engine::Vector2;

struct Button3DTouchTest : VT::Testing::WidgetsFixture {
    Button3DTouch* button = nullptr;
    std::vector<std::string> log;
    const Vector2 centre{960.0F, 540.0F};

    void Make() {
        Engine::GameObject& go = Element("Card", {300.0F, 300.0F});
        go.AddComponent<Engine::Image>();
        button = go.AddComponent<Button3DTouch>();
        button->OnClick.AddListener([this] { log.push_back("click"); });
        button->On3DClick.AddListener([this] { log.push_back("3d"); });
        button->OnLongTap.AddListener([this] { log.push_back("long"); });
        button->OnPointerUpEvent.AddListener([this] { log.push_back("up"); });
        driver.Frames();
    }
    // Density and pressure support are set through static calls, so values left by one test would
    // otherwise carry over into the next.
    ~Button3DTouchTest() override {
        Engine::Screen::setDpi(160.0F);
        Engine::Input::setTouchPressureSupported(false);
    }
};

// A hold of 1.7 s is still too short and 1.9 s is enough, so the long press fires between the two,
// while the finger is down. The release then adds "up" but no "click".
TEST_F(Button3DTouchTest, HoldingStillGivesALongPressAndItsReleaseButNoTap) {
    Engine::Input::setTouchPressureSupported(false);
    Make();
    driver.Press(centre);
    driver.Hold(1.7);
    EXPECT_TRUE(log.empty());
    driver.Hold(0.2);
    EXPECT_EQ(log, std::vector<std::string>{"long"});
    driver.Release();
    driver.Frames();
    EXPECT_EQ(log, (std::vector<std::string>{"long", "up"}));
}

// The same slip of 6 pixels is too far for a tap at 160 dpi and within the tolerance at 480 dpi.
TEST_F(Button3DTouchTest, TheTapToleranceGrowsWithTheScreenDensity) {
    for (const auto& [dpi, clicks] : {std::pair{160.0F, false}, std::pair{480.0F, true}}) {
        Engine::Screen::setDpi(dpi);
        log.clear();
        Make();
        driver.Press(centre);
        driver.MoveTo(centre + Vector2{6.0F, 0.0F});
        driver.Release();
        driver.Frames();
        EXPECT_EQ(log, clicks ? std::vector<std::string>{"click"} : std::vector<std::string>{}) << dpi;
        // Make puts a new card in the same place on each pass, so the old one has to go first or
        // two cards would lie under the pointer.
        Engine::Object::DestroyImmediate(&button->gameObject());
    }
}

TEST_F(Button3DTouchTest, AFirmPressStopsTheLongPressAndSuppressesTheTap) {
    Engine::Input::setTouchPressureSupported(true);
    Make();
    driver.Press(centre, 0, 0.2F, 2.0F);
    driver.Hold(0.25);
    driver.MoveTo(centre, 0, 1.6F); // below 0.85 of the maximum
    EXPECT_TRUE(log.empty());
    driver.MoveTo(centre, 0, 1.8F);
    EXPECT_EQ(log, std::vector<std::string>{"3d"});
    // The hold of 2.0 s is longer than the 1.9 s that suffices for a long press, so the missing
    // "long" shows that the firm press called it off.
    driver.Hold(2.0);
    driver.Release();
    driver.Frames();
    EXPECT_EQ(log, (std::vector<std::string>{"3d", "up"}));
}

// The middle case lies on the limit itself and must not count as firm, which fixes the comparison
// as strictly greater.
TEST_F(Button3DTouchTest, APressIsFirmOnlyAboveTheShareOfTheMaximumPressure) {
    Engine::Input::setTouchPressureSupported(true);
    // 0.85 of a maximum of 2 is 1.7.
    for (const auto& [pressure, firm] : {std::pair{1.69F, false}, std::pair{1.7F, false}, std::pair{1.71F, true}}) {
        log.clear();
        Make();
        driver.Press(centre, 0, 0.2F, 2.0F);
        driver.Hold(0.25);
        driver.MoveTo(centre, 0, pressure);
        EXPECT_EQ(log, firm ? std::vector<std::string>{"3d"} : std::vector<std::string>{}) << pressure;
        // Lifting the finger before the card is destroyed lets the next pass start without a
        // touch; an "up" logged here is cleared there.
        driver.Release();
        driver.Frames();
        Engine::Object::DestroyImmediate(&button->gameObject());
    }
}

TEST_F(Button3DTouchTest, MovingAwayPreventsTheLongPress) {
    Make();
    driver.Press(centre);
    driver.MoveTo(centre + Vector2{0.0F, 11.0F});
    driver.Hold(2.0);
    driver.Release();
    driver.Frames();
    EXPECT_TRUE(log.empty());
}

TEST_F(Button3DTouchTest, ADragOnTheCardScrollsItsListButNotAfterALongPress) {
    Engine::Input::setTouchPressureSupported(false);
    Engine::GameObject& view = Element("List", {600.0F, 600.0F});
    auto* scroll = view.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(false);
    // Without inertia the list stops where the drag leaves it, so the position read after the drag
    // can serve as a fixed reference.
    scroll->setInertia(false);
    Engine::GameObject& content = Element("Content", {600.0F, 2000.0F}, &view.transform());
    scroll->setContent(&static_cast<Engine::RectTransform&>(content.transform()));
    Engine::GameObject& card = Element("Card", {300.0F, 300.0F}, &content.transform());
    card.AddComponent<Engine::Image>();
    button = card.AddComponent<Button3DTouch>();
    button->OnClick.AddListener([this] { log.push_back("click"); });
    button->OnLongTap.AddListener([this] { log.push_back("long"); });
    driver.Frames();
    auto contentY = [&] { return static_cast<Engine::RectTransform&>(content.transform()).anchoredPosition().y; };

    const float before = contentY();
    driver.Drag(centre, centre + Vector2{0.0F, 200.0F});
    driver.Frames();
    EXPECT_GT(contentY(), before + 100.0F) << "the list follows a drag that starts on the card";
    EXPECT_TRUE(log.empty()) << "and the drag is no tap";

    const float moved = contentY();
    // The card has moved along with the list, so its screen point is taken again.
    const Vector2 onCard = Engine::PointerDriver::ScreenPointOf(card);
    driver.Press(onCard);
    driver.Hold(1.9);
    // Five steps of 40 pixels make 200, the distance that scrolled the list before.
    for (int step = 1; step <= 5; ++step) {
        driver.MoveTo(onCard + Vector2{0.0F, 40.0F * static_cast<float>(step)});
    }
    driver.Release();
    driver.Frames();
    EXPECT_EQ(log, std::vector<std::string>{"long"});
    EXPECT_FLOAT_EQ(contentY(), moved) << "a long press keeps the list still";
}

} // namespace
