/*
 * Puts one cell together from small components that share a scene object and reach one another
 * through interfaces handed to their Construct methods. The model holds the shown item and the
 * used item; the cell view handles the neighbour buttons and the movement along the row, while the
 * pages handler picks a page when the window's tabs change. The content handler turns the chosen
 * tint into texts, features and a model, and raises its use event with that tint. The cell
 * presenter is the outer face: the scroll controller drives it through ICellPresenter and the
 * window listens to its three events. Construct has to run before the other methods, because the
 * pointers it fills start out null.
 */
#pragma once

// One page of the item information window's row: an owned item with its tints, texts, features and model,
// a use button with an in-use mark, and buttons to the neighbouring pages. The window's scroll controller
// places and refills the cells; the tabs above the row switch every cell's pages.

#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/ISkinTintSelector.h"
#include "menu/customization/ItemPresentationViews.h"
#include "menu/customization/SkinCardParts.h"
#include "menu/customization/SkinCardViews.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/shell/widgets/ScrollController.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class Toggle;
class Transform;
} // namespace Engine

namespace VT::MainMenuClasses::Customization::Model {

class IInfoCellModel {
public:
    virtual ~IInfoCellModel() = default;
    virtual const SkinItem& GetData() const = 0;
    virtual void SetData(const SkinItem& item) = 0;
    // The item first, then its tints in registry order.
    virtual std::vector<SkinItem> GetBaseSkinWithTints() = 0;
    virtual DataContainers::Customization::SkinRarity GetSkinRarity(const SkinItem& item) = 0;
    // Empty without a meta record.
    virtual std::string GetSkinNameId(const SkinItem& item) = 0;
    virtual std::string GetSkinDescriptionId(const SkinItem& item) = 0;
    virtual const SkinItem& GetUsedSkin() const = 0;
    virtual void SetUsedSkin(const SkinItem& item) = 0;
    virtual bool IsSkinInUse(const SkinItem& item) = 0;
    virtual bool IsSkinLocked(const SkinItem& item) = 0;
    virtual void UseSkin(const SkinItem& item) = 0;
};

// Keeps two items side by side: the one this cell shows and the one in use, which may be a tint of
// the first or something unrelated. The calls that answer questions about an item take it as an
// argument, so they can be asked about a tint as well as about the stored item.
class InfoCellModel : public Engine::MonoBehaviour, public IInfoCellModel, public Engine::IInjectable {
    VT_INJECTABLE(InfoCellModel);

public:
    // Takes references, so no dependency can be left out of the call, and stores their addresses
    // without owning them; the three objects have to outlive this component.
    void Construct(VT::Customization::ICustomizationHelper& customizationHelper,
                   IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter) {
        _customizationHelper = &customizationHelper;
        _playerClientDataAdapter = &playerClientDataAdapter;
        _registryDataAdapter = &registryDataAdapter;
    }
    // Hands out a reference to the member, so a later SetData changes what the caller reads; copy
    // the item if it has to survive that.
    const SkinItem& GetData() const override { return _skinServerData; }
    void SetData(const SkinItem& item) override { _skinServerData = item; }
    std::vector<SkinItem> GetBaseSkinWithTints() override;
    DataContainers::Customization::SkinRarity GetSkinRarity(const SkinItem& item) override;
    std::string GetSkinNameId(const SkinItem& item) override;
    std::string GetSkinDescriptionId(const SkinItem& item) override;
    const SkinItem& GetUsedSkin() const override { return _usedSkin; }
    // Stores the item and nothing more; whoever changes it also has to refresh what the cell
    // displays, since no event is raised here.
    void SetUsedSkin(const SkinItem& item) override { _usedSkin = item; }
    bool IsSkinInUse(const SkinItem& item) override;
    bool IsSkinLocked(const SkinItem& item) override;
    void UseSkin(const SkinItem& item) override;

private:
    VT::Customization::ICustomizationHelper* _customizationHelper = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    SkinItem _skinServerData;
    SkinItem _usedSkin;
};

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::View {

// Puts a cell under another parent with the scale, size and offsets it had.
void ReparentKeepingRect(Engine::Transform& cell, Engine::Transform* parent);

class IInfoCellView {
public:
    virtual ~IInfoCellView() = default;
    virtual Engine::Event<void()>& OnNextButtonClicked() = 0;
    virtual Engine::Event<void()>& OnPreviousButtonClicked() = 0;
    virtual void SetParent(Engine::Transform* parent) = 0;
    // The position is measured across the row: with the window's settings the centred cell stands
    // at 0.5 and its neighbours at 0.1 and 0.9.
    virtual void UpdatePosition(float position) = 0;
    virtual void ShowNextButton() = 0;
    virtual void HideNextButton() = 0;
    virtual void ShowPreviousButton() = 0;
    virtual void HidePreviousButton() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The cell's look along the row is its animator's current state sampled at the cell's position.
class InfoCellView : public Engine::MonoBehaviour, public IInfoCellView {
public:
    Engine::Ref<Engine::GameObject> _nextButton;
    Engine::Ref<Engine::GameObject> _previousButton;

    Engine::Event<void()>& OnNextButtonClicked() override { return _onNextButtonClicked; }
    Engine::Event<void()>& OnPreviousButtonClicked() override { return _onPreviousButtonClicked; }
    void SetParent(Engine::Transform* parent) override;
    void UpdatePosition(float position) override;
    void ShowNextButton() override { SetActive(_nextButton, true); }
    void HideNextButton() override { SetActive(_nextButton, false); }
    void ShowPreviousButton() override { SetActive(_previousButton, true); }
    void HidePreviousButton() override { SetActive(_previousButton, false); }
    void Show() override;
    void Hide() override;
    // Public because the button's click listener is attached from outside the class, when the
    // template builds the cell. It turns the click into the view's own event, so listeners need
    // not know the button.
    void HandleNextButtonClick() { _onNextButtonClicked.Invoke(); }
    void HandlePreviousButtonClick() { _onPreviousButtonClicked.Invoke(); }

protected:
    void Awake() override;

private:
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Event<void()> _onNextButtonClicked;
    Engine::Event<void()> _onPreviousButtonClicked;
};

class IInfoCellPagesView {
public:
    virtual ~IInfoCellPagesView() = default;
    virtual void ShowPage(int index) = 0;
};

class InfoCellPagesView : public Engine::MonoBehaviour, public IInfoCellPagesView {
public:
    // Order matters: a body cell stores its tints page first and its information page second,
    // giving indexes 0 and 1, while weapon and emote cells store the information page alone at 0.
    // The pages handler relies on exactly this layout.
    std::vector<Engine::Ref<Engine::CanvasGroup>> _pages;

    void ShowPage(int index) override;
};

class IInfoWindowTabsView {
public:
    virtual ~IInfoWindowTabsView() = default;
    virtual Engine::Event<void()>& OnTintsTabSelected() = 0;
    virtual Engine::Event<void()>& OnInfoTabSelected() = 0;
    virtual void SelectTintsTab() = 0;
    virtual void SelectInfoTab() = 0;
    virtual void ShowTintsTab() = 0;
    virtual void HideTintsTab() = 0;
    virtual void ShowInfoTab() = 0;
    virtual void HideInfoTab() = 0;
};

// One per window, above the cells; the tab layout is the one the last filled cell asked for.
class InfoWindowTabsView : public Engine::MonoBehaviour, public IInfoWindowTabsView {
public:
    Engine::Ref<Engine::Toggle> _tintsTab;
    Engine::Ref<Engine::Toggle> _infoTab;
    // Their listeners show or hide the tab.
    Engine::Event<void(bool)> _onShowTintsTab;
    Engine::Event<void(bool)> _onShowInfoTab;

    Engine::Event<void()>& OnTintsTabSelected() override { return _onTintsTabSelected; }
    Engine::Event<void()>& OnInfoTabSelected() override { return _onInfoTabSelected; }
    void SelectTintsTab() override;
    void SelectInfoTab() override;
    // The view does not touch the toggle itself. The event carries the wanted state, and the
    // subscriber added with the tab switches the tab's object, so without a subscriber this call
    // changes nothing on screen.
    void ShowTintsTab() override { _onShowTintsTab.Invoke(true); }
    void HideTintsTab() override { _onShowTintsTab.Invoke(false); }
    void ShowInfoTab() override { _onShowInfoTab.Invoke(true); }
    void HideInfoTab() override { _onShowInfoTab.Invoke(false); }
    void HandleTintsTabClick() { _onTintsTabSelected.Invoke(); }
    void HandleInfoTabClick() { _onInfoTabSelected.Invoke(); }

private:
    Engine::Event<void()> _onTintsTabSelected;
    Engine::Event<void()> _onInfoTabSelected;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

class IInfoCellPagesHandler {
public:
    virtual ~IInfoCellPagesHandler() = default;
    virtual void ResetPages() = 0;
};

// Follows the window's tabs, found among the cell's ancestors once the cell starts; a reset asked before
// then is done at start.
class InfoCellPagesHandler : public Engine::MonoBehaviour, public IInfoCellPagesHandler, public Engine::IInjectable {
public:
    // The pages view comes by injection, but the tabs do not: they belong to the window and can be
    // looked up only once the cell has a place in its hierarchy.
    void Construct(View::IInfoCellPagesView& infoCellPagesView) { _infoCellPagesView = &infoCellPagesView; }
    void ResetPages() override;

protected:
    // Whether the cell has a tints page (page 0) before its information page.
    virtual bool Tintable() const = 0;
    void Start() override;
    void OnDestroy() override;

private:
    // Page 0 holds the tints in a tintable cell only; elsewhere it is the information page, which
    // is why the tints tab stays hidden there.
    void TintsTabSelected() { ShowPage(0); }
    // The information page follows the tints page when there is one: a body cell shows page 1, a
    // weapon or emote cell shows page 0.
    void InfoTabSelected() { ShowPage(Tintable() ? 1 : 0); }
    void ShowPage(int index);

    View::IInfoCellPagesView* _infoCellPagesView = nullptr;
    Engine::Ref<View::InfoWindowTabsView> _infoWindowTabsView;
    bool _needToReset = false;
};

// Tints (page 0) and information (page 1), both tabs shown; opens on the tints.
class TintableInfoCellPagesHandler : public InfoCellPagesHandler {
    VT_INJECTABLE(TintableInfoCellPagesHandler);

protected:
    bool Tintable() const override { return true; }
};

// Information only (page 0), the tints tab hidden.
class CommonInfoCellPagesHandler : public InfoCellPagesHandler {
    VT_INJECTABLE(CommonInfoCellPagesHandler);

protected:
    bool Tintable() const override { return false; }
};

class IInfoCellContentHandler {
public:
    virtual ~IInfoCellContentHandler() = default;
    virtual bool Activated() const = 0;
    virtual Engine::Event<void(const SkinItem&)>& OnUse() = 0;
    virtual void Show() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

// Fills the cell's views from the chosen tint. The tint row is the selector on the cell's own object; a cell
// without one treats its item as the one chosen.
class InfoCellContentHandler : public Engine::MonoBehaviour, public IInfoCellContentHandler, public Engine::IInjectable {
    VT_INJECTABLE(InfoCellContentHandler);

public:
    void Construct(Model::IInfoCellModel& infoCellModel, View::ISkinInfoView& skinInfoView,
                   View::ISkinButtonsView& skinButtonsView, View::ISkinModelView& skinModelView,
                   ISkinFeatureListPresenter& skinFeatureListPresenter);

    bool Activated() const override { return _activated; }
    Engine::Event<void(const SkinItem&)>& OnUse() override { return _onUse; }
    void Show() override;
    void Activate() override;
    void Deactivate() override;

protected:
    void OnDestroy() override;

private:
    const SkinItem& SelectedTint() const;
    void TintSelected(const SkinItem& tint);
    // Reads the selection at the moment of the click, so the event reports the tint chosen last
    // and not the one that was selected when the cell was filled.
    void UseButtonClicked() { _onUse.Invoke(SelectedTint()); }
    void Unsubscribe();

    Model::IInfoCellModel* _infoCellModel = nullptr;
    View::ISkinInfoView* _skinInfoView = nullptr;
    View::ISkinButtonsView* _skinButtonsView = nullptr;
    View::ISkinModelView* _skinModelView = nullptr;
    // Not a Construct argument, because a cell may lack a tint selector; null is therefore a
    // normal state, and SelectedTint has to cope with it.
    ISkinTintSelector* _skinTintSelector = nullptr;
    ISkinFeatureListPresenter* _skinFeatureListPresenter = nullptr;
    bool _activated = false;
    Engine::Event<void(const SkinItem&)> _onUse;
};

// Extends what the row needs from a cell with what the window needs. The scroll controller casts
// its stored cells to this type without a runtime check, so a cell created for this row must
// implement it.
class IInfoCellPresenter : public ICellPresenter<SkinItem> {
public:
    virtual Engine::Event<void(const SkinItem&)>& OnUsed() = 0;
    virtual Engine::Event<void()>& OnGoNext() = 0;
    virtual Engine::Event<void()>& OnGoPrevious() = 0;
    virtual void SetUsedSkin(const SkinItem& item) = 0;
};

class InfoCellPresenter : public Engine::MonoBehaviour, public IInfoCellPresenter, public Engine::IInjectable {
    VT_INJECTABLE(InfoCellPresenter);

public:
    // Inside this range of the row (both ends excluded) the cell shows its model.
    float _visibilityMinBorder = 0.0F;
    // The information cell template narrows these defaults to 0.3 and 0.7. With 0 and 1, the
    // neighbours at 0.1 and 0.9 would count as inside together with the centred cell at 0.5.
    float _visibilityMaxBorder = 1.0F;

    void Construct(Model::IInfoCellModel& infoCellModel, View::IInfoCellView& infoCellView,
                   IInfoCellPagesHandler& infoCellPagesHandler, IInfoCellContentHandler& infoCellContentHandler);

    Engine::Event<void(const SkinItem&)>& OnUsed() override { return _onUsed; }
    Engine::Event<void()>& OnGoNext() override { return _onGoNext; }
    Engine::Event<void()>& OnGoPrevious() override { return _onGoPrevious; }
    void SetUsedSkin(const SkinItem& item) override;
    bool IsVisible() const override { return _isVisible; }
    void SetVisible(bool visible) override;
    bool IsFirst() const override { return _isFirst; }
    void SetFirst(bool first) override;
    bool IsLast() const override { return _isLast; }
    void SetLast(bool last) override;
    bool CanChangeCell() const override { return _canChangeCell; }
    void SetCanChangeCell(bool canChange) override;
    const SkinItem& GetData() const override;
    // Null is an ordinary argument: the scroll controller passes it to empty a cell that it keeps
    // for the next opening.
    void SetData(const SkinItem& item) override;
    void SetParent(Engine::Transform* holder) override;
    void UpdatePosition(float position) override;
    void Destroy() override;

protected:
    void OnDestroy() override;

private:
    // Passes a use on as the cell's own event, so the window subscribes to the presenter and not
    // to the cell's inner parts.
    void Used(const SkinItem& item) { _onUsed.Invoke(item); }
    void GoNext() { _onGoNext.Invoke(); }
    void GoPrevious() { _onGoPrevious.Invoke(); }
    void ApplyEnds();

    Model::IInfoCellModel* _infoCellModel = nullptr;
    View::IInfoCellView* _infoCellView = nullptr;
    IInfoCellPagesHandler* _infoCellPagesHandler = nullptr;
    IInfoCellContentHandler* _infoCellContentHandler = nullptr;
    bool _isVisible = false;
    bool _isFirst = false;
    bool _isLast = false;
    bool _canChangeCell = false;
    SkinItem _previousData;
    Engine::Event<void(const SkinItem&)> _onUsed;
    Engine::Event<void()> _onGoNext;
    Engine::Event<void()> _onGoPrevious;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
