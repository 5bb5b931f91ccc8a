// Bots-only matches on the dedicated server: how many whole ten-bot matches (from the session's creation to
// its end, the zone closing within the fight) the server simulates per second of CPU time, and the server's
// time per tick of a running ten-bot fight.
#include "testing/match/bots/BotMatch.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using VT::BotMatchTest::BotMatch;

constexpr int Places = 10;
// The zone's stages fall every 2 s, as in the end-to-end test, so that a match is about a minute of play.
constexpr float RingStageSeconds = 2;
constexpr int MaxFrames = 60 * 60 * 10;

void BM_BotMatchesPerCoreSecond(benchmark::State& state) {
    int seed = 1;
    int frames = 0;
    for (auto _ : state) {
        auto match = std::make_unique<BotMatch>();
        const bool begun = match->Begin({.Places = Places, .Seed = seed++, .RingStageSeconds = RingStageSeconds});
        if (!begun || !match->RunToEnd(MaxFrames)) {
            state.SkipWithError("the bot match did not end");
            break;
        }
        frames += match->Result().Frames;
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
    state.counters["matches_per_core_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_match"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotMatchesPerCoreSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

// One server frame of the fight; a match that ends is replaced by a fresh one outside the timing.
void BM_BotMatchServerTick(benchmark::State& state) {
    int seed = 1;
    std::unique_ptr<BotMatch> match;
    for (auto _ : state) {
        if (!match || match->HasEnded()) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<BotMatch>();
            if (!match->Begin({.Places = Places, .Seed = seed++, .RingStageSeconds = RingStageSeconds})) {
                state.SkipWithError("the bot match did not begin");
                break;
            }
            state.ResumeTiming();
        }
        match->Run(1);
    }
}
BENCHMARK(BM_BotMatchServerTick)->Unit(benchmark::kMicrosecond);

} // namespace
