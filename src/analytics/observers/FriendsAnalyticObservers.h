#pragma once

// The social side of the menu: the player's friend invitations, answers, removals, shares and friend gifts
// ("friends"), and the friends' activities pushed by the backend, friends coming online and accepted friend
// gifts ("activity_feed").

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "menu/services/ActivityService.h"
#include "menu/services/Friends.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
class ServiceManager;
class ShortProfileModel;
namespace DataContainers {
class FriendGiftBalanceData;
}
namespace MainMenu::Friend {
class FriendGiftReciever;
class FriendGiftSender;
class TrayNotification;
} // namespace MainMenu::Friend
} // namespace VT

namespace VT::AnalyticsClasses {

class FriendsAnalyticObserver : public Engine::MonoBehaviour {
public:
    // Writes each report to the log as well (an error line, so that it shows in release logs).
    bool _writeLogs = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindEvents();
    void UnbindEvents();
    void FriendInviteHandler(const std::string& userId, const std::string& source);
    void FriendInviteAcceptHandler(const std::string& userId, bool accepted, bool shareLink);
    void OnFriendRemoved(const Friends::Profile& profile, WhoBrokeFriendship who);
    void OnApplicationShared();
    void OnGiftSending(const std::string& receiverId, std::int32_t giftSize);
    void LogEvent(const std::string& result, const std::string& value) const;

    Engine::Ref<Friends> _friends;
    bool _friendsBound = false;
    Engine::Ref<MainMenu::Friend::FriendGiftSender> _giftSender;
};

class FriendsActivitiesAnalyticObserver : public Engine::MonoBehaviour {
public:
    static std::string ConfigureType(Models::FriendActivityType type);
    static std::string ConfigureValue(const Models::FriendActivityModel& activity);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindEvents();
    void ActivityReceivedHandler(const Models::FriendActivityModel& activity);
    void FriendBecameOnlineHandle(const std::string& friendId);
    void FrienGiftAcceptedHandler(const DataContainers::FriendGiftBalanceData& gift,
                                  const std::shared_ptr<ShortProfileModel>& sender);
    static void LogActivity(Models::FriendActivityType type, const std::string& friendId, const std::string& value);

    // The activity service lives while its registry does.
    Engine::Ref<ServiceManager> _registry;
    Transport::ActivityService* _activityService = nullptr;
    Engine::Ref<MainMenu::Friend::TrayNotification> _tray;
    Engine::Ref<MainMenu::Friend::FriendGiftReciever> _giftReceiver;
};

} // namespace VT::AnalyticsClasses
