/*
 * Turns friends' activities and received quick gifts into rows for a scrolling list. The tab view
 * raises an init event, the handler answers by fetching a page and the gifts, and the rows go back
 * to the view, which sorts them. _downloadedItemsCount links the requests as the skip of the next
 * page, so it has to be reset whenever the rows are cleared. Friend changes, a regained connection
 * and changed privacy settings clear the list and load it from the start. The page and gift
 * callbacks check the shared _alive flag first, since an answer can come after the handler is
 * destroyed.
 */
#include "menu/friends/ActivitiesTab.h"

#include "backend/client/ServiceManager.h"
#include "core/util/StringExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/EventSystem.h"
#include "menu/friends/FriendGifts.h"
#include "menu/services/InboxService.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/ServerClock.h"
#include "profile/service/IProfileService.h"

#include <algorithm>
#include <set>
#include <utility>

namespace VT::MainMenuClasses::View {

ActivityView::ActivityView(Type type, std::string userId, DateTime createdAt, std::string messageId)
    : _type(type), _userId(std::move(userId)), _createdAt(createdAt), _messageId(std::move(messageId)) {}

ActivityView::ActivityView(const Models::FriendActivityModel& model)
    : _type(model.ActivityType), _userId(model.PlayerID), _createdAt(model.CreatedAt) {
    // A type fills just the fields that belong to it and the rest keep their defaults, so a league
    // id of 0 on a card activity carries no meaning. The message id stays empty for activities.
    switch (_type) {
    case Type::FacebookLinked:
        _facebookName = model.TryGetFacebookName("-1");
        _avatarId = model.TryGetAvatarID(-1);
        break;
    case Type::CardMaxUpgrade:
    case Type::LegendaryCardOpen:
    case Type::DealtMostDamage:
        _cardId = model.TryGetCardId("-1");
        break;
    case Type::ReachedNewLeague:
        _leagueId = model.TryGetLeagueId(-1);
        _leagueStageId = model.TryGetLeagueStageId(-1);
        break;
    default:
        break;
    }
}

ActivityView::ActivityView(Type type, std::string userId) : ActivityView(type, std::move(userId), DateTime(), "1") {}

// The row's date is when the gift was posted, so sorting and expiry both count from there. The
// inbox message id is kept so that an expired gift's row can be found again.
ActivityView::ActivityView(const Models::GiftMessageModel& model)
    : ActivityView(Type::SentHelp, model.SenderId, model.PostedAt, model.Id) {}

ActivityView ActivityView::FromGlobalGift(std::string userId) {
    return ActivityView(Type::SentHelp, std::move(userId), DateTime(), {});
}

} // namespace VT::MainMenuClasses::View

namespace VT::MainMenu::Friend {

namespace {

using Models::FriendActivityType;

Shell::IMenuNotificationSystem* TabBadges() {
    return Shell::MenuNotificationSystem::Instance();
}

float TabGiftExpirationDays() {
    const FriendGiftSender* sender = FriendGiftSender::Instance();
    return sender ? sender->GiftExpirationDays() : 3.0F;
}

InfinityShortProfileData TabRowOf(const ShortProfile& profile, ActivityRecord activity) {
    InfinityShortProfileData row;
    row.Profile = profile;
    row.ActivityView = std::make_shared<const ActivityRecord>(std::move(activity));
    return row;
}

} // namespace

bool IsGiftRow(const InfinityShortProfileData& row) {
    return row.ActivityView && row.ActivityView->GetType() == FriendActivityType::SentHelp;
}

// ---- the tab ----

void ActivitiesTabView::Start() {
    FriendsTabView::Start();
    if (_friends) {
        // Subscribes before asking, so an answer given during the call is heard too; the callback
        // is empty because the event handler takes the list.
        _friends->OnFriendListReceived() += {this, &ActivitiesTabView::HTTPFriendsReceivedHandler};
        _friends->GetFriends([](bool, int, int, const Transport::FriendService::FriendIds&) {});
    }
}

void ActivitiesTabView::OnDestroy() {
    FriendsTabView::OnDestroy();
    if (IFriends* friends = std::exchange(_friends, nullptr)) {
        friends->OnFriendListReceived() -= {this, &ActivitiesTabView::HTTPFriendsReceivedHandler};
    }
}

void ActivitiesTabView::SetLoadingView(bool state) {
    FriendsTabView::SetLoadingView(state);
    if (Engine::GameObject* none = _realNoFriendsPlaceHolder.Get()) {
        // Needs three things: loading over, no friends and no rows. _hasFriends starts true, so
        // the placeholder stays hidden until a friend list has come back empty. The general
        // placeholder is switched off afterwards, as the base call may have shown it.
        none->SetActive(!state && !_hasFriends && IsEmpty());
        if (!_hasFriends && _noFriendsPlaceholder) {
            _noFriendsPlaceholder->SetActive(false);
        }
    }
}

void ActivitiesTabView::SortFriends(ShortProfileRows& list) {
    for (InfinityShortProfileData& row : list) {
        row.Interactable = _itemsInteractable;
    }
    // Stable, so rows with equal dates keep their order. A gift from Monday with activities from
    // Tuesday and Wednesday gives gift, Wednesday, Tuesday. A row without an activity counts as
    // the zero date and sinks to the end.
    std::stable_sort(list.begin(), list.end(), [](const InfinityShortProfileData& x, const InfinityShortProfileData& y) {
        const bool giftX = IsGiftRow(x);
        const bool giftY = IsGiftRow(y);
        if (giftX != giftY) {
            return giftX;
        }
        const DateTime zero;
        const DateTime& atX = x.ActivityView ? x.ActivityView->CreatedAt() : zero;
        const DateTime& atY = y.ActivityView ? y.ActivityView->CreatedAt() : zero;
        return atX > atY;
    });
}

void ActivitiesTabView::HTTPFriendsReceivedHandler(const ShortProfiles& friends) {
    _hasFriends = !friends.empty();
}

// ---- the handler ----

bool FriendsActivityHandler::IsGiftExpired(const DateTime& createdAt, float expirationTime) {
    return FriendGiftSender::IsGiftExpired(createdAt, expirationTime);
}

void FriendsActivityHandler::Construct(IActivityService& activities, IInboxService& inbox, IProfileService& profiles,
                                       IFriends& friends) {
    _activityService = &activities;
    _inbox = &inbox;
    _profiles = &profiles;
    _friends = &friends;
}

// These two subscriptions do not depend on Start, so OnDestroy removes them even when Start has
// not run.
void FriendsActivityHandler::Awake() {
    _friendsView = GetComponent<ActivitiesTabView>();
    if (ActivitiesTabView* view = _friendsView.Get()) {
        view->OnInit += {this, &FriendsActivityHandler::Init};
        view->OnInitWithFilter += {this, &FriendsActivityHandler::InitWithFilter};
    }
}

void FriendsActivityHandler::Start() {
    if (ScrollRectEx* scroll = _infinityScrollRect.Get()) {
        scroll->EndDrag += {this, &FriendsActivityHandler::ScrollEndedHandler};
    }
    if (_friends) {
        _friends->OnFriendRemoved() += {this, &FriendsActivityHandler::FriendRemovedHandler};
        _friends->OnFriendAdded() += {this, &FriendsActivityHandler::FriendAddedHandler};
    }
    _internet.Start();
    _started = true;
    StartCoroutine(Begin());
}

Engine::Task<> FriendsActivityHandler::Begin() {
    // The pushes are followed from the activity service that exists when they are first asked for.
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    // The handler can be destroyed during this wait, so _listening records whether the
    // subscription below was really made.
    co_await services;
    if (_activityService) {
        _activityService->OnDynamicActivityReceived() += {this, &FriendsActivityHandler::ActivityReceivedHandler};
        _listening = true;
    }
    if (_opensFullFeed) {
        // Ends when the view is gone, when the friend list came back empty, or when friends are
        // loaded. HasFriends is true at first, so an unanswered request keeps the wait going.
        Engine::WaitUntil friendsKnown([this] {
            const ActivitiesTabView* view = _friendsView.Get();
            return !view || !view->HasFriends() || (_friends && !_friends->FriendsList().empty());
        });
        co_await friendsKnown;
        if (ActivitiesTabView* view = _friendsView.Get()) {
            view->Init();
        }
    }
    co_await SweepExpiredGifts();
}

void FriendsActivityHandler::OnDestroy() {
    *_alive = false;
    if (ActivitiesTabView* view = _friendsView.Get()) {
        view->ClearFriendsView();
        view->OnInit -= {this, &FriendsActivityHandler::Init};
        view->OnInitWithFilter -= {this, &FriendsActivityHandler::InitWithFilter};
    }
    if (!_started) {
        return;
    }
    if (_activityService && _listening) {
        _activityService->OnDynamicActivityReceived() -= {this, &FriendsActivityHandler::ActivityReceivedHandler};
    }
    if (_friends) {
        _friends->OnFriendRemoved() -= {this, &FriendsActivityHandler::FriendRemovedHandler};
        _friends->OnFriendAdded() -= {this, &FriendsActivityHandler::FriendAddedHandler};
    }
    if (ScrollRectEx* scroll = _infinityScrollRect.Get()) {
        scroll->EndDrag -= {this, &FriendsActivityHandler::ScrollEndedHandler};
    }
    _internet.Stop();
    StopAllCoroutines();
    // A NextPage stopped in the middle of its wait cannot clear this itself.
    _nextPageRunning = false;
}

void FriendsActivityHandler::OnApplicationFocus(bool hasFocus) {
    // Gifts can expire while the player is away, so they go on return instead of waiting out the
    // sweep interval.
    if (hasFocus && _started) {
        Sweep();
    }
}

void FriendsActivityHandler::Init() {
    LoadActivities(true);
}

void FriendsActivityHandler::InitWithFilter(const std::shared_ptr<ProfileModel>& filter) {
    if (filter) {
        _showSentHelp = false;
    }
    _filter = filter;
    ClearRecords();
    LoadActivities(true);
}

void FriendsActivityHandler::RebuildViewFromScratch() {
    ClearRecords();
    LoadActivities(true);
}

void FriendsActivityHandler::SetLoading(bool value) {
    if (ActivitiesTabView* view = _friendsView.Get()) {
        view->SetLoadingView(value);
    }
}

// These resets belong together: with the old skip the next request would start behind rows just
// dropped, and with _loadedGifts still set the gifts would not be asked for again. The badges go
// too, since GiftProfilesReceived adds one for each gift it lists. The filter stays.
void FriendsActivityHandler::ClearRecords() {
    if (ActivitiesTabView* view = _friendsView.Get()) {
        view->ClearFriendsView();
    }
    _downloadedItemsCount = 0;
    _loadedGifts = false;
    if (Shell::IMenuNotificationSystem* badges = TabBadges()) {
        badges->RemoveAll(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT);
    }
}

void FriendsActivityHandler::LoadActivities(bool isInitialLoading) {
    if (_isLoadingInProgress || !_activityService) {
        return;
    }
    _isLoadingInProgress = true;
    if (isInitialLoading) {
        SetLoading(true);
    }
    // With a fetch size of 50 the first request skips 0; after 50 entries have arrived the next
    // one skips 50.
    _activityService->FetchFriendActivity(
        _fetchSize, _downloadedItemsCount,
        [this, alive = _alive, isInitialLoading](bool success, const IActivityService::Activities& activities) {
            if (!*alive) {
                return;
            }
            if (!success) {
                // A failure does not move the skip, so the retry after the delay asks from the
                // same place, and it still knows whether it is an initial load.
                StartCoroutine(RetryPage(isInitialLoading));
                return;
            }
            if (!activities) {
                return;
            }
            for (const auto& activity : *activities) {
                // Counted before looking at the entry: null entries and those HandleActivity drops
                // still take a place in the service's list, and leaving them out would fetch some
                // activities twice.
                ++_downloadedItemsCount;
                if (activity) {
                    HandleActivity(*activity, true);
                }
            }
        },
        _filter ? _filter->UserId : std::string());
    // Gifts are asked for until an inbox answer succeeds, then not again before ClearRecords. When
    // they are, the gift callbacks switch the loading view off; otherwise it is done here.
    if (_showSentHelp && !_loadedGifts) {
        FetchGifts();
    } else if (isInitialLoading) {
        SetLoading(false);
    }
    _isLoadingInProgress = false;
}

Engine::Task<> FriendsActivityHandler::RetryPage(bool isInitialLoading) {
    co_await Engine::WaitForSeconds(_rerequestActivitiesDelay);
    LoadActivities(isInitialLoading);
}

void FriendsActivityHandler::HandleActivity(const Models::FriendActivityModel& activity, bool showSentHelp) {
    (void)showSentHelp;
    // Gift rows are built from inbox messages in GiftProfilesReceived, so sent-help activities are
    // dropped here.
    if (activity.ActivityType == FriendActivityType::SentHelp ||
        activity.ActivityType == FriendActivityType::BecameOnline) {
        return;
    }
    const ShortProfile author = _friends ? _friends->GetFriend(activity.PlayerID) : nullptr;
    if (!author) {
        return;
    }
    _lastKnownPrivacySettings[author->UserId] = author->AllowsFriendsSeeActivity;
    if (ActivitiesTabView* view = _friendsView.Get()) {
        view->AddRangeFriendView({TabRowOf(author, ActivityRecord(activity))}, true);
    }
}

void FriendsActivityHandler::ActivityReceivedHandler(const Models::FriendActivityModel& activity) {
    if (_filter && activity.PlayerID != _filter->UserId) {
        return;
    }
    // A pushed activity moves the skip too: after a page of 50 and one push, the next page asks
    // from 51.
    ++_downloadedItemsCount;
    HandleActivity(activity, false);
}

void FriendsActivityHandler::FetchGifts() {
    if (!_inbox) {
        return;
    }
    _inbox->GetQuickGifts([this, alive = _alive](bool success, const IInboxService::GiftMessages& gifts) {
        if (!*alive) {
            return;
        }
        // _loadedGifts stays false here, so the next page load asks the inbox again.
        if (!success) {
            SetLoading(false);
            return;
        }
        if (ActivitiesTabView* view = _friendsView.Get()) {
            view->RemoveFriendView(&IsGiftRow);
        }
        std::vector<std::string> senders;
        std::set<std::string> seen;
        for (const auto& gift : gifts) {
            // Senders A, B, A give A, B: insert reports false for the repeat, so a profile is
            // requested once.
            if (gift && seen.insert(gift->SenderId).second) {
                senders.push_back(gift->SenderId);
            }
        }
        _loadedGifts = true;
        if (senders.empty() || !_profiles) {
            SetLoading(false);
            return;
        }
        _profiles->GetShortProfiles(senders, [this, alive, gifts](bool ok, const IProfileService::ShortProfileList& found) {
            if (!*alive) {
                return;
            }
            if (ok && found && !found->empty()) {
                GiftProfilesReceived(gifts, *found);
            }
            SetLoading(false);
        });
    });
}

// Builds a row per gift, not per sender, so two gifts from one friend give two rows and two
// badges. Expired gifts and gifts whose sender has no profile get neither.
void FriendsActivityHandler::GiftProfilesReceived(const std::vector<std::shared_ptr<Models::GiftMessageModel>>& gifts,
                                                  const std::vector<std::shared_ptr<ShortProfileModel>>& profiles) {
    ShortProfileRows rows;
    const float days = TabGiftExpirationDays();
    for (const auto& gift : gifts) {
        if (!gift || IsGiftExpired(gift->PostedAt, days)) {
            continue;
        }
        const auto sender = std::find_if(profiles.begin(), profiles.end(), [&](const ShortProfile& profile) {
            return profile && profile->UserId == gift->SenderId;
        });
        if (sender != profiles.end()) {
            rows.push_back(TabRowOf(*sender, ActivityRecord(*gift)));
            if (Shell::IMenuNotificationSystem* badges = TabBadges()) {
                badges->Add(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT, Shell::MenuNotificationType::Regular, {},
                            true);
            }
        }
        *_olderGoldDate = std::min(*_olderGoldDate, Requests::ServerClock::UtcNow().Add(TimeSpan::FromDays(3)));
    }
    if (ActivitiesTabView* view = _friendsView.Get()) {
        view->AddRangeFriendView(std::move(rows), true);
    }
}

// Rows already in toDelete are removed along with the expired ones, so they must carry an
// activity. The list comes back empty, unless there is no view.
void FriendsActivityHandler::CheckExpiredGifts(ShortProfileRows& toDelete) {
    ActivitiesTabView* view = _friendsView.Get();
    if (!view) {
        return;
    }
    const float days = TabGiftExpirationDays();
    // Collects copies first, because RemoveFriendView changes the list this loop walks.
    for (const InfinityShortProfileData& row : view->InfinityScrollData) {
        if (IsGiftRow(row) && IsGiftExpired(row.ActivityView->CreatedAt(), days)) {
            toDelete.push_back(row);
        }
    }
    for (const InfinityShortProfileData& expired : toDelete) {
        const std::string messageId = expired.ActivityView->MessageId();
        view->RemoveFriendView([&](const InfinityShortProfileData& row) {
            return row.ActivityView && StringExtensions::strcmpic(row.ActivityView->MessageId(), messageId);
        });
        if (Shell::IMenuNotificationSystem* badges = TabBadges()) {
            badges->Remove(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT, Shell::MenuNotificationType::Regular, 1);
        }
    }
    toDelete.clear();
}

void FriendsActivityHandler::Sweep() {
    ShortProfileRows toDelete;
    CheckExpiredGifts(toDelete);
}

Engine::Task<> FriendsActivityHandler::SweepExpiredGifts() {
    while (true) {
        co_await Engine::WaitForSeconds(_CheckExpiredGiftsInterval);
        Sweep();
    }
}

void FriendsActivityHandler::FriendAddedHandler(const ShortProfile&) {
    // Activities of players outside the friend list were dropped but counted, so a new friend's
    // earlier ones come back only by loading from skip 0.
    RebuildViewFromScratch();
}

void FriendsActivityHandler::FriendRemovedHandler(const ShortProfile&, WhoBrokeFriendship) {
    RebuildViewFromScratch();
}

void FriendsActivityHandler::ScrollEndedHandler(Engine::PointerEventData&) {
    ScrollRectEx* scroll = _infinityScrollRect.Get();
    // Position 0 is the bottom of the list and a pull past it goes below 0, so 0.2 loads nothing
    // while 0 or -0.1 asks for a page.
    if (!scroll || scroll->verticalNormalizedPosition() > 0.0F || _nextPageRunning) {
        return;
    }
    StartCoroutine(NextPage());
}

Engine::Task<> FriendsActivityHandler::NextPage() {
    if (!_friends) {
        co_return;
    }
    _nextPageRunning = true;
    // Shared with the callback, which may answer after this coroutine is gone; the optional keeps
    // "not yet answered" apart from a failed answer.
    auto answer = std::make_shared<std::optional<bool>>();
    _friends->GetFriends([answer](bool success, int, int, const Transport::FriendService::FriendIds&) {
        *answer = success;
    });
    Engine::WaitUntil answered([answer] { return answer->has_value(); });
    co_await answered;
    // Cleared before the result is read, so a failed answer leaves the next scroll free to try
    // again.
    _nextPageRunning = false;
    if (!**answer) {
        co_return;
    }
    // A friend who was removed meanwhile yields null and does not count as a change; a setting
    // remembered as true and now false does.
    const bool changed = std::any_of(_lastKnownPrivacySettings.begin(), _lastKnownPrivacySettings.end(),
                                     [this](const auto& known) {
                                         const ShortProfile now = _friends->GetFriend(known.first);
                                         return now && now->AllowsFriendsSeeActivity != known.second;
                                     });
    if (changed) {
        RebuildViewFromScratch();
    } else {
        LoadActivities(false);
    }
}

} // namespace VT::MainMenu::Friend
