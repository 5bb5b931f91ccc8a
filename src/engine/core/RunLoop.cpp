#include "engine/core/RunLoop.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <typeinfo>
#include <utility>

#include <signal.h>
#include <time.h>

namespace Engine {
namespace {

// The signal that asked the running loop to stop, 0 for none. The handler does nothing else.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler sets it");

extern "C" void OnStopSignal(int signal) {
    g_stopSignal.store(signal);
}

bool StopAsked() {
    if (const int signal = g_stopSignal.exchange(0); signal != 0) {
        Log::Info(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + " received: quitting");
        Application::Quit();
    }
    return Application::IsQuitRequested();
}

} // namespace

StopSignals::StopSignals() {
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGTERM, &action, &_previousTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
}

void ThreadSleeper::SleepUntil(const IClock& clock, double deadline) {
    // The real clock counts seconds of the steady clock, which is CLOCK_MONOTONIC: its deadline is that clock's
    // time. Another clock's deadline is taken from now.
    double at = deadline;
    if (typeid(clock) != typeid(RealClock)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        at = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 + (deadline - clock.Now());
    }
    const double seconds = std::floor(at);
    const timespec until{static_cast<time_t>(seconds), static_cast<long>((at - seconds) * 1e9)};
    // Interrupted by a signal, it returns: the loop looks at the stop flag before it sleeps again. A time already
    // past returns at once.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

RunLoop::RunLoop(PlayerLoop& loop, std::shared_ptr<ISleeper> sleeper)
    : _loop(loop), _sleeper(sleeper ? std::move(sleeper) : std::make_shared<ThreadSleeper>()) {}

std::int64_t RunLoop::Run() {
    const StopSignals signals;
    const IClock& clock = _loop.Clock();
    std::int64_t frames = 0;
    // When the frame that runs next is due.
    double due = clock.Now();
    while (!StopAsked()) {
        _loop.RunFrame();
        ++frames;
        const int rate = Application::targetFrameRate;
        const double now = clock.Now();
        // Late (or unpaced): the next frame runs at once, and the pace counts from it.
        due = rate > 0 ? std::max(due + 1.0 / rate, now) : now;
        for (double time = now; time < due && !StopAsked(); time = clock.Now()) {
            _sleeper->SleepUntil(clock, due);
        }
    }
    Application::NotifyQuit();
    return frames;
}

} // namespace Engine
