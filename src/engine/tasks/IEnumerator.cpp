/*
 * Converts in both directions between lazy tasks and step-by-step enumerators. TaskEnumerator acts
 * as the driver of a root task: MoveNext resumes the stored leaf, and the next wait in the chain
 * calls back into Suspend, which stores the new leaf and the value for Current. AsTask goes the
 * other way, looping over MoveNext and awaiting what each step hands over.
 */
#include "engine/tasks/IEnumerator.h"

#include "engine/log/Log.h"

#include <coroutine>
#include <exception>

namespace Engine {
namespace {

class TaskEnumerator final : public IEnumerator, private Detail::ITaskDriver {
public:
    explicit TaskEnumerator(Task<> task) : _task(std::move(task)) {
        // Attach stores this object's address in the task's promise, so the adapter must stay at
        // one address. If it refuses the task, _leaf stays empty and MoveNext returns false from
        // the first call.
        if (Detail::TaskAccess::Attach(_task, *this)) {
            _leaf = Detail::TaskAccess::Handle(_task);
        }
    }
    TaskEnumerator(const TaskEnumerator&) = delete;
    TaskEnumerator& operator=(const TaskEnumerator&) = delete;

    bool MoveNext() override {
        if (_stepping) {
            Log::Error("IEnumerator.MoveNext: called from inside the task it advances");
            return false;
        }
        if (!_leaf) {
            return false;
        }
        _current = {};
        // Emptied before resuming: only a new Suspend refills it, so after the task ends, later
        // calls return false instead of resuming a finished frame.
        std::coroutine_handle<> leaf = std::exchange(_leaf, {});
        _stepping = true;
        leaf.resume();
        _stepping = false;
        // The root is tested, not the leaf: a finishing child continues its suspended parent
        // within the same resume.
        if (!Detail::TaskAccess::Handle(_task).done()) {
            return true;
        }
        if (std::exception_ptr failure = Detail::TaskAccess::Exception(_task)) {
            // Destroys the frames before throwing; the local exception_ptr keeps the exception
            // alive.
            _task = {};
            std::rethrow_exception(failure);
        }
        return false;
    }

    YieldValue Current() const override { return _current; }

private:
    void Suspend(std::coroutine_handle<> leaf, const Detail::WaitSpec& wait) override {
        _leaf = leaf;
        _current = ToYieldValue(wait);
    }

    static YieldValue ToYieldValue(const Detail::WaitSpec& wait) {
        switch (wait.Kind) {
        case WaitKind::NextFrame:
            return {};
        case WaitKind::ScaledTime:
            return std::make_shared<const WaitForSeconds>(wait.Seconds);
        case WaitKind::RealTime:
            return std::make_shared<const WaitForSecondsRealtime>(wait.Seconds);
        case WaitKind::FixedUpdate:
            return std::make_shared<const WaitForFixedUpdate>();
        case WaitKind::EndOfFrame:
            return std::make_shared<const WaitForEndOfFrame>();
        case WaitKind::Custom:
            // Owned by the task's frame, which keeps it while the task waits on it.
            return std::shared_ptr<CustomYieldInstruction>(std::shared_ptr<void>(), wait.Custom);
        }
        return {};
    }

    Task<> _task;
    std::coroutine_handle<> _leaf;
    YieldValue _current;
    bool _stepping = false;
};

} // namespace

// Taken by value so the lazy frame shares ownership until it ends.
Task<> AsTask(std::shared_ptr<IEnumerator> enumerator) {
    if (!enumerator) {
        Log::Error("AsTask: the enumerator is null");
        co_return;
    }
    while (enumerator->MoveNext()) {
        // Held across the wait: the step's wait object may be owned by nothing else.
        const YieldValue current = enumerator->Current();
        if (std::shared_ptr<IEnumerator> nested = current.Enumerator()) {
            co_await AsTask(std::move(nested));
        } else if (CustomYieldInstruction* custom = current.Custom()) {
            co_await *custom;
        } else if (const YieldInstruction* wait = current.Instruction()) {
            co_await *wait;
        } else {
            // Null pointers of any kind also land here, costing one frame.
            co_await NextFrame();
        }
    }
}

std::unique_ptr<IEnumerator> AsEnumerator(Task<> task) {
    return std::make_unique<TaskEnumerator>(std::move(task));
}

} // namespace Engine
