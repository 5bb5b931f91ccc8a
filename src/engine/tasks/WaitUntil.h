#pragma once

#include "engine/tasks/YieldInstruction.h"

#include <functional>

namespace Engine {

// Waits until the predicate gives true. It is tested when awaited and then once per frame; an empty
// predicate is refused (logged) and ends the wait at once. Holds no state of its own, so one object may
// be shared by many tasks. A task awaits it by name, never as a temporary (see PredicateWait):
//   WaitUntil ready([this] { return _ready; });
//   co_await ready;
class WaitUntil : public PredicateWait {
public:
    explicit WaitUntil(std::function<bool()> predicate);
    bool keepWaiting() override { return _predicate && !_predicate(); }

private:
    std::function<bool()> _predicate;
};

// Waits while the predicate gives true; tested and awaited like WaitUntil.
class WaitWhile : public PredicateWait {
public:
    explicit WaitWhile(std::function<bool()> predicate);
    bool keepWaiting() override { return _predicate && _predicate(); }

private:
    std::function<bool()> _predicate;
};

} // namespace Engine
