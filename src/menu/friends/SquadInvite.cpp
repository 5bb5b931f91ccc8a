/*
 * Runs the squad invitation window and the invite button that suggests one friend. Both models
 * fill a SquadFriendList from the friends service, merge in Facebook friends, and then ask for
 * statuses, whose replies arrive through callbacks guarded by a shared flag. The window model
 * keeps a second list of online friends, which its presenter sorts and hands to the scroll rows.
 * The button model instead picks the online friend closest in rating who is not yet in the squad.
 * Presenters subscribe to the models' events before relying on them and drive the views, which
 * only touch widgets and animations.
 */
#include "menu/friends/SquadInvite.h"

#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/shell/IWindowAnimator.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

// A null entry matches nobody, so searches need no separate null check.
bool SameUser(const FriendRecord& entry, const std::string& userId) {
    return entry && StringExtensions::strcmpic(entry->UserId(), userId);
}

} // namespace

// ---- SquadFriendList ----

FriendRecord SquadFriendList::Append(const ShortProfile& profile) {
    // A new entry has status Unknown and no Facebook data until the later replies fill it in. No
    // search for an existing entry is made here; MergeFacebook does that itself before calling.
    auto entry = std::make_shared<FriendItemData>(profile, PlayerStatus::Unknown, std::nullopt, false, -1);
    _all.push_back(entry);
    return entry;
}

void SquadFriendList::Rebuild(const ShortProfiles& friends) {
    _all.clear();
    for (const ShortProfile& profile : friends) {
        // Null profiles are kept out, here and at the other callers of Append, because the loops
        // over _all read the user id and profile without checking.
        if (profile) {
            Append(profile);
        }
    }
}

// Needs the ordinary friends in the list already, so callers run Rebuild first when the whole list
// is replaced.
void SquadFriendList::MergeFacebook(const FacebookFriendMap& facebook) {
    // Entries tagged by an earlier merge are dropped before the current map is applied, so people
    // no longer in it do not linger. Those still in it come back as fresh entries with status
    // Unknown, which is why callers refresh statuses afterwards.
    std::erase_if(_all, [](const FriendRecord& entry) { return entry->FacebookData().Value().has_value(); });
    for (const auto& [identity, profile] : facebook) {
        if (!profile) {
            continue;
        }
        // Someone who is both a game friend and a Facebook friend keeps a single entry, which only
        // gains the Facebook identity.
        FriendRecord entry = Find(profile->UserId);
        if (!entry) {
            entry = Append(profile);
        }
        entry->SetFacebookData(identity);
    }
}

FriendRecord SquadFriendList::Find(const std::string& userId) const {
    const auto found = std::find_if(_all.begin(), _all.end(), [&](const FriendRecord& e) { return SameUser(e, userId); });
    return found != _all.end() ? *found : nullptr;
}

void SquadFriendList::RemoveUser(const std::string& userId) {
    Remove(_all, userId);
}

// Works on any list of records, as the window model also uses it on its online list. The result
// tells whether something was removed, so the caller can decide to notify.
bool SquadFriendList::Remove(FriendRecords& list, const std::string& userId) {
    return std::erase_if(list, [&](const FriendRecord& entry) { return SameUser(entry, userId); }) > 0;
}

std::vector<std::string> SquadFriendList::UserIds() const {
    std::vector<std::string> ids;
    ids.reserve(_all.size());
    for (const FriendRecord& entry : _all) {
        ids.push_back(entry->UserId());
    }
    return ids;
}

ShortProfiles SquadFriendList::Profiles() const {
    ShortProfiles profiles;
    profiles.reserve(_all.size());
    for (const FriendRecord& entry : _all) {
        profiles.push_back(entry->Profile());
    }
    return profiles;
}

// ---- FriendInviteWindowModel ----

void FriendInviteWindowModel::Run() {
    if (!_running) {
        _running = true;
        Follow(*_friends);
        _players->AddOnPlayerStatusReceived({this, &FriendInviteWindowModel::StatusReceived});
        _squads->AddOnInviteAccepting({this, &FriendInviteWindowModel::InviteAccepting});
    }
    FriendListReceived(_friends->FriendsList());
}

// The flag is cleared even if Run was never called. Callbacks hold their own copy of the pointer,
// so a late reply can read it after this object is gone and return before touching any member.
void FriendInviteWindowModel::OnDestroy() {
    *_alive = false;
    if (!_running) {
        return;
    }
    Unfollow();
    _players->RemoveOnPlayerStatusReceived({this, &FriendInviteWindowModel::StatusReceived});
    _squads->RemoveOnInviteAccepting({this, &FriendInviteWindowModel::InviteAccepting});
}

void FriendInviteWindowModel::FriendListReceived(const ShortProfiles& list) {
    _list.Rebuild(list);
    _list.MergeFacebook(_friends->FacebookFriends());
    // With nobody to ask about, no request is sent and no change event follows.
    if (_list.All().empty()) {
        return;
    }
    RefreshAll();
}

void FriendInviteWindowModel::FacebookFriendsReceived() {
    _list.MergeFacebook(_friends->FacebookFriends());
    RefreshAll();
}

// Asks for ranks first and for statuses only once they have arrived, so the change event finds
// entries that already carry both.
void FriendInviteWindowModel::RefreshAll() {
    _topSystem->GetTopRanks(_list.Profiles(), [this, alive = _alive](const RankMap& ranks) {
        if (!*alive) {
            return;
        }
        for (const auto& [userId, rank] : ranks) {
            // The list may have changed while the request was under way; ranks of people no longer
            // in it are ignored.
            if (FriendRecord entry = _list.Find(userId)) {
                entry->SetTopRank(rank);
            }
        }
        // The inner callback may capture this without a flag of its own, because RefreshStatuses
        // checks the flag before it calls then.
        RefreshStatuses(_list.UserIds(), [this] { _onOnlineFriendsChanged.Invoke(); });
    });
}

// The continuation runs only after a successful reply and once every status is applied. On failure
// nothing changes and no event is sent.
void FriendInviteWindowModel::RefreshStatuses(const std::vector<std::string>& userIds, std::function<void()> then) {
    _players->GetPlayerStatuses(userIds, [this, alive = _alive, then = std::move(then)](
                                             bool success, const IPlayerService::StatusMap& statuses) {
        if (!*alive || !success) {
            return;
        }
        for (const auto& [userId, status] : statuses) {
            ApplyStatus(userId, status);
        }
        then();
    });
}

// Keeps _online in step with one status. People missing from the friend list are ignored, so a
// status alone cannot put a stranger into the window. No event is sent here; callers decide when
// to notify.
void FriendInviteWindowModel::ApplyStatus(const std::string& userId, PlayerStatus status) {
    const FriendRecord entry = _list.Find(userId);
    if (!entry) {
        return;
    }
    entry->SetStatus(status);
    const auto online = std::find_if(_online.begin(), _online.end(),
                                     [&](const FriendRecord& candidate) { return SameUser(candidate, userId); });
    // The online list can hold an older record of the same user, since Rebuild and MergeFacebook
    // create new ones. That is why it is searched by user id and given the status as well.
    if (online != _online.end()) {
        (*online)->SetStatus(status);
        if (!IsOnlineStatus(status)) {
            _online.erase(online);
        }
    } else if (IsOnlineStatus(status)) {
        // Shares the record with the friend list, so a rank that arrives later is seen through
        // both.
        _online.push_back(entry);
    }
}

void FriendInviteWindowModel::FriendAdded(const ShortProfile& profile) {
    if (!profile) {
        return;
    }
    const FriendRecord entry = _list.Append(profile);
    // The callback captures only the shared record and not the model, so it stays valid even when
    // the model is destroyed first.
    _topSystem->GetTopRank(*profile, [entry](std::int32_t rank) { entry->SetTopRank(rank); });
    const std::string userId = profile->UserId;
    RefreshStatuses({userId}, [this, userId] {
        // The window is told only if the new friend turned out to be online; an offline one does
        // not alter what it shows.
        if (std::any_of(_online.begin(), _online.end(), [&](const FriendRecord& e) { return SameUser(e, userId); })) {
            _onOnlineFriendsChanged.Invoke();
        }
    });
}

void FriendInviteWindowModel::FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship) {
    if (!profile) {
        return;
    }
    _list.RemoveUser(profile->UserId);
    // The event is sent only when the removed friend was in the online list.
    if (SquadFriendList::Remove(_online, profile->UserId)) {
        _onOnlineFriendsChanged.Invoke();
    }
}

void FriendInviteWindowModel::StatusReceived(PlayerStatus status, const std::string& userId) {
    // ApplyStatus adds or removes at most one entry, so comparing sizes reveals any change of
    // membership. A move between two statuses that both count as online leaves the size alone and
    // sends no event.
    const std::size_t before = _online.size();
    ApplyStatus(userId, status);
    if (_online.size() != before) {
        _onOnlineFriendsChanged.Invoke();
    }
}

void FriendInviteWindowModel::InviteAccepting(const std::string&) {
    _onSquadInviteAccepting.Invoke();
}

// Sorts the given list in place, highest rating first. With ratings 900, 1200 and 1200, both 1200s
// come first, ordered between themselves by nickname.
void FriendInviteWindowModel::SortFriendsByRating(FriendRecords& friends) const {
    // Nicknames in the application's alphabetical order, so "anna" and "Anna" sit together before "Bob".
    const TextCollator order(Localization::GetCulture());
    std::stable_sort(friends.begin(), friends.end(), [&order](const FriendRecord& a, const FriendRecord& b) {
        if (a->Profile()->RealRating != b->Profile()->RealRating) {
            return a->Profile()->RealRating > b->Profile()->RealRating;
        }
        return order.Compare(a->Profile()->Nickname, b->Profile()->Nickname) < 0;
    });
}

// ---- FriendInviteScrollPresenter ----

void FriendInviteScrollPresenter::Construct(IFriendInviteScrollView& view) {
    _view = &view;
    _view->OnItemReloaded() += {this, &FriendInviteScrollPresenter::ItemReloaded};
}

// The view is null if Construct was never called, in which case nothing was subscribed.
void FriendInviteScrollPresenter::OnDestroy() {
    if (_view) {
        _view->OnItemReloaded() -= {this, &FriendInviteScrollPresenter::ItemReloaded};
    }
}

// Keeps its own copy of the records, so later changes to the model's list do not shift rows until
// SetData is called again.
void FriendInviteScrollPresenter::SetData(const FriendRecords& entries) {
    if (entries.empty()) {
        _rows.reset();
        _view->Setup(0);
        return;
    }
    _rows = entries;
    // A short list is filled up with null records, which the row presenter draws as empty places.
    // An empty list is not padded but set up with zero rows.
    if (_rows->size() < COUNT_WITH_PLACEHOLDERS) {
        _rows->resize(COUNT_WITH_PLACEHOLDERS);
    }
    // The rows are stored before this point because ItemReloaded reads them while the view asks
    // for its items.
    _view->Setup(static_cast<int>(_rows->size()));
    _view->Reload();
}

void FriendInviteScrollPresenter::ItemReloaded(IFriendInviteItemPresenter& row, int index) {
    // Requests outside the current rows are ignored, including those that arrive after the rows
    // were reset.
    if (_rows && index >= 0 && static_cast<std::size_t>(index) < _rows->size()) {
        row.SetData((*_rows)[static_cast<std::size_t>(index)], index);
    }
}

// ---- FriendInviteItemPresenter ----

void FriendInviteItemPresenter::Unfollow() {
    if (_entry) {
        _entry->TopRank().OnChanged() -= {this, &FriendInviteItemPresenter::TopRankChanged};
    }
}

void FriendInviteItemPresenter::SetData(const FriendRecord& entry, int index) {
    // Rows are reused while scrolling. Without this the row would still react to the rank of the
    // friend it showed before.
    Unfollow();
    _entry = entry;
    if (!_entry) {
        _view->ShowEmptyItem();
        return;
    }
    _view->ShowNonEmptyItem();
    // Indexes start at zero and places at one. Indexes 0 to 2 become places 1 to 3 and also get a
    // place image; index 3 shows only the number 4.
    _view->SetPlaceText(index + 1);
    if (index < 3) {
        _view->ShowPlaceImage(index);
    } else {
        _view->HidePlaceImage();
    }
    _friendItem->SetData(_entry);
    _profile->SetData(*_entry->Profile());
    _entry->TopRank().OnChanged() += {this, &FriendInviteItemPresenter::TopRankChanged};
    // The event reports later changes only, so the rank known now is set by hand.
    _league->SetTopRank(_entry->TopRank().Value());
}

// ---- FriendInviteWindowPresenter ----

void FriendInviteWindowPresenter::Start() {
    _scroll->Init();
    _model->Run();
}

void FriendInviteWindowPresenter::Show() {
    // Show may be called while the window is already open; the flag prevents a second set of
    // handlers, and the list is refreshed either way.
    if (!_subscribed) {
        _subscribed = true;
        _model->OnOnlineFriendsChanged() += {this, &FriendInviteWindowPresenter::UpdateFriendList};
        _model->OnSquadInviteAccepting() += {this, &FriendInviteWindowPresenter::Hide};
        _view->OnCloseButtonClicked() += {this, &FriendInviteWindowPresenter::Hide};
        _view->OnFriendListButtonClicked() += {this, &FriendInviteWindowPresenter::FriendListClicked};
    }
    // While hidden the window misses the model's events, so the list is brought up to date before
    // it appears.
    UpdateFriendList();
    _view->Show();
}

// Also clears the flag, so the next Show subscribes again. Calling it twice is harmless.
void FriendInviteWindowPresenter::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    _model->OnOnlineFriendsChanged() -= {this, &FriendInviteWindowPresenter::UpdateFriendList};
    _model->OnSquadInviteAccepting() -= {this, &FriendInviteWindowPresenter::Hide};
    _view->OnCloseButtonClicked() -= {this, &FriendInviteWindowPresenter::Hide};
    _view->OnFriendListButtonClicked() -= {this, &FriendInviteWindowPresenter::FriendListClicked};
}

void FriendInviteWindowPresenter::Hide() {
    Unsubscribe();
    _view->Hide();
}

void FriendInviteWindowPresenter::UpdateFriendList() {
    if (_model->HasFriendsOnline()) {
        // This is the model's own list and not a copy, so sorting reorders it in place. The scroll
        // presenter copies it afterwards.
        FriendRecords& online = _model->GetOnlineFriends();
        _model->SortFriendsByRating(online);
        _view->HideEmptyContent();
        _view->ShowFriendsContent();
        _scroll->SetData(online);
    } else {
        _view->ShowEmptyContent();
        _view->HideFriendsContent();
    }
}

void FriendInviteWindowPresenter::FriendListClicked() {
    _friendsWindow->Show();
    Hide();
}

// ---- FriendInviteButtonModel ----

void FriendInviteButtonModel::Run() {
    if (_run) {
        return;
    }
    _run = std::make_shared<bool>(true);
    Follow(*_friends);
    _players->AddOnPlayerStatusReceived({this, &FriendInviteButtonModel::StatusReceived});
    _squad->AddOnCurrentSquadChanged({this, &FriendInviteButtonModel::SquadChanged});
    // Comes after the flag is created, because RefreshStatuses copies _run and its callback reads
    // through the pointer.
    FriendListReceived(_friends->FriendsList());
    // Announces the present squad size at once, as the squad event covers only later changes.
    SquadChanged(nullptr, _squad->CurrentSquad());
}

// The flag is set to false before the pointer is released: pending callbacks still own a copy and
// see the run as ended.
void FriendInviteButtonModel::Stop() {
    if (!_run) {
        return;
    }
    *_run = false;
    _run.reset();
    Unfollow();
    _players->RemoveOnPlayerStatusReceived({this, &FriendInviteButtonModel::StatusReceived});
    _squad->RemoveOnCurrentSquadChanged({this, &FriendInviteButtonModel::SquadChanged});
}

int FriendInviteButtonModel::GetSquadSize() const {
    const SquadModel* squad = _squad->CurrentSquad();
    return squad ? static_cast<int>(squad->Players.size()) : 0;
}

void FriendInviteButtonModel::RefreshStatuses(const std::vector<std::string>& userIds) {
    _players->GetPlayerStatuses(userIds, [this, run = _run](bool success, const IPlayerService::StatusMap& statuses) {
        if (!*run || !success) {
            return;
        }
        for (const auto& [userId, status] : statuses) {
            if (FriendRecord entry = _list.Find(userId)) {
                entry->SetStatus(status);
            }
        }
        // One choice after all statuses are in, rather than one per friend, so the suggestion does
        // not jump about during the loop.
        Pick();
    });
}

void FriendInviteButtonModel::FriendListReceived(const ShortProfiles& list) {
    _list.Rebuild(list);
    _list.MergeFacebook(_friends->FacebookFriends());
    if (!_list.All().empty()) {
        RefreshStatuses(_list.UserIds());
    }
}

void FriendInviteButtonModel::FacebookFriendsReceived() {
    _list.MergeFacebook(_friends->FacebookFriends());
    RefreshStatuses(_list.UserIds());
}

void FriendInviteButtonModel::FriendAdded(const ShortProfile& profile) {
    if (profile) {
        _list.Append(profile);
        RefreshStatuses({profile->UserId});
    }
}

void FriendInviteButtonModel::FriendRemoved(const ShortProfile& profile, WhoBrokeFriendship) {
    if (!profile) {
        return;
    }
    _list.RemoveUser(profile->UserId);
    // Removing anyone but the suggested friend cannot change the result, so no new choice is made.
    if (_topOnlineFriend && StringExtensions::strcmpic(_topOnlineFriend->UserId, profile->UserId)) {
        Pick();
    }
}

void FriendInviteButtonModel::StatusReceived(PlayerStatus status, const std::string& userId) {
    const FriendRecord entry = _list.Find(userId);
    if (!entry) {
        return;
    }
    // Read before SetStatus overwrites it, since the comparison below needs the old value.
    const bool wasOnline = IsOnlineStatus(entry->Status().Value());
    entry->SetStatus(status);
    const bool isOnline = IsOnlineStatus(status);
    // A new choice is needed when the friend crosses between online and offline, or is online
    // while nobody is suggested. Other moves between online statuses keep the current suggestion.
    if ((isOnline && !_topOnlineFriend) || wasOnline != isOnline) {
        Pick();
    }
}

// The size goes out before Pick, so the button has taken its side before the tooltip is decided.
void FriendInviteButtonModel::SquadChanged(const SquadModel*, const SquadModel* newSquad) {
    if (newSquad) {
        _onSquadSizeChanged.Invoke(static_cast<int>(newSquad->Players.size()));
        Pick();
    } else {
        _onSquadSizeChanged.Invoke(0);
    }
}

// Suggests the online friend outside the squad whose rating is nearest to the player's own. At a
// rating of 1000, friends at 950 and 1030 are 50 and 30 away, so the second wins. The event is
// sent on each call, with null when nobody qualifies.
void FriendInviteButtonModel::Pick() {
    const SquadModel* squad = _squad->CurrentSquad();
    const std::int64_t own = _player->RealRating().Value();
    FriendRecord best;
    std::int64_t bestDistance = 0;
    const TextCollator order(Localization::GetCulture());
    for (const FriendRecord& entry : _list.All()) {
        if (!IsOnlineStatus(entry->Status().Value())) {
            continue;
        }
        // Members of the current squad are passed over; without a squad there is nobody to
        // exclude.
        if (squad && std::any_of(squad->Players.begin(), squad->Players.end(), [&](const std::string& member) {
                return StringExtensions::strcmpic(member, entry->UserId());
            })) {
            continue;
        }
        const std::int64_t distance = std::llabs(own - entry->Profile()->RealRating);
        // On equal distance the nickname later in alphabetical order wins: with "Anna" at 970 and
        // "Bob" at 1030 against 1000, Bob is taken. This keeps the choice independent of list
        // order unless the names compare equal too.
        if (!best || distance < bestDistance ||
            (distance == bestDistance &&
             order.Compare(entry->Profile()->Nickname, best->Profile()->Nickname) > 0)) {
            best = entry;
            bestDistance = distance;
        }
    }
    // The profile is stored before the event, so a handler that asks the model sees the new
    // suggestion.
    _topOnlineFriend = best ? best->Profile() : nullptr;
    _onTopOnlineFriendChanged.Invoke(_topOnlineFriend);
}

// ---- FriendInviteButtonPresenter ----

void FriendInviteButtonPresenter::Start() {
    _started = true;
    _gameMode->OnGameModeChanged() += {this, &FriendInviteButtonPresenter::GameModeChanged};
    _model->OnSquadSizeChanged() += {this, &FriendInviteButtonPresenter::SquadSizeChanged};
    _model->OnTopOnlineFriendChanged() += {this, &FriendInviteButtonPresenter::TopOnlineFriendChanged};
    _view->OnInviteButtonClicked() += {this, &FriendInviteButtonPresenter::InviteClicked};
    GameModeChanged(_gameMode->CurrentGameMode());
}

void FriendInviteButtonPresenter::OnDestroy() {
    // Start may never have run, and then there is nothing to remove.
    if (!_started) {
        return;
    }
    _gameMode->OnGameModeChanged() -= {this, &FriendInviteButtonPresenter::GameModeChanged};
    _model->OnSquadSizeChanged() -= {this, &FriendInviteButtonPresenter::SquadSizeChanged};
    _model->OnTopOnlineFriendChanged() -= {this, &FriendInviteButtonPresenter::TopOnlineFriendChanged};
    _view->OnInviteButtonClicked() -= {this, &FriendInviteButtonPresenter::InviteClicked};
}

// Acts only on crossing into or out of team battle. _isShown keeps Run and Stop paired and the
// animations from replaying when a mode change stays on the same side.
void FriendInviteButtonPresenter::GameModeChanged(std::int32_t mode) {
    const bool team = mode == GameModes::TeamBattle;
    if (team && !_isShown) {
        _model->Run();
        _view->PlayAppearAnimation();
        _isShown = true;
    } else if (!team && _isShown) {
        _model->Stop();
        _view->PlayDisappearAnimation();
        _isShown = false;
    }
}

// The button stands on the left for a player alone or without a squad, moves right for a squad of
// two, and disappears from three up.
void FriendInviteButtonPresenter::SquadSizeChanged(int size) {
    if (size <= 1) {
        _view->ShowOnLeft();
    } else if (size == 2) {
        _view->ShowOnRight();
    } else {
        _view->Hide();
    }
}

void FriendInviteButtonPresenter::TopOnlineFriendChanged(const ShortProfile& suggested) {
    // The limit of two matches SquadSizeChanged, which hides the button for larger squads, so no
    // tooltip shows without its button.
    if (suggested && _model->GetSquadSize() <= 2) {
        _tooltip->SetData(*suggested);
        _view->ShowTooltip();
    } else {
        _view->HideTooltip();
    }
}

// ---- the views ----

void FriendInviteWindowView::Switch(const Engine::Ref<Engine::GameObject>& content, bool shown) {
    if (Engine::GameObject* object = content.Get()) {
        object->SetActive(shown);
    }
}

void FriendInviteItemView::ShowContent(bool filled) {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(filled);
    }
    // Exactly one of the two contents is active at a time, provided both are assigned.
    if (Engine::GameObject* empty = _emptyContent.Get()) {
        empty->SetActive(!filled);
    }
}

void FriendInviteItemView::SetPlaceText(int place) {
    if (Engine::Text* text = _placeText.Get()) {
        text->setText(std::to_string(place));
    }
}

void FriendInviteItemView::ShowPlaceImage(int index) {
    Engine::Image* image = _placeImage.Get();
    if (!image) {
        return;
    }
    // If there is no icon for this index the sprite stays as it was, and the image is still
    // enabled.
    if (_friendItemViewData && index >= 0 && static_cast<std::size_t>(index) < _friendItemViewData->PlaceIcons.size()) {
        image->setSprite(_friendItemViewData->PlaceIcons[static_cast<std::size_t>(index)]);
    }
    image->setEnabled(true);
}

void FriendInviteItemView::HidePlaceImage() {
    if (Engine::Image* image = _placeImage.Get()) {
        image->setEnabled(false);
    }
}

// Builds a sequence that scales the button and, if there is a control group, fades it over the
// same time.
std::shared_ptr<Engine::Sequence> FriendInviteButtonView::Prepare(float alpha, float scale) {
    auto sequence = Engine::Tweens::NewSequence();
    sequence->Append(Engine::Tweens::ScaleTo(transform(), scale, Duration));
    if (Engine::CanvasGroup* group = _controlGroup.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*group, alpha, Duration));
    }
    // The sequence is kept after it ends and left paused, so Replay can restart it each time the
    // button comes or goes.
    sequence->SetAutoKill(false);
    sequence->Pause();
    return sequence;
}

void FriendInviteButtonView::Start() {
    _appear = Prepare(1.0F, 1.0F);
    _disappear = Prepare(0.0F, 0.0F);
    // Once gone, the tooltip waits unseen for the next appearance.
    _disappear->OnComplete([live = Engine::Ref<FriendInviteButtonView>(this)] {
        if (FriendInviteButtonView* view = live.Get()) {
            if (Engine::CanvasGroup* tooltip = view->_tooltipGroup.Get()) {
                tooltip->setAlpha(0.0F);
                tooltip->transform().setLocalScale({0.0F, 0.0F, 0.0F});
            }
        }
    });
}

void FriendInviteButtonView::OnDestroy() {
    // These sequences do not end their own life, having auto-kill off, so they are killed together
    // with the view.
    for (const auto& sequence : {_appear, _disappear}) {
        if (sequence) {
            sequence->Kill();
        }
    }
}

void FriendInviteButtonView::TakeTaps(bool on) {
    if (Engine::CanvasGroup* group = _controlGroup.Get()) {
        group->setBlocksRaycasts(on);
    }
}

void FriendInviteButtonView::Replay(const std::shared_ptr<Engine::Sequence>& sequence) {
    if (sequence) {
        sequence->Restart();
    }
}

// Hides through transparency and leaves the object active. Input is switched off too, as an
// invisible group could otherwise still take taps. It uses _buttonGroup, whereas the appear and
// disappear fades use _controlGroup.
void FriendInviteButtonView::ShowButton(bool shown) {
    if (Engine::CanvasGroup* group = _buttonGroup.Get()) {
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setInteractable(shown);
        group->setBlocksRaycasts(shown);
    }
}

void FriendInviteButtonView::ShowAt(const Engine::Ref<Engine::Transform>& anchor) {
    // Without an anchor the button is shown where it already stands.
    if (const Engine::Transform* place = anchor.Get()) {
        transform().setPosition(place->position());
    }
    ShowButton(true);
}

void FriendInviteButtonView::Hide() {
    ShowButton(false);
}

// One number serves as both target scale and opacity. The opacity changes at once while the scale
// moves over Duration, so hiding makes the tooltip invisible immediately.
void FriendInviteButtonView::ScaleTooltip(float scale) {
    if (Engine::CanvasGroup* tooltip = _tooltipGroup.Get()) {
        tooltip->setAlpha(scale);
        Engine::Tweens::ScaleTo(tooltip->transform(), scale, Duration);
    }
}

void FriendInviteButtonView::ShowTooltip() {
    ScaleTooltip(1.0F);
    _onTooltipShown.Invoke();
}

void FriendInviteButtonView::HideTooltip() {
    ScaleTooltip(0.0F);
}

} // namespace VT::MainMenu::Friend
