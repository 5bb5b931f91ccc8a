#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations the program has made so far: every call of malloc and its kin (operator new's among them, and
// those of the C libraries). Only in benchmark programs that link AllocationCounter.cpp, which replaces them.
std::uint64_t Allocations();
// Those the calling thread has made so far: a frame's own, with no other thread's that fell in its window.
std::uint64_t ThreadAllocations();

} // namespace Bench
