/*
 * Runs a real notifications component inside a small engine runtime and checks which reminders it
 * keeps, when they fire and what reaches the native side. Time is the fixture's `now`, which the
 * component reads through a replaced clock, so a test moves time by assigning it. Cases build
 * profile data, have it scheduled, and then read either the pending list, whose fire dates are
 * compared in seconds from `now`, or the recorded native calls, whose delays are in milliseconds.
 * The registry, preferences and native call list are global state, so tests reset them between
 * schedules and empty the registry after filling it.
 */
#include "platform/notifications/LocalNotifications.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ChestData.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/ProfileData.h"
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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace VT {
namespace {

using Sdk::NativeLibrary;

// A server clock that stands still: its day resets at Tomorrow_.
struct ServerClockAt : IServerTimeInformer {
    DateTime Now_{2026, 5, 4, 10, 0, 0, 0, DateTimeKind::Utc};
    // Computed once from `Now_`, which must therefore be declared first. Changing `Now_` later
    // does not move the reset, so a test sets `Tomorrow_` itself.
    DateTime Tomorrow_ = Now_.AddHours(24);
    bool Running = true;
    Engine::Event<void()> Updated;

    DateTime Now() const override { return Now_; }
    DateTime Tomorrow() const override { return Tomorrow_; }
    DateTime UtcNow() const override { return Now_; }
    bool IsInitialized() const override { return Running; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return Updated; }
    // Calls back at once, even when `Running` is false, so a caller is not held up and has to look
    // at `IsInitialized` to learn that the clock is stopped.
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

// Member order matters: `runtime` is built from `clock`, and on the way out it is destroyed before
// the clock and the temporary directory it may still use.
struct LocalNotificationsTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    LocalNotifications* notifications = nullptr;
    // Noon keeps the common delays in daytime: 300 s is 12:05, and whole days land on noon again.
    // A test about night hours has to move `now` or pick a delay that reaches into the night.
    DateTime now{2026, 5, 4, 12, 0, 0, 0, DateTimeKind::Local};

    // Global state is cleared before the component exists, so nothing left by an earlier test can
    // reach its start. The e-mail key is stored beforehand on purpose: the first test checks that
    // it is gone once the component has run a frame.
    LocalNotificationsTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
        NativeLibrary::Reset();
        Engine::PlayerPrefs::SetString(LocalNotifications::NotificationEmailKey, "dev@example.org");
        notifications = Engine::GameObject::Create("LocalNotifications").AddComponent<LocalNotifications>();
        // The lambda reads the member on each call, so assigning `now` takes effect at once. The
        // manual clock of the runtime is separate and does not move this date.
        notifications->LocalNow = [this] { return now; };
        runtime.RunFrames(1, 0.02);
        // Drops the native calls made while starting up, so that `Sent` reports just what the test
        // itself caused.
        NativeLibrary::Reset();
    }
    ~LocalNotificationsTest() override {
        // Quit is announced while the data path still points into the temporary directory; the
        // path is cleared afterwards, before the directory goes away.
        Engine::Application::NotifyQuit();
        Engine::Paths::SetPersistentDataPath({});
    }
    // The delays (ms) and ids of the scheduled notifications, in order.
    static std::vector<std::pair<std::int64_t, std::int32_t>> Sent() {
        // Reads every "SetNotification" call since the last `NativeLibrary::Reset`; cancelling
        // does not take earlier ones out. A test that schedules twice must reset in between or it
        // will see both rounds. The native call passes the id first and the delay second, and the
        // pairs here are swapped to put the delay first.
        std::vector<std::pair<std::int64_t, std::int32_t>> sent;
        for (const Sdk::JavaCall& call : NativeLibrary::Calls()) {
            if (call.Method == "SetNotification") {
                sent.emplace_back(std::get<std::int64_t>(call.Arguments[1]), std::get<std::int32_t>(call.Arguments[0]));
            }
        }
        return sent;
    }
    // The profile built from the record, scheduled afresh: the pending notifications whose text starts with the key,
    // as their delays (s) and texts.
    std::vector<std::pair<std::int64_t, std::string>> Scheduled(const DataContainers::ProfileData& data,
                                                                std::string_view key) {
        ProfileModel profile;
        profile.UpdateFrom(data);
        // `Schedule` loads the remembered texts from this key, so deleting it first gives each
        // call an empty memory. Otherwise a short-delay text from an earlier case could be refused
        // and the result would depend on the order of cases.
        Engine::PlayerPrefs::DeleteKey(LocalNotifications::SendedNotificationsKey);
        notifications->CancelAllLocalNotifs();
        notifications->Schedule(profile);
        std::vector<std::pair<std::int64_t, std::string>> found;
        for (const LocalNotifications::Notification& notification : notifications->Pending()) {
            if (notification.Body.starts_with(key)) {
                // Tick division drops fractions of a second. These are the planned delays; the
                // spacing that the first test sees in the native calls is not part of them.
                found.emplace_back((notification.FireDate - now).Ticks() / TimeSpan::TicksPerSecond, notification.Body);
            }
        }
        return found;
    }
    // Chests of the states given, one each, of the type "400004", that unlock the seconds given from now.
    std::vector<DataContainers::ChestData> Chests(const std::vector<DataContainers::ChestState>& states,
                                                  std::int64_t unlockIn) const {
        std::vector<DataContainers::ChestData> chests;
        for (const DataContainers::ChestState state : states) {
            DataContainers::ChestData& chest = chests.emplace_back();
            // The size is read after the element was added, so the ids run "chest-1", "chest-2"
            // and stay distinct within one list.
            chest.GUID = "chest-" + std::to_string(chests.size());
            chest.Id = "400004";
            chest.State = state;
            // Profile records hold dates in the inner time form, so local `now` goes through UTC
            // first. Skipping that step would shift the unlock moment by the time-zone offset of
            // the machine running the test.
            chest.UnlockedAtForLocalPush =
                TimeUtils::UtcToInnerTime(now.ToUniversalTime().AddSeconds(static_cast<double>(unlockIn)));
        }
        return chests;
    }
    // Drops the texts and keeps the order, for tests where the moments matter but the variant
    // drawn for the text does not.
    static std::vector<std::int64_t> Delays(const std::vector<std::pair<std::int64_t, std::string>>& scheduled) {
        std::vector<std::int64_t> delays;
        for (const auto& [delay, text] : scheduled) {
            delays.push_back(delay);
        }
        return delays;
    }
};

// The requests come out of order and too close together. Sorted they are 100, 300 and 1000 s, and
// each is then held at least 600 s after the one before: 100 stays, 300 becomes 100 + 600 = 700,
// and 1000 becomes 700 + 600 = 1300. Ids follow the sorted order, not the order of creation.
TEST_F(LocalNotificationsTest, TheScheduleIsSpacedAndNumberedFromOne) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LocalNotifications::NotificationEmailKey));
    for (std::int64_t delay : {1000, 100, 300}) {
        notifications->CreateLocalNotif("text " + std::to_string(delay), delay, false);
    }
    notifications->SendLocalNotif();
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::int64_t, std::int32_t>>{{100'000, 1}, {700'000, 2}, {1'300'000, 3}}));
    EXPECT_NE(notifications->ScheduleLog().find("text 300 - "), std::string::npos);

    // Cancelling must also restart the numbering, so that the next schedule begins with id 1
    // again, and must end by clearing the notifications already showing.
    notifications->CancelAllLocalNotifs();
    EXPECT_EQ(notifications->NextId(), 1);
    EXPECT_TRUE(notifications->Pending().empty());
    EXPECT_EQ(NativeLibrary::Calls().back().Method, "ClearShowingNotifications");
}

TEST_F(LocalNotificationsTest, NightHoursKeepOnlyNightPriority) {
    // An empty profile yields just the absence reminders, two, four and six days ahead. From 02:00
    // they all land on 02:00, and without night priority none survives.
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
        // The delay counts from midnight and adds a day, so {9, -1} is 32,400 - 1 + 86,400 =
        // 118,799 s, or 08:59:59 the next day. These delays are all well over an hour, so the
        // texts that repeat between cases, such as "at 9", are not refused as repeats.
        notifications->CreateLocalNotif("at " + std::to_string(c.hour),
                                        std::int64_t{c.hour} * 3600 + c.second + 3600 * 24, c.nightPriority);
        EXPECT_EQ(notifications->Pending().size(), c.kept ? 1U : 0U)
            << c.hour << " " << c.second << " " << c.nightPriority;
    }

    now = DateTime(2026, 5, 4, 12, 0, 0, 0, DateTimeKind::Local);
    notifications->CancelAllLocalNotifs();
    NativeLibrary::Reset();
    notifications->Schedule(profile);
    // The same empty profile from noon: 48, 96 and 144 hours later it is noon again, so all three
    // reminders pass. They are more than 600 s apart, so the spacing leaves them unchanged.
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::int64_t, std::int32_t>>{
                          {172'800'000, 1}, {345'600'000, 2}, {518'400'000, 3}}));
}

TEST_F(LocalNotificationsTest, AShortDelayTextIsNotRepeatedWithinTheHour) {
    notifications->CreateLocalNotif("reward", 300, false);
    now = now.AddMinutes(10);
    // Empties the pending list but not the memory of texts, which is why the next request can
    // still be refused against the record made at 12:00.
    notifications->CancelAllLocalNotifs();
    notifications->CreateLocalNotif("reward", 300, false);
    EXPECT_TRUE(notifications->Pending().empty()) << "600 s since the record, more than its 300";
    notifications->CreateLocalNotif("reward", 900, false);
    EXPECT_EQ(notifications->Pending().size(), 1U) << "a longer delay than the time since";
    // It is now 13:10, seventy minutes after the first request and sixty after the 900 s one.
    // Whichever of them the record dates from, the hour is over and the text is accepted again.
    now = now.AddMinutes(60);
    notifications->CreateLocalNotif("reward", 300, false);
    EXPECT_EQ(notifications->Pending().size(), 2U) << "over an hour ago";
    notifications->CreateLocalNotif("long", 3600, false);
    notifications->CreateLocalNotif("long", 3600, false);
    EXPECT_EQ(notifications->Pending().size(), 4U) << "an hour or more is never compared";

    // Refused only when the time since the record is longer than the new delay.
    for (const auto& [delay, kept] : {std::pair{299, false}, std::pair{300, true}, std::pair{301, true}}) {
        // A text of its own for each case keeps the records apart. With 300 s passed, a new delay
        // of 299 is refused because 300 > 299, while 300 is kept because the comparison is strict.
        // Pending entries pile up over the loop, hence the count taken just before the request.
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
    // Writes the memory the way an earlier session would have left it, so the test covers loading
    // as well as storing. The record is from 11:50, which is 600 s ago and so longer than the 300
    // s requested below.
    auto written = JsonSerializationExtension::Serialize(std::map<std::string, DateTime>{{"reward", tenMinutesAgo}});
    ASSERT_TRUE(written);
    Engine::PlayerPrefs::SetString(LocalNotifications::SendedNotificationsKey, *written);
    ProfileModel profile;
    notifications->Schedule(profile);
    notifications->CreateLocalNotif("reward", 300, false);
    EXPECT_EQ(notifications->Pending().size(), 3U) << "only the three absence reminders";
    const std::string stored = Engine::PlayerPrefs::GetString(LocalNotifications::SendedNotificationsKey);
    EXPECT_NE(stored.find("\"reward\""), std::string::npos) << stored;
    // The match stops after the seconds, leaving out whatever fraction or offset the writer
    // appends. The exact moment is checked by ticks after reading the text back.
    EXPECT_NE(stored.find("\"2026-05-04T11:50:00"), std::string::npos) << stored;
    std::map<std::string, DateTime> read;
    ASSERT_TRUE(JsonSerializationExtension::TryDeserialize(stored, read)) << stored;
    EXPECT_EQ(read["reward"].Ticks(), tenMinutesAgo.Ticks());

    // Unreadable text must count as an empty memory and not stop the schedule. The result is "{}"
    // because the earlier "reward" record is dropped too, and the absence reminders are far too
    // long to be remembered.
    Engine::PlayerPrefs::SetString(LocalNotifications::SendedNotificationsKey, "not json");
    notifications->CancelAllLocalNotifs();
    notifications->Schedule(profile);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LocalNotifications::SendedNotificationsKey), "{}");
}

TEST_F(LocalNotificationsTest, OpenBeginnerQuestsRemindADayAndAQuarterDayLater) {
    using DataContainers::DailyQuestType;
    // Four records to tell the conditions apart: two live beginner quests, a deleted one and a
    // standard one. With "b1" completed, "b2" is the one that keeps the reminders alive.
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
    // In milliseconds: 24 hours, then 30 hours, which is 18:00 the next day and still daytime,
    // followed by the three absence reminders at two, four and six days.
    EXPECT_EQ(delays, (std::vector<std::int64_t>{86'400'000, 108'000'000, 172'800'000, 345'600'000, 518'400'000}))
        << "one of the two live beginner quests is open; deleted and standard ones do not count";

    profile.CompletedBasicQuestList = std::vector<std::string>{"b1", "b2"};
    notifications->CancelAllLocalNotifs();
    NativeLibrary::Reset();
    notifications->Schedule(profile);
    EXPECT_EQ(Sent().size(), 3U) << "all done: only the absence reminders";
    // The registry holder is global; emptying it keeps these quests out of the tests that run
    // later.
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
    // The second number is how far away the reminder moment is. At 14,401 s it is past the
    // four-hour limit and used as it is; at 14,400 s it gives way to 300 s. A moment nearer than
    // 300 s wins over that, so 200 stays 200.
    for (const Case c : {Case{0, 3'600, 300}, Case{0, 14'400, 300}, Case{0, 14'401, 14'401}, Case{0, 301, 300},
                         Case{0, 300, 300}, Case{0, 200, 200}, Case{3, 3'600, 300}, Case{-2, 20'000, 20'000}}) {
        ProfileModel profile;
        profile.DeltaLocalTime = c.DeltaLocalHours * 3'600'000;
        // The offset is taken off here because scheduling adds it back. For -2 hours the date is
        // stored 7,200 s later, and after the shift the gift is again 34,400 s away, which gives
        // 34,400 - 14,400 = 20,000.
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
    // The largest date stands for having no gift at all, and must not be taken for one that
    // expires very late.
    notifications->OlderGoldDate = [] { return DateTime::MaxValue(); };
    notifications->CancelAllLocalNotifs();
    notifications->Schedule(ProfileModel());
    for (const LocalNotifications::Notification& notification : notifications->Pending()) {
        EXPECT_FALSE(notification.Body.starts_with("PUSH_LOCAL_TXT_GOLD_WARNING_")) << "no gift, no reminder";
    }
}

// A text is remembered when its delay is at most 3599 s; a remembered one is refused for the hour after it.
TEST_F(LocalNotificationsTest, AShortDelayIsAtMost3599SecondsAndItsMemoryLastsUnderAnHour) {
    // The second request comes 600 s later with a delay of 300, so it is refused exactly when the
    // first was remembered. That makes the pending count show where the limit lies: 3599 is
    // recorded, 3600 is not.
    for (const auto& [recorded, remembered] : {std::pair{3598, true}, std::pair{3599, true}, std::pair{3600, false}}) {
        const std::string text = "recorded " + std::to_string(recorded);
        notifications->CreateLocalNotif(text, recorded, false);
        now = now.AddSeconds(600);
        const std::size_t before = notifications->Pending().size();
        notifications->CreateLocalNotif(text, 300, false);
        EXPECT_EQ(notifications->Pending().size(), before + (remembered ? 0 : 1)) << recorded;
    }
    // The first delay of 60 is always short enough to be recorded, so here the age of the record
    // alone decides: at 3599 s it still refuses, at 3600 s it no longer does.
    for (const auto& [since, refused] : {std::pair{3599, true}, std::pair{3600, false}, std::pair{3601, false}}) {
        const std::string text = "since " + std::to_string(since);
        notifications->CreateLocalNotif(text, 60, false);
        now = now.AddSeconds(since);
        const std::size_t before = notifications->Pending().size();
        notifications->CreateLocalNotif(text, 300, false);
        EXPECT_EQ(notifications->Pending().size(), before + (refused ? 0 : 1)) << since;
        // Puts the date back so that the hours do not add up over the cases. The older records
        // then lie in the future, which does no harm because every case uses its own text.
        now = DateTime(2026, 5, 4, 12, 0, 0, 0, DateTimeKind::Local);
    }
}

// An unopened chest is reminded three times while no chest unlocks; the texts count their variant up from the drawn
// one and show the first past the third.
TEST_F(LocalNotificationsTest, AnUnopenedChestIsRemindedThriceWhileNoChestUnlocks) {
    using DataContainers::ChestState;
    struct Case {
        std::vector<ChestState> States;
        bool Reminded;
    };
    for (const Case& c :
         {Case{{ChestState::NotAcquired}, true}, Case{{ChestState::Unlocked, ChestState::NotAcquired}, true},
          Case{{ChestState::NotAcquired, ChestState::Acquired}, false}, Case{{ChestState::Unlocked}, false},
          Case{{}, false}}) {
        DataContainers::ProfileData data;
        // An unlock time of zero seconds is enough, since these reminders depend on the chests'
        // states. `Acquired` means still unlocking, and a single such chest silences them.
        data.Chests = Chests(c.States, 0);
        const auto reminders = Scheduled(data, "PUSH_LOCAL_TXT_NOTOPENEDTOME_");
        if (!c.Reminded) {
            EXPECT_TRUE(reminders.empty()) << c.States.size() << " chests";
            continue;
        }
        ASSERT_EQ(reminders.size(), 3U);
        std::string variants;
        for (const auto& [delay, text] : reminders) {
            variants += text.back();
        }
        // Five minutes after the pause, then 16,200 s (four and a half hours) apart: 12:05, 16:35
        // and 21:05, all within the daytime hours.
        EXPECT_EQ(Delays(reminders), (std::vector<std::int64_t>{300, 16'500, 32'700}));
        // The first variant is drawn at random, so each possible run is accepted. From 3 the count
        // goes 3, 4, 5, and both numbers past the third show the first text, giving "311" and not
        // "312".
        EXPECT_TRUE(variants == "123" || variants == "231" || variants == "311") << variants;
    }
}

// The daily quests' reset is reminded with at least three standard quests and a running server clock: 300 s after the
// pause when the reset is more than five minutes away, four hours before it when it is more than four hours away.
TEST_F(LocalNotificationsTest, TheDailyResetIsRemindedWithThreeStandardQuestsWhenMoreThanFiveMinutesAway) {
    using DataContainers::DailyQuestType;
    std::vector<std::shared_ptr<Identified>> records;
    for (auto [id, type] : {std::pair{"s1", DailyQuestType::Standart}, std::pair{"s2", DailyQuestType::Standart},
                            std::pair{"s3", DailyQuestType::Standart}, std::pair{"b1", DailyQuestType::Beginner}}) {
        auto quest = std::make_shared<DataContainers::DailyQuestServerData>();
        quest->Id = id;
        quest->Type = type;
        records.push_back(quest);
    }
    // The quests in the profile carry just an id; whether one is standard comes from these
    // records. The list `three` has four entries of which three are standard, while the last case
    // has three entries but only two standard ones.
    RegistryData::Holder().Objects = records;
    ServerClockAt server;
    // Hands out a pointer to the local clock, so the changes made to `server` in the loop are seen
    // by the next schedule.
    notifications->ServerClock = [&server] { return &server; };
    struct Case {
        std::vector<const char*> Quests;
        std::int64_t SecondsToReset;
        bool Running;
        std::vector<std::int64_t> Delays;
    };
    const std::vector<const char*> three{"s1", "s2", "b1", "s3"};
    for (const Case& c : {Case{three, 299, true, {}}, Case{three, 300, true, {}}, Case{three, 301, true, {300}},
                          Case{three, 14'399, true, {300}}, Case{three, 14'400, true, {300}},
                          Case{three, 14'401, true, {1}}, Case{three, 20'000, true, {5'600}},
                          Case{three, 20'000, false, {}}, Case{{"s1", "s2", "b1"}, 20'000, true, {}}}) {
        DataContainers::ProfileData data;
        auto& quests = data.CurrentDailyQuestList.emplace();
        for (const char* id : c.Quests) {
            quests.emplace_back().Id = id;
        }
        // The reset is set relative to the server's own time, not to `now`, so only the distance
        // between the two server dates counts. At 20,000 s the reminder is due after 20,000 -
        // 14,400 = 5,600 s; at 14,401 s just one second remains.
        server.Tomorrow_ = server.Now_.AddSeconds(static_cast<double>(c.SecondsToReset));
        server.Running = c.Running;
        EXPECT_EQ(Delays(Scheduled(data, "PUSH_LOCAL_TXT_QUESTWARNING_")), c.Delays)
            << c.Quests.size() << " quests, " << c.SecondsToReset << " s, running " << c.Running;
    }
    RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
}

// The first completed daily quest is reminded once, 300 s after the pause.
TEST_F(LocalNotificationsTest, ACompletedQuestIsRemindedOnce) {
    for (const auto& [completed, reminders] :
         {std::pair{std::vector<bool>{false}, 0U}, std::pair{std::vector<bool>{false, true, true}, 1U}}) {
        DataContainers::ProfileData data;
        auto& quests = data.CurrentDailyQuestList.emplace();
        for (const bool done : completed) {
            DataContainers::DailyQuestData& quest = quests.emplace_back();
            quest.Id = "quest-" + std::to_string(quests.size());
            quest.Completed = done;
        }
        const auto scheduled = Scheduled(data, "PUSH_LOCAL_TXT_QUESTREWARD_");
        // Asserts instead of expecting, because the first element is read below and a wrong count
        // must stop the test before that. Two completed quests still give one reminder.
        ASSERT_EQ(scheduled.size(), reminders) << completed.size() << " quests";
        if (reminders > 0) {
            EXPECT_EQ(scheduled[0].first, 300);
        }
    }
}

// An offer with more than two hours left is reminded two hours before its end.
TEST_F(LocalNotificationsTest, AnOfferIsRemindedTwoHoursBeforeItEndsWhenMoreThanTwoHoursAreLeft) {
    // The limit itself is excluded: 7,200 s left gives nothing, 7,201 s gives a reminder after one
    // second, and 10,000 s gives 10,000 - 7,200 = 2,800.
    for (const auto& [left, delays] : {std::pair{std::int64_t{7'199}, std::vector<std::int64_t>{}},
                                       std::pair{std::int64_t{7'200}, std::vector<std::int64_t>{}},
                                       std::pair{std::int64_t{7'201}, std::vector<std::int64_t>{1}},
                                       std::pair{std::int64_t{10'000}, std::vector<std::int64_t>{2'800}}}) {
        DataContainers::ProfileData data;
        DataContainers::SpecialOfferData& offer = data.SpecialOffers.emplace().emplace_back();
        offer.Id = "offer";
        offer.EndDate = TimeUtils::UtcToInnerTime(now.ToUniversalTime().AddSeconds(static_cast<double>(left)));
        EXPECT_EQ(Delays(Scheduled(data, "PUSH_LOCAL_TXT_EVENTENDS")), delays) << left << " s left";
    }
}

// A gift being opened is reminded when it opens, also at night; an opened one is reminded 300 s after the pause.
TEST_F(LocalNotificationsTest, AGiftIsRemindedWhenItOpensAndWhenItWaitsOpened) {
    using DataContainers::GiftState;
    struct Case {
        GiftState State;
        std::vector<std::int64_t> Opening;
        std::vector<std::int64_t> Waiting;
    };
    const std::int64_t atNight = 15 * 3'600; // 03:00
    for (const Case& c : {Case{GiftState::Acquiring, {atNight}, {}}, Case{GiftState::Acquired, {}, {300}},
                          Case{GiftState::NotAcquired, {}, {}}}) {
        DataContainers::ProfileData data;
        DataContainers::DailyQuestGiftData& gift = data.CurrentDailyGiftList.emplace().emplace_back();
        gift.GUID = "gift";
        gift.State = c.State;
        // Set for all states, so the cases also show that the opening date has no effect unless
        // the gift is being opened.
        gift.AcquiredAt = TimeUtils::UtcToInnerTime(now.ToUniversalTime().AddSeconds(static_cast<double>(atNight)));
        std::vector<std::int64_t> opening;
        std::vector<std::int64_t> waiting;
        // Both kinds of reminder share the prefix. The exact warning text marks a gift that waits
        // opened, and any other text counts as the opening reminder.
        for (const auto& [delay, text] : Scheduled(data, "PUSH_LOCAL_TXT_FREEGIFTS_")) {
            (text == "PUSH_LOCAL_TXT_FREEGIFTS_WARNING" ? waiting : opening).push_back(delay);
        }
        EXPECT_EQ(opening, c.Opening) << static_cast<int>(c.State);
        EXPECT_EQ(waiting, c.Waiting) << static_cast<int>(c.State);
    }
}

// A kill chest being unlocked is reminded when it unlocks, unless a kill chest waits unlocked already.
TEST_F(LocalNotificationsTest, AKillChestIsRemindedWhenItUnlocksUnlessOneWaitsUnlocked) {
    using DataContainers::ChestState;
    struct Case {
        std::vector<ChestState> States;
        std::vector<std::int64_t> Delays;
    };
    for (const Case& c :
         {Case{{ChestState::Acquired}, {2'000}}, Case{{ChestState::NotAcquired, ChestState::Acquired}, {2'000}},
          Case{{ChestState::Acquired, ChestState::Unlocked}, {}}, Case{{ChestState::NotAcquired}, {}}}) {
        DataContainers::ProfileData data;
        // All chests of a case share one unlock time, so the expected lists differ by state alone.
        // A chest whose unlocking has not begun neither causes nor blocks the reminder.
        data.ChestsForKills = Chests(c.States, 2'000);
        EXPECT_EQ(Delays(Scheduled(data, "PUSH_LOCAL_TXT_RELICREADY_")), c.Delays) << c.States.size() << " chests";
    }
}

// A chest being unlocked is reminded when it unlocks (also at night), four and a half hours later and nine hours later,
// by its type's name.
TEST_F(LocalNotificationsTest, AnUnlockingChestIsRemindedWhenItUnlocksAndTwiceAfter) {
    using DataContainers::ChestState;
    auto type = std::make_shared<DataContainers::ChestServerData>();
    type->Id = "400004";
    // The record's id must equal the id that `Chests` gives its chests, because the reminder text
    // is built from the chest's type.
    RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{type};
    struct Case {
        ChestState State;
        std::int64_t Left;
        std::vector<std::int64_t> Delays;
    };
    for (const Case& c : {Case{ChestState::Acquired, 1'000, {1'000, 17'200, 33'400}},
                          Case{ChestState::Acquired, 54'000, {54'000, 86'400}}, // 03:00, 07:30 (night) and 12:00
                          Case{ChestState::NotAcquired, 1'000, {}}, Case{ChestState::Unlocked, 1'000, {}}}) {
        DataContainers::ProfileData data;
        // With 54,000 s left the three moments are 54,000, 70,200 and 86,400 s. The middle one, at
        // 07:30, is dropped while the first stays at 03:00, so night priority belongs to the
        // unlocking itself and not to the two later reminders.
        data.Chests = Chests({c.State}, c.Left);
        EXPECT_EQ(Delays(Scheduled(data, "PUSH_LOCAL_TXT_TOMEREADY")), c.Delays)
            << static_cast<int>(c.State) << ", " << c.Left << " s";
    }
    RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
}

} // namespace
} // namespace VT
