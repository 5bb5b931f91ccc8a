/*
 * Declares the pieces that carry feed items from the backend to the list on screen, joined by
 * interfaces and events. A fetch model wraps the services, a fetch presenter turns its activities
 * into items, and the feed presenter merges the items of its sources and drives the view and the
 * scroll presenter. Requests go down as Fetch calls with a completion, and changes come back up as
 * events. Items are shared pointers, so a source and the feed hold the same item. The presenters
 * and the model need Construct before use.
 */
#pragma once

// The friends window's activity feed: friend requests, then quick gifts, then friends' achievements, each newest
// first, merged from one source per kind. The feed keeps the gift and request badges, loads the next page of
// achievements when the list is pulled past its end, and fetches everything again when a source asks.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/friends/FriendServices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::Shell {
class LoadingAnimation;
}

namespace Engine {
class CanvasGroup;
}

namespace VT::MainMenu::Friend {

// The feed does not sort by these numbers directly: WeightOf maps them to weights, and a new kind
// needs an entry there or it sorts with the loading row.
enum class ActivityItemType : std::int32_t { None = 0, Activity = 1, Gift = 2, Invite = 3 };

using ActivityModel = std::shared_ptr<Models::FriendActivityModel>;
using GiftMessage = std::shared_ptr<Models::GiftMessageModel>;

class IActivityItemData {
public:
    virtual ~IActivityItemData() = default;
    virtual ActivityItemType Type() const = 0;
    virtual const DateTime& CreatedAt() const = 0;
    virtual const ShortProfile& Profile() const = 0;
    virtual const ActivityModel& Activity() const = 0;
    virtual const GiftMessage& Gift() const = 0;
    virtual bool Claimed() const = 0;
    // The only part of an item that can change after it is built.
    virtual void Claimed(bool value) = 0;
};

using ActivityItem = std::shared_ptr<IActivityItemData>;
using ActivityItems = std::vector<ActivityItem>;

// The constructor chosen fixes the type for good. Activity and Gift stay null except in the item
// built from one; a request has just its profile, and the loading row has none.
class ActivityItemData final : public IActivityItemData {
public:
    // The loading row.
    ActivityItemData();
    ActivityItemData(ShortProfile profile, ActivityModel activity);
    ActivityItemData(ShortProfile profile, GiftMessage gift);
    // A friend request, made now by the device's clock.
    explicit ActivityItemData(ShortProfile profile);

    ActivityItemType Type() const override { return _type; }
    const DateTime& CreatedAt() const override { return _createdAt; }
    const ShortProfile& Profile() const override { return _profile; }
    const ActivityModel& Activity() const override { return _activity; }
    const GiftMessage& Gift() const override { return _gift; }
    bool Claimed() const override { return _claimed; }
    void Claimed(bool value) override { _claimed = value; }

private:
    ActivityItemType _type = ActivityItemType::None;
    // Keep this above _activity and _gift: the constructors read the time from those pointers'
    // arguments before moving them.
    DateTime _createdAt;
    ShortProfile _profile;
    ActivityModel _activity;
    GiftMessage _gift;
    bool _claimed = false;
};

// One source of the feed's items.
class IFetchPresenter {
public:
    using Completion = std::function<void(const ActivityItems& items)>;
    virtual ~IFetchPresenter() = default;
    // Asks the feed to drop its list and fetch from the first page; a running pass is stopped for
    // it.
    virtual Engine::Event<void()>& OnNewFetchNeeded() = 0;
    // The item must be in GetItems before this is raised, as the feed rebuilds its list from
    // there.
    virtual Engine::Event<void(const ActivityItem& item)>& OnItemAdded() = 0;
    // Raise it once the items are gone from GetItems, or the rebuilt list would show them again.
    virtual Engine::Event<void(const ActivityItems& items)>& OnItemsRemoved() = 0;
    // The feed calls this on its sources before a full fetch, but not before a further page.
    virtual void ResetFetch() = 0;
    // The completion must get all items held so far, not just the new ones, because the feed
    // replaces its whole list with what arrives.
    virtual void Fetch(Completion onComplete) = 0;
    virtual const ActivityItems& GetItems() const = 0;
};

// One kind of a feed row's content.
class IActivityHandler {
public:
    virtual ~IActivityHandler() = default;
    virtual bool CanHandle(ActivityItemType type) const = 0;
    virtual void Show(const ActivityItem& item) = 0;
    virtual void Hide() = 0;
};

class IActivityScrollPresenter {
public:
    virtual ~IActivityScrollPresenter() = default;
    // The feed ignores this while a pass runs, so repeated pulls do not start overlapping pages.
    virtual Engine::Event<void()>& OnScrolledToEnd() = 0;
    virtual void Init() = 0;
    // Shows that list, which it keeps: rows read their items from it as they are bound.
    virtual void SetData(std::shared_ptr<const ActivityItems> items) = 0;
};

// The singular badge calls change one badge for one item; the plural ones clear a kind before a
// pass adds its badges anew.
class IActivityFeedView {
public:
    virtual ~IActivityFeedView() = default;
    virtual void AddGiftNotification() = 0;
    virtual void RemoveGiftNotification() = 0;
    virtual void RemoveGiftNotifications() = 0;
    virtual void AddInviteNotification() = 0;
    virtual void RemoveInviteNotification() = 0;
    virtual void RemoveInviteNotifications() = 0;
    // Used for full fetches and ended by StopLoadingAnimation; a further page shows a loading row
    // instead.
    virtual void PlayLoadingAnimation() = 0;
    virtual void StopLoadingAnimation() = 0;
};

class IActivityFeedPresenter {
public:
    virtual ~IActivityFeedPresenter() = default;
    // Raised by a full fetch that really starts, not by a further page or an ignored call.
    virtual Engine::Event<void()>& OnFetchStarted() = 0;
    virtual void Fetch() = 0;
};

class IActivityFetchModel {
public:
    using Activities = std::vector<ActivityModel>;
    virtual ~IActivityFetchModel() = default;
    virtual Engine::Event<void(const Models::FriendActivityModel&)>& OnActivityReceived() = 0;
    // Raised for a friend added or removed alike. The source answers with a full refetch, since an
    // activity gives an item only if its author is found among the friends.
    virtual Engine::Event<void()>& OnFriendListChanged() = 0;
    virtual void Fetch(std::int32_t from, std::function<void(const Activities&)> onComplete) = 0;
    virtual ShortProfile GetFriend(const Models::FriendActivityModel& activity) const = 0;
    virtual void GetFriendProfiles(std::function<void(const ShortProfiles&)> onComplete) = 0;
};

// The feed's friends' achievements on the backend, and their pushes.
class ActivityFetchModel : public Engine::MonoBehaviour, public IActivityFetchModel, public Engine::IInjectable {
    VT_INJECTABLE(ActivityFetchModel);

public:
    // Size of one page. The next skip comes from _fetchedCount and not from this number.
    std::int32_t _fetchCount = 50;

    void Construct(IActivityService& activityService, IFriends& friends, IProfileService& profileService);

    Engine::Event<void(const Models::FriendActivityModel&)>& OnActivityReceived() override {
        return _onActivityReceived;
    }
    Engine::Event<void()>& OnFriendListChanged() override { return _onFriendListChanged; }
    void Fetch(std::int32_t from, std::function<void(const Activities&)> onComplete) override;
    ShortProfile GetFriend(const Models::FriendActivityModel& activity) const override;
    void GetFriendProfiles(std::function<void(const ShortProfiles&)> onComplete) override;

protected:
    void OnDestroy() override;

private:
    // Passes the push on unchanged; ActivityFetchPresenter decides whether it is shown.
    void ActivityReceived(const Models::FriendActivityModel& activity) { _onActivityReceived.Invoke(activity); }
    void FriendAdded(const ShortProfile&) { _onFriendListChanged.Invoke(); }
    void FriendRemoved(const ShortProfile&, WhoBrokeFriendship) { _onFriendListChanged.Invoke(); }

    IActivityService* _activityService = nullptr;
    IFriends* _friends = nullptr;
    IProfileService* _profileService = nullptr;
    Engine::Event<void(const Models::FriendActivityModel&)> _onActivityReceived;
    Engine::Event<void()> _onFriendListChanged;
    // Shared with the callbacks of pending requests, which can outlive this object; OnDestroy sets
    // it to false.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The feed's source of friends' achievements, a page at a time.
class ActivityFetchPresenter : public Engine::MonoBehaviour, public IFetchPresenter, public Engine::IInjectable {
    VT_INJECTABLE(ActivityFetchPresenter);

public:
    // {0} is the player's id and {1} the activity's time, in the order IsValid passes them.
    static constexpr const char* CorruptedCardLog = "Received Activity data ({0} {1}) appears to be corrupted. "
                                                    "Card not found";

    void Construct(IActivityFetchModel& activityFetchModel);

    Engine::Event<void()>& OnNewFetchNeeded() override { return _onNewFetchNeeded; }
    Engine::Event<void(const ActivityItem&)>& OnItemAdded() override { return _onItemAdded; }
    Engine::Event<void(const ActivityItems&)>& OnItemsRemoved() override { return _onItemsRemoved; }
    void ResetFetch() override;
    void Fetch(Completion onComplete) override;
    const ActivityItems& GetItems() const override { return _data; }

    // Can exceed the size of GetItems, as activities that give no item are counted too.
    std::int32_t FetchedCount() const { return _fetchedCount; }
    // Whether an activity can be shown: a card kind's card must be in the game data (logged when not).
    static bool IsValid(const Models::FriendActivityModel& activity);

protected:
    void OnDestroy() override;

private:
    Engine::Task<> FetchPage(Completion onComplete);
    Engine::Task<> CheckPrivacy();
    // The item of an activity, when it gives one; every activity counts towards the next page's skip.
    ActivityItem HandleActivity(const ActivityModel& activity);
    void ActivityReceived(const Models::FriendActivityModel& activity);
    void FriendListChanged() { _onNewFetchNeeded.Invoke(); }

    IActivityFetchModel* _activityFetchModel = nullptr;
    // The page fetch last started, kept so that ResetFetch can stop it.
    Engine::TaskHandle _fetch;
    // Items of the pages since the last reset, with pushed ones appended. Left unsorted, as the
    // feed sorts its own merged list.
    ActivityItems _data;
    std::int32_t _fetchedCount = 0;
    // By user id, the setting seen when that friend's activity last gave an item or when
    // CheckPrivacy last found it changed.
    std::map<std::string, bool> _lastKnownPrivacySettings;
    Engine::Event<void()> _onNewFetchNeeded;
    Engine::Event<void(const ActivityItem&)> _onItemAdded;
    Engine::Event<void(const ActivityItems&)> _onItemsRemoved;
};

// Keeps no feed state of its own: calls become badge changes in the notification system, or alpha
// and spinner changes.
class ActivityFeedView : public Engine::MonoBehaviour, public IActivityFeedView {
public:
    Engine::Ref<Engine::CanvasGroup> _activitiesCanvasGroup;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    void AddGiftNotification() override;
    void RemoveGiftNotification() override;
    void RemoveGiftNotifications() override;
    void AddInviteNotification() override;
    void RemoveInviteNotification() override;
    void RemoveInviteNotifications() override;
    void PlayLoadingAnimation() override;
    void StopLoadingAnimation() override;
};

// Runs one pass at a time, held in _pass. Pulls and Fetch calls during a pass are ignored, while
// events from the sources stop it first. Passes and rebuilds both refill the same _items.
class ActivityFeedPresenter : public Engine::MonoBehaviour, public IActivityFeedPresenter, public Engine::IInjectable {
    VT_INJECTABLE(ActivityFeedPresenter);

public:
    void Construct(IActivityFeedView& activityFeedView, IActivityScrollPresenter& activityScrollPresenter,
                   std::vector<IFetchPresenter*> fetchPresenters);

    Engine::Event<void()>& OnFetchStarted() override { return _onFetchStarted; }
    void Fetch() override;

    // Includes the loading row while a further page loads.
    const ActivityItems& Items() const { return *_items; }
    bool IsFetching() const { return _pass.IsRunning(); }
    // Requests first, then gifts, then activities (the loading row last); within a kind the newest first.
    static bool ComesFirst(const IActivityItemData& x, const IActivityItemData& y);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pass;
    Engine::Task<> RunPass(std::shared_ptr<Pass> pass);
    void StartPass(bool newFetch);
    void StopPass();
    void ShowLoading(bool newFetch);
    void StopLoading(bool newFetch);
    void Rebuild();
    void Sort();
    void AddBadge(ActivityItemType type);
    void RemoveBadge(ActivityItemType type);
    void ScrolledToEnd();
    void ItemAdded(const ActivityItem& item);
    void ItemsRemoved(const ActivityItems& items);
    void NewFetchNeeded();

    IActivityFeedView* _activityFeedView = nullptr;
    IActivityScrollPresenter* _activityScrollPresenter = nullptr;
    // Not owned. Their order is the order they are asked in, and it settles ties between items of
    // equal kind and time.
    std::vector<IFetchPresenter*> _fetchPresenters;
    Engine::TaskHandle _pass;
    bool _newFetch = true;
    // The contents change but the pointer is not reassigned, so the scroll presenter's copy stays
    // the same list. SetData follows a change to have it shown.
    std::shared_ptr<ActivityItems> _items = std::make_shared<ActivityItems>();
    Engine::Event<void()> _onFetchStarted;
    bool _initialized = false;
    // Tested by source callbacks before they touch the presenter.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
