/*
 * Computes the sizes layout groups report, places their children, and resizes rects that fit their
 * content or keep an aspect ratio. A group works in four ordered steps: the horizontal calculation
 * collects the children and totals their widths, the horizontal set step applies them, then the
 * vertical pair does the same for heights. The set steps read the child list and totals stored by
 * the calculations, so running them alone would place children from stale data. Rows and columns
 * share one algorithm told apart by an axis and a direction flag, while the grid works from counts
 * of equal cells. Setters store a value and mark the layout dirty; they move nothing themselves.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <climits>
#include <cmath>
#include <functional>

namespace Engine {

namespace {
// The visitor answers false for an ignorer that is in force, and the negation turns that into
// true. A disabled behaviour has no say, while an ignorer that is not a Behaviour has no enabled
// state and so counts whenever it asks to be ignored.
bool IgnoresLayout(const GameObject& gameObject) {
    return !ForEachComponent<Component>(gameObject, [](const Component& component) {
        const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(&component);
        const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
        return !(ignorer && (!behaviour || behaviour->isActiveAndEnabled()) && ignorer->ignoreLayout());
    });
}
int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}
} // namespace

// LayoutGroup.

void LayoutGroup::setPadding(const RectOffset& padding) {
    _padding = padding;
    SetDirty();
}

void LayoutGroup::setChildAlignment(TextAnchor alignment) {
    _childAlignment = alignment;
    SetDirty();
}

// Rebuilds the child list in sibling order. The vertical calculation and both set steps reuse this
// list without collecting again, so derived groups must call this before they total anything.
// Children without a RectTransform, inactive ones and those that ignore layout get no room and are
// not moved.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(transform().GetChild(i));
        if (child && child->gameObject().activeInHierarchy() && !IgnoresLayout(child->gameObject())) {
            _rectChildren.push_back(child);
        }
    }
}

// Axis 0 writes the x parts and axis 1 the y parts, so the vertical pass leaves the horizontal
// totals intact. These are the values the group reports to an enclosing group or to a fitter.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    AxisValue(_totalMin, axis) = totalMin;
    AxisValue(_totalPreferred, axis) = totalPreferred;
    AxisValue(_totalFlexible, axis) = totalFlexible;
}

// Turns the anchor into a fraction of the spare room: 0, 0.5 or 1. It relies on the enum's
// row-by-row numbering: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 horizontally and 5 / 3 = 1 gives
// 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int alignment = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(alignment % 3) * 0.5F : static_cast<float>(alignment / 3) * 0.5F;
}

// Puts the aligned share of the spare room in front of the content. With a width of 200, 10 of
// padding on each side and 100 required, the surplus is 80, so centred content starts at 10 + 40 =
// 50. Content that is too large makes the surplus negative: centred it then sticks out on both
// sides, left-aligned only at the far end.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float available = AxisValue(rectTransform()->rect().size(), axis);
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Vertical positions are measured from the top edge, so pos grows downwards although the y axis
// points up.
void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const {
    rect.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Moves the child but keeps its size. Both anchors go to the left or top edge, which makes
// sizeDelta the child's full size on this axis.
void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos) const {
    Vector2 anchorMin = rect.anchorMin();
    Vector2 anchorMax = rect.anchorMax();
    AxisValue(anchorMin, axis) = axis == 0 ? 0.0F : 1.0F;
    AxisValue(anchorMax, axis) = axis == 0 ? 0.0F : 1.0F;
    rect.setAnchorMin(anchorMin);
    rect.setAnchorMax(anchorMax);
    Vector2 anchored = rect.anchoredPosition();
    const float size = AxisValue(rect.sizeDelta(), axis);
    const float pivot = AxisValue(rect.pivot(), axis);
    // The anchored position refers to the pivot, so the pivot's distance from the edge is added.
    // The pivot counts from the bottom, hence 1 - pivot from the top, and y is negative below the
    // anchor: pos 10, size 40 and pivot 0.5 give x = 30 or y = -30.
    AxisValue(anchored, axis) = axis == 0 ? pos + size * pivot : -pos - size * (1.0F - pivot);
    rect.setAnchoredPosition(anchored);
}

// HorizontalOrVerticalLayoutGroup.

void HorizontalOrVerticalLayoutGroup::setSpacing(float spacing) {
    _spacing = spacing;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::setChildForceExpandWidth(bool value) {
    _forceExpandWidth = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::setChildForceExpandHeight(bool value) {
    _forceExpandHeight = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::setChildControlWidth(bool value) {
    _controlWidth = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::setChildControlHeight(bool value) {
    _controlHeight = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::setReverseArrangement(bool value) {
    _reverse = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with the size it has, as both minimum and
    // preferred, so it can neither shrink nor grow.
    if (!controlSize) {
        min = AxisValue(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0.0F;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // A weight of at least 1 gives the child a share of the surplus even if it asks for none. For
    // a child that is not controlled this widens only the cell around it.
    if (forceExpand) {
        flexible = Mathf::Max(flexible, 1.0F);
    }
}

// Totals the children's sizes for one axis. Along the group's direction they add up with spacing;
// across it the largest child decides. Without children the totals are just the padding.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool controlSize = axis == 0 ? _controlWidth : _controlHeight;
    const bool forceExpand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0F;
    // True when the axis runs across the group's direction: the width of a vertical group or the
    // height of a horizontal one.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min = 0.0F;
        float preferred = 0.0F;
        float flexible = 0.0F;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, including the last. Three children of 50 with
    // spacing 10 and padding 20 come to 20 + 180 - 10 = 190. An empty group added none, so nothing
    // may be taken off.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children on one axis from the totals CalcAlongAxis stored for that same axis, and
// from the rect's current size, which an enclosing group or a fitter may just have changed.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = AxisValue(rectTransform()->rect().size(), axis);
    const bool controlSize = axis == 0 ? _controlWidth : _controlHeight;
    const bool forceExpand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // Reversal changes only the order of placement; the totals do not depend on order and stay
    // valid.
    auto child = [&](int i) -> RectTransform& {
        return *children[static_cast<std::size_t>(_reverse ? count - 1 - i : i)];
    };

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform& rect = child(i);
            float min = 0.0F;
            float preferred = 0.0F;
            float flexible = 0.0F;
            GetChildSizes(rect, axis, controlSize, forceExpand, min, preferred, flexible);
            // Each child is fitted to the inner room by itself. With a size of 200 and padding of
            // 20, a child with preferred size 120 gets 120, or the full 180 if it is flexible. A
            // minimum of 190 is kept even though it overflows the padding.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.0F ? size : preferred);
            const float startOffset = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(rect, axis, startOffset, required);
            } else {
                // The child keeps its size and is aligned within its cell: a child of 100 in a
                // cell of 180, centred, moves by 40.
                const float offsetInCell = (required - AxisValue(rect.sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(rect, axis, startOffset + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0.0F;
    // Both values include padding and spacing, so the surplus is what remains once each child has
    // its preferred size.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0F) {
        // With no flexible child to take the surplus, the whole block is aligned instead.
        // GetStartOffset adds the padding itself, so it is taken out of the total here.
        if (GetTotalFlexibleSize(axis) == 0.0F) {
            pos =
                GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                         static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0.0F) {
            // The surplus per unit of flexible weight: 100 left over for weights 1 and 3 gives 25,
            // so the children grow by 25 and 75.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    // How far the children can grow from minimum to preferred size. Totals of 100 and 300 in a
    // size of 200 give 0.5, so each child gets half of its own difference. Below the total minimum
    // this stays 0 and the children overflow. Equal totals would divide by zero; they leave it at
    // 0, where minimum and preferred sizes coincide anyway.
    float minMaxLerp = 0.0F;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (int i = 0; i < count; ++i) {
        RectTransform& rect = child(i);
        float min = 0.0F;
        float preferred = 0.0F;
        float flexible = 0.0F;
        GetChildSizes(rect, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(rect, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - AxisValue(rect.sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(rect, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so children that are not controlled
        // still keep to their cells.
        pos += childSize + _spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
// Relies on the children collected in the horizontal calculation.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

// The base call must come first, since CalcAlongAxis walks the list it fills. The flag makes
// widths take the largest child and heights add up.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// GridLayoutGroup.

void GridLayoutGroup::setStartCorner(Corner corner) {
    _startCorner = corner;
    SetDirty();
}
void GridLayoutGroup::setStartAxis(Axis axis) {
    _startAxis = axis;
    SetDirty();
}
void GridLayoutGroup::setCellSize(const Vector2& size) {
    _cellSize = size;
    SetDirty();
}
void GridLayoutGroup::setSpacing(const Vector2& spacing) {
    _spacing = spacing;
    SetDirty();
}
void GridLayoutGroup::setConstraint(Constraint constraint) {
    _constraint = constraint;
    SetDirty();
}
void GridLayoutGroup::setConstraintCount(int count) {
    // The count is used as a divisor for rows and columns, so it must not reach zero.
    _constraintCount = Mathf::Max(1, count);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Rounds up so that a partly filled column counts: 7 children in 3 rows give 2.333 and so
        // 3 columns. The small subtraction keeps a quotient a hair above a whole number from
        // adding another.
        minColumns = preferredColumns =
            CeilToInt(static_cast<float>(count) / static_cast<float>(_constraintCount) - 0.001F);
    } else {
        // With no constraint the grid can shrink to one column but prefers a roughly square block:
        // 7 children prefer 3 columns.
        minColumns = 1;
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // Each column counts with a spacing and one is taken off, since n cells have n - 1 gaps: 3
    // columns of 100 with spacing 10 need 320 plus padding. The flexible size of -1 means the grid
    // has no say there.
    SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                          pad + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x, -1.0F,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(_constraintCount) - 0.001F);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // The row count depends on the width, which the horizontal set step has settled by now.
        // One spacing is added because the last cell needs none: a width of 350 without padding,
        // cells of 100 and spacing 10 give 360 / 110, so 3 columns.
        const float width = rectTransform()->rect().width;
        const int cellCountX = Mathf::Max(
            1, static_cast<int>(std::floor((width - static_cast<float>(padding().horizontal()) + _spacing.x + 0.001F) /
                                           (_cellSize.x + _spacing.x))));
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountX));
    }
    const float minSpace = static_cast<float>(padding().vertical()) +
                           (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1.0F, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// The horizontal step only sizes the cells and anchors them to the upper left. The vertical step
// places them on both axes, because the arrangement can depend on the height as well as the width.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        for (RectTransform* child : children) {
            child->setAnchorMin({0.0F, 1.0F});
            child->setAnchorMax({0.0F, 1.0F});
            child->setSizeDelta(_cellSize);
        }
        return;
    }
    const Vector2 size = rectTransform()->rect().size();
    int cellCountX = 1;
    int cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        if (count > cellCountX) {
            // Integer division rounded up: 7 children in 3 columns make 2 full rows and 1 more.
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // A cell step of zero or less has no meaningful fit count, so the line is treated as
        // unlimited and the division is avoided. The clamps below bring the count back to the
        // number of children.
        cellCountX =
            _cellSize.x + _spacing.x <= 0.0F
                ? INT_MAX
                : Mathf::Max(1, static_cast<int>(std::floor(
                                    (size.x - static_cast<float>(padding().horizontal()) + _spacing.x + 0.001F) /
                                    (_cellSize.x + _spacing.x))));
        cellCountY = _cellSize.y + _spacing.y <= 0.0F
                         ? INT_MAX
                         : Mathf::Max(1, static_cast<int>(std::floor(
                                             (size.y - static_cast<float>(padding().vertical()) + _spacing.y + 0.001F) /
                                             (_cellSize.y + _spacing.y))));
    }
    // Relies on the corner numbering: the remainder tells right from left, the quotient lower from
    // upper. LowerLeft is 2 and gives 0 and 1.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Narrows the counts to the cells in use, so that alignment works on the filled block and
        // not on all that would fit. With 5 children and room for 4 columns by 6 rows, the block
        // is 4 by 2. The lower bound of 1 keeps the block size valid for an empty group.
        actualX = Mathf::Clamp(cellCountX, 1, Mathf::Max(count, 1));
        actualY = Mathf::Clamp(
            cellCountY, 1, Mathf::Max(CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)), 1));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = Mathf::Clamp(cellCountY, 1, Mathf::Max(count, 1));
        actualX = Mathf::Clamp(
            cellCountX, 1, Mathf::Max(CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)), 1));
    }
    const Vector2 required{static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                           static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // The index runs along the start axis first: with 4 cells per row, child 5 lands in column
        // 1 of row 1.
        int x = _startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int y = _startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        // Mirrors the column inside the block, so filling starts at the right: in 4 columns,
        // column 1 becomes 2.
        if (cornerX == 1) {
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

// ContentSizeFitter.

void ContentSizeFitter::setHorizontalFit(FitMode mode) {
    _horizontal = mode;
    SetDirty();
}
void ContentSizeFitter::setVerticalFit(FitMode mode) {
    _vertical = mode;
    SetDirty();
}
void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
}
// Reads the sizes reported by the layout elements on its own object, such as a group's totals, so
// they must be calculated for this axis first. An unconstrained axis keeps its size.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rect = rectTransform();
    const FitMode mode = axis == 0 ? _horizontal : _vertical;
    if (!rect || mode == FitMode::Unconstrained) {
        return;
    }
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// AspectRatioFitter.

void AspectRatioFitter::setAspectMode(AspectMode mode) {
    _mode = mode;
    SetDirty();
}

void AspectRatioFitter::setAspectRatio(float ratio) {
    // Written as a negated comparison so that NaN is refused too. A refused value keeps the old
    // ratio and marks nothing dirty, and UpdateRect can divide by the ratio without meeting zero.
    if (!(ratio > 0.0F) || !std::isfinite(ratio)) {
        Log::Error("AspectRatioFitter.aspectRatio: " + std::to_string(ratio) + " is not a positive ratio");
        return;
    }
    _ratio = ratio;
    SetDirty();
}

void AspectRatioFitter::SetLayoutHorizontal() {
    UpdateRect();
}

// Can be called outside a rebuild, so it checks for itself that the component is enabled.
void AspectRatioFitter::UpdateRect() {
    RectTransform* rect = rectTransform();
    if (!rect || !isActiveAndEnabled()) {
        return;
    }
    switch (_mode) {
    case AspectMode::None:
        return;
    case AspectMode::WidthControlsHeight:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width / _ratio);
        return;
    case AspectMode::HeightControlsWidth:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height * _ratio);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const Vector2 parentSize = rect->parentRect().size();
        Vector2 size = parentSize;
        // True when a rect of the parent's full height is narrower than the parent. For a parent
        // of 200 by 100 and ratio 1 it is true: FitInParent then keeps the height and gives 100 by
        // 100, while EnvelopeParent keeps the width and gives 200 by 200.
        const bool fitsByWidth = parentSize.y * _ratio < parentSize.x;
        if (fitsByWidth != (_mode == AspectMode::FitInParent)) {
            size.y = size.x / _ratio;
        } else {
            size.x = size.y * _ratio;
        }
        // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
        // size: 100 by 100 in 200 by 100 is stored as (-100, 0).
        rect->setAnchorMin(Vector2::zero);
        rect->setAnchorMax(Vector2::one);
        rect->setAnchoredPosition(Vector2::zero);
        rect->setSizeDelta(size - parentSize);
        return;
    }
    }
}

// Mixes in the parent's size, because the two parent modes depend on it and a change there may
// leave the rect's own size as it was. Multiplying only the width makes swapped width and height
// hash differently in general.
std::size_t AspectRatioFitter::LayoutSignature() const {
    std::size_t hash = LayoutControllerBehaviour::LayoutSignature();
    if (const RectTransform* rect = rectTransform()) {
        const Rect parent = rect->parentRect();
        hash ^= std::hash<float>()(parent.width) * 31U + std::hash<float>()(parent.height);
    }
    return hash;
}

} // namespace Engine
