/*
 * Decides which chest slot the hint arrow points at and counts how often the player followed it.
 * The presenter listens to the manager's chest events and to the end of the home screen's
 * animation, and on each of them works the target out afresh from the model and the panel. The
 * view turns a slot's presenter into an index, which selects the pointer target at the same
 * position. The stored count flows back through CanShow and ends the hints.
 */
#include "menu/chests/LootboxOpeningHelper.h"

#include "engine/core/GameObject.h"
#include "engine/resources/PlayerPrefs.h"
#include "menu/chests/ChestSlots.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"

namespace VT::MainMenu::Lootbox {

std::int32_t LootboxOpeningHelperDataHandler::GetShowCount() {
    // A missing key reads as 0, so a new player starts with no hints used up.
    return Engine::PlayerPrefs::GetInt(CountKey, 0);
}

void LootboxOpeningHelperDataHandler::AddShowCount() {
    Engine::PlayerPrefs::SetInt(CountKey, GetShowCount() + 1);
    // Saved at once, so that the new count does not depend on a later save.
    Engine::PlayerPrefs::Save();
}

bool LootboxOpeningHelperModel::CanShow() {
    // The limit is 3, so counts 0, 1 and 2 still allow the arrow and 3 ends it.
    return !_playerClientDataAdapter->HardTutorialIsActive() && _dataHandler->GetShowCount() < ShowLimit;
}

// The index is the slot's position in the panel's list, so _pointerTargetList has to keep the same
// order. Gives -1 for a null presenter, a missing panel or a presenter that is not in the list.
std::int32_t LootboxOpeningHelperView::IndexOf(const ILootboxPresenter* lootboxPresenter) const {
    if (!_lootboxPanelView || !lootboxPresenter) {
        return -1;
    }
    const auto& slots = _lootboxPanelView->GetChestPresenterList();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == lootboxPresenter) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Asks the pointer itself and not _currentTarget, which keeps its value after the arrow is hidden.
// Without a target the loop is never entered, so an empty entry in the list cannot match a null
// target.
std::int32_t LootboxOpeningHelperView::Shown() const {
    const LootboxHelperAnimatedPointerPresenter* pointer = _animatedPointerPresenter.Get();
    const PointerTarget* target = pointer ? pointer->Target() : nullptr;
    for (std::size_t i = 0; target && i < _pointerTargetList.size(); ++i) {
        if (_pointerTargetList[i].Get() == target) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void LootboxOpeningHelperView::SetArrow(ILootboxPresenter* lootboxPresenter) {
    // Remembered before the range check, because IsArrowing goes by this index and not by what the
    // pointer does.
    _currentTarget = IndexOf(lootboxPresenter);
    if (_currentTarget < 0 || static_cast<std::size_t>(_currentTarget) >= _pointerTargetList.size()) {
        return;
    }
    LootboxHelperAnimatedPointerPresenter* pointer = _animatedPointerPresenter.Get();
    PointerTarget* target = _pointerTargetList[static_cast<std::size_t>(_currentTarget)].Get();
    if (pointer && target) {
        pointer->Prepare(*target);
        pointer->PointAt(*target);
    }
}

bool LootboxOpeningHelperView::IsArrowing(const ILootboxPresenter* lootboxPresenter) const {
    return lootboxPresenter && IndexOf(lootboxPresenter) == _currentTarget;
}

// The last target is kept, so that a chest opened from the slot last pointed at still counts.
void LootboxOpeningHelperView::HideArrow() {
    if (LootboxHelperAnimatedPointerPresenter* pointer = _animatedPointerPresenter.Get()) {
        pointer->StopPointing();
    }
}

void LootboxOpeningHelperPresenter::Construct(ILootboxManagerModel& manager, ILootboxOpeningHelperModel& model,
                                              ILootboxPanelPresenter& panel, ILootboxOpeningHelperView& view,
                                              Engine::Event<void()>* homeShowAnimationComplete, Engine::Object* home) {
    _lootboxManagerModel = &manager;
    // The interface is no Engine::Object, so the cast finds the object behind it. OnDestroy tests
    // this reference before it touches the manager's events.
    _managerObject = dynamic_cast<Engine::Object*>(&manager);
    _homeObject = home;
    _model = &model;
    _panel = &panel;
    _view = &view;
    _homeShowAnimationComplete = homeShowAnimationComplete;
    // Subscribed after the members above are set, because the handlers lead to Process, which uses
    // the model, panel and view without null checks.
    manager.OnLootboxAdded().Subscribe({this, &LootboxOpeningHelperPresenter::ChestChanged});
    manager.OnLootboxUnlocked().Subscribe({this, &LootboxOpeningHelperPresenter::ChestChanged});
    manager.OnLootboxAcquired().Subscribe({this, &LootboxOpeningHelperPresenter::ChestChanged});
    manager.OnLootboxRemoved().Subscribe({this, &LootboxOpeningHelperPresenter::LootboxRemovedHandler});
    if (_homeShowAnimationComplete) {
        _homeShowAnimationComplete->Subscribe({this, &LootboxOpeningHelperPresenter::Process});
    }
}

void LootboxOpeningHelperPresenter::OnDestroy() {
    // Mirrors Construct: each subscription made there needs its counterpart here, with the same
    // object and method.
    if (ILootboxManagerModel* manager = _lootboxManagerModel; manager && _managerObject.Get()) {
        manager->OnLootboxAdded().Unsubscribe({this, &LootboxOpeningHelperPresenter::ChestChanged});
        manager->OnLootboxUnlocked().Unsubscribe({this, &LootboxOpeningHelperPresenter::ChestChanged});
        manager->OnLootboxAcquired().Unsubscribe({this, &LootboxOpeningHelperPresenter::ChestChanged});
        manager->OnLootboxRemoved().Unsubscribe({this, &LootboxOpeningHelperPresenter::LootboxRemovedHandler});
    }
    if (_homeShowAnimationComplete && _homeObject.Get()) {
        _homeShowAnimationComplete->Unsubscribe({this, &LootboxOpeningHelperPresenter::Process});
    }
}

// Can run at any time and as often as needed, since it keeps no state of its own. The order is the
// priority: a ready chest wins over a waiting one, and the arrow is hidden when neither applies.
void LootboxOpeningHelperPresenter::Process() {
    if (!_model->CanShow()) {
        _view->HideArrow();
        return;
    }
    if (ILootboxPresenter* ready = _panel->FindOpenedChest()) {
        _view->SetArrow(ready);
        return;
    }
    ILootboxPresenter* waiting = _panel->FindNotAcquiringChest();
    if (waiting && !_lootboxManagerModel->CheckLootboxOpen()) {
        _view->SetArrow(waiting);
        return;
    }
    _view->HideArrow();
}

void LootboxOpeningHelperPresenter::LootboxRemovedHandler(ChestPtr chest) {
    ILootboxPresenter* slot = chest ? _panel->GetTome(chest->ChestIndex) : nullptr;
    // Asked before Process, which may move the arrow to another slot and so change the answer. The
    // count also has to rise first: at the third opening it goes from 2 to 3, and Process then
    // hides the arrow.
    if (slot && _view->IsArrowing(slot)) {
        _model->IncrementShowCount();
    }
    Process();
}

} // namespace VT::MainMenu::Lootbox
