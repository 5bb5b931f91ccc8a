/*
 * Switches an image between two sprites on a cancel flag and passes a joystick's cancel event on
 * to a list of such switches, listening from start to destruction.
 */
#include "match/hud/controls/SpriteChanger.h"

#include "engine/ui/Image.h"
#include "match/hud/controls/AbilityJoystick.h"

namespace VT::Hud {

Engine::Image* SpriteChanger::Image() {
    if (!_image) {
        _image = GetComponent<Engine::Image>();
    }
    return _image.Get();
}

void SpriteChanger::Cancel(bool value) {
    // The flag starts false, so a first Cancel(false) returns here and the image keeps the sprite
    // it already has.
    if (value == _cancel) {
        return;
    }
    _cancel = value;
    if (value) {
        SetCancelSprite();
    } else {
        SetNormalSprite();
    }
}

void SpriteChanger::SetCancelSprite() {
    if (Engine::Image* image = Image()) {
        image->setSprite(_cancelSprite);
    }
}

void SpriteChanger::SetNormalSprite() {
    if (Engine::Image* image = Image()) {
        image->setSprite(_normalSprite);
    }
}

void CancelHandler::Start() {
    if (Hud::AbilityJoystick* joystick = AbilityJoystick.Get()) {
        joystick->OnCancel.Subscribe({this, &CancelHandler::OnCancel});
        // Remembered apart from the public AbilityJoystick field, so OnDestroy unsubscribes from
        // this joystick even if that field has changed since.
        _subscribed = joystick;
    }
}

void CancelHandler::OnDestroy() {
    if (Hud::AbilityJoystick* joystick = _subscribed.Get()) {
        joystick->OnCancel.Unsubscribe({this, &CancelHandler::OnCancel});
    }
}

void CancelHandler::OnCancel(bool cancel) {
    for (const auto& changer : SpriteChangers) {
        if (changer) {
            changer->Cancel(cancel);
        }
    }
}

} // namespace VT::Hud
