#pragma once

// What the friend unit's windows and lists share: windows that stay live while hidden, so their lists keep
// current behind them, and recycled lists whose rows the unit's container makes from a row template.

#include "engine/core/MonoBehaviour.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/RecycledListView.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <string>

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu::Friend {

// Shows or hides a live window: its touches follow it, its animator plays, and it enters or leaves the menu's
// window stack (once), so the back key closes whichever is on top.
void ShowLiveWindow(Shell::IRegisteringWindow& window, Shell::IWindowAnimator* animator, bool shown, bool isPopup);

// A live window's face: its animator, found on its object as it wakes, shows and hides it with ShowLiveWindow;
// the back key may close it.
class LiveWindowView : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    bool CanBeHided() const override { return true; }

protected:
    explicit LiveWindowView(bool isPopup) : _isPopup(isPopup) {}
    void Awake() override;
    void ShowLive(bool shown) { ShowLiveWindow(*this, _windowAnimator, shown, _isPopup); }

private:
    Shell::IWindowAnimator* _windowAnimator = nullptr;
    bool _isPopup;
};

// A row of the template, injected by the container; an empty row without a container or template.
Engine::GameObject& MakeTemplateRow(Engine::DiContainer* container, const std::string& rowTemplate,
                                    Engine::RectTransform& content);

// A vertical recycled list whose rows the container makes from `_rowTemplate`; binding a row raises its
// presenter (found on the row) with the index, and the end of a drag gives the vertical position.
template <class RowPresenter> class TemplateRowsView : public Engine::RecycledListView, public Engine::IInjectable {
    VT_INJECTABLE(TemplateRowsView);

public:
    std::string _rowTemplate;

    void Construct(Engine::DiContainer& container) {
        _container = &container;
        setRowFactory([this](Engine::RectTransform& content) -> Engine::GameObject& {
            return MakeTemplateRow(_container, _rowTemplate, content);
        });
    }

protected:
    Engine::Event<void(RowPresenter&, int)>& RowReloaded() { return _rowReloaded; }
    Engine::Event<void(float)>& DragEnded() { return _dragEnded; }
    // Makes the rows once; the list starts empty.
    void PrepareRows() {
        if (!_initialized && RecycledListView::Init()) {
            _initialized = true;
        }
        SetRowCount(0);
    }

    void Awake() override {
        _scrollRectEx = GetComponent<ScrollRectEx>();
        if (ScrollRectEx* scroll = _scrollRectEx.Get()) {
            scroll->EndDrag += {this, &TemplateRowsView::EndDrag};
        }
    }
    void OnDestroy() override {
        if (ScrollRectEx* scroll = _scrollRectEx.Get()) {
            scroll->EndDrag -= {this, &TemplateRowsView::EndDrag};
        }
    }
    void OnBindRow(Engine::GameObject& row, int index) override {
        RecycledListView::OnBindRow(row, index);
        if (auto* presenter = row.GetComponent<RowPresenter>()) {
            _rowReloaded.Invoke(*presenter, index);
        }
    }

private:
    void EndDrag(Engine::PointerEventData&) {
        const ScrollRectEx* scroll = _scrollRectEx.Get();
        _dragEnded.Invoke(scroll ? scroll->verticalNormalizedPosition() : 1.0F);
    }

    Engine::DiContainer* _container = nullptr;
    Engine::Ref<ScrollRectEx> _scrollRectEx;
    bool _initialized = false;
    Engine::Event<void(RowPresenter&, int)> _rowReloaded;
    Engine::Event<void(float)> _dragEnded;
};

} // namespace VT::MainMenu::Friend
