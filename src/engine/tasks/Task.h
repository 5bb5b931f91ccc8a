#pragma once

#include "engine/memory/RecycledBlocks.h"
#include "engine/tasks/YieldInstruction.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

template <class T = void> class Task;

namespace Detail {

// A wait as the driver of a task chain receives it.
struct WaitSpec {
    WaitKind Kind = WaitKind::NextFrame;
    double Seconds = 0;
    CustomYieldInstruction* Custom = nullptr; // for WaitKind::Custom
};

// Whatever runs a top-level task (the scheduler, an enumerator adapter). Every task of an awaited chain
// reports to the driver of its root, so the driver always knows which frame to resume: the innermost one.
class ITaskDriver {
public:
    virtual ~ITaskDriver() = default;
    // The innermost task suspends on `wait`; resuming `leaf` continues the chain. Must not resume anything.
    virtual void Suspend(std::coroutine_handle<> leaf, const WaitSpec& wait) = 0;
};

class WaitAwaiter {
public:
    WaitAwaiter(ITaskDriver* driver, const WaitSpec& wait) noexcept : _driver(driver), _wait(wait) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const { _driver->Suspend(self, _wait); }
    void await_resume() const noexcept {}

private:
    ITaskDriver* _driver;
    WaitSpec _wait;
};

class CustomWaitAwaiter {
public:
    CustomWaitAwaiter(ITaskDriver* driver, CustomYieldInstruction& wait) noexcept : _driver(driver), _wait(&wait) {}
    // A condition that already holds does not cost a frame.
    bool await_ready() const { return !_wait->keepWaiting(); }
    void await_suspend(std::coroutine_handle<> self) const {
        _driver->Suspend(self, WaitSpec{WaitKind::Custom, 0, _wait});
    }
    void await_resume() const noexcept {}

private:
    ITaskDriver* _driver;
    CustomYieldInstruction* _wait;
};

template <class T> class TaskPromise;
template <class T> class TaskAwaiter;
struct TaskAccess;

template <class W>
concept BuiltInWait = std::derived_from<std::remove_cvref_t<W>, YieldInstruction>;
template <class W>
concept PredicateWaitTemporary =
    std::derived_from<std::remove_cvref_t<W>, PredicateWait> && !std::is_lvalue_reference_v<W>;
template <class W>
concept CustomWait = std::derived_from<std::remove_cvref_t<W>, CustomYieldInstruction>;
template <class W>
concept AwaitableCustomWait = CustomWait<W> && !PredicateWaitTemporary<W>;

class TaskPromiseBase {
public:
    // Tasks are lazy: nothing runs until the task is awaited or started.
    std::suspend_always initial_suspend() const noexcept { return {}; }

    // A child that finishes while its parent is still inside co_await (it never suspended) returns to
    // the awaiter, which then tells the parent not to suspend. Only a parent that really suspended is
    // resumed from here. Synchronous completion therefore never nests stack frames; g++ does not turn
    // symmetric transfer into a tail call at -O0 or under the sanitizers.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) const noexcept {
            TaskPromiseBase& promise = self.promise();
            if (promise._parentSuspended) {
                return promise._parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    // Frames come from kept blocks: behaviours start and end tasks many times a frame.
    static void* operator new(std::size_t size) { return RecycledBlocks::Allocate(size); }
    static void operator delete(void* frame) noexcept { RecycledBlocks::Release(frame); }

    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    // Only the engine's waits and tasks can be awaited: each suspension has to reach the driver, or the
    // task would hang (or be resumed behind the scheduler's back after it was stopped).
    template <BuiltInWait W> WaitAwaiter await_transform(W&& wait) const noexcept {
        return WaitAwaiter(_driver, WaitSpec{wait.Kind(), wait.Seconds(), nullptr});
    }
    template <AwaitableCustomWait W> CustomWaitAwaiter await_transform(W&& wait) const noexcept {
        static_assert(!std::is_const_v<std::remove_reference_t<W>>, "keepWaiting is not const");
        return CustomWaitAwaiter(_driver, wait);
    }
    // A predicate wait is awaited by name only. Built inside co_await, the caller's predicate is a temporary
    // of the awaited expression, and g++ 12 destroys the state such a temporary owns twice (a lambda that
    // captures a shared_ptr or a string by value: heap corruption). Name the wait first:
    //   WaitUntil loaded([op] { return op->isDone(); });
    //   co_await loaded;
    template <PredicateWaitTemporary W> void await_transform(W&& wait) const = delete;
    template <class U> TaskAwaiter<U> await_transform(Task<U>& task) const noexcept;
    template <class U> TaskAwaiter<U> await_transform(Task<U>&& task) const noexcept;

protected:
    TaskPromiseBase() = default;
    ~TaskPromiseBase() = default;

    void RethrowIfFailed() const {
        if (_exception) {
            std::rethrow_exception(_exception);
        }
    }

private:
    template <class U> friend class TaskAwaiter;
    friend struct TaskAccess;

    ITaskDriver* _driver = nullptr;
    std::coroutine_handle<> _parent;
    bool _started = false;
    bool _parentSuspended = false;
    std::exception_ptr _exception;
};

template <class T> class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    void return_value(T value) { _value.emplace(std::move(value)); }
    T TakeResult() {
        RethrowIfFailed();
        return std::move(*_value);
    }

private:
    std::optional<T> _value;
};

template <> class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void TakeResult() const { RethrowIfFailed(); }
};

// The awaiter starts the child itself, on the parent's stack: a child that finishes before its first
// suspension lets the parent continue without suspending at all.
template <class T> class TaskAwaiter {
public:
    TaskAwaiter(ITaskDriver* driver, std::coroutine_handle<TaskPromise<T>> child) noexcept
        : _driver(driver), _child(child) {}

    bool await_ready() const noexcept { return !_child || _child.done() || _child.promise()._started; }
    bool await_suspend(std::coroutine_handle<> parent) {
        TaskPromiseBase& child = _child.promise();
        child._driver = _driver;
        child._parent = parent;
        child._parentSuspended = false;
        child._started = true;
        _child.resume();
        if (_child.done()) {
            return false;
        }
        child._parentSuspended = true;
        return true;
    }
    T await_resume() {
        if (!_child) {
            throw std::logic_error("awaited an empty task");
        }
        if (!_child.done()) {
            throw std::logic_error("awaited a task that is already running");
        }
        return _child.promise().TakeResult();
    }

private:
    ITaskDriver* _driver;
    std::coroutine_handle<TaskPromise<T>> _child;
};

} // namespace Detail

// A lazy coroutine: nothing runs until it is awaited (`co_await task` runs it to its end and gives its
// result, or rethrows what escaped it) or handed to TaskScheduler::Start. Move-only; destroying a task
// that has not finished destroys its frame and, with it, the frame of whatever it was awaiting.
template <class T> class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

private:
    friend promise_type;
    friend class Detail::TaskPromiseBase;
    friend struct Detail::TaskAccess;

    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : _handle(handle) {}
    void Reset() noexcept {
        if (_handle) {
            std::exchange(_handle, {}).destroy();
        }
    }

    std::coroutine_handle<promise_type> _handle;
};

namespace Detail {

template <class T> Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

template <class U> TaskAwaiter<U> TaskPromiseBase::await_transform(Task<U>& task) const noexcept {
    return TaskAwaiter<U>(_driver, task._handle);
}

template <class U> TaskAwaiter<U> TaskPromiseBase::await_transform(Task<U>&& task) const noexcept {
    return TaskAwaiter<U>(_driver, task._handle);
}

// For the drivers: they own a root task and run it.
struct TaskAccess {
    static std::coroutine_handle<TaskPromise<void>> Handle(const Task<void>& task) noexcept { return task._handle; }
    // Makes `driver` the driver of the root. False when there is nothing to run: empty, finished or
    // already running elsewhere.
    static bool Attach(const Task<void>& task, ITaskDriver& driver) noexcept {
        auto handle = task._handle;
        if (!handle || handle.done() || handle.promise()._started) {
            return false;
        }
        handle.promise()._driver = &driver;
        handle.promise()._started = true;
        return true;
    }
    static std::exception_ptr Exception(const Task<void>& task) noexcept {
        return task._handle ? task._handle.promise()._exception : nullptr;
    }
};

} // namespace Detail
} // namespace Engine
