// The built-in game data at start-up: the registry's bulk load of every keyed record, and the whole
// folder read record by record as the data check does it.
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"
#include "data/validation/BuiltInData.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void UseBuiltInResources() {
    Engine::Resources::SetRoot((std::filesystem::path(VT_SOURCE_DIR) / "resources").string());
}

// Files read and parsed anew each time, as on a cold start.
void BM_RegistryBulkLoad(benchmark::State& state) {
    UseBuiltInResources();
    std::size_t records = 0;
    for (auto _ : state) {
        Engine::Resources::UnloadAll();
        VT::RegistryData::Holder() = VT::RegistryData::DataHolder();
        records = VT::RegistryData::GetDataList<VT::Identified>().size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_RegistryBulkLoad)->Unit(benchmark::kMillisecond);

void BM_LoadEveryDataFile(benchmark::State& state) {
    UseBuiltInResources();
    std::size_t files = 0;
    for (auto _ : state) {
        Engine::Resources::UnloadAll();
        files = VT::DataValidation::LoadBuiltInData().Records.size();
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_LoadEveryDataFile)->Unit(benchmark::kMillisecond);

} // namespace
