/*
 * Checks how the store window opens and hides, and how it scrolls a section's title to the focus
 * point. The fixture builds the window under a canvas, fills the list with four sections, hands
 * their titles to the view and leaves the window inactive. The tests show it, run frames for the
 * opening animation, then ask for sections and compare the list's position, the target position
 * and the number of callbacks.
 */
#include "menu/shop/StoreUnit.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::Shop {
namespace {

// The store's window as the unit builds it, its list 500 high over a content of four 300 high sections, each
// with its title at the top.
struct StoreWindowViewTest : Testing::WorldFixture {
    // Declaration order matters: the window is built under the canvas, and the view reference is
    // taken from the finished parts.
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    StoreWindowParts parts = AddStoreWindow(canvas);
    StoreWindowView& view = *parts.View;
    std::vector<Engine::RectTransform*> titles;
    int opened = 0;
    int fullyOpened = 0;

    StoreWindowViewTest() {
        canvas.AddComponent<Engine::Canvas>();
        Engine::RectOf(canvas).setSizeDelta({800.0F, 500.0F});
        Engine::RectTransform& list = Engine::RectOf(view._scrollRect->gameObject());
        // The sizes are fixed so that the list has something to scroll: four sections of 300 come
        // to 1200, against a viewport of 500.
        list.setSizeDelta({800.0F, 500.0F});
        Engine::RectTransform& viewport = *view._viewportRect.Get();
        viewport.setSizeDelta({800.0F, 500.0F});
        for (const char* name : {"Daily", "Tomes", "Gems", "Gold"}) {
            Engine::GameObject& section = Engine::CreateUIChild(*parts.Content, name);
            Engine::RectOf(section).setSizeDelta({800.0F, 300.0F});
            Engine::GameObject& title = Engine::CreateUIChild(section, "Title");
            Engine::RectTransform& rect = Engine::RectOf(title);
            // Anchors and pivot at the top middle hang the title from the section's top edge, 40
            // high.
            rect.setAnchorMin({0.5F, 1.0F});
            rect.setAnchorMax({0.5F, 1.0F});
            rect.setPivot({0.5F, 1.0F});
            rect.setSizeDelta({800.0F, 40.0F});
            titles.push_back(&rect);
        }
        // The titles go in by list order, so titles[0] belongs to section 1 and titles[3] to
        // section 4.
        view.SetTitleTransforms(titles[0], titles[1], titles[2], titles[3]);
        view.OnOpened() += [this] { ++opened; };
        view.OnFullyOpened() += [this] { ++fullyOpened; };
        // The window starts out inactive, so ShowWindow has to activate it itself.
        view.gameObject().SetActive(false);
        Frames(1);
    }
    float Position() const { return view._scrollRect->verticalNormalizedPosition(); }
    // How far a title's centre is from the focus point.
    float FromFocus(int section) const {
        // Sections count from 1 and the vector from 0: section 3 reads titles[2]. The number must
        // be from 1 to 4, as nothing checks it here.
        const Engine::RectTransform& title = *titles[static_cast<std::size_t>(section - 1)];
        // The centre is measured from the pivot. With the pivot at 1 and a height of 40 the offset
        // is (0.5 - 1) * 40 = -20, that is 20 below the title's top edge.
        const Engine::Vector3 centre =
            title.TransformPoint({0.0F, (0.5F - title.pivot().y) * title.rect().height, 0.0F});
        // Positive when the title is above the focus point, negative when it is below.
        return centre.y - view._focusPointRect->position().y;
    }
};

// The two events are told apart by time: the first comes within the ShowWindow call, the second
// only after frames have run.
TEST_F(StoreWindowViewTest, ShowingOpensAtOnceAndReportsFullyOpenOnceTheAnimatorHasShownIt) {
    view.ShowWindow();
    EXPECT_TRUE(view.IsOpened());
    EXPECT_TRUE(view.gameObject().activeSelf());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(fullyOpened, 0) << "the fade has not run yet";
    Frames(60);
    EXPECT_EQ(fullyOpened, 1);
    EXPECT_FLOAT_EQ(view.gameObject().GetComponent<Engine::CanvasGroup>()->alpha(), 1.0F);

    view.HideWindow();
    EXPECT_FALSE(view.IsOpened());
    EXPECT_FALSE(view.gameObject().activeSelf()) << "the registry hears the window go";
    EXPECT_EQ(opened, 1) << "hiding announces nothing";
    // Frames run after hiding too, so a late second report would be caught.
    Frames(60);
    EXPECT_EQ(fullyOpened, 1);
}

TEST_F(StoreWindowViewTest, ASectionScrollsItsTitleToTheFocusPointOverTheSmoothTimeThenCallsBack) {
    view.ShowWindow();
    Frames(60);
    struct Case {
        StoreSections section;
    };
    // The list is not reset between the cases, so each scroll after the first starts where the one
    // before it ended.
    for (const Case& each : {Case{StoreSections::Gems}, Case{StoreSections::Golds}, Case{StoreSections::Tomes}}) {
        const int section = static_cast<int>(each.section);
        SCOPED_TRACE(section);
        int showed = 0;
        view.ShowSection(section, [&] { ++showed; });
        // 0.3 s at 0.02 s a frame: the 15th step reaches the end.
        Frames(14);
        EXPECT_EQ(showed, 0) << "called back before the scroll ended";
        // Fourteen steps make 0.28 s, just short of the end. Three more take in the 15th and leave
        // two frames to spare.
        Frames(3);
        EXPECT_EQ(showed, 1);
        EXPECT_NEAR(FromFocus(section), 0.0F, 1.0F);
        // More frames after the end show that the callback is not repeated.
        Frames(5);
        EXPECT_EQ(showed, 1);
    }
}

TEST_F(StoreWindowViewTest, WithoutASmoothTimeASectionIsReachedInOneStepAndCalledBack) {
    view.ShowWindow();
    Frames(60);
    view.smoothTime = 0.0F;
    int showed = 0;
    view.ShowSection(static_cast<int>(StoreSections::Gems), [&] { ++showed; });
    // Three frames are 0.06 s, far less than the 0.3 s a smooth scroll takes, so arriving by now
    // means the scroll was not spread over time.
    Frames(3);
    EXPECT_EQ(showed, 1);
    EXPECT_NEAR(FromFocus(static_cast<int>(StoreSections::Gems)), 0.0F, 1.0F);
}

TEST_F(StoreWindowViewTest, TheSpecialOffersGoToTheTopAndOnlyTheLastOfTwoScrollsCallsBack) {
    view.ShowWindow();
    // Starting from the middle makes the move to the top visible in the position.
    view._scrollRect->setVerticalNormalizedPosition(0.5F);
    Frames(60);
    int first = 0;
    int second = 0;
    view.ShowSection(static_cast<int>(StoreSections::Golds), [&] { ++first; });
    // No frame runs between the two requests, so the second replaces the first before it can move
    // far or finish.
    view.ShowSection(static_cast<int>(StoreSections::SpecialOffers), [&] { ++second; });
    // Forty frames are 0.8 s, long enough for the first scroll to have called back had it still
    // been running.
    Frames(40);
    EXPECT_EQ(first, 0) << "a stopped scroll never calls back";
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(view.NewNormPos(), 1.0F) << "far above the list, clamped to its top";
    EXPECT_NEAR(Position(), 1.0F, 1e-4F);
}

TEST_F(StoreWindowViewTest, OnlyAnUnrestrictedListScrollsPastItsTop) {
    using Movement = Engine::ScrollRect::MovementType;
    struct Case {
        const char* name;
        Movement movement;
        bool beyond;
    };
    const Case cases[] = {
        {"clamped", Movement::Clamped, false},
        {"elastic", Movement::Elastic, false},
        {"unrestricted", Movement::Unrestricted, true},
    };
    view.ShowWindow();
    Frames(60);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        view._scrollRect->setMovementType(each.movement);
        // Put back to the middle for each case; otherwise the elastic case would begin at the top,
        // where the clamped one ended, and prove nothing.
        view._scrollRect->setVerticalNormalizedPosition(0.5F);
        int showed = 0;
        view.ShowSection(static_cast<int>(StoreSections::SpecialOffers), [&] { ++showed; });
        Frames(40);
        EXPECT_EQ(showed, 1);
        if (each.beyond) {
            // A normalized position of 1 is the top of the list, so anything greater lies beyond
            // it.
            EXPECT_GT(view.NewNormPos(), 1.0F) << "far above the list, not clamped";
            EXPECT_GT(Position(), 1.0F);
        } else {
            EXPECT_FLOAT_EQ(view.NewNormPos(), 1.0F);
            EXPECT_NEAR(Position(), 1.0F, 1e-4F);
        }
    }
}

TEST_F(StoreWindowViewTest, ASectionOutsideTheListLogsAndNeitherScrollsNorCallsBack) {
    view.ShowWindow();
    view._scrollRect->setVerticalNormalizedPosition(0.5F);
    Frames(60);
    // With four titles, 5 is the first number past the end, and -1 lies below the range.
    for (const int section : {-1, 5}) {
        // A new capture for each section keeps the message about the previous one out of the
        // check.
        Engine::LogCapture log;
        int showed = 0;
        view.ShowSection(section, [&] { ++showed; });
        Frames(40);
        EXPECT_EQ(showed, 0);
        EXPECT_FLOAT_EQ(Position(), 0.5F);
        bool logged = false;
        for (const auto& entry : log.Entries()) {
            logged |= entry.Message == "Cannot find section " + std::to_string(section) + " to scroll";
        }
        EXPECT_TRUE(logged) << section;
    }
    // The last in the list still scrolls.
    int showed = 0;
    // Together with the rejected 5 this fixes the upper bound, and it shows that a refused request
    // does not block later ones.
    view.ShowSection(static_cast<int>(StoreSections::Golds), [&] { ++showed; });
    Frames(40);
    EXPECT_EQ(showed, 1);
}

} // namespace
} // namespace VT::Shop
