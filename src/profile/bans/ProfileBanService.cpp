/*
 * Turns 403 reports, history records and inbox notices into the player's ban state and the events
 * that announce it. A report reaches OnIsBannedHandler, which fetches the record through
 * GetBanDetails and then raises the profile event, the chat event or both. A coroutine started by
 * the constructor re-reads the record of a standing profile ban and lifts the ban some time after
 * its end. Callbacks that may run after the service is gone hold a weak reference to _alive and
 * check it before they touch a member.
 */
#include "profile/bans/ProfileBanService.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/StringExtensions.h"
#include "data/messages/BanData.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/text/Ascii.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>

namespace VT {

namespace {

// Service names match in any letter case, so a record listing "Profile" counts for "profile".
bool Lists(const BanModel& ban, std::string_view service) {
    return std::any_of(ban.Services().begin(), ban.Services().end(),
                       [service](const std::string& listed) { return StringExtensions::strcmpic(listed, service); });
}

bool Contains(const std::string& route, std::string_view part) {
    return route.find(part) != std::string::npos;
}

} // namespace

ProfileBanService::ProfileBanService() {
    if (_requestManager) {
        // _alive dies with the service, so lock fails afterwards and the handler left on the event
        // does nothing.
        std::weak_ptr<bool> alive = _alive;
        _requestManager->OnIs403 +=
            [this, alive](const std::string& route, const std::optional<std::string>& banId, bool banned) {
                if (alive.lock()) {
                    OnIsBannedHandler(route, banId, banned);
                }
            };
    }
    // The inbox is made before this service; whichever registered service reads ban notices is the inbox.
    if (ServiceManager* registry = ServiceManager::Instance()) {
        // The first service that implements IBanInbox wins, and the search ends there.
        for (const auto& service : registry->Services()) {
            if (auto* inbox = dynamic_cast<IBanInbox*>(service.get())) {
                SetInbox(inbox);
                break;
            }
        }
    }
    CheckBanExpiration();
}

ProfileBanService::~ProfileBanService() {
    SetInbox(nullptr);
}

void ProfileBanService::Install() {
    ServiceManager::SetServiceFactory(ServiceSlot::Ban, [] { return std::make_unique<ProfileBanService>(); });
}

void ProfileBanService::SetInbox(IBanInbox* inbox) {
    // The pointer is not owned: whoever passes an inbox must call SetInbox(nullptr) before that
    // inbox goes away.
    _inbox = inbox;
    if (inbox) {
        std::weak_ptr<bool> alive = _alive;
        inbox->OnBanNotificationReceived() += [this, alive](std::shared_ptr<BanNotificationMessageModel> message) {
            // _inbox is read when a message arrives, so a handler added earlier falls silent once
            // the inbox has been set to null.
            if (alive.lock() && _inbox) {
                OnDynamicBanMessageReceivedHandler(message);
            }
        };
    }
}

std::shared_ptr<AsyncOperation<std::shared_ptr<BanModel>>>
ProfileBanService::GetBanDetails(std::function<void(bool success, std::shared_ptr<BanModel> ban)> onBanFound,
                                 const std::optional<std::string>& banId) {
    auto result = std::make_shared<AsyncOperation<std::shared_ptr<BanModel>>>();
    if (!_requestManager) {
        KLogger::LogError("[BanService] there is no request manager: the ban is not fetched");
        if (onBanFound) {
            // The callback runs before GetBanDetails returns on this path, whereas a sent request
            // answers later.
            onBanFound(false, nullptr);
        }
        result->CompleteWithData(nullptr);
        return result;
    }
    // Left empty when a ban id is given; otherwise the player's id serves both as the path segment
    // and as the request's user.
    const std::string userId = banId ? std::string() : UserId();
    // The id comes from an answer header: one path segment, or the request is refused.
    const std::string route = ParameterizedUrlBuilder::FormatPath(GET_BAN, {banId ? *banId : userId});
    auto request = _requestManager->CreateRequest("GET", route, {}, userId, true, false);
    SetRequestCallback<DataContainers::BanData>(
        *request, [onBanFound = std::move(onBanFound), result](bool success, DataContainers::BanData data) {
            // Stays null on failure, and that null goes to the callback and the result alike.
            std::shared_ptr<BanModel> ban;
            if (success) {
                ban = std::make_shared<BanModel>();
                ban->UpdateFrom(data);
            }
            // The callback runs before the result completes, so its effects are in place for
            // anyone waiting on the result.
            if (onBanFound) {
                onBanFound(success, ban);
            }
            result->CompleteWithData(ban);
        });
    _requestManager->SendRequest(request, true, true, false, std::string("BanService"));
    return result;
}

void ProfileBanService::UnbanProfileService() {
    // The expiry and the flag change before the event goes out, so listeners already see the
    // lifted state.
    _profileBanExpiry.reset();
    SetIsProfileServiceBanned(false);
    OnProfileServiceBanned.Invoke("", DateTime::MinValue(), false);
}

void ProfileBanService::OnIsBannedHandler(const std::string& route, const std::optional<std::string>& banId,
                                          bool banned) {
    if (!banned) {
        // Only a successful answer from a profile route proves that the profile ban is over; a
        // chat answer says nothing about it.
        if (Contains(route, "/profile/")) {
            UnbanProfileService();
        }
        return;
    }
    KLogger::LogError("Route is banned: " + route);
    std::weak_ptr<bool> alive = _alive;
    GetBanDetails(
        [this, alive, route, banId](bool success, std::shared_ptr<BanModel> ban) {
            if (!alive.lock()) {
                return;
            }
            // One record can list both services, in which case the profile event goes out first
            // and the chat event follows.
            const bool profile = success && ban && Lists(*ban, "profile");
            if (profile) {
                _profileBanExpiry = ban->Expires;
                SetIsProfileServiceBanned(true);
                _profileBanId = banId;
                OnProfileServiceBanned.Invoke(ban->BanId, ban->Expires, true);
            }
            if (success && ban && Lists(*ban, "chat")) {
                OnChatIsBanned.Invoke(ban->BanId, ban->Expires, true);
                return;
            }
            // The record has settled the matter, so the guess by route below is skipped.
            if (profile) {
                return;
            }
            // Reached when the fetch failed or the record lists neither service. Only an event is
            // raised here: the profile flag and expiry keep their values.
            if (Contains(route, "/chat/")) {
                OnChatIsBanned.Invoke("", DateTime::MinValue(), true);
            } else {
                OnProfileServiceBanned.Invoke("Player is banned", DateTime::MaxValue(), true);
            }
        },
        banId);
}

void ProfileBanService::OnDynamicBanMessageReceivedHandler(
    const std::shared_ptr<BanNotificationMessageModel>& message) {
    if (message && message->Type() == BanNotificationMessageType::Unblock) {
        UnbanProfileService();
    }
}

bool ProfileBanService::NeedsBlockingWindow(const BanNotificationMessageModel& notification) {
    // Must come before the switch: "banwin_notify_restore" in lower case is Regular by type and
    // would otherwise hold loading through the default case.
    if (notification.IsPositiveNotification()) {
        return false;
    }
    switch (notification.Type()) {
    case BanNotificationMessageType::ProfileBan:
        return false;
    case BanNotificationMessageType::ChatBan:
        // A chat ban that has already run out no longer holds loading.
        return notification.Expires > GetTime();
    default:
        return true;
    }
}

void ProfileBanService::GetBanNotifications(
    std::function<void(bool success, IBanInbox::Notifications notifications)> callback) {
    if (!_inbox) {
        KLogger::LogError("[BanService] there is no inbox: no ban notifications");
        if (callback) {
            callback(false, {});
        }
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _inbox->GetBanNotifications(
        [this, alive, callback = std::move(callback)](bool success, IBanInbox::Notifications notifications) {
            // Null entries are skipped. The scan only raises the flag, which stays up until
            // UnblockLoading, and it does so before the callback runs.
            if (alive.lock() && std::any_of(notifications.begin(), notifications.end(), [](const auto& notification) {
                    return notification && NeedsBlockingWindow(*notification);
                })) {
                ShouldBlockLoading = true;
            }
            if (callback) {
                callback(success, std::move(notifications));
            }
        });
}

void ProfileBanService::MarkNotificationRead(const BanNotificationMessageModel& notification) {
    if (_inbox) {
        // Reading a notification means deleting it from the inbox.
        _inbox->DeleteMessage(notification.Id);
    }
}

DateTime ProfileBanService::GetTime() {
    return Requests::ServerClock::IsInitialized() ? Requests::ServerClock::UtcNow() : DateTime::UtcNow();
}

void ProfileBanService::CheckBanExpiration() {
    if (ServiceManager* registry = ServiceManager::Instance()) {
        // The registry runs the coroutine, so it can outlast this service; hence the _alive checks
        // inside it.
        registry->StartCoroutine(ExpiryCheck());
    } else {
        KLogger::LogError("[BanService] there is no service registry: bans are not checked for expiry");
    }
}

Engine::Task<> ProfileBanService::ExpiryCheck() {
    std::weak_ptr<bool> alive = _alive;
    while (alive.lock()) {
        if (IsProfileServiceBanned()) {
            if (_profileBanExpiry && DateTime::UtcNow() > *_profileBanExpiry) {
                // With a ban found expired at a check, the lift comes 360 seconds later and the
                // next check 600 seconds after that.
                co_await Engine::WaitForSecondsRealtime(LiftDelay);
                if (!alive.lock()) {
                    co_return;
                }
                UnbanProfileService();
            }
            // Runs for a standing ban and also right after a lift: if the history still lists the
            // profile, the ban and its expiry are set again.
            GetBanDetails(
                [this, alive](bool success, std::shared_ptr<BanModel> ban) {
                    if (alive.lock() && success && ban && Lists(*ban, "profile")) {
                        _profileBanExpiry = ban->Expires;
                        SetIsProfileServiceBanned(true);
                        OnProfileServiceBanned.Invoke(ban->BanId, ban->Expires, true);
                    }
                },
                _profileBanId);
        }
        co_await Engine::WaitForSecondsRealtime(BAN_CHECK_DELAY);
    }
}

} // namespace VT
