#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VT {

// The owner's component of type T, kept in the handle between frames: a look-up scans the object's
// components, and bots ask several times a frame. Searched again while none is kept or the kept one was
// destroyed, so a part added or replaced later is still found.
template <class T> T* KeptComponent(Engine::Ref<T>& kept, const Engine::Component& owner) {
    if (T* known = kept.Get()) {
        return known;
    }
    T* found = owner.GetComponent<T>();
    kept = found;
    return found;
}

} // namespace VT
