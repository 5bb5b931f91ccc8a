/*
 * Keeps the values behind PerWorld statics: each storage hands out room from blocks it owns,
 * records values by key and destroys them in reverse order of making. A thread-local pointer
 * selects the storage in use, with a process-wide one as fallback. Under AddressSanitizer, room is
 * marked usable only while handed out.
 */
#include "engine/perworld/PerWorld.h"

#include <algorithm>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VT_PERWORLD_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VT_PERWORLD_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VT_PERWORLD_POISON(address, size) ((void)(address), (void)(size))
#define VT_PERWORLD_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Engine::Detail {

namespace {
thread_local WorldStorage* t_current = nullptr;
// Keys start at 1, since PerWorld takes 0 to mean that no key has been assigned yet.
std::atomic<std::uint32_t> g_lastKey{0};
} // namespace

WorldStorage::WorldStorage() {
    _values.reserve(InitialKeys);
    _order.reserve(InitialKeys);
    _blocks.push_back({std::make_unique<std::byte[]>(BlockBytes), BlockBytes, 0});
    // Room not handed out is poisoned, so a value used after its clearing stays caught as a freed one would.
    VT_PERWORLD_POISON(_blocks.back().Bytes.get(), BlockBytes);
}

WorldStorage::~WorldStorage() {
    Clear();
    // Clear leaves the blocks poisoned, so the marking is lifted before their memory is freed.
    for (Block& block : _blocks) {
        VT_PERWORLD_UNPOISON(block.Bytes.get(), block.Size);
    }
}

WorldStorage& WorldStorage::Process() {
    // Never destroyed: statics of other libraries may reach it while the process ends.
    static WorldStorage* storage = new WorldStorage();
    return *storage;
}

WorldStorage& WorldStorage::Current() {
    return t_current ? *t_current : Process();
}

WorldStorage* WorldStorage::Exchange(WorldStorage* storage) {
    WorldStorage* previous = t_current;
    t_current = storage;
    return previous;
}

std::uint32_t WorldStorage::NewKey() {
    return g_lastKey.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Called once the value is constructed, so a static reached by its constructor is recorded earlier
// and destroyed later. Adding key 5 to an empty storage makes six entries; the null ones read as
// not made.
void WorldStorage::Add(std::uint32_t key, void* value, void (*destroy)(void*)) {
    if (key >= _values.size()) {
        _values.resize(key + 1);
    }
    _values[key] = {value, destroy};
    _order.push_back(key);
}

void* WorldStorage::Room(std::size_t size, std::size_t alignment) {
    for (;; ++_block) {
        if (_block == _blocks.size()) {
            // Slack for the alignment, as a block's start is aligned for the ordinary types only.
            const std::size_t bytes = std::max(BlockBytes, size + alignment);
            _blocks.push_back({std::make_unique<std::byte[]>(bytes), bytes, 0});
            VT_PERWORLD_POISON(_blocks.back().Bytes.get(), bytes);
        }
        Block& block = _blocks[_block];
        void* room = block.Bytes.get() + block.Used;
        std::size_t left = block.Size - block.Used;
        // On success std::align moves room up and takes the padding off left. With 4 bytes used,
        // an 8-byte value aligned to 8 ends at 16.
        if (std::align(alignment, size, room, left)) {
            block.Used = block.Size - left + size;
            VT_PERWORLD_UNPOISON(room, size);
            return room;
        }
    }
}

void WorldStorage::Clear() {
    while (!_order.empty()) {
        const std::uint32_t key = _order.back();
        _order.pop_back();
        // Copied out and emptied before the destructor runs, because the destructor may add
        // values, which can resize _values or refill this key.
        Entry entry = _values[key];
        _values[key] = {};
        if (entry.Value) {
            entry.Destroy(entry.Value);
        }
    }
    // Rewound only after the last destructor, as values made during clearing still take room.
    for (Block& block : _blocks) {
        VT_PERWORLD_POISON(block.Bytes.get(), block.Size);
        block.Used = 0;
    }
    _block = 0;
}

} // namespace Engine::Detail
