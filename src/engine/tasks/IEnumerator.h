#pragma once

#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

class IEnumerator;

namespace Detail {
template <class W>
concept MutableCustomWait = CustomWait<W> && !std::is_const_v<W>;
template <class E>
concept DerivedEnumerator = std::derived_from<E, IEnumerator>;
} // namespace Detail

// What one step of an enumerator hands over: nothing (resume in the next frame), a wait, or a nested
// enumerator that runs to its end before the outer one advances again.
class YieldValue {
public:
    YieldValue() noexcept = default;
    YieldValue(std::nullptr_t) noexcept {}
    template <Detail::BuiltInWait W>
    YieldValue(std::shared_ptr<W> wait) noexcept : _value(std::shared_ptr<const YieldInstruction>(std::move(wait))) {}
    template <Detail::MutableCustomWait W>
    YieldValue(std::shared_ptr<W> wait) noexcept : _value(std::shared_ptr<CustomYieldInstruction>(std::move(wait))) {}
    template <Detail::DerivedEnumerator E>
    YieldValue(std::shared_ptr<E> nested) noexcept : _value(std::shared_ptr<IEnumerator>(std::move(nested))) {}

    // A null pointer of any kind counts as nothing.
    bool IsNothing() const noexcept { return !Instruction() && !Custom() && !Enumerator(); }
    const YieldInstruction* Instruction() const noexcept {
        const auto* wait = std::get_if<std::shared_ptr<const YieldInstruction>>(&_value);
        return wait ? wait->get() : nullptr;
    }
    CustomYieldInstruction* Custom() const noexcept {
        const auto* wait = std::get_if<std::shared_ptr<CustomYieldInstruction>>(&_value);
        return wait ? wait->get() : nullptr;
    }
    std::shared_ptr<IEnumerator> Enumerator() const noexcept {
        const auto* nested = std::get_if<std::shared_ptr<IEnumerator>>(&_value);
        return nested ? *nested : nullptr;
    }

private:
    std::variant<std::monostate, std::shared_ptr<const YieldInstruction>, std::shared_ptr<CustomYieldInstruction>,
                 std::shared_ptr<IEnumerator>>
        _value;
};

// An advance/Current enumerator: each MoveNext runs one step and tells whether there was one; Current is
// what that step handed over. Exceptions of a step leave MoveNext.
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual YieldValue Current() const = 0;
};

// Runs the enumerator as a task: after each step, waits for what it handed over. A null enumerator is
// refused (logged) and ends at once.
Task<> AsTask(std::shared_ptr<IEnumerator> enumerator);

// Drives the task step by step: MoveNext runs it to its next wait (the first call starts it) and gives
// false once it has finished; what escaped the task is rethrown from that MoveNext. Current is the wait:
// nothing for the next frame, a new built-in wait object of the same kind and duration, or the task's own
// custom wait (valid until the next MoveNext). Waits of awaited child tasks appear as the task's own.
// Destroying the enumerator destroys the task. An empty or finished task gives no steps.
std::unique_ptr<IEnumerator> AsEnumerator(Task<> task);

} // namespace Engine
