#include "engine/memory/RecycledBlocks.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace Engine {
namespace {

// The block's size class sits in front of it, in a header that keeps the block 16-byte aligned.
constexpr std::size_t HeaderBytes = 16;
constexpr std::size_t SmallestBlock = 32; // header included
constexpr std::uint32_t ClassCount = 13;  // 32 B .. 128 KiB
constexpr std::uint32_t Direct = 0xFFFFFFFFU;

struct Header {
    std::uint32_t sizeClass;
};
static_assert(sizeof(Header) <= HeaderBytes);

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t BlockBytes(std::uint32_t sizeClass) {
    return SmallestBlock << sizeClass;
}
static_assert(BlockBytes(ClassCount - 1) >= RecycledBlocks::LargestKept + HeaderBytes);

std::uint32_t ClassOf(std::size_t size) {
    if (size > RecycledBlocks::LargestKept) {
        return Direct;
    }
    const std::size_t needed = size + HeaderBytes;
    for (std::uint32_t sizeClass = 0; sizeClass < ClassCount; ++sizeClass) {
        if (needed <= BlockBytes(sizeClass)) {
            return sizeClass;
        }
    }
    return Direct;
}

struct Cache {
    FreeBlock* heads[ClassCount] = {};
    std::size_t keptBytes = 0;
    ~Cache();
};

// Trivially destructible, so it still reads true for the frees that come after the cache's destructor in the
// thread's exit.
thread_local bool t_cacheGone = false;
thread_local Cache t_cache;

Cache::~Cache() {
    t_cacheGone = true;
    for (FreeBlock*& head : heads) {
        while (head != nullptr) {
            FreeBlock* next = head->next;
            std::free(reinterpret_cast<char*>(head) - HeaderBytes);
            head = next;
        }
    }
    keptBytes = 0;
}

Cache* ThreadCache() {
    return t_cacheGone ? nullptr : &t_cache;
}

} // namespace

void* RecycledBlocks::Allocate(std::size_t size) {
    const std::uint32_t sizeClass = ClassOf(size);
    if (sizeClass != Direct) {
        if (Cache* cache = ThreadCache(); cache != nullptr && cache->heads[sizeClass] != nullptr) {
            FreeBlock* block = cache->heads[sizeClass];
            cache->heads[sizeClass] = block->next;
            cache->keptBytes -= BlockBytes(sizeClass);
            ASAN_UNPOISON_MEMORY_REGION(block, BlockBytes(sizeClass) - HeaderBytes);
            return block;
        }
    }
    void* raw = std::malloc(sizeClass == Direct ? size + HeaderBytes : BlockBytes(sizeClass));
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    static_cast<Header*>(raw)->sizeClass = sizeClass;
    return static_cast<char*>(raw) + HeaderBytes;
}

void RecycledBlocks::Release(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    char* raw = static_cast<char*>(block) - HeaderBytes;
    const std::uint32_t sizeClass = reinterpret_cast<Header*>(raw)->sizeClass;
    Cache* cache = sizeClass == Direct ? nullptr : ThreadCache();
    if (cache == nullptr || cache->keptBytes + BlockBytes(sizeClass) > KeptBytesPerThread) {
        std::free(raw);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = cache->heads[sizeClass];
    cache->heads[sizeClass] = freed;
    cache->keptBytes += BlockBytes(sizeClass);
    // A kept block is still out of bounds to AddressSanitizer, as a freed one would be: a use after release
    // is reported until the block is handed out again. The link to the next kept block stays readable.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock),
                              BlockBytes(sizeClass) - HeaderBytes - sizeof(FreeBlock));
}

} // namespace Engine
