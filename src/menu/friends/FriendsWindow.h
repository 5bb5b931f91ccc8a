/*
 * Splits the window into a view that raises button events and shows or hides itself, and a
 * presenter that answers those events and drives the view. A click travels from the view's event
 * to the presenter, which calls back the view, the search window or the sharing helper. The access
 * point and the tips reach the presenter only through its shell interface. Dependencies arrive by
 * reference, through Construct or a constructor, and are kept as plain pointers, so what is
 * injected must outlive its holder's use of it.
 */
#pragma once

// The friends window, which holds the friends list beside the activity feed, the menu's access point that opens
// it, and the friend tips the quests use to send the player to a friends action.

#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/FriendSearch.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendWindowParts.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/MenuUnits.h"

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu::Friend {

class IFriendsWindowView {
public:
    virtual ~IFriendsWindowView() = default;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual Engine::Event<void()>& OnFriendSearchButtonClicked() = 0;
    virtual Engine::Event<void()>& OnInviteFriendsButtonClicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The window's face: the animator shows and hides it, and the window system's hide request is the close button.
class FriendsWindowView : public LiveWindowView, public IFriendsWindowView {
public:
    FriendsWindowView() : LiveWindowView(false) {}

    // The events are handed out by reference, as the presenter must add and later remove its
    // handlers on the same object.
    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    Engine::Event<void()>& OnFriendSearchButtonClicked() override { return _onFriendSearchButtonClicked; }
    Engine::Event<void()>& OnInviteFriendsButtonClicked() override { return _onInviteFriendsButtonClicked; }
    void Show() override { ShowLive(true); }
    void Hide() override { ShowLive(false); }
    // Hides nothing by itself: it raises the close event, the presenter's Hide answers and calls
    // this view's Hide, which runs ShowLive(false). With no presenter subscribed the window stays
    // as it is. CloseClicked takes the same path.
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }

    void CloseClicked() { _onCloseButtonClicked.Invoke(); }
    void FriendSearchClicked() { _onFriendSearchButtonClicked.Invoke(); }
    void InviteFriendsClicked() { _onInviteFriendsButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onCloseButtonClicked;
    Engine::Event<void()> _onFriendSearchButtonClicked;
    Engine::Event<void()> _onInviteFriendsButtonClicked;
};

class FriendsWindowPresenter : public Engine::MonoBehaviour,
                               public Shell::IFriendsWindowPresenter,
                               public Engine::IInjectable {
    VT_INJECTABLE(FriendsWindowPresenter);

public:
    // Subscribes to the view as well as storing the pointers, so the presenter answers no button
    // until this has run.
    void Construct(IFriendsWindowView& friendsWindowView, IFriendSearchWindowPresenter& friendSearchWindowPresenter,
                   IShareHelper& shareHelper, IActivityFeedPresenter& activityFeedPresenter);

    void Show() override;
    void Hide() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Both use their pointer unchecked, as they are reached only from events that Construct
    // subscribes after setting it.
    void ShowSearch();
    void ShareLink();

    IFriendsWindowView* _friendsWindowView = nullptr;
    IFriendSearchWindowPresenter* _friendSearchWindowPresenter = nullptr;
    IShareHelper* _shareHelper = nullptr;
    IActivityFeedPresenter* _activityFeedPresenter = nullptr;
};

// The main menu's way into the friends window.
class FriendsAccess : public Engine::MonoBehaviour, public Shell::IFriendsAccess, public Engine::IInjectable {
    VT_INJECTABLE(FriendsAccess);

public:
    void Construct(Shell::IFriendsWindowPresenter& friendsWindowPresenter) {
        _friendsWindowPresenter = &friendsWindowPresenter;
    }
    void OpenFriendsWindow() override;

private:
    // Null until Construct runs; OpenFriendsWindow does nothing while it is.
    Shell::IFriendsWindowPresenter* _friendsWindowPresenter = nullptr;
};

// Where the quests' friend tips lead: without any friend, always to the search.
class FriendTipPresenter final : public Shell::IFriendTipPresenter {
public:
    using InjectConstructor = Engine::InjectArgs<IFriendSearchWindowPresenter&, Shell::IFriendsWindowPresenter&,
                                                 IFriends&, Shell::IHomeScreenTipPresenter&>;
    // Takes references, so the stored pointers start out non-null and the tip methods use them
    // without checks.
    FriendTipPresenter(IFriendSearchWindowPresenter& searchWindow, Shell::IFriendsWindowPresenter& friendWindow,
                       IFriends& friendProfile, Shell::IHomeScreenTipPresenter& homeScreenTips)
        : _searchWindow(&searchWindow), _friendWindow(&friendWindow), _friendProfile(&friendProfile),
          _homeScreenTips(&homeScreenTips) {}

    void ShowFriends() override;
    void ShowSearch() override;
    void ShowPlayWithFriend() override;

private:
    bool NoFriends() const;

    IFriendSearchWindowPresenter* _searchWindow;
    Shell::IFriendsWindowPresenter* _friendWindow;
    IFriends* _friendProfile;
    Shell::IHomeScreenTipPresenter* _homeScreenTips;
};

} // namespace VT::MainMenu::Friend
