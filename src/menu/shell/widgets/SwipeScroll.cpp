/*
 * Settles at the start of a drag whether it belongs to this element or to its ancestors, and keeps
 * the answer in _routeToParent. OnBeginDrag sets the flag, OnDrag follows it for each movement,
 * and OnEndDrag passes the end on and clears it. Ancestors that were told of the beginning thus
 * also get the movements and the end, unless setRouteToParent changes the flag in between.
 */
#include "menu/shell/widgets/SwipeScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace VT {

namespace {
// Hands the event to every handler of the kind on every ancestor, from the parent up to the root.
template <class Handler, class Call> void ToAncestors(const Engine::Component& self, Call call) {
    for (Engine::Transform* up = self.transform().parent(); up; up = up->parent()) {
        for (Handler* handler : up->gameObject().GetComponents<Handler>()) {
            call(*handler);
        }
    }
}
} // namespace

void SwipeScroll::OnBeginDrag(Engine::PointerEventData& eventData) {
    const float dx = std::fabs(eventData.delta.x);
    const float dy = std::fabs(eventData.delta.y);
    // A delta of (3, 8) on a Horizontal element goes to the ancestors. Equal amounts such as (5,
    // 5) fail both strict comparisons and stay here.
    _routeToParent = (_orientationType == OrientationType::Vertical && dx > dy) ||
                     (_orientationType == OrientationType::Horizontal && dx < dy);
    if (_routeToParent) {
        ToAncestors<Engine::IBeginDragHandler>(*this, [&](Engine::IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
    }
}

void SwipeScroll::OnDrag(Engine::PointerEventData& eventData) {
    if (_routeToParent) {
        ToAncestors<Engine::IDragHandler>(*this, [&](Engine::IDragHandler& h) { h.OnDrag(eventData); });
    } else if (OnDragAction) {
        OnDragAction(_orientationType == OrientationType::Vertical ? eventData.delta.y : eventData.delta.x);
    }
}

void SwipeScroll::OnEndDrag(Engine::PointerEventData& eventData) {
    if (_routeToParent) {
        ToAncestors<Engine::IEndDragHandler>(*this, [&](Engine::IEndDragHandler& h) { h.OnEndDrag(eventData); });
    }
    // Cleared last, because the test above still needs the choice made at the beginning.
    _routeToParent = false;
}

} // namespace VT
