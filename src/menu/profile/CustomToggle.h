#pragma once

// The animated on/off switch of the settings panels: a click flips it, the handle slides to its end, and the
// switch takes no click until the slide is over.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"

#include <memory>

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sequence;
class Sprite;
} // namespace Engine

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class CustomToggle : public Engine::MonoBehaviour {
public:
    static constexpr float DefaultDuration = 0.08F;

    Engine::Ref<Engine::RectTransform> _handleRectTransform;
    Engine::Ref<Engine::Image> _handleImage;
    Engine::Ref<Engine::Image> _backgroundImage;
    std::shared_ptr<Engine::Sprite> _offHandleSprite;
    std::shared_ptr<Engine::Sprite> _onHandleSprite;
    Engine::Color _offBackgroundColor = Engine::Color(0.4F, 0.4F, 0.4F, 1);
    Engine::Color _onBackgroundColor = Engine::Color(0.3F, 0.8F, 0.3F, 1);
    float _duration = DefaultDuration;
    // Called after every assignment of Value, the same value again included.
    Engine::Event<void(bool value)> OnValueChanged;

    bool Value() const { return _value; }
    void Value(bool value);
    void Interactable(bool value);
    // Shows a state at once, without the slide, the handlers or a change of Value.
    void ToggleOn();
    void ToggleOff();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();
    void Animate();
    void Place(bool on);
    void SetView(bool on);
    Engine::Button* Button();

    Engine::Ref<Engine::Button> _button;
    Engine::Vector2 _anchorMinEndValue;
    Engine::Vector2 _anchorMaxEndValue;
    std::shared_ptr<Engine::Sequence> _sequence;
    bool _value = false;
    bool _listening = false;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
