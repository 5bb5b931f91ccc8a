#pragma once

#include "engine/time/Clock.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/Time.h"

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

namespace Detail {
class WorldStorage;
}

// One per world: advances frames from an injected clock and keeps the world's Time. Time reads the
// thread's current loop: the loop made last on the thread (a loop alone, in tests of this layer), the loop
// of the world entered, and always the loop whose frame runs. Destroying the current loop makes the one
// before it current again.
class PlayerLoop {
public:
    using SystemId = std::uint32_t;
    // Runs a frame (the argument) inside whatever the owner makes current for it.
    using FrameScope = std::function<void(const std::function<void()>& frame)>;

    explicit PlayerLoop(std::shared_ptr<IClock> clock = std::make_shared<RealClock>());
    ~PlayerLoop();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    static PlayerLoop* Current();
    // Makes the loop (or none) current on this thread and gives the one that was; worlds call it when
    // they are entered and left.
    static PlayerLoop* Exchange(PlayerLoop* loop);

    // Systems of a phase run by ascending order, then in the order added. A system may add or remove
    // systems while it runs; changes take effect from the next phase run.
    SystemId AddSystem(PlayerLoopPhase phase, std::function<void()> system, int order = 0);
    void RemoveSystem(SystemId id);

    // Runs one frame: reads the clock, advances Time, runs every phase.
    void RunFrame();
    // Runs a frame that was due that many seconds ago (one of several owed, run back to back): it reads the clock,
    // for its Time and for Time.realtimeSinceStartup, as it would have at its time.
    void RunFrameLate(double seconds);
    // With a ManualClock: advances it by dt before each of n frames. Refused (logged) for other clocks.
    void RunFrames(int count, double dt);
    // Runs frames of dt until the predicate holds or maxFrames ran; true when it held. ManualClock only.
    bool RunUntil(const std::function<bool()>& predicate, double dt, int maxFrames);

    // Each frame runs inside the scope (a world enters itself there); without one the loop is current
    // for the frame.
    void SetFrameScope(FrameScope scope) { _frameScope = std::move(scope); }
    // The per-world statics of the world that owns the loop; null for a loop alone.
    Detail::WorldStorage* WorldStorage() const { return _worldStorage; }
    void SetWorldStorage(Detail::WorldStorage* storage) { _worldStorage = storage; }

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
        bool Removed = false;
    };
    friend class Time;
    void RunPhase(PlayerLoopPhase phase);
    void RunFrameBody();

    std::shared_ptr<IClock> _clock;
    std::shared_ptr<MainThreadQueue> _mainThread = std::make_shared<MainThreadQueue>();
    // Sorted by phase, order and sequence.
    std::vector<std::shared_ptr<System>> _systems;
    // Systems removed while a phase runs: a snapshot may still point at them, or one may be running.
    std::vector<std::shared_ptr<System>> _retired;
    // The systems of each phase run in progress, by nesting depth (a system may run a frame): buffers
    // reused from frame to frame, so that running a phase allocates nothing.
    std::vector<std::vector<System*>> _snapshots;
    std::size_t _phaseDepth = 0;
    SystemId _nextId = 1;
    std::uint64_t _sequence = 0;
    double _lastRealtime = 0;
    Time::State _time;
    FrameScope _frameScope;
    Detail::WorldStorage* _worldStorage = nullptr;
    PlayerLoop* _previous = nullptr;
};

} // namespace Engine
