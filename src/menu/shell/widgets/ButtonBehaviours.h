#pragma once

#include "core/scene/ExtendedButton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Tweener;
} // namespace Engine

namespace VT {

namespace DataContainers {
class ExtendedButtonSettings;
}

// The settings asset that the menu's buttons share, so that they all feel the same.
inline constexpr std::string_view ExtendedButtonSettingsPath = "DataContainers/Application/View/ExtendedButtonSettings";

// Lets a screen suppress the press animation of its buttons.
class IAnimationPermitter {
public:
    virtual ~IAnimationPermitter() = default;
    virtual bool IsButtonAnimationAllowed() = 0;
};

// The press feel of a menu button: it shrinks on press and grows back on release (a quick tap still
// shows the whole press first), tints with the pressed colour, and reports the press and release.
class ButtonSizeChangeBehavior : public Engine::MonoBehaviour {
public:
    std::function<void()> Pressed;
    std::function<void()> UnPressed;
    std::shared_ptr<DataContainers::ExtendedButtonSettings> _settings;
    bool _ignoreDisabledOverride = false;
    Engine::Ref<Engine::GameObject> _animationPermitionObject;

    bool pressed() const { return _pressed; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDown();
    void OnUp();
    void OnExit();
    void Press();
    void Release();

    Engine::Ref<ExtendedButton> _extendedButton;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    std::shared_ptr<Engine::Tweener> _tweener;
    bool _pressed = false;
    IAnimationPermitter* _animationPermitter = nullptr;
    Engine::Delegate<void()> _down;
    Engine::Delegate<void()> _up;
    Engine::Delegate<void()> _exit;
};

// The same shrink and grow driven by a button's state changes, with its own timings.
class ChangeScaleController : public Engine::MonoBehaviour {
public:
    float DownAnimationDuration = 0.08F;
    float UpAnimationDuration = 0.12F;
    Engine::Vector3 DownAnimationValue{0.94F, 0.94F, 1.0F};
    Engine::Vector3 UpAnimationValue{1.0F, 1.0F, 1.0F};

    void OnButtonStateChanged(ExtendedButtonSelectionState state);

protected:
    void Start() override;

private:
    void Press();
    void Release();

    std::shared_ptr<Engine::Tweener> _tweener;
    bool _pressed = false;
};

// Subscribes to a button's pointer events for as long as the owner lives; the handlers hold the owner
// through a handle, so a late event after its destruction does nothing.
class ButtonPointerListener {
public:
    void Listen(ExtendedButton* button, std::function<void()> down, std::function<void()> release);
    void Stop();

private:
    Engine::Ref<ExtendedButton> _button;
    Engine::Delegate<void()> _down;
    Engine::Delegate<void()> _up;
    Engine::Delegate<void()> _exit;
};

// Shrinks and tints each listed image on press and restores them on release (pointer up or exit).
class ButtonClickBehavior : public Engine::MonoBehaviour {
public:
    struct Settings {
        Engine::Ref<Engine::Image> Image;
        bool IsPressed = false;
    };
    std::shared_ptr<DataContainers::ExtendedButtonSettings> _settings;
    std::vector<Settings> _targetList;

protected:
    void Awake() override { _extendedButton = GetComponent<ExtendedButton>(); }
    void Start() override;
    void OnDestroy() override { _listener.Stop(); }

private:
    void Press();
    void Release();

    Engine::Ref<ExtendedButton> _extendedButton;
    ButtonPointerListener _listener;
};

// The league button's press: one content object shrinks and every image under it takes the pressed tint.
class LeagueButtonClickBehavior : public Engine::MonoBehaviour {
public:
    std::shared_ptr<DataContainers::ExtendedButtonSettings> _settings;
    // Set before the component wakes: its images are collected then.
    Engine::Ref<Engine::GameObject> _content;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { _listener.Stop(); }

private:
    void Press();
    void Release();
    void Animate(const Engine::Vector3& scale, float scaleDuration, Engine::Color32 color);

    Engine::Ref<ExtendedButton> _extendedButton;
    std::vector<Engine::Ref<Engine::Image>> _imagesList;
    bool _isPressed = false;
    ButtonPointerListener _listener;
};

// Swaps the sprite of each listed image with the button's visual state.
class ButtonSpriteSwapBehavior : public Engine::MonoBehaviour {
public:
    struct Setting {
        Engine::Ref<Engine::Image> _targetImage;
        std::shared_ptr<Engine::Sprite> _normalSprite;
        std::shared_ptr<Engine::Sprite> _highlightedSprite;
        std::shared_ptr<Engine::Sprite> _pressedSprite;
        std::shared_ptr<Engine::Sprite> _disabledSprite;
    };
    std::vector<Setting> _settingsLists;

    void OnButtonStateChanged(ExtendedButtonSelectionState state);

protected:
    void Awake() override { _extendedButton = GetComponent<ExtendedButton>(); }
    void Start() override;

private:
    Engine::Ref<ExtendedButton> _extendedButton;
};

// The label's colour and underlay colour per button state, and the button's sprite states, from the
// shared settings.
class ButtonFontChangeBehavior : public Engine::MonoBehaviour {
public:
    static constexpr const char* UnderlayColor = "_UnderlayColor";

    Engine::Ref<ExtendedButton> _extendedButton;
    Engine::Ref<Engine::Text> _buttonText;

    const std::shared_ptr<DataContainers::ExtendedButtonSettings>& Settings() const { return _settings; }
    // Stores the asset and applies its sprite settings and normal font colours.
    void SetSettings(std::shared_ptr<DataContainers::ExtendedButtonSettings> settings);
    void OnButtonStateChanged(ExtendedButtonSelectionState state);

protected:
    void Start() override;

private:
    void ApplySpriteSettings();
    void ApplyFont(bool pressed);

    std::shared_ptr<DataContainers::ExtendedButtonSettings> _settings;
};

// Forwards a button's states, the pressed state only after the store items' press wait, so a quick tap
// never shows it.
class ButtonChangeStateInvoker : public Engine::MonoBehaviour {
public:
    std::function<void(ExtendedButtonSelectionState)> _selectionStateEvent;

    void OnButtonStateChanged(ExtendedButtonSelectionState state);

protected:
    void Start() override { OnButtonStateChanged(ExtendedButtonSelectionState::Normal); }
    void Update() override;

private:
    bool _pending = false;
    float _forwardAt = 0.0F;
};

// A two-state switch raising one event when switched on and the other when switched off.
class OnOffButton : public Engine::MonoBehaviour {
public:
    std::function<void()> OnEnableAction;
    std::function<void()> OnDisableAction;

    bool IsOn() const { return _isOn; }
    // Raises the matching event even when the value is unchanged.
    void SetIsOn(bool value);
    // Raises the event of leaving the present state, then flips it.
    void OnClick();
    void EnableAction();
    void DisableAction();

private:
    bool _isOn = true;
};

class CustomToggleHelper : public Engine::MonoBehaviour {
public:
    std::function<void()> IsOn;
    std::function<void()> IsOff;
    void SetToggle(bool value);
};

// Raises its event whenever the toggle on its object turns on.
class OnToggleTrue : public Engine::MonoBehaviour {
public:
    std::function<void()> OnToggleTrueEvent;

protected:
    void Awake() override;
};

class OnClickEvent : public Engine::MonoBehaviour, public Engine::IPointerClickHandler {
public:
    std::function<void()> Event;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

} // namespace VT
