/*
 * Turns the state of the profile into a timed list of reminders when the game is paused. Schedule
 * takes the current time, loads the memory of recent texts and runs the Check methods, which hand
 * a text and a delay in seconds to CreateLocalNotif. That method drops night-time and recently
 * repeated entries and collects the rest; SendLocalNotif then sorts, spaces and sends them, and
 * SaveSended stores the memory for the next pause. The methods share _now, the pending list and
 * the running number, so the order inside Schedule matters. Schedule does not empty the list
 * itself: CancelAllLocalNotifs has to run before it.
 */
#include "platform/notifications/LocalNotifications.h"

#include "app/settings/GlobalSettings.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ChestData.h"
#include "data/profile/DailyQuestData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/resources/PlayerPrefs.h"
#include "platform/native/KLib.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/OfferModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <map>
#include <string>

namespace VT {

namespace {
using DataContainers::ChestState;
// In seconds, like the delays given to CreateLocalNotif.
constexpr std::int64_t Hour = 3600;

// Replaces the first occurrence only; a text without the placeholder comes back unchanged, so a
// translation that omits it still works.
std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}
} // namespace

void LocalNotifications::Start() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    CancelAllLocalNotifs();
    // The developer mailer is not built: its recipients never stay.
    Engine::PlayerPrefs::DeleteKey(NotificationEmailKey);
}

void LocalNotifications::OnApplicationPause(bool pauseStatus) {
    // Runs on pause and on resume. On pause it empties the list that Schedule is about to fill; on
    // resume it is the whole job.
    CancelAllLocalNotifs();
    if (!pauseStatus) {
        return;
    }
    Profile* holder = Profile::Instance();
    // With no profile, or during the hard tutorial, the earlier schedule stays cleared and no new
    // one is made.
    if (!holder || !holder->CurrentProfile() || holder->CurrentProfile()->HardTutorialIsActive()) {
        return;
    }
    Schedule(*holder->CurrentProfile());
}

void LocalNotifications::CancelAllLocalNotifs() {
    NotificationSystem::ClearNotifications();
    // Numbers serve as notification ids, so each new schedule counts from 1 again. The memory of
    // sent texts is left alone, since it has to last from one pause to the next.
    _badgeNumber = 1;
    _localNotifications.clear();
}

void LocalNotifications::Schedule(const ProfileModel& profile) {
    // Set before the checks, because SecondsUntil and CheckGold measure from it.
    _now = LocalNow();
    // Has to come before the checks: CreateLocalNotif consults this memory to hold back repeats.
    LoadSended();
    CheckAllQuests(profile);
    CheckUnlockableChest(profile);
    GlobalSettings* settings = GlobalSettings::Instance();
    // Without settings the switch counts as on; the same holds for the two switches below.
    if (!settings || settings->GameSettings().PN_ReadyTome()) {
        CheckChestReady(profile);
    }
    if (!settings || settings->GameSettings().PN_FreeGift()) {
        CheckFreeGift(profile);
    }
    if (!settings || settings->GameSettings().PN_AmuletTome()) {
        CheckRelictTome(profile);
    }
    CheckQuestReward(profile);
    CheckOfferTime(profile);
    CheckLastVisit();
    CheckStartQuests(profile);
    CheckGold(profile);
    CheckClanHelp(profile);
    SendLocalNotif();
    SaveSended();
}

void LocalNotifications::LoadSended() {
    _sendedNotifications.clear();
    // The shared JSON form: text to date; a value that cannot be read leaves the memory empty.
    std::map<std::string, DateTime> stored;
    if (JsonSerializationExtension::TryDeserialize(Engine::PlayerPrefs::GetString(SendedNotificationsKey), stored)) {
        // Copied entry by entry because the two maps differ in type: the member's comparator
        // allows a lookup by string_view without building a string.
        _sendedNotifications.insert(stored.begin(), stored.end());
    }
}

void LocalNotifications::SaveSended() {
    const std::map<std::string, DateTime> stored(_sendedNotifications.begin(), _sendedNotifications.end());
    // Serialized before the old value is deleted, so a failure here leaves the stored memory as it
    // was.
    auto text = JsonSerializationExtension::Serialize(stored);
    if (!text) {
        KLogger::LogError("[LocalNotifications] Cannot write the sent notifications: " + text.Error());
        return;
    }
    Engine::PlayerPrefs::DeleteKey(SendedNotificationsKey);
    Engine::PlayerPrefs::SetString(SendedNotificationsKey, *text);
    Engine::PlayerPrefs::Save();
}

// A text passes two filters, the night window and the memory of short-delay texts. A delay of zero
// or less is not stopped here; a date already past is refused later by SendNotification, unless
// spacing moves it into the future.
void LocalNotifications::CreateLocalNotif(std::string_view text, std::int64_t delaySeconds, bool nightPriority) {
    _now = LocalNow();
    const DateTime fire = _now.AddSeconds(static_cast<double>(delaySeconds));
    if (!nightPriority) {
        const TimeSpan time = fire.TimeOfDay();
        // The window is the device's local time and includes both ends: 9:00:00 and 23:00:00 pass,
        // 23:00:01 is dropped.
        if (time < TimeSpan(9, 0, 0) || time > TimeSpan(23, 0, 0)) {
            return;
        }
    }
    // Only delays up to 3599 s are checked and remembered; longer reminders may repeat on every
    // pause.
    if (delaySeconds <= Hour - 1) {
        if (auto record = _sendedNotifications.find(text); record != _sendedNotifications.end()) {
            const std::int64_t since = (_now - record->second).Ticks() / TimeSpan::TicksPerSecond;
            // Drops the text if its last scheduling is under an hour old and its delay has already
            // run out. With a delay of 300 s, a record 600 s old blocks the text, because the
            // earlier one has come due; a record 200 s old does not, because it had not come due
            // yet.
            if (since < Hour && since > delaySeconds) {
                return;
            }
        }
    }
    _localNotifications.push_back({fire, std::string(text), true});
    if (delaySeconds <= Hour - 1) {
        // Stores the time of scheduling, not the fire time; the check above compares its age with
        // the delay.
        _sendedNotifications[std::string(text)] = _now;
    }
}

void LocalNotifications::SendLocalNotif() {
    // Reset before the empty check, so the log never shows the entries of an earlier schedule.
    _scheduleLog = "Default list \nSort list \n";
    if (_localNotifications.empty()) {
        return;
    }
    _now = LocalNow();
    // The spacing pass needs ascending dates. The stable sort keeps entries with equal dates in
    // the order the checks added them.
    std::stable_sort(_localNotifications.begin(), _localNotifications.end(),
                     [](const Notification& a, const Notification& b) { return a.FireDate < b.FireDate; });
    for (std::size_t i = 1; i < _localNotifications.size(); ++i) {
        // Measured from the predecessor's date after its own shift, so delays add up along a
        // cluster: 10:00, 10:05 and 10:08 become 10:00, 10:10 and 10:20.
        const DateTime earliest = _localNotifications[i - 1].FireDate.AddSeconds(MinimalSpacingSeconds);
        if (_localNotifications[i].FireDate < earliest) {
            _localNotifications[i].FireDate = earliest;
        }
    }
    for (const Notification& notification : _localNotifications) {
        // The running number is both id and badge, giving each entry of one schedule its own id.
        // The date difference is a TimeSpan, which selects the overload that cuts to whole
        // seconds.
        NotificationSystem::SendNotification(_badgeNumber, notification.FireDate - _now, Title, notification.Body,
                                             _badgeNumber, true, nullptr, false, true, "", Channel);
        _scheduleLog += notification.Body + " - " + TimeUtils::ToStringUS(notification.FireDate) + "\n";
        ++_badgeNumber;
    }
}

// Both sides are in UTC, so the device's time zone cancels out. The result is cut toward zero and
// is negative for a past date; it depends on _now being set.
std::int64_t LocalNotifications::SecondsUntil(const DateTime& utc) const {
    return (utc - _now.ToUniversalTime()).Ticks() / TimeSpan::TicksPerSecond;
}

// Appends the number to the key, so "PUSH_LOCAL_TXT_FREEGIFTS_" with 2 looks up
// "PUSH_LOCAL_TXT_FREEGIFTS_2".
std::string LocalNotifications::Variant(std::string_view key, int variant) {
    return Localization::GetText(std::string(key) + std::to_string(variant));
}

int LocalNotifications::Draw() {
    return Engine::Random::Range(1, 4);
}

void LocalNotifications::CheckAllQuests(const ProfileModel& profile) {
    const auto& quests = profile.CurrentDailyQuestList().Value();
    const auto standard = std::count_if(quests.begin(), quests.end(), [](const auto& quest) {
        return quest && quest->GetQuestType() == DataContainers::DailyQuestType::Standart;
    });
    IServerTimeInformer* clock = ServerClock ? ServerClock() : ServerTimeInformer::Instance();
    // Fewer than three standard quests give no warning, and neither does a server clock that is
    // absent or not ready.
    if (standard < 3 || !clock || !clock->IsInitialized()) {
        return;
    }
    // Both times come from the server clock, so a wrongly set device clock does not change the
    // time left.
    const std::int64_t left = (clock->Tomorrow() - clock->Now()).Ticks() / TimeSpan::TicksPerSecond;
    if (left <= 5 * 60) {
        return;
    }
    // Aims at four hours before the server's day ends: with 10 h left the delay is 6 h. With four
    // hours or less it falls back to 300 s, which the check above keeps inside the day.
    CreateLocalNotif(Variant("PUSH_LOCAL_TXT_QUESTWARNING_", Draw()), left > 4 * Hour ? left - 4 * Hour : 300, false);
}

void LocalNotifications::CheckUnlockableChest(const ProfileModel& profile) {
    const auto& chests = profile.Chests().Value();
    auto in = [&](ChestState state) {
        return std::any_of(chests.begin(), chests.end(),
                           [state](const auto& chest) { return chest && chest->GetState() == state; });
    };
    // Speaks up only when a chest is waiting in NotAcquired and none is in Acquired;
    // CheckChestReady handles the latter.
    if (in(ChestState::Acquired) || !in(ChestState::NotAcquired)) {
        return;
    }
    int r = Draw();
    // Delays of 5 minutes, then 4.5 hours more each time. The variant moves on with each reminder
    // and falls back to 1 past 3, so a start of 2 gives 2, 3, 1.
    for (std::int64_t delay : {300, 16'500, 32'700}) {
        CreateLocalNotif(Variant("PUSH_LOCAL_TXT_NOTOPENEDTOME_", r <= 3 ? r : 1), delay, false);
        if (r < 4) {
            ++r;
        }
    }
}

void LocalNotifications::CheckChestReady(const ProfileModel& profile) {
    for (const auto& chest : profile.Chests().Value()) {
        if (!chest || chest->GetState() != ChestState::Acquired) {
            continue;
        }
        auto record = chest->GetChestServerData();
        // The chest's name comes from this record, so a chest without one is passed over.
        if (!record) {
            continue;
        }
        const std::int64_t left = SecondsUntil(TimeUtils::InnerTimeToUtc(chest->UnlockedAtForLocalPush));
        const std::string text = Replace(Localization::GetText("PUSH_LOCAL_TXT_TOMEREADY"), "{0}",
                                         Localization::GetText(record->FriendlyName));
        // The first reminder may fire at night; the repeats 4.5 and 9 hours later may not. For a
        // chest ready at 2:00, the reminders at 2:00 and 11:00 stay and the one at 6:30 is
        // dropped.
        CreateLocalNotif(text, left, true);
        CreateLocalNotif(text, left + 16'200, false);
        CreateLocalNotif(text, left + 32'400, false);
    }
}

void LocalNotifications::CheckFreeGift(const ProfileModel& profile) {
    for (const auto& gift : profile.CurrentDailyGiftList().Value()) {
        if (!gift) {
            continue;
        }
        // A gift still on its way is announced at its arrival time, even at night; one already
        // there gets a reminder after 5 minutes, in daytime only.
        if (gift->State().Value() == DataContainers::GiftState::Acquiring) {
            CreateLocalNotif(Variant("PUSH_LOCAL_TXT_FREEGIFTS_", Draw()),
                             SecondsUntil(TimeUtils::InnerTimeToUtc(gift->AcquiredAt)), true);
        } else if (gift->State().Value() == DataContainers::GiftState::Acquired) {
            CreateLocalNotif(Localization::GetText("PUSH_LOCAL_TXT_FREEGIFTS_WARNING"), 300, false);
        }
    }
}

void LocalNotifications::CheckOfferTime(const ProfileModel& profile) {
    for (const auto& offer : profile.SpecialOffers()) {
        if (!offer) {
            continue;
        }
        const std::int64_t left = SecondsUntil(offer->EndDate);
        if (left > 2 * Hour) {
            // The "2" in the text and the two-hour lead say the same thing and must change
            // together. An offer with two hours or less left gets no reminder, as the text would
            // no longer be true.
            CreateLocalNotif(Replace(Localization::GetText("PUSH_LOCAL_TXT_EVENTENDS"), "{0}", "2"), left - 2 * Hour,
                             false);
        }
    }
}

void LocalNotifications::CheckRelictTome(const ProfileModel& profile) {
    const auto& chests = profile.ChestsForKills().Value();
    // One chest in Unlocked silences the whole check, whatever the others are doing.
    if (std::any_of(chests.begin(), chests.end(),
                    [](const auto& chest) { return chest && chest->GetState() == ChestState::Unlocked; })) {
        return;
    }
    for (const auto& chest : chests) {
        if (chest && chest->GetState() == ChestState::Acquired) {
            CreateLocalNotif(Variant("PUSH_LOCAL_TXT_RELICREADY_", Draw()),
                             SecondsUntil(TimeUtils::InnerTimeToUtc(chest->UnlockedAtForLocalPush)), false);
        }
    }
}

void LocalNotifications::CheckQuestReward(const ProfileModel& profile) {
    for (const auto& quest : profile.CurrentDailyQuestList().Value()) {
        if (quest && quest->Completed().Value()) {
            CreateLocalNotif(Variant("PUSH_LOCAL_TXT_QUESTREWARD_", Draw()), 300, false);
            // One reminder covers any number of completed quests.
            return;
        }
    }
}

void LocalNotifications::CheckLastVisit() {
    // These fire 2, 4 and 6 days after the pause. Whole days keep the time of day, so a pause at
    // 23:30 puts all three in the night and they are dropped.
    CreateLocalNotif(Variant("PUSH_LOCAL_TXT_LAST_LOGIN_ONEDAYS_", Draw()), 172'800, false);
    CreateLocalNotif(Variant("PUSH_LOCAL_TXT_LAST_LOGIN_DAYS_", Draw()), 345'600, false);
    CreateLocalNotif(Localization::GetText("PUSH_LOCAL_TXT_LAST_LOGIN_FIVEDAYS_1"), 518'400, false);
}

void LocalNotifications::CheckStartQuests(const ProfileModel& profile) {
    const auto quests = RegistryData::GetDataList<DataContainers::DailyQuestServerData>();
    const auto beginner = std::count_if(quests.begin(), quests.end(),
                                        [](const auto& quest) { return quest->IsBeginnerQuest() && !quest->Deleted; });
    // A missing list counts as nothing completed. Deleted quests are left out of the count it is
    // compared with, so they cannot keep the reminder alive.
    const std::size_t completed = profile.CompletedBasicQuestList ? profile.CompletedBasicQuestList->size() : 0;
    if (static_cast<std::size_t>(beginner) > completed) {
        // 24 and 30 hours after the pause: for a pause at 15:00, the next day at 15:00 and 21:00.
        CreateLocalNotif(Variant("PUSH_LOCAL_TXT_START_QUEST_", Draw()), 86'400, false);
        CreateLocalNotif(Variant("PUSH_LOCAL_TXT_START_QUEST_", Draw()), 108'000, false);
    }
}

void LocalNotifications::CheckGold(const ProfileModel& profile) {
    constexpr std::int64_t Warning = 14'400;
    constexpr std::int64_t ShortDelay = 300;
    const DateTime gold = OlderGoldDate ? OlderGoldDate() : DateTime::MaxValue();
    // The largest date marks "no gift" and is also the result without a source, so it is caught
    // before the offset is added to it.
    if (gold == DateTime::MaxValue()) {
        return;
    }
    // From server time into the device's: the profile's offset from UTC to its time zone.
    const DateTime local = gold.AddMilliseconds(profile.DeltaLocalTime);
    // Counts to four hours before the date: a date 10 h away gives 21,600 s. Both times are local
    // to the device here, unlike in SecondsUntil.
    const std::int64_t left = (local - _now).Ticks() / TimeSpan::TicksPerSecond - Warning;
    CreateLocalNotif(Variant("PUSH_LOCAL_TXT_GOLD_WARNING_", Draw()),
                     left > ShortDelay && left <= Warning ? ShortDelay : left, false);
}

void LocalNotifications::CheckClanHelp(const ProfileModel& profile) {
    const std::int64_t left = SecondsUntil(profile.NextHelpRequestDateTime.ToUniversalTime());
    // Zero or less means the next request is already possible, so there is no later moment to
    // announce.
    if (left > 0) {
        CreateLocalNotif(Localization::GetText("PUSH_LOCAL_TXT_REQUESTREADY"), left, false);
    }
}

} // namespace VT
