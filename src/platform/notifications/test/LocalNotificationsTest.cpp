#include "platform/notifications/LocalNotifications.h"
#include "core/lifetime/ResetUtility.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "profile/model/ProfileModel.h"
#include "sdk/native/NativeLibrary.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace VT {
namespace {

using Sdk::NativeLibrary;

struct LocalNotificationsTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    LocalNotifications* notifications = nullptr;
    DateTime now{2026, 5, 4, 12, 0, 0, 0, DateTimeKind::Local};

    LocalNotificationsTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
        NativeLibrary::Reset();
        Engine::PlayerPrefs::SetString(LocalNotifications::NotificationEmailKey, "dev@example.org");
        notifications = Engine::GameObject::Create("LocalNotifications").AddComponent<LocalNotifications>();
        notifications->LocalNow = [this] { return now; };
        runtime.RunFrames(1, 0.02);
        NativeLibrary::Reset();
    }
    ~LocalNotificationsTest() override {
        Engine::Application::NotifyQuit();
        Engine::Paths::SetPersistentDataPath({});
    }
    // The delays (ms) and ids of the scheduled notifications, in order.
    static std::vector<std::pair<std::int64_t, std::int32_t>> Sent() {
        std::vector<std::pair<std::int64_t, std::int32_t>> sent;
        for (const Sdk::JavaCall& call : NativeLibrary::Calls()) {
            if (call.Method == "SetNotification") {
                sent.emplace_back(std::get<std::int64_t>(call.Arguments[1]), std::get<std::int32_t>(call.Arguments[0]));
            }
        }
        return sent;
    }
};

TEST_F(LocalNotificationsTest, TheScheduleIsSpacedAndNumberedFromOne) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LocalNotifications::NotificationEmailKey));
    for (std::int64_t delay : {1000, 100, 300}) {
        notifications->CreateLocalNotif("text " + std::to_string(delay), delay, false);
    }
    notifications->SendLocalNotif();
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::int64_t, std::int32_t>>{{100'000, 1}, {700'000, 2}, {1'300'000, 3}}));
    EXPECT_NE(notifications->ScheduleLog().find("text 300 - "), std::string::npos);

    notifications->CancelAllLocalNotifs();
    EXPECT_EQ(notifications->NextId(), 1);
    EXPECT_TRUE(notifications->Pending().empty());
    EXPECT_EQ(NativeLibrary::Calls().back().Method, "ClearShowingNotifications");
}

TEST_F(LocalNotificationsTest, NightHoursKeepOnlyNightPriority) {
    now = DateTime(2026, 5, 4, 2, 0, 0, 0, DateTimeKind::Local);
    ProfileModel profile;
    notifications->Schedule(profile);
    EXPECT_TRUE(Sent().empty()) << "the absence reminders fall at 02:00";

    struct Case {
        int hour;
        int second;
        bool nightPriority;
        bool kept;
    };
    // From 09:00 to 23:00 both included; a second either side of them is night.
    for (Case c :
         {Case{3, 0, true, true}, Case{3, 0, false, false}, Case{8, 0, false, false}, Case{9, -1, false, false},
          Case{9, 0, false, true}, Case{9, 1, false, true}, Case{22, 0, false, true}, Case{23, -1, false, true},
          Case{23, 0, false, true}, Case{23, 1, false, false}, Case{23, 1, true, true}}) {
        notifications->CancelAllLocalNotifs();
        now = DateTime(2026, 5, 4, 0, 0, 0, 0, DateTimeKind::Local);
        notifications->CreateLocalNotif("at " + std::to_string(c.hour),
                                        std::int64_t{c.hour} * 3600 + c.second + 3600 * 24, c.nightPriority);
        EXPECT_EQ(notifications->Pending().size(), c.kept ? 1U : 0U)
            << c.hour << " " << c.second << " " << c.nightPriority;
    }

    now = DateTime(2026, 5, 4, 12, 0, 0, 0, DateTimeKind::Local);
    notifications->CancelAllLocalNotifs();
    NativeLibrary::Reset();
    notifications->Schedule(profile);
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::int64_t, std::int32_t>>{
                          {172'800'000, 1}, {345'600'000, 2}, {518'400'000, 3}}));
}

TEST_F(LocalNotificationsTest, AShortDelayTextIsNotRepeatedWithinTheHour) {
    notifications->CreateLocalNotif("reward", 300, false);
    now = now.AddMinutes(10);
    notifications->CancelAllLocalNotifs();
    notifications->CreateLocalNotif("reward", 300, false);
    EXPECT_TRUE(notifications->Pending().empty()) << "600 s since the record, more than its 300";
    notifications->CreateLocalNotif("reward", 900, false);
    EXPECT_EQ(notifications->Pending().size(), 1U) << "a longer delay than the time since";
    now = now.AddMinutes(60);
    notifications->CreateLocalNotif("reward", 300, false);
    EXPECT_EQ(notifications->Pending().size(), 2U) << "over an hour ago";
    notifications->CreateLocalNotif("long", 3600, false);
    notifications->CreateLocalNotif("long", 3600, false);
    EXPECT_EQ(notifications->Pending().size(), 4U) << "an hour or more is never compared";

    // Refused only when the time since the record is longer than the new delay.
    for (const auto& [delay, kept] : {std::pair{299, false}, std::pair{300, true}, std::pair{301, true}}) {
        const std::string text = "since " + std::to_string(delay);
        notifications->CreateLocalNotif(text, 60, false);
        now = now.AddSeconds(300);
        const std::size_t before = notifications->Pending().size();
        notifications->CreateLocalNotif(text, delay, false);
        EXPECT_EQ(notifications->Pending().size(), before + (kept ? 1 : 0)) << delay;
    }
}

TEST_F(LocalNotificationsTest, TheMemoryOfShortDelayTextsLastsAcrossPauses) {
    // The shared JSON writer's date form, text to date.
    const DateTime tenMinutesAgo = now.AddMinutes(-10);
    auto written = JsonSerializationExtension::Serialize(std::map<std::string, DateTime>{{"reward", tenMinutesAgo}});
    ASSERT_TRUE(written);
    Engine::PlayerPrefs::SetString(LocalNotifications::SendedNotificationsKey, *written);
    ProfileModel profile;
    notifications->Schedule(profile);
    notifications->CreateLocalNotif("reward", 300, false);
    EXPECT_EQ(notifications->Pending().size(), 3U) << "only the three absence reminders";
    const std::string stored = Engine::PlayerPrefs::GetString(LocalNotifications::SendedNotificationsKey);
    EXPECT_NE(stored.find("\"reward\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"2026-05-04T11:50:00"), std::string::npos) << stored;
    std::map<std::string, DateTime> read;
    ASSERT_TRUE(JsonSerializationExtension::TryDeserialize(stored, read)) << stored;
    EXPECT_EQ(read["reward"].Ticks(), tenMinutesAgo.Ticks());

    Engine::PlayerPrefs::SetString(LocalNotifications::SendedNotificationsKey, "not json");
    notifications->CancelAllLocalNotifs();
    notifications->Schedule(profile);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LocalNotifications::SendedNotificationsKey), "{}");
}

TEST_F(LocalNotificationsTest, OpenBeginnerQuestsRemindADayAndAQuarterDayLater) {
    using DataContainers::DailyQuestType;
    std::vector<std::shared_ptr<Identified>> records;
    for (auto [id, type, deleted] : {std::tuple{"b1", DailyQuestType::Beginner, false},
                                     {"b2", DailyQuestType::Beginner, false},
                                     {"b3", DailyQuestType::Beginner, true},
                                     {"s1", DailyQuestType::Standart, false}}) {
        auto quest = std::make_shared<DataContainers::DailyQuestServerData>();
        quest->Id = id;
        quest->Type = type;
        quest->Deleted = deleted;
        records.push_back(quest);
    }
    RegistryData::Holder().Objects = records;
    ProfileModel profile;
    profile.CompletedBasicQuestList = std::vector<std::string>{"b1"};
    notifications->Schedule(profile);
    std::vector<std::int64_t> delays;
    for (auto [delay, id] : Sent()) {
        delays.push_back(delay);
    }
    EXPECT_EQ(delays, (std::vector<std::int64_t>{86'400'000, 108'000'000, 172'800'000, 345'600'000, 518'400'000}))
        << "one of the two live beginner quests is open; deleted and standard ones do not count";

    profile.CompletedBasicQuestList = std::vector<std::string>{"b1", "b2"};
    notifications->CancelAllLocalNotifs();
    NativeLibrary::Reset();
    notifications->Schedule(profile);
    EXPECT_EQ(Sent().size(), 3U) << "all done: only the absence reminders";
    RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
}

// The gold reminder comes four hours before the friends' gold gift expires, or 300 s after the pause when that
// moment is at most four hours away; the gift's date is server UTC, moved by the profile's time-zone offset.
TEST_F(LocalNotificationsTest, AGoldGiftIsRemindedFourHoursBeforeItsDateOrSoonWhenThatHasPassed) {
    struct Case {
        double DeltaLocalHours;
        std::int64_t SecondsBeyondFourHours;
        std::int64_t Delay;
    };
    for (const Case c : {Case{0, 3'600, 300}, Case{0, 14'400, 300}, Case{0, 14'401, 14'401}, Case{0, 301, 300},
                         Case{0, 300, 300}, Case{0, 200, 200}, Case{3, 3'600, 300}, Case{-2, 20'000, 20'000}}) {
        ProfileModel profile;
        profile.DeltaLocalTime = c.DeltaLocalHours * 3'600'000;
        const DateTime gift = now.AddSeconds(14'400.0 + static_cast<double>(c.SecondsBeyondFourHours))
                                  .AddMilliseconds(-profile.DeltaLocalTime);
        notifications->OlderGoldDate = [gift] { return gift; };
        Engine::PlayerPrefs::DeleteKey(LocalNotifications::SendedNotificationsKey);
        notifications->CancelAllLocalNotifs();
        notifications->Schedule(profile);
        std::vector<std::int64_t> gold;
        for (const LocalNotifications::Notification& notification : notifications->Pending()) {
            if (notification.Body.starts_with("PUSH_LOCAL_TXT_GOLD_WARNING_")) {
                gold.push_back((notification.FireDate - now).Ticks() / TimeSpan::TicksPerSecond);
            }
        }
        EXPECT_EQ(gold, std::vector<std::int64_t>{c.Delay}) << c.DeltaLocalHours << " h, " << c.SecondsBeyondFourHours;
    }
    notifications->OlderGoldDate = [] { return DateTime::MaxValue(); };
    notifications->CancelAllLocalNotifs();
    notifications->Schedule(ProfileModel());
    for (const LocalNotifications::Notification& notification : notifications->Pending()) {
        EXPECT_FALSE(notification.Body.starts_with("PUSH_LOCAL_TXT_GOLD_WARNING_")) << "no gift, no reminder";
    }
}

} // namespace
} // namespace VT
