#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class IServerTimeInformer;
class ProfileModel;

// Reminders while the game is in the background: each pause builds the schedule from the profile and the
// player's push switches, spaces it out and hands it to the native notification manager; each resume
// clears everything. A short-delay text scheduled within the last hour is not repeated ("sendedNotifications").
class LocalNotifications : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view SendedNotificationsKey = "sendedNotifications";
    static constexpr std::string_view NotificationEmailKey = "NotificationEmail";
    static constexpr std::string_view Channel = "default";
    static constexpr std::int64_t MinimalSpacingSeconds = 600;

    struct Notification {
        DateTime FireDate;
        std::string Body;
        bool Sound = true;
    };

    // The device's local clock; tests set their own.
    std::function<DateTime()> LocalNow = &DateTime::Now;
    // The server clock of the quest warning; the running server time when not set.
    std::function<IServerTimeInformer*()> ServerClock;
    // The friends' activity tab's gold-gift date, in server UTC; the largest date when there is none. Without a
    // source there is no gold reminder.
    std::function<DateTime()> OlderGoldDate;
    // The title of every notification: the application's display name.
    std::string Title = "Voidtide";

    void CancelAllLocalNotifs();
    // Drops a notification that falls into the night without night priority, or a short-delay text
    // already scheduled within the hour (sooner than its delay).
    void CreateLocalNotif(std::string_view text, std::int64_t delaySeconds, bool nightPriority);
    void SendLocalNotif();
    // Builds and sends the schedule for the profile (the pause's work).
    void Schedule(const ProfileModel& profile);

    const std::vector<Notification>& Pending() const { return _localNotifications; }
    int NextId() const { return _badgeNumber; }
    // The schedule's text as the developer mail would carry it.
    const std::string& ScheduleLog() const { return _scheduleLog; }

protected:
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void LoadSended();
    void SaveSended();
    std::int64_t SecondsUntil(const DateTime& utc) const;
    static std::string Variant(std::string_view key, int variant);
    int Draw();

    void CheckAllQuests(const ProfileModel& profile);
    void CheckUnlockableChest(const ProfileModel& profile);
    void CheckChestReady(const ProfileModel& profile);
    void CheckFreeGift(const ProfileModel& profile);
    void CheckRelictTome(const ProfileModel& profile);
    void CheckOfferTime(const ProfileModel& profile);
    void CheckQuestReward(const ProfileModel& profile);
    void CheckLastVisit();
    void CheckStartQuests(const ProfileModel& profile);
    void CheckGold(const ProfileModel& profile);
    void CheckClanHelp(const ProfileModel& profile);

    std::map<std::string, DateTime, std::less<>> _sendedNotifications;
    std::vector<Notification> _localNotifications;
    int _badgeNumber = 1;
    std::string _scheduleLog;
    DateTime _now;
};

} // namespace VT
