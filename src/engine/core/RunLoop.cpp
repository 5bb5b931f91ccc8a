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
    const timespec until = ToTimespec(at);
    // Interrupted by a signal, it returns: the loop looks at the stop flag before it sleeps again. A time already
    // past returns at once.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

FramePace::FramePace(const IClock& clock, std::shared_ptr<ISleeper> sleeper, std::shared_ptr<IFrameWait> wait)
    : _clock(clock), _sleeper(sleeper ? std::move(sleeper) : std::make_shared<ThreadSleeper>()), _wait(std::move(wait)),
      _due(clock.Now()) {}

double FramePace::Next(int rate, const std::function<bool()>& stop) {
    double now = _clock.Now();
    if (rate <= 0) {
        _due = now;
        _owing = false;
        Hold(false);
        return 0;
    }
    const double period = 1.0 / rate;
    _due += period;
    if (_owing && _due <= now) {
        // One that fell due while its owed frames ran reads what came by then, as a late frame does.
        Hold(_due <= _wokeAt);
        return now - _due;
    }
    // Late (or done with the owed frames): the next frame runs at once, and the pace counts from it.
    _owing = false;
    Hold(false);
    _due = std::max(_due, now);
    if (_wait && _wait->Quiet()) {
        // The span holds the frame due next and those due after it within MaxQuietWait; its end is reckoned as
        // their times will be, a period at a time, so that the last of them is due when the wait ends.
        const int owed = std::max(1, static_cast<int>(std::floor(MaxQuietWait * rate)));
        double until = _due;
        for (int frame = 1; frame < owed; ++frame) {
            until += period;
        }
        bool arrived = false;
        for (; now < until && !arrived && !stop(); now = _clock.Now()) {
            arrived = _wait->WaitUntil(_clock, until);
        }
        if (now >= _due) {
            _owing = true;
            _wokeAt = now;
            Hold(true);
            return now - _due;
        }
    }
    for (double time = now; time < _due && !stop(); time = _clock.Now()) {
        _sleeper->SleepUntil(_clock, _due);
    }
    return 0;
}

void FramePace::Hold(bool held) {
    if (_wait && held != _held) {
        _held = held;
        _wait->Hold(held);
    }
}

RunLoop::RunLoop(PlayerLoop& loop, std::shared_ptr<ISleeper> sleeper, std::shared_ptr<IFrameWait> wait)
    : _loop(loop), _sleeper(sleeper ? std::move(sleeper) : std::make_shared<ThreadSleeper>()), _wait(std::move(wait)) {}

std::int64_t RunLoop::Run() {
    const StopSignals signals;
    FramePace pace(_loop.Clock(), _sleeper, _wait);
    std::int64_t frames = 0;
    double late = 0;
    while (!StopAsked()) {
        if (late > 0) {
            _loop.RunFrameLate(late);
        } else {
            _loop.RunFrame();
        }
        ++frames;
        late = pace.Next(Application::targetFrameRate, &StopAsked);
    }
    Application::NotifyQuit();
    return frames;
}

} // namespace Engine
