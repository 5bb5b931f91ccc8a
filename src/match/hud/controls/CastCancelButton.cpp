/*
 * Tracks whether the pointer is over a cancel area and passes that on through
 * OnPointerOverCancelArea. Enter and exit count only while the area's image is active; the card
 * version also checks where the gesture began.
 */
#include "match/hud/controls/CastCancelButton.h"

#include "engine/core/GameObject.h"
#include "match/hud/controls/AbilityButton.h"

namespace VT::Hud {

// --- Enter and exit forwarding

void EventTransmitter::OnPointerEnter(Engine::PointerEventData& eventData) {
    if (_target) {
        _target->PointerEnter(eventData);
    }
}

void EventTransmitter::OnPointerExit(Engine::PointerEventData& eventData) {
    if (_target) {
        _target->PointerExit(eventData);
    }
}

bool BaseCancelButton::Active() const {
    return _image && _image->activeSelf();
}

void BaseCancelButton::Active(bool value) {
    if (_image) {
        _image->SetActive(value);
    }
    // PointerExit is ignored once the image is inactive, so hiding has to clear the flag and tell
    // the listeners itself.
    if (!value) {
        PointerOverCancelArea(false);
    }
    if (_cheatsCanvas) {
        _cheatsCanvas->SetActive(!value);
    }
}

void BaseCancelButton::PointerOverCancelArea(bool value) {
    // The flag is stored before the event, so handlers that read it see the new value. Listeners
    // are called even when the value is unchanged.
    _isCancelArea = value;
    OnPointerOverCancelArea.Invoke(value);
}

void BaseCancelButton::PointerEnter(Engine::PointerEventData&) {
    if (Active()) {
        PointerOverCancelArea(true);
    }
}

void BaseCancelButton::PointerExit(Engine::PointerEventData&) {
    if (Active()) {
        PointerOverCancelArea(false);
    }
}

void CastCancelButton::PointerEnter(Engine::PointerEventData& eventData) {
    // Only a finger that began on a card or on the ping button arms the area.
    const Engine::GameObject* pressed = eventData.pointerPress.Get();
    // The dragged object stands in when no pressed one is recorded.
    if (!pressed) {
        pressed = eventData.pointerDrag.Get();
    }
    if (!pressed || !Active()) {
        return;
    }
    if (pressed->GetComponent<AbilityButton>() || pressed->name() == PingButtonName) {
        PointerOverCancelArea(true);
    }
}

} // namespace VT::Hud
