/*
 * Turns drags into stick positions, arrow angles and camera offsets. Joystick handles pointer
 * events itself, keeps its knob within a range of the handle and publishes the position through
 * OnPositionChange. MovementJoystickView does no input work: it listens to a JoystickModel and
 * moves, turns and fades its parts to match. FreeCameraJoystick sends the drag distance to the
 * camera operator, scaled by the screen. Stick positions are anchors, that is, fractions of the
 * parent area and not pixels.
 */
#include "match/hud/overlays/DragJoysticks.h"

#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/spells/ACameraOperator.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

namespace {
// Equal minimum and maximum anchors pin the rect to one point of its parent; {0.5, 0.5} is the
// centre.
void Anchor(Engine::RectTransform* rect, Engine::Vector2 anchor) {
    if (rect) {
        rect->setAnchorMin(anchor);
        rect->setAnchorMax(anchor);
    }
}

void Turn(Engine::RectTransform* rect, float angle) {
    if (rect) {
        rect->setLocalRotation(Engine::Quaternion::Euler(0, 0, angle));
    }
}
} // namespace

// The angle from atan2 starts at the x axis, while an unturned arrow points up, hence the 90
// degrees taken off. A move straight up gives 90 - 90 = 0, and a move to the right gives 0 - 90 =
// -90, a quarter turn clockwise.
float ArrowTurn(Engine::Vector2 from, Engine::Vector2 to) {
    const Engine::Vector2 direction = (to - from).normalized();
    return std::atan2(direction.y, direction.x) * Engine::Mathf::Rad2Deg - 90.0F;
}

// --- Joystick

void Joystick::Awake() {
    _rect = static_cast<Engine::RectTransform*>(&transform());
    // This also fires OnPositionChange with the default anchor.
    joystickAnchor(_defaultAnchor);
    handleAnchor(_defaultAnchor);
    SetTransparency(0);
}

void Joystick::position(Engine::Vector2 value) {
    _position = value;
    OnPositionChange.Invoke(value);
}

void Joystick::handleAnchor(Engine::Vector2 value) {
    _handleAnchor = value;
    Anchor(_handle.Get(), value);
}

void Joystick::joystickAnchor(Engine::Vector2 value) {
    _joystickAnchor = value;
    Anchor(_joystick.Get(), value);
    // Every move of the stick is published, including its return to rest, so listeners then
    // receive the default anchor and not zero.
    position(value);
}

void Joystick::SetTransparency(float alpha) {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(alpha);
    }
}

void Joystick::OnBeginDrag(Engine::PointerEventData& eventData) {
    // A drag that begins while another is running is ignored.
    if (_isDragging) {
        return;
    }
    _isDragging = true;
    // Sent before CalcAnchors, so listeners learn of the drag before its first position.
    BeginDrag.Invoke();
    CalcAnchors(eventData);
    _defaultJoystickPosition = _joystick ? _joystick->anchorMin() : _joystickAnchor;
}

void Joystick::OnDrag(Engine::PointerEventData& eventData) {
    if (_isDragging) {
        CalcAnchors(eventData);
    }
}

void Joystick::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    if (!_isDragging) {
        return;
    }
    _isDragging = false;
    // Must come before the anchors are reset: joystickAnchor publishes the rest position, which
    // would replace the last selection before the listeners of EndDrag could use it.
    EndDrag.Invoke();
    handleAnchor(_defaultAnchor);
    joystickAnchor(_defaultAnchor);
}

void Joystick::CalcAnchors(const Engine::PointerEventData& eventData) {
    if (!_rect) {
        return;
    }
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_rect, eventData.position,
                                                                          eventData.pressEventCamera(), local)) {
        return;
    }
    const Engine::Rect area = _rect->rect();
    if (area.width == 0 || area.height == 0) {
        return;
    }
    // Converts the local point to a fraction of the area, measured from the rect's minimum corner.
    // In an area 200 wide with x at -100, a local x of 50 gives (50 + 100) / 200 = 0.75.
    const Engine::Vector2 pointer{(local.x - area.x) / area.width, (local.y - area.y) / area.height};
    const Engine::Vector2 base = handleAnchor();
    const Engine::Vector2 v = pointer - base;
    const float length = v.magnitude();
    // Keeps the direction and limits the distance. With the base at {0.5, 0.5}, a range of 0.3 and
    // the pointer at {1, 0.5}, the stick stops at {0.8, 0.5}. A pointer exactly on the base has no
    // direction, so the base itself is used.
    joystickAnchor(length > 0 ? base + v.normalized() * std::min(length, _rangeFactor) : base);
    if (_arrow) {
        Turn(_arrow.Get(), ArrowTurn(_defaultJoystickPosition, _joystick ? _joystick->anchorMin() : _joystickAnchor));
    }
}

void Joystick::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    _isPointerDown = true;
    SetTransparency(1);
}

void Joystick::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    if (_isPointerDown) {
        SetTransparency(_defaultTransparency);
    }
}

void Joystick::Release() {
    // An empty event is enough because neither handler reads it. OnEndDrag does nothing if no drag
    // is running.
    Engine::PointerEventData none;
    OnPointerUp(none);
    OnEndDrag(none);
}

void Joystick::OnApplicationFocus(bool hasFocus) {
    // The pointer-up may not arrive once focus is lost. Without this the drag would stay open, and
    // OnBeginDrag would refuse the next one.
    if (!hasFocus) {
        Release();
    }
}

void Joystick::OnApplicationPause(bool paused) {
    if (paused) {
        Release();
    }
}

void Joystick::OnDisable() {
    // Written straight to the field, so listeners are not told.
    _position = {0, 0};
}

// --- Movement stick view

void MovementJoystickView::Awake() {
    // Acts on _stickGroup, so it does not depend on the canvas group fetched next.
    SetTransparency(0);
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void MovementJoystickView::SetTransparency(float alpha) {
    if (_stickGroup) {
        _stickGroup->setAlpha(alpha);
    }
}

void MovementJoystickView::Start() {
    if (_joystickModel) {
        _joystickModel->OnHandleAnchorChanged.Subscribe({this, &MovementJoystickView::OnHandleAnchorChanged});
        _joystickModel->OnJoystickAnchorChanged.Subscribe({this, &MovementJoystickView::OnJoystickAnchorChanged});
        _joystickModel->OnDragEvent.Subscribe({this, &MovementJoystickView::OnDrag});
        _joystickModel->OnDropDragging.Subscribe({this, &MovementJoystickView::OnDropDragging});
        _joystickModel->OnPointerUpEvent.Subscribe({this, &MovementJoystickView::OnPointerUp});
        _joystickModel->OnPointerDownEvent.Subscribe({this, &MovementJoystickView::OnPointerDown});
        _subscribed = true;
    }
    GlobalSettings* settings = GlobalSettings::Instance();
    if (!settings) {
        return;
    }
    const GlobalControlSettings& controls = settings->ControlSettings();
    // A fixed stick has one origin for its arrow, read here once. A floating one can start
    // anywhere, so OnBeginDrag reads the origin anew for each drag.
    if (controls.FixedMovementStick()) {
        if (_movementJoystickTransform) {
            _defaultMovementJoystickPosition = _movementJoystickTransform->anchorMin();
        }
    } else if (_joystickModel) {
        _joystickModel->OnBeginDragEvent.Subscribe({this, &MovementJoystickView::OnBeginDrag});
    }
    if (_joystickModel) {
        _joystickModel->SetHandleStatic(controls.FixedMovementStick());
    }
    if (_canvasGroup && _showOnStart) {
        _canvasGroup->setAlpha(controls.StickAlpha() ? StickAlphaOpacity : 1.0F);
    }
}

void MovementJoystickView::OnDestroy() {
    // A view destroyed before its Start ran has subscribed to nothing.
    if (!_subscribed || !_joystickModel) {
        return;
    }
    _joystickModel->OnHandleAnchorChanged.Unsubscribe({this, &MovementJoystickView::OnHandleAnchorChanged});
    _joystickModel->OnJoystickAnchorChanged.Unsubscribe({this, &MovementJoystickView::OnJoystickAnchorChanged});
    _joystickModel->OnDragEvent.Unsubscribe({this, &MovementJoystickView::OnDrag});
    _joystickModel->OnDropDragging.Unsubscribe({this, &MovementJoystickView::OnDropDragging});
    _joystickModel->OnPointerUpEvent.Unsubscribe({this, &MovementJoystickView::OnPointerUp});
    _joystickModel->OnPointerDownEvent.Unsubscribe({this, &MovementJoystickView::OnPointerDown});
    _joystickModel->OnBeginDragEvent.Unsubscribe({this, &MovementJoystickView::OnBeginDrag});
}

void MovementJoystickView::OnHandleAnchorChanged(Engine::Vector2 anchor) {
    Anchor(_movementHandle.Get(), anchor);
}

void MovementJoystickView::OnJoystickAnchorChanged(Engine::Vector2 anchor) {
    // Pulls the knob towards the middle point by the share of freedom it lacks. With an anchor x
    // of 0.9, a middle of 0.5 and a freedom of 0.75, the result is 0.9 - 0.4 * 0.25 = 0.8. A
    // freedom of 1 follows the anchor fully and 0 keeps the knob in the middle.
    Anchor(_movementJoystickTransform.Get(), Engine::Vector2::Lerp(anchor, _middlePoint, 1 - _stickFreedom));
}

void MovementJoystickView::OnBeginDrag() {
    if (_movementJoystickTransform) {
        _defaultMovementJoystickPosition = _movementJoystickTransform->anchorMin();
    }
}

void MovementJoystickView::OnDrag() {
    if (_movementJoystickTransform) {
        Turn(_movementArrow.Get(),
             ArrowTurn(_defaultMovementJoystickPosition, _movementJoystickTransform->anchorMin()));
    }
    if (_arrowGroup) {
        _arrowGroup->setAlpha(1);
    }
}

void MovementJoystickView::OnPointerDown() {
    SetTransparency(1);
}

void MovementJoystickView::OnDropDragging() {
    SetTransparency(1);
}

void MovementJoystickView::OnPointerUp() {
    SetTransparency(_defaultTransparency);
    // OnDrag makes the arrow visible again, so a press without a drag does not bring it back.
    if (_arrowGroup) {
        _arrowGroup->setAlpha(0);
    }
}

// --- Free camera

void FreeCameraJoystick::OnBeginDrag(Engine::PointerEventData& eventData) {
    _startPosition = eventData.position;
    // The halving is done on whole pixels before the cast, so a width of 1081 gives 540. The size
    // is taken when the drag begins and holds for that whole drag.
    _clamps = {static_cast<float>(Engine::Screen::width() / 2), static_cast<float>(Engine::Screen::height() / 2)};
}

void FreeCameraJoystick::OnDrag(Engine::PointerEventData& eventData) {
    // Guards the divisions below against a half size of zero.
    if (_clamps.x == 0 || _clamps.y == 0) {
        return;
    }
    const Engine::Vector2 moved = eventData.position - _startPosition;
    // Half a screen of movement is an offset of 1: on a screen 1000 wide, 250 pixels to the right
    // give 0.5. Nothing is clamped here, so a drag across more than half the screen exceeds 1.
    SetOffset({moved.x / _clamps.x, moved.y / _clamps.y});
}

void FreeCameraJoystick::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    SetOffset({0, 0});
}

void FreeCameraJoystick::OnApplicationFocus(bool /*hasFocus*/) {
    // Gaining focus clears the offset just as losing it does.
    SetOffset({0, 0});
}

void FreeCameraJoystick::OnApplicationPause(bool /*paused*/) {
    SetOffset({0, 0});
}

void FreeCameraJoystick::SetOffset(Engine::Vector2 offset) {
    _lastOffset = offset;
    // The operator is looked up on each call, and without one the offset is only remembered.
    if (ACameraOperator* camera = ACameraOperator::Instance()) {
        camera->SetFreeCameraOffset(offset);
    }
}

} // namespace VT::Hud
