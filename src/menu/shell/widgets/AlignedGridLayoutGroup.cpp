/*
 * Lays out children in a grid of equal cells and can stretch those cells to fill the rectangle.
 * The layout group first reports the size it wants per axis, then sets the children's size and
 * anchors, and places them on both axes in the vertical pass, with the offset worked out from the
 * length of the child's own line. The vertical steps depend on the horizontal ones, since a
 * flexible row count is derived from the width. ScalableGridCellSize works from outside: it
 * computes a cell size per frame and hands it to the grid, whose setter marks the layout dirty on
 * a change.
 */
#include "menu/shell/widgets/AlignedGridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace VT {

using Engine::Vector2;

namespace {
int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}
float F(int value) {
    return static_cast<float>(value);
}

// The number of cells in the line that holds cell i.
int CountPerLine(int i, int length, int lineLength) {
    // With 7 cells in lines of 3 there are 3 lines. Cell 6 gives ceil(7/3) = 3, the last line,
    // which holds 7 - 3 * 2 = 1 cell; cell 5 gives ceil(6/3) = 2 and a full line of 3. A last line
    // that is exactly full also comes out as 3.
    const int lines = CeilToInt(F(length) / F(lineLength));
    if (CeilToInt(F(i + 1) / F(lineLength)) == lines) {
        return length - lineLength * (lines - 1);
    }
    return lineLength;
}
} // namespace

// Tells how many cells fit along an axis, at least 1. One gap is added to the room because n cells
// have n - 1 gaps: 320 wide, no padding, cells of 100 and gaps of 10 give 330 / 110 = 3. The small
// addend keeps rounding from turning an exact fit into one cell fewer.
int AlignedGridLayoutGroup::FlexibleCount(int axis) const {
    const Vector2 size = rectTransform()->rect().size();
    const float cell = axis == 0 ? m_CellSize.x : m_CellSize.y;
    const float gap = axis == 0 ? m_Spacing.x : m_Spacing.y;
    // A step of zero or less would break the division below. The huge count stands for no limit,
    // and SetLayoutVertical clamps it to the number of children.
    if (cell + gap <= 0.0F) {
        return INT_MAX;
    }
    const float room = axis == 0 ? size.x - F(padding().horizontal()) : size.y - F(padding().vertical());
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001F) / (cell + gap))));
}

void AlignedGridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        // The small subtraction keeps a whole quotient from being rounded up by float error: 6
        // children in 3 rows stay 2 columns.
        minColumns = preferredColumns = CeilToInt(F(n) / F(m_ConstraintCount) - 0.001F);
    } else {
        // Prefers a roughly square grid: 10 children ask for ceil(3.16) = 4 columns, while the
        // minimum stays at one.
        preferredColumns = CeilToInt(std::sqrt(F(n)));
    }
    const float pad = F(padding().horizontal());
    // The last column has no gap after it, hence the subtraction: 3 columns of 100 with gaps of 10
    // need 330 - 10 = 320 plus padding.
    auto sizeFor = [&](int columns) { return pad + (m_CellSize.x + m_Spacing.x) * F(columns) - m_Spacing.x; };
    if (m_IsScalableHorizontal) {
        SetLayoutInputForAxis(0.0F, 0.0F, -1.0F, 0);
    } else {
        SetLayoutInputForAxis(sizeFor(minColumns), sizeFor(preferredColumns), -1.0F, 0);
    }
}

void AlignedGridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows = 0;
    if (m_Constraint == Constraint::FixedRowCount) {
        rows = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedColumnCount) {
        rows = CeilToInt(F(n) / F(m_ConstraintCount) - 0.001F);
    } else {
        // Reads the rectangle's present width, so the width must be settled before this runs.
        rows = CeilToInt(F(n) / F(FlexibleCount(0)));
    }
    const float size = F(padding().vertical()) + (m_CellSize.y + m_Spacing.y) * F(rows) - m_Spacing.y;
    if (m_IsScalableVertical) {
        SetLayoutInputForAxis(0.0F, 0.0F, -1.0F, 1);
    } else {
        SetLayoutInputForAxis(size, size, -1.0F, 1);
    }
}

// Sets size and anchors but no position. Positions on both axes wait for SetLayoutVertical,
// because a flexible grid needs its height as well.
void AlignedGridLayoutGroup::SetLayoutHorizontal() {
    for (Engine::RectTransform* child : rectChildren()) {
        child->setAnchorMin({0.0F, 1.0F});
        child->setAnchorMax({0.0F, 1.0F});
        child->setSizeDelta(m_CellSize);
    }
}

void AlignedGridLayoutGroup::SetLayoutVertical() {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    // Besides having nothing to place, zero children would give std::clamp an upper bound below
    // its lower one.
    if (n == 0) {
        return;
    }
    int x = 1;
    int y = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        x = m_ConstraintCount;
        y = CeilToInt(F(n) / F(x) - 0.001F);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        y = m_ConstraintCount;
        x = CeilToInt(F(n) / F(y) - 0.001F);
    } else {
        x = FlexibleCount(0);
        y = FlexibleCount(1);
    }
    const bool horizontal = m_StartAxis == Axis::Horizontal;
    const int perLine = horizontal ? x : y;
    int actualX = 0;
    int actualY = 0;
    if (horizontal) {
        // Columns beyond the children are dropped: 2 children in a grid 5 wide count as 2 columns
        // and 1 row, so they are aligned as a pair.
        actualX = std::clamp(x, 1, n);
        actualY = std::clamp(y, 1, CeilToInt(F(n) / F(x)));
    } else {
        actualY = std::clamp(y, 1, n);
        actualX = std::clamp(x, 1, CeilToInt(F(n) / F(y)));
    }
    const bool mirrorX = m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight;
    const bool mirrorY = m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = horizontal ? i % perLine : i / perLine;
        int row = horizontal ? i / perLine : i % perLine;
        // The line's own length decides its offset. With 5 children in 3 columns, child 4 is in
        // column 1 of row 1 and d is 5 - 3 = 2, so the row is aligned as two cells wide.
        const int d = horizontal ? CountPerLine(i, n, actualX) : actualX;
        const int e = horizontal ? actualY : CountPerLine(i, n, actualY);
        const Vector2 required{F(d) * m_CellSize.x + F(d - 1) * m_Spacing.x,
                               F(e) * m_CellSize.y + F(e - 1) * m_Spacing.y};
        const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
        // Mirrors within the line's own length, not the full width, so a short line stays inside
        // its aligned span. In a line of 2, column 1 becomes 0.
        if (mirrorX) {
            column = d - 1 - column;
        }
        if (mirrorY) {
            row = e - 1 - row;
        }
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, start.x + (m_CellSize.x + m_Spacing.x) * F(column),
                          m_CellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, start.y + (m_CellSize.y + m_Spacing.y) * F(row),
                          m_CellSize.y);
    }
}

void ScalableGridCellSize::Update() {
    if (!_grid) {
        _grid = GetComponent<AlignedGridLayoutGroup>();
        if (!_grid) {
            return;
        }
    }
    AlignedGridLayoutGroup& grid = *_grid;
    auto* rect = dynamic_cast<Engine::RectTransform*>(&transform());
    if (!rect) {
        return;
    }
    // Inactive children take no share of the rectangle.
    int active = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        if (transform().GetChild(i)->gameObject().activeInHierarchy()) {
            ++active;
        }
    }
    const Vector2 size = rect->rect().size();
    const Engine::RectOffset& pad = grid.padding();
    const Vector2 gap = grid.spacing();
    const int count = grid.constraintCount();
    Vector2 cell = grid.cellSize();
    if (ShouldMatchHorizontal) {
        int columns = 0;
        if (grid.constraint() == AlignedGridLayoutGroup::Constraint::FixedColumnCount) {
            // Fewer children than columns get wider cells: 2 active children under a count of 4
            // divide the width by 2.
            columns = std::min(active, count);
        } else if (grid.constraint() == AlignedGridLayoutGroup::Constraint::FixedRowCount) {
            columns = CeilToInt(F(active) / F(count));
        } else {
            // The present cell width decides the column count, then the cells are stretched. Width
            // 320, gap 10 and cell 90 give 3 columns of 100; on the next frame 330 / 110 is again
            // 3, with the addend guarding against rounding down.
            columns = std::max(
                1, static_cast<int>(std::floor((size.x - F(pad.horizontal()) + gap.x + 0.001F) / (cell.x + gap.x))));
        }
        // Uses the constraint count as it stands, whatever the active children or constraint kind.
        // It affects the width alone.
        if (ShouldMatchConstraint) {
            columns = count;
        }
        // No columns (no active children): the present width stays.
        if (columns > 0) {
            cell.x = (size.x - F(pad.left) - F(pad.right) - gap.x * F(columns - 1)) / F(columns);
        }
    }
    if (ShouldMatchVertical) {
        int rows = 0;
        if (grid.constraint() == AlignedGridLayoutGroup::Constraint::FixedColumnCount) {
            rows = CeilToInt(F(active) / F(count));
        } else if (grid.constraint() == AlignedGridLayoutGroup::Constraint::FixedRowCount) {
            rows = std::min(active, count);
        } else {
            rows = std::max(
                1, static_cast<int>(std::floor((size.y - F(pad.vertical()) + gap.y + 0.001F) / (cell.y + gap.y))));
        }
        // With no active children under a fixed count there are no rows, and the height is kept
        // rather than divided by zero.
        if (rows > 0) {
            cell.y = (size.y - F(pad.top) - F(pad.bottom) - gap.y * F(rows - 1)) / F(rows);
        }
    }
    // _cellSize records the last size this component applied, so it is not updated while the grid
    // already has the right one.
    if (!(cell == grid.cellSize())) {
        grid.setCellSize(cell);
        _cellSize = cell;
    }
}

} // namespace VT
