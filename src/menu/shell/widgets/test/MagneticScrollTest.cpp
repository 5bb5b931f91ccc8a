/*
 * Checks a pager that snaps a row of 100 wide pages to one page, and the arrows that follow it.
 * Make() builds the list, pager and arrows, and ReleaseAt() plays the end of a swipe and waits for
 * the holder to settle. Positions and indices both run downwards: page 2 has the holder at x =
 * -200 and the index -2, and the last of five pages is -4.
 */
#include "menu/shell/widgets/MagneticScroll.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <string>

namespace VT {
namespace {

using Engine::Vector2;

// Pages 100 wide in a viewport one page wide, the holder anchored at the viewport's left edge.
struct MagneticScrollTest : Testing::WidgetsFixture {
    ScrollRectEx* list = nullptr;
    MagneticScroll* paging = nullptr;
    Engine::RectTransform* holder = nullptr;
    Engine::GameObject* left = nullptr;
    Engine::GameObject* right = nullptr;

    void Make(int pages) {
        Engine::GameObject& go = Element("Pages", {100.0F, 100.0F});
        // Kept inactive until each component has its references and settings, so they all start
        // fully wired when it is switched on at the end.
        go.SetActive(false);
        list = go.AddComponent<ScrollRectEx>();
        list->setVertical(false);
        auto& content = static_cast<Engine::RectTransform&>(
            Element("Holder", {100.0F * static_cast<float>(pages), 100.0F}, &go.transform()).transform());
        // With anchor and pivot on the left edge, the anchored x is 0 on the first page and falls
        // by 100 with each further page.
        content.setAnchorMin({0.0F, 0.5F});
        content.setAnchorMax({0.0F, 0.5F});
        content.setPivot({0.0F, 0.5F});
        content.setAnchoredPosition({0.0F, 0.0F});
        for (int page = 0; page < pages; ++page) {
            Element("Page" + std::to_string(page), {100.0F, 100.0F}, &content);
        }
        list->setContent(&content);
        holder = &content;
        paging = go.AddComponent<MagneticScroll>();
        paging->_itemsHolder = holder;
        paging->_itemSpacing = 100.0F;
        paging->_scrollThreshold = 20.0F;
        paging->_scrollingSpeed = 0.2F;
        left = &Element("Left", {10.0F, 10.0F});
        right = &Element("Right", {10.0F, 10.0F});
        auto* arrows = go.AddComponent<MagneticScrollArrows>();
        arrows->_scrollRectEx = list;
        arrows->_magneticScroll = paging;
        arrows->_leftArrow = left;
        arrows->_rightArrow = right;
        go.SetActive(true);
        driver.Frames();
    }
    // A release after a swipe to the left (or right) with the holder at x.
    void ReleaseAt(float x, bool leftward) {
        holder->setAnchoredPosition({x, 0.0F});
        // Leftover speed from an earlier release would shift the holder away from the x under
        // test.
        list->setVelocity(Vector2::zero);
        auto data = Pointer({leftward ? -100.0F : 100.0F, 0.0F}, {});
        data.pressPosition = Vector2{960.0F, 540.0F};
        list->OnEndDrag(data);
        driver.Frames(30);
    }
};

TEST_F(MagneticScrollTest, AReleaseTurnsThePageOnlyPastTheThreshold) {
    Make(5);
    struct Case {
        float x;
        bool leftward;
        float page;
    };
    // The 20 px threshold past the page at -200: from -180 leftwards, from -220 rightwards.
    for (const Case c : {Case{-185.0F, true, -200.0F}, Case{-181.0F, true, -200.0F}, Case{-180.0F, true, -200.0F},
                         Case{-179.0F, true, -100.0F}, Case{-170.0F, true, -100.0F}, Case{-215.0F, false, -200.0F},
                         Case{-219.0F, false, -200.0F}, Case{-220.0F, false, -200.0F}, Case{-221.0F, false, -300.0F},
                         Case{-230.0F, false, -300.0F}}) {
        // The swipe must bring the holder within 20 of the next page, the limit included.
        // Leftwards, -180 is 20 short of -200 and goes on to it, while -179 is 21 short and falls
        // back to -100. Rightwards, -220 reaches -200 and -221 returns to -300.
        ReleaseAt(c.x, c.leftward);
        EXPECT_FLOAT_EQ(holder->anchoredPosition().x, c.page) << c.x;
        EXPECT_EQ(paging->CurrentIndex(), static_cast<int>(c.page / 100.0F)) << c.x;
    }
}

TEST_F(MagneticScrollTest, ArrowsShowWhereThereArePagesToEitherSide) {
    Make(5);
    EXPECT_EQ(paging->GetMaxIndex(), -4);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    paging->MoveToRight();
    driver.Frames(30);
    EXPECT_FLOAT_EQ(holder->anchoredPosition().x, -100.0F);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    // The arrows follow the index at once; no frame is run before they are checked.
    paging->setCurrentIndex(-4);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(MagneticScrollTest, ThreePagesOrFewerShowNoArrows) {
    Make(3);
    // The middle page has a neighbour on both sides, so only the rule about the number of pages
    // can hide both arrows.
    paging->setCurrentIndex(-1);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
}

} // namespace
} // namespace VT
