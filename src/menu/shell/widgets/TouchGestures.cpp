/*
 * Turns touch input into values for other code: pinch steps sent through an event, and stick
 * deflection written to virtual axes. The zoom handler uses drag events only as a switch and reads
 * the two touches itself in Update. The joystick turns a pointer position into a point in its own
 * rectangle, limits its distance from the base, and hands it to SetMovementJoystickAnchor, which
 * moves the knob and writes the axes. An axis value is the knob's offset from the base, so the
 * base has to be placed before the knob.
 */
#include "menu/shell/widgets/TouchGestures.h"

#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace VT {

using Engine::Vector2;

void ZoomGestureHandler::OnBeginDrag(Engine::PointerEventData&) {
    _dragging = true;
}

void ZoomGestureHandler::OnEndDrag(Engine::PointerEventData&) {
    _dragging = false;
}

void ZoomGestureHandler::Update() {
    // Without its data the handler has no threshold to step by.
    if (!_dragging || !GestureData || Engine::Input::touchCount() != 2) {
        return;
    }
    const Engine::Touch first = Engine::Input::GetTouch(0);
    const Engine::Touch second = Engine::Input::GetTouch(1);
    // Taking each finger's last movement away gives the distance one step earlier. Fingers 100
    // apart before and 110 apart now add 10.
    const float previous = Vector2::Distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
    const float current = Vector2::Distance(first.position, second.position);
    _tolerance += current - previous;
    if (std::fabs(_tolerance) >= GestureData->Threshold) {
        // The whole sum is sent, not just the threshold: with a threshold of 25, three changes of
        // 10 emit 30 times the zoom speed, and counting restarts at zero.
        OnDeltaChanged.Invoke(GestureData->ZoomSpeed * _tolerance);
        _tolerance = 0.0F;
    }
}

void MovementJoystick::Awake() {
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    // The knob is placed before the base, which is harmless to the axes while none is registered:
    // the anchors then only move the rectangles. Registering comes last for that reason.
    SetMovementJoystickAnchor(_defaultAnchor);
    SetMovementHandleAnchor(_defaultAnchor);
    SetMovementAxes(_movementAxes);
}

namespace {
// The registered axis of the name, else a new one registered under it. A kept axis whose name is free
// again is registered anew, so an axis dropped and wanted back is readable again.
std::shared_ptr<Engine::VirtualAxis> TakeAxis(const std::string& name, std::shared_ptr<Engine::VirtualAxis> kept) {
    if (Engine::VirtualAxes::AxisExists(name)) {
        // An axis already registered under the name is shared, even when a kept one exists.
        return Engine::VirtualAxes::Get(name);
    }
    auto axis = kept ? std::move(kept) : std::make_shared<Engine::VirtualAxis>(name);
    Engine::VirtualAxes::Register(axis);
    return axis;
}
} // namespace

void MovementJoystick::SetMovementAxes(Axes axes) {
    _movementAxes = axes;
    const bool horizontal = axes == Axes::Horizontal || axes == Axes::Both;
    const bool vertical = axes == Axes::Vertical || axes == Axes::Both;
    // The flags record what this stick holds, so asking again for the same axes leaves the
    // registry untouched.
    if (horizontal && !_horizontalRegistered) {
        _horizontalVirtualAxis = TakeAxis(_horizontalAxisName, _horizontalVirtualAxis);
        _horizontalRegistered = true;
    } else if (!horizontal && _horizontalRegistered) {
        // Only the registration ends. The pointer is kept, and TakeAxis can register the same axis
        // again later.
        Engine::VirtualAxes::Unregister(_horizontalAxisName);
        _horizontalRegistered = false;
    }
    if (vertical && !_verticalRegistered) {
        _verticalVirtualAxis = TakeAxis(_verticalAxisName, _verticalVirtualAxis);
        _verticalRegistered = true;
    } else if (!vertical && _verticalRegistered) {
        Engine::VirtualAxes::Unregister(_verticalAxisName);
        _verticalRegistered = false;
    }
}

void MovementJoystick::SetMovementHandleAnchor(Vector2 anchor) {
    _movementHandleAnchor = anchor;
    if (_movementHandle) {
        // Equal minimum and maximum anchors pin the rectangle to one point. The axes are not
        // rewritten here, so a caller that moves the base sets the knob anchor afterwards.
        _movementHandle->setAnchorMin(anchor);
        _movementHandle->setAnchorMax(anchor);
    }
}

void MovementJoystick::SetMovementJoystickAnchor(Vector2 anchor) {
    _movementJoystickAnchor = anchor;
    if (_movementJoystick) {
        _movementJoystick->setAnchorMin(anchor);
        _movementJoystick->setAnchorMax(anchor);
    }
    if (HoldsHorizontal()) {
        // With the base at 0.5, the knob at 0.75 and a range of 0.5, the axis gets 0.5.
        _horizontalVirtualAxis->Update((anchor.x - _movementHandleAnchor.x) / _movementRangeFactor);
    }
    if (HoldsVertical()) {
        _verticalVirtualAxis->Update((anchor.y - _movementHandleAnchor.y) / _movementRangeFactor);
    }
}

Vector2 MovementJoystick::Normalised(const Engine::PointerEventData& eventData, float unheld) const {
    Vector2 local;
    if (_rectTransform) {
        Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_rectTransform, eventData.position,
                                                                        eventData.pressEventCamera(), local);
    }
    const Engine::Rect rect = _rectTransform ? _rectTransform->rect() : Engine::Rect{};
    // Measured from the rectangle's minimum corner: with x at -100 and a width of 200, a local x
    // of 50 becomes 150, and then 0.75. An empty or absent rectangle gives `unheld` for both
    // parts.
    const Vector2 p{local.x - rect.x, local.y - rect.y};
    return {HoldsHorizontal() && rect.width > 0.0F ? p.x / rect.width : unheld,
            HoldsVertical() && rect.height > 0.0F ? p.y / rect.height : unheld};
}

Vector2 MovementJoystick::Clamped(Vector2 point) const {
    const Vector2 offset = point - _movementHandleAnchor;
    // The limit is a circle around the base, not a box: with the base at (0.5, 0.5) and a range of
    // 0.2, the point (1, 0.5) becomes (0.7, 0.5).
    return _movementHandleAnchor +
           offset.normalized() * Engine::Mathf::Clamp(offset.magnitude(), 0.0F, _movementRangeFactor);
}

void MovementJoystick::OnPointerDown(Engine::PointerEventData& eventData) {
    // A second finger pressing during a drag does not move the stick.
    if (_isDragging) {
        return;
    }
    _isDragging = true;
    const Vector2 point = Normalised(eventData, 0.5F);
    SetMovementJoystickAnchor(point);
    if (!IsHandleStatic) {
        // The stick re-centres under the finger.
        SetMovementHandleAnchor(_movementJoystickAnchor);
        // The knob has not moved, but the base has. Setting the same anchor again recomputes the
        // offset, which is now zero, and so clears the value written by the first call.
        SetMovementJoystickAnchor(_movementJoystickAnchor);
    } else {
        // Replaces the unlimited deflection written just above with one inside the range.
        SetMovementJoystickAnchor(Clamped(point));
    }
}

void MovementJoystick::OnDrag(Engine::PointerEventData& eventData) {
    if (!_isDragging) {
        return;
    }
    SetMovementJoystickAnchor(Clamped(Normalised(eventData, 0.0F)));
}

void MovementJoystick::OnPointerUp(Engine::PointerEventData&) {
    _isDragging = false;
    // The base returns first, so that the knob's call finds no offset and writes 0 to the held
    // axes. In the other order a base moved by the press would leave them deflected.
    SetMovementHandleAnchor(_defaultAnchor);
    SetMovementJoystickAnchor(_defaultAnchor);
}

} // namespace VT
