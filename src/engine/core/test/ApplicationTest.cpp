#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RunLoop.h"
#include "engine/core/test/CoreFixture.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameWait.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <signal.h>

namespace Engine::Testing {
namespace {

// Records the application events, and its own destruction, as
// "<label>.<event>".
class AppTracer final : public MonoBehaviour {
public:
    AppTracer(std::vector<std::string>& trace, std::string label) : _trace(trace), _label(std::move(label)) {}

    std::function<void()> onEvent;

protected:
    void OnApplicationFocus(bool hasFocus) override { Record(std::string("Focus(") + Text(hasFocus) + ")"); }
    void OnApplicationPause(bool pauseStatus) override { Record(std::string("Pause(") + Text(pauseStatus) + ")"); }
    void OnApplicationQuit() override { Record(Application::isQuitting ? "Quit" : "Quit before isQuitting"); }
    void OnDestroy() override { _trace.push_back(_label + ".OnDestroy"); }

private:
    static const char* Text(bool value) { return value ? "true" : "false"; }
    void Record(const std::string& event) {
        _trace.push_back(_label + "." + event);
        if (onEvent) {
            onEvent();
        }
    }

    std::vector<std::string>& _trace;
    std::string _label;
};

// Sleeps on the test's manual clock, recording each pause: to its deadline, or, woken early (a signal), half way
// there.
struct ClockSleeper final : ISleeper {
    explicit ClockSleeper(ManualClock& clock) : Clock(clock) {}
    void SleepUntil(const IClock& clock, double deadline) override {
        EXPECT_EQ(&clock, &Clock);
        const double left = deadline - Clock.Now();
        Sleeps.push_back(left);
        Clock.Advance(EarlyWakes > 0 ? left / 2 : left);
        EarlyWakes -= EarlyWakes > 0;
    }
    ManualClock& Clock;
    std::vector<double> Sleeps;
    int EarlyWakes = 0;
};

struct ApplicationTest : CoreFixture {
    ApplicationTest() { Application::Reset(); }
    ~ApplicationTest() override { Application::Reset(); }

    AppTracer& Add(GameObject& gameObject, const char* label) {
        return *gameObject.AddComponent<AppTracer>(trace, label);
    }

    std::shared_ptr<ClockSleeper> sleeper = std::make_shared<ClockSleeper>(*clock);
    RunLoop runLoop{runtime.Loop(), sleeper};
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " " << i;
    }
}

TEST_F(ApplicationTest, EventsReachEveryBehaviourOnAnActiveObjectEnabledOrNot) {
    Add(GameObject::Create("A"), "A");
    Add(GameObject::Create("B"), "B").setEnabled(false);
    GameObject& inactive = GameObject::Create("C");
    Add(inactive, "C");
    inactive.SetActive(false);
    AppTracer& failing = Add(GameObject::Create("D"), "D");
    failing.onEvent = [] { throw std::runtime_error("handler failed"); };
    bool added = false;
    Add(GameObject::Create("E"), "E").onEvent = [&] {
        if (!std::exchange(added, true)) {
            Add(GameObject::Create("F"),
                "F"); // added during an event: it gets the next one
        }
    };

    LogCapture capture;
    Application::NotifyFocus(false);
    inactive.SetActive(true);
    Application::NotifyPause(true);
    EXPECT_FALSE(Application::isQuitting);
    Application::NotifyQuit();
    EXPECT_EQ(Join(trace), "A.Focus(false) B.Focus(false) D.Focus(false) E.Focus(false) "
                           "A.Pause(true) B.Pause(true) C.Pause(true) D.Pause(true) "
                           "E.Pause(true) F.Pause(true) "
                           "A.Quit B.Quit C.Quit D.Quit E.Quit F.Quit");
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "OnApplicationFocus of 'D' failed: handler failed"));
    EXPECT_TRUE(Application::isQuitting);
}

TEST_F(ApplicationTest, TheRunLoopEndsAfterTheFrameThatAsksToQuitAndQuitsBeforeTheObjectsGo) {
    Ref<AppTracer> kept(&Add(GameObject::Create("A"), "A"));
    Add(GameObject::Create("B"), "B").setEnabled(false);
    int frames = 0;
    bool lateUpdateAfterQuit = false;
    runtime.Loop().AddSystem(PlayerLoopPhase::Update, [&] {
        if (++frames == 3) {
            Application::Quit();
        }
    });
    runtime.Loop().AddSystem(PlayerLoopPhase::LateUpdate,
                             [&] { lateUpdateAfterQuit = Application::IsQuitRequested(); });

    EXPECT_EQ(runLoop.Run(), 3);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(lateUpdateAfterQuit);
    EXPECT_TRUE(Application::isQuitting);
    EXPECT_EQ(Join(trace), "A.Quit B.Quit");
    EXPECT_TRUE(kept); // the objects go with the Runtime, after the quit events
}

struct PaceCase {
    const char* name;
    std::vector<int> rates;    // Application::targetFrameRate during each frame
    std::vector<double> works; // seconds each frame takes; the last frame asks to quit
    std::vector<double> starts;
    std::vector<double> sleeps;
    int earlyWakes = 0; // the first sleeps end half way to their deadline
};

class PaceTest : public ApplicationTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, FramesKeepTheirSlots) {
    const PaceCase& c = GetParam();
    std::vector<double> starts;
    runtime.Loop().AddSystem(PlayerLoopPhase::Input, [&] {
        const std::size_t frame = starts.size();
        starts.push_back(clock->Now());
        Application::targetFrameRate = c.rates[frame];
        clock->Advance(c.works[frame]);
        if (frame + 1 == c.works.size()) {
            Application::Quit();
        }
    });
    sleeper->EarlyWakes = c.earlyWakes;
    EXPECT_EQ(runLoop.Run(), static_cast<std::int64_t>(c.works.size()));
    ExpectNear(starts, c.starts, "frame start");
    ExpectNear(sleeper->Sleeps, c.sleeps, "sleep");
}

INSTANTIATE_TEST_SUITE_P(
    RunLoop, PaceTest,
    ::testing::Values(
        PaceCase{"SleepsOutTheRestOfEachSlot", {10, 10, 10}, {0.02, 0.05, 0}, {0, 0.1, 0.2}, {0.08, 0.05}},
        PaceCase{"AnOverrunIsFollowedAtOnceAndThePaceStartsAgain",
                 {10, 10, 10, 10},
                 {0.25, 0.02, 0.02, 0},
                 {0, 0.25, 0.35, 0.45},
                 {0.08, 0.08}},
        PaceCase{"ANewRateTakesEffectForTheFrameItIsSetIn", {10, 20, 20}, {0, 0, 0}, {0, 0.1, 0.15}, {0.1, 0.05}},
        PaceCase{"AWaitWokenEarlyGoesOnToTheFramesDeadline",
                 {10, 10, 10},
                 {0.02, 0.02, 0},
                 {0, 0.1, 0.2},
                 {0.08, 0.04, 0.02, 0.08},
                 2},
        PaceCase{"NoTargetRunsFramesBackToBack", {-1, 0, -1}, {0.01, 0.01, 0.01}, {0, 0.01, 0.02}, {}}),
    [](const ::testing::TestParamInfo<PaceCase>& param) { return param.param.name; });

// A server's socket on the test's manual clock: quiet until a peer's datagram has been read. A wait ends at its
// deadline, or when the next datagram arrives before it; a frame reads every datagram that has arrived by its start,
// none while the socket is held and quiet.
struct ClockSocket final : IFrameWait {
    explicit ClockSocket(ManualClock& clock) : Clock(clock) {}
    bool Quiet() const override { return !Peer; }
    bool WaitUntil(const IClock& clock, double deadline) override {
        EXPECT_EQ(&clock, &Clock);
        Waits.push_back(deadline - Clock.Now());
        const bool arrives = Unread < Arrivals.size() && Arrivals[Unread].first < deadline;
        Clock.Set(arrives ? std::max(Clock.Now(), Arrivals[Unread].first) : deadline);
        return arrives;
    }
    void Hold(bool held) override { Held = held; }
    // The frame's read of the socket; returns how many datagrams it read.
    int Read() {
        int read = 0;
        if (Held && Quiet()) {
            return 0;
        }
        for (; Unread < Arrivals.size() && Arrivals[Unread].first <= Clock.Now(); ++Unread, ++read) {
            Peer |= Arrivals[Unread].second;
        }
        return read;
    }
    ManualClock& Clock;
    // When each datagram arrives, and whether a peer sent it (a connection request) or a stray one.
    std::vector<std::pair<double, bool>> Arrivals;
    std::size_t Unread = 0;
    bool Peer = false;
    bool Held = false;
    std::vector<double> Waits;
};

// The dedicated server's loop at 10 frames a second over a socket; each frame records when it ran, the times it
// read (Time.time and Time.realtimeSinceStartup), its fixed steps and the datagrams it read.
struct QuietWaitTest : ApplicationTest {
    // The frames of the longest quiet wait at 10 a second.
    static constexpr int Owed = static_cast<int>(FramePace::MaxQuietWait * 10);
    std::shared_ptr<ClockSocket> socket = std::make_shared<ClockSocket>(*clock);
    RunLoop serverLoop{runtime.Loop(), sleeper, socket};
    std::vector<double> starts, times, realtimes;
    std::vector<int> fixedSteps, reads;

    void Run(int frames) {
        Application::targetFrameRate = 10;
        runtime.Loop().AddSystem(PlayerLoopPhase::FixedUpdate, [&] { ++fixedSteps.back(); });
        runtime.Loop().AddSystem(PlayerLoopPhase::Input, [&, frames] {
            starts.push_back(clock->Now());
            times.push_back(Time::timeAsDouble());
            realtimes.push_back(Time::realtimeSinceStartupAsDouble());
            fixedSteps.push_back(0);
            reads.push_back(socket->Read());
            if (static_cast<int>(starts.size()) == frames) {
                Application::Quit();
            }
        });
        EXPECT_EQ(serverLoop.Run(), frames);
        // Every frame reads the time it was due at, and runs the fixed steps of its period (five of 0.02 s), as
        // frames paced one by one do.
        std::vector<double> due;
        for (int frame = 0; frame < frames; ++frame) {
            due.push_back(0.1 * frame);
            EXPECT_EQ(fixedSteps[frame], frame == 0 ? 0 : 5) << "frame " << frame;
        }
        ExpectNear(times, due, "Time.time");
        ExpectNear(realtimes, due, "Time.realtimeSinceStartup");
    }
};

TEST_F(QuietWaitTest, AQuietSocketLetsFramesFallDueAndRunsThemBackToBackEachAtItsTime) {
    Run(2 * Owed + 1);
    std::vector<double> expected{0};
    for (int frame = 1; frame <= 2 * Owed; ++frame) {
        expected.push_back(0.1 * Owed * ((frame + Owed - 1) / Owed));
    }
    ExpectNear(starts, expected, "frame start");
    ExpectNear(socket->Waits, {0.1 * Owed, 0.1 * Owed}, "wait");
    EXPECT_TRUE(sleeper->Sleeps.empty());
}

// A connection request ends the wait at once; the frames owed by then run at once with the socket held (the
// request came after their times), the first frame due after it reads it at its own time (so the connection's
// times count from there), and from then on the frames are paced one by one.
struct QuietArrivalTest : QuietWaitTest, ::testing::WithParamInterface<double> {};

TEST_P(QuietArrivalTest, ARequestEndsTheWaitAndIsReadByTheFirstFrameDueAfterItNeverByAnOwedOne) {
    const double arrival = GetParam();
    socket->Arrivals = {{arrival, true}};
    // The first frame due after the arrival: a paced server's first read of it.
    const int reader = static_cast<int>(std::floor(arrival * 10 + 1e-9)) + 1;
    Run(reader + 2);
    std::vector<double> expected(reader, arrival);
    expected[0] = 0;
    for (int frame = reader; frame < reader + 2; ++frame) {
        expected.push_back(0.1 * frame);
    }
    ExpectNear(starts, expected, "frame start");
    std::vector<int> read(reader + 2, 0);
    read[reader] = 1;
    EXPECT_EQ(reads, read);
    // The held datagram ends the wait after the owed frames at once, and the pace sleeps to the reader's time.
    ASSERT_FALSE(socket->Waits.empty());
    EXPECT_NEAR(socket->Waits.front(), 0.1 * Owed, 1e-9);
    ExpectNear(sleeper->Sleeps, {0.1 * reader - arrival, 0.1}, "sleep");
    EXPECT_FALSE(socket->Held);
}

// Early, mid-wait, and just before the wait would have ended.
INSTANTIATE_TEST_SUITE_P(Arrivals, QuietArrivalTest, ::testing::Values(0.15, 0.55, 0.95));

// Owed frames that fall due only while the owed ones run (a slow catch-up) run late like any late frame: they read
// what came by then.
TEST_F(QuietWaitTest, AFrameThatFellDueDuringTheCatchUpReadsWhatCameBeforeIt) {
    socket->Arrivals = {{0.25, true}};
    // The first owed frame takes long: by its end the frames due at 0.3 and 0.4 are owed too, and the datagram came
    // before their times (not before 0.2's).
    runtime.Loop().AddSystem(PlayerLoopPhase::Update, [&] {
        if (starts.size() == 2) {
            clock->Set(0.42);
        }
    });
    Run(6);
    ExpectNear(starts, {0, 0.25, 0.42, 0.42, 0.42, 0.5}, "frame start");
    EXPECT_EQ(reads, (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

// A datagram before the next frame is due waits for that frame, as when paced; one that brings no peer leaves the
// socket quiet.
TEST_F(QuietWaitTest, ADatagramBeforeTheNextFrameIsDueIsLeftToItAndAStrayOneKeepsTheSocketQuiet) {
    socket->Arrivals = {{0.05, false}};
    Run(Owed + 2);
    std::vector<double> expected{0, 0.1};
    expected.resize(Owed + 2, 0.1 * (Owed + 1));
    ExpectNear(starts, expected, "frame start");
    EXPECT_EQ(reads[1], 1);
    ExpectNear(socket->Waits, {0.1 * Owed, 0.1 * Owed}, "wait");
    ExpectNear(sleeper->Sleeps, {0.05}, "sleep");
}

std::atomic<int> g_sentinelCalls{0};
extern "C" void CountSignal(int) {
    ++g_sentinelCalls;
}

class StopSignalTest : public ApplicationTest, public ::testing::WithParamInterface<int> {
protected:
    StopSignalTest() {
        struct sigaction sentinel = {};
        sentinel.sa_handler = &CountSignal;
        sigemptyset(&sentinel.sa_mask);
        sigaction(GetParam(), &sentinel, &_original);
        g_sentinelCalls = 0;
    }
    ~StopSignalTest() override { sigaction(GetParam(), &_original, nullptr); }

private:
    struct sigaction _original = {};
};

TEST_P(StopSignalTest, EndsTheRunLoopCleanlyWithTheQuitEventsAndRestoresTheHandler) {
    Add(GameObject::Create("A"), "A");
    Application::targetFrameRate = 10;
    int frames = 0;
    runtime.Loop().AddSystem(PlayerLoopPhase::Update, [&] {
        if (++frames == 2) {
            raise(GetParam());
        }
    });
    LogCapture capture;
    EXPECT_EQ(runLoop.Run(), 2);
    EXPECT_EQ(Join(trace), "A.Quit");
    EXPECT_TRUE(Application::isQuitting);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, GetParam() == SIGINT ? "SIGINT received" : "SIGTERM received"));
    EXPECT_EQ(g_sentinelCalls, 0);

    raise(GetParam());
    EXPECT_EQ(g_sentinelCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, StopSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

// The thread sleeps to the deadline of the loop's clock: the real one's is a time of the steady clock; another
// one's is reckoned from now.
TEST(ThreadSleeperTest, SleepsToTheDeadlineOfEitherClock) {
    ThreadSleeper sleeper;
    const RealClock real;
    const double deadline = real.Now() + 0.02;
    sleeper.SleepUntil(real, deadline);
    EXPECT_GE(real.Now(), deadline);

    ManualClock manual;
    manual.Set(1000.0);
    const auto start = std::chrono::steady_clock::now();
    sleeper.SleepUntil(manual, 1000.02);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

// A stop asked by a signal must not wait for the frame's deadline: the sleep ends with the signal.
TEST(ThreadSleeperTest, ASignalEndsTheSleep) {
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = &CountSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // as the run loop's stop handlers: the sleep ends all the same
    sigaction(SIGUSR1, &action, &previous);
    g_sentinelCalls = 0;
    std::atomic<bool> done{false};
    const pthread_t sleeping = pthread_self();
    // Signals again until the sleep has ended: one sent before it began is not lost on it.
    std::thread signaller([&] {
        while (!done) {
            pthread_kill(sleeping, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const RealClock clock;
    const double deadline = clock.Now() + 30;
    ThreadSleeper().SleepUntil(clock, deadline);
    done = true;
    signaller.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_LT(clock.Now(), deadline);
    EXPECT_GT(g_sentinelCalls, 0);
}

} // namespace
} // namespace Engine::Testing
