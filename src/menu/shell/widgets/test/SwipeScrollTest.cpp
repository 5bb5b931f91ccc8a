/*
 * Sends begin, drag and end events to a swipe area nested in two scroll rects and checks where
 * they end up. The direction is decided at the begin event. Across the swipe's orientation both
 * scroll rects drag until the end event and the callback stays silent; along it the callback gets
 * the movement and the outer scroll rect is left alone.
 */
#include "menu/shell/widgets/SwipeScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <vector>

namespace VT {
namespace {

struct SwipeScrollTest : Testing::WidgetsFixture {
    Engine::ScrollRect* outer = nullptr;
    Engine::ScrollRect* inner = nullptr;
    SwipeScroll* swipe = nullptr;
    std::vector<float> moves;

    // A horizontal swipe area inside two nested scroll rects.
    SwipeScrollTest() {
        Engine::GameObject& outerGo = Element("Outer", {800.0F, 800.0F});
        outer = outerGo.AddComponent<Engine::ScrollRect>();
        outer->setContent(&static_cast<Engine::RectTransform&>(
            Element("OuterContent", {800.0F, 3000.0F}, &outerGo.transform()).transform()));
        // Inner sits in the outer's content and the swipe in the inner's, so a routed drag has two
        // scroll rects to reach on its way up.
        Engine::GameObject& innerGo = Element("Inner", {600.0F, 600.0F}, &outer->content()->transform());
        inner = innerGo.AddComponent<Engine::ScrollRect>();
        inner->setContent(&static_cast<Engine::RectTransform&>(
            Element("InnerContent", {600.0F, 3000.0F}, &innerGo.transform()).transform()));
        swipe = Element("Swipe", {200.0F, 200.0F}, &inner->content()->transform()).AddComponent<SwipeScroll>();
        swipe->OnDragAction = [this](float move) { moves.push_back(move); };
        driver.Frames();
    }
};

TEST_F(SwipeScrollTest, ADragAcrossItsOrientationGoesToEveryScrollAbove) {
    auto begin = Pointer({}, {1.0F, 5.0F});
    swipe->OnBeginDrag(begin);
    EXPECT_TRUE(swipe->RouteToParent());
    EXPECT_TRUE(inner->isDragging());
    EXPECT_TRUE(outer->isDragging());
    auto drag = Pointer({0.0F, 50.0F}, {0.0F, 50.0F});
    swipe->OnDrag(drag);
    EXPECT_TRUE(moves.empty());
    swipe->OnEndDrag(drag);
    EXPECT_FALSE(swipe->RouteToParent());
    EXPECT_FALSE(inner->isDragging());
    EXPECT_FALSE(outer->isDragging());
}

TEST_F(SwipeScrollTest, ADragAlongItsOrientationIsReported) {
    auto begin = Pointer({}, {5.0F, 1.0F});
    swipe->OnBeginDrag(begin);
    EXPECT_FALSE(swipe->RouteToParent());
    auto drag = Pointer({-30.0F, 0.0F}, {-30.0F, 2.0F});
    // The callback gets the signed horizontal part, -30; the 2 of vertical movement does not reach
    // it.
    swipe->OnDrag(drag);
    EXPECT_EQ(moves, std::vector<float>{-30.0F});
    EXPECT_FALSE(outer->isDragging());
}

} // namespace
} // namespace VT
