/*
 * Chooses at the start of a drag whether this list or its parent scroll rect receives it, and
 * keeps the choice in _routeToParent for the drag and end handlers that follow. Each of the three
 * handlers first checks whether swiping is refused.
 */
#include "menu/shell/widgets/ScrollRectEx.h"

#include "engine/core/Transform.h"
#include "engine/ui/Input.h"

#include <cmath>

namespace VT {

using Engine::PointerEventData;

void ScrollRectEx::Start() {
    // The search starts at the parent, so the list cannot find itself.
    if (Engine::Transform* parent = transform().parent()) {
        _parentScrollRect = parent->GetComponentInParent<Engine::ScrollRect>();
    }
}

// A touch on a child also stops the parent's movement.
void ScrollRectEx::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (_parentScrollRect) {
        _parentScrollRect->OnInitializePotentialDrag(eventData);
    }
    ScrollRect::OnInitializePotentialDrag(eventData);
}

void ScrollRectEx::OnBeginDrag(PointerEventData& eventData) {
    BeginDragAnyDirection.Invoke(eventData);
    if (Refused()) {
        return;
    }
    const float dx = std::fabs(eventData.delta.x);
    const float dy = std::fabs(eventData.delta.y);
    // In a vertical-only list a first delta of (8, 3) goes to the parent. Equal amounts stay here,
    // and so does everything in a list that scrolls both ways.
    if ((!horizontal() && dx > dy) || (!vertical() && dx < dy)) {
        _routeToParent = true;
        if (_parentScrollRect) {
            _parentScrollRect->OnBeginDrag(eventData);
        }
        return;
    }
    _routeToParent = false;
    ScrollRect::OnBeginDrag(eventData);
    _startPos = eventData.position;
    BeginDrag.Invoke(eventData);
}

void ScrollRectEx::OnDrag(PointerEventData& eventData) {
    if (Refused()) {
        return;
    }
    if (_routeToParent) {
        if (_parentScrollRect) {
            _parentScrollRect->OnDrag(eventData);
        }
        return;
    }
    // The distance is measured from the start point, not summed up along the way, so moving back
    // within the threshold pauses the following.
    if (Engine::Vector2::Distance(_startPos, eventData.position) > dragThreashold) {
        ScrollRect::OnDrag(eventData);
        _dragging = true;
        Drag.Invoke(eventData);
    }
}

void ScrollRectEx::OnEndDrag(PointerEventData& eventData) {
    if (Refused()) {
        return;
    }
    if (!_routeToParent) {
        ScrollRect::OnEndDrag(eventData);
        _dragging = false;
        EndDrag.Invoke(eventData);
    } else if (_parentScrollRect) {
        _parentScrollRect->OnEndDrag(eventData);
    }
    _routeToParent = false;
}

void ScrollRectEx::LateUpdate() {
    ScrollRect::LateUpdate();
    if (IsUpdateCalls) {
        UpdateCalls.Invoke();
    }
    // The flag is rewritten every frame, so a value set from outside holds only until the next
    // late update.
    _blocker = Engine::Input::touchCount() == 2;
}

void ScrollRectEx::OnApplicationFocus(bool /*hasFocus*/) {
    // Gaining focus counts as well as losing it. Listeners of EndDrag then receive blank event
    // data, without a real pointer position.
    if (_dragging) {
        PointerEventData empty;
        OnEndDrag(empty);
    }
}

void ScrollRectEx::OnDestroy() {
    BeginDrag.Clear();
    BeginDragAnyDirection.Clear();
    Drag.Clear();
    EndDrag.Clear();
}

} // namespace VT
