/*
 * Checks the jump buttons of a long list: when they show, when they fade and what a click does.
 * The view reports the scroll position and the clicks, the presenter decides on visibility and
 * drives the fast scroller, and the two canvas groups and the stop button show the outcome.
 * Positions are normalized, 1 at the top of the list and 0 at the bottom. Times are counted in
 * frames, 60 to the second.
 */
#include "menu/shell/widgets/ScrollButtons.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <utility>

namespace VT {
namespace {

struct ScrollButtonsTest : Testing::WidgetsFixture {
    Engine::ScrollRect* list = nullptr;
    ScrollButtonsView* view = nullptr;
    ScrollButtonsPresenter* presenter = nullptr;
    Engine::CanvasGroup* top = nullptr;
    Engine::CanvasGroup* bottom = nullptr;
    Engine::GameObject* stop = nullptr;

    ScrollButtonsTest() {
        Engine::GameObject& go = Element("List", {400.0F, 400.0F});
        // Inactive while the fields are filled in, so that the view and presenter start with all
        // their references set.
        go.SetActive(false);
        list = go.AddComponent<Engine::ScrollRect>();
        list->setHorizontal(false);
        list->setContent(
            &static_cast<Engine::RectTransform&>(Element("Content", {400.0F, 4000.0F}, &go.transform()).transform()));
        auto* scroller = go.AddComponent<InfinityFastScroller>();
        top = Element("Top", {50.0F, 50.0F}).AddComponent<Engine::CanvasGroup>();
        bottom = Element("Bottom", {50.0F, 50.0F}).AddComponent<Engine::CanvasGroup>();
        stop = &Element("Stop", {50.0F, 50.0F});
        stop->SetActive(false);
        view = go.AddComponent<ScrollButtonsView>();
        view->_scrollRect = list;
        view->_topButtonCanvas = top;
        view->_bottomButtonCanvas = bottom;
        view->_stopButton = stop;
        presenter = go.AddComponent<ScrollButtonsPresenter>();
        presenter->_scrollButtonsView = view;
        presenter->_scroller = scroller;
        go.SetActive(true);
        driver.Frames();
    }
};

TEST_F(ScrollButtonsTest, ButtonsShowAwayFromTheEndsAndHideAfterAQuietSpell) {
    struct Case {
        float position;
        bool top;
        bool bottom;
    };
    // Within 0.02 of an end, the button leading to that end has no use and stays hidden. The last
    // case leaves only the top button showing, which is why the timing below follows that one.
    for (const Case c : {Case{0.98F, false, true}, Case{0.5F, true, true}, Case{0.02F, true, false}}) {
        view->OnScrolled.Invoke(c.position);
        EXPECT_EQ(presenter->topButtonVisible(), c.top) << c.position;
        EXPECT_EQ(presenter->bottomButtonVisible(), c.bottom) << c.position;
    }
    driver.Frames(30);
    EXPECT_FLOAT_EQ(top->alpha(), 1.0F);
    driver.Frames(140); // 2.83 s since the last report
    EXPECT_TRUE(presenter->topButtonVisible());
    // 190 frames, or 3.17 s, after the last report the button is gone, so the quiet spell ends
    // between 2.83 s and here.
    driver.Frames(20);
    EXPECT_FALSE(presenter->topButtonVisible());
    EXPECT_FALSE(presenter->bottomButtonVisible());
    // The visible flag drops first and the alpha follows it, so the fade gets its own frames
    // before it is checked.
    driver.Frames(30);
    EXPECT_FLOAT_EQ(top->alpha(), 0.0F);
}

TEST_F(ScrollButtonsTest, AFlightBlocksTheButtonsUntilItLands) {
    // Starts well away from the bottom, so the flight has a distance to cover and can be seen
    // under way.
    list->setVerticalNormalizedPosition(0.4F);
    driver.Frames();
    ASSERT_NEAR(list->verticalNormalizedPosition(), 0.4F, 1e-3F);
    view->BottomButtonClicked();
    // Both buttons are blocked by the click itself, before any frame has run, so a second click
    // cannot start another flight.
    EXPECT_FALSE(top->interactable());
    EXPECT_FALSE(bottom->interactable());
    EXPECT_TRUE(stop->activeSelf());
    driver.Frames(10); // 0.17 s of the 0.2 s flight
    EXPECT_GT(list->verticalNormalizedPosition(), 0.0F);
    EXPECT_TRUE(stop->activeSelf());
    // 14 frames make 0.23 s, just past the landing, and the same frames must also give the buttons
    // back.
    driver.Frames(4);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.0F, 1e-3F);
    EXPECT_FALSE(stop->activeSelf());
    EXPECT_TRUE(top->interactable());
    EXPECT_TRUE(bottom->interactable());
}

TEST_F(ScrollButtonsTest, StopEndsTheFlightWhereItIs) {
    list->setVerticalNormalizedPosition(0.2F);
    driver.Frames();
    view->TopButtonClicked();
    // Six frames are 0.1 s, about half the flight, so the list is stopped somewhere between 0.2
    // and the top.
    driver.Frames(6);
    view->StopButtonClicked();
    const float stopped = list->verticalNormalizedPosition();
    EXPECT_GT(stopped, 0.2F);
    EXPECT_LT(stopped, 1.0F);
    EXPECT_FALSE(stop->activeSelf());
    // Far longer than the rest of the flight would take: a flight that was only hidden and not
    // ended would move the list on.
    driver.Frames(30);
    EXPECT_NEAR(list->verticalNormalizedPosition(), stopped, 1e-3F);
}

using ScrollButtonsInstallerTest = Testing::WidgetsFixture;

// The installer gives the presenter the view beside it and the scroller below it, asleep as it may be.
TEST_F(ScrollButtonsInstallerTest, TheInstallerBindsTheViewBesideThePresenterAndTheScrollerBelowIt) {
    Engine::GameObject& unit = Element("Unit", {400.0F, 400.0F});
    unit.SetActive(false);
    Engine::GameObject& area = Element("List", {400.0F, 400.0F}, &unit.transform());
    auto* scroll = area.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setContent(
        &static_cast<Engine::RectTransform&>(Element("Content", {400.0F, 4000.0F}, &area.transform()).transform()));
    auto* scroller = area.AddComponent<InfinityFastScroller>();
    // Both the unit and the list below it are inactive, so the installer's search has to take in
    // inactive children.
    area.SetActive(false);
    auto* buttons = unit.AddComponent<ScrollButtonsView>();
    buttons->_scrollRect = scroll;
    auto* injected = unit.AddComponent<ScrollButtonsPresenter>();
    InjectUnit(unit, *unit.AddComponent<ScrollButtonsInstaller>());
    EXPECT_EQ(injected->_scrollButtonsView, buttons);
    EXPECT_EQ(injected->_scroller, scroller);
    driver.Frames();
    // The presenter reacts to a report made on this view, so it listens to the injected view and
    // does not merely hold it.
    buttons->OnScrolled.Invoke(0.5F);
    EXPECT_TRUE(injected->topButtonVisible());
}

} // namespace
} // namespace VT
