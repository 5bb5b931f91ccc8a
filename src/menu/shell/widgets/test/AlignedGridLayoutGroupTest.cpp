/*
 * Checks where the grid puts its cells, what size it asks for, and how ScalableGridCellSize fits
 * the cells to the grid. Each test builds a grid through Make, adjusts it, has the layout, the
 * size calculation or some frames run, and compares the result with fixed numbers. Positions are
 * read through Places as distances from the upper left corner, so a larger second number lies
 * further down. Tests that loop over cases empty the child list before Make and destroy the grid
 * afterwards, so that no case sees the cells of another.
 */
#include "menu/shell/widgets/AlignedGridLayoutGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"

#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector2;
using Grid = AlignedGridLayoutGroup;

// The three members describe the grid built last. Make replaces go and grid but appends to
// children, so a test that calls it again has to clear the list first.
struct AlignedGridLayoutGroupTest : Testing::WidgetsFixture {
    Engine::GameObject* go = nullptr;
    Grid* grid = nullptr;
    std::vector<Engine::RectTransform*> children;

    void Make(float width, int count, Engine::TextAnchor alignment, Grid::Corner corner) {
        go = &Element("Grid", {width, 400.0F});
        grid = go->AddComponent<Grid>();
        grid->setConstraint(Grid::Constraint::FixedColumnCount);
        // Three columns are the starting point for each test; those that need another constraint
        // set it after Make.
        grid->setConstraintCount(3);
        grid->setChildAlignment(alignment);
        grid->setStartCorner(corner);
        for (int i = 0; i < count; ++i) {
            auto& child = static_cast<Engine::RectTransform&>(
                Element("Cell" + std::to_string(i), {10.0F, 10.0F}, &go->transform()).transform());
            // With its pivot in the upper left corner, a cell's anchored position is the place of
            // that corner, which Places relies on.
            child.setPivot({0.0F, 1.0F});
            children.push_back(&child);
        }
        // Lays the cells out at once, so that positions can be read without running a frame.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform&>(go->transform()));
    }
    // Each child's distance from the grid's left and top edges.
    std::vector<Vector2> Places() const {
        std::vector<Vector2> places;
        for (auto* child : children) {
            // Anchored y grows upwards, so it is negated to count down from the top.
            places.push_back({child->anchoredPosition().x, -child->anchoredPosition().y});
        }
        return places;
    }
};

TEST_F(AlignedGridLayoutGroupTest, AlignsTheIncompleteLastRowByItself) {
    struct Case {
        Engine::TextAnchor alignment;
        Grid::Corner corner;
        std::vector<Vector2> places;
    };
    // Five cells in three columns leave two in the last row, 200 wide in a grid of 300. Centred,
    // that row starts at half of the spare 100, giving 50 and 150. Starting from the upper right
    // mirrors both rows, and with left alignment the short row stays at 0.
    const std::vector<Case> cases{
        {Engine::TextAnchor::UpperCenter, Grid::Corner::UpperLeft, {{0, 0}, {100, 0}, {200, 0}, {50, 100}, {150, 100}}},
        {Engine::TextAnchor::UpperCenter,
         Grid::Corner::UpperRight,
         {{200, 0}, {100, 0}, {0, 0}, {150, 100}, {50, 100}}},
        {Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft, {{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        children.clear();
        Make(300.0F, 5, c.alignment, c.corner);
        EXPECT_EQ(Places(), c.places) << static_cast<int>(c.alignment) << " " << static_cast<int>(c.corner);
        Engine::Object::DestroyImmediate(go);
    }
}

// Five cells of 100 x 100 in a 300 x 400 grid, by constraint, fill axis, start corner and alignment.
TEST_F(AlignedGridLayoutGroupTest, ColumnsFillFirstAndLowerCornersStartAtTheBottom) {
    struct Case {
        const char* name;
        Grid::Constraint constraint;
        int count;
        Grid::Axis axis;
        Grid::Corner corner;
        Engine::TextAnchor alignment;
        std::vector<Vector2> places;
        // Defaults for the cases that leave the last two values out; just the tall-cell case gives
        // its own.
        Vector2 cell{100.0F, 100.0F};
        Vector2 spacing{0.0F, 0.0F};
    };
    // In the first case two rows take 200 of the 400 height, so the centred columns start at 100,
    // while the single cell of the last column has 300 to spare and starts at 150. From a lower
    // corner the first row is the bottom one of the block: at 300 when aligned low, at 100 when
    // aligned high. In the last case one row of 250 fits, is centred at 75, and the next row
    // follows 250 + 20 further down at 345, beyond the grid's edge.
    const std::vector<Case> cases{
        {"two rows filled column by column, the last column centred on its own",
         Grid::Constraint::FixedRowCount,
         2,
         Grid::Axis::Vertical,
         Grid::Corner::UpperLeft,
         Engine::TextAnchor::MiddleLeft,
         {{0, 100}, {0, 200}, {100, 100}, {100, 200}, {200, 150}}},
        {"from the lower right, the short row on top and to the right",
         Grid::Constraint::FixedColumnCount,
         3,
         Grid::Axis::Horizontal,
         Grid::Corner::LowerRight,
         Engine::TextAnchor::LowerRight,
         {{200, 300}, {100, 300}, {0, 300}, {200, 200}, {100, 200}}},
        {"from the lower left",
         Grid::Constraint::FixedColumnCount,
         3,
         Grid::Axis::Horizontal,
         Grid::Corner::LowerLeft,
         Engine::TextAnchor::UpperLeft,
         {{0, 100}, {100, 100}, {200, 100}, {0, 0}, {100, 0}}},
        {"as many columns as fit",
         Grid::Constraint::Flexible,
         2,
         Grid::Axis::Horizontal,
         Grid::Corner::UpperLeft,
         Engine::TextAnchor::UpperLeft,
         {{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}}},
        {"tall cells: three columns fit but one row, which the alignment centres",
         Grid::Constraint::Flexible,
         2,
         Grid::Axis::Horizontal,
         Grid::Corner::UpperLeft,
         Engine::TextAnchor::MiddleLeft,
         {{0, 75}, {100, 75}, {200, 75}, {0, 345}, {100, 345}},
         {100.0F, 250.0F},
         {0.0F, 20.0F}},
    };
    for (const Case& c : cases) {
        children.clear();
        Make(300.0F, 5, c.alignment, c.corner);
        grid->setConstraint(c.constraint);
        grid->setConstraintCount(c.count);
        grid->setStartAxis(c.axis);
        grid->setCellSize(c.cell);
        grid->setSpacing(c.spacing);
        // Make has already laid the cells out with its own settings, so the changed ones need
        // another rebuild before the places are read.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform&>(go->transform()));
        EXPECT_EQ(Places(), c.places) << c.name;
        Engine::Object::DestroyImmediate(go);
    }
}

// Two columns need three rows for five cells, hence 200 x 300. Four rows need two columns, hence
// 200 x 400. The flexible grid asks for three columns and two rows; its count of 4 plays no part,
// or the width would be 400.
TEST_F(AlignedGridLayoutGroupTest, TheSizeItAsksForFollowsItsConstraint) {
    struct Case {
        Grid::Constraint constraint;
        int count;
        float width;
        float height;
    };
    // Five cells of 100 x 100 in a grid 300 wide.
    for (const Case& c : {Case{Grid::Constraint::FixedColumnCount, 2, 200.0F, 300.0F},
                          Case{Grid::Constraint::FixedRowCount, 4, 200.0F, 400.0F},
                          Case{Grid::Constraint::Flexible, 4, 300.0F, 200.0F}}) {
        children.clear();
        Make(300.0F, 5, Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft);
        grid->setConstraint(c.constraint);
        grid->setConstraintCount(c.count);
        // Called directly, without a rebuild, because the test reads the reported sizes and not
        // the places.
        grid->CalculateLayoutInputHorizontal();
        grid->CalculateLayoutInputVertical();
        EXPECT_FLOAT_EQ(grid->preferredWidth(), c.width) << static_cast<int>(c.constraint);
        EXPECT_FLOAT_EQ(grid->preferredHeight(), c.height) << static_cast<int>(c.constraint);
        Engine::Object::DestroyImmediate(go);
    }
}

TEST_F(AlignedGridLayoutGroupTest, ScalableAxesReportNoSizeAndTheCountStaysPositive) {
    Make(300.0F, 5, Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft);
    // The ordinary sizes, three columns by two rows, are checked first. This shows that the zeros
    // further down come from the two scalable flags and not from a grid without cells.
    grid->CalculateLayoutInputHorizontal();
    grid->CalculateLayoutInputVertical();
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 300.0F);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 200.0F);
    grid->setIsScalableHorizontal(true);
    grid->setIsScalableVertical(true);
    grid->CalculateLayoutInputHorizontal();
    grid->CalculateLayoutInputVertical();
    EXPECT_FLOAT_EQ(grid->minWidth(), 0.0F);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 0.0F);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 0.0F);
    // A count of 0 is raised to 1 by the setter.
    grid->setConstraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
}

TEST_F(AlignedGridLayoutGroupTest, TheScalableCellSizeFillsTheWidthAndKeepsItWithoutActiveChildren) {
    // The width of 430 less 20 of padding and three gaps of 10 leaves 380, and a quarter of that
    // is 95. The height is expected to stay at 100.
    Make(430.0F, 6, Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft);
    grid->setConstraintCount(4);
    grid->setPadding({10, 10, 0, 0});
    grid->setSpacing({10.0F, 10.0F});
    auto* scalable = go->AddComponent<ScalableGridCellSize>();
    scalable->ShouldMatchHorizontal = true;
    driver.Frames();
    EXPECT_FLOAT_EQ(grid->cellSize().x, 95.0F);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 100.0F);
    // With no active child there is no column to divide the width by, so the size found before has
    // to remain.
    for (auto* child : children) {
        child->gameObject().SetActive(false);
    }
    driver.Frames();
    EXPECT_EQ(grid->cellSize(), (Vector2{95.0F, 100.0F}));
}

// A grid 430 x 400 with 10 of padding left and right and 10 of spacing, its cells 100 x 100 before.
TEST_F(AlignedGridLayoutGroupTest, TheScalableCellSizeCountsItsLinesByTheConstraint) {
    struct Case {
        const char* name;
        Grid::Constraint constraint;
        int active;
        bool horizontal;
        // Height is divided in the same way, with no vertical padding: two rows share 400 less one
        // gap, 195 each, and four rows share 400 less three gaps, 92.5 each.
        bool vertical;
        // When set, the constraint count decides the number of columns even if fewer cells are
        // active: two cells then get the width of four columns, 95, instead of 200.
        bool matchConstraint;
        Vector2 cell;
    };
    // The width inside the padding is 410. Two columns give (410 - 10) / 2 = 200. In the flexible
    // case three of the old 100 wide cells fit, since a fourth would need 430 with its gaps, and
    // so each becomes (410 - 20) / 3 = 130.
    const std::vector<Case> cases{
        {"four columns of six", Grid::Constraint::FixedColumnCount, 6, true, false, false, {95.0F, 100.0F}},
        {"two cells: two columns", Grid::Constraint::FixedColumnCount, 2, true, false, false, {200.0F, 100.0F}},
        {"two cells, matching the count: four",
         Grid::Constraint::FixedColumnCount,
         2,
         true,
         false,
         true,
         {95.0F, 100.0F}},
        {"four rows of six: two columns", Grid::Constraint::FixedRowCount, 6, true, false, false, {200.0F, 100.0F}},
        {"as many as fit: three", Grid::Constraint::Flexible, 6, true, false, false, {130.0F, 100.0F}},
        {"four columns of six: two rows", Grid::Constraint::FixedColumnCount, 6, false, true, false, {100.0F, 195.0F}},
        {"four rows of six", Grid::Constraint::FixedRowCount, 6, false, true, false, {100.0F, 92.5F}},
        {"no active cell: no rows, the height stays",
         Grid::Constraint::FixedColumnCount,
         0,
         false,
         true,
         false,
         {100.0F, 100.0F}},
    };
    for (const Case& c : cases) {
        children.clear();
        Make(430.0F, 6, Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft);
        grid->setConstraint(c.constraint);
        grid->setConstraintCount(4);
        grid->setPadding({10, 10, 0, 0});
        grid->setSpacing({10.0F, 10.0F});
        // Six cells are built each time and the surplus is switched off, which checks that
        // inactive children are not counted.
        for (int i = c.active; i < 6; ++i) {
            children[static_cast<std::size_t>(i)]->gameObject().SetActive(false);
        }
        auto* scalable = go->AddComponent<ScalableGridCellSize>();
        scalable->ShouldMatchHorizontal = c.horizontal;
        scalable->ShouldMatchVertical = c.vertical;
        scalable->ShouldMatchConstraint = c.matchConstraint;
        // The cell size is read only after frames have run with all the flags set.
        driver.Frames();
        // Both sides are compared in each case, so a side that is not matched is also shown to
        // keep its 100.
        EXPECT_FLOAT_EQ(grid->cellSize().x, c.cell.x) << c.name;
        EXPECT_FLOAT_EQ(grid->cellSize().y, c.cell.y) << c.name;
        Engine::Object::DestroyImmediate(go);
    }
}

} // namespace
} // namespace VT
