#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/widgets/IScrollPositionController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace VT {

// A recycled cell of a scroll list presenter.
template <class T> class ICellPresenter {
public:
    virtual ~ICellPresenter() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsFirst() const = 0;
    virtual void SetFirst(bool first) = 0;
    virtual bool IsLast() const = 0;
    virtual void SetLast(bool last) = 0;
    virtual bool CanChangeCell() const = 0;
    virtual void SetCanChangeCell(bool canChange) = 0;
    virtual const T& GetData() const = 0;
    virtual void SetData(const T& item) = 0;
    virtual void SetParent(Engine::Transform* holder) = 0;
    // The cell's place along the viewport, 0 to 1.
    virtual void UpdatePosition(float position) = 0;
    virtual void Destroy() = 0;
};

template <class T> class IScrollController {
public:
    virtual ~IScrollController() = default;
    virtual bool CanScroll() const = 0;
    virtual void SetCanScroll(bool canScroll) = 0;
    virtual Engine::Event<void(ICellPresenter<T>*)>& OnItemSelected() = 0;
    virtual void SetData(std::vector<T> data) = 0;
    virtual void ResetScroll() = 0;
    virtual void ScrollTo(const T& item, float duration) = 0;
    virtual void ScrollToNext() = 0;
    virtual void ScrollToPrevious() = 0;
};

// Shows a data list through a small pool of recycled cells placed along the position a position controller
// reports (in items), optionally looping; the controller's selections become the selected cell. The pool
// grows to the most visible slots seen and shrinks only through RemoveCells.
template <class T>
class ScrollController : public Engine::MonoBehaviour, public IScrollController<T>, public Engine::IInjectable {
    VT_INJECTABLE(ScrollController);

public:
    bool _loop = false;
    float _cellOffset = 0.0F;
    // The distance between two cells in the viewport's 0 to 1 range.
    float _cellInterval = 0.25F;
    float _scrollSpeed = 0.1F;

    // Follows the controller's positions and selections until destroyed.
    void Construct(IScrollPositionController& controller) {
        Unsubscribe();
        _scrollPositionController = &controller;
        controller.AddOnPositionChanged(_positionListener);
        controller.AddOnItemSelected(_selectionListener);
    }

    bool CanScroll() const override { return _canScroll; }
    void SetCanScroll(bool canScroll) override { _canScroll = canScroll; }
    Engine::Event<void(ICellPresenter<T>*)>& OnItemSelected() override { return _onItemSelected; }

    void SetData(std::vector<T> data) override {
        _data = std::move(data);
        _updated = false;
        if (_scrollPositionController) {
            _scrollPositionController->SetItemCount(static_cast<int>(_data.size()));
        }
        _currentPosition = 0.0F;
    }
    void ResetScroll() override { ScrollToIndex(0, 0.0F); }
    void ScrollTo(const T& item, float duration) override {
        const auto found = std::find(_data.begin(), _data.end(), item);
        ScrollToIndex(found == _data.end() ? -1 : static_cast<int>(found - _data.begin()), duration);
    }
    void ScrollToNext() override { ScrollToIndex(_selectedItemIndex + 1, _scrollSpeed); }
    void ScrollToPrevious() override { ScrollToIndex(_selectedItemIndex - 1, _scrollSpeed); }

    const std::vector<ICellPresenter<T>*>& cells() const { return _cells; }
    int selectedItemIndex() const { return _selectedItemIndex; }
    float currentPosition() const { return _currentPosition; }

    // The position controller's report, in items.
    void OnPositionChanged(float position) {
        if (!_updated) {
            _updated = true;
            return;
        }
        _currentPosition = position;
        if (_cellInterval <= 0.0F) {
            return;
        }
        const float shifted = position - _cellOffset / _cellInterval;
        const int first = static_cast<int>(std::ceil(shifted));
        const float place = (static_cast<float>(first) - shifted) * _cellInterval;
        std::size_t used = 0;
        if (place <= 1.0F) {
            std::size_t slots = 0;
            while (place + static_cast<float>(slots) * _cellInterval <= 1.0F) {
                ++slots;
            }
            while (_cells.size() < slots) {
                ICellPresenter<T>* cell = CreateCell();
                cell->SetParent(GetCellHolder());
                cell->SetVisible(false);
                _cells.push_back(cell);
            }
            for (; used < slots; ++used) {
                ICellPresenter<T>& cell = *_cells[LoopIndex(first + static_cast<int>(used), _cells.size())];
                Refresh(cell, first + static_cast<int>(used));
                if (cell.IsVisible()) {
                    cell.UpdatePosition(place + static_cast<float>(used) * _cellInterval);
                }
            }
        }
        // The slots laid out above took the looped indices of first .. first + used - 1.
        std::vector<bool> taken(_cells.size(), false);
        for (std::size_t k = 0; k < used; ++k) {
            taken[LoopIndex(first + static_cast<int>(k), _cells.size())] = true;
        }
        for (std::size_t i = 0; i < _cells.size(); ++i) {
            if (!taken[i]) {
                _cells[i]->SetVisible(false);
            }
        }
    }
    void OnPositionItemSelected(int index) {
        if (index == _selectedItemIndex) {
            return;
        }
        _selectedItemIndex = index;
        if (!_cells.empty()) {
            _onItemSelected.Invoke(_cells[LoopIndex(index, _cells.size())]);
        }
    }

protected:
    void OnDestroy() override { Unsubscribe(); }
    virtual ICellPresenter<T>* CreateCell() = 0;
    virtual Engine::Transform* GetCellHolder() = 0;
    // Puts another pool in place; the caller keeps the one it replaces.
    void SetCells(std::vector<ICellPresenter<T>*> cells) { _cells = std::move(cells); }
    // The next selection the position controller reports is announced even when it names the same index.
    void ForgetSelection() { _selectedItemIndex = -1; }
    void RemoveCells() {
        for (ICellPresenter<T>* cell : _cells) {
            cell->Destroy();
        }
        _cells.clear();
    }

private:
    void Unsubscribe() {
        if (_scrollPositionController) {
            _scrollPositionController->RemoveOnPositionChanged(_positionListener);
            _scrollPositionController->RemoveOnItemSelected(_selectionListener);
            _scrollPositionController = nullptr;
        }
    }
    static std::size_t LoopIndex(int index, std::size_t length) {
        const auto n = static_cast<int>(length);
        return static_cast<std::size_t>(n > 0 ? ((index % n) + n) % n : index);
    }
    void Refresh(ICellPresenter<T>& cell, int index) {
        const auto count = static_cast<int>(_data.size());
        if (_loop && count > 0) {
            index = static_cast<int>(LoopIndex(index, _data.size()));
        }
        // A looping list without data has nothing to show either.
        if (index < 0 || index >= count) {
            cell.SetVisible(false);
            return;
        }
        cell.SetVisible(true);
        cell.SetFirst(index == 0);
        cell.SetLast(index == count - 1);
        cell.SetCanChangeCell(_canScroll);
        cell.SetData(_data[static_cast<std::size_t>(index)]);
    }
    void ScrollToIndex(int index, float duration) {
        if (_scrollPositionController) {
            _scrollPositionController->ScrollTo(index, duration);
        }
    }

    IScrollPositionController* _scrollPositionController = nullptr;
    std::vector<ICellPresenter<T>*> _cells;
    std::vector<T> _data;
    float _currentPosition = 0.0F;
    int _selectedItemIndex = -1;
    bool _updated = false;
    bool _canScroll = false;
    Engine::Event<void(ICellPresenter<T>*)> _onItemSelected;
    Engine::Delegate<void(float)> _positionListener{this, &ScrollController::OnPositionChanged};
    Engine::Delegate<void(int)> _selectionListener{this, &ScrollController::OnPositionItemSelected};
};

// Binds the position controller to the one on the object being injected (the scroll controller's own).
class ScrollableWindowInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT
