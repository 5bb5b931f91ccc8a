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

struct AlignedGridLayoutGroupTest : Testing::WidgetsFixture {
    Engine::GameObject* go = nullptr;
    Grid* grid = nullptr;
    std::vector<Engine::RectTransform*> children;

    void Make(float width, int count, Engine::TextAnchor alignment, Grid::Corner corner) {
        go = &Element("Grid", {width, 400.0F});
        grid = go->AddComponent<Grid>();
        grid->setConstraint(Grid::Constraint::FixedColumnCount);
        grid->setConstraintCount(3);
        grid->setChildAlignment(alignment);
        grid->setStartCorner(corner);
        for (int i = 0; i < count; ++i) {
            auto& child = static_cast<Engine::RectTransform&>(
                Element("Cell" + std::to_string(i), {10.0F, 10.0F}, &go->transform()).transform());
            child.setPivot({0.0F, 1.0F});
            children.push_back(&child);
        }
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform&>(go->transform()));
    }
    // Each child's distance from the grid's left and top edges.
    std::vector<Vector2> Places() const {
        std::vector<Vector2> places;
        for (auto* child : children) {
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

TEST_F(AlignedGridLayoutGroupTest, ScalableAxesReportNoSizeAndTheCountStaysPositive) {
    Make(300.0F, 5, Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft);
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
    grid->setConstraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
}

TEST_F(AlignedGridLayoutGroupTest, TheScalableCellSizeFillsTheWidthAndKeepsItWithoutActiveChildren) {
    Make(430.0F, 6, Engine::TextAnchor::UpperLeft, Grid::Corner::UpperLeft);
    grid->setConstraintCount(4);
    grid->setPadding({10, 10, 0, 0});
    grid->setSpacing({10.0F, 10.0F});
    auto* scalable = go->AddComponent<ScalableGridCellSize>();
    scalable->ShouldMatchHorizontal = true;
    driver.Frames();
    EXPECT_FLOAT_EQ(grid->cellSize().x, 95.0F);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 100.0F);
    for (auto* child : children) {
        child->gameObject().SetActive(false);
    }
    driver.Frames();
    EXPECT_EQ(grid->cellSize(), (Vector2{95.0F, 100.0F}));
}

} // namespace
} // namespace VT
