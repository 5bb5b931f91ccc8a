/*
 * Gives buttons their press feedback and small event hooks. Components subscribe to a button's
 * pointer or selection-state events in Start and turn them into tweens of scale and colour, or
 * into sprite, font and material changes. Values come mostly from a shared settings asset, and
 * without it the visual step is skipped. Callbacks hold a Ref to their component and test it
 * first, since the button may outlive it. A release is usually guarded by a pressed flag, because
 * leaving the button and lifting the pointer can both report it.
 */
#include "menu/shell/widgets/ButtonBehaviours.h"

#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"

namespace VT {

void ButtonSizeChangeBehavior::Awake() {
    _extendedButton = GetComponent<ExtendedButton>();
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    // The permitter is optional; without one, Press treats the animation as allowed.
    if (_animationPermitionObject) {
        _animationPermitter = _animationPermitionObject->GetComponent<IAnimationPermitter>();
    }
}

void ButtonSizeChangeBehavior::Start() {
    if (!_extendedButton) {
        return;
    }
    Engine::Ref<ButtonSizeChangeBehavior> self = this;
    // The handlers are kept in fields because OnDestroy has to remove the same ones it added.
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
        // Unless told to ignore it, the disabled state takes the pressed colour as well.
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

// Pressed is raised even when no settings exist or the permitter refuses the animation; the same
// holds for UnPressed in OnUp.
void ButtonSizeChangeBehavior::OnDown() {
    _pressed = true;
    Press();
    if (Pressed) {
        Pressed();
    }
}

// After an exit this runs Release a second time, towards the same scale, and it is the point where
// the press is really over.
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

// _tweener holds the press tween alone. A running one is stopped first, so that two press tweens
// do not drive the same scale.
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

// Lets a running press tween finish before scaling back, so a quick tap still shows the whole
// press: with a 0.1 s press and a release at 0.04 s, the way back starts at 0.1 s. The permitter
// is not asked here.
void ButtonSizeChangeBehavior::Release() {
    if (!_settings || !_rectTransform) {
        return;
    }
    // The callback may run after this component is gone, so it holds a Ref to the rectangle and a
    // copy of the sizes instead of reaching through this.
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
    // Has an effect only if a press was recorded before Start; otherwise Release returns at once.
    Release();
}

void ChangeScaleController::OnButtonStateChanged(ExtendedButtonSelectionState state) {
    if (state == ExtendedButtonSelectionState::Pressed) {
        // States other than Pressed count as a release. The flag makes that happen once per press,
        // so going from Normal to Highlighted starts no tween.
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
    // Target, scale and duration are captured by value, as the tween may complete after this
    // component has been destroyed.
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

void ButtonPointerListener::Listen(ExtendedButton* button, std::function<void()> down, std::function<void()> release) {
    // Drops the previous button first, so a listener serves one button at a time and calling
    // Listen again does not double the handlers. A null button just ends the listening.
    Stop();
    if (!button) {
        return;
    }
    _button = button;
    _down = std::move(down);
    // Copied here and moved on the next line; the other order would leave _up empty. Both events
    // share the release, so one press can report it twice, on exit and on up.
    _up = release;
    _exit = std::move(release);
    button->OnPointerDownEvent += _down;
    button->OnPointerUpEvent += _up;
    button->OnPointerExitEvent += _exit;
}

// Can be called repeatedly: with no button, or one that no longer exists, there is nothing to
// remove.
void ButtonPointerListener::Stop() {
    if (_button) {
        _button->OnPointerDownEvent -= _down;
        _button->OnPointerUpEvent -= _up;
        _button->OnPointerExitEvent -= _exit;
    }
    _button = nullptr;
}

void ButtonClickBehavior::Start() {
    Engine::Ref<ButtonClickBehavior> self = this;
    // The button is assigned from outside and may be null, in which case Listen subscribes to
    // nothing.
    _listener.Listen(
        _extendedButton.Get(),
        [self] {
            if (self) {
                self->Press();
            }
        },
        [self] {
            if (self) {
                self->Release();
            }
        });
}

void ButtonClickBehavior::Press() {
    if (!_settings) {
        return;
    }
    const auto& size = _settings->ButtonSizeSettings;
    for (Settings& target : _targetList) {
        // Marked even if the target has no image, so that Release can tell which targets a press
        // has reached.
        target.IsPressed = true;
        if (Engine::Image* image = target.Image.Get()) {
            // Two kills because colour tweens belong to the image and scale tweens to its
            // transform. Leaving either would let an old tween pull against the new one.
            Engine::Tweens::Kill(image);
            Engine::Tweens::Kill(&image->transform());
            Engine::Tweens::ScaleTo(image->transform(), size.DownAnimationValue, size.DownAnimationDuration);
            Engine::Tweens::ColorTo(*image, _settings->ButtonColorSettings.SpritePressedColor,
                                    size.DownAnimationDuration);
        }
    }
}

void ButtonClickBehavior::Release() {
    if (!_settings) {
        return;
    }
    const auto& size = _settings->ButtonSizeSettings;
    for (Settings& target : _targetList) {
        // Skips targets already released, so the pointer-up after an exit does not restart the
        // animation.
        if (!target.IsPressed) {
            continue;
        }
        target.IsPressed = false;
        if (Engine::Image* image = target.Image.Get()) {
            Engine::Tweens::Kill(image);
            Engine::Tweens::Kill(&image->transform());
            Engine::Tweens::ScaleTo(image->transform(), size.UpAnimationValue, size.UpAnimationDuration);
            // The colour takes the down duration both ways.
            Engine::Tweens::ColorTo(*image, _settings->ButtonColorSettings.SpriteNormalColor,
                                    size.DownAnimationDuration);
        }
    }
}

void LeagueButtonClickBehavior::Awake() {
    _extendedButton = GetComponent<ExtendedButton>();
    if (_content) {
        // Collected once, inactive children included. Images added under the content later are not
        // coloured.
        for (Engine::Image* image : _content->GetComponentsInChildren<Engine::Image>(true)) {
            _imagesList.emplace_back(image);
        }
    }
}

void LeagueButtonClickBehavior::Start() {
    Engine::Ref<LeagueButtonClickBehavior> self = this;
    _listener.Listen(
        _extendedButton.Get(),
        [self] {
            if (self) {
                self->Press();
            }
        },
        [self] {
            if (self) {
                self->Release();
            }
        });
}

void LeagueButtonClickBehavior::Press() {
    // Set before the settings check, so the press is remembered even when nothing can be animated.
    _isPressed = true;
    if (!_settings) {
        return;
    }
    const auto& size = _settings->ButtonSizeSettings;
    Animate(size.DownAnimationValue, size.DownAnimationDuration, _settings->ButtonColorSettings.SpritePressedColor);
}

void LeagueButtonClickBehavior::Release() {
    // Exit followed by up reaches this twice; the second call stops here.
    if (!_isPressed) {
        return;
    }
    _isPressed = false;
    if (!_settings) {
        return;
    }
    const auto& size = _settings->ButtonSizeSettings;
    // The colour goes back at the press's pace; only the scale takes the release's own.
    Animate(size.UpAnimationValue, size.UpAnimationDuration, _settings->ButtonColorSettings.SpriteNormalColor);
}

// Scales the content as one object but colours its images one by one. It reads _settings
// unchecked, so callers must have tested it, as Press and Release do.
void LeagueButtonClickBehavior::Animate(const Engine::Vector3& scale, float scaleDuration, Engine::Color32 color) {
    if (_content) {
        Engine::Tweens::Kill(&_content->transform());
        Engine::Tweens::ScaleTo(_content->transform(), scale, scaleDuration);
    }
    for (const auto& image : _imagesList) {
        // The list is built in Awake, so an image may have been destroyed since.
        if (image) {
            Engine::Tweens::Kill(image.Get());
            Engine::Tweens::ColorTo(*image, color, _settings->ButtonSizeSettings.DownAnimationDuration);
        }
    }
}

void ButtonSpriteSwapBehavior::Start() {
    if (_extendedButton) {
        Engine::Ref<ButtonSpriteSwapBehavior> self = this;
        _extendedButton->OnButtonStateChanged.AddListener([self](ExtendedButtonSelectionState state) {
            if (self) {
                self->OnButtonStateChanged(state);
            }
        });
    }
    // Shows the normal sprites from the start, even if there is no button to listen to.
    OnButtonStateChanged(ExtendedButtonSelectionState::Normal);
}

void ButtonSpriteSwapBehavior::OnButtonStateChanged(ExtendedButtonSelectionState state) {
    for (const Setting& setting : _settingsLists) {
        // Points into the setting, and stays null for a state outside the four cases, which leaves
        // the image as it is. Just the pointer is tested: a sprite left unset in the setting is
        // still assigned.
        const std::shared_ptr<Engine::Sprite>* sprite = nullptr;
        switch (state) {
        case ExtendedButtonSelectionState::Normal:
            sprite = &setting._normalSprite;
            break;
        case ExtendedButtonSelectionState::Highlighted:
            sprite = &setting._highlightedSprite;
            break;
        case ExtendedButtonSelectionState::Pressed:
            sprite = &setting._pressedSprite;
            break;
        case ExtendedButtonSelectionState::Disabled:
            sprite = &setting._disabledSprite;
            break;
        }
        if (sprite && setting._targetImage) {
            setting._targetImage->setSprite(*sprite);
        }
    }
}

void ButtonFontChangeBehavior::Start() {
    if (_extendedButton) {
        Engine::Ref<ButtonFontChangeBehavior> self = this;
        _extendedButton->OnButtonStateChanged.AddListener([self](ExtendedButtonSelectionState state) {
            if (self) {
                self->OnButtonStateChanged(state);
            }
        });
    }
    if (_buttonText) {
        // This label's own material, so the underlay colour touches no other label.
        _buttonText->fontMaterial();
    }
    // Settings may also arrive later through SetSettings, which applies them itself.
    if (_settings) {
        OnButtonStateChanged(ExtendedButtonSelectionState::Normal);
        ApplySpriteSettings();
    }
}

// Takes effect at once and shows the normal font colours, even if the button is held down at that
// moment. Passing null keeps the present look and stops later state changes from altering it.
void ButtonFontChangeBehavior::SetSettings(std::shared_ptr<DataContainers::ExtendedButtonSettings> settings) {
    _settings = std::move(settings);
    ApplySpriteSettings();
}

void ButtonFontChangeBehavior::OnButtonStateChanged(ExtendedButtonSelectionState state) {
    const auto value = static_cast<std::int32_t>(state);
    // Values outside the four known states are ignored rather than treated as a release.
    if (!_settings || !_buttonText || !_buttonText->fontMaterial() || value < 0 || value > 3) {
        return;
    }
    // Highlighted and Disabled share the normal font colours; there are two looks, not four.
    ApplyFont(state == ExtendedButtonSelectionState::Pressed);
}

void ButtonFontChangeBehavior::ApplyFont(bool pressed) {
    if (!_settings || !_buttonText) {
        return;
    }
    const auto& colors = _settings->ButtonColorSettings;
    // The underlay colour belongs to the material and the letter colour to the label, so both are
    // set. Without a material the label is still coloured.
    if (auto material = _buttonText->fontMaterial()) {
        material->SetColor(UnderlayColor, pressed ? colors.FontShadowPressedColor : colors.FontShadowNormalColor);
    }
    _buttonText->setColor(pressed ? colors.FontPressedColor : colors.FontNormalColor);
}

void ButtonFontChangeBehavior::ApplySpriteSettings() {
    if (!_settings) {
        return;
    }
    if (_extendedButton) {
        const auto& sprites = _settings->ButtonSpriteSettings;
        // The sprite state is read, changed and written back as a whole. The selected sprite is
        // cleared, so a selected button gets no sprite of its own.
        Engine::SpriteState state = _extendedButton->spriteState();
        state.highlightedSprite = sprites.HighlightedSprite;
        state.pressedSprite = sprites.PressedSprite;
        state.selectedSprite = nullptr;
        state.disabledSprite = sprites.DisabledSprite;
        _extendedButton->setSpriteState(state);
        // The asset has no normal sprite of its own.
        if (auto* image = _extendedButton->GetComponent<Engine::Image>()) {
            image->setSprite(sprites.DisabledSprite);
        }
    }
    ApplyFont(false);
}

// Delays Pressed and passes other states on at once, cancelling a waiting Pressed. With a wait of
// 0.1 s, a press at 5.0 is due at 5.1; a Normal at 5.05 is forwarded and the press is not
// reported.
void ButtonChangeStateInvoker::OnButtonStateChanged(ExtendedButtonSelectionState state) {
    _pending = false;
    if (state == ExtendedButtonSelectionState::Pressed) {
        const auto application = RecordsRegistryData::PlayerApplicationData();
        _pending = true;
        // Without application data the wait is zero, but the event still goes out from Update, not
        // from this call.
        _forwardAt = Engine::Time::time() + (application ? application->StoreItem_PressedWaitTime : 0.0F);
        return;
    }
    if (_selectionStateEvent) {
        _selectionStateEvent(state);
    }
}

void ButtonChangeStateInvoker::Update() {
    if (_pending && Engine::Time::time() >= _forwardAt) {
        // Cleared before the call, so a handler that leads to a new press can arm the wait again
        // without it being wiped afterwards.
        _pending = false;
        if (_selectionStateEvent) {
            _selectionStateEvent(ExtendedButtonSelectionState::Pressed);
        }
    }
}

// Runs the matching action even if the value is unchanged. The state is stored first, so the
// action already sees the new one.
void OnOffButton::SetIsOn(bool value) {
    _isOn = value;
    const auto& action = value ? OnEnableAction : OnDisableAction;
    if (action) {
        action();
    }
}

void OnOffButton::OnClick() {
    // The action is that of the state being entered: a button that is on runs OnDisableAction.
    // Unlike in SetIsOn, the flip comes afterwards, so the action still sees the old state.
    const auto& action = _isOn ? OnDisableAction : OnEnableAction;
    if (action) {
        action();
    }
    _isOn = !_isOn;
}

// Runs the action without touching _isOn, as does DisableAction, so the next click still follows
// the stored state.
void OnOffButton::EnableAction() {
    if (OnEnableAction) {
        OnEnableAction();
    }
}

void OnOffButton::DisableAction() {
    if (OnDisableAction) {
        OnDisableAction();
    }
}

void CustomToggleHelper::SetToggle(bool value) {
    // Either callback may be unset; the change is then ignored.
    const auto& action = value ? IsOn : IsOff;
    if (action) {
        action();
    }
}

void OnToggleTrue::Awake() {
    if (auto* toggle = GetComponent<Engine::Toggle>()) {
        Engine::Ref<OnToggleTrue> self = this;
        toggle->onValueChanged().AddListener([self](bool value) {
            // Changes to false are dropped. The event is looked up at the time of the change, so
            // it may be assigned after Awake.
            if (self && value && self->OnToggleTrueEvent) {
                self->OnToggleTrueEvent();
            }
        });
    }
}

void OnClickEvent::OnPointerClick(Engine::PointerEventData&) {
    if (Event) {
        Event();
    }
}

} // namespace VT
