/*
 * Layers a blocked flag, code events and state reports over the engine's button. setInteractable
 * and SetBlockedStatus both drive the selectable's own flag, and originalInteractable remembers
 * what was asked for in the meantime. The pointer handlers test that flag before they do anything.
 * ExecuteButton ends in DoStateTransition, which lets the base apply the state and then tells the
 * listeners.
 */
#include "core/scene/ExtendedButton.h"

namespace VT {

void ExtendedButton::Awake() {
    Button::Awake();
    // The flag the component wakes with is the value that unblocking returns to until
    // setInteractable is called.
    originalInteractable = Selectable::interactable();
}

void ExtendedButton::setInteractable(bool value) {
    // Recorded even when it cannot be applied: on a blocked button, true leaves the flag off, and
    // SetBlockedStatus(false) later turns it on. False is applied at once, blocked or not.
    originalInteractable = value;
    if (!(value && _isBlocked)) {
        Selectable::setInteractable(value);
    }
}

void ExtendedButton::SetBlockedStatus(bool blocked) {
    _isBlocked = blocked;
    Selectable::setInteractable(blocked ? false : originalInteractable);
}

void ExtendedButton::ExecuteButton(ExtendedButtonSelectionState state) {
    switch (state) {
    case ExtendedButtonSelectionState::Normal:
        DoStateTransition(SelectionState::Normal, false);
        return;
    case ExtendedButtonSelectionState::Highlighted:
        DoStateTransition(SelectionState::Highlighted, false);
        return;
    case ExtendedButtonSelectionState::Pressed:
        DoStateTransition(SelectionState::Pressed, false);
        return;
    case ExtendedButtonSelectionState::Disabled:
        DoStateTransition(SelectionState::Disabled, false);
        return;
    }
}

void ExtendedButton::OnPointerEnter(Engine::PointerEventData& eventData) {
    if (!Selectable::interactable()) {
        return;
    }
    Button::OnPointerEnter(eventData);
    OnPointerEnterEvent.Invoke();
}

void ExtendedButton::OnPointerExit(Engine::PointerEventData& eventData) {
    if (!Selectable::interactable()) {
        return;
    }
    Button::OnPointerExit(eventData);
    OnPointerExitEvent.Invoke();
}

void ExtendedButton::OnPointerDown(Engine::PointerEventData& eventData) {
    if (!Selectable::interactable()) {
        return;
    }
    Button::OnPointerDown(eventData);
    OnPointerDownEvent.Invoke();
}

void ExtendedButton::OnPointerUp(Engine::PointerEventData& eventData) {
    if (!Selectable::interactable()) {
        return;
    }
    Button::OnPointerUp(eventData);
    OnPointerUpEvent.Invoke();
}

void ExtendedButton::DoStateTransition(SelectionState state, bool instant) {
    Button::DoStateTransition(state, instant);
    switch (state) {
    case SelectionState::Normal:
        OnAnimationTriggerChanged.Invoke(animationTriggers.normalTrigger);
        OnButtonStateChanged.Invoke(ExtendedButtonSelectionState::Normal);
        return;
    case SelectionState::Highlighted:
        OnAnimationTriggerChanged.Invoke(animationTriggers.highlightedTrigger);
        OnButtonStateChanged.Invoke(ExtendedButtonSelectionState::Highlighted);
        return;
    case SelectionState::Pressed:
        OnAnimationTriggerChanged.Invoke(animationTriggers.pressedTrigger);
        OnButtonStateChanged.Invoke(ExtendedButtonSelectionState::Pressed);
        return;
    // ExtendedButtonSelectionState has no selected value, so listeners are told Normal, and no
    // animation trigger is sent.
    case SelectionState::Selected:
        OnButtonStateChanged.Invoke(ExtendedButtonSelectionState::Normal);
        return;
    case SelectionState::Disabled:
        OnAnimationTriggerChanged.Invoke(animationTriggers.disabledTrigger);
        OnButtonStateChanged.Invoke(ExtendedButtonSelectionState::Disabled);
        return;
    }
}

} // namespace VT
