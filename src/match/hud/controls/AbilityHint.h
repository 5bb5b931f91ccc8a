#pragma once

// A card's long-press hint: held on its joystick without dragging for the group's AbilityHintTimer, the card
// shows its name and description until the drag starts or the press ends.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace VT::Hud {

class AbilityButton;
class AbilityJoystick;
class JoystickGroup;
class JoystickModel;

class AbilityHint : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _abilityHint;
    Engine::Ref<Engine::Text> _abilityHintName;
    Engine::Ref<Engine::Text> _abilityHintDescription;
    Engine::Ref<JoystickGroup> _joystickGroup;
    Engine::Ref<JoystickModel> _joystick;

    void OnPointerDown();
    void ShowHint(bool show);
    bool Shown() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> HoldTimer();
    Engine::Task<> Hider();
    bool Held() const;

    Engine::Ref<AbilityJoystick> _abilityJoystick;
    Engine::Ref<AbilityButton> _abilityButton;
    Engine::TaskHandle _timer;
};

} // namespace VT::Hud
