// One frame of the engine's heart: 1,000 behaviours with Update and 100 tasks waiting a frame at a time.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace
