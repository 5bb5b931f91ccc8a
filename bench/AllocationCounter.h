#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations the program has made so far: every call of malloc and its kin (operator new's among them, and
// those of the C libraries). Only in benchmark programs that link AllocationCounter.cpp, which replaces them.
std::uint64_t Allocations();

} // namespace Bench
