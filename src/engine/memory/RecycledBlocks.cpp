#include "engine/memory/RecycledBlocks.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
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
// When a class runs dry it is refilled with as many blocks as it has made so far, in one allocation of up to
// this size: a count of blocks in use that keeps climbing costs a malloc now and then instead of one per block.
constexpr std::size_t LargestRefill = 64 * 1024;

struct Header {
    std::uint32_t sizeClass;
    // From the start of the refill the block was carved from to this header; 0 for a block of its own.
    std::uint32_t refillOffset;
};
static_assert(sizeof(Header) <= HeaderBytes);

// In front of a refill's blocks: how many of them have not yet been retired (given back to the heap). The last
// one retired frees the refill, on whichever thread that happens.
struct Refill {
    std::atomic<std::uint32_t> live;
};
static_assert(sizeof(Refill) <= HeaderBytes);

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

// The header is poisoned while the block is out or kept, so that a write past the end of a block carved from
// a refill is still reported, as it would be past a block of its own.
Header ReadHeader(char* raw) {
    ASAN_UNPOISON_MEMORY_REGION(raw, HeaderBytes);
    const Header header = *reinterpret_cast<Header*>(raw);
    ASAN_POISON_MEMORY_REGION(raw, HeaderBytes);
    return header;
}

void WriteHeader(char* raw, Header header) {
    ASAN_UNPOISON_MEMORY_REGION(raw, HeaderBytes);
    *reinterpret_cast<Header*>(raw) = header;
    ASAN_POISON_MEMORY_REGION(raw, HeaderBytes);
}

// Gives a block's memory back to the heap: its own, or its refill's once every block of it is retired.
void Retire(char* raw) noexcept {
    const Header header = ReadHeader(raw);
    if (header.refillOffset == 0) {
        ASAN_UNPOISON_MEMORY_REGION(raw, HeaderBytes);
        std::free(raw);
        return;
    }
    char* start = raw - header.refillOffset;
    auto* refill = reinterpret_cast<Refill*>(start);
    if (refill->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        refill->~Refill();
        std::free(start);
    }
}

struct Cache {
    FreeBlock* heads[ClassCount] = {};
    std::uint32_t made[ClassCount] = {}; // blocks allocated for each class, to size its next refill
    std::size_t keptBytes = 0;
    ~Cache();

    void Keep(void* block, std::uint32_t sizeClass) noexcept {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = heads[sizeClass];
        heads[sizeClass] = freed;
        keptBytes += BlockBytes(sizeClass);
        // A kept block is still out of bounds to AddressSanitizer, as a freed one would be: a use after release
        // is reported until the block is handed out again. The link to the next kept block stays readable.
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock),
                                  BlockBytes(sizeClass) - HeaderBytes - sizeof(FreeBlock));
    }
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
            Retire(reinterpret_cast<char*>(head) - HeaderBytes);
            head = next;
        }
    }
    keptBytes = 0;
}

Cache* ThreadCache() {
    return t_cacheGone ? nullptr : &t_cache;
}

// A block of its own: past the largest kept, or when no cache can take the rest of a refill.
void* AllocateAlone(std::size_t bytes, std::uint32_t sizeClass) {
    char* raw = static_cast<char*>(std::malloc(bytes));
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    WriteHeader(raw, {sizeClass, 0});
    return raw + HeaderBytes;
}

// Hands out one block of a refill and keeps the rest, within the cache's limit.
void* AllocateRefill(Cache& cache, std::uint32_t sizeClass) {
    const std::size_t blockBytes = BlockBytes(sizeClass);
    const std::size_t room =
        (RecycledBlocks::KeptBytesPerThread - std::min(cache.keptBytes, RecycledBlocks::KeptBytesPerThread)) /
        blockBytes;
    const std::size_t count =
        std::min({std::max<std::size_t>(cache.made[sizeClass], 1),
                  std::max<std::size_t>((LargestRefill - HeaderBytes) / blockBytes, 1), room + 1});
    if (count == 1) {
        ++cache.made[sizeClass];
        return AllocateAlone(blockBytes, sizeClass);
    }
    char* start = static_cast<char*>(std::malloc(HeaderBytes + count * blockBytes));
    if (start == nullptr) {
        throw std::bad_alloc();
    }
    // Its count stays unpoisoned: the blocks' last retirements may race on it from several threads.
    new (start) Refill{static_cast<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = HeaderBytes + i * blockBytes;
        WriteHeader(start + offset, {sizeClass, static_cast<std::uint32_t>(offset)});
    }
    // The first block is handed out; the last ones are kept first, so blocks go out in address order.
    for (std::size_t i = count - 1; i > 0; --i) {
        cache.Keep(start + HeaderBytes + i * blockBytes + HeaderBytes, sizeClass);
    }
    cache.made[sizeClass] += static_cast<std::uint32_t>(count);
    return start + 2 * HeaderBytes;
}

} // namespace

void* RecycledBlocks::Allocate(std::size_t size) {
    const std::uint32_t sizeClass = ClassOf(size);
    if (sizeClass == Direct) {
        return AllocateAlone(size + HeaderBytes, Direct);
    }
    Cache* cache = ThreadCache();
    if (cache == nullptr) {
        return AllocateAlone(BlockBytes(sizeClass), sizeClass);
    }
    if (cache->heads[sizeClass] == nullptr) {
        return AllocateRefill(*cache, sizeClass);
    }
    FreeBlock* block = cache->heads[sizeClass];
    cache->heads[sizeClass] = block->next;
    cache->keptBytes -= BlockBytes(sizeClass);
    ASAN_UNPOISON_MEMORY_REGION(block, BlockBytes(sizeClass) - HeaderBytes);
    return block;
}

void RecycledBlocks::Release(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    char* raw = static_cast<char*>(block) - HeaderBytes;
    const std::uint32_t sizeClass = ReadHeader(raw).sizeClass;
    Cache* cache = sizeClass == Direct ? nullptr : ThreadCache();
    if (cache == nullptr || cache->keptBytes + BlockBytes(sizeClass) > KeptBytesPerThread) {
        Retire(raw);
        return;
    }
    cache->Keep(block, sizeClass);
}

} // namespace Engine
