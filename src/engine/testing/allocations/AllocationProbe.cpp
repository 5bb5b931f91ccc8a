#include "engine/testing/allocations/AllocationProbe.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VT_PROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_PROBE_ASAN 1
#endif
#endif

namespace {

thread_local bool probing = false;
thread_local std::uint64_t probed = 0;

void CountAllocation() {
    if (probing) {
        ++probed;
    }
}

} // namespace

#ifdef VT_PROBE_ASAN
// AddressSanitizer keeps its own operator new; its hook sees every allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, std::size_t) {
    CountAllocation();
}
void OnFree(const volatile void*) {}
void InstallHooks() {
    [[maybe_unused]] static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}
} // namespace
#else
// The other forms of operator new and delete end up in these.
void* operator new(std::size_t size) {
    CountAllocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
namespace {
void InstallHooks() {}
} // namespace
#endif

namespace Engine::Testing {

AllocationProbe::AllocationProbe() {
    InstallHooks();
    probed = 0;
    probing = true;
}

AllocationProbe::~AllocationProbe() {
    probing = false;
}

std::uint64_t AllocationProbe::Count() const {
    return probed;
}

} // namespace Engine::Testing
