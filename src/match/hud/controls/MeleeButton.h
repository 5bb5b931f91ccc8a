#pragma once

// The staff button: pressing it shows the melee range around the avatar, releasing it swings when the swing
// is allowed. The button greys out while melee is not possible.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/session/MatchEventRecords.h"

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {
class MeleeBehaviourModel;
}

namespace VT::Hud {

class JoystickGroup;
class PlayerArrowContoller;

class MeleeButton : public Engine::MonoBehaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Ref<JoystickGroup> _joystickGroup;
    AbilityJoystick::Mode CurrentMode = AbilityJoystick::Mode::Both;
    bool Unavailable = false;

    bool IsBlock() const { return _isBlock; }
    void IsBlock(bool value) { _isBlock = value; }
    void SetDragMode(bool drag) { CurrentMode = drag ? AbilityJoystick::Mode::Drag : AbilityJoystick::Mode::Both; }
    void SetHealMode(bool heal) { CurrentMode = heal ? AbilityJoystick::Mode::Heal : AbilityJoystick::Mode::Both; }
    bool IsPressed() const { return _isPressed; }
    bool StaffEnabled() const { return _isStaffEnabled; }

    void ButtonPressed();
    void ButtonUnPressed();
    void OnPointerDown(Engine::PointerEventData&) override { ButtonPressed(); }
    void OnPointerUp(Engine::PointerEventData&) override { ButtonUnPressed(); }
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindPlayer();
    void Bind(VT::Player& player);
    void OnKnockDown(const Gameplay::Model::DeathData&) { ButtonUnPressed(); }
    bool Fighting() const;

    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _meleeBehaviourModel;
    Engine::Ref<PlayerArrowContoller> _playerArrowController;
    bool _isPressed = false;
    bool _isIconScaled = false;
    bool _isStaffEnabled = true;
    bool _isBlock = false;
    float _iconScale = 1;
};

} // namespace VT::Hud
