#include "engine/core/RunLoop.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <signal.h>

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

void ThreadSleeper::Sleep(double seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

RunLoop::RunLoop(PlayerLoop& loop, std::shared_ptr<ISleeper> sleeper)
    : _loop(loop), _sleeper(sleeper ? std::move(sleeper) : std::make_shared<ThreadSleeper>()) {}

std::int64_t RunLoop::Run() {
    const StopSignals signals;
    const IClock& clock = _loop.Clock();
    std::int64_t frames = 0;
    double slotStart = clock.Now();
    while (!StopAsked()) {
        _loop.RunFrame();
        ++frames;
        if (StopAsked()) {
            break;
        }
        const int rate = Application::targetFrameRate;
        const double now = clock.Now();
        const double slotEnd = rate > 0 ? slotStart + 1.0 / rate : now;
        if (now < slotEnd) {
            _sleeper->Sleep(slotEnd - now);
            slotStart = slotEnd;
        } else {
            slotStart = now;
        }
    }
    Application::NotifyQuit();
    return frames;
}

} // namespace Engine
