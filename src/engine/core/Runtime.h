#pragma once

#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/PlayerLoop.h"

#include <memory>
#include <vector>

namespace Engine {

// One per process (app or test): the frame loop, the task scheduler, and the scene-object systems on that
// loop (Start and the updates, invokes, scene loads, end-of-frame destruction). Destroying it destroys
// every object (OnDisable, OnDestroy), unloads every scene and forgets registered scenes, templates and
// scene-event handlers, so the next Runtime starts from a clean state. Tests pass a ManualClock.
class Runtime {
public:
    // Orders of the behaviour systems within their phases (FixedUpdate, Update, LateUpdate), and of the
    // invoke pass that follows Update; other layers place their systems around these.
    static constexpr int BehaviourOrder = 0;
    static constexpr int InvokeOrder = 1000;

    explicit Runtime(std::shared_ptr<IClock> clock = std::make_shared<RealClock>());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    PlayerLoop& Loop() { return _loop; }
    TaskScheduler& Tasks() { return _tasks; }
    // Null unless the clock is a ManualClock.
    ManualClock* Manual() const { return _loop.Manual(); }
    void RunFrame() { _loop.RunFrame(); }
    void RunFrames(int count, double dt) { _loop.RunFrames(count, dt); }

private:
    PlayerLoop _loop;
    TaskScheduler _tasks;
    std::vector<PlayerLoop::SystemId> _systems;
    Runtime* _previous = nullptr;
};

} // namespace Engine
