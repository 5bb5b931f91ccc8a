#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace VT {

// A grid of equal cells whose alignment applies line by line: an incomplete last row (or column) is
// aligned by itself, e.g. centred under the full rows. Either axis may report no minimum or preferred
// size, so that a parent layout sizes the grid freely.
class AlignedGridLayoutGroup : public Engine::LayoutGroup {
public:
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return m_StartCorner; }
    void setStartCorner(Corner value) { Set(m_StartCorner, value); }
    Axis startAxis() const { return m_StartAxis; }
    void setStartAxis(Axis value) { Set(m_StartAxis, value); }
    Engine::Vector2 cellSize() const { return m_CellSize; }
    void setCellSize(const Engine::Vector2& value) { Set(m_CellSize, value); }
    Engine::Vector2 spacing() const { return m_Spacing; }
    void setSpacing(const Engine::Vector2& value) { Set(m_Spacing, value); }
    Constraint constraint() const { return m_Constraint; }
    void setConstraint(Constraint value) { Set(m_Constraint, value); }
    int constraintCount() const { return m_ConstraintCount; }
    // At least 1.
    void setConstraintCount(int value) { Set(m_ConstraintCount, value < 1 ? 1 : value); }
    bool isScalableHorizontal() const { return m_IsScalableHorizontal; }
    void setIsScalableHorizontal(bool value) { Set(m_IsScalableHorizontal, value); }
    bool isScalableVertical() const { return m_IsScalableVertical; }
    void setIsScalableVertical(bool value) { Set(m_IsScalableVertical, value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    template <class T> void Set(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            SetDirty();
        }
    }
    int FlexibleCount(int axis) const;

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Engine::Vector2 m_CellSize{100.0F, 100.0F};
    Engine::Vector2 m_Spacing;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
    bool m_IsScalableHorizontal = false;
    bool m_IsScalableVertical = false;
};

// Recomputes the grid's cell size every frame so that the chosen number of columns and/or rows exactly
// fills the grid's rectangle.
class ScalableGridCellSize : public Engine::MonoBehaviour {
public:
    bool ShouldMatchHorizontal = false;
    bool ShouldMatchVertical = false;
    bool ShouldMatchConstraint = false;

    Engine::Vector2 appliedCellSize() const { return _cellSize; }

protected:
    void Update() override;

private:
    Engine::Vector2 _cellSize;
    Engine::Ref<AlignedGridLayoutGroup> _grid;
};

} // namespace VT
