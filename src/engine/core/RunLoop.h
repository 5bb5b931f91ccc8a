#pragma once

#include "engine/time/FrameWait.h"
#include "engine/time/PlayerLoop.h"

#include <cstdint>
#include <functional>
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

// The pace of a real-time frame loop at a rate of frames a second. Each frame is due one period after the last
// one was due, and Next waits until then, so the pace keeps exactly to the rate however long the frames take; a
// frame that overruns its period is followed at once and the pace starts again from there, with no burst of frames
// to catch up.
//
// With a wait that is quiet (a server's socket while no peer is there), it waits in it instead, until the frames of
// MaxQuietWait have fallen due or until a datagram comes, and the frames due by then run back to back, each as at
// its own time (PlayerLoop::RunFrameLate): as many frames, with the same times, as paced ones, at one wake-up
// instead of one each (a wake-up costs the first frame after it far more than the frame's own work: its caches
// went cold meanwhile). A datagram that comes before the next frame is due is left to that frame, as when paced;
// one that ends the wait came after the owed frames' times, so the wait is held while they run (IFrameWait::Hold)
// and the first frame due after them reads it, at its own time.
class FramePace {
public:
    static constexpr double MaxQuietWait = 1.0;

    FramePace(const IClock& clock, std::shared_ptr<ISleeper> sleeper, std::shared_ptr<IFrameWait> wait = nullptr);

    // Called after each frame: returns once the next one may run (or stop holds), with how many seconds after its
    // time it runs when it is one of owed frames run back to back; 0 for a frame on its pace. A rate of 0 or less
    // runs the next frame at once.
    double Next(int rate, const std::function<bool()>& stop);

private:
    const IClock& _clock;
    std::shared_ptr<ISleeper> _sleeper;
    std::shared_ptr<IFrameWait> _wait;
    // When the frame that runs next is due.
    double _due;
    // Frames are owed: the next one runs at once, at its time.
    bool _owing = false;
    // When the last wait ended; the owed frames due by then run with the wait held.
    double _wokeAt = 0;
    bool _held = false;

    void Hold(bool held);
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

// The real-time driver of a player loop, for the processes that run one (the dedicated server, the local host, the
// client): it runs frames on the loop's clock, paced to Application::targetFrameRate by a FramePace, which waits in
// the wait given (the dedicated server's socket) where it may.
//
// Run ends after the frame in which Application::Quit was asked, by game code or by SIGINT or SIGTERM
// (handled while Run runs, the previous handlers restored after): it quits the application
// (Application::NotifyQuit) and returns. The objects go with the Runtime, after the quit events.
class RunLoop {
public:
    explicit RunLoop(PlayerLoop& loop, std::shared_ptr<ISleeper> sleeper = std::make_shared<ThreadSleeper>(),
                     std::shared_ptr<IFrameWait> wait = nullptr);

    // The number of frames run.
    std::int64_t Run();

private:
    PlayerLoop& _loop;
    std::shared_ptr<ISleeper> _sleeper;
    std::shared_ptr<IFrameWait> _wait;
};

} // namespace Engine
