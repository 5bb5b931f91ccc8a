#pragma once

#include "engine/tasks/YieldInstruction.h"

#include <functional>

namespace Engine {

// Waits until the predicate gives true. It is tested when awaited and then once per frame; an empty
// predicate is refused (logged) and ends the wait at once. Holds no state of its own, so one object may
// be shared by many tasks.
//
// GCC 12 destroys a lambda temporary twice when it is built inside the awaited expression
// (`co_await WaitUntil([&] { ... })`): name the wait first (`WaitUntil ready([&] { ... }); co_await ready;`).
class WaitUntil : public CustomYieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> predicate);
    bool keepWaiting() override { return _predicate && !_predicate(); }

private:
    std::function<bool()> _predicate;
};

// Waits while the predicate gives true; tested like WaitUntil.
class WaitWhile : public CustomYieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> predicate);
    bool keepWaiting() override { return _predicate && _predicate(); }

private:
    std::function<bool()> _predicate;
};

} // namespace Engine
