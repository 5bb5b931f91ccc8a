#include "engine/core/Runtime.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <climits>
#include <functional>
#include <utility>

namespace Engine {
namespace {
Runtime* g_current = nullptr;
} // namespace

Runtime::Runtime(std::shared_ptr<IClock> clock) : _loop(std::move(clock)), _tasks(_loop) {
    if (g_current) {
        Log::Error("Runtime: another Runtime is running; objects and scenes are shared, and ending either ends them");
    }
    _previous = g_current;
    g_current = this;
    Detail::World& world = Detail::World::Get();
    auto add = [this](PlayerLoopPhase phase, std::function<void()> system, int order) {
        _systems.push_back(_loop.AddSystem(phase, std::move(system), order));
    };
    // Scene loads asked for between frames happen before anything else of the next frame.
    add(
        PlayerLoopPhase::Input, [&world] { world.RunFrameStartLoads(); }, INT_MIN);
    add(
        PlayerLoopPhase::FixedUpdate, [&world] { world.RunFixedUpdate(); }, BehaviourOrder);
    add(
        PlayerLoopPhase::Update, [&world] { world.RunUpdate(); }, BehaviourOrder);
    add(
        PlayerLoopPhase::Update, [&world] { world.RunInvokes(); }, InvokeOrder);
    add(
        PlayerLoopPhase::LateUpdate, [&world] { world.RunLateUpdate(); }, BehaviourOrder);
    add(
        PlayerLoopPhase::EndOfFrame, [&world] { world.RunEndOfFrame(); }, 0);
    // Memory of destroyed objects goes last, after every other end-of-frame system has run.
    add(
        PlayerLoopPhase::EndOfFrame, [&world] { world.FlushGraveyard(); }, INT_MAX);
}

Runtime::~Runtime() {
    // Objects first, while the scheduler can still stop their tasks.
    Detail::World::Get().Shutdown();
    for (PlayerLoop::SystemId id : _systems) {
        _loop.RemoveSystem(id);
    }
    if (g_current == this) {
        g_current = _previous;
    }
}

Runtime* Runtime::Current() {
    return g_current;
}

} // namespace Engine
