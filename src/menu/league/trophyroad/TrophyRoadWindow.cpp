/*
 * Runs the trophy road window from friend data to scroll motion. The friends adapter relays the
 * friends controller's events to the model, which keeps one list of friend records and announces
 * changes in it and in the road's items. The presenter answers by pulling rating, items, friends
 * and focus from the model and pushing them into the scroll and the view. Clicks travel the other
 * way, from view and scroll through the presenter to scrolling, claims or other windows. Construct
 * has to run before Start, since Start does nothing while the model is null. The accessor gives
 * outside code a per-world way to open the window.
 */
#include "menu/league/trophyroad/TrophyRoadWindow.h"

#include "app/CanvasController.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/league/trophyroad/TrophyRoadScroll.h"
#include "menu/services/Friends.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <cmath>

namespace VT::MainMenu {

namespace {

// One slot per world, so an accessor registered in one world is not returned in another. It is
// filled by Start and emptied by OnDestroy.
Engine::PerWorld<Engine::Ref<TrophyRoadAccessor>> AccessorInstance;

// Copies the shown profile fields into a fresh record; the rating is narrowed to a 32-bit integer.
// The panel flags are not set here, so a new record begins with the type's defaults.
FriendRecord RecordOf(const ShortProfileModel& profile) {
    auto record = std::make_shared<TrophyRoadFriendData>();
    record->UserId = profile.UserId;
    record->Nickname = profile.Nickname;
    record->Rating = static_cast<std::int32_t>(profile.RealRating);
    record->AvatarId = profile.AvatarId;
    return record;
}

} // namespace

FriendsAccess::FriendsAccess() {
    // The controller lives on the application object for the whole run; its events are followed once.
    if (Friends* friends = Friends::Instance()) {
        // These handlers are never detached from the controller, which may outlive this object.
        // Each one holds its own copy of _alive and tests it before using this, so an event that
        // arrives after destruction does nothing.
        friends->OnFriendAdded += [this, alive = _alive](const Profile& profile) {
            if (*alive) {
                _added.Invoke(profile);
            }
        };
        friends->OnFriendRemoved += [this, alive = _alive](const Profile& profile, WhoBrokeFriendship) {
            if (*alive) {
                _removed.Invoke(profile);
            }
        };
        friends->OnFriendListReceived += [this, alive = _alive](const std::vector<Profile>&) {
            if (*alive) {
                _listReceived.Invoke();
            }
        };
        friends->OnFacebookFriendsReceived += [this, alive = _alive] {
            if (*alive) {
                _facebookReceived.Invoke();
            }
        };
    }
}

// Turns off the four handlers that stay attached to the controller; without this they would call
// into a destroyed object.
FriendsAccess::~FriendsAccess() {
    *_alive = false;
}

std::vector<IFriends::Profile> FriendsAccess::FriendsList() {
    Friends* friends = Friends::Instance();
    return friends ? friends->FriendsList() : std::vector<Profile>{};
}

// Flattens the controller's user-to-profile map into a list and drops the keys, because each
// profile carries its own user id. Without a controller the list is empty.
std::vector<IFriends::Profile> FriendsAccess::FacebookFriends() {
    std::vector<Profile> profiles;
    if (Friends* friends = Friends::Instance()) {
        for (const auto& [user, profile] : friends->FacebookFriends()) {
            profiles.push_back(profile);
        }
    }
    return profiles;
}

// Stores the collaborators first and then subscribes to them. OnDestroy has to mirror this list: a
// subscription added here needs its removal there, or the event would keep a pointer to a
// destroyed model.
void TrophyRoadWindowModel::Construct(IRegistryDataAdapter& registryDataAdapter, ITrophyRoadHelper& trophyRoadHelper,
                                      IFriends& friends) {
    _registryDataAdapter = &registryDataAdapter;
    _trophyRoadHelper = &trophyRoadHelper;
    _friends = &friends;
    _trophyRoadHelper->OnItemsDataChangedEvent() += {this, &TrophyRoadWindowModel::OnItemsDataChanged};
    _trophyRoadHelper->OnItemClaimedEvent() += {this, &TrophyRoadWindowModel::OnItemClaimed};
    _trophyRoadHelper->OnSeasonEndedTimeChangedEvent() += {this, &TrophyRoadWindowModel::OnSeasonEndedTimeChanged};
    _friends->OnFriendAdded() += {this, &TrophyRoadWindowModel::OnFriendAdded};
    _friends->OnFriendRemoved() += {this, &TrophyRoadWindowModel::OnFriendRemoved};
    _friends->OnFriendListReceived() += {this, &TrophyRoadWindowModel::InitFriendsList};
    _friends->OnFacebookFriendsReceived() += {this, &TrophyRoadWindowModel::MergeFacebookFriends};
}

void TrophyRoadWindowModel::OnDestroy() {
    // A null helper means Construct never ran, so there are no subscriptions to undo and _friends
    // may not be used either.
    if (!_trophyRoadHelper) {
        return;
    }
    _trophyRoadHelper->OnItemsDataChangedEvent() -= {this, &TrophyRoadWindowModel::OnItemsDataChanged};
    _trophyRoadHelper->OnItemClaimedEvent() -= {this, &TrophyRoadWindowModel::OnItemClaimed};
    _trophyRoadHelper->OnSeasonEndedTimeChangedEvent() -= {this, &TrophyRoadWindowModel::OnSeasonEndedTimeChanged};
    _friends->OnFriendAdded() -= {this, &TrophyRoadWindowModel::OnFriendAdded};
    _friends->OnFriendRemoved() -= {this, &TrophyRoadWindowModel::OnFriendRemoved};
    _friends->OnFriendListReceived() -= {this, &TrophyRoadWindowModel::InitFriendsList};
    _friends->OnFacebookFriendsReceived() -= {this, &TrophyRoadWindowModel::MergeFacebookFriends};
}

void TrophyRoadWindowModel::OnApplicationPause(bool paused) {
    // Runs on return to the foreground. The helper test covers a pause event that comes before
    // Construct.
    if (!paused && _trophyRoadHelper) {
        _trophyRoadHelper->CheckRatingRescales();
    }
}

// Builds new entries on each call, in queue order and with repeats kept: a queue of 2, 5, 2 gives
// three entries with those ids. A missing road or queue gives an empty list.
std::vector<std::shared_ptr<IMapItemData>> TrophyRoadWindowModel::GetMapData() {
    std::vector<std::shared_ptr<IMapItemData>> map;
    auto road = _registryDataAdapter->TrophyRoadServerData();
    if (road && road->BackgroundMapQueue) {
        for (std::int32_t id : *road->BackgroundMapQueue) {
            auto entry = std::make_shared<DataContainers::TrophyRoad::MapItemData>();
            entry->Id = id;
            map.push_back(std::move(entry));
        }
    }
    return map;
}

// Rebuilds the list from nothing, so the panel flags of earlier records are lost. It raises no
// event of its own, because the merge at the end raises one after both sources are in.
void TrophyRoadWindowModel::InitFriendsList() {
    _friendsData.clear();
    for (const IFriends::Profile& profile : _friends->FriendsList()) {
        if (profile) {
            _friendsData.push_back(RecordOf(*profile));
        }
    }
    MergeFacebookFriends();
}

// Updates or inserts by user id. With records A and B and incoming profiles B and C, B is
// refreshed and C appended, giving A, B, C. A record that is already there is changed in place, so
// its panel flags survive. The event is raised even when nothing came in, which InitFriendsList
// relies on.
void TrophyRoadWindowModel::MergeFacebookFriends() {
    for (const IFriends::Profile& profile : _friends->FacebookFriends()) {
        if (!profile) {
            continue;
        }
        auto found = std::find_if(_friendsData.begin(), _friendsData.end(),
                                  [&](const FriendRecord& record) { return record->UserId == profile->UserId; });
        if (found == _friendsData.end()) {
            _friendsData.push_back(RecordOf(*profile));
            continue;
        }
        (*found)->Nickname = profile->Nickname;
        (*found)->Rating = static_cast<std::int32_t>(profile->RealRating);
        (*found)->AvatarId = profile->AvatarId;
    }
    _onItemsDataChangedEvent.Invoke();
}

// A null profile adds no record, but listeners are still told to refresh.
void TrophyRoadWindowModel::OnFriendAdded(const IFriends::Profile& profile) {
    if (profile) {
        _friendsData.push_back(RecordOf(*profile));
    }
    _onItemsDataChangedEvent.Invoke();
}

// Removes the first record with the same user id. An unknown or null profile leaves the list as it
// was, and the event is raised in either case.
void TrophyRoadWindowModel::OnFriendRemoved(const IFriends::Profile& profile) {
    if (profile) {
        auto found = std::find_if(_friendsData.begin(), _friendsData.end(),
                                  [&](const FriendRecord& record) { return record->UserId == profile->UserId; });
        if (found != _friendsData.end()) {
            _friendsData.erase(found);
        }
    }
    _onItemsDataChangedEvent.Invoke();
}

// Has two modes. With an id, that friend becomes active with an open panel and the rest become
// inactive with closed panels: for friends A, B, C and id B, only B ends up true. An id that
// matches nobody turns all of them off. With an empty id, all friends go back to active with
// closed panels.
void TrophyRoadWindowModel::SetFriendPanalState(const std::string& activeUserId) {
    if (!activeUserId.empty()) {
        for (const FriendRecord& record : _friendsData) {
            record->Active = record->InfoPanelState = record->UserId == activeUserId;
        }
        _onItemsDataChangedEvent.Invoke();
        return;
    }
    // Looks for a record that differs from the resting state, so closing the window or pressing
    // elsewhere with no panel open does not trigger a full refresh of the road.
    const bool changed = std::any_of(_friendsData.begin(), _friendsData.end(), [](const FriendRecord& record) {
        return !record->Active || record->InfoPanelState;
    });
    if (!changed) {
        return;
    }
    for (const FriendRecord& record : _friendsData) {
        record->Active = true;
        record->InfoPanelState = false;
    }
    _onItemsDataChangedEvent.Invoke();
}

void TrophyRoadWindowView::Awake() {
    // The animator is optional; ShowWindow and HideWindow switch the window object directly when
    // there is none.
    _animator = GetComponent<Shell::IWindowAnimator>();
    if (Engine::Button* button = _scrollButton.Get()) {
        // The listener holds a Ref instead of this, so a click that comes after the view is gone
        // finds null and is dropped.
        button->onClick().AddListener([view = Engine::Ref<TrophyRoadWindowView>(this)] {
            if (TrophyRoadWindowView* live = view.Get()) {
                live->_onScrollButtonClicked.Invoke();
            }
        });
    }
}

void TrophyRoadWindowView::OnDestroy() {
    // Stops the running tween so it does not go on driving the scroll after the view is destroyed.
    if (_scrollTween) {
        _scrollTween->Kill();
    }
}

// Finishes when the menu is ready for a window that opens by itself. The stages run in order: the
// canvas controller exists, the main menu is loaded, one second passes, the gameplay windows are
// done, and the waiting queue is empty.
Engine::Task<> TrophyRoadWindowView::WaitOtherWindows() {
    Engine::WaitUntil canvas([] { return CanvasController::Instance() != nullptr; });
    co_await canvas;
    // Fetches the controller again on each check, since the one found by the previous wait may
    // have gone by then.
    Engine::WaitUntil loaded([] {
        CanvasController* controller = CanvasController::Instance();
        return controller && controller->IsMainMenuLoaded();
    });
    co_await loaded;
    co_await Engine::WaitForSeconds(1.0F);
    co_await Shell::GameplayWindowsManager::WaitGameplayWindows();
    // A missing queue counts as empty, so the wait cannot hang for lack of a manager.
    Engine::WaitUntil queueEmpty([] {
        Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance();
        return !queue || !queue->IsHaveWindows();
    });
    co_await queueEmpty;
}

void TrophyRoadWindowView::ShowWindow() {
    if (_animator) {
        _animator->ShowWindow();
    } else if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
}

void TrophyRoadWindowView::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    } else if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

// Reads the window's own active flag, so it can be true while a parent object is inactive.
bool TrophyRoadWindowView::IsShown() const {
    Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

// At zero the badge is hidden, though its text is still set to "0".
void TrophyRoadWindowView::SetUnlockedRewardsCount(std::int32_t count) {
    if (Engine::GameObject* holder = _countTextHolder.Get()) {
        holder->SetActive(count > 0);
    }
    if (Engine::Text* text = _rewardsCount.Get()) {
        text->setText(std::to_string(count));
    }
}

void TrophyRoadWindowView::SetActiveSeasonResetTime(bool value) {
    if (Engine::GameObject* holder = _seasonResetTextHolder.Get()) {
        holder->SetActive(value);
    }
}

// Single entry for moving the road by tween. The previous tween is killed first, otherwise two
// tweens would write the same scroll position. Without a scroll rect it returns early and leaves
// things as they are.
void TrophyRoadWindowView::Tween(float to, float duration, float delay) {
    InfinityTrophyRoadScrollView* road = _infinityTrophyRoadScrollView.Get();
    Engine::ScrollRect* scroll = road ? road->scrollRect() : nullptr;
    if (!scroll) {
        return;
    }
    if (_scrollTween) {
        _scrollTween->Kill();
    }
    _scrollTween = Engine::Tweens::HorizontalNormalizedPosTo(*scroll, to, duration);
    if (delay > 0.0F) {
        _scrollTween->SetDelay(delay);
    }
}

// Opens in two steps: the road jumps to OpenStartPosition and slides to 0 within 0.1 seconds, then
// GlideTo takes over. If this object is inactive in the hierarchy, the second step is skipped and
// the road rests at 0.
void TrophyRoadWindowView::PlayOpenAnimation(std::int32_t from, std::int32_t to) {
    InfinityTrophyRoadScrollView* road = _infinityTrophyRoadScrollView.Get();
    Engine::ScrollRect* scroll = road ? road->scrollRect() : nullptr;
    if (!scroll) {
        return;
    }
    scroll->setHorizontalNormalizedPosition(OpenStartPosition);
    Tween(0.0F, 0.1F, 0.0F);
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(GlideTo(from, to));
    }
}

Engine::Task<> TrophyRoadWindowView::GlideTo(std::int32_t from, std::int32_t to) {
    co_await Engine::WaitForSeconds(0.1F);
    // The references are resolved after the wait, because the road may have been destroyed during
    // it.
    InfinityTrophyRoadScrollView* road = _infinityTrophyRoadScrollView.Get();
    Engine::ScrollRect* scroll = road ? road->scrollRect() : nullptr;
    if (!scroll) {
        co_return;
    }
    // The opening slide lasts as long as the wait and may not have finished; left alive, it could
    // overwrite the position set below.
    if (_scrollTween) {
        _scrollTween->Kill();
    }
    if (to == from) {
        scroll->setHorizontalNormalizedPosition(road->GetNormalizedPosition(to));
        co_return;
    }
    scroll->setHorizontalNormalizedPosition(road->GetNormalizedPosition(from));
    Tween(road->GetNormalizedPosition(to), 1.0F, 0.4F);
}

// The road itself turns the index and speed into a duration, so the time is not fixed as it is in
// GlideTo.
void TrophyRoadWindowView::ScrollTo(std::int32_t index, float speed, float delay) {
    if (InfinityTrophyRoadScrollView* road = _infinityTrophyRoadScrollView.Get()) {
        Tween(road->GetNormalizedPosition(index), road->GetScrollDuration(index, speed), delay);
    }
}

// Only stores the collaborators. Handlers are attached in Start, and a non-null _model is what
// marks the presenter as constructed.
void TrophyRoadWindowPresenter::Construct(ITrophyRoadWindowModel& model, ITrophyRoadWindowView& view,
                                          IInfinityTrophyRoadScrollPresenter& trophyRoadScrollPresenter,
                                          IInfinityTrophyRoadMapScrollPresenter& trophyRoadMapScrollPresenter,
                                          ITrophyClaimPresenter& claimPresenter,
                                          IServerTimeController& serverTimeController, ITimerPresenter& timerPresenter,
                                          IRemainTimePresenter& remainTimePresenter,
                                          IPlayerClientDataAdapter& profileData,
                                          ILeagueInfoWindowPresenter& leagueInfoWindow) {
    _leagueInfoWindow = &leagueInfoWindow;
    _model = &model;
    _view = &view;
    _trophyRoadScrollPresenter = &trophyRoadScrollPresenter;
    _trophyRoadMapScrollPresenter = &trophyRoadMapScrollPresenter;
    _claimPresenter = &claimPresenter;
    _serverTimeController = &serverTimeController;
    _timerPresenter = &timerPresenter;
    _remainTimePresenter = &remainTimePresenter;
    _profileData = &profileData;
}

// The two directions are not symmetrical. Turning on attaches the view and timer handlers; turning
// off also removes the model and scroll handlers that Start attaches itself. A handler added in
// Start therefore needs its removal here. A repeated call with the same value does nothing.
void TrophyRoadWindowPresenter::Subscribe(bool on) {
    if (!_model || on == _subscribed) {
        return;
    }
    _subscribed = on;
    using P = TrophyRoadWindowPresenter;
    if (on) {
        _view->OnPointedDownEvent() += {this, &P::OnPointerDownHandler};
        _view->OnScrollButtonClicked() += {this, &P::ScrollToFocusedItem};
        _timerPresenter->AddOnTimeChanged({this, &P::OnTimeChanged});
        _timerPresenter->AddOnComplete({this, &P::OnTimerComplete});
        return;
    }
    _view->OnPointedDownEvent() -= {this, &P::OnPointerDownHandler};
    _view->OnScrollButtonClicked() -= {this, &P::ScrollToFocusedItem};
    _timerPresenter->RemoveOnTimeChanged({this, &P::OnTimeChanged});
    _timerPresenter->RemoveOnComplete({this, &P::OnTimerComplete});
    _model->OnItemsDataChangedEvent() -= {this, &P::OnItemsDataChangedHandler};
    _model->OnItemClaimedEvent() -= {this, &P::OnItemClaimedHandler};
    _model->OnSeasonEndedTimeChangedEvent() -= {this, &P::OnSeasonEndedTimeChanged};
    _trophyRoadScrollPresenter->OnClaimRewardPressed() -= {this, &P::OnClaimPressed};
    _trophyRoadScrollPresenter->OnFriendButtonPressed() -= {this, &P::OnFriendPressed};
    _trophyRoadScrollPresenter->OnFriendInfoButtonPressed() -= {this, &P::OnFriendInfoPressed};
    _trophyRoadScrollPresenter->OnLeagueButtonPressed() -= {this, &P::OnLeaguePressed};
}

void TrophyRoadWindowPresenter::Start() {
    if (!_model) {
        return;
    }
    using P = TrophyRoadWindowPresenter;
    _view->SetActiveSeasonResetTime(false);
    Subscribe(true);
    // The model is initialised before its handlers are attached, so events raised during Init do
    // not reach the presenter. The direct call to OnItemsDataChangedHandler further down does the
    // first fill, after both scrolls are initialised.
    _model->Init();
    _model->OnItemsDataChangedEvent() += {this, &P::OnItemsDataChangedHandler};
    _model->OnItemClaimedEvent() += {this, &P::OnItemClaimedHandler};
    _model->OnSeasonEndedTimeChangedEvent() += {this, &P::OnSeasonEndedTimeChanged};
    _trophyRoadMapScrollPresenter->Init();
    _trophyRoadMapScrollPresenter->SetData(_model->GetMapData());
    _trophyRoadScrollPresenter->Init();
    _trophyRoadScrollPresenter->OnClaimRewardPressed() += {this, &P::OnClaimPressed};
    _trophyRoadScrollPresenter->OnFriendButtonPressed() += {this, &P::OnFriendPressed};
    _trophyRoadScrollPresenter->OnFriendInfoButtonPressed() += {this, &P::OnFriendInfoPressed};
    _trophyRoadScrollPresenter->OnLeagueButtonPressed() += {this, &P::OnLeaguePressed};
    OnItemsDataChangedHandler();
    // During the hard tutorial the window does not open by itself; Open still works when called.
    if (!_profileData->HardTutorialIsActive()) {
        _autoOpen = StartCoroutine(TryOpen());
    }
}

void TrophyRoadWindowPresenter::OnDestroy() {
    Subscribe(false);
}

// Passes the whole state again on each change instead of a difference, so it also serves as the
// first fill from Start.
void TrophyRoadWindowPresenter::OnItemsDataChangedHandler() {
    _trophyRoadScrollPresenter->SetRating(_model->GetCurrentRating());
    _trophyRoadScrollPresenter->SetData(_model->GetItemsData(), _model->GetFriendsData());
    _trophyRoadScrollPresenter->SetCurrentRewardsIndex(GetFocusedItemIndex());
    _view->SetUnlockedRewardsCount(_model->GetUnlockedTrophiesCount());
}

// A reward ready to be claimed wins over the player's own place, and index 0 is the fallback. With
// a reward ready at item 3 and the player at item 7, the focus is 3; once nothing is ready it is
// 7.
std::int32_t TrophyRoadWindowPresenter::GetFocusedItemIndex() {
    if (TrophyItem ready = _model->GetReadyToAcquireItemData()) {
        return ready->GetIndex();
    }
    if (TrophyItem placed = _model->GetPlayerPlacedItemData()) {
        return placed->GetIndex();
    }
    return 0;
}

// The reward test comes after the wait, so it reflects the state at the moment of opening, and a
// reward claimed meanwhile no longer opens the window.
Engine::Task<> TrophyRoadWindowPresenter::TryOpen() {
    co_await _view->WaitOtherWindows();
    if (_model->GetReadyToAcquireItemData()) {
        Open();
    }
}

void TrophyRoadWindowPresenter::Open() {
    // Opening by hand while TryOpen is still waiting cancels it, so the window does not open a
    // second time later. When TryOpen itself makes this call, it has no work left to lose.
    if (_autoOpen.IsRunning()) {
        StopCoroutine(_autoOpen);
    }
    _autoOpen = {};
    _view->ShowWindow();
    _view->PlayOpenAnimation(0, GetFocusedItemIndex());
}

void TrophyRoadWindowPresenter::Close() {
    _view->HideWindow();
    // Puts the friends back to their resting state, so the next opening does not show a panel left
    // open.
    ResetFriendPanels();
}

void TrophyRoadWindowPresenter::ScrollToFocusedItem() {
    _view->ScrollTo(GetFocusedItemIndex(), ScrollButtonSpeed, 0.0F);
}

// The focus is worked out after the claim, so the road moves on to the next ready reward or, if
// none is left, to the player's place.
void TrophyRoadWindowPresenter::OnItemClaimedHandler() {
    _view->ScrollTo(GetFocusedItemIndex(), ClaimScrollSpeed, ClaimScrollDelay);
}

// Reveals the season text that Start hid and runs the timer for the time left by the server's
// clock, not the device's: an end at 12:00 with server time 10:30 gives 1 hour 30 minutes.
void TrophyRoadWindowPresenter::OnSeasonEndedTimeChanged(const DateTime& endTime) {
    _view->SetActiveSeasonResetTime(true);
    _timerPresenter->Run(endTime - _serverTimeController->GetUtcNowTime());
}

void TrophyRoadWindowPresenter::OnTimeChanged(TimeSpan remaining) {
    _remainTimePresenter->UpdateRemainTime(remaining);
}

// The profile opener is optional; the friend panels are reset whether or not it is set.
void TrophyRoadWindowPresenter::OnFriendInfoPressed(const std::string& userId) {
    if (_openers.ProfileWindow) {
        _openers.ProfileWindow(userId);
    }
    ResetFriendPanels();
}

void TrophyRoadWindowPresenter::OnLeaguePressed(std::int32_t number, bool tutorial) {
    _leagueInfoWindow->ShowWindow(number, tutorial);
    ResetFriendPanels();
}

// Gives null before an accessor has started in this world and after the registered one is
// destroyed, so callers have to check.
TrophyRoadAccessor* TrophyRoadAccessor::Instance() {
    return AccessorInstance->Get();
}

void TrophyRoadAccessor::Start() {
    AccessorInstance = this;
}

void TrophyRoadAccessor::OnDestroy() {
    // Clears the slot only if it still holds this accessor. If another one has started since, its
    // registration stays.
    if (AccessorInstance->Get() == this) {
        AccessorInstance = static_cast<TrophyRoadAccessor*>(nullptr);
    }
}

// Does nothing when no window is assigned.
void TrophyRoadAccessor::Open() {
    if (_window) {
        _window->Open();
    }
}

} // namespace VT::MainMenu
