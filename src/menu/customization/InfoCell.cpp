/*
 * Fills and drives one cell of the information window: the item's texts, tints, buttons, pages and
 * model. InfoCellPresenter::SetData stores the item in the model, resets the pages and lets the
 * content handler build the tint row; a chosen tint then comes back as an event and refreshes the
 * views. UpdatePosition turns the model display on and off as the cell moves. The parts are joined
 * in the Construct methods, whose subscriptions are undone in OnDestroy, so the objects passed in
 * must still be alive then.
 */
#include "menu/customization/InfoCell.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <cstddef>

namespace VT::MainMenuClasses::Customization::Model {

// The item itself comes first and its tints follow. Without a helper the list has one entry, and
// without an item it is empty.
std::vector<SkinItem> InfoCellModel::GetBaseSkinWithTints() {
    std::vector<SkinItem> items;
    if (!_skinServerData) {
        return items;
    }
    items.push_back(_skinServerData);
    if (_customizationHelper) {
        for (SkinItem& tint : _customizationHelper->ListBaseItemTints(_skinServerData->GetId())) {
            items.push_back(std::move(tint));
        }
    }
    return items;
}

DataContainers::Customization::SkinRarity InfoCellModel::GetSkinRarity(const SkinItem& item) {
    return item ? item->GetRarity() : DataContainers::Customization::SkinRarity::Basic;
}

std::string InfoCellModel::GetSkinNameId(const SkinItem& item) {
    // The item, the registry and the metadata may each be absent; any gap leads to an empty id
    // instead of a null access.
    const auto meta = item && _registryDataAdapter ? _registryDataAdapter->GetSkinMetaData(item->GetId()) : nullptr;
    return meta ? meta->GetNameId() : std::string();
}

std::string InfoCellModel::GetSkinDescriptionId(const SkinItem& item) {
    const auto meta = item && _registryDataAdapter ? _registryDataAdapter->GetSkinMetaData(item->GetId()) : nullptr;
    return meta ? meta->GetDescriptionId() : std::string();
}

bool InfoCellModel::IsSkinInUse(const SkinItem& item) {
    // Compares ids, not objects, so two separate objects for the same skin count as the same one.
    // With no item or no used skin the answer is no.
    return item && _usedSkin && item->GetId() == _usedSkin->GetId();
}

bool InfoCellModel::IsSkinLocked(const SkinItem& item) {
    // Counts as locked only when the helper says so: with no item or no helper the result is
    // false, and the use button stays unblocked.
    return item && _customizationHelper && !_customizationHelper->IsItemUnlocked(item->GetId());
}

void InfoCellModel::UseSkin(const SkinItem& item) {
    if (item && _playerClientDataAdapter) {
        _playerClientDataAdapter->EquipSkin(*item);
    }
}

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::View {

void InfoCellView::Awake() {
    _animator = GetComponent<Engine::Animator>();
}

void InfoCellView::SetParent(Engine::Transform* parent) {
    ReparentKeepingRect(transform(), parent);
}

// Moves a cell under a new parent without altering its layout values. A transform that is not a
// RectTransform has no size or offsets to keep and is simply moved.
void ReparentKeepingRect(Engine::Transform& cell, Engine::Transform* parent) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&cell);
    if (!rect) {
        cell.SetParent(parent, false);
        return;
    }
    // Read before the move and written back after it, so whatever the change of parent does to
    // these values is undone.
    const Engine::Vector3 scale = rect->localScale();
    const Engine::Vector2 size = rect->sizeDelta();
    const Engine::Vector2 offsetMin = rect->offsetMin();
    const Engine::Vector2 offsetMax = rect->offsetMax();
    rect->SetParent(parent, false);
    rect->setLocalScale(scale);
    rect->setSizeDelta(size);
    rect->setOffsetMin(offsetMin);
    rect->setOffsetMax(offsetMax);
}

void InfoCellView::UpdatePosition(float position) {
    if (Engine::Animator* animator = _animator.Get()) {
        // Uses the animation as a scale and not as something that plays: the current state is set
        // to the given normalized time, so 0.5 shows the middle of the clip.
        animator->Play(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, -1, position);
        // Speed zero holds the pose, so the cell moves only when the next position arrives.
        animator->setSpeed(0.0F);
    }
}

void InfoCellView::Show() {
    gameObject().SetActive(true);
}

void InfoCellView::Hide() {
    gameObject().SetActive(false);
}

void InfoCellView::SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

void InfoCellPagesView::ShowPage(int index) {
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        if (Engine::CanvasGroup* page = _pages[i].Get()) {
            // An index that matches no page hides them all; with three pages, index 1 shows the
            // second and 3 shows none.
            const bool shown = static_cast<int>(i) == index;
            page->setAlpha(shown ? 1.0F : 0.0F);
            // Alpha alone would leave an invisible page able to take clicks meant for the one
            // shown, so input is switched together with it.
            page->setInteractable(shown);
            page->setBlocksRaycasts(shown);
        }
    }
}

void InfoWindowTabsView::SelectTintsTab() {
    if (Engine::Toggle* tab = _tintsTab.Get()) {
        tab->setIsOn(true);
    }
    // Raised directly, not left to the toggle, so listeners hear of the selection even when the
    // tab was already on or has no toggle.
    _onTintsTabSelected.Invoke();
}

void InfoWindowTabsView::SelectInfoTab() {
    if (Engine::Toggle* tab = _infoTab.Get()) {
        tab->setIsOn(true);
    }
    _onInfoTabSelected.Invoke();
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

void InfoCellPagesHandler::Start() {
    // The tabs are looked up among the parents, so the cell must already hang under the window
    // when Start runs; otherwise it stays without tabs.
    View::InfoWindowTabsView* tabs = GetComponentInParent<View::InfoWindowTabsView>(true);
    if (!tabs) {
        return;
    }
    _infoWindowTabsView = tabs;
    if (Tintable()) {
        tabs->OnTintsTabSelected().Subscribe({this, &InfoCellPagesHandler::TintsTabSelected});
    }
    tabs->OnInfoTabSelected().Subscribe({this, &InfoCellPagesHandler::InfoTabSelected});
    // Carries out a reset that was asked for before the tabs were known. It comes after the
    // subscriptions because ResetPages selects a tab, and that event has to reach the handlers
    // above.
    if (_needToReset) {
        _needToReset = false;
        ResetPages();
    }
}

void InfoCellPagesHandler::OnDestroy() {
    if (View::InfoWindowTabsView* tabs = _infoWindowTabsView.Get()) {
        tabs->OnTintsTabSelected().Unsubscribe({this, &InfoCellPagesHandler::TintsTabSelected});
        tabs->OnInfoTabSelected().Unsubscribe({this, &InfoCellPagesHandler::InfoTabSelected});
    }
}

void InfoCellPagesHandler::ResetPages() {
    View::InfoWindowTabsView* tabs = _infoWindowTabsView.Get();
    if (!tabs) {
        // The request is remembered, not lost: SetData can run before Start has found the tabs,
        // and Start then repeats the reset.
        _needToReset = true;
        return;
    }
    // An item with tints opens on the tints tab. Any other has that tab hidden and opens on the
    // info tab, so a tab left over from an earlier item never stays selected.
    if (Tintable()) {
        tabs->ShowTintsTab();
        tabs->ShowInfoTab();
        tabs->SelectTintsTab();
    } else {
        tabs->HideTintsTab();
        tabs->ShowInfoTab();
        tabs->SelectInfoTab();
    }
}

void InfoCellPagesHandler::ShowPage(int index) {
    if (_infoCellPagesView) {
        _infoCellPagesView->ShowPage(index);
    }
}

void InfoCellContentHandler::Construct(Model::IInfoCellModel& infoCellModel, View::ISkinInfoView& skinInfoView,
                                       View::ISkinButtonsView& skinButtonsView, View::ISkinModelView& skinModelView,
                                       ISkinFeatureListPresenter& skinFeatureListPresenter) {
    // Drops the subscriptions of an earlier Construct first, while the old pointers are still
    // held; otherwise the old views would keep calling this handler.
    Unsubscribe();
    _infoCellModel = &infoCellModel;
    _skinInfoView = &skinInfoView;
    _skinButtonsView = &skinButtonsView;
    _skinModelView = &skinModelView;
    _skinFeatureListPresenter = &skinFeatureListPresenter;
    // Taken from the same game object and allowed to be missing: a cell without a selector shows
    // just its own item.
    _skinTintSelector = GetComponent<ISkinTintSelector>();
    _skinButtonsView->OnUseButtonClicked().Subscribe({this, &InfoCellContentHandler::UseButtonClicked});
    if (_skinTintSelector) {
        _skinTintSelector->OnTintSelected().Subscribe({this, &InfoCellContentHandler::TintSelected});
    }
}

void InfoCellContentHandler::OnDestroy() {
    Unsubscribe();
}

void InfoCellContentHandler::Unsubscribe() {
    if (_skinButtonsView) {
        _skinButtonsView->OnUseButtonClicked().Unsubscribe({this, &InfoCellContentHandler::UseButtonClicked});
    }
    if (_skinTintSelector) {
        _skinTintSelector->OnTintSelected().Unsubscribe({this, &InfoCellContentHandler::TintSelected});
    }
    // Cleared so that a second call, such as the one from OnDestroy, finds nothing left to remove.
    _skinButtonsView = nullptr;
    _skinTintSelector = nullptr;
}

const SkinItem& InfoCellContentHandler::SelectedTint() const {
    // The method returns a reference, so the empty result must be an object that outlives the
    // call.
    static const SkinItem none;
    if (_skinTintSelector) {
        return _skinTintSelector->SelectedTint();
    }
    return _infoCellModel ? _infoCellModel->GetData() : none;
}

void InfoCellContentHandler::Show() {
    if (!_infoCellModel) {
        return;
    }
    if (!_skinTintSelector) {
        // With no tint row there is no event to wait for, so the views are filled directly from
        // the model's item.
        TintSelected(_infoCellModel->GetData());
        return;
    }
    std::vector<SkinItem> tints = _infoCellModel->GetBaseSkinWithTints();
    // The old row is removed before the new one is built, so tints of two items do not mix. The
    // item is then selected and the event raised last, because this branch relies on that event to
    // fill the views.
    _skinTintSelector->Dispose();
    _skinTintSelector->CreateTints(tints);
    _skinTintSelector->SelectTint(_infoCellModel->GetData());
    _skinTintSelector->RaiseTintSelected();
}

// Refreshes everything that depends on the chosen tint. An empty tint changes nothing, so the
// views keep what they showed before.
void InfoCellContentHandler::TintSelected(const SkinItem& tint) {
    if (!_infoCellModel || !tint) {
        return;
    }
    if (_skinInfoView) {
        const auto rarity = _infoCellModel->GetSkinRarity(tint);
        _skinInfoView->SetName(_infoCellModel->GetSkinNameId(tint));
        _skinInfoView->SetRarityBackground(rarity);
        _skinInfoView->SetRarityIcon(rarity);
        _skinInfoView->SetRarity(rarity);
        _skinInfoView->SetDescription(_infoCellModel->GetSkinDescriptionId(tint));
    }
    if (_skinFeatureListPresenter) {
        _skinFeatureListPresenter->SetData(tint);
    }
    if (_skinTintSelector && _infoCellModel->GetUsedSkin()) {
        _skinTintSelector->SetUsedTint(_infoCellModel->GetUsedSkin());
    }
    // A cell that is not activated skips the model. Nothing is lost by that, since Activate asks
    // for SelectedTint and shows whichever tint was chosen meanwhile.
    if (_skinModelView && _skinModelView->IsVisible() && _activated) {
        _skinModelView->SetSkin(tint);
        _skinModelView->Show();
    }
    if (!_skinButtonsView) {
        return;
    }
    // Three outcomes: a tint in use shows only the in-use button, an unlocked one an active use
    // button, and a locked one the use button blocked.
    if (_infoCellModel->IsSkinInUse(tint)) {
        _skinButtonsView->ShowInUseButton();
        _skinButtonsView->HideUseButton();
        return;
    }
    _skinButtonsView->ShowUseButton();
    _skinButtonsView->HideInUseButton();
    if (_infoCellModel->IsSkinLocked(tint)) {
        _skinButtonsView->BlockUseButton();
    } else {
        // Needed because the button is reused: after a locked tint it would otherwise stay blocked
        // for the next unlocked one.
        _skinButtonsView->UnblockUseButton();
    }
}

void InfoCellContentHandler::Activate() {
    if (_skinModelView) {
        _skinModelView->SetSkin(SelectedTint());
        _skinModelView->Show();
    }
    // Set even without a model view, so UpdatePosition does not call this again on every step
    // inside the range.
    _activated = true;
}

void InfoCellContentHandler::Deactivate() {
    if (_skinModelView) {
        _skinModelView->Hide();
    }
    _activated = false;
}

void InfoCellPresenter::Construct(Model::IInfoCellModel& infoCellModel, View::IInfoCellView& infoCellView,
                                  IInfoCellPagesHandler& infoCellPagesHandler,
                                  IInfoCellContentHandler& infoCellContentHandler) {
    _infoCellModel = &infoCellModel;
    _infoCellView = &infoCellView;
    _infoCellPagesHandler = &infoCellPagesHandler;
    _infoCellContentHandler = &infoCellContentHandler;
    _infoCellView->OnNextButtonClicked().Subscribe({this, &InfoCellPresenter::GoNext});
    _infoCellView->OnPreviousButtonClicked().Subscribe({this, &InfoCellPresenter::GoPrevious});
    _infoCellContentHandler->OnUse().Subscribe({this, &InfoCellPresenter::Used});
}

void InfoCellPresenter::OnDestroy() {
    // The pointers are null if Construct never ran, in which case there is nothing to undo.
    if (_infoCellView) {
        _infoCellView->OnNextButtonClicked().Unsubscribe({this, &InfoCellPresenter::GoNext});
        _infoCellView->OnPreviousButtonClicked().Unsubscribe({this, &InfoCellPresenter::GoPrevious});
    }
    if (_infoCellContentHandler) {
        _infoCellContentHandler->OnUse().Unsubscribe({this, &InfoCellPresenter::Used});
    }
}

void InfoCellPresenter::SetUsedSkin(const SkinItem& item) {
    if (_infoCellModel) {
        _infoCellModel->SetUsedSkin(item);
    }
}

// Hiding also deactivates the content, so the model goes away with the cell. Showing does not
// activate it again; the next UpdatePosition inside the borders does.
void InfoCellPresenter::SetVisible(bool visible) {
    _isVisible = visible;
    if (!_infoCellView) {
        return;
    }
    if (visible) {
        _infoCellView->Show();
    } else {
        _infoCellView->Hide();
        if (_infoCellContentHandler) {
            _infoCellContentHandler->Deactivate();
        }
    }
}

void InfoCellPresenter::SetFirst(bool first) {
    // The flag is stored as well as applied, so SetCanChangeCell(true) can bring back the right
    // arrows after both were hidden.
    _isFirst = first;
    if (_infoCellView) {
        first ? _infoCellView->HidePreviousButton() : _infoCellView->ShowPreviousButton();
    }
}

void InfoCellPresenter::SetLast(bool last) {
    _isLast = last;
    if (_infoCellView) {
        last ? _infoCellView->HideNextButton() : _infoCellView->ShowNextButton();
    }
}

void InfoCellPresenter::SetCanChangeCell(bool canChange) {
    _canChangeCell = canChange;
    if (canChange) {
        // Applies the stored flags again instead of showing both arrows, so the first cell still
        // has no previous arrow and the last no next arrow.
        SetFirst(_isFirst);
        SetLast(_isLast);
    } else if (_infoCellView) {
        _infoCellView->HidePreviousButton();
        _infoCellView->HideNextButton();
    }
}

const SkinItem& InfoCellPresenter::GetData() const {
    static const SkinItem none;
    return _infoCellModel ? _infoCellModel->GetData() : none;
}

void InfoCellPresenter::SetData(const SkinItem& item) {
    // Setting the same item again returns early, which keeps the tab and tint the player has
    // chosen.
    if (item == _previousData) {
        return;
    }
    // Remembered even when empty, while the model keeps its old item. Setting A, then nothing,
    // then A again therefore rebuilds the cell the second time.
    _previousData = item;
    if (!item || !_infoCellModel) {
        return;
    }
    // Must come before the calls below, because the content handler's Show reads the item from the
    // model.
    _infoCellModel->SetData(item);
    if (_infoCellPagesHandler) {
        _infoCellPagesHandler->ResetPages();
    }
    if (_infoCellContentHandler) {
        _infoCellContentHandler->Show();
    }
}

void InfoCellPresenter::SetParent(Engine::Transform* holder) {
    if (_infoCellView) {
        _infoCellView->SetParent(holder);
    }
}

void InfoCellPresenter::UpdatePosition(float position) {
    if (_infoCellView) {
        _infoCellView->UpdatePosition(position);
    }
    if (!_infoCellContentHandler) {
        return;
    }
    // Both borders are exclusive. With borders of 0.3 and 0.7, for example, 0.3 is still outside
    // and 0.31 is inside.
    const bool inside = _visibilityMinBorder < position && position < _visibilityMaxBorder;
    // Compared with the current state so that only a crossing acts: moving on from 0.31 to 0.5 in
    // that example does not set the model again.
    if (inside && !_infoCellContentHandler->Activated()) {
        _infoCellContentHandler->Activate();
    } else if (!inside && _infoCellContentHandler->Activated()) {
        _infoCellContentHandler->Deactivate();
    }
}

void InfoCellPresenter::Destroy() {
    // Destroys the whole game object with all its components, not just this presenter.
    Engine::Object::Destroy(&gameObject());
}

} // namespace VT::MainMenuClasses::Customization::Presenter
