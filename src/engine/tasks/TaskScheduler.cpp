#include "engine/tasks/TaskScheduler.h"

#include "engine/log/Log.h"
#include "engine/memory/RecycledBlocks.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {
namespace {

thread_local TaskScheduler* t_current = nullptr;

// Frame times are sums of doubles; a wait of 0.3 s after three frames of 0.1 s must be over.
constexpr double TimeEpsilon = 1e-6;

static_assert(std::is_same_v<PlayerLoop::SystemId, std::uint32_t>);

void LogFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string("Unhandled exception in task: ") + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, "Unhandled exception in task: unknown exception");
    }
}

} // namespace

namespace Detail {

class TaskRecord final : public ITaskDriver {
public:
    TaskRecord(TaskScheduler& scheduler, Task<> root, TaskOwner owner)
        : Scheduler(&scheduler), Root(std::move(root)), Owner(owner) {}

    void Suspend(std::coroutine_handle<> leaf, const WaitSpec& wait) override {
        Scheduler->OnSuspend(*this, leaf, wait);
    }

    TaskScheduler* Scheduler;
    Task<> Root;
    TaskOwner Owner;
    std::uint64_t Order = 0;      // start order: records started later have larger numbers
    std::coroutine_handle<> Leaf; // what to resume; set while waiting
    WaitSpec Wait;
    bool Waiting = false;
    double Deadline = 0;
    std::int64_t Stamp = 0;       // the frame, fixed step or end-of-frame pass in which the wait began
    std::uint64_t WaitNumber = 0; // counts its suspensions: tells its current wait from earlier ones
    bool Polled = false;          // in the scheduler's list of waits asked every frame
    bool Executing = false;       // its code (or its wait's condition) is on the stack: destroy later
    bool Stopped = false;         // finished, failed or stopped: no longer running
    bool Destroyed = false;       // frames gone; removed at the next compaction
};

} // namespace Detail

using Detail::TaskRecord;

namespace {

bool StartedBefore(const TaskRecord* a, const TaskRecord* b) {
    return a->Order < b->Order;
}

// Waits the frame pass asks about every frame; real time moves while the pass runs, so it is asked too.
bool IsPolledWait(const TaskRecord& record) {
    if (!record.Waiting) {
        return false;
    }
    switch (record.Wait.Kind) {
    case WaitKind::NextFrame:
    case WaitKind::RealTime:
    case WaitKind::Custom:
        return true;
    case WaitKind::ScaledTime:
    case WaitKind::FixedUpdate:
    case WaitKind::EndOfFrame:
        return false;
    }
    return false;
}

} // namespace

bool TaskHandle::IsRunning() const {
    std::shared_ptr<TaskRecord> record = _record.lock();
    return record && !record->Stopped;
}

// Marks an operation in progress; the outermost one removes dead records at its end.
class TaskScheduler::Busy {
public:
    explicit Busy(TaskScheduler& scheduler) : _scheduler(scheduler) { ++_scheduler._busy; }
    ~Busy() {
        if (--_scheduler._busy == 0 && _scheduler._dirty) {
            _scheduler.Compact();
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TaskScheduler& _scheduler;
};

TaskScheduler::TaskScheduler(PlayerLoop& loop) : _loop(loop), _previous(t_current) {
    t_current = this;
    _systems.push_back(_loop.AddSystem(
        PlayerLoopPhase::FixedUpdate,
        [this] {
            ++_fixedSteps;
            if (_fixedWaiters > 0) {
                RunPass(Pass::FixedStep);
            }
        },
        FixedUpdateOrder));
    _systems.push_back(_loop.AddSystem(
        PlayerLoopPhase::TaskResume,
        [this] {
            if (_running > 0) {
                RunFramePass();
            }
        },
        TaskResumeOrder));
    _systems.push_back(_loop.AddSystem(
        PlayerLoopPhase::EndOfFrame,
        [this] {
            ++_endOfFramePasses;
            if (_endOfFrameWaiters > 0) {
                RunPass(Pass::EndOfFrame);
            }
        },
        EndOfFrameOrder));
}

TaskScheduler::~TaskScheduler() {
    StopAll();
    for (std::uint32_t id : _systems) {
        _loop.RemoveSystem(id);
    }
    if (t_current == this) {
        t_current = _previous;
    }
}

TaskScheduler* TaskScheduler::Current() {
    return t_current;
}

TaskScheduler* TaskScheduler::Exchange(TaskScheduler* scheduler) {
    TaskScheduler* previous = t_current;
    t_current = scheduler;
    return previous;
}

TaskHandle TaskScheduler::Start(Task<> task, TaskOwner owner) {
    if (!Detail::TaskAccess::Handle(task)) {
        Log::Error("TaskScheduler.Start: the task is empty");
        return {};
    }
    auto record = std::allocate_shared<TaskRecord>(RecycledAllocator<TaskRecord>(), *this, std::move(task), owner);
    if (!Detail::TaskAccess::Attach(record->Root, *record)) {
        return {}; // already finished or running elsewhere: nothing to run
    }
    Busy busy(*this);
    record->Leaf = Detail::TaskAccess::Handle(record->Root);
    record->Order = ++_started;
    _records.push_back(record);
    if (_records.capacity() > _polled.capacity()) {
        // The waiting lists hold records of _records only: room for all of them, taken as _records grows,
        // means a frame's waits never grow them past a high-water mark mid-match.
        _polled.reserve(_records.capacity());
        _timed.reserve(_records.capacity());
    }
    ++_running;
    Resume(*record);
    return TaskHandle(record);
}

void TaskScheduler::Stop(const TaskHandle& handle) {
    std::shared_ptr<TaskRecord> record = handle._record.lock();
    if (!record || record->Scheduler != this) {
        return;
    }
    Busy busy(*this);
    StopRecord(*record);
}

void TaskScheduler::StopOwner(TaskOwner owner) {
    if (owner == 0) {
        return;
    }
    Busy busy(*this);
    // By index: destroying a frame may start tasks (appended, and stopped too when they have this owner).
    for (std::size_t i = 0; i < _records.size(); ++i) {
        TaskRecord& record = *_records[i];
        if (record.Owner == owner) {
            StopRecord(record);
        }
    }
}

void TaskScheduler::StopAll() {
    Busy busy(*this);
    for (std::size_t i = 0; i < _records.size(); ++i) {
        StopRecord(*_records[i]);
    }
}

void TaskScheduler::OnSuspend(TaskRecord& record, std::coroutine_handle<> leaf, const Detail::WaitSpec& wait) {
    if (record.Stopped) {
        return; // destroyed as soon as it is back with the scheduler
    }
    record.Leaf = leaf;
    record.Wait = wait;
    record.Waiting = true;
    record.Stamp = Time::frameCount();
    ++record.WaitNumber;
    switch (wait.Kind) {
    case WaitKind::ScaledTime:
        record.Deadline = Time::timeAsDouble() + wait.Seconds;
        if (!std::isnan(record.Deadline)) { // a wait that never ends stays out of the heap's order
            _timed.push_back({record.Deadline, &record, record.WaitNumber});
            std::push_heap(_timed.begin(), _timed.end(), EndsLater{});
        }
        break;
    case WaitKind::RealTime:
        record.Deadline = Time::realtimeSinceStartupAsDouble() + wait.Seconds;
        break;
    case WaitKind::FixedUpdate:
        record.Stamp = _fixedSteps;
        ++_fixedWaiters;
        break;
    case WaitKind::EndOfFrame:
        record.Stamp = _endOfFramePasses;
        ++_endOfFrameWaiters;
        break;
    case WaitKind::NextFrame:
    case WaitKind::Custom:
        break;
    }
    if (IsPolledWait(record)) {
        if (!record.Polled) {
            record.Polled = true;
            _polled.insert(std::upper_bound(_polled.begin(), _polled.end(), &record, StartedBefore), &record);
        }
    } else if (record.Polled) {
        _polledStale = true;
    }
}

void TaskScheduler::ClearWait(TaskRecord& record) {
    if (!record.Waiting) {
        return;
    }
    record.Waiting = false;
    if (record.Wait.Kind == WaitKind::FixedUpdate) {
        --_fixedWaiters;
    } else if (record.Wait.Kind == WaitKind::EndOfFrame) {
        --_endOfFrameWaiters;
    }
    record.Wait = {};
}

void TaskScheduler::Resume(TaskRecord& record) {
    Busy busy(*this);
    std::coroutine_handle<> leaf = std::exchange(record.Leaf, {});
    ClearWait(record);
    record.Executing = true;
    leaf.resume();
    record.Executing = false;

    if (Detail::TaskAccess::Handle(record.Root).done()) {
        if (std::exception_ptr failure = Detail::TaskAccess::Exception(record.Root)) {
            LogFailure(failure);
        }
        if (!record.Stopped) {
            record.Stopped = true;
            --_running;
        }
        Destroy(record);
    } else if (record.Stopped) {
        Destroy(record);
    }
}

bool TaskScheduler::IsCurrent(const TimedWait& wait) {
    return wait.Record->Waiting && wait.Record->WaitNumber == wait.WaitNumber;
}

bool TaskScheduler::IsDue(const TaskRecord& record, Pass pass) const {
    switch (pass) {
    case Pass::FixedStep:
        return record.Wait.Kind == WaitKind::FixedUpdate && record.Stamp < _fixedSteps;
    case Pass::EndOfFrame:
        return record.Wait.Kind == WaitKind::EndOfFrame && record.Stamp < _endOfFramePasses;
    }
    return false;
}

// Inlined into the frame pass, which asks it of every custom wait every frame.
[[gnu::always_inline]] inline bool TaskScheduler::ConditionMet(TaskRecord& record) {
    // The condition is the task's own code: while it runs, stopping the task must not free the
    // wait object under it, and what it throws ends the task like a throw in the task would.
    record.Executing = true;
    bool keepWaiting = true;
    try {
        keepWaiting = record.Wait.Custom->keepWaiting();
    } catch (...) {
        LogFailure(std::current_exception());
        StopRecord(record);
    }
    record.Executing = false;
    if (record.Stopped) {
        Destroy(record);
        return false;
    }
    return !keepWaiting;
}

void TaskScheduler::RunPass(Pass pass) {
    Busy busy(*this);
    // Tasks started during the pass have already run up to their first wait: not again in this pass.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        TaskRecord& record = *_records[i];
        if (record.Stopped || record.Executing || !record.Waiting) {
            continue;
        }
        if (IsDue(record, pass)) {
            Resume(record);
        }
    }
}

// The same resumptions as a visit of every record in start order: game time stands still during the
// pass, so a game-time wait that has not ended at its start cannot end before the pass reaches it.
void TaskScheduler::RunFramePass() {
    Busy busy(*this);
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    // Taken, not borrowed: a pass nested in a task's code gets buffers of its own.
    std::vector<TaskRecord*> records = std::exchange(_passRecords, {});
    std::vector<TimedWait> ended = std::exchange(_passTimed, {});
    // A pass visits records of _records only, each once.
    if (records.capacity() < _records.size()) {
        records.reserve(_records.capacity());
        ended.reserve(_records.capacity());
    }
    if (_polledStale) {
        _polledStale = false;
        std::erase_if(_polled, [](TaskRecord* record) {
            record->Polled = !record->Destroyed && IsPolledWait(*record);
            return !record->Polled;
        });
    }
    records.assign(_polled.begin(), _polled.end());
    while (!_timed.empty() && now + TimeEpsilon >= _timed.front().Deadline) {
        std::pop_heap(_timed.begin(), _timed.end(), EndsLater{});
        const TimedWait wait = _timed.back();
        _timed.pop_back();
        if (IsCurrent(wait)) {
            ended.push_back(wait);
            records.insert(std::upper_bound(records.begin(), records.end(), wait.Record, StartedBefore), wait.Record);
        }
    }
    // Tasks started during the pass are in neither list: they have already run up to their first wait.
    for (TaskRecord* record : records) {
        // A wait begun in this frame is first tested in the next.
        if (record->Stopped || record->Executing || !record->Waiting || record->Stamp >= frame) {
            continue;
        }
        bool due = false;
        switch (record->Wait.Kind) {
        case WaitKind::NextFrame:
            due = true;
            break;
        case WaitKind::ScaledTime:
            due = now + TimeEpsilon >= record->Deadline;
            break;
        case WaitKind::RealTime:
            due = Time::realtimeSinceStartupAsDouble() + TimeEpsilon >= record->Deadline;
            break;
        case WaitKind::Custom:
            due = ConditionMet(*record);
            break;
        case WaitKind::FixedUpdate:
        case WaitKind::EndOfFrame:
            break;
        }
        if (due) {
            Resume(*record);
        }
    }
    // An ended wait whose task did not go on (it began in this frame, or the task's code is on the stack)
    // is asked again next frame.
    for (const TimedWait& wait : ended) {
        if (IsCurrent(wait)) {
            _timed.push_back(wait);
            std::push_heap(_timed.begin(), _timed.end(), EndsLater{});
        }
    }
    records.clear();
    ended.clear();
    _passRecords = std::move(records);
    _passTimed = std::move(ended);
}

void TaskScheduler::StopRecord(TaskRecord& record) {
    if (record.Stopped) {
        return;
    }
    record.Stopped = true;
    --_running;
    if (!record.Executing) {
        Destroy(record);
    }
}

void TaskScheduler::Destroy(TaskRecord& record) {
    if (record.Destroyed) {
        return;
    }
    Busy busy(*this);
    // Marked first: the frames' destructors may stop or start tasks, this one included.
    record.Destroyed = true;
    _dirty = true;
    _polledStale = _polledStale || record.Polled;
    ClearWait(record);
    record.Leaf = {};
    Task<> frames = std::move(record.Root);
}

void TaskScheduler::Compact() {
    _dirty = false;
    // The lists that point into the records first: erasing a record may free it.
    std::erase_if(_polled, [](const TaskRecord* record) { return record->Destroyed; });
    if (std::erase_if(_timed, [](const TimedWait& wait) { return wait.Record->Destroyed; }) > 0) {
        std::make_heap(_timed.begin(), _timed.end(), EndsLater{});
    }
    std::erase_if(_records, [](const std::shared_ptr<TaskRecord>& record) { return record->Destroyed; });
}

} // namespace Engine
