// The benchmarks' entry point: the benchmark library's own, on this machine's network only.
#include "LocalDiscovery.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    KeepDiscoveryOnThisMachine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
