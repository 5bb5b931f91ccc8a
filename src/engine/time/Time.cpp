/*
 * Answers time queries from the state of the thread's current PlayerLoop. RunFrameBody advances
 * the clock values there, while the setters here change only the settings it works with, which
 * count from their next use. Values are kept as doubles and narrowed to float on return.
 */
#include "engine/time/Time.h"

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/PlayerLoop.h"

#include <string>

namespace Engine {

Time::State& Time::Get() {
    if (PlayerLoop* loop = PlayerLoop::Current()) {
        return loop->_time;
    }
    // With no current loop, each thread has its own defaults without a clock; settings made here
    // do not carry over to a loop created later.
    thread_local State outside;
    return outside;
}

float Time::deltaTime() { return static_cast<float>(Get().inFixedStep ? Get().fixedDeltaTime : Get().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Get().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Get().fixedDeltaTime); }

void Time::setFixedDeltaTime(float seconds) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0.0f)) {
        Log::Error("Time.fixedDeltaTime must be positive, got " + std::to_string(seconds));
        return;
    }
    Get().fixedDeltaTime = seconds;
}

float Time::maximumDeltaTime() { return static_cast<float>(Get().maximumDeltaTime); }

void Time::setMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Time.maximumDeltaTime must be positive, got " + std::to_string(seconds));
        return;
    }
    Get().maximumDeltaTime = seconds;
}

float Time::timeScale() { return static_cast<float>(Get().timeScale); }

void Time::setTimeScale(float scale) {
    // Zero is allowed: scaled time then stands still and no further fixed steps fall due.
    if (!(scale >= 0.0f)) {
        Log::Error("Time.timeScale must not be negative, got " + std::to_string(scale));
        return;
    }
    Get().timeScale = scale;
}

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return Get().inFixedStep ? Get().fixedTime : Get().time; }
float Time::unscaledTime() { return static_cast<float>(Get().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Get().fixedTime); }
bool Time::inFixedTimeStep() { return Get().inFixedStep; }
std::int64_t Time::frameCount() { return Get().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
    const State& s = Get();
    // Reads the clock at each call, so it can move within a frame, unlike time(). A clock at 12.0,
    // a start of 2.0 and a lag of 0.5 give 9.5.
    return s.clock ? s.clock->Now() - s.lag - s.startRealtime : 0.0;
}

} // namespace Engine
