/*
 * Carries a tap on the home screen from the view to whatever opens the window. AddHomeScreen wires
 * each button to a press method of the view, the press method invokes the matching event, and the
 * presenter's handler for that event acts on it. The view therefore knows no other unit, while the
 * presenter sees the view only through its interface. The full-screen submenu repeats the same
 * split with two buttons. Both presenters get their dependencies through Construct, which has to
 * run before a tap can be answered.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace Engine {
// Transform appears here only behind a pointer and a Ref, so a declaration is enough; code that
// calls its members includes the full header itself.
class Transform;
} // namespace Engine

namespace VT::Shell {

// What the presenter may ask of the hub. The events come back by reference because a subscriber
// has to reach the very object that the press methods invoke; a copy would never be raised.
class IHomeScreenView {
public:
    virtual ~IHomeScreenView() = default;
    virtual Engine::Event<void()>& OnStoreButtonClick() = 0;
    virtual Engine::Event<void()>& OnCollectionButtonClick() = 0;
    virtual Engine::Event<void()>& OnCustomizationButtonClick() = 0;
    virtual Engine::Event<void()>& OnRankButtonClicked() = 0;
    virtual Engine::Event<void()>& OnDailyQuestsButtonClicked() = 0;
    virtual Engine::Event<void()>& OnGuildsButtonClicked() = 0;
    virtual Engine::Event<void()>& OnSquadButtonClicked() = 0;
    virtual Engine::Event<void()>& OnFriendsButtonClicked() = 0;
    virtual Engine::Event<void()>& OnNewsButtonClicked() = 0;
    virtual Engine::Event<void()>& OnSettingsButtonClicked() = 0;
    virtual Engine::Event<void()>& OnProfileButtonClicked() = 0;
    virtual Engine::Event<void()>& OnGameModeButtonClicked() = 0;
    // Leaderboards, daily quests, community and settings are opened by the view itself. For the
    // store, collections, customization, guild, profile, friends, squads and game mode the
    // presenter is handed separate interfaces in Construct.
    virtual void OpenLeaderBoardsWindow() = 0;
    virtual void OpenDailyQuestsWindow() = 0;
    virtual void OpenCommunityWindow() = 0;
    virtual void OpenSettingWindow() = 0;
    virtual void CloseOpenedWindows() = 0;
    // The pointer is lent, not given: the caller must not delete it or keep it beyond the life of
    // the button.
    virtual Engine::Transform* GetQuestButton() = 0;
};

// The hub's buttons, each raising its event; the presenter decides what each opens.
class HomeScreenView : public Engine::MonoBehaviour, public IHomeScreenView {
public:
    // Assigned by AddHomeScreen once the daily quests button exists, which is later than this
    // component is added. GetQuestButton has nothing to return before that.
    Engine::Ref<Engine::Transform> _questButton;

    // Each accessor exposes the private event that the press method of the same button invokes.
    // The pair must stay on the same member, or taps would be raised on an event without
    // listeners.
    Engine::Event<void()>& OnStoreButtonClick() override { return _onStoreButtonClick; }
    Engine::Event<void()>& OnCollectionButtonClick() override { return _onCollectionButtonClick; }
    Engine::Event<void()>& OnCustomizationButtonClick() override { return _onCustomizationButtonClick; }
    Engine::Event<void()>& OnRankButtonClicked() override { return _onRankButtonClicked; }
    Engine::Event<void()>& OnDailyQuestsButtonClicked() override { return _onDailyQuestsButtonClicked; }
    Engine::Event<void()>& OnGuildsButtonClicked() override { return _onGuildsButtonClicked; }
    Engine::Event<void()>& OnSquadButtonClicked() override { return _onSquadButtonClicked; }
    Engine::Event<void()>& OnFriendsButtonClicked() override { return _onFriendsButtonClicked; }
    Engine::Event<void()>& OnNewsButtonClicked() override { return _onNewsButtonClicked; }
    Engine::Event<void()>& OnSettingsButtonClicked() override { return _onSettingsButtonClicked; }
    Engine::Event<void()>& OnProfileButtonClicked() override { return _onProfileButtonClicked; }
    Engine::Event<void()>& OnGameModeButtonClicked() override { return _onGameModeButtonClicked; }
    void OpenLeaderBoardsWindow() override;
    void OpenDailyQuestsWindow() override;
    void OpenCommunityWindow() override;
    void OpenSettingWindow() override;
    // Hides every open window but the store's, last opened first.
    void CloseOpenedWindows() override;
    Engine::Transform* GetQuestButton() override { return _questButton.Get(); }

    // Bound to the on-screen buttons.
    void StoreButtonPress() { _onStoreButtonClick.Invoke(); }
    // The press methods take no arguments and return nothing because AddHomeScreen passes them to
    // HubButton as member pointers of exactly that shape. Its click listener holds the view in a
    // Ref and checks it first, so a tap after the view's destruction calls none of them.
    void CollectionButtonPress() { _onCollectionButtonClick.Invoke(); }
    void CustomizationButtonPress() { _onCustomizationButtonClick.Invoke(); }
    void RankButtonPress() { _onRankButtonClicked.Invoke(); }
    void DailyQuestsButtonPress() { _onDailyQuestsButtonClicked.Invoke(); }
    void GuildButtonPress() { _onGuildsButtonClicked.Invoke(); }
    void SquadButtonPress() { _onSquadButtonClicked.Invoke(); }
    void FriendsButtonPress() { _onFriendsButtonClicked.Invoke(); }
    void NewsButtonPress() { _onNewsButtonClicked.Invoke(); }
    void SettingsButtonPress() { _onSettingsButtonClicked.Invoke(); }
    void ProfileButtonPress() { _onProfileButtonClicked.Invoke(); }
    void GameModeButtonPress() { _onGameModeButtonClicked.Invoke(); }

private:
    // The events are held by value, so they end with this component. A subscriber that may outlive
    // the view has to know whether the view still exists before it touches them again.
    Engine::Event<void()> _onStoreButtonClick;
    Engine::Event<void()> _onCollectionButtonClick;
    Engine::Event<void()> _onCustomizationButtonClick;
    Engine::Event<void()> _onRankButtonClicked;
    Engine::Event<void()> _onDailyQuestsButtonClicked;
    Engine::Event<void()> _onGuildsButtonClicked;
    Engine::Event<void()> _onSquadButtonClicked;
    Engine::Event<void()> _onFriendsButtonClicked;
    Engine::Event<void()> _onNewsButtonClicked;
    Engine::Event<void()> _onSettingsButtonClicked;
    Engine::Event<void()> _onProfileButtonClicked;
    Engine::Event<void()> _onGameModeButtonClicked;
};

class IHomeScreenPresenter {
public:
    virtual ~IHomeScreenPresenter() = default;
    // Returned by value, so the result is a snapshot: a caller that needs the place after the
    // layout has moved must ask again.
    virtual Engine::Vector3 GetQuestButtonPosition() = 0;
};

// Turns each hub button into the opening of its unit's window; nothing is locked or checked here.
class HomeScreenPresenter : public Engine::MonoBehaviour, public IHomeScreenPresenter, public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenPresenter);

public:
    // AddComponent is called without arguments, so the dependencies arrive here instead of in a
    // constructor. All are references, which leaves no optional one: each needs a binding in the
    // container, including the game-mode pop-up that the play area binds.
    void Construct(IHomeScreenView& view, IStoreWindowPresenter& storeWindowPresenter,
                   ICollectionsWindowPresenter& collectionsWindowPresenter,
                   ICustomizationWindowPresenter& customizationWindowPresenter,
                   IGuildWindowPresenter& guildWindowPresenter, IProfileWindowManager& profileWindowManager,
                   IFriendsWindowPresenter& friendsWindowPresenter, IPlayerClientDataAdapter& playerClientDataAdapter,
                   ISquadsWindowPresenter& squadsWindowPresenter,
                   MainMenu::IGameModePopupPresenter& gameModePopupPresenter);

    Engine::Vector3 GetQuestButtonPosition() override;

protected:
    void OnDestroy() override;

private:
    // The flag chooses between attaching and detaching the handlers. A handler that is attached
    // but not detached would leave the view's event pointing at a destroyed presenter.
    void Subscribe(bool on);
    // One handler for each of the view's twelve events. A new hub button needs an event with its
    // accessor and press method in the view, and a handler here that is subscribed to it.
    void StoreButtonClickHandler();
    void CollectionButtonClickHandler();
    void CustomizationButtonClickHandler();
    void RankButtonClickHandler();
    void DailyQuestsButtonClickHandler();
    void GuildButtonClickHandler();
    void SquadButtonClickHandler();
    void NewsButtonClickHandler();
    void SettingButtonClickHandler();
    void ProfileButtonClickHandler();
    void FriendsButtonClickedHandler();
    void GameModeButtonClickedHandler();

    // A plain interface pointer cannot tell that its object has been destroyed, hence the Ref kept
    // beside it.
    IHomeScreenView* _view = nullptr;
    // The view's component, to skip the unsubscription once it is gone.
    Engine::Ref<Engine::Component> _viewComponent;
    // These pointers are null until injection and do not own what they point to; the units behind
    // them must live as long as the hub can be tapped.
    IStoreWindowPresenter* _storeWindowPresenter = nullptr;
    ICollectionsWindowPresenter* _collectionsWindowPresenter = nullptr;
    ICustomizationWindowPresenter* _customizationWindowPresenter = nullptr;
    IGuildWindowPresenter* _guildWindowPresenter = nullptr;
    IProfileWindowManager* _profileWindowManager = nullptr;
    IFriendsWindowPresenter* _friendsWindowPresenter = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    ISquadsWindowPresenter* _squadsWindowPresenter = nullptr;
    MainMenu::IGameModePopupPresenter* _gameModePopupPresenter = nullptr;
};

// Offers events and no window methods, so what the two buttons do is decided entirely by the
// presenter.
class IFullscreenSubmenuView {
public:
    virtual ~IFullscreenSubmenuView() = default;
    virtual Engine::Event<void()>& OnFriendsButtonPressed() = 0;
    virtual Engine::Event<void()>& OnHomeButtonPressed() = 0;
};

// The two buttons of the full-screen windows: to the friends window, or back home.
class FullScreenSubmenuView : public Engine::MonoBehaviour, public IFullscreenSubmenuView {
public:
    Engine::Event<void()>& OnFriendsButtonPressed() override { return _onFriendsButtonPressed; }
    Engine::Event<void()>& OnHomeButtonPressed() override { return _onHomeButtonPressed; }
    // AddHomeScreen binds both press methods to child buttons of the submenu object, then
    // deactivates that object. No tap arrives until something activates it again.
    void FriendsButtonPress() { _onFriendsButtonPressed.Invoke(); }
    void HomeButtonPress() { _onHomeButtonPressed.Invoke(); }

private:
    Engine::Event<void()> _onFriendsButtonPressed;
    Engine::Event<void()> _onHomeButtonPressed;
};

// Has no operations because the presenter works only by reacting to the view's events; the type
// just gives it an interface to be referred to by.
class IFullscreenSubmenuPresenter {
public:
    virtual ~IFullscreenSubmenuPresenter() = default;
};

class FullscreenSubmenuPresenter : public Engine::MonoBehaviour,
                                   public IFullscreenSubmenuPresenter,
                                   public Engine::IInjectable {
    VT_INJECTABLE(FullscreenSubmenuPresenter);

public:
    // The two access pointers are used by the handlers without a null check, so the view's events
    // may reach this object only after injection.
    void Construct(IFullscreenSubmenuView& fullscreenSubmenuView, IFriendsAccess& friendsAccess,
                   IRegisteringPanelControllerAccess& registeringPanelControllerAccess);

protected:
    void OnDestroy() override;

private:
    // Asks for the friends window and closes nothing itself, unlike the home button's handler.
    void FriendsPressed() { _friendsAccess->OpenFriendsWindow(); }
    // Every open window closes, the store's too.
    void HomePressed() { _registeringPanelControllerAccess->CloseAllWindows(); }

    IFullscreenSubmenuView* _fullscreenSubmenuView = nullptr;
    // Tells whether the view still exists, as in HomeScreenPresenter.
    Engine::Ref<Engine::Component> _viewComponent;
    IFriendsAccess* _friendsAccess = nullptr;
    IRegisteringPanelControllerAccess* _registeringPanelControllerAccess = nullptr;
};

// Sits on the submenu's own object beside the view and presenter. AddHomeScreen passes it to the
// scene context explicitly, after both have been added.
class FullscreenSubmenuInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT::Shell
