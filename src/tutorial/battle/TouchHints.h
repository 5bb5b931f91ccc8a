#pragma once

// The tutorial battles' touch hints: the animated finger over the control to use next, the trigger of the
// player's first drag and wanted tap, and the label that names the kind of a button's card.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class AnimatorController;
class Text;
} // namespace Engine

namespace VT::Hud {
class AbilityButton;
class AbilityJoystick;
} // namespace VT::Hud

namespace VT::Tutorial {

// Plays while the control is free; stops while it is pressed and plays again a second after it is let go (and
// after the linked button has swapped its card in).
class HintFingerStarter : public Engine::MonoBehaviour,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler {
    VT_REFLECTABLE(HintFingerStarter);

public:
    struct AnimatorBoolParameter {
        std::string Name;
        bool Value = false;
        void SetValue(bool value) { Value = value; }
    };

    static constexpr float RestartDelay = 1;
    // The finger's moves: it taps over its control from its default pose, and drags while DragBool is set.
    static constexpr std::string_view TapState = "Tap";
    static constexpr std::string_view DragState = "Drag";
    static constexpr std::string_view DragBool = "Drag";
    static std::shared_ptr<Engine::AnimatorController> FingerMoves();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Hud::AbilityButton> _abilityButton;
    std::vector<AnimatorBoolParameter> _animatorBoolParameters;

    // The steps' switch for the hint: the finger's object and this component together, so a hidden finger also
    // stops listening to its control.
    void SetActive(bool shown);
    // Sets the parameter now and again after every release.
    void SetTrueBoolAnimator(std::string name);
    void SetAsLastSibling();
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rest();
    Engine::Task<> Restart();
};

// Turns the first drag on its area into "FirstTouch" and, once asked, the next tap into "Tap".
class TutorialTouchChecker : public Engine::MonoBehaviour,
                             public Engine::IBeginDragHandler,
                             public Engine::IPointerDownHandler {
    VT_REFLECTABLE(TutorialTouchChecker);

public:
    void SetTapMode();
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;

    bool FirstTouchReported() const { return _firstTouch; }
    bool TapWanted() const { return _tapMode; }

private:
    bool _firstTouch = false;
    bool _tapMode = false;
};

// Names the kind of the card on one ability button when enabled.
class TutorialAbilityTypeShower : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialAbilityTypeShower);

public:
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Hud::AbilityJoystick> abilityJoystick;

    static std::string_view LabelOf(std::string_view cardId);

protected:
    void OnEnable() override;
};

} // namespace VT::Tutorial
