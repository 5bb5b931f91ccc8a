// One frame of the engine's heart: 1,000 behaviours with Update and 100 tasks waiting a frame at a time;
// the allocations of an idle frame; the invoke pass with many invokes due; destroying many siblings one by
// one, first to last and last to first (each should cost the same however many there are).
#include "AllocationCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace Engine {

class Pulser : public MonoBehaviour {
    VT_REFLECTABLE(Pulser);

public:
    int pulses = 0;
    int updates = 0;
    void PulseTheShieldGenerator() { ++pulses; } // longer than a short string's inline buffer

protected:
    void Update() override { ++updates; }
};

VT_DESCRIBE(Pulser) {
    VT_METHOD(PulseTheShieldGenerator);
}

} // namespace Engine

namespace {

class Spinner final : public Engine::MonoBehaviour {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

Engine::Task<> Ticker(int& counter) {
    for (;;) {
        ++counter;
        co_await Engine::NextFrame();
    }
}

void BM_Frame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int tasks = static_cast<int>(state.range(1));
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime(clock);
    for (int i = 0; i < behaviours; ++i) {
        Engine::GameObject::Create("spinner").AddComponent<Spinner>();
    }
    int counter = 0;
    for (int i = 0; i < tasks; ++i) {
        runtime.Tasks().Start(Ticker(counter));
    }
    runtime.RunFrames(2, 0.016); // Awake/Start out of the way
    for (auto _ : state) {
        runtime.RunFrames(1, 0.016);
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * (behaviours + tasks));
}

BENCHMARK(BM_Frame)->Args({1000, 100})->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

Engine::Task<> Waiter(double seconds) {
    for (;;) {
        co_await Engine::WaitForSeconds(static_cast<float>(seconds));
    }
}

// A frame in which nothing is created or destroyed: 100 behaviours with Update, tasks waiting on the next
// frame and on time, a few repeating invokes falling due. Reports allocations per frame.
void BM_IdleFrameAllocations(benchmark::State& state) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime(clock);
    std::vector<Engine::Pulser*> pulsers;
    for (int i = 0; i < 100; ++i) {
        pulsers.push_back(Engine::GameObject::Create("pulser").AddComponent<Engine::Pulser>());
    }
    int counter = 0;
    for (int i = 0; i < 10; ++i) {
        runtime.Tasks().Start(Ticker(counter));
        runtime.Tasks().Start(Waiter(0.05 * (i + 1)));
    }
    for (int i = 0; i < 4; ++i) {
        pulsers[static_cast<std::size_t>(i)]->InvokeRepeating("PulseTheShieldGenerator", 0.0F, 0.016F * (i + 1));
    }
    runtime.RunFrames(2, 0.016); // Awake/Start out of the way
    const std::uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        runtime.RunFrames(1, 0.016);
    }
    const std::uint64_t allocations = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    benchmark::DoNotOptimize(counter);
}

BENCHMARK(BM_IdleFrameAllocations)->Unit(benchmark::kMicrosecond);

// The invoke pass with n repeating invokes (one per behaviour) all due every frame; the frame's other
// passes are cheap next to it.
void BM_RunInvokes(benchmark::State& state) {
    const int invokes = static_cast<int>(state.range(0));
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime(clock);
    for (int i = 0; i < invokes; ++i) {
        Engine::GameObject::Create("pulser").AddComponent<Engine::Pulser>()->InvokeRepeating("PulseTheShieldGenerator",
                                                                                             0.0F, 0.01F);
    }
    runtime.RunFrames(2, 0.016);
    for (auto _ : state) {
        runtime.RunFrames(1, 0.016);
    }
    state.SetItemsProcessed(state.iterations() * invokes);
}

BENCHMARK(BM_RunInvokes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

void BM_DestroySiblings(benchmark::State& state) {
    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    const auto count = static_cast<int>(state.range(0));
    const bool lastFirst = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::GameObject& parent = Engine::GameObject::Create("Parent");
        std::vector<Engine::GameObject*> children;
        for (int i = 0; i < count; ++i) {
            Engine::GameObject& child = Engine::GameObject::Create("Child");
            child.transform().SetParent(&parent.transform());
            children.push_back(&child);
        }
        if (lastFirst) {
            std::reverse(children.begin(), children.end());
        }
        state.ResumeTiming();
        for (Engine::GameObject* child : children) {
            Engine::Object::DestroyImmediate(child);
        }
        state.PauseTiming();
        Engine::Object::DestroyImmediate(&parent);
        runtime.RunFrames(1, 0.016); // the graveyard is emptied at the frame's end
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroySiblings)->Args({1000, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

} // namespace
