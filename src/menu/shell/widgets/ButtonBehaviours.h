#pragma once

#include "core/scene/ExtendedButton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>

namespace Engine {
class GameObject;
class RectTransform;
class Tweener;
} // namespace Engine

namespace VT {

namespace DataContainers {
class ExtendedButtonSettings;
}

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

} // namespace VT
