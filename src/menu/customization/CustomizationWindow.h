/*
 * Declares the window's two halves and the interfaces between them. The presenter knows the view,
 * the model and the card creator only through interfaces handed to Construct, and reaches the
 * optional parts through setters that pair each with its owner. Calls go down from presenter to
 * view, and the view reports back through a single event asking for the card buttons to be hidden.
 * Tabs report to the view alone, so switching them does not pass through the presenter.
 */
#pragma once

// The customization window's conductor and frame: the presenter fills the card grids from the model at start,
// turns a card's or the information window's use into the model's writes, keeps the preview stage on the selected
// or worn item and raises the menu badges of new items; the view shows and hides the window, switches its tabs
// and plays the emote pop-up.

#include "menu/customization/CustomizationWindowModel.h"
#include "menu/customization/SkinCardsContainer.h"
#include "menu/customization/SkinCardsCreatorPresenter.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
// Declarations are enough here, as the members below hold these types through references and
// pointers; code that calls into them needs their full headers.
class Animator;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Tween;
} // namespace Engine

namespace VT {
class UISoundPlayer;
}

namespace VT::MainMenu::Podium::Presenter {
class IPodiumPresenter;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::Shop {
class IBuyWindowPresenter;
}

namespace VT::DataContainers {
class IStoreBundleData;
}

namespace VT::MainMenuClasses::Customization::Presenter {

// A window that opens on one item and closes.
template <class T> class IInfoWindowPresenter {
public:
    virtual ~IInfoWindowPresenter() = default;
    virtual void Show(const T& item) = 0;
    virtual void Hide() = 0;
};

// The item information window as the customization window drives it: its settings and events, besides opening
// and closing.
class ICustomizationInfoWindowPresenter : public IInfoWindowPresenter<SkinItem> {
public:
    // Raised with the item the player chose to use; the presenter answers by hiding the window and
    // wearing the item.
    virtual Engine::Event<void(const SkinItem&)>& OnUsed() = 0;
    virtual Engine::Event<void()>& OnHide() = 0;
    // The sort mode and the worn item are given before Show on each opening.
    virtual void SetSort(Model::SortMode mode) = 0;
    virtual void SetUsedSkin(const SkinItem& item) = 0;
};

// The selected item's feature list.
class ISkinFeatureListPresenter {
public:
    virtual ~ISkinFeatureListPresenter() = default;
    // May be given an empty item, since the presenter passes selections on unchecked.
    virtual void SetData(const SkinItem& item) = 0;
};

// The emote tab's panel as the window drives it.
class IEmoteCardsPanelPresenter {
public:
    virtual ~IEmoteCardsPanelPresenter() = default;
    virtual Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() = 0;
    // Carries the clicked item, the worn one and the current sort mode, in the order
    // ShowInfoWindow takes them.
    virtual Engine::Event<void(const SkinItem&, const SkinItem&, Model::SortMode)>& OnCardInfoPressedEvent() = 0;
    // Called after the presenter has subscribed to both events; Release comes after it has
    // unsubscribed.
    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void OnUseEmotePressed(const SkinItem& item) = 0;
    virtual void SetSelectedEmoteCard(const SkinItem& item) = 0;
};

// Extends the shell's interface of the same name, from which Open is inherited, so the shell can
// open the window without knowing these additions.
class ICustomizationWindowPresenter : public Shell::ICustomizationWindowPresenter {
public:
    virtual void Close() = 0;
    virtual void OpenEmotesPanel() = 0;
};

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization::View {

// A new tab needs its own point in TabPosition and its own cases in both switches of
// OnTabSelected.
enum class TabViewType : std::int32_t { Skin = 0, Weapon = 1, Emote = 2, Spirit = 3 };

// All the presenter knows of the view, which keeps podium, tabs and animation out of its reach.
class ICustomizationWindowView {
public:
    virtual ~ICustomizationWindowView() = default;
    virtual Engine::Event<void()>& OnHideButtonsEvent() = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // The delay flag goes through to the podium: true for an item picked from a card or restored
    // after the information window, false for worn items.
    virtual void SetItem(std::string_view id, bool delay) = 0;
    virtual void PlaySetItemSound() = 0;
    virtual void ResetItem() = 0;
    virtual void SetModeToMenu() = 0;
    virtual void ShowEmote(const std::shared_ptr<DataContainers::Customization::ISkinMetaData>& meta) = 0;
    virtual void OpenEmotesPanel() = 0;
    virtual void AddBodyNotification() = 0;
    virtual void AddWeaponNotification() = 0;
    virtual void AddEmoteNotification() = 0;
};

// One tab button with its content panel, faded in and out.
class CustomizationTabView : public Engine::MonoBehaviour {
public:
    static constexpr float FadeSeconds = 0.15F;

    Engine::Ref<Engine::CanvasGroup> _panelContent;
    Engine::Ref<Engine::Button> _button;
    // Sent with OnSelected on a click and compared in OnTabSelected to decide which panel to show,
    // so two tabs with the same value would open together.
    TabViewType Type = TabViewType::Skin;
    Engine::Event<void(TabViewType)> OnSelected;

    void Show();
    void Hide();
    // Changes as a fade starts, so it is already true while the panel is still fading in.
    bool Showed() const { return _showed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() { OnSelected.Invoke(Type); }
    void Interactive(bool on);

    std::shared_ptr<Engine::Tween> _showAnimation;
    std::shared_ptr<Engine::Tween> _hideAnimation;
    Engine::Ref<Engine::Button> _listened;
    // Starts false, so the first Show always fades in and a Hide before it does nothing.
    bool _showed = false;
};

// The visible side of the window. It treats a pointer press on itself as a request to hide the
// card buttons, and works without a podium, animators or an emote icon by skipping those steps.
class CustomizationWindowView : public Engine::MonoBehaviour,
                                public ICustomizationWindowView,
                                public Shell::IRegisteringWindow,
                                public Engine::IPointerDownHandler {
public:
    static constexpr float TabSeconds = 0.15F;
    // Has to match the state's name in the tabs animator, which PlayTabsAnimation plays by this
    // name.
    static constexpr std::string_view TabsState = "Tabs";

    // The preview stage; without one the window shows no hero.
    Engine::Ref<Engine::MonoBehaviour> _podiumOwner;
    // A plain pointer that is good only while _podiumOwner lives, so it is read through Podium().
    MainMenu::Podium::Presenter::IPodiumPresenter* _podium = nullptr;
    // Has to be filled before Awake, which subscribes to the tabs; one added later would be shown
    // and hidden with the rest, but its clicks would not arrive.
    std::vector<Engine::Ref<CustomizationTabView>> _tabs;
    Engine::Ref<Engine::Animator> _tabsAnimator;
    // Raised by OnTabSelected: the hided event of the panel being left comes before the opened
    // event of the next.
    Engine::UIEvent<> _onSkinPanelOpened, _onWeaponPanelOpened, _onEmotePanelOpened;
    Engine::UIEvent<> _onSkinPanelHided, _onWeaponPanelHided, _onEmotePanelHided;
    Engine::Ref<Engine::RectTransform> _emoteIconHolder;
    Engine::Ref<Engine::Image> _emoteIconImage;
    // Given to the podium whenever ResetItem runs, not when the window opens.
    float _fieldOfView = 30.0F;
    Engine::UIEvent<> _onItemChangedEvent;
    Engine::Ref<UISoundPlayer> _uiSoundPlayer;
    // What shows while the window does: its buttons, its stage picture and its registration.
    Engine::Ref<Engine::GameObject> _content;
    // The window's fade group: it takes no pointer while the window is closed.
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    // Sets both halves together, so the interface pointer is not paired with another component's
    // lifetime.
    void SetPodium(Engine::MonoBehaviour& owner, MainMenu::Podium::Presenter::IPodiumPresenter& podium) {
        _podiumOwner = &owner;
        _podium = &podium;
    }

    Engine::Event<void()>& OnHideButtonsEvent() override { return _onHideButtonsEvent; }
    void ShowWindow() override;
    void HideWindow() override;
    void SetItem(std::string_view id, bool delay) override;
    // Plays nothing itself; the sound is up to whatever listens to the event.
    void PlaySetItemSound() override { _onItemChangedEvent.Invoke(); }
    void ResetItem() override;
    void SetModeToMenu() override;
    void ShowEmote(const std::shared_ptr<DataContainers::Customization::ISkinMetaData>& meta) override;
    void OpenEmotesPanel() override {}
    void AddBodyNotification() override;
    void AddWeaponNotification() override;
    void AddEmoteNotification() override;
    void OnPointerDown(Engine::PointerEventData&) override { _onHideButtonsEvent.Invoke(); }
    bool CanBeHided() const override { return true; }

    void OnTabSelected(TabViewType tab);
    void SetDefaultState() { _onHideButtonsEvent.Invoke(); }
    void Init() { CreateEmoteAnimation(); }
    TabViewType SelectedTab() const { return _selectedTab; }
    // Where the tab strip's animation stands for a tab.
    static float TabPosition(TabViewType tab);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Yields null once the owning component is gone, though _podium still holds its old address.
    MainMenu::Podium::Presenter::IPodiumPresenter* Podium() const { return _podiumOwner.Get() ? _podium : nullptr; }
    void CreateEmoteAnimation();
    void PlayTabsAnimation(TabViewType tab);
    void SubscribeTabs();

    Shell::IWindowAnimator* _animator = nullptr;
    std::shared_ptr<Engine::Sequence> _emoteSequence;
    std::shared_ptr<Engine::Tween> _tabsTweener;
    // Also the starting point of the next strip slide, so it changes only after PlayTabsAnimation
    // has read it.
    TabViewType _selectedTab = TabViewType::Skin;
    Engine::Event<void()> _onHideButtonsEvent;
    std::vector<Engine::Ref<CustomizationTabView>> _subscribedTabs;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

// Joins model, view and card grids. The order of calls is Construct, then the setters for optional
// parts, then Start; a part set after Start is used but gets no event handlers.
class CustomizationWindowPresenter : public Engine::MonoBehaviour,
                                     public ICustomizationWindowPresenter,
                                     public Engine::IInjectable {
    VT_INJECTABLE(CustomizationWindowPresenter);

public:
    // Keeps plain pointers without owning them, so all three objects must live until OnDestroy has
    // unsubscribed from them.
    void Construct(View::ICustomizationWindowView& view, Model::ICustomizationWindowModel& model,
                   ISkinCardsCreatorPresenter& skinCardsCreator) {
        _view = &view;
        _model = &model;
        _skinCardsCreator = &skinCardsCreator;
    }
    // The collaborators the window may go without, each kept with the component that owns it; set before the
    // window starts.
    void SetInfoWindow(Engine::MonoBehaviour& owner, ICustomizationInfoWindowPresenter& presenter);
    void SetBuyWindow(Engine::MonoBehaviour& owner, Shop::IBuyWindowPresenter& presenter);
    void SetEmoteCardsPanel(Engine::MonoBehaviour& owner, IEmoteCardsPanelPresenter& presenter);
    void SetSkinFeatureList(Engine::MonoBehaviour& owner, ISkinFeatureListPresenter& presenter);

    void Open() override;
    void Close() override;
    void OpenEmotesPanel() override;
    // Follows Open and Close, not the state of any animation.
    bool Opened() const { return _opened; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Pairs an interface pointer with a reference to the component behind it. Get returns null
    // once that component is destroyed or if none was set, so callers test the result each time
    // and do not store it.
    template <class T> struct Owned {
        Engine::Ref<Engine::MonoBehaviour> Owner;
        T* Face = nullptr;
        T* Get() const { return Owner.Get() ? Face : nullptr; }
    };
    using Item = Model::ICustomizationWindowModel::Item;

    void SetUsedItems();
    void ResetPodium();
    void SetBodyCount();
    void SetWeaponCount();
    void AddBadges(const std::vector<Item>& items);

    void SkinAdded(Item item);
    void WeaponAdded(Item item);
    void EmoteAdded(Item item);
    void OnUsedSkinChanged(Item item);
    void SetPodiumSkin(const SkinItem& item);
    void SetSkinFeatures(const SkinItem& item);
    void ShowEmote(const SkinItem& item);
    void SetUsedSkin(const SkinItem& item);
    void ShowInfoWindow(const SkinItem& item, const SkinItem& used, Model::SortMode mode);
    void UseByInfoWindow(const SkinItem& item);
    void InfoWindowHideHandler();
    void BuyWindowHideHandler(const DataContainers::IStoreBundleData&);
    void HideButtons();

    View::ICustomizationWindowView* _view = nullptr;
    Model::ICustomizationWindowModel* _model = nullptr;
    ISkinCardsCreatorPresenter* _skinCardsCreator = nullptr;
    Owned<ICustomizationInfoWindowPresenter> _infoWindowPresenter;
    Owned<Shop::IBuyWindowPresenter> _buyWindowPresenter;
    Owned<IEmoteCardsPanelPresenter> _emoteCardsPanel;
    Owned<ISkinFeatureListPresenter> _skinFeatureListPresenter;
    // The last body or weapon picked from a card, kept to restore its preview; emotes are not
    // stored here. Using an item through the information window empties it.
    SkinItem _lastSkin;
    bool _opened = false;
    // True between a complete Start and OnDestroy, so handlers are removed only if they were
    // added.
    bool _started = false;
};

} // namespace VT::MainMenuClasses::Customization::Presenter
