#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Layout.h"

#include <vector>

namespace Engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Where children sit in the space a group has left: upper row 0-2, middle row 3-5, lower row 6-8; left,
// centre, right within a row.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// The base of groups that lay out their children: the children are the active rect transforms below it
// that do not ignore layout. Derived groups compute their sizes in the CalculateLayoutInput steps (calling
// the base first, which collects the children) and place the children in the SetLayout steps.
class LayoutGroup : public LayoutControllerBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return _padding; }
    void setPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return _childAlignment; }
    void setChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return _totalMin.x; }
    float preferredWidth() const override { return _totalPreferred.x; }
    float flexibleWidth() const override { return _totalFlexible.x; }
    float minHeight() const override { return _totalMin.y; }
    float preferredHeight() const override { return _totalPreferred.y; }
    float flexibleHeight() const override { return _totalFlexible.y; }
    int layoutPriority() const override { return 0; }

protected:
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    float GetTotalMinSize(int axis) const { return axis == 0 ? _totalMin.x : _totalMin.y; }
    float GetTotalPreferredSize(int axis) const { return axis == 0 ? _totalPreferred.x : _totalPreferred.y; }
    float GetTotalFlexibleSize(int axis) const { return axis == 0 ? _totalFlexible.x : _totalFlexible.y; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where the children start along the axis when they need this much room (padding excluded).
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Drives the child: anchored to the upper-left, at pos from that edge, with the size (or its own).
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform& rect, int axis, float pos) const;

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _rectChildren;
    Vector2 _totalMin;
    Vector2 _totalPreferred;
    Vector2 _totalFlexible;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void setSpacing(float spacing);
    bool childForceExpandWidth() const { return _forceExpandWidth; }
    void setChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return _forceExpandHeight; }
    void setChildForceExpandHeight(bool value);
    bool childControlWidth() const { return _controlWidth; }
    void setChildControlWidth(bool value);
    bool childControlHeight() const { return _controlHeight; }
    void setChildControlHeight(bool value);
    bool reverseArrangement() const { return _reverse; }
    void setReverseArrangement(bool value);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0.0F;
    bool _forceExpandWidth = true;
    bool _forceExpandHeight = true;
    bool _controlWidth = true;
    bool _controlHeight = true;
    bool _reverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Equal cells filling rows (or columns) from a start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return _startCorner; }
    void setStartCorner(Corner corner);
    Axis startAxis() const { return _startAxis; }
    void setStartAxis(Axis axis);
    Vector2 cellSize() const { return _cellSize; }
    void setCellSize(const Vector2& size);
    Vector2 spacing() const { return _spacing; }
    void setSpacing(const Vector2& spacing);
    Constraint constraint() const { return _constraint; }
    void setConstraint(Constraint constraint);
    int constraintCount() const { return _constraintCount; }
    // At least 1.
    void setConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);

    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Vector2 _cellSize{100.0F, 100.0F};
    Vector2 _spacing;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

// Sizes its own rect to the minimum or preferred size of its content.
class ContentSizeFitter : public LayoutControllerBehaviour, public ILayoutSelfController {
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return _horizontal; }
    void setHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return _vertical; }
    void setVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis);

    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

// Keeps its rect at a width-to-height ratio.
class AspectRatioFitter : public LayoutControllerBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode : int {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    AspectMode aspectMode() const { return _mode; }
    void setAspectMode(AspectMode mode);
    float aspectRatio() const { return _ratio; }
    // Non-positive ratios are refused (logged).
    void setAspectRatio(float ratio);

    // The rebuild applies the ratio in its horizontal step.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}
    // Applies the ratio now.
    void UpdateRect();

protected:
    std::size_t LayoutSignature() const override;

private:
    AspectMode _mode = AspectMode::None;
    float _ratio = 1.0F;
};

} // namespace Engine
