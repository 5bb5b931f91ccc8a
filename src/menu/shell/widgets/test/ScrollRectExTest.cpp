/*
 * Drives a vertical list nested in a horizontal scroll rect with hand-made pointer events and
 * checks who handles the drag. The list judges the direction when the drag begins: along its own
 * axis it waits for a threshold before scrolling, across it the drag goes to the outer scroll rect
 * until the drag ends. The list's four events write to one shared log, so the tests check their
 * order as well as their presence.
 */
#include "menu/shell/widgets/ScrollRectEx.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector2;

// Makes the focus callback callable from the tests, which have no real application focus to lose.
struct FocusableScrollRectEx : ScrollRectEx {
    using ScrollRectEx::OnApplicationFocus;
};

struct ScrollRectExTest : Testing::WidgetsFixture {
    Engine::ScrollRect* outer = nullptr;
    FocusableScrollRectEx* list = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::RectTransform* outerContent = nullptr;
    std::vector<std::string> log;

    // A vertical list inside a horizontal one.
    ScrollRectExTest() {
        Engine::GameObject& outerGo = Element("Outer", {800.0F, 800.0F});
        outer = outerGo.AddComponent<Engine::ScrollRect>();
        outer->setVertical(false);
        outerContent = &Rect(Element("OuterContent", {2400.0F, 800.0F}, &outerGo.transform()));
        outer->setContent(outerContent);
        Engine::GameObject& go = Element("List", {400.0F, 400.0F}, outerContent);
        list = go.AddComponent<FocusableScrollRectEx>();
        list->setHorizontal(false);
        list->setMovementType(Engine::ScrollRect::MovementType::Clamped);
        content = &Rect(Element("Content", {400.0F, 4000.0F}, &go.transform()));
        list->setContent(content);
        list->dragThreashold = 20.0F;
        list->BeginDragAnyDirection += [this](Engine::PointerEventData&) { log.push_back("any"); };
        list->BeginDrag += [this](Engine::PointerEventData&) { log.push_back("begin"); };
        list->Drag += [this](Engine::PointerEventData&) { log.push_back("drag"); };
        list->EndDrag += [this](Engine::PointerEventData&) { log.push_back("end"); };
        driver.Frames();
    }
    static Engine::RectTransform& Rect(Engine::GameObject& go) {
        return static_cast<Engine::RectTransform&>(go.transform());
    }
    // The position stays at the canvas centre, so the delta alone gives the direction.
    void Begin(const Vector2& delta) {
        auto data = Pointer({}, delta);
        list->OnBeginDrag(data);
    }
    // The delta is the same whatever the point, so progress past the threshold of 20 shows in the
    // position.
    void DragTo(const Vector2& point) {
        auto data = Pointer(point, {0.0F, 1.0F});
        list->OnDrag(data);
    }
};

TEST_F(ScrollRectExTest, FollowsADragOnlyPastTheThreshold) {
    const Vector2 start = content->anchoredPosition();
    Begin({0.0F, 1.0F});
    // 15 from the press is short of 20: the begin event has gone out, yet the content stays and
    // dragging() is false.
    DragTo({0.0F, 15.0F});
    EXPECT_EQ(log, (std::vector<std::string>{"any", "begin"}));
    EXPECT_EQ(content->anchoredPosition(), start);
    EXPECT_FALSE(list->dragging());
    DragTo({0.0F, 25.0F});
    EXPECT_EQ(log.back(), "drag");
    EXPECT_TRUE(list->dragging());
    EXPECT_NE(content->anchoredPosition(), start);
}

TEST_F(ScrollRectExTest, ADragAcrossItsDirectionGoesToTheParent) {
    // 5 across against 1 along makes this a horizontal drag, so the list raises no begin event of
    // its own.
    Begin({5.0F, 1.0F});
    EXPECT_TRUE(list->routeToParent());
    EXPECT_TRUE(outer->isDragging());
    EXPECT_EQ(log, std::vector<std::string>{"any"});
    const Vector2 outerStart = outerContent->anchoredPosition();
    auto data = Pointer({-100.0F, 0.0F}, {-5.0F, 0.0F});
    list->OnDrag(data);
    EXPECT_NE(outerContent->anchoredPosition(), outerStart);
    list->OnEndDrag(data);
    EXPECT_FALSE(outer->isDragging());
    EXPECT_FALSE(list->routeToParent());
}

TEST_F(ScrollRectExTest, TwoFingersOrSwipingOffStartNoDrag) {
    list->setTouchCount(2);
    Begin({0.0F, 1.0F});
    EXPECT_EQ(log, std::vector<std::string>{"any"});
    list->setTouchCount(1);
    list->setCanSwipe(false);
    // The drag to 100 is far past the threshold, so the silence comes from the swipe switch; the
    // second "any" is from this second press.
    Begin({0.0F, 1.0F});
    DragTo({0.0F, 100.0F});
    EXPECT_EQ(log, (std::vector<std::string>{"any", "any"}));
}

TEST_F(ScrollRectExTest, LosingFocusEndsTheDrag) {
    Begin({0.0F, 1.0F});
    DragTo({0.0F, 50.0F});
    ASSERT_TRUE(list->dragging());
    // No OnEndDrag arrives here: losing focus must itself clear both the list's own flag and the
    // scroll rect's, and raise the end event.
    list->OnApplicationFocus(false);
    EXPECT_FALSE(list->dragging());
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(log.back(), "end");
}

} // namespace
} // namespace VT
