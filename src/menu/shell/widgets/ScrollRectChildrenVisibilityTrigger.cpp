/*
 * Compares the vertical extent of each active child with the viewport's every frame, in world
 * space, and sends a message where the answer differs from the stored one. The stored flags go by
 * child index. The scan relies on the children lying in list order, so that the visible ones form
 * a single run.
 */
#include "menu/shell/widgets/ScrollRectChildrenVisibilityTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace VT {

void ScrollRectChildrenVisibilityTrigger::Update() {
    if (!_scrollRect || !_scrollRect->content()) {
        return;
    }
    const auto view = _scrollRect->viewport()->GetWorldCorners();
    // Taking the minimum and maximum makes the range hold whichever corner is the higher one.
    const float bottom = std::min(view[0].y, view[1].y);
    const float top = std::max(view[0].y, view[1].y);
    _previousWasVisibleSwitchCount = 0;
    _previousWasVisible = false;
    Engine::Transform& content = _scrollRect->content()->transform();
    const int count = content.childCount();
    if (static_cast<int>(_visibilities.size()) < count) {
        _visibilities.resize(static_cast<std::size_t>(count), false);
    }
    for (int i = 0; i < count; ++i) {
        Engine::Transform* child = content.GetChild(i);
        // A skipped child keeps its flag and does not end the visible run.
        if (!child->gameObject().activeInHierarchy()) {
            continue;
        }
        bool visible = false;
        // Past the visible run of children nothing more can be on screen.
        if (_previousWasVisibleSwitchCount < 2) {
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(child)) {
                const auto corners = rect->GetWorldCorners();
                const float childBottom = std::min(corners[0].y, corners[1].y);
                const float childTop = std::max(corners[0].y, corners[1].y);
                // Both comparisons are strict, so a child that merely touches the viewport's edge
                // is not visible.
                visible = top > childBottom && bottom < childTop;
            }
        }
        const auto index = static_cast<std::size_t>(i);
        if (_visibilities[index] != visible) {
            _visibilities[index] = visible;
            child->gameObject().SendMessage(visible ? "OnBecameVisible" : "OnBecameInvisible",
                                            Engine::SendMessageOptions::DontRequireReceiver);
        }
        // For hidden, visible, visible, hidden the count reaches 2 at the fourth child. Later
        // children are no longer measured but are still walked, so one that was visible before
        // gets its message.
        if (visible != _previousWasVisible) {
            ++_previousWasVisibleSwitchCount;
        }
        _previousWasVisible = visible;
    }
}

} // namespace VT
