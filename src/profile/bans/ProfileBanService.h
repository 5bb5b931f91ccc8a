#pragma once

// The profile side of the ban service: learns of bans from the request manager's 403 reports, fetches
// their records from the ban history, keeps the profile ban state the request gate reads, checks in the
// background whether that ban has run out, and scans the inbox's ban notifications at start-up.

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/backend/AsyncOperation.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "profile/bans/BanModels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

// What the ban service needs of the inbox: its ban notifications, deleting one, and the pushed ones.
class IBanInbox {
public:
    using Notifications = std::vector<std::shared_ptr<BanNotificationMessageModel>>;

    virtual ~IBanInbox() = default;
    virtual void GetBanNotifications(std::function<void(bool success, Notifications notifications)> callback) = 0;
    virtual void DeleteMessage(const std::string& messageId) = 0;
    virtual Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)>& OnBanNotificationReceived() = 0;
};

class ProfileBanService : public BanService {
public:
    static constexpr const char* GET_BAN = "/blacklist/v1/history/{0}";
    static constexpr double BAN_CHECK_DELAY = 600;
    // An expired ban is lifted locally this long after its end.
    static constexpr double LiftDelay = 360;

    using BanEvent = Engine::Event<void(const std::string& banId, const DateTime& expires, bool banned)>;

    // Subscribes to the request manager's ban reports and starts the expiry check.
    ProfileBanService();
    ~ProfileBanService() override;

    // The registry makes this service in the ban slot from now on.
    static void Install();

    bool ShouldBlockLoading = false;
    BanEvent OnProfileServiceBanned;
    BanEvent OnChatIsBanned;

    // Subscribes to the inbox's pushed ban notifications; none detaches.
    void SetInbox(IBanInbox* inbox);
    bool HasInbox() const { return _inbox != nullptr; }

    // GET of the ban's record (the current player's when no ban id is given); the id travels as one
    // percent-encoded path segment. The callback and the result get the model (none on failure).
    std::shared_ptr<AsyncOperation<std::shared_ptr<BanModel>>>
    GetBanDetails(std::function<void(bool success, std::shared_ptr<BanModel> ban)> onBanFound,
                  const std::optional<std::string>& banId);
    void UnbanProfileService();
    void OnIsBannedHandler(const std::string& route, const std::optional<std::string>& banId, bool banned);
    void OnDynamicBanMessageReceivedHandler(const std::shared_ptr<BanNotificationMessageModel>& message);
    // Sets ShouldBlockLoading when a notification needs a blocking window; false without an inbox.
    void GetBanNotifications(std::function<void(bool success, IBanInbox::Notifications notifications)> callback);
    void MarkNotificationRead(const BanNotificationMessageModel& notification);
    void UnblockLoading() { ShouldBlockLoading = false; }
    // The server's UTC time once known, else the device's.
    static DateTime GetTime();
    // Whether the notification shows a window that holds loading.
    static bool NeedsBlockingWindow(const BanNotificationMessageModel& notification);

    const std::optional<DateTime>& ProfileBanExpiry() const { return _profileBanExpiry; }
    const std::optional<std::string>& ProfileBanId() const { return _profileBanId; }

private:
    void CheckBanExpiration();
    Engine::Task<> ExpiryCheck();

    std::optional<DateTime> _profileBanExpiry;
    std::optional<std::string> _profileBanId;
    IBanInbox* _inbox = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT
