#pragma once

#include "engine/core/World.h"
#include "engine/time/Clock.h"

#include <memory>

namespace Engine {

// A world that is its thread's current world for its whole life: the form of a process with one world and
// of tests that make one world at a time. Its frame loop, task scheduler and objects are the world's;
// destroying it destroys every object (OnDisable, OnDestroy), unloads every scene and forgets registered
// scenes, templates and scene-event handlers, so the next Runtime starts from a clean state, and makes the
// world that was current before it current again. Tests pass a ManualClock.
class Runtime : public World {
public:
    explicit Runtime(std::shared_ptr<IClock> clock = std::make_shared<RealClock>());
    ~Runtime() override;

    // The current world when it is a Runtime.
    static Runtime* Current();

private:
    std::unique_ptr<Scope> _entered;
};

} // namespace Engine
