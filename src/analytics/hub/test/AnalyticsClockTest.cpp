/*
 * Checks which of three sources an analytics timestamp comes from: the device clock, the server
 * time keeper, or the last server reading run on with real time. The fixture gives each test a
 * fresh world whose real-time clock can be set directly; Connect puts a synchronised keeper into
 * it and Disconnect destroys it. Expected values are exact seconds, so a wrong source or a wrong
 * rounding shows.
 */
#include "analytics/hub/TimeMaster.h"
#include "testing/FixedServerTime.h"
#include "backend/push/ServerTime.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace VT::AnalyticsClasses {
namespace {

constexpr std::int64_t ServerNow = Testing::FixedTimeRequests::Now;
constexpr std::string_view BackupKey = PreferencesKeys::KSTATS_LAST_TIMESTAMP;

// One world's clock on a device clock far from the server's, so a value shows which of the two it came from.
struct AnalyticsClockTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<Testing::ManualRuntime> world;
    std::int64_t device = 1'900'000'000;
    Testing::FixedTimeRequests requests;
    Testing::ReadyTimeContext context;
    Push::TimeService service{requests};
    ServerTime serverTime{service, context};
    ServerTimeInformer* informer = nullptr;

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<Testing::ManualRuntime>();
        // Clock state belongs to a world, so the device clock is set after the world is made, here
        // and where a test makes another.
        TimeMaster::SetDeviceClock([this] { return TimeUtils::UnixSecondsToUtc(device); });
    }
    void TearDown() override {
        ResetUtility::Reset();
        world.reset();
        TimeMaster::SetDeviceClock(nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    // A connected server time keeper; the real-time clock then stands at 16 s, so steps from it are exact.
    void Connect() {
        TimeMaster::ServerTimestamp(); // first use, at the start of the run
        informer = Engine::GameObject::Create("Time").AddComponent<ServerTimeInformer>(
            serverTime, [] { return TimeUtils::UnixSecondsToUtc(ServerNow); });
        // At most 100 frames of 0.05 s, 5 s in all, so moving to 16 s is still a step forward and
        // more than a second past the first use; the next timestamp therefore reads the keeper.
        for (int i = 0; i < 100 && !informer->IsInitialized(); ++i) {
            world->runtime.RunFrames(1, 0.05);
        }
        ASSERT_TRUE(informer->IsInitialized());
        At(16);
    }
    void Disconnect() {
        Engine::Object::DestroyImmediate(&informer->gameObject());
        informer = nullptr;
    }
    void At(double realtime) { world->clock->Set(realtime); }
    std::int64_t Server() const { return TimeUtils::UtcToUnixSeconds(informer->UtcNow()); }
};

TEST_F(AnalyticsClockTest, UntilTheFirstSyncTheDeviceClockStampsEventsAndABackupIsOnlyRestored) {
    struct Case {
        const char* backup; // nullptr: no key
        std::int64_t restored;
    };
    for (const Case c : {Case{nullptr, 1'900'000'000}, Case{"1700000123", 1'700'000'123}, Case{"12x", 1'900'000'000},
                         Case{"", 1'900'000'000}}) {
        // The backup is read only at a clock's first use, so each case needs a new world and its
        // key in place before the first timestamp.
        world.reset();
        world = std::make_unique<Testing::ManualRuntime>();
        TimeMaster::SetDeviceClock([this] { return TimeUtils::UnixSecondsToUtc(device); });
        device = 1'900'000'000;
        if (c.backup) {
            Engine::PlayerPrefs::SetString(BackupKey, c.backup);
        } else {
            Engine::PlayerPrefs::DeleteKey(BackupKey);
        }
        EXPECT_EQ(TimeMaster::ServerTimestamp(), device) << (c.backup ? c.backup : "none");
        EXPECT_EQ(TimeMaster::RestoredServerTime(), c.restored) << (c.backup ? c.backup : "none");
        device += 100;
        At(5);
        // With the backup "1700000123" the run-on value would be 1700000128 after 5 s; the
        // expected 1900000100 can come from the device clock alone.
        EXPECT_EQ(TimeMaster::ServerTimestamp(), device) << "a changed device clock is followed before a sync";
        EXPECT_FALSE(TimeMaster::Synced());
    }
}

TEST_F(AnalyticsClockTest, AfterASyncTheServerTimeRunsOnWithRealTimeAndTheDeviceClockIsNeverUsedAgain) {
    Connect();
    const std::int64_t synced = Server();
    ASSERT_EQ(TimeMaster::ServerTimestamp(), synced);
    EXPECT_TRUE(TimeMaster::Synced());
    EXPECT_EQ(Engine::PlayerPrefs::GetString(BackupKey), std::to_string(synced));
    Disconnect();
    // The device clock jumps as well, which must not show in any value below.
    device += 5'000;
    struct Case {
        double elapsed;
        std::int64_t advance; // rounded to the nearest second, halves to even
    };
    // Without a keeper the mark stays at 16 s, so each case counts from there and not from the
    // case before. 0.5 and 2.5 go down to the even 0 and 2, while 1.5 goes up to 2.
    for (const Case c : {Case{0.25, 0}, Case{0.5, 0}, Case{0.75, 1}, Case{1.5, 2}, Case{2.5, 2}, Case{100, 100}}) {
        At(16 + c.elapsed);
        EXPECT_EQ(TimeMaster::ServerTimestamp(), synced + c.advance) << c.elapsed << " s";
    }
}

TEST_F(AnalyticsClockTest, WhileConnectedItResyncsAndBacksUpOnlyOnceASecondHasPassed) {
    Connect();
    const std::int64_t server = Server();
    ASSERT_EQ(TimeMaster::ServerTimestamp(), server);
    struct Case {
        double at;
        std::int64_t advance;
        bool backedUp;
    };
    // The keeper stands still here, so a resync gives its time again while a run-on adds rounded real time.
    for (const Case c : {Case{16.5, 0, false}, Case{16.75, 1, false}, Case{16.9375, 1, false}, Case{17, 0, true},
                         Case{17.9375, 1, false}, Case{18.0625, 0, true}}) {
        // Deleted before each step, so a key found afterwards was written by that step's
        // timestamp. At 17 a full second has passed since 16, so the keeper is read and the mark
        // moves; 17.9375 is then 0.9375 s on and rounds to 1, and 18.0625 is 1.0625 s on and reads
        // again.
        Engine::PlayerPrefs::DeleteKey(BackupKey);
        At(c.at);
        EXPECT_EQ(TimeMaster::ServerTimestamp(), server + c.advance) << c.at;
        EXPECT_EQ(Engine::PlayerPrefs::HasKey(BackupKey), c.backedUp) << c.at;
    }
}

} // namespace
} // namespace VT::AnalyticsClasses
