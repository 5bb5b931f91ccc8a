/*
 * Drives a two-state switch. A click flips the stored value, which starts the handle's slide and
 * then tells the subscribers; the handle sprite and the background colour change only when the
 * slide ends. The button is off during the slide, and the end callback turns it on again. Place
 * jumps to either end without a slide and leaves the stored value and the subscribers alone.
 */
#include "menu/profile/CustomToggle.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

void CustomToggle::Awake() {
    _button = gameObject().GetComponent<Engine::Button>();
}

void CustomToggle::Start() {
    if (Engine::Button* button = Button()) {
        button->onClick().AddListener({this, &CustomToggle::OnClick});
        _listening = true;
    }
}

void CustomToggle::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
    // Only a listener that Start added is removed, and through the reference already held, so no
    // component lookup runs during destruction.
    if (_listening) {
        if (Engine::Button* button = _button.Get()) {
            button->onClick().RemoveListener({this, &CustomToggle::OnClick});
        }
    }
}

// Repeats the lookup while the reference is empty, so Interactable also works before Awake has
// run.
Engine::Button* CustomToggle::Button() {
    if (!_button) {
        _button = gameObject().GetComponent<Engine::Button>();
    }
    return _button.Get();
}

void CustomToggle::OnClick() {
    Value(!_value);
}

// The value is stored first, so a handler that reads Value() gets the new state, even though the
// slide has only just begun.
void CustomToggle::Value(bool value) {
    _value = value;
    Animate();
    OnValueChanged.Invoke(value);
}

void CustomToggle::Interactable(bool value) {
    if (Engine::Button* button = Button()) {
        button->setInteractable(value);
    }
}

void CustomToggle::Animate() {
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
    Interactable(false);
    const float x = _value ? 1.0F : 0.0F;
    _anchorMinEndValue = {x, 0};
    _anchorMaxEndValue = {x, 1};
    const bool on = _value;
    const Engine::Ref<CustomToggle> self(this);
    // Holds a Ref instead of a bare this, because the callback runs later and the switch may be
    // gone by then.
    auto done = [self, on] {
        if (CustomToggle* toggle = self.Get()) {
            toggle->_sequence.reset();
            toggle->Interactable(true);
            toggle->SetView(on);
        }
    };
    Engine::RectTransform* handle = _handleRectTransform.Get();
    // Without a handle there is nothing to slide; the end steps run at once, or the button
    // disabled above would stay off.
    if (!handle) {
        done();
        return;
    }
    const Engine::Ref<Engine::RectTransform> rect(handle);
    // The slide starts where the handle stands, so one that replaces a cut slide does not jump:
    // from x 0.4 towards 1, a progress of 0.5 gives 0.4 + 0.6 * 0.5 = 0.7.
    const Engine::Vector2 minStart = handle->anchorMin();
    const Engine::Vector2 maxStart = handle->anchorMax();
    const Engine::Vector2 minEnd = _anchorMinEndValue;
    const Engine::Vector2 maxEnd = _anchorMaxEndValue;
    // One progress drives both anchors, so they move together.
    auto progress = std::make_shared<float>(0.0F);
    _sequence = Engine::Sequence::Create();
    _sequence->Append(Engine::Tweens::To([progress] { return *progress; },
                                         [progress, rect, minStart, maxStart, minEnd, maxEnd](float t) {
                                             *progress = t;
                                             if (Engine::RectTransform* live = rect.Get()) {
                                                 live->setAnchorMin(minStart + (minEnd - minStart) * t);
                                                 live->setAnchorMax(maxStart + (maxEnd - maxStart) * t);
                                             }
                                         },
                                         1.0F, _duration));
    _sequence->SetLink(gameObject());
    _sequence->OnComplete(std::move(done));
}

void CustomToggle::Place(bool on) {
    if (Engine::RectTransform* handle = _handleRectTransform.Get()) {
        const float x = on ? 1.0F : 0.0F;
        handle->setAnchorMin({x, 0});
        handle->setAnchorMax({x, 1});
    }
    SetView(on);
}

void CustomToggle::ToggleOn() {
    Place(true);
}

void CustomToggle::ToggleOff() {
    Place(false);
}

void CustomToggle::SetView(bool on) {
    if (Engine::Image* handle = _handleImage.Get()) {
        handle->setSprite(on ? _onHandleSprite : _offHandleSprite);
    }
    if (Engine::Image* background = _backgroundImage.Get()) {
        background->setColor(on ? _onBackgroundColor : _offBackgroundColor);
    }
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
