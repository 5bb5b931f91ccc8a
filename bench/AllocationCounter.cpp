// The C allocation functions of a benchmark program, replaced by ones that count each allocation and hand it to
// glibc's own. Counting under operator new alone would miss the libraries that allocate with malloc (the physics
// library, the transport's), so the count is taken here; libstdc++'s operator new ends in these as well.
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
void __libc_free(void* p) noexcept;
}

namespace {

std::atomic<std::uint64_t> allocations{0};
// Constant-initialised and in the program itself, so it sits in the static TLS block: reading it never
// allocates, even while a thread is being set up.
thread_local std::uint64_t threadAllocations = 0;

void Count() noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

} // namespace

namespace Bench {

std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t ThreadAllocations() {
    return threadAllocations;
}

} // namespace Bench

extern "C" {

void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}

// A resize is an allocation: it may move the block.
void* realloc(void* p, std::size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    Count();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    Count();
    return __libc_pvalloc(size);
}

void free(void* p) noexcept {
    __libc_free(p);
}

} // extern "C"
