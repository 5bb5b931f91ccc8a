/*
 * Scrolls a content rect inside a viewport by comparing the two as bounds in the viewport's local
 * space. Drag handlers turn pointer movement into a content position, while LateUpdate applies
 * inertia, the spring back or the clamp once the drag has ended, and reports changes. Both paths
 * ask CalculateOffset how far the content has to move to cover the view again, then go through
 * SetContentAnchoredPosition. CalculateOffset reads the cached _viewBounds and _contentBounds, so
 * UpdateBounds has to run before it whenever layout or content may have moved.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoop.h"

#include <cmath>

namespace Engine {

namespace {

// Turns the distance pulled past an edge into a smaller visible one that grows ever more slowly
// and stays below viewSize. With a view of 100 and a pull of 100 it gives (1 - 1 / 1.55) * 100,
// about 35.5; the sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    return (1.0F - 1.0F / (std::fabs(overStretching) * 0.55F / viewSize + 1.0F)) * viewSize *
           Mathf::Sign(overStretching);
}

// Flushes waiting layout work first, as rects measured before it would give bounds that are out of
// date.
void EnsureLayout() {
    if (LayoutRebuilder::HasPendingRebuilds()) {
        Canvas::ForceUpdateCanvases();
    }
}
} // namespace

void ScrollRect::setContent(RectTransform* content) {
    _content = content;
}

void ScrollRect::setViewport(RectTransform* viewport) {
    _viewport = viewport;
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* view = _viewport.Get()) {
        return view;
    }
    return dynamic_cast<RectTransform*>(&transform());
}

Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = viewport();
    if (!view) {
        return {};
    }
    const Rect r = view->rect();
    return Bounds({r.center().x, r.center().y, 0.0F}, {r.width, r.height, 0.0F});
}

// Measures the content in the viewport's local space by transforming its world corners and taking
// their minimum and maximum, so scale or rotation between the two is accounted for. Without
// content or view the result is a default Bounds.
Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = viewport();
    if (!content || !view) {
        return {};
    }
    const auto corners = content->GetWorldCorners();
    Vector3 min = view->InverseTransformPoint(corners[0]);
    Vector3 max = min;
    for (const Vector3& corner : corners) {
        const Vector3 local = view->InverseTransformPoint(corner);
        min = Vector3::Min(min, local);
        max = Vector3::Max(max, local);
    }
    Bounds bounds;
    bounds.SetMinMax(min, max);
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const Bounds viewBounds = ViewBounds();
    Vector3 size = bounds.size();
    Vector3 center = bounds.center;
    const Vector2 pivot = content->pivot();
    const Vector3 excess = viewBounds.size() - size;
    // The padding is shared out by the pivot. Content spanning 0 to 60 in a view 100 wide has an
    // excess of 40; with pivot 0 the centre moves from 30 to 50, so the left edge stays at 0 and
    // the bounds become 0 to 100.
    if (excess.x > 0.0F) {
        center.x -= excess.x * (pivot.x - 0.5F);
        size.x = viewBounds.size().x;
    }
    if (excess.y > 0.0F) {
        center.y -= excess.y * (pivot.y - 0.5F);
        size.y = viewBounds.size().y;
    }
    return Bounds(center, size);
}

void ScrollRect::UpdateBounds() {
    _viewBounds = ViewBounds();
    _contentBounds = ContentBounds();
}

// Returns the correction that closes a gap between content and view after the content has moved by
// delta, or zero on an axis that is disabled or has no gap. With a view of 0 to 100 and content of
// 0 to 300, a delta of 20 leaves 20 empty at the left, so offset.x is -20. The 0.001 margin keeps
// rounding noise from counting as a gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector3 min = _contentBounds.min();
    Vector3 max = _contentBounds.max();
    if (_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = _viewBounds.max().x - max.x;
        const float minOffset = _viewBounds.min().x - min.x;
        if (minOffset < -0.001F) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001F) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = _viewBounds.max().y - max.y;
        const float minOffset = _viewBounds.min().y - min.y;
        // The top edge is tested first here, so it wins when both ends show a gap, as the left
        // edge does horizontally.
        if (maxOffset > 0.001F) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001F) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(const Vector2& position) {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    Vector2 target = position;
    const Vector2 current = content->anchoredPosition();
    // A disabled axis keeps its present coordinate, whatever the caller asked for.
    if (!_horizontal) {
        target.x = current.x;
    }
    if (!_vertical) {
        target.y = current.y;
    }
    if (!target.Equals(current)) {
        content->setAnchoredPosition(target);
        // Later offset calculations in the same frame need bounds that include this move.
        UpdateBounds();
    }
}

// Divides the length hidden before the view's left edge by the whole hidden length: view 0 to 100
// and content -50 to 250 give 50 / 200 = 0.25. The result is not clamped, so overscrolled content
// reads below 0 or above 1.
float ScrollRect::horizontalNormalizedPosition() const {
    EnsureLayout();
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    // Nothing is hidden here, so the division would be by zero or worse; the answer is just one
    // end or the other.
    if (content.size().x <= view.size().x || Mathf::Approximately(content.size().x, view.size().x)) {
        return view.min().x > content.min().x ? 1.0F : 0.0F;
    }
    return (view.min().x - content.min().x) / (content.size().x - view.size().x);
}

float ScrollRect::verticalNormalizedPosition() const {
    EnsureLayout();
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    if (content.size().y <= view.size().y || Mathf::Approximately(content.size().y, view.size().y)) {
        return view.min().y > content.min().y ? 1.0F : 0.0F;
    }
    return (view.min().y - content.min().y) / (content.size().y - view.size().y);
}

void ScrollRect::setNormalizedPosition(const Vector2& value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

// Inverse of the normalized getters for one axis (0 is x, 1 is y). With 200 hidden and value 0.25,
// the content's minimum belongs 50 before the view's minimum, and the local position shifts by the
// difference from where that minimum is now.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    EnsureLayout();
    UpdateBounds();
    const float hiddenLength = AxisValue(_contentBounds.size(), axis) - AxisValue(_viewBounds.size(), axis);
    const float contentMinPosition = AxisValue(_viewBounds.min(), axis) - value * hiddenLength;
    const Vector3 local = content->localPosition();
    const float newPosition = AxisValue(local, axis) + contentMinPosition - AxisValue(_contentBounds.min(), axis);
    if (std::fabs(AxisValue(local, axis) - newPosition) > 0.01F) {
        Vector3 moved = local;
        (axis == 0 ? moved.x : moved.y) = newPosition;
        content->setLocalPosition(moved);
        // Leftover speed would carry the content away from the position just set.
        AxisValue(_velocity, axis) = 0.0F;
        UpdateBounds();
    }
}

// Pressing alone stops a glide, before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) {
        _velocity = Vector2::zero;
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !_content) {
        return;
    }
    UpdateBounds();
    _pointerStartLocalCursor = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), eventData.position,
                                                             eventData.pressEventCamera(), _pointerStartLocalCursor);
    // OnDrag derives each position from this start and the cursor's start, not from the previous
    // event, so errors do not add up.
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !_content) {
        return;
    }
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), eventData.position,
                                                                  eventData.pressEventCamera(), localCursor)) {
        return;
    }
    UpdateBounds();
    const Vector2 pointerDelta = localCursor - _pointerStartLocalCursor;
    Vector2 position = _contentStartPosition + pointerDelta;
    // The cached bounds describe the content where it is now, so the delta is taken from its
    // current position, not from the drag start.
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    // Adding offset has put the content exactly at the edge. Elastic movement gives part of the
    // pull back: 100 past the edge of a 100 wide view ends about 35.5 past it.
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0.0F) {
            position.x -= RubberDelta(offset.x, _viewBounds.size().x);
        }
        if (offset.y != 0.0F) {
            position.y -= RubberDelta(offset.y, _viewBounds.size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) {
        _dragging = false;
    }
}

void ScrollRect::OnEnable() {
    Detail::EnsureUiLoop();
    // Makes the next LateUpdate take a new snapshot instead of comparing against one from before
    // the disable.
    _hasPrev = false;
    _velocity = Vector2::zero;
}

void ScrollRect::UpdatePrevData() {
    _prevPosition = _content ? _content->anchoredPosition() : Vector2::zero;
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrev = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    EnsureLayout();
    UpdateBounds();
    if (!_hasPrev) {
        UpdatePrevData();
    }
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!_dragging && (!offset.Equals(Vector2::zero) || !_velocity.Equals(Vector2::zero))) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            const float axisOffset = axis == 0 ? offset.x : offset.y;
            float& speed = AxisValue(_velocity, axis);
            // The spring takes over the current speed and updates it through the reference, so a
            // glide runs into it without a jump. Speeds under 1 are cut to zero so that movement
            // comes to an end.
            if (_movementType == MovementType::Elastic && axisOffset != 0.0F) {
                const float current = AxisValue(position, axis);
                AxisValue(position, axis) =
                    Mathf::SmoothDamp(current, current + axisOffset, speed, _elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0F) {
                    speed = 0.0F;
                }
            } else if (_inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half
                // a second leaves about 0.37 of the speed, however many frames it took.
                speed *= std::pow(_decelerationRate, dt);
                if (std::fabs(speed) < 1.0F) {
                    speed = 0.0F;
                }
                AxisValue(position, axis) += speed * dt;
            } else {
                speed = 0.0F;
            }
        }
        // The inertia step may have crossed an edge, so the new position is checked before it is
        // applied.
        if (_movementType == MovementType::Clamped) {
            const Vector2 clamp = CalculateOffset(position - content->anchoredPosition());
            position += clamp;
        }
        SetContentAnchoredPosition(position);
    }
    // Tracks the drag speed so that a release continues as a glide. The blend smooths jitter: a
    // frame of 0.02 s moves the velocity 20% towards the latest measurement. It has to run before
    // UpdatePrevData overwrites _prevPosition.
    if (_dragging && _inertia && dt > 0.0F) {
        const Vector2 newVelocity = (content->anchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10.0F);
    }
    if (!(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !content->anchoredPosition().Equals(_prevPosition)) {
        _onValueChanged.Invoke(normalizedPosition());
        // Taken after the listeners have run, so a scroll made by one of them through
        // setNormalizedPosition is part of the snapshot.
        UpdatePrevData();
    }
}

} // namespace Engine
