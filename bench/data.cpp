// The data layer against its parser: the built-in game data at start-up (the registry's bulk load of every
// keyed record, and the whole folder read record by record as the data check does it), and a full profile
// document read and written. Each figure is shown beside nlohmann's own parse or dump of the same bytes,
// measured in turn with ours in every iteration: raw_ms or raw_us, x_raw (ours over raw), and the
// allocations of one run of each (allocs, raw_allocs); for the data load also raw2 (the files read and
// parsed).
#include "data/json/JsonSerializationExtension.h"
#include "data/profile/ProfileData.h"
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"
#include "data/validation/BuiltInData.h"
#include "engine/resources/Resources.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& ResourcesRoot() {
    static const fs::path root = fs::path(VT_SOURCE_DIR) / "resources";
    return root;
}

void UseBuiltInResources() {
    Engine::Resources::SetRoot(ResourcesRoot().string());
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every built-in data file.
const std::vector<fs::path>& DataFilePaths() {
    static const std::vector<fs::path> paths = [] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(ResourcesRoot() / "DataContainers")) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                found.push_back(entry.path());
            }
        }
        return found;
    }();
    return paths;
}

// Their bytes, read once.
const std::vector<std::string>& DataFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> texts;
        for (const fs::path& path : DataFilePaths()) {
            texts.push_back(ReadFile(path));
        }
        return texts;
    }();
    return files;
}

// Ours and the raw side, run in turn in each iteration so that both see the same machine: the framework
// times ours (the raw side runs with its timing paused), and both are timed and their allocations counted
// here as well.
class SideBySide {
public:
    // `alsoRaw`, when given, is a second raw side (raw2_ms, x_raw2).
    explicit SideBySide(std::function<void()> raw, std::function<void()> alsoRaw = {})
        : _raw(std::move(raw)), _alsoRaw(std::move(alsoRaw)) {}

    template <class F> void Ours(F&& call) { Count(call, _ours); }
    void Raw(benchmark::State& state) {
        state.PauseTiming();
        Count(_raw, _rawSide);
        if (_alsoRaw) {
            Count(_alsoRaw, _alsoRawSide);
        }
        state.ResumeTiming();
    }
    // `unit` is "ms" or "us".
    void Report(benchmark::State& state, const std::string& unit) const {
        const double runs = static_cast<double>(state.iterations());
        const double scale = unit == "ms" ? 1e3 : 1e6;
        state.counters["raw_" + unit] = _rawSide.Seconds / runs * scale;
        state.counters["x_raw"] = _ours.Seconds / _rawSide.Seconds;
        if (_alsoRaw) {
            state.counters["raw2_" + unit] = _alsoRawSide.Seconds / runs * scale;
            state.counters["x_raw2"] = _ours.Seconds / _alsoRawSide.Seconds;
        }
        state.counters["allocs"] = static_cast<double>(_ours.Allocations) / runs;
        state.counters["raw_allocs"] = static_cast<double>(_rawSide.Allocations) / runs;
    }

private:
    struct Side {
        double Seconds = 0;
        std::uint64_t Allocations = 0;
    };
    template <class F> static void Count(F& call, Side& side) {
        const std::uint64_t before = Bench::Allocations();
        const Clock::time_point start = Clock::now();
        call();
        side.Seconds += std::chrono::duration<double>(Clock::now() - start).count();
        side.Allocations += Bench::Allocations() - before;
    }

    std::function<void()> _raw;
    std::function<void()> _alsoRaw;
    Side _ours;
    Side _rawSide;
    Side _alsoRawSide;
};

// The raw sides of the data load: nlohmann's parse of the bytes in memory (raw), and of the files read
// anew (raw2), so that the share of reading the 738 files shows.
void RawParseOfEveryDataFile() {
    for (const std::string& text : DataFiles()) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
}

void RawReadAndParseOfEveryDataFile() {
    for (const fs::path& path : DataFilePaths()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        benchmark::DoNotOptimize(nlohmann::json::parse(text.str()));
    }
}

// Files read and parsed anew each time, as on a cold start.
void BM_RegistryBulkLoad(benchmark::State& state) {
    UseBuiltInResources();
    DataFiles();
    SideBySide sides(&RawParseOfEveryDataFile, &RawReadAndParseOfEveryDataFile);
    std::size_t records = 0;
    for (auto _ : state) {
        sides.Ours([&] {
            Engine::Resources::UnloadAll();
            VT::RegistryData::Holder() = VT::RegistryData::DataHolder();
            records = VT::RegistryData::GetDataList<VT::Identified>().size();
        });
        benchmark::DoNotOptimize(records);
        sides.Raw(state);
    }
    sides.Report(state, "ms");
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_RegistryBulkLoad)->Unit(benchmark::kMillisecond);

void BM_LoadEveryDataFile(benchmark::State& state) {
    UseBuiltInResources();
    DataFiles();
    SideBySide sides(&RawParseOfEveryDataFile, &RawReadAndParseOfEveryDataFile);
    std::size_t files = 0;
    for (auto _ : state) {
        sides.Ours([&] {
            Engine::Resources::UnloadAll();
            files = VT::DataValidation::LoadBuiltInData().Records.size();
        });
        benchmark::DoNotOptimize(files);
        sides.Raw(state);
    }
    sides.Report(state, "ms");
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_LoadEveryDataFile)->Unit(benchmark::kMillisecond);

// A profile document with every member filled.
const std::string& ProfileText() {
    static const std::string text = ReadFile(fs::path(VT_SOURCE_DIR) / "bench" / "fixtures" / "Profile.json");
    return text;
}

void BM_ProfileRead(benchmark::State& state) {
    const std::string& text = ProfileText();
    SideBySide sides([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    for (auto _ : state) {
        sides.Ours([&] {
            auto profile = VT::JsonSerializationExtension::Deserialize<VT::DataContainers::ProfileData>(text);
            benchmark::DoNotOptimize(profile);
        });
        sides.Raw(state);
    }
    sides.Report(state, "us");
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ProfileRead)->Unit(benchmark::kMicrosecond);

void BM_ProfileWrite(benchmark::State& state) {
    const auto profile = VT::JsonSerializationExtension::Deserialize<VT::DataContainers::ProfileData>(ProfileText());
    const nlohmann::json parsed = nlohmann::json::parse(ProfileText());
    SideBySide sides([&] { benchmark::DoNotOptimize(parsed.dump(1, '\t')); });
    for (auto _ : state) {
        sides.Ours([&] {
            auto text = VT::JsonSerializationExtension::Serialize(*profile);
            benchmark::DoNotOptimize(text);
        });
        sides.Raw(state);
    }
    sides.Report(state, "us");
}
BENCHMARK(BM_ProfileWrite)->Unit(benchmark::kMicrosecond);

} // namespace
