/*
 * Turns drags on a rectangle into two anchors and a pair of named axis values. LocalPoint converts
 * the finger's screen point, ClampAroundBase holds the knob within range of the base, and the
 * JoystickAnchor setter raises the change event and writes the offset to the axes. OnBeginDrag
 * opens a drag, OnDrag follows it, and OnEndDrag or DropDragging puts both anchors back to the
 * default. Lost focus and a pause take the same path as a lifted finger.
 */
#include "match/hud/controls/JoystickModel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace VT::Hud {

using Engine::Vector2;

// Sticks configured with the same axis name share one axis: the first registers it and later ones
// get the registered object.
std::shared_ptr<Engine::VirtualAxis> JoystickModel::Obtain(const std::string& name) {
    if (auto existing = Engine::VirtualAxes::Get(name)) {
        return existing;
    }
    auto axis = std::make_shared<Engine::VirtualAxis>(name);
    Engine::VirtualAxes::Register(axis);
    return axis;
}

void JoystickModel::Awake() {
    _horizontalVirtualAxis = Obtain(_horizontalAxisName);
    _verticalVirtualAxis = Obtain(_verticalAxisName);
    JoystickAnchor(_defaultAnchor);
    HandleAnchor(_defaultAnchor);
    // Comes last because it drops and unregisters an axis obtained above that _movementAxes leaves
    // out.
    MovementAxes(_movementAxes);
}

void JoystickModel::MovementAxes(Axes value) {
    _movementAxes = value;
    const bool horizontal = value == Axes::Horizontal || value == Axes::Both;
    const bool vertical = value == Axes::Vertical || value == Axes::Both;
    if (horizontal) {
        _horizontalVirtualAxis = Obtain(_horizontalAxisName);
    } else if (_horizontalVirtualAxis) {
        Engine::VirtualAxes::Unregister(_horizontalAxisName);
        _horizontalVirtualAxis.reset();
    }
    if (vertical) {
        _verticalVirtualAxis = Obtain(_verticalAxisName);
    } else if (_verticalVirtualAxis) {
        Engine::VirtualAxes::Unregister(_verticalAxisName);
        _verticalVirtualAxis.reset();
    }
}

void JoystickModel::HandleAnchor(Vector2 value) {
    _handleAnchor = value;
    OnHandleAnchorChanged.Invoke(value);
}

void JoystickModel::JoystickAnchor(Vector2 value) {
    _joystickAnchor = value;
    OnJoystickAnchorChanged.Invoke(value);
    // With the base at 0.5, the knob at 0.75 and a range of 0.5, the axis gets 0.5. The range must
    // not be zero. Listeners of the event above run before the axes change.
    const Vector2 offset = (_joystickAnchor - _handleAnchor) / _movementRangeFactor;
    if (_horizontalVirtualAxis) {
        _horizontalVirtualAxis->Update(offset.x);
    }
    if (_verticalVirtualAxis) {
        _verticalVirtualAxis->Update(offset.y);
    }
}

void JoystickModel::WriteAxes(float horizontal, float vertical) {
    if (_horizontalVirtualAxis) {
        _horizontalVirtualAxis->Update(horizontal);
    }
    if (_verticalVirtualAxis) {
        _verticalVirtualAxis->Update(vertical);
    }
}

// Ignored while the stick is disabled, so an ordinary availability update cannot re-enable it.
void JoystickModel::Unavailable(bool value) {
    if (_isDisable) {
        return;
    }
    _unavailable = value;
    UnavailableChanged.Invoke(value);
}

void JoystickModel::IsDisable(bool value) {
    _isDisable = value;
    _unavailable = value;
    UnavailableChanged.Invoke(value);
    if (value) {
        OnButtonDisabled.Invoke();
    }
}

Vector2 JoystickModel::LocalPoint(const Engine::PointerEventData& eventData, bool dragStart) const {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&transform());
    const float absent = dragStart ? 0.5F : 0.0F;
    Vector2 result{absent, absent};
    if (!rect) {
        return result;
    }
    Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                     eventData.pressEventCamera(), local);
    const Engine::Rect area = rect->rect();
    // Measures from the rectangle's minimum corner: with a minimum x of -100, a width of 200 and a
    // local x of 50, the result is 150 / 200 = 0.75. A finger outside the rectangle gives values
    // below 0 or above 1.
    local = local - area.min();
    if (_horizontalVirtualAxis && area.width > 0) {
        result.x = local.x / area.width;
    }
    if (_verticalVirtualAxis && area.height > 0) {
        result.y = local.y / area.height;
    }
    return result;
}

Vector2 JoystickModel::ClampAroundBase(Vector2 point) const {
    const Vector2 offset = point - _handleAnchor;
    // Keeps the direction and cuts the length: base (0.5, 0.5), range 1 and point (0.5, 2) give
    // (0.5, 1.5).
    return _handleAnchor + offset.normalized() * std::min(offset.magnitude(), _movementRangeFactor);
}

void JoystickModel::OnPointerDown(Engine::PointerEventData&) {
    _isPointerDown = true;
    OnPointerDownEvent.Invoke();
}

void JoystickModel::OnPointerUp(Engine::PointerEventData&) {
    if (!_isPointerDown) {
        return;
    }
    _isPointerDown = false;
    OnPointerUpEvent.Invoke();
}

void JoystickModel::OnBeginDrag(Engine::PointerEventData& eventData) {
    BeforeBeginDragEvent.Invoke();
    if (_unavailable || _isDragging || DragDisable || BlockInput) {
        return;
    }
    _isDragging = true;
    const Vector2 point = LocalPoint(eventData, true);
    JoystickAnchor(point);
    if (_isHandleStatic) {
        JoystickAnchor(ClampAroundBase(point));
    } else {
        // A floating base follows the finger, but never left of or below the middle.
        const Vector2 base{std::max(point.x, 0.5F), std::max(point.y, 0.5F)};
        JoystickAnchor(base);
        HandleAnchor(base);
    }
    OnBeginDragEvent.Invoke();
}

void JoystickModel::OnDrag(Engine::PointerEventData& eventData) {
    if (!_isDragging || BlockInput) {
        return;
    }
    JoystickAnchor(ClampAroundBase(LocalPoint(eventData, false)));
    OnDragEvent.Invoke();
}

void JoystickModel::OnEndDrag(Engine::PointerEventData&) {
    if (BlockInput || !_isDragging) {
        return;
    }
    _isDragging = false;
    // The base moves first so that the knob's setter computes a zero offset and centres the axes.
    HandleAnchor(_defaultAnchor);
    JoystickAnchor(_defaultAnchor);
    OnEndDragEvent.Invoke();
}

// Cancels instead of ending: listeners get OnDropDragging, not OnEndDragEvent, and it runs even
// with no drag under way.
void JoystickModel::DropDragging() {
    if (BlockInput) {
        return;
    }
    _isDragging = false;
    HandleAnchor(_defaultAnchor);
    JoystickAnchor(_defaultAnchor);
    OnDropDragging.Invoke();
    WriteAxes(0, 0);
}

void JoystickModel::OnDisable() {
    if (_isPointerDown) {
        // The axes live in a registry outside this object and would keep the last deflection.
        WriteAxes(0, 0);
    }
}

void JoystickModel::EndInterrupted() {
    Engine::PointerEventData none;
    // OnEndDrag does not read its argument, so an empty event will do.
    OnEndDrag(none);
    if (_isPointerDown) {
        // Cleared before the event; an OnPointerUp that arrives later finds it false and does not
        // report the release twice.
        _isPointerDown = false;
        OnPointerUpEvent.Invoke();
    }
}

void JoystickModel::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        EndInterrupted();
    }
}

void JoystickModel::OnApplicationPause(bool paused) {
    if (paused) {
        EndInterrupted();
    }
}

} // namespace VT::Hud
