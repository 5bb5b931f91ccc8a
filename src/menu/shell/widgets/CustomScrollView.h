#pragma once

#include "core/util/CommonExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace VT {

struct CustomScrollViewNullContext {};

// One cell of a carousel: told its normalised place across the view and the data element it shows.
template <class TData, class TContext = CustomScrollViewNullContext>
class CustomScrollViewCell : public Engine::MonoBehaviour {
public:
    int DataIndex = 0;

    virtual void SetContext(TContext /*context*/) {}
    virtual void UpdateContent(const TData& /*data*/) {}
    // 0 at the start edge of the view, 1 at the end edge.
    virtual void UpdatePosition(float /*position*/) {}
    virtual void SetVisible(bool visible) { gameObject().SetActive(visible); }
};

namespace Detail {
// The remainder keeps the dividend's sign, so -1 maps to length - 1 and length maps to 0.
inline int GetLoopIndex(int index, int length) {
    if (index < 0) {
        return (length - 1) + (index + 1) % length;
    }
    if (index > length - 1) {
        return index % length;
    }
    return index;
}
} // namespace Detail

// A carousel of a few pooled cells laid over a position in items: the item with data index i sits at
// the place (i - position) x cellInterval + cellOffset, and places 0 to 1 are on screen. Cells are made
// from the template on demand, reused in a ring and never destroyed.
template <class TData, class TContext = CustomScrollViewNullContext>
class CustomScrollView : public Engine::MonoBehaviour {
public:
    using Cell = CustomScrollViewCell<TData, TContext>;

    float cellInterval = 0.25F;
    float cellOffset = 0.5F;
    bool loop = false;
    Engine::Ref<Engine::GameObject> cellBase;
    Engine::Ref<Engine::Transform> cellContainer;

    void SetContext(TContext context) {
        _context = context;
        for (Cell* cell : _cells) {
            cell->SetContext(_context);
        }
    }
    // Lays the cells out for a position in items.
    void UpdatePosition(float position) {
        _currentPosition = position;
        // A zero or negative interval has no slots to walk: nothing is laid out.
        if (cellInterval <= 0.0F) {
            return;
        }
        const float m = position - cellOffset / cellInterval;
        const float first = (std::ceil(m) - m) * cellInterval;
        const int start = static_cast<int>(std::ceil(m));
        int slots = 0;
        for (float x = first; x <= 1.0F; x += cellInterval) {
            ++slots;
        }
        while (static_cast<int>(_cells.size()) < slots) {
            CreateCell();
        }
        const int count = static_cast<int>(_cells.size());
        int k = 0;
        for (;; ++k) {
            const float x = first + static_cast<float>(k) * cellInterval;
            if (x > 1.0F) {
                break;
            }
            Cell& cell = *_cells[Detail::GetLoopIndex(start + k, count)];
            if (cell.gameObject().activeSelf()) {
                cell.UpdatePosition(x);
            }
            Bind(cell, start + k);
        }
        for (; k < count; ++k) {
            _cells[Detail::GetLoopIndex(start + k, count)]->SetVisible(false);
        }
    }
    void UpdateContents() { UpdatePosition(_currentPosition); }

    float currentPosition() const { return _currentPosition; }
    const std::vector<Cell*>& cells() const { return _cells; }
    const std::vector<TData>& cellData() const { return _cellData; }

protected:
    void setCellData(std::vector<TData> data) { _cellData = std::move(data); }

    // A settings change lays the view out again on the next frame.
    void LateUpdate() override {
        if (loop != _prevLoop || !CommonExtensions::Approximately(cellOffset, _prevCellOffset) ||
            !CommonExtensions::Approximately(cellInterval, _prevCellInterval)) {
            UpdatePosition(_currentPosition);
            _prevLoop = loop;
            _prevCellOffset = cellOffset;
            _prevCellInterval = cellInterval;
        }
    }

private:
    void Bind(Cell& cell, int index) {
        const int n = static_cast<int>(_cellData.size());
        if (loop && n > 0) {
            index = Detail::GetLoopIndex(index, n);
        }
        // Without data a looping view has nothing to bind: the cell stays hidden.
        if (index < 0 || index > n - 1) {
            cell.SetVisible(false);
            return;
        }
        cell.SetVisible(true);
        cell.DataIndex = index;
        cell.UpdateContent(_cellData[static_cast<std::size_t>(index)]);
    }
    void CreateCell() {
        Engine::GameObject& copy = *Engine::Object::Instantiate(*cellBase);
        copy.SetActive(true);
        Cell* cell = copy.GetComponent<Cell>();
        const Engine::Vector3 scale = copy.transform().localScale();
        auto* rect = dynamic_cast<Engine::RectTransform*>(&copy.transform());
        Engine::Vector2 size;
        Engine::Vector2 offsetMin;
        Engine::Vector2 offsetMax;
        if (rect) {
            size = rect->sizeDelta();
            offsetMin = rect->offsetMin();
            offsetMax = rect->offsetMax();
        }
        copy.transform().SetParent(cellContainer.Get(), false);
        copy.transform().setLocalScale(scale);
        if (rect) {
            rect->setSizeDelta(size);
            rect->setOffsetMin(offsetMin);
            rect->setOffsetMax(offsetMax);
        }
        cell->SetContext(_context);
        cell->SetVisible(false);
        _cells.push_back(cell);
    }

    float _currentPosition = 0.0F;
    std::vector<Cell*> _cells;
    TContext _context{};
    std::vector<TData> _cellData;
    float _prevCellInterval = 0.0F;
    float _prevCellOffset = 0.0F;
    bool _prevLoop = false;
};

} // namespace VT
