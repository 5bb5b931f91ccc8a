/*
 * Builds the friends' feed from several sources and keeps the list, its order and its badges in
 * step. A fetch resets the sources, then one coroutine asks them in turn, collects what their
 * completions deliver, sorts it and hands it to the scroll presenter. The achievements' source
 * loads pages through a model that wraps the backend services, and it also turns pushed activities
 * into items. Sources report changes by events, and the feed stops its running pass before it
 * rebuilds or refetches. Construct has to come first, since it stores the collaborators and
 * subscribes to their events.
 */
#include "menu/friends/ActivityFeed.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "menu/services/ActivityService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/MenuNotificationSystem.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

using Models::FriendActivityType;

// IsValid looks up the card of these kinds in the game data; other kinds skip that lookup.
bool IsCardKind(FriendActivityType type) {
    return type == FriendActivityType::CardMaxUpgrade || type == FriendActivityType::LegendaryCardOpen ||
           type == FriendActivityType::DealtMostDamage;
}

// Higher weights sort nearer the top: a request (3) from last week still comes before a gift (2)
// from today. The loading row is a None item and gets 0, so it stays below the rest.
int WeightOf(ActivityItemType type) {
    switch (type) {
    case ActivityItemType::Activity:
        return 1;
    case ActivityItemType::Gift:
        return 2;
    case ActivityItemType::Invite:
        return 3;
    default:
        return 0;
    }
}

// The badge methods below test this pointer and do nothing when there is no notification system.
Shell::IMenuNotificationSystem* Badges() {
    return Shell::MenuNotificationSystem::Instance();
}

} // namespace

// ---- items ----

ActivityItemData::ActivityItemData() = default;

// Initialisers run in the order the members are declared, so _createdAt reads the activity before
// _activity takes it over by move. A null activity gives a default DateTime.
ActivityItemData::ActivityItemData(ShortProfile profile, ActivityModel activity)
    : _type(ActivityItemType::Activity), _createdAt(activity ? activity->CreatedAt : DateTime()),
      _profile(std::move(profile)), _activity(std::move(activity)) {}

ActivityItemData::ActivityItemData(ShortProfile profile, GiftMessage gift)
    : _type(ActivityItemType::Gift), _createdAt(gift ? gift->PostedAt : DateTime()), _profile(std::move(profile)),
      _gift(std::move(gift)) {}

// No time comes with the profile, so requests sort among themselves by when their items were
// built.
ActivityItemData::ActivityItemData(ShortProfile profile)
    : _type(ActivityItemType::Invite), _createdAt(DateTime::Now()), _profile(std::move(profile)) {}

// ---- the achievements' backend side ----

void ActivityFetchModel::Construct(IActivityService& activityService, IFriends& friends,
                                   IProfileService& profileService) {
    // The services are kept as plain pointers and not owned. They must live until OnDestroy, which
    // unsubscribes through them.
    _activityService = &activityService;
    _friends = &friends;
    _profileService = &profileService;
    _activityService->OnDynamicActivityReceived() += {this, &ActivityFetchModel::ActivityReceived};
    _friends->OnFriendAdded() += {this, &ActivityFetchModel::FriendAdded};
    _friends->OnFriendRemoved() += {this, &ActivityFetchModel::FriendRemoved};
}

// Clearing the shared flag makes answers still on their way drop out: each request's callback
// holds its own reference to the flag and tests it before it calls on.
void ActivityFetchModel::OnDestroy() {
    *_alive = false;
    // Construct sets the three pointers together, so testing one covers them all when OnDestroy
    // comes without a Construct.
    if (_activityService) {
        _activityService->OnDynamicActivityReceived() -= {this, &ActivityFetchModel::ActivityReceived};
        _friends->OnFriendAdded() -= {this, &ActivityFetchModel::FriendAdded};
        _friends->OnFriendRemoved() -= {this, &ActivityFetchModel::FriendRemoved};
    }
}

// Passes the page size and the number of activities to skip; with the default size, a from of 50
// asks for the second page. The answer's bool is not read. A null list becomes an empty one, so
// the caller still gets its completion and does not wait on.
void ActivityFetchModel::Fetch(std::int32_t from, std::function<void(const Activities&)> onComplete) {
    _activityService->FetchFriendActivity(
        _fetchCount, from,
        [alive = _alive, onComplete = std::move(onComplete)](bool, const IActivityService::Activities& list) {
            if (*alive && onComplete) {
                onComplete(list ? *list : Activities{});
            }
        });
}

// Asks the friends list first, then walks the Facebook friends and compares the profile's UserId,
// not the map's key. Null means the author is in neither, and HandleActivity then gives no item.
ShortProfile ActivityFetchModel::GetFriend(const Models::FriendActivityModel& activity) const {
    if (ShortProfile found = _friends->GetFriend(activity.PlayerID)) {
        return found;
    }
    for (const auto& [user, profile] : _friends->FacebookFriends()) {
        if (profile && profile->UserId == activity.PlayerID) {
            return profile;
        }
    }
    return nullptr;
}

// Collects the ids of both friend lists and asks for their profiles afresh. A person in both lists
// is sent twice, as nothing here removes duplicates. A null answer reaches the caller as an empty
// list.
void ActivityFetchModel::GetFriendProfiles(std::function<void(const ShortProfiles&)> onComplete) {
    std::vector<std::string> ids;
    for (const ShortProfile& profile : _friends->FriendsList()) {
        ids.push_back(profile->UserId);
    }
    for (const auto& [user, profile] : _friends->FacebookFriends()) {
        if (profile) {
            ids.push_back(profile->UserId);
        }
    }
    _profileService->GetShortProfiles(
        ids, [alive = _alive, onComplete = std::move(onComplete)](bool, const IProfileService::ShortProfileList& list) {
            if (*alive && onComplete) {
                onComplete(list ? *list : ShortProfiles{});
            }
        });
}

// ---- the achievements' source ----

void ActivityFetchPresenter::Construct(IActivityFetchModel& activityFetchModel) {
    _activityFetchModel = &activityFetchModel;
    _activityFetchModel->OnActivityReceived() += {this, &ActivityFetchPresenter::ActivityReceived};
    _activityFetchModel->OnFriendListChanged() += {this, &ActivityFetchPresenter::FriendListChanged};
}

void ActivityFetchPresenter::OnDestroy() {
    if (_activityFetchModel) {
        _activityFetchModel->OnActivityReceived() -= {this, &ActivityFetchPresenter::ActivityReceived};
        _activityFetchModel->OnFriendListChanged() -= {this, &ActivityFetchPresenter::FriendListChanged};
    }
}

// The coroutine is stopped before the data is cleared, or a page still loading could append to the
// emptied list. _lastKnownPrivacySettings stays, because CheckPrivacy compares against it at the
// start of the next fetch.
void ActivityFetchPresenter::ResetFetch() {
    StopCoroutine(_fetch);
    _data.clear();
    _fetchedCount = 0;
}

void ActivityFetchPresenter::Fetch(Completion onComplete) {
    _fetch = StartCoroutine(FetchPage(std::move(onComplete)));
}

bool ActivityFetchPresenter::IsValid(const Models::FriendActivityModel& activity) {
    if (!IsCardKind(activity.ActivityType) ||
        RegistryData::GetDataById<DataContainers::CardServerData>(activity.TryGetCardId("-1"))) {
        return true;
    }
    KLogger::LogErrorFormat(CorruptedCardLog, activity.PlayerID, TimeUtils::ToStringUS(activity.CreatedAt));
    return false;
}

Engine::Task<> ActivityFetchPresenter::FetchPage(Completion onComplete) {
    co_await CheckPrivacy();
    // The optional tells "no answer yet" from "no activities": an empty list still sets it and
    // ends the wait. Sharing it with the callback keeps the storage alive if this coroutine is
    // stopped before the answer comes.
    auto page = std::make_shared<std::optional<IActivityFetchModel::Activities>>();
    _activityFetchModel->Fetch(_fetchedCount, [page](const IActivityFetchModel::Activities& list) { *page = list; });
    Engine::WaitUntil answered([page] { return page->has_value(); });
    co_await answered;
    for (const ActivityModel& activity : **page) {
        if (!activity || !IsValid(*activity)) {
            continue;
        }
        // An activity may give no item, yet HandleActivity has counted it by then. With 50 valid
        // activities of which 3 are SentHelp, _fetchedCount grows by 50 and _data by at most 47.
        if (ActivityItem item = HandleActivity(activity)) {
            _data.push_back(std::move(item));
        }
    }
    if (onComplete) {
        onComplete(_data);
    }
}

Engine::Task<> ActivityFetchPresenter::CheckPrivacy() {
    // Nothing is remembered until an activity has given an item, so the first fetch goes straight
    // to its page.
    if (_lastKnownPrivacySettings.empty()) {
        co_return;
    }
    auto fresh = std::make_shared<std::optional<ShortProfiles>>();
    _activityFetchModel->GetFriendProfiles([fresh](const ShortProfiles& profiles) { *fresh = profiles; });
    Engine::WaitUntil answered([fresh] { return fresh->has_value(); });
    co_await answered;
    // Friends absent from the answer keep their remembered value, so an empty answer changes
    // nothing. The loop ends at the first difference: if two friends changed their setting, the
    // refetch it causes runs this check again and finds the second.
    for (auto& [userId, remembered] : _lastKnownPrivacySettings) {
        const auto found = std::find_if((*fresh)->begin(), (*fresh)->end(), [&](const ShortProfile& profile) {
            return profile && StringExtensions::strcmpic(profile->UserId, userId);
        });
        if (found != (*fresh)->end() && (*found)->AllowsFriendsSeeActivity != remembered) {
            // Remembered as it is now: one change of the setting asks for one refetch.
            remembered = (*found)->AllowsFriendsSeeActivity;
            _onNewFetchNeeded.Invoke();
            co_return;
        }
    }
}

ActivityItem ActivityFetchPresenter::HandleActivity(const ActivityModel& activity) {
    // Counted before the filters below, since the next page's skip is measured in the backend's
    // activities and not in the items shown.
    ++_fetchedCount;
    if (activity->ActivityType == FriendActivityType::SentHelp ||
        activity->ActivityType == FriendActivityType::BecameOnline) {
        return nullptr;
    }
    ShortProfile author = _activityFetchModel->GetFriend(*activity);
    if (!author) {
        return nullptr;
    }
    // Must come before the next line, which moves author into the item.
    _lastKnownPrivacySettings[author->UserId] = author->AllowsFriendsSeeActivity;
    return std::make_shared<ActivityItemData>(std::move(author), activity);
}

// Takes a push into _data without a page request. The author must be a known friend who lets
// friends see activity, and a card kind's card must exist. The item gets its own copy of the
// activity, so it does not depend on the caller's reference.
void ActivityFetchPresenter::ActivityReceived(const Models::FriendActivityModel& activity) {
    const ShortProfile author = _activityFetchModel->GetFriend(activity);
    if (!author || !author->AllowsFriendsSeeActivity || !IsValid(activity)) {
        return;
    }
    if (ActivityItem item = HandleActivity(std::make_shared<Models::FriendActivityModel>(activity))) {
        // Stored before the event goes out, because the feed answers it by rebuilding its list
        // from GetItems.
        _data.push_back(item);
        _onItemAdded.Invoke(item);
    }
}

// ---- the feed's view ----

void ActivityFeedView::AddGiftNotification() {
    if (Shell::IMenuNotificationSystem* badges = Badges()) {
        badges->Add(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT, Shell::MenuNotificationType::Regular, {}, true);
    }
}

// Names the key and type that AddGiftNotification adds with; the two must change together.
void ActivityFeedView::RemoveGiftNotification() {
    if (Shell::IMenuNotificationSystem* badges = Badges()) {
        badges->Remove(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT, Shell::MenuNotificationType::Regular, 1);
    }
}

void ActivityFeedView::RemoveGiftNotifications() {
    if (Shell::IMenuNotificationSystem* badges = Badges()) {
        badges->RemoveAll(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT);
    }
}

// Requests have their own key and the Express type, and RemoveInviteNotification has to name the
// same pair.
void ActivityFeedView::AddInviteNotification() {
    if (Shell::IMenuNotificationSystem* badges = Badges()) {
        badges->Add(Shell::MenuNotificationKey::SOCIAL_FRIENDS, Shell::MenuNotificationType::Express, {}, true);
    }
}

void ActivityFeedView::RemoveInviteNotification() {
    if (Shell::IMenuNotificationSystem* badges = Badges()) {
        badges->Remove(Shell::MenuNotificationKey::SOCIAL_FRIENDS, Shell::MenuNotificationType::Express, 1);
    }
}

void ActivityFeedView::RemoveInviteNotifications() {
    if (Shell::IMenuNotificationSystem* badges = Badges()) {
        badges->RemoveAll(Shell::MenuNotificationKey::SOCIAL_FRIENDS);
    }
}

// Hides the list by its alpha alone while the spinner runs, so StopLoadingAnimation must follow to
// show it again. If one reference is unset, the other part still works.
void ActivityFeedView::PlayLoadingAnimation() {
    if (Engine::CanvasGroup* group = _activitiesCanvasGroup.Get()) {
        group->setAlpha(0.0F);
    }
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->StartAnimation();
    }
}

void ActivityFeedView::StopLoadingAnimation() {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->StopAnimation();
    }
    if (Engine::CanvasGroup* group = _activitiesCanvasGroup.Get()) {
        group->setAlpha(1.0F);
    }
}

// ---- the feed ----

// One pass's results: its sources' completions deliver here even after the pass was stopped.
struct ActivityFeedPresenter::Pass {
    bool NewFetch = true;
    ActivityItems Results;
    // Completions received so far. RunPass waits for source i until this exceeds i, so a source
    // must complete once per Fetch.
    std::size_t Done = 0;
};

void ActivityFeedPresenter::Construct(IActivityFeedView& activityFeedView,
                                      IActivityScrollPresenter& activityScrollPresenter,
                                      std::vector<IFetchPresenter*> fetchPresenters) {
    _activityFeedView = &activityFeedView;
    _activityScrollPresenter = &activityScrollPresenter;
    _fetchPresenters = std::move(fetchPresenters);
    _activityScrollPresenter->OnScrolledToEnd() += {this, &ActivityFeedPresenter::ScrolledToEnd};
    for (IFetchPresenter* source : _fetchPresenters) {
        source->OnNewFetchNeeded() += {this, &ActivityFeedPresenter::NewFetchNeeded};
        source->OnItemAdded() += {this, &ActivityFeedPresenter::ItemAdded};
        source->OnItemsRemoved() += {this, &ActivityFeedPresenter::ItemsRemoved};
    }
}

// Init runs at most once, and only if Construct has already given a scroll presenter.
void ActivityFeedPresenter::Awake() {
    if (_activityScrollPresenter && !_initialized) {
        _initialized = true;
        _activityScrollPresenter->Init();
    }
}

// With the flag cleared, a source that answers later leaves at the test in RunPass's callback and
// does not touch this object. Without a Construct there is nothing to unsubscribe.
void ActivityFeedPresenter::OnDestroy() {
    *_alive = false;
    if (!_activityScrollPresenter) {
        return;
    }
    _activityScrollPresenter->OnScrolledToEnd() -= {this, &ActivityFeedPresenter::ScrolledToEnd};
    for (IFetchPresenter* source : _fetchPresenters) {
        source->OnNewFetchNeeded() -= {this, &ActivityFeedPresenter::NewFetchNeeded};
        source->OnItemAdded() -= {this, &ActivityFeedPresenter::ItemAdded};
        source->OnItemsRemoved() -= {this, &ActivityFeedPresenter::ItemsRemoved};
    }
}

// Dates count only between items of equal weight. Two items of the same kind and time give false
// both ways, as the sort requires of its comparison.
bool ActivityFeedPresenter::ComesFirst(const IActivityItemData& x, const IActivityItemData& y) {
    const int xWeight = WeightOf(x.Type());
    const int yWeight = WeightOf(y.Type());
    if (yWeight < xWeight) {
        return true;
    }
    if (xWeight < yWeight) {
        return false;
    }
    return x.CreatedAt() > y.CreatedAt();
}

// Stable, so items of equal kind and time keep the order in which they were merged. Null items are
// not allowed, as the comparison dereferences them.
void ActivityFeedPresenter::Sort() {
    std::stable_sort(_items->begin(), _items->end(),
                     [](const ActivityItem& x, const ActivityItem& y) { return ComesFirst(*x, *y); });
}

void ActivityFeedPresenter::AddBadge(ActivityItemType type) {
    if (type == ActivityItemType::Gift) {
        _activityFeedView->AddGiftNotification();
    } else if (type == ActivityItemType::Invite) {
        _activityFeedView->AddInviteNotification();
    }
}

void ActivityFeedPresenter::RemoveBadge(ActivityItemType type) {
    if (type == ActivityItemType::Gift) {
        _activityFeedView->RemoveGiftNotification();
    } else if (type == ActivityItemType::Invite) {
        _activityFeedView->RemoveInviteNotification();
    }
}

// Starts over from the first page. A call during a running pass does nothing, so a caller that
// needs a fresh start has to stop the pass first.
void ActivityFeedPresenter::Fetch() {
    if (_pass.IsRunning() || !_activityFeedView) {
        return;
    }
    _activityFeedView->RemoveGiftNotifications();
    _activityFeedView->RemoveInviteNotifications();
    for (IFetchPresenter* source : _fetchPresenters) {
        source->ResetFetch();
    }
    StartPass(true);
    _onFetchStarted.Invoke();
}

// Loads a further page. The sources are not reset, so the achievements' source goes on from its
// _fetchedCount.
void ActivityFeedPresenter::ScrolledToEnd() {
    if (_pass.IsRunning()) {
        return;
    }
    // Each pass adds one badge per gift and request it receives.
    _activityFeedView->RemoveGiftNotifications();
    _activityFeedView->RemoveInviteNotifications();
    StartPass(false);
}

void ActivityFeedPresenter::StartPass(bool newFetch) {
    // Kept outside the Pass, because StopPass has no Pass at hand and must take down the right
    // kind of loading sign.
    _newFetch = newFetch;
    auto pass = std::make_shared<Pass>();
    pass->NewFetch = newFetch;
    _pass = StartCoroutine(RunPass(std::move(pass)));
}

void ActivityFeedPresenter::ShowLoading(bool newFetch) {
    if (newFetch) {
        _activityFeedView->PlayLoadingAnimation();
        return;
    }
    _items->push_back(std::make_shared<ActivityItemData>());
    _activityScrollPresenter->SetData(_items);
}

void ActivityFeedPresenter::StopLoading(bool newFetch) {
    if (newFetch) {
        _activityFeedView->StopLoadingAnimation();
        return;
    }
    // SetData is repeated only when a row was taken out. After a completed page RunPass has
    // already replaced the list, so nothing is left to erase; after a stopped one the loading row
    // is still there.
    const auto removed =
        std::erase_if(*_items, [](const ActivityItem& item) { return item->Type() == ActivityItemType::None; });
    if (removed > 0) {
        _activityScrollPresenter->SetData(_items);
    }
}

Engine::Task<> ActivityFeedPresenter::RunPass(std::shared_ptr<Pass> pass) {
    ShowLoading(pass->NewFetch);
    for (std::size_t i = 0; i < _fetchPresenters.size(); ++i) {
        // The callback may come after the presenter is gone, so it tests the shared flag before it
        // uses this.
        _fetchPresenters[i]->Fetch([this, alive = _alive, pass](const ActivityItems& items) {
            if (!*alive) {
                return;
            }
            for (const ActivityItem& item : items) {
                AddBadge(item->Type());
            }
            pass->Results.insert(pass->Results.end(), items.begin(), items.end());
            ++pass->Done;
        });
        // Sources are asked one after another. The first completion sets Done to 1, which
        // satisfies 1 > 0, and only then is the second source asked. A source that does not
        // complete holds the pass here until StopPass.
        Engine::WaitUntil sourceDone([pass, i] { return pass->Done > i; });
        co_await sourceDone;
    }
    *_items = pass->Results;
    Sort();
    _activityScrollPresenter->SetData(_items);
    StopLoading(pass->NewFetch);
    _pass = {};
}

// Ends the coroutine without using its results and takes down the loading sign, which RunPass
// would have removed at its end. Does nothing when no pass runs, so callers need not ask first.
void ActivityFeedPresenter::StopPass() {
    if (!_pass.IsRunning()) {
        return;
    }
    StopCoroutine(_pass);
    _pass = {};
    StopLoading(_newFetch);
}

// Merges what the sources hold now, without asking them to fetch. Clearing the list also drops a
// loading row.
void ActivityFeedPresenter::Rebuild() {
    _items->clear();
    for (IFetchPresenter* source : _fetchPresenters) {
        const ActivityItems& items = source->GetItems();
        _items->insert(_items->end(), items.begin(), items.end());
    }
    Sort();
    _activityScrollPresenter->SetData(_items);
}

// The pass is stopped first, as its end would overwrite the rebuilt list.
void ActivityFeedPresenter::ItemAdded(const ActivityItem& item) {
    StopPass();
    AddBadge(item->Type());
    Rebuild();
}

// Takes back one badge per removed gift or request and shows the shortened list, then starts the
// whole feed over.
void ActivityFeedPresenter::ItemsRemoved(const ActivityItems& items) {
    StopPass();
    for (const ActivityItem& item : items) {
        RemoveBadge(item->Type());
    }
    Rebuild();
    StopPass();
    Fetch();
}

// Can arrive in the middle of a pass, from the privacy check that runs ahead of a page. Fetch
// ignores calls while a pass runs, so the pass is stopped first.
void ActivityFeedPresenter::NewFetchNeeded() {
    StopPass();
    Fetch();
}

} // namespace VT::MainMenu::Friend
