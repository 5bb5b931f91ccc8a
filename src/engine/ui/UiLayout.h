#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"

namespace Engine {

// Centres an interface object of the given size on a point of its parent (0..1 on each axis), so that objects
// placed this way keep apart on any screen.
inline GameObject& CentreOn(GameObject& object, Vector2 anchor, Vector2 size) {
    RectTransform& rect = RectOf(object);
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setAnchoredPosition({0.0F, 0.0F});
    rect.setSizeDelta(size);
    return object;
}

// Pins an interface object to a point of its parent (0..1 on each axis), at the given size: the same point of the
// object sits on it, so an object pinned to a corner stays inside.
inline GameObject& PinToParent(GameObject& object, Vector2 anchor, Vector2 size) {
    CentreOn(object, anchor, size);
    RectOf(object).setPivot(anchor);
    return object;
}

// Makes an interface object cover its parent.
inline GameObject& StretchOverParent(GameObject& object) {
    RectTransform& rect = RectOf(object);
    rect.setAnchorMin({0.0F, 0.0F});
    rect.setAnchorMax({1.0F, 1.0F});
    rect.setSizeDelta({0.0F, 0.0F});
    rect.setAnchoredPosition({0.0F, 0.0F});
    return object;
}

} // namespace Engine
