/*
 * Follows a server-time answer from its text to the clocks built on it, with no network and no
 * real waiting. FakeTimeRequests holds each request until the test answers it, the manual clock
 * moves only with Frames, and FakeContext supplies readiness, profile and time zone.
 * Push::TimeService turns the answer into a date, ServerTime adds the local offset and retries,
 * and ServerTimeInformer keeps the time running and watches the device clock. Tests that go
 * through a task call Answer and then Frames before they look at the outcome.
 */
#include "backend/push/ServerTime.h"
#include "backend/push/BeaconSocketProcessor.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

// The server-time request: held until the test answers it.
class FakeTimeRequests final : public IServerTimeRequests {
public:
    bool refuse = false;
    int sent = 0;
    // Oldest first; several requests may be open at once.
    std::deque<std::function<void(bool, std::string)>> pending;

    // False means refused: the callback is dropped without being called and sent does not change.
    bool SendServerTimeRequest(std::function<void(bool, std::string)> done) override {
        if (refuse) {
            return false;
        }
        ++sent;
        pending.push_back(std::move(done));
        return true;
    }
    // Completes the oldest held request. At least one must be pending, since front() on an empty
    // deque is undefined. The callback leaves the queue before it runs, so it may send a new
    // request itself.
    void Answer(bool success, std::string body) {
        auto done = std::move(pending.front());
        pending.pop_front();
        done(success, std::move(body));
    }
};

class FakeContext final : public IServerTimeContext {
public:
    bool ready = true;
    bool profile = true;
    // Milliseconds added to UTC to get local time: 3 h is 10800000.
    double delta = 3 * 3600 * 1000.0; // a device in UTC+3
    bool IsReady() const override { return ready; }
    bool HasCurrentProfile() const override { return profile; }
    double DeltaLocalTime() const override { return delta; }
};

// The Z is printed for local dates too, so an expected "2023-11-15T01:13:20Z" may stand for local
// time.
std::string Text(const DateTime& date) {
    return TimeUtils::UtcToInnerTime(date);
}

TEST(ParseServerTimeTest, ReadsDecimalUnixSecondsAs64Bits) {
    struct Case {
        const char* body;
        std::optional<std::string> expected;
    };
    // Blanks around the number and a minus sign are accepted, but an exponent, a fraction or
    // trailing letters reject the whole body. 4102444800 is above the signed 32-bit limit of
    // 2147483647. 9223372036854775808 is one more than a signed 64-bit integer holds, while
    // 99999999999999 fits and is rejected for its date.
    const Case cases[] = {
        {"1700000000", "2023-11-14T22:13:20Z"},
        {" 1700000000\n", "2023-11-14T22:13:20Z"},
        {"-1", "1969-12-31T23:59:59Z"},
        {"4102444800", "2100-01-01T00:00:00Z"}, // past 2038
        {"17e8", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"99999999999999", std::nullopt}, // outside the calendar
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto time = ParseServerTime(c.body);
        if (c.expected) {
            ASSERT_TRUE(time.has_value()) << c.body;
            EXPECT_EQ(Text(*time), *c.expected) << c.body;
        } else {
            EXPECT_FALSE(time.has_value()) << c.body;
        }
    }
}

struct ServerTimeTest : ::testing::Test {
    static constexpr double Dt = 0.02;
    FakeTimeRequests requests;
    FakeContext context;
    // The service takes requests, and serverTime takes service and context, so these members must
    // stay in this order.
    Push::TimeService service{requests};
    ServerTime serverTime{service, context};
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Declared last and so destroyed first, while the services its tasks use still exist.
    Engine::Runtime runtime{clock};

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
};

TEST_F(ServerTimeTest, GetServerTimeReportsSuccessFailureAndRefusal) {
    std::vector<std::string> calls;
    auto callback = [&](bool success, DateTime time) { calls.push_back(std::to_string(success) + " " + Text(time)); };
    auto ok = service.GetServerTime(callback);
    auto bad = service.GetServerTime(callback);
    auto notOk = service.GetServerTime(callback);
    requests.Answer(true, "1700000000");
    requests.Answer(true, "17e8");
    // The body is valid here, but a failed request yields the epoch whatever its body says.
    requests.Answer(false, "1700000000");
    EXPECT_THAT(calls,
                ::testing::ElementsAre("1 2023-11-14T22:13:20Z", "0 1970-01-01T00:00:00Z", "0 1970-01-01T00:00:00Z"));
    ASSERT_TRUE(ok && ok->IsComplete());
    EXPECT_EQ(Text(ok->Data()), "2023-11-14T22:13:20Z");
    EXPECT_EQ(Text(bad->Data()), "1970-01-01T00:00:00Z");
    requests.refuse = true;
    // A refused send returns no operation at all, unlike a failed one, which completes with the
    // epoch; callers must check for null.
    EXPECT_EQ(service.GetServerTime(callback), nullptr);
}

TEST_F(ServerTimeTest, RetryingFormWaitsForTheProfileBacksOffAndGivesLocalTime) {
    context.ready = false;
    context.profile = false;
    std::vector<std::string> got;
    // Naming the callback type picks the overload: this one retries until it has a time, while
    // ResultCallback makes a single attempt.
    runtime.Tasks().Start(serverTime.GetNowDateTime(ServerTime::UtcAndLocalCallback(
        [&](DateTime utc, DateTime local) { got.push_back(Text(utc) + " " + Text(local)); })));
    // Three frames not ready, then three ready but without a profile: nothing may be sent until
    // both conditions hold.
    Frames(3);
    context.ready = true;
    Frames(3);
    EXPECT_EQ(requests.sent, 0);
    context.profile = true;
    Frames();
    ASSERT_EQ(requests.sent, 1);

    requests.Answer(false, "");
    // 0.45 / 0.02 is cut to 22 frames, or 0.44 s, just short of the pause; the 5 frames after it
    // reach 0.54 s.
    Frames(static_cast<int>(0.45 / Dt));
    EXPECT_EQ(requests.sent, 1); // backs off 0.5 s
    Frames(5);
    ASSERT_EQ(requests.sent, 2);
    // An answer that arrives but does not parse counts as a failure too, and the pause doubles.
    requests.Answer(true, "garbage");
    Frames(static_cast<int>(0.95 / Dt));
    EXPECT_EQ(requests.sent, 2); // then 1 s
    Frames(5);
    ASSERT_EQ(requests.sent, 3);
    requests.Answer(true, "1700000000");
    Frames();
    // A single entry: the two failed attempts were never reported to the callback.
    EXPECT_THAT(got, ::testing::ElementsAre("2023-11-14T22:13:20Z 2023-11-15T01:13:20Z"));
    EXPECT_EQ(runtime.Tasks().RunningCount(), 0u);
}

TEST_F(ServerTimeTest, SingleAttemptFormReportsFailureWithTheEpoch) {
    std::vector<std::string> got;
    auto record = ServerTime::ResultCallback(
        [&](bool success, DateTime local) { got.push_back(std::to_string(success) + " " + Text(local)); });
    // The task has to send its request before Start returns, because Answer follows with no frame
    // between and needs a pending entry.
    runtime.Tasks().Start(serverTime.GetNowDateTime(record));
    requests.Answer(false, "");
    Frames();
    requests.refuse = true;
    runtime.Tasks().Start(serverTime.GetNowDateTime(record));
    Frames(2);
    EXPECT_THAT(got, ::testing::ElementsAre("0 1970-01-01T00:00:00Z", "0 1970-01-01T00:00:00Z"));
    // Still 1: the refused attempt is not counted, and neither failure led to a retry.
    EXPECT_EQ(requests.sent, 1);
}

TEST_F(ServerTimeTest, TodayKeepsTheFractionOfTheSecondAndTomorrowAddsADay) {
    context.delta = 3 * 3600 * 1000.0 + 500; // local 2023-11-15 01:13:20.5
    std::optional<DateTime> today, tomorrow;
    runtime.Tasks().Start(serverTime.GetToday([&](DateTime d) { today = d; }));
    runtime.Tasks().Start(serverTime.GetTomorrow([&](DateTime d) { tomorrow = d; }));
    // The requests were queued in the order the tasks started, so the first answer goes to
    // GetToday and the second to GetTomorrow.
    requests.Answer(true, "1700000000");
    requests.Answer(true, "1700000000");
    Frames();
    ASSERT_TRUE(today && tomorrow);
    // Hours, minutes and seconds are dropped but the half second stays, so 01:13:20.5 becomes
    // 00:00:00.5 and not exact midnight.
    EXPECT_EQ(TimeUtils::UtcToInnerTime(*today), "2023-11-15T00:00:00.5Z");
    EXPECT_EQ(TimeUtils::UtcToInnerTime(*tomorrow), "2023-11-16T00:00:00.5Z");
}

struct ServerTimeInformerTest : ServerTimeTest {
    // 100000000 s behind the server's 1700000000, so a result taken from the device clock by
    // mistake could not pass for server time.
    DateTime deviceBase = TimeUtils::UnixSecondsToUtc(1'600'000'000);
    // Seconds added to the device clock, as if someone had changed its setting; the game clock is
    // unaffected.
    double deviceJump = 0;
    ServerTimeInformer* informer = nullptr;
    int updated = 0;
    std::vector<DateTime> seconds;
    int minutes = 0;

    void SetUp() override {
        informer = Engine::GameObject::Create("Time").AddComponent<ServerTimeInformer>(
            serverTime, [this] { return deviceBase.AddSeconds(clock->Now() + deviceJump); });
        // Subscribed before any frame runs, so the first sync and the first tick are counted.
        informer->OnServerTimeUpdated() += [this] { ++updated; };
        informer->UpdateEverySecond += [this](DateTime now) { seconds.push_back(now); };
        informer->UpdateEveryMinute += [this](DateTime) { ++minutes; };
    }
    // Adds 0.5 to round to the nearest frame, since the cast would otherwise lose one when the
    // quotient falls just below a whole number.
    void Seconds(double s) { Frames(static_cast<int>(s / Dt + 0.5)); }
};

// The static instances are soft-reset members: a reset forgets them even while their objects live, and
// an object created afterwards takes over; a destroyed one is never handed out.
TEST_F(ServerTimeInformerTest, TheInstancesAreForgottenByASoftResetAndByTheirObjectsEnd) {
    auto* beacon = Engine::GameObject::Create("Push").AddComponent<BeaconSocketProcessor>();
    ASSERT_EQ(ServerTimeInformer::Instance(), informer);
    ASSERT_EQ(BeaconSocketProcessor::Instance(), beacon);

    ResetUtility::Reset();
    EXPECT_EQ(ServerTimeInformer::Instance(), nullptr);
    EXPECT_EQ(BeaconSocketProcessor::Instance(), nullptr);

    // The earlier beacon object is still alive here, but after the reset the new one becomes the
    // instance.
    auto* fresh = Engine::GameObject::Create("Push").AddComponent<BeaconSocketProcessor>();
    EXPECT_EQ(BeaconSocketProcessor::Instance(), fresh);
    Engine::Object::DestroyImmediate(&fresh->gameObject());
    EXPECT_EQ(BeaconSocketProcessor::Instance(), nullptr);
}

TEST_F(ServerTimeInformerTest, SyncsAtStartThenTicksEverySecond) {
    bool early = false;
    Frames();
    // Registered before the sync, so the callback is held until the answer has been handled.
    informer->WaitInitialize([&] { early = true; });
    EXPECT_FALSE(informer->IsInitialized());
    ASSERT_EQ(requests.sent, 1);
    requests.Answer(true, "1700000000");
    Frames(2);
    EXPECT_TRUE(early);
    EXPECT_TRUE(informer->IsInitialized());
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(Text(informer->UtcNow()), "2023-11-14T22:13:20Z");
    EXPECT_EQ(informer->Now() - informer->UtcNow(), TimeSpan::FromHours(3));
    // 22:13 UTC is already 01:13 on the 15th in UTC+3, so the local and UTC dates differ by a day.
    EXPECT_EQ(Text(informer->Today()), "2023-11-15T00:00:00Z");
    EXPECT_EQ(Text(informer->UTCToday()), "2023-11-14T00:00:00Z");
    EXPECT_EQ(Text(informer->Tomorrow()), "2023-11-16T00:00:00Z");
    bool late = false;
    informer->WaitInitialize([&] { late = true; });
    // Once initialised, the callback runs inside WaitInitialize, with no frame needed.
    EXPECT_TRUE(late);

    Seconds(10);
    EXPECT_EQ(requests.sent, 1); // one-second device steps are trusted
    EXPECT_GE(seconds.size(), 10u);
    EXPECT_NEAR((informer->UtcNow() - TimeUtils::UnixSecondsToUtc(1700000000)).TotalSeconds(), 10, 0.1);
}

TEST_F(ServerTimeInformerTest, MinuteEventOnTheFirstTickThenEvery59Ticks) {
    Frames();
    requests.Answer(true, "1700000000");
    Frames();
    EXPECT_EQ(minutes, 1);
    EXPECT_EQ(seconds.size(), 1u);
    // Counts ticks rather than frames, so it does not matter in which frame a second ends. The
    // minute event comes on tick 1 and again on tick 60, which is 59 ticks later.
    while (seconds.size() < 59) {
        Frames();
    }
    EXPECT_EQ(minutes, 1);
    while (seconds.size() < 60) {
        Frames();
    }
    EXPECT_EQ(minutes, 2);
}

TEST_F(ServerTimeInformerTest, AJumpOfTheDeviceClockResyncsInsteadOfJumping) {
    Frames();
    requests.Answer(true, "1700000000");
    Seconds(3.1);
    const DateTime before = informer->UtcNow();
    deviceJump = 3600;
    // Long enough for at least one tick to see the jump.
    Seconds(1.1);
    ASSERT_EQ(requests.sent, 2);
    // The device clock moved by about 3601 s, yet the reported time goes on from its old value
    // while the request is open.
    EXPECT_LT((informer->UtcNow() - before).TotalSeconds(), 2);
    requests.Answer(true, "1700000100");
    Frames();
    // 100 s after the first answer: 22:13:20 plus 1:40.
    EXPECT_EQ(Text(informer->UtcNow()), "2023-11-14T22:15:00Z");
    EXPECT_EQ(updated, 1); // a resync does not announce itself
}

TEST_F(ServerTimeInformerTest, RegainingFocusStartsAgainUninitialised) {
    Frames();
    requests.Answer(true, "1700000000");
    Frames();
    // Losing focus leaves the state alone; only regaining it starts over.
    informer->OnApplicationFocus(false);
    EXPECT_TRUE(informer->IsInitialized());
    informer->OnApplicationFocus(true);
    EXPECT_FALSE(informer->IsInitialized());
    // The new request goes out within OnApplicationFocus itself, as no frame has run since.
    ASSERT_EQ(requests.sent, 2);
    requests.Answer(true, "1700000000");
    Frames();
    EXPECT_TRUE(informer->IsInitialized());
    // Unlike a resync after a clock jump, this new start announces itself again.
    EXPECT_EQ(updated, 2);
}

} // namespace
} // namespace VT
