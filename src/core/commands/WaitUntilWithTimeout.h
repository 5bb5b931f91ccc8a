#pragma once

#include "engine/tasks/YieldInstruction.h"

#include <functional>

namespace VT {

// Waits for a condition for at most a time-out in scaled game time (at time scale 0 it never times out).
// Each test first takes the frame's scaled duration off the time left; the wait then ends when no time is
// left, when there is no predicate, or when the predicate holds. The task learns nothing of which way it
// ended: callers test their condition again. One object serves one wait; a task awaits it by name.
class WaitUntilWithTimeout : public Engine::PredicateWait {
public:
    WaitUntilWithTimeout(std::function<bool()> predicate, float timeout)
        : _predicate(std::move(predicate)), _left(timeout) {}

    bool keepWaiting() override;

private:
    std::function<bool()> _predicate;
    float _left;
};

} // namespace VT
