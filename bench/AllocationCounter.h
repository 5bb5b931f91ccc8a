#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations the program has made so far (every form of the global operator new). Only in benchmark
// programs that link AllocationCounter.cpp, which replaces the global operator new and delete.
std::uint64_t Allocations();

} // namespace Bench
