// One log line through the secret masking with a few and with many secrets known (a long session adds a
// token on every refresh): the cost per line should barely grow with the number of secrets.
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void LineWithSecrets(benchmark::State& state) {
    Engine::Log::ClearRedactors();
    for (int i = 0; i < state.range(0); ++i) {
        Engine::Log::AddSecret("session-token-" + std::to_string(i) + "-abcdef");
    }
    const std::string line = "GET https://backend.test/profile/v1/me?token=session-token-7-abcdef answered 200 in "
                             "41 ms with a body of 1532 bytes";
    for (auto _ : state) {
        std::string message = line;
        Engine::Log::RedactSecrets(message);
        benchmark::DoNotOptimize(message);
    }
    Engine::Log::ClearRedactors();
}
BENCHMARK(LineWithSecrets)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace
