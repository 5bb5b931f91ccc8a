#pragma once

// Draws an ability joystick: the knob that follows the finger, the inner glow and the direction arrow while
// aiming, the fill of the mana the card needs, and the blocked, unavailable and channelling overlays.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace VT::Hud {

class AbilityButton;
class AbilityJoystick;
class JoystickModel;

class AbilityJoystickView : public Engine::MonoBehaviour {
public:
    float _stickFreedom = 0.8F;
    float _glowRangeFactor = 1;
    Engine::Ref<Engine::RectTransform> _innerGlowHandle;
    Engine::Ref<Engine::RectTransform> _rotatableRectTransform;
    Engine::Ref<Engine::RectTransform> _abilityHandle;
    Engine::Ref<Engine::RectTransform> _joystickRect;
    Engine::Ref<AbilityButton> _abilityButton;
    Engine::Ref<Engine::CanvasGroup> _unavailableCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _joystickCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _blockedImage;
    Engine::Ref<Engine::CanvasGroup> _cancelImage;
    Engine::Vector2 _middlePoint{0.5F, 0};

    Engine::Vector2 InnerGlowAnchor() const { return _innerGlowAnchor; }
    void InnerGlowAnchor(Engine::Vector2 value);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HideKnob();
    void OnChannelingChanged(bool value);
    void OnBlockChanged(bool value);
    void OnUnavailableChanged(bool value);
    void OnManaStatusUpdate(float ratio);
    void OnAim();
    void OnDrag();
    void OnBaseMoved(Engine::Vector2 anchor);
    void OnKnobMoved(Engine::Vector2 anchor);
    Engine::Vector2 StaticGlow() const;

    Engine::Ref<AbilityJoystick> _abilityJoystick;
    Engine::Ref<JoystickModel> _joystick;
    Engine::Vector2 _innerGlowAnchor{0.5F, 0.5F};
};

} // namespace VT::Hud
