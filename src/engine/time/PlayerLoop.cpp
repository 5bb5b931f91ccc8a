/*
 * Advances time and then runs the phases over one sorted list of systems, so that a system reads
 * the values of its own frame. RunFrames and RunUntil step a manual clock and call RunFrame, which
 * makes the loop current, itself or through the frame scope, before RunFrameBody does the work.
 * The current loop is a thread-local pointer that Time reads too. Phase runs may nest: the depth
 * counter picks a snapshot buffer per level and decides when removed systems are freed.
 */
#include "engine/time/PlayerLoop.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {
namespace {
thread_local PlayerLoop* t_current = nullptr;
// Absorbs rounding in the summed times: without it a step due exactly at the frame's time could
// slip to the next frame.
constexpr double FixedStepEpsilon = 1e-9;
} // namespace

PlayerLoop::PlayerLoop(std::shared_ptr<IClock> clock) : _clock(std::move(clock)) {
    if (!_clock) {
        _clock = std::make_shared<RealClock>();
    }
    _previous = t_current;
    t_current = this;
    _time.clock = _clock.get();
    _time.startRealtime = _clock->Now();
    _lastRealtime = _time.startRealtime;
}

PlayerLoop::~PlayerLoop() {
    if (t_current == this) {
        t_current = _previous;
    }
}

PlayerLoop* PlayerLoop::Current() {
    return t_current;
}

PlayerLoop* PlayerLoop::Exchange(PlayerLoop* loop) {
    PlayerLoop* previous = t_current;
    t_current = loop;
    return previous;
}

PlayerLoop::SystemId PlayerLoop::AddSystem(PlayerLoopPhase phase, std::function<void()> system, int order) {
    SystemId id = _nextId++;
    auto s = std::make_shared<System>(System{id, phase, order, _sequence++, std::move(system)});
    // Sequence grows with each call, so a system goes behind those of equal phase and order: added
    // with orders 0, 0, -1, the third runs first, then the other two as added.
    auto pos = std::upper_bound(_systems.begin(), _systems.end(), s, [](const auto& a, const auto& b) {
        if (a->Phase != b->Phase) {
            return a->Phase < b->Phase;
        }
        if (a->Order != b->Order) {
            return a->Order < b->Order;
        }
        return a->Sequence < b->Sequence;
    });
    _systems.insert(pos, std::move(s));
    return id;
}

void PlayerLoop::RemoveSystem(SystemId id) {
    auto it = std::find_if(_systems.begin(), _systems.end(), [id](const auto& s) { return s->Id == id; });
    if (it != _systems.end()) {
        (*it)->Removed = true;
        if (_phaseDepth > 0) {
            // A phase run may hold it, or be running it: it lives until the outermost run ends.
            _retired.push_back(std::move(*it));
        }
        // Outside a phase run this slot is the only owner, so the system is freed here.
        _systems.erase(it);
    }
}

void PlayerLoop::RunPhase(PlayerLoopPhase phase) {
    // A snapshot: systems may add or remove systems while the phase runs. A system removed earlier in
    // this phase run is skipped; the removal keeps it alive until the outermost run ends.
    // A nested run may grow _snapshots, moving the buffers (not their items): reached by level each time.
    const std::size_t level = _phaseDepth;
    if (_snapshots.size() <= level) {
        _snapshots.resize(level + 1);
    }
    // The systems are sorted by phase first: the phase's own lie together.
    auto first = std::lower_bound(_systems.begin(), _systems.end(), phase,
                                  [](const auto& s, PlayerLoopPhase p) { return s->Phase < p; });
    for (auto it = first; it != _systems.end() && (*it)->Phase == phase; ++it) {
        _snapshots[level].push_back(it->get());
    }
    // A destructor, so that an exception from a system also restores the depth; left raised, it
    // would make later removals pile up in _retired.
    struct Depth {
        PlayerLoop& loop;
        std::size_t level;
        ~Depth() {
            loop._snapshots[level].clear(); // keeps the capacity
            loop._phaseDepth = level;
            if (level == 0) {
                loop._retired.clear();
            }
        }
    } depth{*this, level};
    _phaseDepth = level + 1;
    for (std::size_t i = 0; i < _snapshots[level].size(); ++i) {
        System* system = _snapshots[level][i];
        if (!system->Removed && system->Run) {
            system->Run();
        }
    }
}

void PlayerLoop::RunFrame() {
    // The scope decides what is current during the frame, so the exchange below is skipped.
    if (_frameScope) {
        _frameScope([this] { RunFrameBody(); });
        return;
    }
    struct Entered {
        PlayerLoop* previous;
        ~Entered() { t_current = previous; }
    } entered{Exchange(this)};
    RunFrameBody();
}

void PlayerLoop::RunFrameLate(double seconds) {
    // Resets the lag even when the frame throws; otherwise later frames would go on reading the
    // clock late.
    struct Lag {
        double& lag;
        ~Lag() { lag = 0; }
    } lag{_time.lag};
    lag.lag = std::max(0.0, seconds);
    RunFrame();
}

void PlayerLoop::RunFrameBody() {
    Time::State& t = _time;
    double now = _clock->Now() - t.lag;
    // A reading earlier than the last frame's gives a delta of 0, not a negative one. With the
    // clock at 10.0 and a lag of 0.04, now is 9.96; a next frame at 9.98 gets 0.02.
    double unscaled = std::max(0.0, now - _lastRealtime);
    _lastRealtime = now;

    t.frameCount += 1;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    // The cap comes before the scale: a 5 s hitch with a maximum of 1/3 and a scale of 0.5 gives
    // 1/6.
    t.deltaTime = std::min(unscaled, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    RunPhase(PlayerLoopPhase::Input);
    // Catches up with scaled time: from zero, a time of 0.05 with steps of 0.02 runs two steps, at
    // 0.02 and 0.04, and the remaining 0.01 counts towards the next frame.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + FixedStepEpsilon) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunPhase(PlayerLoopPhase::FixedUpdate);
        t.inFixedStep = false;
    }
    RunPhase(PlayerLoopPhase::Update);
    RunPhase(PlayerLoopPhase::TaskResume);
    RunPhase(PlayerLoopPhase::LateUpdate);
    RunPhase(PlayerLoopPhase::EndOfFrame);
    // Last, so that work posted by this frame's own systems still runs in this frame.
    _mainThread->Drain();
}

void PlayerLoop::RunFrames(int count, double dt) {
    ManualClock* manual = Manual();
    if (!manual) {
        Log::Error("PlayerLoop.RunFrames needs a manual clock");
        return;
    }
    for (int i = 0; i < count; ++i) {
        manual->Advance(dt);
        RunFrame();
    }
}

bool PlayerLoop::RunUntil(const std::function<bool()>& predicate, double dt, int maxFrames) {
    ManualClock* manual = Manual();
    if (!manual) {
        Log::Error("PlayerLoop.RunUntil needs a manual clock");
        return false;
    }
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        manual->Advance(dt);
        RunFrame();
    }
    // Judges the last frame too: the loop tests only before each frame, so a predicate that
    // already holds runs none.
    return predicate();
}

} // namespace Engine
