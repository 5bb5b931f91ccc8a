#pragma once

#include <cstdint>

namespace Engine::Testing {

// Counts the heap allocations this thread makes while it lives: operator new's, and under AddressSanitizer
// every malloc as well. Probes do not nest.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
    std::uint64_t Count() const;
};

} // namespace Engine::Testing
