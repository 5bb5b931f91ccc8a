// The client's start-up as a player pays it: the headless client's executable against the test backend's, from a
// fresh data directory with consent stored (a returning player) to the main menu, as scripts/startup-demo runs
// them. Per run: the client's own CPU (user + system of all its threads), its peak resident memory, and the TLS
// handshakes and requests the backend saw (each handshake is one connection; the resumed ones sent no certificate).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A process started by Spawn(); the caller has to wait for it to collect its exit status.
struct Child {
    pid_t Pid = -1;
};

// Starts a program with extra environment entries, its standard output and error to the file.
Child Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const fs::path& output) {
    Child child;
    child.Pid = fork();
    if (child.Pid == 0) {
        for (const auto& entry : environment) {
            // putenv keeps the pointer itself, not a copy; the strings stay alive in the child's
            // memory until execv replaces it.
            putenv(const_cast<char*>(entry.c_str()));
        }
        std::FILE* out = std::freopen(output.c_str(), "w", stdout);
        // Standard error shares the reopened stream's descriptor, and so its file offset, so
        // neither output overwrites the other.
        if (out == nullptr || dup2(fileno(stdout), STDERR_FILENO) < 0) {
            // _exit leaves out the exit handlers and buffered output copied from the parent, which
            // would otherwise run or be written twice.
            _exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; 127 tells that apart from the 126 of a failed
        // redirection.
        _exit(127);
    }
    return child;
}

// A file that cannot be opened reads as empty text, which lets RunStartup() poll a log before it
// exists.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The rest of the first whole line that starts with the prefix.
std::optional<std::string> LineAfter(const std::string& text, const std::string& prefix) {
    // Only text up to a newline counts as a line, so a line still being written is passed over.
    // With the prefix "b ", "a\nb 1\nb 2" gives "1".
    for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (text.compare(start, prefix.size(), prefix) == 0) {
            return text.substr(start + prefix.size(), end - start - prefix.size());
        }
    }
    return std::nullopt;
}

// The first two figures come from the kernel's account of the client, the other three from the
// backend's log. The benchmark also uses this type for its totals.
struct RunFigures {
    double CpuSeconds = 0;
    double PeakRssMiB = 0;
    double Handshakes = 0;
    double Resumed = 0;
    double Requests = 0;
};

// Starts the backend, runs the client to its end, stops the backend and only then reads its
// totals. On failure it returns nothing and puts the reason in error.
std::optional<RunFigures> RunStartup(std::string& error) {
    // The process id keeps simultaneous benchmark processes apart; runs within one process share
    // the path, hence the removal before each.
    const fs::path work = fs::temp_directory_path() / ("vt-bench-startup-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    std::random_device entropy;
    char device[40];
    // A random UUID of version 4: the fixed 4 and 8 are its version and variant digits. The masks
    // hold each group to its width, so the 36 characters and the terminator fit in 40 bytes.
    std::snprintf(device, sizeof device, "%08x-%04x-4%03x-8%03x-%08x%04x", entropy(), entropy() & 0xffffu,
                  entropy() & 0xfffu, entropy() & 0xfffu, entropy(), entropy() & 0xffffu);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // client starts. The backend is given the same device id below.
    std::ofstream(work / "data" / "PlayerPrefs.txt")
        << "VoidtidePrefs 1\ni\tPPToSAccepted\t1\ns\tvt_device_unique_identifier\t" << device << "\n";

    const std::string keys = std::string(VT_SOURCE_DIR) + "/tools/testbackend/keys";
    const std::vector<std::string> keyEnvironment = {"VT_STORE_SIGNING_KEY=" + keys + "/stand-in-store.key.pem",
                                                     "VT_STORE_PUBLIC_KEY=" + keys + "/stand-in-store.pub.pem",
                                                     "VT_DISCOVERY_DESTINATION=127.0.0.1"};
    Child backend = Spawn(VT_TESTBACKEND, {"--castore", (work / "CAStore").string(), "--returning-device", device},
                          keyEnvironment, work / "backend.log");
    std::optional<std::string> address;
    // Polls every 20 ms, at most 200 times, so the backend has about four seconds to come up.
    for (int i = 0; i < 200 && !address; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        address = LineAfter(ReadAll(work / "backend.log"), "testbackend: listening on https://");
        // The client is pointed at this store, so an address alone is not enough; it is dropped
        // and looked for again until the path exists.
        if (address && !fs::exists(work / "CAStore")) {
            address.reset();
        }
    }
    std::optional<RunFigures> figures;
    if (!address) {
        error = "the test backend did not say where it listens";
    } else {
        std::vector<std::string> environment = keyEnvironment;
        for (const std::string& entry :
             {"VT_BACKEND_HOST=" + *address, "VT_CONTENT_HOST=" + *address, "VT_GEO_LOCATION_URL=https://" + *address + "/geo",
              "VT_CONNECTIVITY_CHECK_URL=https://" + *address + "/generate_204",
              "VT_ROOT_STORE=" + (work / "CAStore").string(), "VT_DATA_DIR=" + (work / "data").string(),
              std::string("VT_CLIENT_EXIT_AT_MAIN_MENU=1"), std::string("VT_CLIENT_MAIN_MENU_SECONDS=0")}) {
            environment.push_back(entry);
        }
        Child client = Spawn(VT_CLIENT, {}, environment, work / "client.log");
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, so the backend's CPU time stays out of the
        // figures. A signal may interrupt the wait, which is then repeated.
        while (wait4(client.Pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        // Also catches a client killed by a signal and the 126 or 127 of a failed Spawn().
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = "the client did not reach the main menu (see its log in " + (work / "client.log").string() + ")";
        } else {
            RunFigures run;
            // Seconds and microseconds are summed apart: 1.7 s user and 0.6 s system give 1 +
            // 1300000 / 1e6 = 2.3.
            run.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            run.PeakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kibibytes on Linux
            figures = run;
        }
    }
    // Runs whether or not the client succeeded, so that a failed run leaves no backend behind.
    kill(backend.Pid, SIGTERM);
    int backendStatus = 0;
    // The log is read only after the backend has ended, when nothing more can be added to it.
    while (waitpid(backend.Pid, &backendStatus, 0) < 0 && errno == EINTR) {
    }
    if (figures) {
        // "testbackend: TLS handshakes N (resumed M), requests R"
        const std::string log = ReadAll(work / "backend.log");
        unsigned long long all = 0, resumed = 0, requests = 0;
        auto line = LineAfter(log, "testbackend: TLS handshakes ");
        // All three numbers must be read: "12 (resumed 9), requests 30" gives 12, 9 and 30, and a
        // line cut short fails the run.
        if (line && std::sscanf(line->c_str(), "%llu (resumed %llu), requests %llu", &all, &resumed, &requests) == 3) {
            figures->Handshakes = static_cast<double>(all);
            figures->Resumed = static_cast<double>(resumed);
            figures->Requests = static_cast<double>(requests);
        } else {
            error = "the test backend did not print its handshakes";
            figures.reset();
        }
    }
    // A failed run keeps its directory, because the error may send the reader to a log in it.
    if (figures) {
        fs::remove_all(work);
    }
    return figures;
}

void BM_ClientStartupToMainMenu(benchmark::State& state) {
    RunFigures total;
    std::int64_t runs = 0;
    for (auto _ : state) {
        std::string error;
        auto figures = RunStartup(error);
        if (!figures) {
            // Returning here also skips the averages below, so they never divide by zero runs.
            state.SkipWithError(error.c_str());
            return;
        }
        total.CpuSeconds += figures->CpuSeconds;
        // The peak is the highest of the runs, not a sum, and is therefore reported below without
        // dividing by n.
        total.PeakRssMiB = std::max(total.PeakRssMiB, figures->PeakRssMiB);
        total.Handshakes += figures->Handshakes;
        total.Resumed += figures->Resumed;
        total.Requests += figures->Requests;
        ++runs;
    }
    const double n = static_cast<double>(runs);
    state.counters["client_cpu_ms"] = benchmark::Counter(1000.0 * total.CpuSeconds / n);
    state.counters["client_peak_rss_mib"] = benchmark::Counter(total.PeakRssMiB);
    state.counters["tls_handshakes"] = benchmark::Counter(total.Handshakes / n);
    state.counters["tls_resumed"] = benchmark::Counter(total.Resumed / n);
    state.counters["requests"] = benchmark::Counter(total.Requests / n);
}
// Each run is a whole start-up of a few seconds: a fixed few runs, timed on the wall clock.
BENCHMARK(BM_ClientStartupToMainMenu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
