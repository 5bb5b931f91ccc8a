#pragma once

#include "engine/time/Clock.h"
#include "engine/time/MainThreadQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// The phases of one frame, in order. FixedUpdate runs zero or more times per frame, once per fixed step
// due; the others once. Engine layers add their systems to phases: core runs Start/Update/LateUpdate
// and end-of-frame destruction, tasks resume waiting tasks, physics steps in FixedUpdate.
enum class PlayerLoopPhase : std::uint8_t {
    Input = 0,
    FixedUpdate = 1,
    Update = 2,
    TaskResume = 3,
    LateUpdate = 4,
    EndOfFrame = 5,
};

// One per process: advances frames from an injected clock. Creating one makes it current (Time reads it);
// destroying it clears Time.
class PlayerLoop {
public:
    using SystemId = std::uint32_t;

    explicit PlayerLoop(std::shared_ptr<IClock> clock = std::make_shared<RealClock>());
    ~PlayerLoop();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    static PlayerLoop* Current();

    // Systems of a phase run by ascending order, then in the order added. A system may add or remove
    // systems while it runs; changes take effect from the next phase run.
    SystemId AddSystem(PlayerLoopPhase phase, std::function<void()> system, int order = 0);
    void RemoveSystem(SystemId id);

    // Runs one frame: reads the clock, advances Time, runs every phase.
    void RunFrame();
    // With a ManualClock: advances it by dt before each of n frames. Refused (logged) for other clocks.
    void RunFrames(int count, double dt);
    // Runs frames of dt until the predicate holds or maxFrames ran; true when it held. ManualClock only.
    bool RunUntil(const std::function<bool()>& predicate, double dt, int maxFrames);

    const std::shared_ptr<MainThreadQueue>& MainThread() const { return _mainThread; }
    IClock& Clock() const { return *_clock; }
    ManualClock* Manual() const { return dynamic_cast<ManualClock*>(_clock.get()); }

private:
    struct System {
        SystemId Id;
        PlayerLoopPhase Phase;
        int Order;
        std::uint64_t Sequence;
        std::function<void()> Run;
    };
    void RunPhase(PlayerLoopPhase phase);

    std::shared_ptr<IClock> _clock;
    std::shared_ptr<MainThreadQueue> _mainThread = std::make_shared<MainThreadQueue>();
    std::vector<System> _systems;
    SystemId _nextId = 1;
    std::uint64_t _sequence = 0;
    double _lastRealtime = 0;
    PlayerLoop* _previous = nullptr;
};

} // namespace Engine
