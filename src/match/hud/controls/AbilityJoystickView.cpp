/*
 * Shows the joystick's state on screen: it listens to AbilityJoystick for channel, block, mana and
 * aim events and to JoystickModel for moved anchors, then sets transparency, fill, anchors and
 * rotation on the UI parts. Awake subscribes and OnDestroy mirrors it, so the two must change
 * together. Stick visibility is polled in Update, while the rest follows events. Nothing here
 * changes input or cast state.
 */
#include "match/hud/controls/AbilityJoystickView.h"

#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityImage.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickModel.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

using Engine::Vector2;

namespace {
// Changes transparency only, so the object stays active. An unassigned group is skipped.
void Show(const Engine::Ref<Engine::CanvasGroup>& group, bool shown) {
    if (group) {
        group->setAlpha(shown ? 1.0F : 0.0F);
    }
}
// Equal minimum and maximum anchors tie the rectangle to a single point instead of stretching it.
void Anchor(const Engine::Ref<Engine::RectTransform>& rect, Vector2 at) {
    if (rect) {
        rect->setAnchorMin(at);
        rect->setAnchorMax(at);
    }
}
} // namespace

void AbilityJoystickView::Awake() {
    _abilityJoystick = GetComponent<AbilityJoystick>();
    _joystick = GetComponent<JoystickModel>();
    if (!_abilityButton) {
        _abilityButton = GetComponent<AbilityButton>();
    }
    if (GlobalSettings* settings = GlobalSettings::Instance(); settings && _abilityButton) {
        if (AbilityImage* image = _abilityButton->_abilityImage.Get()) {
            image->Transparent(settings->ControlSettings().StickAlpha());
        }
    }
    if (AbilityJoystick* joystick = _abilityJoystick.Get()) {
        joystick->OnChannelingChanged.Subscribe({this, &AbilityJoystickView::OnChannelingChanged});
        joystick->OnBlockChanged.Subscribe({this, &AbilityJoystickView::OnBlockChanged});
        joystick->OnManaStatusUpdate.Subscribe({this, &AbilityJoystickView::OnManaStatusUpdate});
        joystick->OnAim.Subscribe({this, &AbilityJoystickView::OnAim});
        joystick->OnDragEvent.Subscribe({this, &AbilityJoystickView::OnDrag});
    }
    if (JoystickModel* surface = _joystick.Get()) {
        surface->UnavailableChanged.Subscribe({this, &AbilityJoystickView::OnUnavailableChanged});
        // The surface's handle is the base, its joystick point the knob under the finger.
        surface->OnHandleAnchorChanged.Subscribe({this, &AbilityJoystickView::OnBaseMoved});
        surface->OnJoystickAnchorChanged.Subscribe({this, &AbilityJoystickView::OnKnobMoved});
    }
    // The event is shared by all joysticks, so a release on any slot hides this stick. Update
    // shows it again if it is still dragged or set to show at all times.
    AbilityJoystick::HideCostSpell().Subscribe({this, &AbilityJoystickView::HideKnob});
}

void AbilityJoystickView::OnDestroy() {
    if (AbilityJoystick* joystick = _abilityJoystick.Get()) {
        joystick->OnChannelingChanged.Unsubscribe({this, &AbilityJoystickView::OnChannelingChanged});
        joystick->OnBlockChanged.Unsubscribe({this, &AbilityJoystickView::OnBlockChanged});
        joystick->OnManaStatusUpdate.Unsubscribe({this, &AbilityJoystickView::OnManaStatusUpdate});
        joystick->OnAim.Unsubscribe({this, &AbilityJoystickView::OnAim});
        joystick->OnDragEvent.Unsubscribe({this, &AbilityJoystickView::OnDrag});
    }
    if (JoystickModel* surface = _joystick.Get()) {
        surface->UnavailableChanged.Unsubscribe({this, &AbilityJoystickView::OnUnavailableChanged});
        surface->OnHandleAnchorChanged.Unsubscribe({this, &AbilityJoystickView::OnBaseMoved});
        surface->OnJoystickAnchorChanged.Unsubscribe({this, &AbilityJoystickView::OnKnobMoved});
    }
    AbilityJoystick::HideCostSpell().Unsubscribe({this, &AbilityJoystickView::HideKnob});
}

void AbilityJoystickView::Update() {
    if (!_joystickCanvasGroup || !_joystick) {
        return;
    }
    const float alpha = _joystick->ShowAlways() || _joystick->IsDragging() ? 1.0F : 0.0F;
    // The small tolerance keeps an unchanged value from being written every frame.
    if (std::abs(_joystickCanvasGroup->alpha() - alpha) > 1e-4F) {
        _joystickCanvasGroup->setAlpha(alpha);
    }
}

void AbilityJoystickView::HideKnob() {
    Show(_joystickCanvasGroup, false);
}

void AbilityJoystickView::OnChannelingChanged(bool value) {
    Show(_cancelImage, value);
}

void AbilityJoystickView::OnBlockChanged(bool value) {
    Show(_blockedImage, value);
    // Plays only if the block reaches a slot that is still channelling, so it depends on the
    // caller blocking before it ends the channel.
    if (value && _abilityJoystick && _abilityJoystick->Channeling()) {
        ControlsNotices::PlaySound("SpellInterrupted");
    }
}

void AbilityJoystickView::OnUnavailableChanged(bool value) {
    if (value && _abilityButton) {
        // Empties the button at once, without waiting for the next mana update.
        _abilityButton->SetFillAmount(0);
    }
    Show(_unavailableCanvasGroup, value);
}

void AbilityJoystickView::OnManaStatusUpdate(float ratio) {
    if (!_abilityButton || !_abilityJoystick) {
        return;
    }
    // A blocked or used card shows no fill whatever the mana: a ratio of 0.75 is drawn as 0.
    const bool spent = _abilityJoystick->Block() || _abilityJoystick->Used();
    _abilityButton->SetFillAmount(spent ? 0.0F : ratio);
}

// Places the glow from the base towards the knob, at most _glowRangeFactor away. With a factor of
// 0.1, base (0.5, 0.5) and knob (0.8, 0.9), the offset (0.3, 0.4) has length 0.5 and direction
// (0.6, 0.8), which gives (0.56, 0.58).
Vector2 AbilityJoystickView::StaticGlow() const {
    if (!_joystick) {
        return _innerGlowAnchor;
    }
    const Vector2 base = _joystick->HandleAnchor();
    const Vector2 offset = _joystick->JoystickAnchor() - base;
    const float length = offset.magnitude();
    // A knob resting on its base has no direction, and dividing by its length would be a division
    // by zero.
    if (length <= 0) {
        return base;
    }
    return base + offset / length * std::min(length, _glowRangeFactor);
}

void AbilityJoystickView::OnAim() {
    if (!_joystick) {
        return;
    }
    // With a static base the knob may already be off centre when aiming starts, so the glow leans
    // at once. Otherwise it starts on the base.
    InnerGlowAnchor(_joystick->IsHandleStatic() ? StaticGlow() : _joystick->HandleAnchor());
}

void AbilityJoystickView::OnDrag() {
    if (!_joystick) {
        return;
    }
    InnerGlowAnchor(StaticGlow());
    if (_rotatableRectTransform) {
        const Vector2 d = _joystick->JoystickAnchor() - _joystick->HandleAnchor();
        // atan2 counts from the right-hand axis, and taking off 90 makes straight up zero: a knob
        // to the right gives 0 - 90 = -90, one to the left 180 - 90 = 90.
        const float degrees = std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg - 90.0F;
        _rotatableRectTransform->setLocalEulerAngles({0, 0, degrees});
    }
}

void AbilityJoystickView::InnerGlowAnchor(Vector2 value) {
    // Kept so that StaticGlow can return the last position when there is no surface.
    _innerGlowAnchor = value;
    Anchor(_innerGlowHandle, value);
}

void AbilityJoystickView::OnBaseMoved(Vector2 anchor) {
    Anchor(_abilityHandle, anchor);
}

void AbilityJoystickView::OnKnobMoved(Vector2 anchor) {
    // Pulls the knob towards _middlePoint: a freedom of 1 leaves the anchor as it is, and 0 pins
    // it to the middle. On one axis, anchor 0.9, middle 0.5 and freedom 0.25 give 0.9 - 0.4 * 0.75
    // = 0.6.
    Anchor(_joystickRect, anchor + (_middlePoint - anchor) * (1 - _stickFreedom));
}

} // namespace VT::Hud
