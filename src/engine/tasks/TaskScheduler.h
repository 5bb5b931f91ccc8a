#pragma once

#include "engine/tasks/Task.h"

#include <climits>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class PlayerLoop;

// Who a task belongs to (a behaviour's id), so its tasks can be stopped together. 0 = none.
using TaskOwner = std::uint64_t;

namespace Detail {
class TaskRecord;
}

// Refers to a started task; stays valid (and reports false) after the task or its scheduler is gone.
class TaskHandle {
public:
    TaskHandle() = default;
    // True from Start until the task finishes, fails or is stopped.
    bool IsRunning() const;

private:
    friend class TaskScheduler;
    explicit TaskHandle(std::weak_ptr<Detail::TaskRecord> record) : _record(std::move(record)) {}

    std::weak_ptr<Detail::TaskRecord> _record;
};

// Runs top-level tasks on a PlayerLoop: tasks waiting on the next frame, on time or on a condition resume in
// the TaskResume phase, fixed-step waits after the FixedUpdate systems, end-of-frame waits in EndOfFrame.
// Within a phase, tasks resume in the order they were started. An exception escaping a task is logged
// and ends that task only. The loop must outlive the scheduler.
class TaskScheduler {
public:
    static constexpr int TaskResumeOrder = 0;
    static constexpr int FixedUpdateOrder = INT_MAX; // after physics and every other fixed-step system
    static constexpr int EndOfFrameOrder = 1000;

    // Adds its systems to the loop and becomes the thread's Current until destroyed.
    explicit TaskScheduler(PlayerLoop& loop);
    // Stops every task and, when it is current, makes the previous scheduler current again.
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The thread's current scheduler: the one made last, or the one of the world entered.
    static TaskScheduler* Current();
    // Makes the scheduler (or none) current on this thread and gives the one that was; worlds call it when
    // they are entered and left.
    static TaskScheduler* Exchange(TaskScheduler* scheduler);

    // Runs the task at once up to its first suspension. An empty task is refused (logged); a task that
    // finishes at once gives a handle that is not running.
    TaskHandle Start(Task<> task, TaskOwner owner = 0);

    // Stopping destroys the task's frames, the whole awaited chain. A task that is executing (it stops
    // itself, or something it calls does) is destroyed when it next suspends and never resumes; either
    // way it counts as stopped at once. Unknown, finished and other schedulers' handles are ignored.
    void Stop(const TaskHandle& handle);
    // Stops every task started with this owner; owner 0 (none) stops nothing.
    void StopOwner(TaskOwner owner);
    void StopAll();

    std::size_t RunningCount() const { return _running; }

private:
    friend class Detail::TaskRecord;
    class Busy;
    enum class Pass : std::uint8_t { FixedStep, EndOfFrame };

    // A wait on game time, kept by its end; current while its record still waits with that number.
    struct TimedWait {
        double Deadline;
        Detail::TaskRecord* Record;
        std::uint64_t WaitNumber;
    };

    void OnSuspend(Detail::TaskRecord& record, std::coroutine_handle<> leaf, const Detail::WaitSpec& wait);
    void Resume(Detail::TaskRecord& record);
    void RunPass(Pass pass);
    bool IsDue(const Detail::TaskRecord& record, Pass pass) const;
    void RunFramePass();
    // Asks a custom wait's condition; a condition that throws or stops its task gives false.
    bool ConditionMet(Detail::TaskRecord& record);
    // A function object, not a function: the heap's sifts inline it instead of calling through a pointer.
    struct EndsLater {
        bool operator()(const TimedWait& a, const TimedWait& b) const { return a.Deadline > b.Deadline; }
    };
    static bool IsCurrent(const TimedWait& wait);
    void StopRecord(Detail::TaskRecord& record);
    void Destroy(Detail::TaskRecord& record);
    void ClearWait(Detail::TaskRecord& record);
    void Compact();

    PlayerLoop& _loop;
    TaskScheduler* _previous = nullptr;
    std::vector<std::uint32_t> _systems;
    // In start order. Finished and stopped records are removed only when no operation is in progress, so
    // indices and pointers stay valid while tasks start and stop each other.
    std::vector<std::shared_ptr<Detail::TaskRecord>> _records;
    // The frame pass visits only records that may be due: those whose wait is asked every frame (next
    // frame, real time, conditions), in start order, and those whose game-time wait has ended, taken from
    // a heap by deadline. Both hold records of _records only; Compact drops destroyed ones from them.
    // _polled may still hold records that no longer wait so (then _polledStale); the next pass drops them.
    std::vector<Detail::TaskRecord*> _polled;
    bool _polledStale = false;
    std::vector<TimedWait> _timed;
    // Kept between passes so a pass does not allocate.
    std::vector<Detail::TaskRecord*> _passRecords;
    std::vector<TimedWait> _passTimed;
    std::uint64_t _started = 0;
    std::size_t _running = 0;
    int _busy = 0;
    bool _dirty = false;
    std::int64_t _fixedSteps = 0;
    std::int64_t _endOfFramePasses = 0;
    std::size_t _fixedWaiters = 0;
    std::size_t _endOfFrameWaiters = 0;
};

} // namespace Engine
