#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

namespace Utils {

// Runs its event a set delay after StartTimer (bound to a button or an animation in the scene). Each call
// starts another, independent timer; there is no cancel. Timers stop with the component's object.
class DelayedAction : public Engine::MonoBehaviour {
public:
    // The delay in seconds of scaled game time, set with the scene; non-negative.
    float DelayedTime() const { return _delayedTime; }
    void SetDelayedTime(float seconds) { _delayedTime = seconds; }
    // What to run; may be empty.
    Engine::UIEvent<>& Action() { return _action; }

    void StartTimer();

private:
    Engine::Task<> Timer();

    float _delayedTime = 0.0F;
    Engine::UIEvent<> _action;
};

} // namespace Utils
