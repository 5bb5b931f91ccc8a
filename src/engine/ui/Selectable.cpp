/*
 * Drives the look and input of selectable widgets, with the button, toggle, toggle group and
 * slider built on them. Pointer and selection events set flags, RefreshState reduces the flags to
 * one state, and DoStateTransition shows that state as a tint or a sprite. Toggle and Slider send
 * their value changes through a private Set, which drops unchanged values, updates the graphics
 * and then raises the event if asked to. A toggle and its group call each other: the toggle that
 * goes on has the group switch the others off, and the group's state decides whether a toggle may
 * go off.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoop.h"

#include <algorithm>

namespace Engine {

// Selectable.

void Selectable::setInteractable(bool value) {
    _interactable = value;
    if (!value) {
        // A widget that can no longer be used gives up the selection, unless the event system is
        // already in the middle of changing it.
        if (EventSystem* system = EventSystem::current();
            system && system->currentSelectedGameObject() == &gameObject() && !system->alreadySelecting()) {
            system->SetSelectedGameObject(nullptr);
        }
    }
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::setTransition(Transition transition) {
    _transition = transition;
    // Shows the current state again at once; RefreshState would do nothing here, because the state
    // itself has not changed.
    DoStateTransition(_state, true);
}

void Selectable::setColors(const ColorBlock& colors) {
    _colors = colors;
    DoStateTransition(_state, true);
}

void Selectable::setSpriteState(const SpriteState& state) {
    _spriteState = state;
    DoStateTransition(_state, true);
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    // Records that the choice was explicit, even when it is null, so OnEnable does not replace it
    // with the object's own graphic.
    _targetGraphicSet = true;
    DoStateTransition(_state, true);
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(_targetGraphic.Get());
}

bool Selectable::IsPressed() const {
    return isActiveAndEnabled() && _pointerDown;
}

// Reads the pointer flags only, so it can be true while the state is Selected or Disabled.
bool Selectable::IsHighlighted() const {
    return isActiveAndEnabled() && _pointerInside && !_pointerDown;
}

// The order of the tests is the priority. After a press and release with the pointer still inside,
// a widget that holds the selection shows Selected, not Highlighted.
Selectable::SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_pointerDown) {
        return SelectionState::Pressed;
    }
    if (_hasSelection) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    if (!isActiveAndEnabled()) {
        return;
    }
    const SelectionState state = EvaluateState();
    // Repeated calls with the same state must not restart the fade.
    if (state != _state) {
        _state = state;
        DoStateTransition(state, false);
    }
}

// Applies the look for the given state without storing it; callers set _state themselves. An
// object that is inactive in the hierarchy is left as it is.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    switch (_transition) {
    case Transition::None:
        return;
    case Transition::ColorTint: {
        Graphic* graphic = _targetGraphic.Get();
        if (!graphic) {
            return;
        }
        Color color = _colors.normalColor;
        switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            color = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            color = _colors.pressedColor;
            break;
        case SelectionState::Selected:
            color = _colors.selectedColor;
            break;
        case SelectionState::Disabled:
            color = _colors.disabledColor;
            break;
        }
        graphic->CrossFadeColor(color * _colors.colorMultiplier, instant ? 0.0F : _colors.fadeDuration, true, true);
        return;
    }
    case Transition::SpriteSwap: {
        Image* target = image();
        if (!target) {
            return;
        }
        // Stays null for Normal, which clears the override. The swap has no fade, so instant plays
        // no part in it.
        std::shared_ptr<Sprite> sprite;
        switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            sprite = _spriteState.highlightedSprite;
            break;
        case SelectionState::Pressed:
            sprite = _spriteState.pressedSprite;
            break;
        case SelectionState::Selected:
            sprite = _spriteState.selectedSprite;
            break;
        case SelectionState::Disabled:
            sprite = _spriteState.disabledSprite;
            break;
        }
        target->setOverrideSprite(std::move(sprite));
        return;
    }
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) {
        return;
    }
    if (IsInteractable()) {
        if (EventSystem* system = EventSystem::current()) {
            system->SetSelectedGameObject(&gameObject());
        }
    }
    // Set even when the widget is not interactable: EvaluateState still answers Disabled, but if
    // interaction is allowed while the press is held, the state becomes Pressed.
    _pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) {
        return;
    }
    // Cleared without asking IsInteractable, so a widget disabled during a press does not stay
    // pressed.
    _pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    _pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    _pointerInside = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
    _hasSelection = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
    _hasSelection = false;
    RefreshState();
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    if (system && !system->alreadySelecting()) {
        system->SetSelectedGameObject(&gameObject());
    }
}

void Selectable::OnEnable() {
    Detail::EnsureUiLoop();
    AddUnique(Detail::SelectableRegistry(), this);
    if (!_targetGraphicSet && !_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
    // Assigned and shown directly, because RefreshState would skip the transition when the state
    // equals the stored one, and the look has to be set on each enable.
    _state = EvaluateState();
    DoStateTransition(_state, true);
}

// Forgets the pointer and selection, since the matching exit, release or deselect may not arrive
// while disabled. The look is reset by hand because DoStateTransition does nothing once the object
// is inactive.
void Selectable::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    _hasSelection = false;
    _state = SelectionState::Normal;
    if (Graphic* graphic = _targetGraphic.Get()) {
        graphic->CrossFadeColor(Color::white, 0.0F, true, true);
    }
    if (Image* target = image()) {
        target->setOverrideSprite(nullptr);
    }
}

// Button.

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) {
        Press();
    }
}

// Holds the conditions for taps and calls from code alike, so OnPointerClick only has to check the
// button.
void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    _onClick.Invoke();
}

// ToggleGroup.

void ToggleGroup::Register(Toggle& toggle) {
    AddUnique(_toggles, &toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), Ref<Toggle>(&toggle)), _toggles.end());
}

// Switches off the other registered toggles. The caller must already be on: each of the others
// asks AnyTogglesOn before going off, and finds this one.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Iterates over a copy, because a listener may disable or regroup a toggle and so change
    // _toggles during the loop.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& other : toggles) {
        if (other && other.Get() != &toggle) {
            sendCallback ? other->setIsOn(false) : other->SetIsOnWithoutNotify(false);
        }
    }
}

// Counts registered toggles only; a toggle leaves the list when it is disabled.
bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& toggle : _toggles) {
        if (toggle && toggle->isOn()) {
            on.push_back(toggle.Get());
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = _allowSwitchOff;
    // Toggle::Set refuses to switch off the last toggle unless this is allowed, so the flag is
    // raised for the loop and put back afterwards.
    _allowSwitchOff = true;
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& toggle : toggles) {
        if (toggle) {
            sendCallback ? toggle->setIsOn(false) : toggle->SetIsOnWithoutNotify(false);
        }
    }
    _allowSwitchOff = allow;
}

// Toggle.

void Toggle::setIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) {
        old->Unregister(*this);
    }
    _group = group;
    if (group && isActiveAndEnabled()) {
        // Registering comes first, so that the others can see this toggle through AnyTogglesOn
        // when they are told to go off.
        group->Register(*this);
        if (_isOn) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::setGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic(true);
}

// Shared path of both setters. If A is on and B is set on, B stores its value, the group calls
// Set(false) on A, A finds B on and goes off, and A's listeners hear of it before B's. The early
// return for an equal value also ends the calls between toggle and group.
void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) {
        return;
    }
    // Stored before the group is asked, so that a toggle going off does not count itself in
    // AnyTogglesOn.
    _isOn = value;
    ToggleGroup* group = _group.Get();
    if (group && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Going on is accepted as it is. Going off is refused when it would leave the group with
        // none on and the group does not allow that; the value is then restored with no event and
        // no redraw.
        if (_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff())) {
            const bool refused = !_isOn;
            _isOn = true;
            if (refused) {
                // The group keeps its last toggle on: nothing changed.
                return;
            }
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic(_toggleTransition == ToggleTransition::None);
    if (notify) {
        _onValueChanged.Invoke(_isOn);
    }
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* graphic = _graphic.Get()) {
        graphic->CrossFadeAlpha(_isOn ? 1.0F : 0.0F, instant ? 0.0F : 0.1F, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // The group may refuse this, in which case a tap on its only active toggle leaves it on.
    setIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) {
        group->Register(*this);
    }
    // Brings the graphic in line with _isOn without a visible fade on appearing.
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) {
        group->Unregister(*this);
    }
    Selectable::OnDisable();
}

// Slider.

void Slider::setMinValue(float value) {
    _min = value;
    Set(_value, false);
    // Needed even when the value stays the same, as Set then returns early: 5 in a range of 0 to
    // 10 sits at 0.5, but with a minimum of 4 it sits at about 0.17.
    UpdateVisuals();
}

void Slider::setMaxValue(float value) {
    _max = value;
    Set(_value, false);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, false);
    UpdateVisuals();
}

void Slider::setValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::Clamp(float value) const {
    float clamped = Mathf::Clamp(value, _min, _max);
    if (_wholeNumbers) {
        clamped = Mathf::Round(clamped);
    }
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    // Compares after clamping and rounding, so with whole numbers a drag from 3.1 to 3.4 raises no
    // second event.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    // Drawn before the event, so listeners find the rects already at the new value.
    UpdateVisuals();
    if (notify) {
        _onValueChanged.Invoke(_value);
    }
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it counts as the start.
    return Mathf::Approximately(_min, _max) ? 0.0F : Mathf::InverseLerp(_min, _max, _value);
}

void Slider::setNormalizedValue(float value) {
    setValue(Mathf::Lerp(_min, _max, value));
}

void Slider::setDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::setFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

// Places the rects through their anchors on the sliding axis and keeps the other axis. At 0.25,
// LeftToRight fills 0 to 0.25 with the handle at 0.25; RightToLeft fills 0.75 to 1 with the handle
// at 0.75.
void Slider::UpdateVisuals() {
    const int axis = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
    const bool reverse = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    const float n = normalizedValue();
    auto set = [axis](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = _fillRect.Get()) {
        fill->setAnchorMin(set(fill->anchorMin(), reverse ? 1.0F - n : 0.0F));
        fill->setAnchorMax(set(fill->anchorMax(), reverse ? 1.0F : n));
    }
    if (RectTransform* handle = _handleRect.Get()) {
        const float at = reverse ? 1.0F - n : n;
        handle->setAnchorMin(set(handle->anchorMin(), at));
        handle->setAnchorMax(set(handle->anchorMax(), at));
    }
}

// Converts the pointer into a fraction of the track, which is the parent of the handle or, failing
// that, of the fill. For a track starting at -100 and 200 wide, a local x of -50 gives 0.25, or
// 0.75 when running right to left. Without a track, or with one of no length, the value stays
// unchanged.
void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* track = nullptr;
    if (RectTransform* handle = _handleRect.Get()) {
        track = dynamic_cast<RectTransform*>(handle->parent());
    }
    if (!track) {
        if (RectTransform* fill = _fillRect.Get()) {
            track = dynamic_cast<RectTransform*>(fill->parent());
        }
    }
    if (!track) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    const int axis = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
    const Rect r = track->rect();
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0.0F) {
        return;
    }
    // Clamping holds the value at the end while the pointer is dragged beyond the track.
    float n = Mathf::Clamp01(((axis == 0 ? local.x : local.y) - (axis == 0 ? r.xMin() : r.yMin())) / size);
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) {
        n = 1.0F - n;
    }
    setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Checked again because the base handler returns nothing about whether it accepted the press.
    // The value then jumps to the pointer without waiting for a drag.
    if (eventData.button == PointerButton::Left && IsInteractable()) {
        UpdateFromPointer(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) {
        UpdateFromPointer(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets the handle follow the smallest movement instead of waiting for the drag distance.
    eventData.useDragThreshold = false;
}

} // namespace Engine
