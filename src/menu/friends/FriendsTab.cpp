/*
 * Keeps a friends tab's rows in InfinityScrollData and shows a sorted, numbered copy of them in
 * the scroll view. Methods that insert, merge, duplicate or remove rows change that list and then
 * call UpdateScrollView, which sorts, numbers, hands the copy over and raises OnScrollViewUpdated.
 * Player statuses travel from the player service through FriendsTabModel's event to the view,
 * which updates the player's rows. With _addDublication set, the view also keeps a second row,
 * above the others, for a player in a menu status. The model must exist by the view's Start, since
 * the view subscribes there.
 */
#include "menu/friends/FriendsTab.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/PlayerService.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

const std::string& UserIdOf(const InfinityShortProfileData& row) {
    // A static, so the reference returned for a row without a profile stays valid after the call.
    static const std::string none;
    return row.Profile ? row.Profile->UserId : none;
}

bool SamePlayer(const InfinityShortProfileData& row, const std::string& userId) {
    return StringExtensions::strcmpic(UserIdOf(row), userId);
}

} // namespace

void FriendsTabModel::Construct(IPlayerService& players) {
    // A second injection is ignored, which keeps the handler from being added twice.
    if (_players) {
        return;
    }
    _players = &players;
    _players->AddOnPlayerStatusReceived({this, &FriendsTabModel::PlayerStatusReceivedHandler});
}

void FriendsTabModel::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of FriendsTabModel singleton!");
        return;
    }
    _instance = this;
}

void FriendsTabModel::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    // Clears the member while taking its value, so the handler is removed at most once.
    if (IPlayerService* players = std::exchange(_players, nullptr)) {
        players->RemoveOnPlayerStatusReceived({this, &FriendsTabModel::PlayerStatusReceivedHandler});
    }
}

void FriendsTabModel::PlayerStatusReceivedHandler(PlayerStatus status, const std::string& playerId) {
    OnPlayerStatusReceived.Invoke(status, playerId);
}

void FriendsTabView::Awake() {
    InfinityScrollData.clear();
}

void FriendsTabView::Start() {
    if (InfinityShortProfileScrollView* list = _infinityShortProfileScrollView.Get()) {
        // A list that already has rows is not initialised again, only emptied.
        if (list->rows().empty()) {
            list->Init();
        }
        list->SetupData({});
    }
    // Looked up in Start and not in Awake, because the model registers itself as the instance in
    // its own Awake.
    if (FriendsTabModel* model = FriendsTabModel::Instance()) {
        model->OnPlayerStatusReceived += {this, &FriendsTabView::PlayerStatusReceivedHandler};
        _subscribed = true;
    }
}

void FriendsTabView::OnDestroy() {
    // The model may be gone before the view, and the view may never have subscribed; in both cases
    // there is nothing to remove.
    if (FriendsTabModel* model = FriendsTabModel::Instance(); model && _subscribed) {
        model->OnPlayerStatusReceived -= {this, &FriendsTabView::PlayerStatusReceivedHandler};
    }
    _subscribed = false;
}

void FriendsTabView::Show() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(true);
        group->setBlocksRaycasts(true);
        group->setAlpha(1.0F);
    }
    OnShowed.Invoke();
}

// Makes the tab transparent and untouchable but leaves its object active. The status subscription
// lasts until OnDestroy, so a hidden tab keeps its rows current.
void FriendsTabView::Hide() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
        group->setAlpha(0.0F);
    }
    OnHided.Invoke();
}

void FriendsTabView::ShowPlaceholder(bool shown) {
    if (Engine::GameObject* placeholder = _noFriendsPlaceholder.Get()) {
        placeholder->SetActive(shown);
    }
}

void FriendsTabView::SetLoadingView(bool value) {
    if (Engine::GameObject* spinner = _loadingSpinner.Get()) {
        spinner->SetActive(value);
    }
    // The no-friends panel waits until loading is over, so an empty list is not taken for an
    // answer while the spinner turns.
    ShowPlaceholder(!value && IsEmpty());
    if (Engine::CanvasGroup* items = _itemsHolderCanvasGroup.Get()) {
        items->setAlpha(value ? 0.0F : 1.0F);
    }
}

// Adds or removes a placeholder row that stands for friends still to come. It carries a short form
// of the player's own profile, or a blank one without a profile, so that the row has a model to
// show.
void FriendsTabView::SetItemLoadingView(bool value) {
    if (!value) {
        // Passes false because the refresh follows here in any case, even when no row was removed.
        RemoveWhere([](const InfinityShortProfileData& row) { return row.IsLoadingItem; }, false);
        UpdateScrollView();
        return;
    }
    InfinityShortProfileData loading;
    const Profile* holder = Profile::Instance();
    const std::shared_ptr<ProfileModel> own = holder ? holder->CurrentProfile() : nullptr;
    loading.Profile = std::make_shared<ShortProfileModel>(own ? ShortProfileModel::FromProfileModel(*own)
                                                              : ShortProfileModel());
    loading.IsLoadingItem = true;
    InfinityScrollData.push_back(std::move(loading));
    UpdateScrollView();
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        // Scrolled after the update, when the list already holds the loading row, which the sort
        // has put last.
        scroll->setVerticalNormalizedPosition(0.0F);
    }
}

// Orders duplicates first, then the main rows, then loading rows. Within a group the higher rating
// leads, then the earlier rating time, then the smaller user id.
bool FriendsTabView::SortByRating(const InfinityShortProfileData& x, const InfinityShortProfileData& y) {
    // Testing x first makes two loading rows compare as equal; answering true both ways round
    // would break the strict ordering std::stable_sort requires.
    if (x.IsLoadingItem) {
        return false;
    }
    if (y.IsLoadingItem) {
        return true;
    }
    if (x.IsDuplicate != y.IsDuplicate) {
        return x.IsDuplicate;
    }
    static const ShortProfileModel nobody;
    const ShortProfileModel& a = x.Profile ? *x.Profile : nobody;
    const ShortProfileModel& b = y.Profile ? *y.Profile : nobody;
    if (a.RealRating != b.RealRating) {
        return a.RealRating > b.RealRating;
    }
    if (a.RealRatingUpdatedTime != b.RealRatingUpdatedTime) {
        return a.RealRatingUpdatedTime < b.RealRatingUpdatedTime;
    }
    return a.UserId < b.UserId;
}

// Sorts the rows and numbers the main ones from 0. A at 1500, B at 1200, a duplicate of B and a
// loading row come out as duplicate B, A, B, loading, with A at place 0 and B at 1.
void FriendsTabView::SortFriends(ShortProfileRows& list) {
    std::stable_sort(list.begin(), list.end(), &FriendsTabView::SortByRating);
    // Duplicates lead after the sort, so their count is the index of the first main row. They are
    // not numbered here and keep the place they were given.
    const auto duplicates =
        static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const InfinityShortProfileData& row) {
            return row.IsDuplicate;
        }));
    int loading = 0;
    for (std::size_t k = duplicates, i = 0; k < list.size(); ++k, ++i) {
        InfinityShortProfileData& row = list[k];
        if (row.IsLoadingItem) {
            ++loading;
        } else if (!row.IsDuplicate) {
            row.RealPlace = static_cast<int>(i) - loading;
        }
    }
}

// Works on the given list, or on InfinityScrollData when there is none. The rows are sorted in
// place, while the view receives a copy of its own.
void FriendsTabView::UpdateScrollView(ShortProfileRows* list) {
    ShortProfileRows& rows = list ? *list : InfinityScrollData;
    SortFriends(rows);
    if (InfinityShortProfileScrollView* view = _infinityShortProfileScrollView.Get()) {
        ShortProfileRows copy;
        copy.reserve(rows.size());
        for (const InfinityShortProfileData& row : rows) {
            // The record's copy leaves the place out; the list shows the numbered one.
            copy.push_back(row);
            copy.back().RealPlace = row.RealPlace;
        }
        view->SetupData(std::move(copy));
    }
    ShowPlaceholder(IsEmpty());
    OnScrollViewUpdated.Invoke();
}

void FriendsTabView::InsertFriendView(int index, InfinityShortProfileData data) {
    // A player who already has a row, main or duplicate, is not inserted again.
    const std::string userId = UserIdOf(data);
    if (std::any_of(InfinityScrollData.begin(), InfinityScrollData.end(),
                    [&](const InfinityShortProfileData& row) { return SamePlayer(row, userId); })) {
        return;
    }
    data.IsDuplicate = false;
    // Brings the index into the list: in a list of 5, -3 becomes 0 and 12 becomes 5. The sort that
    // follows decides the final position, so the index matters only between rows that compare
    // equal.
    const auto at = static_cast<std::ptrdiff_t>(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), 0, InfinityScrollData.size()));
    InfinityScrollData.insert(InfinityScrollData.begin() + at, std::move(data));
    UpdateScrollView();
}

void FriendsTabView::AddFriendView(InfinityShortProfileData data) {
    InsertFriendView(static_cast<int>(InfinityScrollData.size()), std::move(data));
}

// Merges a batch with a single refresh at the end. Unless ignorePlayerDuplicates is set, a player
// already listed gets only the new status and gift flag and keeps the rest of the row. The search
// covers rows appended earlier in the same batch, so a player named twice still gets one row.
void FriendsTabView::AddRangeFriendView(ShortProfileRows data, bool ignorePlayerDuplicates) {
    for (InfinityShortProfileData& row : data) {
        row.IsDuplicate = false;
        if (!ignorePlayerDuplicates) {
            const std::string userId = UserIdOf(row);
            auto listed = std::find_if(InfinityScrollData.begin(), InfinityScrollData.end(),
                                       [&](const InfinityShortProfileData& existing) {
                                           // Duplicates are passed over, so the update goes to the
                                           // main row.
                                           return !existing.IsDuplicate && SamePlayer(existing, userId);
                                       });
            if (listed != InfinityScrollData.end()) {
                listed->PlayerStatus = row.PlayerStatus;
                listed->IsFriendGiftSent = row.IsFriendGiftSent;
                continue;
            }
        }
        InfinityScrollData.push_back(std::move(row));
    }
    UpdateScrollView();
}

// Gives a listed player a second row, or updates the one there is, so a player has at most one
// made this way. Without a main row nothing happens.
void FriendsTabView::AddFriendViewDublication(InfinityShortProfileData data) {
    const std::string userId = UserIdOf(data);
    auto find = [&](bool duplicate) {
        return std::find_if(InfinityScrollData.begin(), InfinityScrollData.end(),
                            [&](const InfinityShortProfileData& row) {
                                return row.IsDuplicate == duplicate && SamePlayer(row, userId);
                            });
    };
    const auto main = find(false);
    if (main == InfinityScrollData.end()) {
        return;
    }
    // Place and gift flag come from the main row in the list, not from the argument, since a
    // copied record leaves its place out. They are read before push_back, which may invalidate the
    // iterator.
    const int place = main->RealPlace;
    const bool giftSent = main->IsFriendGiftSent;
    if (const auto copy = find(true); copy != InfinityScrollData.end()) {
        copy->PlayerStatus = data.PlayerStatus;
        copy->RealPlace = place;
        copy->IsFriendGiftSent = giftSent;
    } else {
        data.RealPlace = place;
        data.IsDuplicate = true;
        InfinityScrollData.push_back(std::move(data));
    }
    UpdateScrollView();
}

// Removes the second row only; the main row stays. RemoveFriendView by id takes both.
void FriendsTabView::RemoveFriendViewDuplication(const InfinityShortProfileData& data) {
    const std::string userId = UserIdOf(data);
    RemoveWhere([&](const InfinityShortProfileData& row) { return row.IsDuplicate && SamePlayer(row, userId); },
                true);
}

void FriendsTabView::RemoveFriendView(const ShortProfileModel& profile) {
    RemoveFriendView(profile.UserId);
}

void FriendsTabView::RemoveFriendView(const InfinityShortProfileData& data) {
    RemoveFriendView(UserIdOf(data));
}

void FriendsTabView::RemoveFriendView(const std::string& playerId) {
    RemoveWhere([&](const InfinityShortProfileData& row) { return SamePlayer(row, playerId); }, true);
}

void FriendsTabView::RemoveFriendView(const std::function<bool(const InfinityShortProfileData&)>& match) {
    RemoveWhere(match, true);
}

void FriendsTabView::RemoveWhere(const std::function<bool(const InfinityShortProfileData&)>& match, bool refresh) {
    const auto removed = std::erase_if(InfinityScrollData, match);
    // Without a match nothing is sorted or redrawn, so removing an absent player costs only the
    // search.
    if (refresh && removed > 0) {
        UpdateScrollView();
    }
}

// Empties the view and the list directly, without UpdateScrollView, so the placeholder stays as it
// was and OnScrollViewUpdated is not raised.
void FriendsTabView::ClearFriendsView() {
    if (InfinityShortProfileScrollView* view = _infinityShortProfileScrollView.Get()) {
        view->SetupData({});
    }
    InfinityScrollData.clear();
}

void FriendsTabView::PlayerStatusReceivedHandler(PlayerStatus status, const std::string& playerId) {
    // Holds copies because the duplicate methods below add, erase and sort rows in
    // InfinityScrollData, which would upset a loop over that list.
    ShortProfileRows found;
    for (InfinityShortProfileData& row : InfinityScrollData) {
        if (UserIdOf(row) == playerId) {
            row.PlayerStatus = status;
            found.push_back(row);
        }
    }
    if (_addDublication) {
        for (InfinityShortProfileData& row : found) {
            // A player with a duplicate is found twice. The second pass does no harm: it updates
            // the same duplicate again, or finds none left to remove.
            if (DataContainers::PlayerStatusHelper::IsOneOfMenuStatuses(status)) {
                AddFriendViewDublication(row);
            } else {
                RemoveFriendViewDuplication(row);
            }
        }
    }
    if (!found.empty()) {
        // Needed even after the duplicate steps, which may not have run or may have removed
        // nothing, while the new status still has to reach the view.
        UpdateScrollView();
    }
}

} // namespace VT::MainMenu::Friend
