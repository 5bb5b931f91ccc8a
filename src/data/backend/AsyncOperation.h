#pragma once

#include "engine/tasks/IEnumerator.h"
#include "engine/tasks/YieldInstruction.h"

#include <memory>
#include <utility>

namespace VT {

template <class T = void> class AsyncOperation;

// The handle a backend call returns at once; whoever made it completes it later, once, normally in the
// request's callback. It has no failure state: a failed call completes with data that says so.
//
// Waiting: `co_await *handle` in an engine task (it goes on in the same frame when the handle is already
// complete, else in the first TaskResume pass after completion), or as a step sequence (MoveNext/Current,
// the enumerator protocol), where each step asks for one more frame until the handle is complete. To hand
// it to an enumerator's YieldValue, pick one protocol: std::static_pointer_cast<Engine::IEnumerator>.
// Main thread only.
template <> class AsyncOperation<void> : public Engine::IEnumerator, public Engine::CustomYieldInstruction {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    ~AsyncOperation() override = default;

    bool IsComplete() const { return _isComplete; }
    // Marks it complete; again changes nothing.
    AsyncOperation& Complete() {
        _isComplete = true;
        return *this;
    }

    // The step sequence, forwarded to the runner made by Wait on the first step.
    bool MoveNext() override;
    Engine::YieldValue Current() const override;
    void Reset() {}

    bool keepWaiting() override { return !_isComplete; }

protected:
    // The default runner: each step gives false once the handle is complete (and from then on), else asks
    // for the next frame and gives true.
    virtual std::unique_ptr<Engine::IEnumerator> Wait();

private:
    bool _isComplete = false;
    std::unique_ptr<Engine::IEnumerator> _runner;
};

// With a result: Data is T's default (false, 0, absent) until CompleteWithData stores one.
template <class T> class AsyncOperation : public AsyncOperation<void> {
public:
    const T& Data() const { return _data; }
    // Stores the data, then marks the handle complete; again replaces the data.
    AsyncOperation& CompleteWithData(T data) {
        _data = std::move(data);
        Complete();
        return *this;
    }

private:
    T _data{};
};

} // namespace VT
