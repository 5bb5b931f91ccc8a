// Bots-only matches on the battle scene of the dedicated server, each room filled with bots as the scene data
// sizes it (the free-for-all's six): how many whole matches (from the session's creation to its end, the zone
// closing within the fight) the server simulates per second of CPU time, and the server's CPU time per tick
// of a running fight with its ticks per second of match time; their product's inverse is how many real-time
// matches of that room one core hosts, and times the room, how many real-time players (a tenth of that, the
// ten-player matches).
#include "testing/match/bots/BotMatch.h"
#include "app/DedicatedServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using VT::BotMatchTest::BotMatch;

// The zone's stages fall every 2 s, as in the end-to-end test, so that a match is about a minute of play.
constexpr float RingStageSeconds = 2;
constexpr int MaxFrames = 60 * 60 * 10;

void BM_BotMatchesPerCoreSecond(benchmark::State& state) {
    int seed = 1;
    int frames = 0;
    for (auto _ : state) {
        auto match = std::make_unique<BotMatch>();
        const bool begun = match->Begin({.Seed = seed++, .RingStageSeconds = RingStageSeconds});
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

// One server tick of the fight; a match that ends is replaced by a fresh one outside the timing. The server's
// own thread CPU time per tick is counted apart from the harness around it.
void BM_BotMatchServerTick(benchmark::State& state) {
    int seed = 1;
    std::unique_ptr<BotMatch> match;
    std::chrono::nanoseconds serverTime{0};
    std::chrono::nanoseconds before{0};
    long ticks = 0;
    int places = 0;
    for (auto _ : state) {
        if (!match || match->HasEnded()) {
            state.PauseTiming();
            if (match) {
                serverTime += match->ServerPeer()->FrameTime - before;
            }
            match.reset();
            match = std::make_unique<BotMatch>();
            if (!match->Begin({.Seed = seed++, .RingStageSeconds = RingStageSeconds})) {
                state.SkipWithError("the bot match did not begin");
                break;
            }
            before = match->ServerPeer()->FrameTime;
            places = match->Places();
            state.ResumeTiming();
        }
        match->Run(1);
        ++ticks;
    }
    if (match) {
        serverTime += match->ServerPeer()->FrameTime - before;
    }
    const double microsecondsPerTick =
        ticks > 0 ? std::chrono::duration<double, std::micro>(serverTime).count() / static_cast<double>(ticks) : 0;
    const double ticksPerSecond = VT::DedicatedServer::FrameRate;
    state.counters["server_us_per_tick"] = microsecondsPerTick;
    state.counters["ticks_per_match_second"] = ticksPerSecond;
    const double matchesPerCore = microsecondsPerTick > 0 ? 1e6 / (microsecondsPerTick * ticksPerSecond) : 0;
    state.counters["places_per_match"] = places;
    state.counters["realtime_matches_per_core"] = matchesPerCore;
    state.counters["realtime_players_per_core"] = matchesPerCore * places;
}
BENCHMARK(BM_BotMatchServerTick)->Unit(benchmark::kMicrosecond);

} // namespace
