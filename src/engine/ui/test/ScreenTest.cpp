// A small screen driven end to end by pointer events: a window with a close button, a recycled list of 50
// rows in a scroll view, and a name input.

#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RecycledListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <map>
#include <string>

namespace Engine::Testing {
namespace {

// Rows show "Player <index>"; the list counts its bindings.
class PlayerList : public RecycledListView {
public:
    // Lets a test tell rows that were bound again from rows that stayed as they were.
    int bindings = 0;

protected:
    // The Text is looked up among the row's children and used without a null check, so the row
    // factory must give each row one.
    void OnBindRow(GameObject& row, int index) override {
        RecycledListView::OnBindRow(row, index);
        row.GetComponentInChildren<Text>()->setText("Player " + std::to_string(index));
        ++bindings;
    }
};

// Builds the window in its constructor and keeps pointers to the parts the tests drive. The layout
// group places the close button, scroll view and name field from the top down; the list sits on
// the scroll view's own object and fills its content with pooled rows.
struct ScreenTest : UiFixture {
    GameObject* window = nullptr;
    Button* close = nullptr;
    ScrollRect* scroll = nullptr;
    PlayerList* list = nullptr;
    InputField* name = nullptr;
    int closed = 0;

    ScreenTest() {
        window = &Panel("Window", Root(), {0, 0}, {800, 900});
        auto* layout = window->AddComponent<VerticalLayoutGroup>();
        layout->setPadding({20, 20, 20, 20});
        layout->setSpacing(20);
        // With padding and spacing the heights add up to 20 + 80 + 20 + 600 + 20 + 80 + 20 = 840,
        // which is 60 less than the window. Forced expansion would share out that rest and move
        // the tops the tests expect.
        layout->setChildForceExpandHeight(false);

        GameObject& header = Panel("Close", window->transform(), {0, 0}, {0, 0});
        header.AddComponent<LayoutElement>()->setPreferredHeight(80);
        close = header.AddComponent<Button>();
        close->onClick().AddListener([this] {
            ++closed;
            window->SetActive(false);
        });

        GameObject& view = Panel("Scroll View", window->transform(), {0, 0}, {0, 0});
        view.AddComponent<LayoutElement>()->setPreferredHeight(600);
        scroll = view.AddComponent<ScrollRect>();
        scroll->setHorizontal(false);
        GameObject& content = CreateUIObject("Content", &view.transform());
        scroll->setContent(&Rect(content));
        list = view.AddComponent<PlayerList>();
        list->setRowSize(100);
        // Six rows of 100 fill the 600 high view and a seventh shows when the top one is cut, so
        // eight leaves one to spare.
        list->setPoolSize(8);
        list->setRowFactory([](RectTransform& parent) -> GameObject& {
            GameObject& row = CreateUIObject("Row", &parent);
            row.AddComponent<Image>();
            CreateUIObject("Label", &row.transform()).AddComponent<Text>();
            return row;
        });

        GameObject& input = Panel("Name", window->transform(), {0, 0}, {0, 0});
        input.AddComponent<LayoutElement>()->setPreferredHeight(80);
        name = input.AddComponent<InputField>();
        name->setTextComponent(CreateUIObject("Text", &input.transform()).AddComponent<Text>());
        name->setCharacterLimit(12);

        // A frame runs before Init, so the list starts on a view that has been laid out; the
        // second frame lets its 50 rows settle before a test measures them.
        driver.Frames();
        list->Init();
        list->SetRowCount(50);
        driver.Frames();
    }

    // Maps row index to shown text. The map sorts by index, so begin() is the topmost row and
    // rbegin() the lowest, whatever the order of the pool. Pooled objects with a negative index
    // show no row and are left out.
    std::map<int, std::string> ShownRows() const {
        std::map<int, std::string> shown;
        for (const auto& row : list->rows()) {
            if (row.index >= 0) {
                shown[row.index] = row.gameObject->GetComponentInChildren<Text>()->text();
            }
        }
        return shown;
    }
    // Grows as the content moves up: 0 is the start of the list, 100 brings row 1 to the top edge,
    // and a negative value means the content is pulled below its start.
    float ContentY() const { return static_cast<RectTransform*>(scroll->content())->anchoredPosition().y; }
};

TEST_F(ScreenTest, TheWindowIsLaidOutFromTheTop) {
    const auto windowTop = Rect(*window).GetWorldCorners()[1].y;
    // Distances from the window's top: 20 of padding, then 20 + 80 + 20 = 120, then 120 + 600 + 20
    // = 740.
    EXPECT_NEAR(windowTop - Rect(close->gameObject()).GetWorldCorners()[1].y, 20, 0.01F);
    EXPECT_NEAR(windowTop - Rect(scroll->gameObject()).GetWorldCorners()[1].y, 120, 0.01F);
    EXPECT_NEAR(windowTop - Rect(name->gameObject()).GetWorldCorners()[1].y, 740, 0.01F);
    EXPECT_FLOAT_EQ(Rect(scroll->gameObject()).rect().height, 600);
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 5000);
}

TEST_F(ScreenTest, ThePoolShowsTheFirstRowsAtTheirPlaces) {
    const auto shown = ShownRows();
    ASSERT_EQ(shown.size(), 8U);
    EXPECT_EQ(shown.begin()->first, 0);
    EXPECT_EQ(shown.at(7), "Player 7");
    GameObject* third = list->RowObject(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->name(), "item_3");
    // Rows run downwards, so y is negative: 3 x 100. The width is the window's 800 less 20 of
    // padding on both sides.
    EXPECT_EQ(Rect(*third).anchoredPosition(), Vector2(0, -300));
    EXPECT_FLOAT_EQ(Rect(*third).rect().width, 760);
}

TEST_F(ScreenTest, DraggingScrollsWithInertiaAndRecyclesRows) {
    const Vector2 start = PointerDriver::ScreenPointOf(scroll->gameObject());
    // The constructor has already bound the first rows, so the test compares against this count.
    const int before = list->bindings;
    driver.Press(start);
    for (int step = 1; step <= 7; ++step) {
        driver.MoveTo(start + Vector2{0, 50.0F * static_cast<float>(step)});
    }
    // The drag opens at the first 50 pixel step; the content follows from there.
    EXPECT_NEAR(ContentY(), 300, 0.01F);
    driver.Release();
    const float released = ContentY();
    driver.Frames(30);
    EXPECT_GT(ContentY(), released + 50) << "and keeps going after the release";
    const float coasting = ContentY();
    // Five seconds at 60 frames a second, after which the velocity must be exactly zero and not
    // just small.
    driver.Frames(300);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0F);
    EXPECT_GT(ContentY(), coasting);

    // Truncating gives the row at the top edge: at 730 it is row 7. The pool has then gone from
    // rows 0..7 to 7..14, which takes seven bindings.
    const int first = static_cast<int>(ContentY() / 100.0F);
    const auto shown = ShownRows();
    EXPECT_EQ(shown.begin()->first, first);
    EXPECT_EQ(shown.at(first), "Player " + std::to_string(first));
    EXPECT_EQ(list->bindings - before, first) << "each row scrolled past rebinds one pooled object";
    EXPECT_EQ(list->RowObject(first)->name(), "item_" + std::to_string(first));
}

TEST_F(ScreenTest, PullingPastTheTopSpringsBack) {
    const Vector2 start = PointerDriver::ScreenPointOf(scroll->gameObject());
    // Moving the pointer down pulls the content below its start, which makes ContentY negative.
    driver.Drag(start, start - Vector2{0, 300}, 6);
    EXPECT_LT(ContentY(), 0.0F);
    EXPECT_GT(ContentY(), -300.0F) << "the rubber band gives less than the finger moved";
    driver.Frames(120);
    EXPECT_NEAR(ContentY(), 0.0F, 0.5F);
    EXPECT_EQ(ShownRows().begin()->first, 0);
}

TEST_F(ScreenTest, ScrollingToTheEndStopsAtTheLastRows) {
    // Position 0 is the end of the list. The content can move 5000 - 600 = 4400, where rows 44 to
    // 49 fill the view.
    scroll->setVerticalNormalizedPosition(0.0F);
    driver.Frames();
    EXPECT_NEAR(ContentY(), 5000 - 600, 0.5F);
    const auto shown = ShownRows();
    EXPECT_EQ(shown.rbegin()->first, 49);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0F, 1e-4F);
    list->ScrollToRow(10);
    driver.Frames();
    EXPECT_EQ(ShownRows().begin()->first, 10);
}

TEST_F(ScreenTest, ExtraSpacesPushLaterRowsAndLengthenTheContent) {
    list->AddSpace(0, 50);
    list->AddSpace(3, 30);
    list->AddSpace(3, 40);  // replaces the earlier gap at 3
    list->AddSpace(50, 10); // after the last row
    // The count is set again after the gaps change, and positions are read after that. Row 3 lies
    // at 300 + 50 + 40 = 390, as the gap of 30 is gone, and the content grows by 50 + 40 + 10.
    list->SetRowCount(50);
    EXPECT_EQ(list->RowPosition(0), Vector2(0, -50));
    EXPECT_EQ(list->RowPosition(2), Vector2(0, -250));
    EXPECT_EQ(list->RowPosition(3), Vector2(0, -390));
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 5000 + 100);
    EXPECT_EQ(Rect(*list->RowObject(3)).anchoredPosition(), Vector2(0, -390));
    list->ScrollToRow(10);
    driver.Frames();
    EXPECT_EQ(ShownRows().begin()->first, 10) << "the first shown row accounts for the gaps";
    list->ClearSpaces();
    list->SetRowCount(50);
    EXPECT_EQ(list->RowPosition(3), Vector2(0, -300));
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 5000);
}

TEST_F(ScreenTest, OverridePlacementStartsTheRowsAtItsPointAndOtherwiseRowsKeepTheirCrossPlace) {
    Rect(*list->RowObject(2)).setAnchoredPosition({15, -200});
    list->RefreshRows();
    EXPECT_EQ(Rect(*list->RowObject(2)).anchoredPosition(), Vector2(15, -200)) << "its own x is kept";

    // The point sets both axes, so row 2 gives up its own x of 15 for 40. Row 3 lies at 60 + 300 +
    // 30 = 390.
    list->setOverridePlacement(true, {40, -60});
    list->AddSpace(3, 30);
    list->SetRowCount(50);
    EXPECT_EQ(list->RowPosition(0), Vector2(40, -60));
    EXPECT_EQ(list->RowPosition(2), Vector2(40, -260));
    EXPECT_EQ(list->RowPosition(3), Vector2(40, -390)) << "the extra space before 3 moves it on";
    EXPECT_EQ(Rect(*list->RowObject(2)).anchoredPosition(), Vector2(40, -260));
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 60 + 5000 + 30);
    list->setEndPadding(124);
    list->SetRowCount(50);
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 60 + 5000 + 30 + 124) << "room after the last row";
    list->ScrollToRow(10);
    driver.Frames();
    EXPECT_EQ(ShownRows().begin()->first, 10);
    EXPECT_NEAR(ContentY(), 60 + 1000 + 30, 0.5F);
}

TEST_F(ScreenTest, TypingANameThenClosing) {
    std::string ended;
    name->onEndEdit().AddListener([&ended](const std::string& text) { ended = text; });
    driver.TapOn(name->gameObject());
    // The limit of 12 is reached at the underscore, so 99! is dropped.
    driver.Type("Stormcaller_99!");
    EXPECT_EQ(name->text(), "Stormcaller_");
    EXPECT_EQ(name->textComponent()->text(), "Stormcaller_");
    // Taken while the window is open, so the second tap can hit the same place after the window is
    // hidden.
    const Vector2 closeAt = PointerDriver::ScreenPointOf(close->gameObject());
    driver.Tap(closeAt);
    EXPECT_EQ(ended, "Stormcaller_") << "tapping elsewhere ends the edit";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->activeSelf());
    driver.Tap(closeAt);
    EXPECT_EQ(closed, 1) << "a closed window takes no taps";
}

} // namespace
} // namespace Engine::Testing
