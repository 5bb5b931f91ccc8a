#include "engine/perworld/PerWorld.h"

namespace Engine::Detail {

namespace {
thread_local WorldStorage* t_current = nullptr;
std::atomic<std::uint32_t> g_lastKey{0};
} // namespace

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

void WorldStorage::Add(std::uint32_t key, void* value, void (*destroy)(void*)) {
    if (key >= _values.size()) {
        _values.resize(key + 1);
    }
    _values[key] = {value, destroy};
    _order.push_back(key);
}

void WorldStorage::Clear() {
    while (!_order.empty()) {
        const std::uint32_t key = _order.back();
        _order.pop_back();
        Entry entry = _values[key];
        _values[key] = {};
        if (entry.Value) {
            entry.Destroy(entry.Value);
        }
    }
}

} // namespace Engine::Detail
