#pragma once

// Lists of handles that the engine's passes keep and walk: registered once, and closed up after the walk that
// found some of their objects destroyed.

#include "engine/core/Ref.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {

template <class T> void AddUnique(std::vector<Ref<T>>& list, T* item) {
    if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) {
        list.emplace_back(item);
    }
}

// Drops the handles whose objects were destroyed, keeping the others in their order.
template <class T> void PruneDestroyed(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

// Visits the handles listed at the call, in order, though a visit may add to the list or take from it. The copy
// takes the room the last call left, so a warm call allocates nothing; a nested call finds the room taken and
// makes its own.
template <class T, class Visit>
void ForEachListed(const std::vector<Ref<T>>& list, std::vector<Ref<T>>& room, Visit&& visit) {
    std::vector<Ref<T>> snapshot = std::move(room);
    snapshot.assign(list.begin(), list.end());
    for (const Ref<T>& ref : snapshot) {
        visit(ref);
    }
    snapshot.clear();
    room = std::move(snapshot);
}

} // namespace Engine
