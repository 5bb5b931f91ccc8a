#pragma once

#include "engine/reflect/HandlerList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <string>

namespace VT {

enum class ExtendedButtonSelectionState : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

// The editor-bindable events of the button.
class ButtonStateChangedEvent : public Engine::UIEvent<ExtendedButtonSelectionState> {};
class EngineEventSelectionState : public Engine::UIEvent<ExtendedButtonSelectionState> {};
class EngineEventString : public Engine::UIEvent<std::string> {};

// The names of the animation triggers of the button's states. The engine's selectable has no animation
// transition of its own, so they are kept here, with the usual defaults.
struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

// The menu's button: the engine's push button plus pointer events for code, each visual state change
// reported as a small enumeration and as the state's animation trigger name (for the restyling behaviours),
// and a blocked status that forces the button non-interactable without losing the interactable value code
// asked for.
class ExtendedButton : public Engine::Button {
public:
    EngineEventString OnAnimationTriggerChanged;
    ButtonStateChangedEvent OnButtonStateChanged;
    Engine::Event<void()> OnPointerEnterEvent;
    Engine::Event<void()> OnPointerExitEvent;
    Engine::Event<void()> OnPointerDownEvent;
    Engine::Event<void()> OnPointerUpEvent;
    AnimationTriggers animationTriggers;

    // Replaces the selectable's property: reading gives its current flag; writing records the value and
    // applies it, except that true is not applied while blocked.
    bool interactable() const { return Selectable::interactable(); }
    void setInteractable(bool value);
    bool isBlocked() const { return _isBlocked; }
    // Blocking makes the button non-interactable; unblocking restores the value last asked for.
    void SetBlockedStatus(bool blocked);

    // Shows the state's transition (not instant).
    void ExecuteButton(ExtendedButtonSelectionState state);
    // For controls that forward their pointer input.
    void OnPointerDownHandler() { OnPointerDownEvent.Invoke(); }
    void OnPointerUpHandler() { OnPointerUpEvent.Invoke(); }

    // Nothing happens while the selectable's own flag is off; otherwise the base handling runs first and
    // then the matching event is raised.
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    bool _isBlocked = false;
    bool originalInteractable = true;
};

} // namespace VT
