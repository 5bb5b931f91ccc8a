#pragma once

// Lists of handles that the engine's passes keep and walk: registered once, and closed up after the walk that
// found some of their objects destroyed.

#include "engine/core/Ref.h"

#include <algorithm>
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

} // namespace Engine
