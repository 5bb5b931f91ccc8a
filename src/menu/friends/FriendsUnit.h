#pragma once

// The friend unit: the friend list with statuses, the friend gifts and the server gifts, and the friends window
// with the friends list and the activity feed with its requests and quick gifts. Built under the menu's canvas
// with a container of its own below the scene's; the home screen, the menu and the quests' tips reach it through
// the shell's installers.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "profile/model/ShortProfileModel.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine {
class DiContainer;
}

namespace VT {
class IPlayerService;
class IProfileService;
class ISquad;
namespace Transport {
class ISquadService;
}
namespace Shell {
class IFriendTipPresenter;
class IHomeScreenTipPresenter;
class IProfileWindowManager;
} // namespace Shell
} // namespace VT

namespace VT::MainMenu {
class IGameModePopupPresenter;
class ITopSystemAccess;
} // namespace VT::MainMenu

namespace VT::MainMenu::Friend {

class FriendGiftReciever;
class FriendGiftSender;
class FriendOnlineService;
class FriendsWindowPresenter;
class FriendInviteWindowPresenter;
class IProfileItemLeagueView;
class ProfileInfoPanelPresenter;
class IFriendItemData;
class IFriendSearchWindowPresenter;
class GiftsManagerModel;
class QuickGiftManagerModel;
class ShareHelper;
class IActivityService;
class IActivityPoster;
class IFriendService;
class IFriends;
class IGlobalGiftService;
class IInboxService;
class IRefreshIntervalPresenter;

// The unit's shared bindings (the data adapters, the profile cards' parts, the services no part owns) and the
// stand-ins that its parts' installers take.
class FriendsUnitInstaller : public Engine::MonoInstaller {
public:
    // In place of the friends controller, the registry's services and the menu's top ranks, when set.
    IFriends* _friends = nullptr;
    IActivityService* _activityService = nullptr;
    IActivityPoster* _activityPoster = nullptr;
    IFriendService* _friendService = nullptr;
    IInboxService* _inboxService = nullptr;
    IGlobalGiftService* _globalGiftService = nullptr;
    IPlayerService* _playerService = nullptr;
    IProfileService* _profileService = nullptr;
    ITopSystemAccess* _topSystemAccess = nullptr;
    // In place of the squad state and service, and of the menu's game mode, profile window and home tips.
    ISquad* _squad = nullptr;
    Transport::ISquadService* _squadService = nullptr;
    IGameModePopupPresenter* _gameModePopupPresenter = nullptr;
    Shell::IProfileWindowManager* _profileWindowManager = nullptr;
    Shell::IHomeScreenTipPresenter* _homeScreenTipPresenter = nullptr;

    void InstallBindings() override;
    // The unit's friend tips, once the unit's container is installed.
    Shell::IFriendTipPresenter* FriendTips() const;
    // The unit's container while it serves; null before it is installed and once disposed.
    Engine::DiContainer* UnitContainer() const;

private:
    ShortProfileModel _nobody;
    Engine::DiContainer* _unitContainer = nullptr;
};

// The installers of the unit's parts, each on the object whose sub-tree it serves; they bind into the unit's
// container after the unit's own installer, and take its stand-ins.
class FriendUnitPartInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<FriendsUnitInstaller> _unit;

protected:
    // The unit's stand-in for a contract, when it gives one.
    template <class T> T* StandIn(T* FriendsUnitInstaller::*field) const {
        const FriendsUnitInstaller* unit = _unit.Get();
        return unit ? unit->*field : nullptr;
    }
};

// The player's own panel: its presenter, and its view and model on the asking object.
class ProfileInfoPanelInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<ProfileInfoPanelPresenter> _presenter;

    void InstallBindings() override;
};

// A player card's parts with an interface of their own, each found on the asking card's object.
class ProfileItemInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

// The friends controller, the statuses and the friend tips.
class FriendInstaller : public FriendUnitPartInstaller {
public:
    void InstallBindings() override;
};

// The friends window with its list, counter, refresh timers and invite-link sharing.
class FriendsWindowInstaller : public FriendUnitPartInstaller {
public:
    Engine::Ref<FriendsWindowPresenter> _friendsWindow;
    Engine::Ref<ShareHelper> _shareHelper;
    Engine::Ref<FriendOnlineService> _friendOnlineService;

    void InstallBindings() override;

private:
    // A new timer for each list that asks; kept here, as the lists go with the unit.
    std::vector<std::shared_ptr<IRefreshIntervalPresenter>> _refreshers;
};

// A friends list row's parts, found on the row, and the squad they follow; on each row, with the row's own
// container.
class FriendItemInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;

private:
    std::shared_ptr<IFriendItemData> _noFriend;
};

class FriendSearchWindowInstaller : public FriendUnitPartInstaller {
public:
    // The friend search window the friends window's search button and the tips open, kept with its component;
    // without it a search request is only logged.
    void SetFriendSearchWindow(Engine::MonoBehaviour& owner, IFriendSearchWindowPresenter& presenter) {
        _friendSearchOwner = &owner;
        _friendSearchWindow = &presenter;
    }

    void InstallBindings() override;

private:
    Engine::Ref<Engine::MonoBehaviour> _friendSearchOwner;
    IFriendSearchWindowPresenter* _friendSearchWindow = nullptr;
};

class FriendInviteWindowInstaller : public FriendUnitPartInstaller {
public:
    Engine::Ref<FriendInviteWindowPresenter> _friendInviteWindow;

    void InstallBindings() override;
};

// The activity feed with its sources, rows and their blocks.
class ActivityFeedInstaller : public FriendUnitPartInstaller {
public:
    Engine::Ref<QuickGiftManagerModel> _quickGiftManagerModel;
    Engine::Ref<FriendGiftSender> _friendGiftSender;

    void InstallBindings() override;
};

// A feed on another screen, under a container of its own: what its parts ask for comes from the unit's container,
// which is set up first as the unit comes earlier in the menu.
class ForeignFeedInstaller : public FriendUnitPartInstaller {
public:
    void InstallBindings() override;
};

class FakeFriendSystemInstaller : public FriendUnitPartInstaller {
public:
    void InstallBindings() override;
};

// The squad invite button's container, beside the play button: the friends, statuses, squad and player it
// follows, and the invite window it opens.
class FriendInviteButtonInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<FriendInviteWindowPresenter> _window;

    void InstallBindings() override;

private:
    ShortProfileModel _nobody;
};

struct FriendTemplates {
    static constexpr const char* ActivityRow = "Prefabs/UI/Friends/ActivityRow";
    static constexpr const char* FriendRow = "Prefabs/UI/Friends/FriendRow";
    static constexpr const char* SearchRow = "Prefabs/UI/Friends/FriendSearchRow";
    static constexpr const char* InviteRow = "Prefabs/UI/Friends/FriendInviteRow";
};

// Puts a row's league view on the row's object: a component that is an IProfileItemLeagueView and an item handler
// of the row's profile, the profile screens' emblem, which this unit cannot make itself. Without it a row shows
// only its top-league place.
using LeagueViewMaker = std::function<IProfileItemLeagueView&(Engine::GameObject& row)>;

// The rows' templates, whose rows take their league views from the maker when given.
void RegisterFriendTemplates(const LeagueViewMaker& leagueView = {});

class FriendsTabView;
class ActivitiesTabView;
class TrayNotification;

// Puts a rating panel (a Shell::IRatingOverride) on a row's object: the profile screens' panel, which this unit
// cannot make itself.
using RatingPanelMaker = std::function<Engine::MonoBehaviour&(Engine::GameObject& object)>;

// The older social window's list tab of players, whose rows get their rating panels from the maker when given, and
// its activity tab with the feed handler, under the parent.
FriendsTabView& AddFriendsTab(Engine::GameObject& parent, RatingPanelMaker ratingPanel = {});
ActivitiesTabView& AddActivitiesTab(Engine::GameObject& parent);
// One friend's feed without gifts on another screen, under the parent, served by the unit (its root, as
// AddFriends returns it). Opened by the caller with ActivitiesTabView::Init and the friend's profile.
ActivitiesTabView& AddFriendFeed(Engine::GameObject& parent, Engine::GameObject& unit);
// The tray pop-up with its card, sound player and animations, hidden.
TrayNotification& AddTrayNotification(Engine::GameObject& parent);

// Builds the unit under the menu's canvas and hands its window, its access point and its tips to the shell's
// installers found there. Returns its root ("Friends"); the window is its child "FriendsWindow".
Engine::GameObject& AddFriends(Engine::GameObject& menuCanvas, RatingPanelMaker ratingPanel = {},
                               const LeagueViewMaker& leagueView = {});

} // namespace VT::MainMenu::Friend
