#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UIEvent.h"

namespace VT {

// Runs its event a set delay after Invoke, through the engine's delayed call by name, unless cancelled
// first. Invoking again before the release schedules a second release; Cancel drops every pending one.
class DelayedEvent : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DelayedEvent);

public:
    // The delay in seconds of scaled game time, set with the scene; non-negative.
    float Delay = 0.0F;
    // What to run; may be empty.
    Engine::UIEvent<> Event;

    void Invoke();
    void Cancel();

private:
    void Release();

    bool _fired = false;
};

} // namespace VT
