/*
 * Reports the player's friend actions as "friends" events and the incoming friend activity as
 * "activity_feed" events. Each of the two observers starts a coroutine that waits in turn for the
 * hub and for the objects it listens to, attaching handlers as these appear. The handlers
 * translate their arguments into short texts and pass them to one logging method per class. Since
 * an observer can be destroyed between two waits, the clean-up detaches only from what was
 * actually reached.
 */
#include "analytics/observers/FriendsAnalyticObservers.h"

#include "app/AnalyticsHub.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/TrayNotification.h"
#include "profile/model/ShortProfileModel.h"

namespace VT::AnalyticsClasses {

using MainMenu::Friend::FriendGiftReciever;
using MainMenu::Friend::FriendGiftSender;
using MainMenu::Friend::TrayNotification;
using Models::FriendActivityType;

// ---- friends ----

void FriendsAnalyticObserver::Awake() {
    // Keeps the object across scene changes, so that the subscriptions made in BindEvents outlast
    // the scene it was created in.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void FriendsAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

// Binds in two stages. Invitation answers are heard as soon as Friends exists; sent invitations,
// removals, shares and gifts only once the gift sender exists too.
Engine::Task<> FriendsAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil friends([] { return Friends::Instance() != nullptr; });
    co_await friends;
    _friends = Friends::Instance();
    _friends->FriendInviteAcceptHandler += {this, &FriendsAnalyticObserver::FriendInviteAcceptHandler};
    Engine::WaitUntil sender([] { return FriendGiftSender::Instance() != nullptr; });
    co_await sender;
    // Asked again through the reference, because Friends may have gone during the wait for the
    // gift sender.
    if (Friends* live = _friends.Get()) {
        live->OnInvitationSent += {this, &FriendsAnalyticObserver::FriendInviteHandler};
        live->OnFriendRemoved += {this, &FriendsAnalyticObserver::OnFriendRemoved};
        live->OnApplicationShared += {this, &FriendsAnalyticObserver::OnApplicationShared};
        // Tells UnbindEvents that the second group of handlers was attached as well, not just the
        // invitation answers.
        _friendsBound = true;
    }
    _giftSender = FriendGiftSender::Instance();
    _giftSender->OnGiftSendingStarted() += {this, &FriendsAnalyticObserver::OnGiftSending};
}

void FriendsAnalyticObserver::OnDestroy() {
    UnbindEvents();
}

// Detaches from whatever is still alive, then clears the references and the flag, so that a
// repeated call finds nothing to do.
void FriendsAnalyticObserver::UnbindEvents() {
    if (Friends* live = _friends.Get()) {
        live->FriendInviteAcceptHandler -= {this, &FriendsAnalyticObserver::FriendInviteAcceptHandler};
        if (_friendsBound) {
            live->OnInvitationSent -= {this, &FriendsAnalyticObserver::FriendInviteHandler};
            live->OnFriendRemoved -= {this, &FriendsAnalyticObserver::OnFriendRemoved};
            live->OnApplicationShared -= {this, &FriendsAnalyticObserver::OnApplicationShared};
        }
    }
    if (FriendGiftSender* sender = _giftSender.Get()) {
        sender->OnGiftSendingStarted() -= {this, &FriendsAnalyticObserver::OnGiftSending};
    }
    _friends = nullptr;
    _friendsBound = false;
    _giftSender = nullptr;
}

void FriendsAnalyticObserver::FriendInviteHandler(const std::string& userId, const std::string& source) {
    // The source is compared by exact spelling, and match and leaderboard invitations share one
    // result. A source not named here, an empty one included, is reported as "search_send".
    if (source == "Match" || source == "LeaderBoards") {
        LogEvent("match_send", userId);
    } else if (source == "Profile") {
        LogEvent("profile_send", userId);
    } else if (source == "Clan") {
        LogEvent("clan_send", userId);
    } else {
        LogEvent("search_send", userId);
    }
}

void FriendsAnalyticObserver::FriendInviteAcceptHandler(const std::string& userId, bool accepted, bool shareLink) {
    // The share link is tested first, so with shareLink set the result is "accept_sharelink"
    // whatever accepted says.
    LogEvent(shareLink ? "accept_sharelink" : accepted ? "accept" : "decline", userId);
}

void FriendsAnalyticObserver::OnFriendRemoved(const Friends::Profile& profile, WhoBrokeFriendship who) {
    // A missing profile still gives an event, with an empty user id.
    const std::string userId = profile ? profile->UserId : std::string();
    // Tells the two sides apart: "Deleted" when the friend ended it, "remove" when the player did.
    // Another value of who sends nothing.
    if (who == WhoBrokeFriendship::ByThem) {
        LogEvent("Deleted", userId);
    } else if (who == WhoBrokeFriendship::ByMe) {
        LogEvent("remove", userId);
    }
}

void FriendsAnalyticObserver::OnApplicationShared() {
    // Sharing is not aimed at a particular user, so a fixed text takes the place of the user id.
    LogEvent("out_invite", "tap");
}

void FriendsAnalyticObserver::OnGiftSending(const std::string& receiverId, std::int32_t) {
    LogEvent("send_gift", receiverId);
}

void FriendsAnalyticObserver::LogEvent(const std::string& result, const std::string& value) const {
    // Written before the hub is looked up, so the log shows the result even when there is no hub
    // to send it to.
    if (_writeLogs) {
        KLogger::LogError("[ANALYTIC] result " + result + " value " + value);
    }
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "friends", AnalyticsProperties{{"result", result}, {"value", value}});
    }
}

// ---- the activity feed ----

std::string FriendsActivitiesAnalyticObserver::ConfigureType(FriendActivityType type) {
    switch (type) {
    case FriendActivityType::FacebookLinked:
        return "facebook";
    case FriendActivityType::SentHelp:
        return "help";
    case FriendActivityType::CardMaxUpgrade:
        return "max_card_level";
    case FriendActivityType::ReachedMaxLevel:
        return "max_level";
    case FriendActivityType::LegendaryCardOpen:
        return "legendary_card";
    case FriendActivityType::PentakillEarnedFFA:
        return "pentakill";
    case FriendActivityType::TriplekillEarned3V3:
        return "triplekill";
    case FriendActivityType::DealtMostDamage:
        return "damage_dealt";
    case FriendActivityType::ReachedNewLeague:
        return "league_up";
    // The four ranking steps share one type; ConfigureValue supplies the player's rank that tells
    // them apart.
    case FriendActivityType::EnteredGlobalTop100:
    case FriendActivityType::EnteredGlobalTop50:
    case FriendActivityType::EnteredGlobalTop10:
    case FriendActivityType::EnteredGlobalTop1:
        return "top";
    case FriendActivityType::CompletedEvent:
        return "event";
    case FriendActivityType::BecameOnline:
        return "online";
    // An activity type without a case here is still reported, as "unknown".
    default:
        return "unknown";
    }
}

// Picks the one detail that fits the type: a card, a match, a league or a rank. A league activity
// with id 4 gives "4", while a completed event has no detail and gives "-1".
std::string FriendsActivitiesAnalyticObserver::ConfigureValue(const Models::FriendActivityModel& activity) {
    switch (activity.ActivityType) {
    case FriendActivityType::CardMaxUpgrade:
    case FriendActivityType::LegendaryCardOpen:
        return activity.TryGetCardId("-1");
    case FriendActivityType::PentakillEarnedFFA:
    case FriendActivityType::TriplekillEarned3V3:
    case FriendActivityType::DealtMostDamage:
        return activity.TryGetMatchId("-1");
    case FriendActivityType::ReachedNewLeague:
        // The league id is a number, unlike the other details, so its -1 becomes the same "-1"
        // text through the conversion.
        return std::to_string(activity.TryGetLeagueId(-1));
    case FriendActivityType::EnteredGlobalTop100:
    case FriendActivityType::EnteredGlobalTop50:
    case FriendActivityType::EnteredGlobalTop10:
    case FriendActivityType::EnteredGlobalTop1:
        return activity.TryGetPlayerRankInTop("-1");
    default:
        return "-1";
    }
}

void FriendsActivitiesAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

// Attaches to each source before waiting for the next, so that activities are heard even while the
// tray or the gift receiver is still missing. The order of the waits also means that a missing
// tray holds back the gift handler.
Engine::Task<> FriendsActivitiesAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    // Kept beside the plain service pointer, because OnDestroy uses the registry to learn whether
    // that pointer may still be used.
    _registry = ServiceManager::Instance();
    _activityService = ServiceManager::GetService<Transport::ActivityService>().Get();
    // Without the service the coroutine goes on, and the tray and gift handlers are still
    // attached.
    if (_activityService) {
        _activityService->OnDynamicActivityReceived +=
            {this, &FriendsActivitiesAnalyticObserver::ActivityReceivedHandler};
    }
    Engine::WaitUntil tray([] { return TrayNotification::Instance() != nullptr; });
    co_await tray;
    _tray = TrayNotification::Instance();
    _tray->FriendBecameOnline += {this, &FriendsActivitiesAnalyticObserver::FriendBecameOnlineHandle};
    Engine::WaitUntil receiver([] { return FriendGiftReciever::Instance() != nullptr; });
    co_await receiver;
    _giftReceiver = FriendGiftReciever::Instance();
    _giftReceiver->OnFriendGiftAccepted += {this, &FriendsActivitiesAnalyticObserver::FrienGiftAcceptedHandler};
}

void FriendsActivitiesAnalyticObserver::OnDestroy() {
    // Each source is checked on its own: the coroutine may have stopped at any of its waits, and a
    // source may have gone before this observer.
    if (_activityService && _registry.Get()) {
        _activityService->OnDynamicActivityReceived -=
            {this, &FriendsActivitiesAnalyticObserver::ActivityReceivedHandler};
    }
    _activityService = nullptr;
    if (TrayNotification* tray = _tray.Get()) {
        tray->FriendBecameOnline -= {this, &FriendsActivitiesAnalyticObserver::FriendBecameOnlineHandle};
    }
    if (FriendGiftReciever* receiver = _giftReceiver.Get()) {
        receiver->OnFriendGiftAccepted -= {this, &FriendsActivitiesAnalyticObserver::FrienGiftAcceptedHandler};
    }
}

void FriendsActivitiesAnalyticObserver::ActivityReceivedHandler(const Models::FriendActivityModel& activity) {
    LogActivity(activity.ActivityType, activity.PlayerID, ConfigureValue(activity));
}

void FriendsActivitiesAnalyticObserver::FriendBecameOnlineHandle(const std::string& friendId) {
    // The tray passes only a friend id, so the type is supplied here and the event reads "online"
    // with the value "-1".
    LogActivity(FriendActivityType::BecameOnline, friendId, "-1");
}

void FriendsActivitiesAnalyticObserver::FrienGiftAcceptedHandler(const DataContainers::FriendGiftBalanceData&,
                                                                 const std::shared_ptr<ShortProfileModel>& sender) {
    // An accepted gift is reported as help sent by the friend, so its type reads "help". The
    // gift's own data is not used, and a missing sender leaves the friend id empty.
    LogActivity(FriendActivityType::SentHelp, sender ? sender->UserId : std::string(), "-1");
}

void FriendsActivitiesAnalyticObserver::LogActivity(FriendActivityType type, const std::string& friendId,
                                                    const std::string& value) {
    // Looked up anew for each event, since the hub seen by BindEvents may be gone by now; the
    // activity is then dropped.
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "activity_feed",
                      AnalyticsProperties{{"type", ConfigureType(type)}, {"friend", friendId}, {"value", value}});
    }
}

} // namespace VT::AnalyticsClasses
