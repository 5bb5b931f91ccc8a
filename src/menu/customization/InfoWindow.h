#pragma once

// The item information window over the customization window: the player's owned items of one slot as a
// paged row of information cells, sorted as the grid is, started on the asked item. Only the centred cell's
// use and paging act; cells are pooled per slot type and never destroyed by the window.

#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "menu/customization/BuyInfoCell.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/InfoCell.h"
#include "menu/customization/SkinCardsContainerModel.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/ScrollController.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class DiContainer;
class GameObject;
class Image;
class RectTransform;
class Sequence;
class Transform;
} // namespace Engine

namespace VT::Shell {
class StateEventDispatcher;
}

namespace VT::MainMenuClasses::Customization::Model {

class IInfoWindowModel {
public:
    virtual ~IInfoWindowModel() = default;
    virtual void SetData(const SkinItem& item) = 0;
    // The owned items of the asked item's slot; a body lists base skins only.
    virtual std::vector<SkinItem> GetAllAvailableBaseSkins() = 0;
    virtual void Sort(std::vector<SkinItem>& items, SortMode mode) = 0;
};

class InfoWindowModel : public Engine::MonoBehaviour, public IInfoWindowModel, public Engine::IInjectable {
    VT_INJECTABLE(InfoWindowModel);

public:
    void Construct(VT::Customization::ICustomizationHelper& customizationHelper,
                   IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter) {
        _customizationHelper = &customizationHelper;
        _playerClientDataAdapter = &playerClientDataAdapter;
        _registryDataAdapter = &registryDataAdapter;
    }
    void SetData(const SkinItem& item) override { _skinServerData = item; }
    std::vector<SkinItem> GetAllAvailableBaseSkins() override;
    // Rarity ascending then id; localized name, an item without a meta record last; time of unlocking, an
    // item the player lacks last.
    void Sort(std::vector<SkinItem>& items, SortMode mode) override;

private:
    VT::Customization::ICustomizationHelper* _customizationHelper = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    SkinItem _skinServerData;
};

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::View {

class IInfoWindowView {
public:
    virtual ~IInfoWindowView() = default;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual Engine::Transform* GetCellHolder() = 0;
};

// The window's frame; its content is active (and on the menu's window stack) only while it shows.
class InfoWindowView : public Engine::MonoBehaviour, public IInfoWindowView, public Shell::IRegisteringWindow {
public:
    Engine::Ref<Engine::Transform> _cellHolder;
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    void Show() override;
    void Hide() override;
    Engine::Transform* GetCellHolder() override { return _cellHolder.Get(); }
    bool CanBeHided() const override { return true; }
    // The menu's hide request (the back key) closes it as the close button does.
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }
    void HandleCloseButton() { _onCloseButtonClicked.Invoke(); }

protected:
    void Awake() override;

private:
    Shell::IWindowAnimator* _windowAnimator = nullptr;
    Engine::Event<void()> _onCloseButtonClicked;
};

// Fades the window in while the content slides down into place; hiding is immediate.
class InfoWindowAnimator : public Engine::MonoBehaviour, public Shell::IWindowAnimator {
public:
    static constexpr const char* ShowState = "ShowWindow";
    static constexpr const char* HideState = "HideWindow";
    static constexpr float SlideFrom = 50.0F;
    static constexpr float FrontBackgroundAlpha = 0.3F;

    Engine::Ref<Engine::CanvasGroup> _windowCanvasGroup;
    Engine::Ref<Engine::Image> _frontBackgroundImage;
    Engine::Ref<Engine::RectTransform> _contentTransform;
    float _duration = 0.2F;

    void ShowWindow() override;
    void ShowWindowImmediately() override;
    void HideWindow() override;
    void OnStateEnter(const std::string& name);
    void OnStateExit(const std::string& name);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Shell::StateEventDispatcher> _stateEventDispatcher;
    Engine::Vector2 _contentPosition;
    std::shared_ptr<Engine::Sequence> _showSequence;
    std::shared_ptr<Engine::Sequence> _hideSequence;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Factory {

// Appends a link to a chain of responsibility: the first link becomes the head, each later one follows the
// tail (the head while there is no tail) and becomes the tail.
template <class Link> void AppendToChain(Engine::Ref<Link>& head, Engine::Ref<Link>& tail, Link& link) {
    Link* first = head.Get();
    if (!first) {
        head = &link;
        return;
    }
    Link* last = tail.Get();
    (last ? *last : *first).AddNextFactory(link);
    tail = &link;
}

// One link of the chain from a slot type to a new cell: makes its template's cell for the slot it handles
// and passes any other on.
class InfoCellFactory : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(InfoCellFactory);

public:
    // The object template of this factory's cells.
    std::string _cellTemplate;

    void Construct(Engine::DiContainer& container) { _container = &container; }
    InfoCellFactory& AddNextFactory(InfoCellFactory& next) {
        _nextFactory = &next;
        return next;
    }
    // None when the chain ends without a factory for the slot or the template makes no cell.
    Presenter::IInfoCellPresenter* CreateCell(DataContainers::Customization::SlotType slot);

protected:
    virtual bool CanHandle(DataContainers::Customization::SlotType slot) const = 0;

private:
    Engine::DiContainer* _container = nullptr;
    Engine::Ref<InfoCellFactory> _nextFactory;
};

template <DataContainers::Customization::SlotType Slot> class SlotInfoCellFactory : public InfoCellFactory {
protected:
    bool CanHandle(DataContainers::Customization::SlotType slot) const override { return slot == Slot; }
};

class BodyInfoCellFactory : public SlotInfoCellFactory<DataContainers::Customization::SlotType::Body> {};
class WeaponInfoCellFactory : public SlotInfoCellFactory<DataContainers::Customization::SlotType::Weapon> {};
class EmoteInfoCellFactory : public SlotInfoCellFactory<DataContainers::Customization::SlotType::Emote> {};

class IInfoCellFactoryContainer {
public:
    virtual ~IInfoCellFactoryContainer() = default;
    virtual Presenter::IInfoCellPresenter* CreateCell(DataContainers::Customization::SlotType slot) = 0;
};

// Chains body, weapon and emote, in that order, when injected.
class InfoCellFactoryContainer : public Engine::MonoBehaviour,
                                 public IInfoCellFactoryContainer,
                                 public Engine::IInjectable {
    VT_INJECTABLE(InfoCellFactoryContainer);

public:
    void Construct(BodyInfoCellFactory& bodyInfoCellFactory, WeaponInfoCellFactory& weaponInfoCellFactory,
                   EmoteInfoCellFactory& emoteInfoCellFactory);
    Presenter::IInfoCellPresenter* CreateCell(DataContainers::Customization::SlotType slot) override;
    // Appends the factory to the chain.
    void SetFactory(InfoCellFactory& factory) { AppendToChain(_factory, _nextFactory, factory); }

private:
    Engine::Ref<InfoCellFactory> _factory;
    Engine::Ref<InfoCellFactory> _nextFactory;
};

} // namespace VT::MainMenuClasses::Customization::Factory

namespace VT::MainMenuClasses::Customization::Presenter {

class IInfoWindowScrollController : public IScrollController<SkinItem> {
public:
    virtual void SetCellHolder(Engine::Transform* holder) = 0;
    virtual void SetSlotType(DataContainers::Customization::SlotType slot) = 0;
    virtual void SetUsedSkin(const SkinItem& item) = 0;
    // Clears and hides the current slot's cells; destroys none.
    virtual void Dispose() = 0;
};

class InfoWindowScrollController : public ScrollController<SkinItem>, public IInfoWindowScrollController {
    VT_INJECTABLE(InfoWindowScrollController);

public:
    void Construct(IScrollPositionController& controller, Factory::IInfoCellFactoryContainer& factoryContainer) {
        ScrollController<SkinItem>::Construct(controller);
        _infoCellFactoryContainer = &factoryContainer;
    }

    bool CanScroll() const override { return ScrollController<SkinItem>::CanScroll(); }
    void SetCanScroll(bool canScroll) override { ScrollController<SkinItem>::SetCanScroll(canScroll); }
    Engine::Event<void(ICellPresenter<SkinItem>*)>& OnItemSelected() override {
        return ScrollController<SkinItem>::OnItemSelected();
    }
    void SetData(std::vector<SkinItem> data) override { ScrollController<SkinItem>::SetData(std::move(data)); }
    void ResetScroll() override { ScrollController<SkinItem>::ResetScroll(); }
    void ScrollTo(const SkinItem& item, float duration) override {
        ScrollController<SkinItem>::ScrollTo(item, duration);
    }
    void ScrollToNext() override { ScrollController<SkinItem>::ScrollToNext(); }
    void ScrollToPrevious() override { ScrollController<SkinItem>::ScrollToPrevious(); }

    void SetCellHolder(Engine::Transform* holder) override { _cellHolder = holder; }
    void SetSlotType(DataContainers::Customization::SlotType slot) override;
    void SetUsedSkin(const SkinItem& item) override;
    void Dispose() override;
    // Every cell made so far, of every slot type.
    std::size_t CellCount();

protected:
    ICellPresenter<SkinItem>* CreateCell() override;
    Engine::Transform* GetCellHolder() override { return _cellHolder.Get(); }

private:
    // Files the base's pool under the current slot type.
    void KeepCells();

    Factory::IInfoCellFactoryContainer* _infoCellFactoryContainer = nullptr;
    Engine::Ref<Engine::Transform> _cellHolder;
    DataContainers::Customization::SlotType _slotType = DataContainers::Customization::SlotType::Body;
    bool _slotSet = false;
    std::map<DataContainers::Customization::SlotType, std::vector<ICellPresenter<SkinItem>*>> _cellsBySlots;
    SkinItem _usedSkin;
};

class InfoWindowPresenter : public Engine::MonoBehaviour,
                            public ICustomizationInfoWindowPresenter,
                            public Engine::IInjectable {
    VT_INJECTABLE(InfoWindowPresenter);

public:
    void Construct(Model::IInfoWindowModel& infoWindowModel, View::IInfoWindowView& infoWindowView,
                   IInfoWindowScrollController& infoWindowScrollController);

    Engine::Event<void(const SkinItem&)>& OnUsed() override { return _onUsed; }
    Engine::Event<void()>& OnHide() override { return _onHide; }
    void SetSort(Model::SortMode mode) override { _sortMode = mode; }
    void SetUsedSkin(const SkinItem& item) override { _usedSkin = item; }
    void Show(const SkinItem& item) override;
    void Hide() override;
    IInfoCellPresenter* CurrentCell() const { return _currentCellOwner.Get() ? _currentCell : nullptr; }

protected:
    void OnDestroy() override;

private:
    void ItemSelectedHandler(ICellPresenter<SkinItem>* cell);
    void SetCurrentCell(IInfoCellPresenter* cell);
    void CellUsed(const SkinItem& item) { _onUsed.Invoke(item); }
    void GoNext();
    void GoPrevious();

    Model::IInfoWindowModel* _infoWindowModel = nullptr;
    View::IInfoWindowView* _infoWindowView = nullptr;
    IInfoWindowScrollController* _infoWindowScrollController = nullptr;
    SkinItem _usedSkin;
    Model::SortMode _sortMode = Model::SortMode::Rarity;
    IInfoCellPresenter* _currentCell = nullptr;
    // The cell's component, so a cell destroyed with the menu reads as none.
    Engine::Ref<Engine::MonoBehaviour> _currentCellOwner;
    Engine::Event<void(const SkinItem&)> _onUsed;
    Engine::Event<void()> _onHide;
};

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization::Installer {

// Binds each part of the window or of a cell to the component of its interface on the asker's own object.
class InfoWindowInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<Presenter::InfoWindowPresenter> _presenter;
    Engine::Ref<Presenter::InfoWindowScrollController> _scrollController;
    Engine::Ref<Factory::InfoCellFactoryContainer> _factoryContainer;
    Engine::Ref<Factory::BodyInfoCellFactory> _bodyFactory;
    Engine::Ref<Factory::WeaponInfoCellFactory> _weaponFactory;
    Engine::Ref<Factory::EmoteInfoCellFactory> _emoteFactory;
    // The buy cells' chain.
    Engine::Ref<Factory::BuyInfoCellFactoryContainer> _buyFactoryContainer;
    Engine::Ref<Factory::BodyBuyInfoCellFactory> _bodyBuyFactory;
    Engine::Ref<Factory::WeaponBuyInfoCellFactory> _weaponBuyFactory;
    Engine::Ref<Factory::EmoteBuyInfoCellFactory> _emoteBuyFactory;

    void InstallBindings() override;
};

} // namespace VT::MainMenuClasses::Customization::Installer

namespace VT::MainMenuClasses::Customization {

struct InfoCellTemplates {
    static constexpr const char* BodyCell = "Customization/BodyInfoCell";
    static constexpr const char* WeaponCell = "Customization/WeaponInfoCell";
    static constexpr const char* EmoteCell = "Customization/EmoteInfoCell";
    static constexpr const char* BodyBuyCell = "Customization/BodyBuyInfoCell";
    static constexpr const char* WeaponBuyCell = "Customization/WeaponBuyInfoCell";
    static constexpr const char* EmoteBuyCell = "Customization/EmoteBuyInfoCell";
};

// Adds the window over the customization window, wired into its presenter: a card's Info opens it. The window
// also holds the chain of the store's customization buy cells (its BuyInfoCellFactoryContainer). The cells
// show their models on the stage given (none: the cells show no model).
Presenter::InfoWindowPresenter& AddInfoWindow(Engine::GameObject& customizationWindow,
                                              Presenter::CustomizationWindowPresenter& windowPresenter,
                                              MainMenu::Podium::Presenter::PodiumPresenter* stage);

} // namespace VT::MainMenuClasses::Customization
