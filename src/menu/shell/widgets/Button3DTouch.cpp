/*
 * Sorts a touch into tap, firm press or long press. Pointer down stores the start point and arms
 * two deadlines, and the driver's per-frame Tick checks them against the finger's position and
 * pressure. Once a press is recognised, its flag blocks the tap and the forwarding of drags to the
 * surrounding scroll list.
 */
#include "menu/shell/widgets/Button3DTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

using Engine::PointerEventData;
using Engine::Vector2;

void Button3DTouch::Awake() {
    Button::Awake();
    // An existing driver is kept and not rebound; a new one is pointed at this button.
    if (!GetComponent<Button3DTouchDriver>()) {
        gameObject().AddComponent<Button3DTouchDriver>()->_button = this;
    }
}

void Button3DTouch::OnDestroy() {
    OnClick.RemoveAllListeners();
    On3DClick.RemoveAllListeners();
    OnLongTap.RemoveAllListeners();
    OnPointerUpEvent.RemoveAllListeners();
    Button::OnDestroy();
}

// True for exactly one finger within the distance of the press's start point; a second finger
// disqualifies the gesture.
bool Button3DTouch::OneTouchNear(float distance) const {
    if (Engine::Input::touchCount() != 1) {
        return false;
    }
    const Vector2 at = Engine::Input::GetTouch(0).position;
    return Vector2::Distance(at, {_dragStartPoint.x, _dragStartPoint.y}) <= distance;
}

void Button3DTouch::StopRoutines() {
    _pressureRoutine = false;
    _longTapRoutine = false;
}

void Button3DTouch::OnPointerDown(PointerEventData& eventData) {
    _dragStartPoint = {eventData.position.x, eventData.position.y, 0.0F};
    _isLongTap = false;
    _longTapRoutine = true;
    _longTapDeadline = Engine::Time::time() + _LONGTAP_WAIT_TIME;
    // The pressure path is armed just for a single touch on a device that reports pressure. Long
    // press works without it.
    if (Engine::Input::touchCount() == 1 && Engine::Input::touchPressureSupported()) {
        _maxPressure = Engine::Input::GetTouch(0).maximumPossiblePressure;
        _pressure = 0.0F;
        _is3dClick = false;
        _pressureRoutine = true;
        _pressureDeadline = Engine::Time::time() + _3DTOUCH_WAIT_TIME;
    }
}

void Button3DTouch::OnPointerUp(PointerEventData& eventData) {
    StopRoutines();
    _pressed = false;
    // A plain tap raises no OnPointerUpEvent. The flags stay set here, so a click delivered after
    // the release is still ignored.
    if (_is3dClick || _isLongTap) {
        Button::OnPointerUp(eventData);
        OnPointerUpEvent.Invoke();
    }
}

void Button3DTouch::OnPointerClick(PointerEventData& eventData) {
    if (_is3dClick || _isLongTap) {
        return;
    }
    if (Vector2::Distance(eventData.position, {_dragStartPoint.x, _dragStartPoint.y}) <= _clickDistance) {
        OnClick.Invoke();
    }
}

void Button3DTouch::OnBeginDrag(PointerEventData& eventData) {
    if (!_is3dClick && !_isLongTap && _parentScrollRect) {
        _parentScrollRect->OnBeginDrag(eventData);
    }
}

void Button3DTouch::OnDrag(PointerEventData& eventData) {
    if (!_is3dClick && !_isLongTap && _parentScrollRect) {
        _parentScrollRect->OnDrag(eventData);
    }
}

void Button3DTouch::OnEndDrag(PointerEventData& eventData) {
    if (!_is3dClick && !_isLongTap && _parentScrollRect) {
        _parentScrollRect->OnEndDrag(eventData);
    }
}

void Button3DTouch::Tick() {
    // Done on the first Tick; until then drags are not forwarded and the default click distance
    // holds. The search starts at the parent, so a scroll rect on the button itself is not used.
    if (!_started) {
        _started = true;
        if (Engine::Transform* parent = transform().parent()) {
            _parentScrollRect = parent->GetComponentInParent<Engine::ScrollRect>();
        }
        // Scales the allowed movement with screen density: 320 dpi gives 10, while 100 dpi gives 3
        // after truncation and is raised to 5.
        _clickDistance =
            std::max(_DEFAULT_CLICK_DISTANCE,
                     static_cast<float>(static_cast<int>(Engine::Screen::dpi() * _DEFAULT_CLICK_DISTANCE / 160.0F)));
    }
    const float now = Engine::Time::time();
    if (_longTapRoutine && now >= _longTapDeadline) {
        // The deadline is tested once per press. A finger that is too far away at that moment
        // loses the long tap even if it returns.
        _longTapRoutine = false;
        if (OneTouchNear(_LONGTAP_DISTANCE)) {
            _isLongTap = true;
            OnLongTap.Invoke();
            _pressed = false;
        }
    }
    if (_pressureRoutine && now >= _pressureDeadline) {
        _pressureRoutine = false;
        if (OneTouchNear(_3DTOUCH_DISTANCE)) {
            _pressed = true;
        }
    }
    if (!_pressed || Engine::Input::touchCount() != 1 || !OneTouchNear(_3DTOUCH_DISTANCE)) {
        return;
    }
    // Keeps the peak, so easing off does not lower it. With a maximum of 4, the press counts once
    // the peak exceeds 3.4.
    _pressure = std::max(_pressure, Engine::Input::GetTouch(0).pressure);
    _is3dClick = _pressure > _maxPressure * _3DTOUCH_MAX_PRESSURE_VALUE;
    if (_is3dClick) {
        // Also cancels the pending long tap, so a firm press held on does not become one.
        StopRoutines();
        On3DClick.Invoke();
        _pressed = false;
    }
}

// A disabled or inactive button gets no Tick, so its deadlines are not examined meanwhile.
void Button3DTouchDriver::Update() {
    if (_button && _button->isActiveAndEnabled()) {
        _button->Tick();
    }
}
