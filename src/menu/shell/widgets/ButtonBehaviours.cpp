#include "menu/shell/widgets/ButtonBehaviours.h"

#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace VT {

void ButtonSizeChangeBehavior::Awake() {
    _extendedButton = GetComponent<ExtendedButton>();
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    if (_animationPermitionObject) {
        _animationPermitter = _animationPermitionObject->GetComponent<IAnimationPermitter>();
    }
}

void ButtonSizeChangeBehavior::Start() {
    if (!_extendedButton) {
        return;
    }
    Engine::Ref<ButtonSizeChangeBehavior> self = this;
    _down = [self] {
        if (self) {
            self->OnDown();
        }
    };
    _up = [self] {
        if (self) {
            self->OnUp();
        }
    };
    _exit = [self] {
        if (self) {
            self->OnExit();
        }
    };
    _extendedButton->OnPointerExitEvent += _exit;
    _extendedButton->OnPointerDownEvent += _down;
    _extendedButton->OnPointerUpEvent += _up;
    if (_settings) {
        Engine::ColorBlock colors = _extendedButton->colors();
        colors.pressedColor = _settings->ButtonColorSettings.SpritePressedColor;
        if (!_ignoreDisabledOverride) {
            colors.disabledColor = _settings->ButtonColorSettings.SpritePressedColor;
        }
        _extendedButton->setColors(colors);
    }
}

void ButtonSizeChangeBehavior::OnDestroy() {
    if (_extendedButton) {
        _extendedButton->OnPointerExitEvent -= _exit;
        _extendedButton->OnPointerDownEvent -= _down;
        _extendedButton->OnPointerUpEvent -= _up;
    }
}

void ButtonSizeChangeBehavior::OnDown() {
    _pressed = true;
    Press();
    if (Pressed) {
        Pressed();
    }
}

void ButtonSizeChangeBehavior::OnUp() {
    _pressed = false;
    Release();
    if (UnPressed) {
        UnPressed();
    }
}

// Dragging off a pressed button shows the release; the press itself ends when the pointer goes up.
void ButtonSizeChangeBehavior::OnExit() {
    if (_pressed) {
        Release();
    }
}

void ButtonSizeChangeBehavior::Press() {
    if (_tweener && _tweener->IsPlaying()) {
        _tweener->Kill();
    }
    if (!_settings || !_rectTransform) {
        return;
    }
    if (!_animationPermitter || _animationPermitter->IsButtonAnimationAllowed()) {
        const auto& size = _settings->ButtonSizeSettings;
        _tweener = Engine::Tweens::ScaleTo(*_rectTransform, size.DownAnimationValue, size.DownAnimationDuration);
    }
}

void ButtonSizeChangeBehavior::Release() {
    if (!_settings || !_rectTransform) {
        return;
    }
    Engine::Ref<Engine::RectTransform> rect = _rectTransform;
    const auto size = _settings->ButtonSizeSettings;
    auto release = [rect, size] {
        if (rect) {
            Engine::Tweens::ScaleTo(*rect, size.UpAnimationValue, size.UpAnimationDuration);
        }
    };
    if (_tweener && _tweener->IsPlaying()) {
        _tweener->AddOnComplete(release);
    } else {
        release();
    }
}

void ChangeScaleController::Start() {
    Release();
}

void ChangeScaleController::OnButtonStateChanged(ExtendedButtonSelectionState state) {
    if (state == ExtendedButtonSelectionState::Pressed) {
        Press();
    } else {
        Release();
    }
}

void ChangeScaleController::Press() {
    _pressed = true;
    if (_tweener && _tweener->IsPlaying()) {
        _tweener->Kill();
    }
    _tweener = Engine::Tweens::ScaleTo(transform(), DownAnimationValue, DownAnimationDuration);
}

void ChangeScaleController::Release() {
    if (!_pressed) {
        return;
    }
    _pressed = false;
    Engine::Ref<Engine::Transform> target = &transform();
    const Engine::Vector3 up = UpAnimationValue;
    const float duration = UpAnimationDuration;
    auto release = [target, up, duration] {
        if (target) {
            Engine::Tweens::ScaleTo(*target, up, duration);
        }
    };
    if (_tweener && _tweener->IsPlaying()) {
        _tweener->AddOnComplete(release);
    } else {
        release();
    }
}

} // namespace VT
