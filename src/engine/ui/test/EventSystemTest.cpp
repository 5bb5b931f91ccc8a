/*
 * Checks which object gets which pointer event, and in what order, while a simulated finger
 * presses, moves and releases. Small handler components write "<name>.<event>" into one trace
 * owned by the fixture, so a test compares the sequence across several objects at once. The
 * handlers differ in the interfaces they implement, which is what steers presses, clicks and drags
 * to one object or an ancestor. A scroll rect that passes drags on covers nested scrolling.
 */
#include "UiFixture.h"

#include "engine/ui/Input.h"
#include "engine/ui/ScrollRect.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Records every pointer event it gets as "<name>.<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Keeps a reference to the trace, which must outlive the component.
    explicit Recorder(std::vector<std::string>& trace) : _trace(trace) {}
    // Data of this object's own events only, so an index here matches the trace only when no other
    // object wrote to it.
    std::vector<PointerEventData> seen;

    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Note("potential", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    // Stores a copy of the data, so position, delta and flags can be checked later as they stood
    // at this event.
    void Note(const char* what, const PointerEventData& e) {
        _trace.push_back(gameObject().name() + "." + what);
        seen.push_back(e);
    }
    std::vector<std::string>& _trace;
};

// Presses and clicks but no drags, like a button.
class Pressable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // As the class has no drag interfaces, a drag that starts on it goes to an ancestor that has
    // them, while the press stays here.
    explicit Pressable(std::vector<std::string>& trace) : _trace(trace) {}
    void OnPointerDown(PointerEventData& /*e*/) override { _trace.push_back(gameObject().name() + ".down"); }
    void OnPointerUp(PointerEventData& /*e*/) override { _trace.push_back(gameObject().name() + ".up"); }
    void OnPointerClick(PointerEventData& /*e*/) override { _trace.push_back(gameObject().name() + ".click"); }

private:
    std::vector<std::string>& _trace;
};

// Only clicks.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    // With no down handler on the object, the press still has to remember it as the target of a
    // later click.
    explicit ClickOnly(std::vector<std::string>& trace) : _trace(trace) {}
    void OnPointerClick(PointerEventData& /*e*/) override { _trace.push_back(gameObject().name() + ".click"); }

private:
    std::vector<std::string>& _trace;
};

struct EventSystemTest : UiFixture {
    // Shared by the handlers of one test, which makes the order between objects visible.
    std::vector<std::string> trace;
};

TEST_F(EventSystemTest, TapSendsEnterDownUpClickExitInOrder) {
    GameObject& button = Panel("Button", Root(), {0, 0}, {200, 100});
    button.AddComponent<Recorder>(trace);
    driver.Tap(Screen({10, 10}));
    EXPECT_THAT(trace, ElementsAre("Button.enter", "Button.down", "Button.potential", "Button.up", "Button.click",
                                   "Button.exit"));
    const auto& seen = button.GetComponent<Recorder>()->seen;
    // Only the button writes here, so the indices follow the trace above: 1 is the down event and
    // 4 the click.
    EXPECT_EQ(seen[1].position, Screen({10, 10}));
    EXPECT_EQ(seen[1].pressPosition, Screen({10, 10}));
    EXPECT_EQ(seen[4].clickCount, 1);
    EXPECT_EQ(seen[1].pressEventCamera(), nullptr) << "an overlay canvas has no camera";
}

TEST_F(EventSystemTest, PressGoesToTheNearestHandlerAboveTheHit) {
    GameObject& row = Panel("Row", Root(), {0, 0}, {400, 100});
    row.AddComponent<Recorder>(trace);
    // Icon is hit first but handles nothing, so the events go up to Row and carry its name.
    Panel("Icon", row.transform(), {0, 0}, {50, 50});
    driver.Tap(Screen({0, 0}));
    EXPECT_THAT(trace, ElementsAre("Row.enter", "Row.down", "Row.potential", "Row.up", "Row.click", "Row.exit"));
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    GameObject& a = Panel("A", Root(), {-300, 0}, {100, 100});
    a.AddComponent<ClickOnly>(trace);
    Panel("B", Root(), {300, 0}, {100, 100}).AddComponent<ClickOnly>(trace);
    // Press and release find different click handlers, so neither A nor B is clicked.
    driver.Press(Screen({-300, 0}));
    driver.MoveTo(Screen({300, 0}));
    driver.Release();
    EXPECT_TRUE(trace.empty());
    // Shows that B does take clicks, so the empty trace above comes from the release elsewhere and
    // not from a dead handler.
    driver.Tap(Screen({300, 0}));
    EXPECT_THAT(trace, ElementsAre("B.click"));
}

// Item takes the press and List the drag. List can handle a press as well, but Item is nearer to
// the hit, so the trace has no List.down.
TEST_F(EventSystemTest, DragPastTheThresholdBeginsADragAndCancelsTheClick) {
    GameObject& list = Panel("List", Root(), {0, 0}, {600, 600});
    list.AddComponent<Recorder>(trace);
    GameObject& item = Panel("Item", list.transform(), {0, 0}, {100, 100});
    item.AddComponent<Pressable>(trace);

    driver.Press(Screen({0, 0}));
    driver.MoveTo(Screen({0, 6}));
    EXPECT_THAT(trace, ElementsAre("List.enter", "Item.down", "List.potential")) << "6 pixels: under the threshold";
    // Now 30 pixels from the press, past the threshold. List.begin comes first, then Item.up as
    // the press is taken away, then the first List.drag within the same move.
    driver.MoveTo(Screen({0, 30}));
    driver.MoveTo(Screen({0, 60}));
    driver.Release();
    EXPECT_THAT(trace, ElementsAre("List.enter", "Item.down", "List.potential", "List.begin", "Item.up", "List.drag",
                                   "List.drag", "List.end", "List.exit"))
        << "the drag takes the press from the item, so no click follows";
    const auto& seen = list.GetComponent<Recorder>()->seen;
    // List saw enter, potential, begin and drag, so index 3 is the first drag. Its delta covers
    // the last move only: 30 - 6 = 24.
    EXPECT_EQ(seen[3].delta, Vector2(0, 24));
    EXPECT_TRUE(seen[3].dragging);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheFingerAcrossNestedObjects) {
    GameObject& outer = Panel("Outer", Root(), {0, 0}, {400, 400});
    outer.AddComponent<Recorder>(trace);
    GameObject& inner = Panel("Inner", outer.transform(), {100, 0}, {100, 100});
    inner.AddComponent<Recorder>(trace);
    GameObject& other = Panel("Other", Root(), {700, 0}, {100, 100});
    other.AddComponent<Recorder>(trace);
    // A threshold beyond the reach of these moves keeps a drag from starting, so the trace shows
    // enter, exit and press events alone.
    events->setPixelDragThreshold(100000);
    driver.Press(Screen({-100, 0}));
    // Inner spans x from 50 to 150 within Outer. Moving onto it enters Inner without leaving
    // Outer, since the finger is still over Outer's child.
    driver.MoveTo(Screen({100, 0}));
    // Leaving both exits the inner object before the outer one, and only then enters Other.
    driver.MoveTo(Screen({700, 0}));
    // The up event goes to Outer, which took the press, though the finger is over Other. No click
    // follows, and the lifted finger then leaves Other.
    driver.Release();
    EXPECT_THAT(trace, ElementsAre("Outer.enter", "Outer.down", "Outer.potential", "Inner.enter", "Inner.exit",
                                   "Outer.exit", "Other.enter", "Outer.up", "Other.exit"));
}

// A scroll rect that hands drags across its axis to the nearest scroll rect above, like the menu's lists.
class RoutingScroll : public ScrollRect {
public:
    // Chooses the route once for the whole gesture, so a drag that later changes direction stays
    // with the same scroll rect. A delta of (-30, 0) goes to the parent when horizontal scrolling
    // is off; an exact diagonal stays here, because the comparison is strict.
    void OnBeginDrag(PointerEventData& e) override {
        _toParent = !horizontal() && std::abs(e.delta.x) > std::abs(e.delta.y);
        if (_toParent) {
            // The search starts at the parent object, so it cannot find this scroll rect itself.
            // If there is none above, the drag is dropped.
            if (auto* parent = transform().parent()->gameObject().GetComponentInParent<ScrollRect>()) {
                parent->OnBeginDrag(e);
            }
            return;
        }
        ScrollRect::OnBeginDrag(e);
    }
    // Follows the route chosen in OnBeginDrag, so the parent gets a complete begin, drag and end
    // sequence.
    void OnDrag(PointerEventData& e) override {
        if (_toParent) {
            if (auto* parent = transform().parent()->gameObject().GetComponentInParent<ScrollRect>()) {
                parent->OnDrag(e);
            }
            return;
        }
        ScrollRect::OnDrag(e);
    }
    // The flag is left as it is; the next OnBeginDrag sets it anew.
    void OnEndDrag(PointerEventData& e) override {
        if (_toParent) {
            if (auto* parent = transform().parent()->gameObject().GetComponentInParent<ScrollRect>()) {
                parent->OnEndDrag(e);
            }
            return;
        }
        ScrollRect::OnEndDrag(e);
    }

private:
    // True while the current gesture belongs to the scroll rect above.
    bool _toParent = false;
};

TEST_F(EventSystemTest, ANestedScrollRectHandsCrossAxisDragsToItsParent) {
    GameObject& pages = Panel("Pages", Root(), {0, 0}, {800, 600});
    auto* outer = pages.AddComponent<ScrollRect>();
    // Pages scroll only sideways and the list only up and down, so the axis of a drag alone
    // decides who moves.
    outer->setVertical(false);
    // Without inertia the content stays where the finger left it, which the exact positions below
    // rely on.
    outer->setInertia(false);
    GameObject& strip = CreateUIObject("Strip", &pages.transform());
    Rect(strip).setSizeDelta({2400, 600});
    outer->setContent(&Rect(strip));

    GameObject& list = Panel("List", strip.transform(), {0, 0}, {800, 600});
    auto* inner = list.AddComponent<RoutingScroll>();
    inner->setHorizontal(false);
    inner->setInertia(false);
    GameObject& rows = CreateUIObject("Rows", &list.transform());
    Rect(rows).setSizeDelta({800, 3000});
    inner->setContent(&Rect(rows));
    // Unrestricted movement takes the content's bounds out of play, so the offset is the finger's
    // travel alone.
    outer->setMovementType(ScrollRect::MovementType::Unrestricted);
    inner->setMovementType(ScrollRect::MovementType::Unrestricted);

    // The content follows the finger from where the drag began: the first 30 pixel step opens the drag.
    driver.Drag(Screen({0, 0}), Screen({-300, 0}), 10);
    EXPECT_NEAR(Rect(strip).anchoredPosition().x, -270, 0.01F) << "a sideways swipe moves the pages";
    EXPECT_NEAR(Rect(rows).anchoredPosition().y, 0, 0.01F);

    // Ten steps of 20 pixels, of which the first opens the drag: 9 * 20 = 180. The pages must
    // still stand at -270 from the swipe before.
    driver.Drag(Screen({0, 0}), Screen({0, 200}), 10);
    EXPECT_NEAR(Rect(rows).anchoredPosition().y, 180, 0.01F) << "an upward swipe scrolls the list";
    EXPECT_NEAR(Rect(strip).anchoredPosition().x, -270, 0.01F);
}

TEST_F(EventSystemTest, PressureAndHeldTouchesReachTheHandlers) {
    Input::setTouchPressureSupported(true);
    GameObject& card = Panel("Card", Root(), {0, 0}, {100, 100});
    card.AddComponent<Recorder>(trace);
    driver.Press(Screen({0, 0}), 0, 0.3F, 2.0F);
    EXPECT_FLOAT_EQ(card.GetComponent<Recorder>()->seen.back().pressure, 0.3F);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).maximumPossiblePressure, 2.0F);
    // A finger that stays down without moving turns Stationary but still counts as a pointer over
    // the card.
    driver.Hold(1.8);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    // The position is unchanged and only the pressure differs, so this checks that a new pressure
    // arrives without movement.
    driver.MoveTo(Screen({0, 0}), 0, 1.9F);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).pressure, 1.9F);
    driver.Release();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    // Input is reached through static calls, so the setting is put back for the tests that follow.
    Input::setTouchPressureSupported(false);
}

} // namespace
} // namespace Engine::Testing
