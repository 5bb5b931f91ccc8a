// The data layer against its parser: the built-in game data at start-up (the registry's bulk load of every
// keyed record, and the whole folder read record by record as the data check does it), and a full profile
// document read and written. Each figure is shown beside nlohmann's own parse or dump of the same bytes,
// measured in the same run: raw_ms or raw_us, x_raw (ours over raw), and the allocations of one run of
// each (allocs, raw_allocs).
#include "data/json/JsonSerializationExtension.h"
#include "data/profile/ProfileData.h"
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"
#include "data/validation/BuiltInData.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::uint64_t> allocations{0};

} // namespace

// Every allocation of the program is counted. The deletes stay out of line: inlined, GCC pairs their free
// with the new it sees and warns.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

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

// The bytes of every built-in data file, read once.
const std::vector<std::string>& DataFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> texts;
        for (const auto& entry : fs::recursive_directory_iterator(ResourcesRoot() / "DataContainers")) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                texts.push_back(ReadFile(entry.path()));
            }
        }
        return texts;
    }();
    return files;
}

// The raw side of a figure: the mean time of one call (over at least a fifth of a second of calls) and
// the allocations of one call.
struct Raw {
    double Seconds = 0;
    double Allocations = 0;
};

template <class F> Raw Measure(F&& call) {
    const std::uint64_t before = allocations.load();
    call();
    Raw raw;
    raw.Allocations = static_cast<double>(allocations.load() - before);
    std::size_t runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    while (elapsed < std::chrono::milliseconds(200) || runs < 5) {
        call();
        ++runs;
        elapsed = Clock::now() - start;
    }
    raw.Seconds = std::chrono::duration<double>(elapsed).count() / static_cast<double>(runs);
    return raw;
}

// Times the benchmark's loop itself, so that ours and raw can be set side by side.
class SideBySide {
public:
    explicit SideBySide(Raw raw) : _raw(raw) {}

    void Start() {
        _allocations = allocations.load();
        _start = Clock::now();
    }
    // `unit` is 1e3 for milliseconds, 1e6 for microseconds.
    void Report(benchmark::State& state, const char* rawName, double unit) const {
        const double runs = static_cast<double>(state.iterations());
        const double ours = std::chrono::duration<double>(Clock::now() - _start).count() / runs;
        state.counters[rawName] = _raw.Seconds * unit;
        state.counters["x_raw"] = ours / _raw.Seconds;
        state.counters["allocs"] = static_cast<double>(allocations.load() - _allocations) / runs;
        state.counters["raw_allocs"] = _raw.Allocations;
    }

private:
    Raw _raw;
    std::uint64_t _allocations = 0;
    Clock::time_point _start;
};

Raw RawParseOfEveryDataFile() {
    static const Raw raw = Measure([] {
        for (const std::string& text : DataFiles()) {
            benchmark::DoNotOptimize(nlohmann::json::parse(text));
        }
    });
    return raw;
}

// Files read and parsed anew each time, as on a cold start.
void BM_RegistryBulkLoad(benchmark::State& state) {
    UseBuiltInResources();
    SideBySide sides(RawParseOfEveryDataFile());
    std::size_t records = 0;
    sides.Start();
    for (auto _ : state) {
        Engine::Resources::UnloadAll();
        VT::RegistryData::Holder() = VT::RegistryData::DataHolder();
        records = VT::RegistryData::GetDataList<VT::Identified>().size();
        benchmark::DoNotOptimize(records);
    }
    sides.Report(state, "raw_ms", 1e3);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_RegistryBulkLoad)->Unit(benchmark::kMillisecond);

void BM_LoadEveryDataFile(benchmark::State& state) {
    UseBuiltInResources();
    SideBySide sides(RawParseOfEveryDataFile());
    std::size_t files = 0;
    sides.Start();
    for (auto _ : state) {
        Engine::Resources::UnloadAll();
        files = VT::DataValidation::LoadBuiltInData().Records.size();
        benchmark::DoNotOptimize(files);
    }
    sides.Report(state, "raw_ms", 1e3);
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
    static const Raw raw = Measure([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    SideBySide sides(raw);
    sides.Start();
    for (auto _ : state) {
        auto profile = VT::JsonSerializationExtension::Deserialize<VT::DataContainers::ProfileData>(text);
        benchmark::DoNotOptimize(profile);
    }
    sides.Report(state, "raw_us", 1e6);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ProfileRead)->Unit(benchmark::kMicrosecond);

void BM_ProfileWrite(benchmark::State& state) {
    const auto profile = VT::JsonSerializationExtension::Deserialize<VT::DataContainers::ProfileData>(ProfileText());
    static const Raw raw = [] {
        const nlohmann::json parsed = nlohmann::json::parse(ProfileText());
        return Measure([&] { benchmark::DoNotOptimize(parsed.dump(1, '\t')); });
    }();
    SideBySide sides(raw);
    sides.Start();
    for (auto _ : state) {
        auto text = VT::JsonSerializationExtension::Serialize(*profile);
        benchmark::DoNotOptimize(text);
    }
    sides.Report(state, "raw_us", 1e6);
}
BENCHMARK(BM_ProfileWrite)->Unit(benchmark::kMicrosecond);

} // namespace
