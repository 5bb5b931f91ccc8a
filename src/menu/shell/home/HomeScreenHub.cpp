/*
 * Turns button clicks on the home screen into opened windows. The view raises an event per button;
 * the presenter either calls the injected presenter of the window concerned or goes back to the
 * view, which looks up a window registered as current. Where the quests, community or settings
 * window is absent, the request goes to UnbuiltMenuWindows, which notes it and logs a warning. The
 * presenters use their dependencies unchecked, so Construct has to run before any click arrives,
 * and the handlers come off the view's events again on destruction.
 */
#include "menu/shell/home/HomeScreenHub.h"

#include "data/records/CardServerData.h"

#include "core/util/KLogger.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/perworld/PerWorld.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::Shell {

// The first instance to wake takes the slot; a second one is ignored without a message.
void UnbuiltMenuWindows::Awake() {
    if (!_instance->Get()) {
        _instance = this;
    }
}

void UnbuiltMenuWindows::OnDestroy() {
    // An instance that did not get the slot must not empty it for the one that did.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

// Keeps the requests in the order they were made, repeats included; the list grows with each call
// and is not trimmed here.
void UnbuiltMenuWindows::Record(const std::string& request) {
    Requests.push_back(request);
    KLogger::LogWarning("GAME_LOG: " + request + " asked, but that window is not built yet");
}

// A card whose Id is "abc" is recorded as "QuestTip.AddCard abc". A null card is accepted and
// leaves nothing after the space. Owner has to be set beforehand, as it is used unchecked.
void UnbuiltMenuWindows::QuestTipView::AddCard(const std::shared_ptr<DataContainers::CardServerData>& card) {
    Owner->Record("QuestTip.AddCard " + (card ? card->Id : std::string()));
}

namespace {
// A plain pointer that neither owns the window nor notices its end, so a registered window has to
// be replaced or set to null before it is destroyed.
Engine::PerWorld<ILeaderBoardsWindow*> LeaderBoardsWindow;
} // namespace

// Null means that no window is registered, which callers must be ready for.
ILeaderBoardsWindow* ILeaderBoardsWindow::Current() {
    return *LeaderBoardsWindow;
}

// The overload with an argument is the setter; passing null unregisters the window.
void ILeaderBoardsWindow::Current(ILeaderBoardsWindow* window) {
    *LeaderBoardsWindow = window;
}

void HomeScreenView::OpenLeaderBoardsWindow() {
    if (ILeaderBoardsWindow* window = ILeaderBoardsWindow::Current()) {
        window->Open();
    } else {
        KLogger::LogWarning("GAME_LOG: the leaderboards window is not in this menu");
    }
}

void HomeScreenView::OpenDailyQuestsWindow() {
    if (IDailyQuestWindowView* window = IDailyQuestWindowView::Current()) {
        window->Open();
    } else if (UnbuiltMenuWindows* windows = UnbuiltMenuWindows::Instance()) {
        windows->OpenDailyQuests();
    }
}

void HomeScreenView::OpenCommunityWindow() {
    if (ICommunityWindow* window = ICommunityWindow::Current()) {
        window->Open();
    } else if (UnbuiltMenuWindows* windows = UnbuiltMenuWindows::Instance()) {
        windows->OpenCommunity();
    }
}

void HomeScreenView::OpenSettingWindow() {
    if (ISettingsWindow* window = ISettingsWindow::Current()) {
        window->Open();
    } else if (UnbuiltMenuWindows* windows = UnbuiltMenuWindows::Instance()) {
        windows->OpenSettings();
    }
}

void HomeScreenView::CloseOpenedWindows() {
    // Without a registry there is no list of opened windows, so there is nothing to hide.
    RegisteringPanelController* registry = RegisteringPanelController::Instance();
    if (!registry) {
        return;
    }
    // The registry's own walk: a window that hiding another one took along is not hidden twice.
    const auto& isStore = *RegisteringPanelControllerAccess::IsStoreWindow;
    // The store test is a hook that may be unset; it is checked before the call, and while it is
    // empty each window counts as not being the store.
    HideWindowsFromTop(registry->OpenedWindowsList(),
                       [&isStore](IRegisteringWindow* window) { return isStore && isStore(window); });
}

void HomeScreenPresenter::Construct(IHomeScreenView& view, IStoreWindowPresenter& storeWindowPresenter,
                                    ICollectionsWindowPresenter& collectionsWindowPresenter,
                                    ICustomizationWindowPresenter& customizationWindowPresenter,
                                    IGuildWindowPresenter& guildWindowPresenter,
                                    IProfileWindowManager& profileWindowManager,
                                    IFriendsWindowPresenter& friendsWindowPresenter,
                                    IPlayerClientDataAdapter& playerClientDataAdapter,
                                    ISquadsWindowPresenter& squadsWindowPresenter,
                                    MainMenu::IGameModePopupPresenter& gameModePopupPresenter) {
    // Lets Construct run again with another view. The handlers must come off before _view is
    // replaced, because Subscribe works on whichever view is current; otherwise the old view would
    // go on calling this presenter.
    if (_view) {
        Subscribe(false);
    }
    _view = &view;
    // Kept beside the interface pointer so that OnDestroy can tell whether the view still exists.
    _viewComponent = dynamic_cast<Engine::Component*>(&view);
    _storeWindowPresenter = &storeWindowPresenter;
    _collectionsWindowPresenter = &collectionsWindowPresenter;
    _customizationWindowPresenter = &customizationWindowPresenter;
    _guildWindowPresenter = &guildWindowPresenter;
    _profileWindowManager = &profileWindowManager;
    _friendsWindowPresenter = &friendsWindowPresenter;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _squadsWindowPresenter = &squadsWindowPresenter;
    _gameModePopupPresenter = &gameModePopupPresenter;
    // Comes last: the handlers use the members set above without null checks, so these have to be
    // in place before a click can get through.
    Subscribe(true);
}

// One list serves both directions, so a handler that is added is also removed. A new button needs
// one more hook line here and no separate unsubscribe.
void HomeScreenPresenter::Subscribe(bool on) {
    const auto hook = [this, on](Engine::Event<void()>& event, void (HomeScreenPresenter::*handler)()) {
        if (on) {
            event.Subscribe({this, handler});
        } else {
            event.Unsubscribe({this, handler});
        }
    };
    hook(_view->OnStoreButtonClick(), &HomeScreenPresenter::StoreButtonClickHandler);
    hook(_view->OnCollectionButtonClick(), &HomeScreenPresenter::CollectionButtonClickHandler);
    hook(_view->OnCustomizationButtonClick(), &HomeScreenPresenter::CustomizationButtonClickHandler);
    hook(_view->OnRankButtonClicked(), &HomeScreenPresenter::RankButtonClickHandler);
    hook(_view->OnDailyQuestsButtonClicked(), &HomeScreenPresenter::DailyQuestsButtonClickHandler);
    hook(_view->OnGuildsButtonClicked(), &HomeScreenPresenter::GuildButtonClickHandler);
    hook(_view->OnSquadButtonClicked(), &HomeScreenPresenter::SquadButtonClickHandler);
    hook(_view->OnFriendsButtonClicked(), &HomeScreenPresenter::FriendsButtonClickedHandler);
    hook(_view->OnNewsButtonClicked(), &HomeScreenPresenter::NewsButtonClickHandler);
    hook(_view->OnSettingsButtonClicked(), &HomeScreenPresenter::SettingButtonClickHandler);
    hook(_view->OnProfileButtonClicked(), &HomeScreenPresenter::ProfileButtonClickHandler);
    hook(_view->OnGameModeButtonClicked(), &HomeScreenPresenter::GameModeButtonClickedHandler);
}

void HomeScreenPresenter::OnDestroy() {
    // If the view was destroyed first, its events must not be touched, so the unsubscribing is
    // skipped and only the pointer is dropped.
    if (_view && _viewComponent.Get()) {
        Subscribe(false);
    }
    _view = nullptr;
}

// Returns the button's world position, or the zero vector when the view or its button is missing;
// a caller cannot tell that from a button standing at the origin.
Engine::Vector3 HomeScreenPresenter::GetQuestButtonPosition() {
    Engine::Transform* button = _view ? _view->GetQuestButton() : nullptr;
    return button ? button->position() : Engine::Vector3{};
}

void HomeScreenPresenter::StoreButtonClickHandler() {
    _storeWindowPresenter->Open();
}

// The tutorial state is read at the moment of the click, so the same button changes its behaviour
// as soon as the hard tutorial ends.
void HomeScreenPresenter::CollectionButtonClickHandler() {
    if (_playerClientDataAdapter->HardTutorialIsActive()) {
        _collectionsWindowPresenter->OpenImmediately();
    } else {
        _collectionsWindowPresenter->Open();
    }
}

void HomeScreenPresenter::CustomizationButtonClickHandler() {
    _customizationWindowPresenter->Open();
}
// Leaderboards, quests, community and settings go back through the view, since they are found by
// their current registration and not injected here.
void HomeScreenPresenter::RankButtonClickHandler() {
    _view->OpenLeaderBoardsWindow();
}
void HomeScreenPresenter::DailyQuestsButtonClickHandler() {
    _view->OpenDailyQuestsWindow();
}
void HomeScreenPresenter::GuildButtonClickHandler() {
    _guildWindowPresenter->Open();
}
void HomeScreenPresenter::SquadButtonClickHandler() {
    _squadsWindowPresenter->Open(true);
}
void HomeScreenPresenter::NewsButtonClickHandler() {
    _view->OpenCommunityWindow();
}
void HomeScreenPresenter::SettingButtonClickHandler() {
    _view->OpenSettingWindow();
}

// Opens the profile of the local player: the id is fetched from the client data on each click, not
// stored at Construct.
void HomeScreenPresenter::ProfileButtonClickHandler() {
    _profileWindowManager->Open(_playerClientDataAdapter->UserId());
}

void HomeScreenPresenter::FriendsButtonClickedHandler() {
    _friendsWindowPresenter->Show();
}
void HomeScreenPresenter::GameModeButtonClickedHandler() {
    _gameModePopupPresenter->OpenWindow();
}

void FullscreenSubmenuPresenter::Construct(IFullscreenSubmenuView& fullscreenSubmenuView, IFriendsAccess& friendsAccess,
                                           IRegisteringPanelControllerAccess& registeringPanelControllerAccess) {
    // Detaches from an earlier view so that a second Construct does not leave handlers behind. On
    // the first call _fullscreenSubmenuView is null and this does nothing of note.
    OnDestroy();
    _fullscreenSubmenuView = &fullscreenSubmenuView;
    _viewComponent = dynamic_cast<Engine::Component*>(&fullscreenSubmenuView);
    _friendsAccess = &friendsAccess;
    _registeringPanelControllerAccess = &registeringPanelControllerAccess;
    _fullscreenSubmenuView->OnFriendsButtonPressed().Subscribe({this, &FullscreenSubmenuPresenter::FriendsPressed});
    _fullscreenSubmenuView->OnHomeButtonPressed().Subscribe({this, &FullscreenSubmenuPresenter::HomePressed});
}

// Serves both the end of the object and a renewed Construct, so it must stay harmless when called
// repeatedly; clearing the view pointer at the end ensures that.
void FullscreenSubmenuPresenter::OnDestroy() {
    if (_fullscreenSubmenuView && _viewComponent.Get()) {
        _fullscreenSubmenuView->OnFriendsButtonPressed().Unsubscribe(
            {this, &FullscreenSubmenuPresenter::FriendsPressed});
        _fullscreenSubmenuView->OnHomeButtonPressed().Unsubscribe({this, &FullscreenSubmenuPresenter::HomePressed});
    }
    _fullscreenSubmenuView = nullptr;
}

// Binds the view alone; the presenter's other two dependencies, the friends access and the panel
// registry access, have to be bound elsewhere.
void FullscreenSubmenuInstaller::InstallBindings() {
    Container().Bind<IFullscreenSubmenuView>().To<FullScreenSubmenuView>().FromComponentOnAsker();
}

} // namespace VT::Shell
