#pragma once

#include "engine/time/PlayerLoop.h"

#include <cstdint>
#include <memory>

#include <signal.h>

namespace Engine {

// Pauses the thread between frames, until a time of the loop's clock. It may return before it (a signal came): the
// loop then asks again. Tests pass one that advances their manual clock instead.
class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void SleepUntil(const IClock& clock, double deadline) = 0;
};

// Sleeps to the deadline, waking before it only for a signal (a stop asked). The real clock's deadline is a time of
// the system's monotonic clock: the thread sleeps to it, not for a span reckoned before the call.
class ThreadSleeper final : public ISleeper {
public:
    void SleepUntil(const IClock& clock, double deadline) override;
};

// SIGINT and SIGTERM ask the run loop to stop from the moment one of these is made until it goes (the handlers
// found before come back then). A process that makes one before its start-up stops cleanly at its first frame
// when either signal comes while it starts.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction _previousInt = {};
    struct sigaction _previousTerm = {};
};

// The real-time driver of a player loop, for the processes that run one (the local host, the client): it
// runs frames on the loop's clock, paced to Application::targetFrameRate. Each frame is due one period after
// the last one was due, and the loop waits until then, so the pace keeps exactly to the rate however long the
// frames take; a frame that overruns its period is followed at once and the pace starts again from there,
// with no burst of frames to catch up.
//
// Run ends after the frame in which Application::Quit was asked, by game code or by SIGINT or SIGTERM
// (handled while Run runs, the previous handlers restored after): it quits the application
// (Application::NotifyQuit) and returns. The objects go with the Runtime, after the quit events.
class RunLoop {
public:
    explicit RunLoop(PlayerLoop& loop, std::shared_ptr<ISleeper> sleeper = std::make_shared<ThreadSleeper>());

    // The number of frames run.
    std::int64_t Run();

private:
    PlayerLoop& _loop;
    std::shared_ptr<ISleeper> _sleeper;
};

} // namespace Engine
