#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace VT::Gameplay::Abilities {

// The objects of the handles that still live, in order.
template <class T> std::vector<T*> LiveRefs(const std::vector<Engine::Ref<T>>& refs) {
    std::vector<T*> live;
    for (const auto& ref : refs) {
        if (T* object = ref.Get()) {
            live.push_back(object);
        }
    }
    return live;
}

} // namespace VT::Gameplay::Abilities
