#pragma once

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {

// The source of real time for the frame loop. Devices and servers use the steady clock; tests use the
// manual clock, so "N frames of dt" run instantly and deterministically.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds on a monotonic scale; only differences matter.
    virtual double Now() const = 0;
};

class RealClock final : public IClock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public IClock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0.0;
};

// The CPU time this thread, or all of this process's threads (the ended ones too), have used so far.
inline std::chrono::nanoseconds CpuTime(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
inline std::chrono::nanoseconds ThreadCpuTime() {
    return CpuTime(CLOCK_THREAD_CPUTIME_ID);
}
inline std::chrono::nanoseconds ProcessCpuTime() {
    return CpuTime(CLOCK_PROCESS_CPUTIME_ID);
}

// Seconds, a span or a point of CLOCK_MONOTONIC, as the system's waits take them.
inline timespec ToTimespec(double seconds) {
    const double whole = std::floor(seconds);
    return {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
}

} // namespace Engine
