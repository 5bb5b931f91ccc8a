/*
 * Wires the friends window's buttons to the search window, the link sharing and its own hiding,
 * and fetches the activity feed when the presenter starts. The presenter listens to its view's
 * events from Construct until OnDestroy. The access point and the friend tips open the window
 * through the presenter's Show; the tips look at the friend lists first and may lead to the search
 * or to the home screen's tip instead.
 */
#include "menu/friends/FriendsWindow.h"

#include "engine/core/GameObject.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendWindowParts.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/home/HomeScreenTips.h"

namespace VT::MainMenu::Friend {

void FriendsWindowPresenter::Construct(IFriendsWindowView& friendsWindowView,
                                       IFriendSearchWindowPresenter& friendSearchWindowPresenter,
                                       IShareHelper& shareHelper, IActivityFeedPresenter& activityFeedPresenter) {
    _friendsWindowView = &friendsWindowView;
    _friendSearchWindowPresenter = &friendSearchWindowPresenter;
    _shareHelper = &shareHelper;
    _activityFeedPresenter = &activityFeedPresenter;
    _friendsWindowView->OnCloseButtonClicked() += {this, &FriendsWindowPresenter::Hide};
    _friendsWindowView->OnFriendSearchButtonClicked() += {this, &FriendsWindowPresenter::ShowSearch};
    _friendsWindowView->OnInviteFriendsButtonClicked() += {this, &FriendsWindowPresenter::ShareLink};
}

// Construct may never have run, in which case there is nothing to detach; otherwise the three
// handlers must go, or the view's events would call a destroyed presenter.
void FriendsWindowPresenter::OnDestroy() {
    if (_friendsWindowView) {
        _friendsWindowView->OnCloseButtonClicked() -= {this, &FriendsWindowPresenter::Hide};
        _friendsWindowView->OnFriendSearchButtonClicked() -= {this, &FriendsWindowPresenter::ShowSearch};
        _friendsWindowView->OnInviteFriendsButtonClicked() -= {this, &FriendsWindowPresenter::ShareLink};
    }
}

// The feed is fetched here rather than in Show, so reopening the window asks for no new fetch.
void FriendsWindowPresenter::Start() {
    if (_activityFeedPresenter) {
        _activityFeedPresenter->Fetch();
    }
}

void FriendsWindowPresenter::Show() {
    if (_friendsWindowView) {
        _friendsWindowView->Show();
    }
}

void FriendsWindowPresenter::Hide() {
    if (_friendsWindowView) {
        _friendsWindowView->Hide();
    }
}

void FriendsWindowPresenter::ShowSearch() {
    _friendSearchWindowPresenter->Show();
}

void FriendsWindowPresenter::ShareLink() {
    _shareHelper->ShareFriendLink();
}

void FriendsAccess::OpenFriendsWindow() {
    if (_friendsWindowPresenter) {
        _friendsWindowPresenter->Show();
    }
}

// Both lists must be empty: one Facebook friend with an empty friends list already counts as
// having friends.
bool FriendTipPresenter::NoFriends() const {
    return _friendProfile->FriendsList().empty() && _friendProfile->FacebookFriends().empty();
}

void FriendTipPresenter::ShowFriends() {
    if (NoFriends()) {
        ShowSearch();
    } else {
        _friendWindow->Show();
    }
}

void FriendTipPresenter::ShowSearch() {
    _searchWindow->Show();
}

void FriendTipPresenter::ShowPlayWithFriend() {
    if (NoFriends()) {
        ShowSearch();
    } else {
        _homeScreenTips->ShowTeamPlayTip();
    }
}

} // namespace VT::MainMenu::Friend
