/*
 * Checks where layout groups and fitters place their children and how large they make them.
 * MakeGroup creates the group under test, Child adds to it, and Rebuild lays it out at once, while
 * other tests let a frame's canvas update do the work. Positions are compared as offsets from the
 * group's upper-left corner, so they do not depend on where the group stands.
 */
#include "UiFixture.h"

#include "engine/testing/allocations/AllocationProbe.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <vector>

namespace Engine::Testing {
namespace {

struct LayoutTest : UiFixture {
    // Set by MakeGroup, which must run before Child, TopLeft or Rebuild, as these dereference it.
    // A second MakeGroup redirects them to the new group.
    GameObject* group = nullptr;

    template <class G> G& MakeGroup(const Vector2& size) {
        GameObject& go = CreateUIObject("Group", &Root());
        Rect(go).setSizeDelta(size);
        group = &go;
        return *go.AddComponent<G>();
    }
    RectTransform& Child(const char* name, const Vector2& size = {100, 100}) {
        GameObject& go = CreateUIObject(name, &group->transform());
        Rect(go).setSizeDelta(size);
        return Rect(go);
    }
    // Upper-left corner of the child relative to the group's upper-left corner, y down.
    Vector2 TopLeft(const RectTransform& child) const {
        // Index 1 is the upper-left corner. World y points up, so the child's y is subtracted from
        // the group's to get a distance downwards.
        const auto groupCorners = Rect(*group).GetWorldCorners();
        const auto corners = child.GetWorldCorners();
        return {corners[1].x - groupCorners[1].x, groupCorners[1].y - corners[1].y};
    }
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(*group)); }
};

TEST_F(LayoutTest, HorizontalGroupWithPaddingSpacingAndFlexibleChildren) {
    auto& layout = MakeGroup<HorizontalLayoutGroup>({500, 100});
    // The order is left, right, top, bottom: A starts at x = 10 and y = 5, and the 20 on the right
    // counts in the aligned case below.
    layout.setPadding({10, 20, 5, 5});
    layout.setSpacing(10);
    RectTransform& a = Child("A");
    RectTransform& b = Child("B");
    a.gameObject().AddComponent<LayoutElement>()->setPreferredWidth(100);
    b.gameObject().AddComponent<LayoutElement>()->setPreferredWidth(200);
    Rebuild();
    // 500 - 30 padding - 10 spacing - 300 preferred = 160 spread over two flexible children.
    EXPECT_EQ(TopLeft(a), Vector2(10, 5));
    // Each child gets its preferred width plus half of the 160 left over: 100 + 80 = 180 and 200 +
    // 80 = 280. B then starts at 10 + 180 + 10 = 200.
    EXPECT_FLOAT_EQ(a.rect().width, 180);
    EXPECT_EQ(TopLeft(b), Vector2(200, 5));
    EXPECT_FLOAT_EQ(b.rect().width, 280);
    EXPECT_FLOAT_EQ(a.rect().height, 90) << "force-expanded to the inner height";
    // Padding and spacing are part of the preferred width: 30 + 10 + 300 = 340.
    EXPECT_FLOAT_EQ(layout.preferredWidth(), 340);

    // Without expansion the children keep 100 and 200, which with the spacing makes a block of 310
    // that the alignment can move.
    layout.setChildForceExpandWidth(false);
    layout.setChildAlignment(TextAnchor::UpperRight);
    Rebuild();
    EXPECT_EQ(TopLeft(a), Vector2(500 - 20 - 310, 5)) << "no flexible space: aligned to the right";
}

TEST_F(LayoutTest, VerticalGroupWithoutControllingSizesAlignsInCells) {
    auto& layout = MakeGroup<VerticalLayoutGroup>({300, 400});
    layout.setChildControlWidth(false);
    layout.setChildControlHeight(false);
    layout.setChildForceExpandHeight(false);
    layout.setSpacing(5);
    layout.setChildAlignment(TextAnchor::UpperCenter);
    RectTransform& a = Child("A", {100, 50});
    RectTransform& b = Child("B", {200, 60});
    // Hidden and Ignored must take neither room nor spacing. Either one would change the preferred
    // height checked below.
    RectTransform& hidden = Child("Hidden", {10, 10});
    hidden.gameObject().SetActive(false);
    RectTransform& ignored = Child("Ignored", {10, 10});
    ignored.gameObject().AddComponent<LayoutElement>()->setIgnoreLayout(true);
    Rebuild();
    // Each child is centred in the width of 300 by its own size: (300 - 100) / 2 = 100 and (300 -
    // 200) / 2 = 50. B's top is A's height plus the spacing, 50 + 5 = 55.
    EXPECT_EQ(TopLeft(a), Vector2(100, 0));
    EXPECT_EQ(TopLeft(b), Vector2(50, 55));
    EXPECT_EQ(a.sizeDelta(), Vector2(100, 50)) << "sizes are the children's own";
    // Only the two laid out children count: 50 + 5 + 60 = 115.
    EXPECT_FLOAT_EQ(layout.preferredHeight(), 115);

    layout.setReverseArrangement(true);
    Rebuild();
    // Reversed, the last child comes first, so B moves to the top.
    EXPECT_EQ(TopLeft(b), Vector2(50, 0));
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    auto& grid = MakeGroup<GridLayoutGroup>({300, 300});
    grid.setCellSize({100, 100});
    grid.setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.setConstraintCount(3);
    grid.setChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> cells;
    for (const char* name : {"0", "1", "2", "3", "4"}) {
        // The children's own size of 10 by 10 differs from the cell size on purpose, to show that
        // the grid overrides it.
        cells.push_back(&Child(name, {10, 10}));
    }
    Rebuild();
    EXPECT_EQ(TopLeft(*cells[0]), Vector2(0, 0));
    EXPECT_EQ(TopLeft(*cells[2]), Vector2(200, 0));
    // Three columns put cells 3 and 4 in a second row, one cell height down.
    EXPECT_EQ(TopLeft(*cells[3]), Vector2(0, 100)) << "the standard grid starts the last row at the edge";
    EXPECT_EQ(cells[4]->rect().size(), Vector2(100, 100));
    // Five cells in three columns need two rows: 2 * 100 = 200.
    EXPECT_FLOAT_EQ(grid.preferredHeight(), 200);

    grid.setStartCorner(GridLayoutGroup::Corner::UpperRight);
    Rebuild();
    // Filling now runs from the right, so the first cell of a row takes the third column, at x =
    // 200. Rows still go down.
    EXPECT_EQ(TopLeft(*cells[0]), Vector2(200, 0));
    EXPECT_EQ(TopLeft(*cells[3]), Vector2(200, 100));

    // A count of 0 would leave no column to fill, so the setter raises it to 1.
    grid.setConstraintCount(0);
    EXPECT_EQ(grid.constraintCount(), 1);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeOfTheGroup) {
    auto& layout = MakeGroup<VerticalLayoutGroup>({300, 10});
    layout.setChildForceExpandHeight(false);
    layout.setPadding({0, 0, 10, 10});
    group->AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (const char* name : {"A", "B", "C"}) {
        Child(name).gameObject().AddComponent<LayoutElement>()->setPreferredHeight(40);
    }
    Rebuild();
    // The fitter replaces the starting height of 10 with the group's preferred one: 3 * 40 plus 10
    // above and 10 below is 140.
    EXPECT_FLOAT_EQ(Rect(*group).rect().height, 140);
}

TEST_F(LayoutTest, TextReportsItsPreferredSize) {
    auto& layout = MakeGroup<HorizontalLayoutGroup>({1000, 100});
    // Without this the label would be stretched over the group's width, and its own preferred
    // width could not be seen.
    layout.setChildForceExpandWidth(false);
    auto* text = Child("Label").gameObject().AddComponent<Text>();
    text->setFontSize(20);
    text->setText("abcd");
    Rebuild();
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().width, 40) << "four characters of half the font size";
}

TEST_F(LayoutTest, ChangesRebuildAtTheNextCanvasUpdate) {
    auto& layout = MakeGroup<VerticalLayoutGroup>({300, 300});
    layout.setChildForceExpandHeight(false);
    // The children keep their height of 50, so B's top shows directly whether A is counted.
    layout.setChildControlHeight(false);
    RectTransform& a = Child("A", {100, 50});
    driver.Frames();
    EXPECT_EQ(TopLeft(a), Vector2(0, 0));
    RectTransform& b = Child("B", {100, 50});
    driver.Frames();
    EXPECT_EQ(TopLeft(b), Vector2(0, 50)) << "a new child is laid out without a manual rebuild";
    // Deactivating A takes it out of the layout, and B moves up into its place with no call to the
    // rebuilder.
    a.gameObject().SetActive(false);
    driver.Frames();
    EXPECT_EQ(TopLeft(b), Vector2(0, 0));
    // Changing a property of the group is enough to have it laid out again; the 7 is the top
    // padding.
    layout.setPadding({0, 0, 7, 0});
    driver.Frames();
    EXPECT_EQ(TopLeft(b), Vector2(0, 7));
}

// A frame's marks of many roots, each marked more than once, cost no allocation once the pending lists have grown.
TEST_F(LayoutTest, MarkingManyRootsForARebuildAllocatesNothingOnceWarm) {
    std::vector<RectTransform*> roots;
    for (int i = 0; i < 500; ++i) {
        roots.push_back(&Rect(CreateUIObject("Root", &Root())));
    }
    // Marks the full list and then the full list again, so a repeated mark comes long after the
    // first one and not right behind it.
    auto markAll = [&roots] {
        for (int twice = 0; twice < 2; ++twice) {
            for (RectTransform* root : roots) {
                LayoutRebuilder::MarkLayoutForRebuild(*root);
            }
        }
    };
    // Two rounds of marking and rebuilding let the storage grow before the probe starts counting.
    for (int warm = 0; warm < 2; ++warm) {
        markAll();
        LayoutRebuilder::RebuildPending();
    }
    AllocationProbe probe;
    for (int frame = 0; frame < 3; ++frame) {
        markAll();
        EXPECT_TRUE(LayoutRebuilder::HasPendingRebuilds());
        LayoutRebuilder::RebuildPending();
        // One call must work through the whole list; marks left over would carry into the next
        // round.
        EXPECT_FALSE(LayoutRebuilder::HasPendingRebuilds());
    }
    EXPECT_EQ(probe.Count(), 0U);
}

TEST_F(LayoutTest, AspectRatioFitter) {
    GameObject& parent = CreateUIObject("Frame", &Root());
    Rect(parent).setSizeDelta({400, 100});
    GameObject& go = CreateUIObject("Picture", &parent.transform());
    auto* fitter = go.AddComponent<AspectRatioFitter>();
    fitter->setAspectRatio(2.0F);
    fitter->setAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    fitter->UpdateRect();
    // The parent is 400 by 100 and the ratio is 2. Fitting inside is limited by the height, which
    // gives 200 by 100.
    EXPECT_EQ(Rect(go).rect().size(), Vector2(200, 100));
    fitter->setAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    fitter->UpdateRect();
    // Enveloping must cover the parent, so the width of 400 decides and the height grows to 200,
    // beyond the parent's.
    EXPECT_EQ(Rect(go).rect().size(), Vector2(400, 200));
    fitter->setAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    // With both anchors at one point the size delta is the size itself, so the width is 90 and the
    // height becomes 90 / 2 = 45.
    Rect(go).setAnchorMin({0.5F, 0.5F});
    Rect(go).setAnchorMax({0.5F, 0.5F});
    Rect(go).setSizeDelta({90, 10});
    driver.Frames();
    EXPECT_EQ(Rect(go).rect().size(), Vector2(90, 45)) << "applied by the canvas update";
}

} // namespace
} // namespace Engine::Testing
