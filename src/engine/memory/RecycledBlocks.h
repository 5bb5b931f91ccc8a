#pragma once

#include <cstddef>

namespace Engine {

// Heap blocks that are used and given back many times a frame (coroutine frames, the physics library's contact
// caches and broadphase nodes), kept for reuse instead of going back to malloc: once a frame's mix of sizes has been
// seen, it allocates nothing. Sizes are rounded up to powers of two up to LargestKept; larger blocks go to malloc
// directly. A size that runs out of kept blocks is refilled with a batch of them from one allocation, as many as it
// has made so far (up to 64 KiB), so a count in use that still climbs rarely reaches malloc. Each thread keeps its
// own released blocks, up to KeptBytesPerThread, and gives them back when it ends; a block may be released on another
// thread than the one that allocated it, and a batch's memory goes back once all its blocks have.
class RecycledBlocks {
public:
    static constexpr std::size_t LargestKept = 64 * 1024;
    static constexpr std::size_t KeptBytesPerThread = 16 * 1024 * 1024;

    // 16-byte aligned; throws std::bad_alloc when the heap is exhausted.
    static void* Allocate(std::size_t size);
    // A block from Allocate, or null.
    static void Release(void* block) noexcept;
};

// A standard allocator over the kept blocks, for the objects made and dropped as often (std::allocate_shared).
template <class T> struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U> RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(RecycledBlocks::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { RecycledBlocks::Release(block); }
    template <class U> bool operator==(const RecycledAllocator<U>&) const noexcept { return true; }
};

} // namespace Engine
