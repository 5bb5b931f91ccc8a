/*
 * Runs two chains of model, view and presenter, one for the window and one for the button, joined
 * by interfaces and by plain pointers that Construct fills in. Each model keeps its own
 * SquadFriendList, fed by the FriendListFollower callbacks, and reports changes through events.
 * Presenters pass the result to the views, whose clicks come back as events. In the window the
 * entries go on through the scroll presenter to the rows, filled one by one as the scroll view
 * reloads them. The chains meet where a click on the button calls Show on the window's presenter.
 * Construct has to come first, since the pointers are null until then.
 */
#pragma once

// Filling the squad with friends in team mode: the window listing the friends online now, best real rating
// first, each row the friends window's row whose button sends the invitation; and the button beside the play
// button, placed by the squad's size, whose tooltip suggests the online friend closest in real rating.

#include "app/Squad.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendWindowParts.h"
#include "menu/friends/ProfileItems.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/SquadService.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/home/ItemPresenter.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Sequence;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
}

namespace VT::DataContainers {
// Only named inside a shared_ptr below, which may be declared on an incomplete type; code that
// reads its members needs the full header.
class FriendItemViewData;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenu::Friend {

using FriendEntry = std::shared_ptr<IFriendItemData>;
using FriendEntries = std::vector<FriendEntry>;

// Every status from Online on counts as online; Unknown and Offline do not.
inline bool IsOnlineStatus(PlayerStatus status) {
    // The test rests on the numeric order of the enum: a status added with a value above Online
    // counts as online with no change here, and one placed below it does not.
    return static_cast<std::int32_t>(status) >= static_cast<std::int32_t>(PlayerStatus::Online);
}

// The friends as both squad screens list them: the game friends in their order, then the Facebook friends who
// are no game friend, one entry per user id (letter case ignored). New entries start Unknown, ungifted, rank -1.
class SquadFriendList {
public:
    // Refers to the list itself, not to a snapshot. Adding or removing entries can invalidate
    // iterators into it, so code that may change the list while walking it needs its own copy
    // first.
    const FriendRecords& All() const { return _all; }
    void Rebuild(const ShortProfiles& friends);
    void MergeFacebook(const FacebookFriendMap& facebook);
    FriendRecord Append(const ShortProfile& profile);
    FriendRecord Find(const std::string& userId) const;
    // Works on this object's own list. The static Remove takes the list as an argument, so the
    // same match by user id can be run on a list kept outside this class.
    void RemoveUser(const std::string& userId);
    // Every entry of that user id removed from the list; false when there was none.
    static bool Remove(FriendRecords& list, const std::string& userId);
    std::vector<std::string> UserIds() const;
    ShortProfiles Profiles() const;

private:
    // Given out only as const, so additions and removals go through the methods above, where the
    // rule of one entry per user id has to be kept.
    FriendRecords _all;
};

// ---- the squad invite window ----

class IFriendInviteWindowModel {
public:
    virtual ~IFriendInviteWindowModel() = default;
    // Carries no data: a listener reads the new state back through HasFriendsOnline and
    // GetOnlineFriends.
    virtual Engine::Event<void()>& OnOnlineFriendsChanged() = 0;
    virtual Engine::Event<void()>& OnSquadInviteAccepting() = 0;
    virtual void Run() = 0;
    virtual bool HasFriendsOnline() const = 0;
    // The live list, not a copy.
    virtual FriendRecords& GetOnlineFriends() = 0;
    // Higher real rating first, equal ratings by nickname.
    virtual void SortFriendsByRating(FriendRecords& friends) const = 0;
};

// Holds two lists, all friends in _list and those online in _online, and a change of friendship
// can touch both. The FriendListFollower overrides are private, so they are reached through that
// base and not through the model's own type.
class FriendInviteWindowModel : public Engine::MonoBehaviour,
                                public IFriendInviteWindowModel,
                                public FriendListFollower,
                                public Engine::IInjectable {
    VT_INJECTABLE(FriendInviteWindowModel);

public:
    // Keeps addresses only and owns none of the four services, so they must outlive the model.
    void Construct(IFriends& friends, IPlayerService& players, Transport::ISquadService& squads, ITopSystemAccess& topSystem) {
        _friends = &friends;
        _players = &players;
        _squads = &squads;
        _topSystem = &topSystem;
    }

    Engine::Event<void()>& OnOnlineFriendsChanged() override { return _onOnlineFriendsChanged; }
    Engine::Event<void()>& OnSquadInviteAccepting() override { return _onSquadInviteAccepting; }
    void Run() override;
    // Answers from the online list alone: a player with twelve friends and none of them in _online
    // gets false, which is the case of the empty content.
    bool HasFriendsOnline() const override { return !_online.empty(); }
    FriendRecords& GetOnlineFriends() override { return _online; }
    // Sorts the list it is given, not a member, which is why it can be const. Given the result of
    // GetOnlineFriends it reorders the model's own list in place.
    void SortFriendsByRating(FriendRecords& friends) const override;

    // Not part of IFriendInviteWindowModel, so the presenter, which holds the interface, sees only
    // the online friends.
    const FriendRecords& AllFriends() const { return _list.All(); }

protected:
    void OnDestroy() override;

private:
    void FriendListReceived(const ShortProfiles& list) override;
    void FacebookFriendsReceived() override;
    void FriendAdded(const ShortProfile& profile) override;
    void FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship who) override;
    void StatusReceived(PlayerStatus status, const std::string& userId);
    void InviteAccepting(const std::string& squadId);
    // Ranks for every entry, then the statuses of all, then the change raised.
    void RefreshAll();
    // What has to wait for the statuses is passed in as a function, so the caller need not assume
    // they are there when the call returns.
    void RefreshStatuses(const std::vector<std::string>& userIds, std::function<void()> then);
    void ApplyStatus(const std::string& userId, PlayerStatus status);

    IFriends* _friends = nullptr;
    IPlayerService* _players = nullptr;
    Transport::ISquadService* _squads = nullptr;
    ITopSystemAccess* _topSystem = nullptr;
    bool _running = false;
    SquadFriendList _list;
    // A friend who is removed has to leave this list as well as _list; otherwise HasFriendsOnline
    // could stay true because of somebody who is no longer a friend.
    FriendRecords _online;
    Engine::Event<void()> _onOnlineFriendsChanged;
    Engine::Event<void()> _onSquadInviteAccepting;
    // A shared pointer and not a plain bool, because a callback that holds a copy can still read
    // the flag after the model is destroyed, when a plain member would be gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class IFriendInviteWindowView {
public:
    virtual ~IFriendInviteWindowView() = default;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual Engine::Event<void()>& OnFriendListButtonClicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The two contents are switched independently: showing one does not hide the other, so a
    // caller changing from the list to the empty content needs both HideFriendsContent and
    // ShowEmptyContent.
    virtual void ShowEmptyContent() = 0;
    virtual void HideEmptyContent() = 0;
    virtual void ShowFriendsContent() = 0;
    virtual void HideFriendsContent() = 0;
};

class IFriendInviteItemPresenter {
public:
    virtual ~IFriendInviteItemPresenter() = default;
    // None for an empty row.
    virtual void SetData(const FriendRecord& entry, int index) = 0;
};

// Rows are filled on demand: the presenter gives only the number of rows, and the event then hands
// over a row with its index to be filled. The listener has to be attached before the rows are
// loaded, or it misses those events.
class IFriendInviteScrollView {
public:
    virtual ~IFriendInviteScrollView() = default;
    virtual Engine::Event<void(IFriendInviteItemPresenter&, int index)>& OnItemReloaded() = 0;
    virtual void Init() = 0;
    virtual void Setup(int rowCount) = 0;
    virtual void Reload() = 0;
};

class IFriendInviteItemView {
public:
    virtual ~IFriendInviteItemView() = default;
    virtual void ShowEmptyItem() = 0;
    virtual void ShowNonEmptyItem() = 0;
    virtual void SetPlaceText(int place) = 0;
    virtual void ShowPlaceImage(int index) = 0;
    // Rows can be reloaded with another index, so a row without a place icon has to hide it
    // explicitly, or the icon of its earlier place would remain.
    virtual void HidePlaceImage() = 0;
};

class IFriendInviteScrollPresenter {
public:
    virtual ~IFriendInviteScrollPresenter() = default;
    virtual void Init() = 0;
    virtual void SetData(const FriendRecords& entries) = 0;
};

class FriendInviteScrollPresenter : public Engine::MonoBehaviour,
                                    public IFriendInviteScrollPresenter,
                                    public Engine::IInjectable {
    VT_INJECTABLE(FriendInviteScrollPresenter);

public:
    // A std::size_t, which compares directly with the size of a list, while Setup takes an int, so
    // a row count is converted on its way there.
    static constexpr std::size_t COUNT_WITH_PLACEHOLDERS = 5;

    void Construct(IFriendInviteScrollView& view);
    // Uses _view without a check, so Construct must have run before.
    void Init() override { _view->Init(); }
    void SetData(const FriendRecords& entries) override;

protected:
    void OnDestroy() override;

private:
    void ItemReloaded(IFriendInviteItemPresenter& row, int index);

    IFriendInviteScrollView* _view = nullptr;
    // Its own list object, so later changes to the model's online list do not add or remove rows
    // here until SetData is called again. The optional tells "no data given yet" from a list that
    // was given and is empty.
    std::optional<FriendRecords> _rows;
};

using InviteFriendPresenter = Engine::Named<Shell::IItemPresenter<FriendEntry>, "FriendInviteItemFriend">;
using InviteProfilePresenter = Engine::Named<Shell::IItemPresenter<ShortProfileModel>, "FriendInviteItemProfile">;

// Spreads one friend over several parts of the same row: the friend item, the profile, the league
// view and the row's own view, which handles place and placeholder.
class FriendInviteItemPresenter : public Engine::MonoBehaviour,
                                  public IFriendInviteItemPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(FriendInviteItemPresenter);

public:
    void Construct(IFriendInviteItemView& view, InviteFriendPresenter friendItem, InviteProfilePresenter profile,
                   IProfileItemLeagueView& league) {
        _view = &view;
        // The Named wrapper is a by-value parameter that ends with this call, so the address kept
        // is that of the presenter it refers to. The name is part of the type, which keeps this
        // profile presenter apart from the one for the button's tooltip, though both implement the
        // same interface.
        _friendItem = &friendItem.Get();
        _profile = &profile.Get();
        _league = &league;
    }
    void SetData(const FriendRecord& entry, int index) override;

protected:
    // TopRankChanged uses _league, so a row must not go on receiving rank changes once it is
    // destroyed.
    void OnDestroy() override { Unfollow(); }

private:
    void Unfollow();
    // Passes on only the second of the two values, straight to the league view, so a new rank does
    // not need the whole row to be set again.
    void TopRankChanged(std::int32_t, std::int32_t rank) { _league->SetTopRank(rank); }

    IFriendInviteItemView* _view = nullptr;
    Shell::IItemPresenter<FriendEntry>* _friendItem = nullptr;
    Shell::IItemPresenter<ShortProfileModel>* _profile = nullptr;
    IProfileItemLeagueView* _league = nullptr;
    // Unfollow takes no argument, so the friend being followed is remembered here. A row given
    // another friend has to unfollow before this is overwritten, or the link to the earlier one is
    // lost.
    FriendRecord _entry;
};

class IFriendInviteWindowPresenter {
public:
    virtual ~IFriendInviteWindowPresenter() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void UpdateFriendList() = 0;
};

class FriendInviteWindowPresenter : public Engine::MonoBehaviour,
                                    public IFriendInviteWindowPresenter,
                                    public Engine::IInjectable {
    VT_INJECTABLE(FriendInviteWindowPresenter);

public:
    void Construct(IFriendInviteWindowModel& model, IFriendInviteWindowView& view,
                   IFriendInviteScrollPresenter& scroll, Shell::IFriendsWindowPresenter& friendsWindow) {
        _model = &model;
        _view = &view;
        _scroll = &scroll;
        _friendsWindow = &friendsWindow;
    }
    void Show() override;
    void Hide() override;
    void UpdateFriendList() override;

protected:
    void Start() override;
    // Runs whether or not Start did, so Unsubscribe has to cope with having nothing to undo;
    // _subscribed starts false for that case.
    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe();
    void FriendListClicked();

    IFriendInviteWindowModel* _model = nullptr;
    IFriendInviteWindowView* _view = nullptr;
    IFriendInviteScrollPresenter* _scroll = nullptr;
    Shell::IFriendsWindowPresenter* _friendsWindow = nullptr;
    bool _subscribed = false;
};

// ---- the squad invite button ----

class IFriendInviteButtonModel {
public:
    virtual ~IFriendInviteButtonModel() = default;
    // Reports changes only; the size at the moment a listener attaches comes from GetSquadSize.
    virtual Engine::Event<void(int)>& OnSquadSizeChanged() = 0;
    // The profile is passed by reference, so a listener that needs it after the call should keep a
    // copy.
    virtual Engine::Event<void(const ShortProfile&)>& OnTopOnlineFriendChanged() = 0;
    virtual void Run() = 0;
    virtual void Stop() = 0;
    virtual int GetSquadSize() const = 0;
    virtual const ShortProfile& GetTopOnlineFriend() const = 0;
};

// Unlike the window's model it keeps no separate online list, only the one friend picked from
// _list, and it can be stopped as well as run.
class FriendInviteButtonModel : public Engine::MonoBehaviour,
                                public IFriendInviteButtonModel,
                                public FriendListFollower,
                                public Engine::IInjectable {
    VT_INJECTABLE(FriendInviteButtonModel);

public:
    void Construct(IFriends& friends, IPlayerService& players, ISquad& squad, IPlayerClientDataAdapter& player) {
        _friends = &friends;
        _players = &players;
        _squad = &squad;
        _player = &player;
    }

    Engine::Event<void(int)>& OnSquadSizeChanged() override { return _onSquadSizeChanged; }
    Engine::Event<void(const ShortProfile&)>& OnTopOnlineFriendChanged() override { return _onTopOnlineFriendChanged; }
    void Run() override;
    void Stop() override;
    int GetSquadSize() const override;
    // Before the first pick this is a default-constructed profile and not a null, so a reader has
    // to judge by the profile's content whether there is anybody to suggest.
    const ShortProfile& GetTopOnlineFriend() const override { return _topOnlineFriend; }

    const FriendRecords& AllFriends() const { return _list.All(); }

protected:
    // Stop can therefore come a second time after an explicit call, or without any Run before it,
    // and must stand both.
    void OnDestroy() override { Stop(); }

private:
    void FriendListReceived(const ShortProfiles& list) override;
    void FacebookFriendsReceived() override;
    void FriendAdded(const ShortProfile& profile) override;
    void FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship who) override;
    void StatusReceived(PlayerStatus status, const std::string& userId);
    void SquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    void RefreshStatuses(const std::vector<std::string>& userIds);
    // Takes and returns nothing: the choice is left in _topOnlineFriend. Closest is not highest:
    // for a player rated 1000, an online friend at 950 is 50 away and goes before one at 1200, who
    // is 200 away, although the window lists the friend at 1200 first.
    void Pick();

    IFriends* _friends = nullptr;
    IPlayerService* _players = nullptr;
    ISquad* _squad = nullptr;
    IPlayerClientDataAdapter* _player = nullptr;
    bool _running = false;
    SquadFriendList _list;
    ShortProfile _topOnlineFriend;
    Engine::Event<void(int)> _onSquadSizeChanged;
    Engine::Event<void(const ShortProfile&)> _onTopOnlineFriendChanged;
    // Answers of a run that was stopped are dropped.
    std::shared_ptr<bool> _run;
};

class IFriendInviteButtonView {
public:
    virtual ~IFriendInviteButtonView() = default;
    virtual Engine::Event<void()>& OnInviteButtonClicked() = 0;
    virtual void ShowOnLeft() = 0;
    virtual void ShowOnRight() = 0;
    virtual void Hide() = 0;
    virtual void ShowTooltip() = 0;
    virtual void HideTooltip() = 0;
    virtual void PlayAppearAnimation() = 0;
    virtual void PlayDisappearAnimation() = 0;
};

using InviteButtonProfilePresenter = Engine::Named<Shell::IItemPresenter<ShortProfileModel>, "InviteButtonProfile">;

class FriendInviteButtonPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(FriendInviteButtonPresenter);

public:
    void Construct(IFriendInviteButtonModel& model, IFriendInviteButtonView& view,
                   IFriendInviteWindowPresenter& window, InviteButtonProfilePresenter tooltip,
                   IGameModePopupPresenter& gameMode) {
        _model = &model;
        _view = &view;
        _window = &window;
        _tooltip = &tooltip.Get();
        _gameMode = &gameMode;
    }
    bool IsShown() const { return _isShown; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void GameModeChanged(std::int32_t mode);
    void SquadSizeChanged(int size);
    void TopOnlineFriendChanged(const ShortProfile& suggested);
    // Opens the window through its presenter, so the button needs to know nothing of the window's
    // model or view.
    void InviteClicked() { _window->Show(); }

    IFriendInviteButtonModel* _model = nullptr;
    IFriendInviteButtonView* _view = nullptr;
    IFriendInviteWindowPresenter* _window = nullptr;
    Shell::IItemPresenter<ShortProfileModel>* _tooltip = nullptr;
    IGameModePopupPresenter* _gameMode = nullptr;
    bool _isShown = false;
    bool _started = false;
};

// ---- the views ----

// The window's face: the friends content or, with nobody online, the empty content; the window system's hide
// request is the close button.
class FriendInviteWindowView : public LiveWindowView, public IFriendInviteWindowView {
public:
    FriendInviteWindowView() : LiveWindowView(true) {}

    Engine::Ref<Engine::GameObject> _emptyContent;
    Engine::Ref<Engine::GameObject> _friendsContent;

    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    Engine::Event<void()>& OnFriendListButtonClicked() override { return _onFriendListButtonClicked; }
    void Show() override { ShowLive(true); }
    void Hide() override { ShowLive(false); }
    void ShowEmptyContent() override { Switch(_emptyContent, true); }
    void HideEmptyContent() override { Switch(_emptyContent, false); }
    void ShowFriendsContent() override { Switch(_friendsContent, true); }
    void HideFriendsContent() override { Switch(_friendsContent, false); }
    // Hides nothing by itself: it raises the same event as CloseClicked, and the window goes away
    // only when a listener answers with Hide. Both ways of closing thus take one path.
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }

    void CloseClicked() { _onCloseButtonClicked.Invoke(); }
    void FriendListClicked() { _onFriendListButtonClicked.Invoke(); }

private:
    // Static and given a single content object, so it cannot touch the other one; keeping just one
    // of them visible is up to the caller.
    static void Switch(const Engine::Ref<Engine::GameObject>& content, bool shown);

    Engine::Event<void()> _onCloseButtonClicked;
    Engine::Event<void()> _onFriendListButtonClicked;
};

// Only maps the interface onto the row handling inherited from TemplateRowsView; listeners attach
// to the base's own event, which is returned by reference.
class FriendInviteScrollView : public TemplateRowsView<IFriendInviteItemPresenter>, public IFriendInviteScrollView {
public:
    Engine::Event<void(IFriendInviteItemPresenter&, int)>& OnItemReloaded() override { return RowReloaded(); }
    void Init() override { PrepareRows(); }
    void Setup(int rowCount) override { SetRowCount(rowCount); }
    void Reload() override { RefreshRows(); }
};

// A row of the window: the friend's row or an empty placeholder, with the place number and, for the first
// places, its icon.
class FriendInviteItemView : public Engine::MonoBehaviour, public IFriendInviteItemView {
public:
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::GameObject> _emptyContent;
    Engine::Ref<Engine::Text> _placeText;
    Engine::Ref<Engine::Image> _placeImage;
    // Const and shared, so many rows can read one set of data and none can change it through this
    // pointer.
    std::shared_ptr<const DataContainers::FriendItemViewData> _friendItemViewData;

    void ShowEmptyItem() override { ShowContent(false); }
    void ShowNonEmptyItem() override { ShowContent(true); }
    void SetPlaceText(int place) override;
    void ShowPlaceImage(int index) override;
    void HidePlaceImage() override;

private:
    void ShowContent(bool filled);
};

// The button beside the play button, at the left or right anchor, with the suggested friend's tooltip above
// it; it fades and scales in and out with the team mode.
class FriendInviteButtonView : public Engine::MonoBehaviour, public IFriendInviteButtonView {
public:
    static constexpr float Duration = 0.25F;

    Engine::Ref<Engine::Transform> _leftAnchor;
    Engine::Ref<Engine::Transform> _rightAnchor;
    Engine::Ref<Engine::CanvasGroup> _controlGroup;
    Engine::Ref<Engine::CanvasGroup> _buttonGroup;
    Engine::Ref<Engine::CanvasGroup> _tooltipGroup;
    Engine::Event<void()> _onTooltipShown;

    Engine::Event<void()>& OnInviteButtonClicked() override { return _onInviteButtonClicked; }
    void ShowOnLeft() override { ShowAt(_leftAnchor); }
    void ShowOnRight() override { ShowAt(_rightAnchor); }
    void Hide() override;
    void ShowTooltip() override;
    void HideTooltip() override;
    void PlayAppearAnimation() override {
        // Taps are switched on before the animation starts, so the button already answers while it
        // is still fading in.
        TakeTaps(true);
        Replay(_appear);
    }
    void PlayDisappearAnimation() override {
        // Switched off before the fade and not after it, so a tap during the animation is already
        // let through to the play button and does not open the window.
        TakeTaps(false);
        Replay(_disappear);
    }

    void InviteClicked() { _onInviteButtonClicked.Invoke(); }
    // Out of the team mode the control is faded and scaled to nothing over the play button, whose taps it must
    // let through.
    void TakeTaps(bool on);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowAt(const Engine::Ref<Engine::Transform>& anchor);
    void ShowButton(bool shown);
    void ScaleTooltip(float scale);
    // Alpha and scale are arguments so that one builder can serve both directions, with zero for
    // both as the hidden state.
    std::shared_ptr<Engine::Sequence> Prepare(float alpha, float scale);
    static void Replay(const std::shared_ptr<Engine::Sequence>& sequence);

    // Kept as members and run again through Replay, so a change of mode builds no new animation.
    // Both are null until they are made, and Replay is handed that null if an animation is asked
    // for earlier.
    std::shared_ptr<Engine::Sequence> _appear;
    std::shared_ptr<Engine::Sequence> _disappear;
    Engine::Event<void()> _onInviteButtonClicked;
};

} // namespace VT::MainMenu::Friend
