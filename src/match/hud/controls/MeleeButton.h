#pragma once

// The staff button: pressing it shows the melee range around the avatar, releasing it swings when the swing
// is allowed. The button greys out while melee is not possible.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/session/MatchEventRecords.h"

#include <memory>

namespace Engine {
class CanvasGroup;
class Image;
class Sequence;
class Transform;
} // namespace Engine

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
    // Held, the icon shrinks to this scale at IconShrinkSpeed a second.
    static constexpr float PressedIconScale = 0.8F;
    static constexpr float IconShrinkSpeed = 1.5F;
    static constexpr float PopScale = 1.3F;
    static constexpr float PopDuration = 0.5F;
    static constexpr float GlowAlpha = 0.7F;

    // Set by the template.
    Engine::Ref<Engine::Transform> _comingTransform;
    Engine::Ref<JoystickGroup> _joystickGroup;
    Engine::Ref<Engine::Image> _staffImage;
    Engine::Ref<Engine::Image> _staffGlowImage;
    Engine::Ref<Engine::Image> _staffOutlineImage;
    Engine::Ref<Engine::Image> _frameOutlineImage;
    Engine::Ref<Engine::Image> _frameFillingImage;
    Engine::Ref<Engine::GameObject> _shadow;
    Engine::Ref<Engine::GameObject> _ShadowStaff;
    Engine::Color _disabledColor{0.61F, 0.61F, 0.61F, 0.84F};
    Engine::Color _enabledColor = Engine::Color::white;
    AbilityJoystick::Mode CurrentMode = AbilityJoystick::Mode::Both;
    bool Unavailable = false;

    bool IsBlock() const { return _isBlock; }
    void IsBlock(bool value);
    void SetDragMode(bool drag) { CurrentMode = drag ? AbilityJoystick::Mode::Drag : AbilityJoystick::Mode::Both; }
    void SetHealMode(bool heal) { CurrentMode = heal ? AbilityJoystick::Mode::Heal : AbilityJoystick::Mode::Both; }
    bool IsPressed() const { return _isPressed; }
    bool StaffEnabled() const { return _isStaffEnabled; }
    // The reload fill of the attack animation is running.
    bool IsFilling() const { return _isFilling; }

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
    // The opening of a taunt of the local player locks its attacks: melee is unavailable meanwhile.
    void OnTauntBegin(VT::Player* player);
    void OnTauntBeginEnded(VT::Player* player);
    bool Fighting() const;
    void BuildAttackSequence();
    void SetFilling(bool filling);

    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _meleeBehaviourModel;
    Engine::Ref<PlayerArrowContoller> _playerArrowController;
    bool _isPressed = false;
    bool _isIconScaled = false;
    std::shared_ptr<Engine::Sequence> _buttonAnimationSequence;
    Engine::Ref<Engine::GameObject> _abilityCircle;
    bool _isStaffEnabled = true;
    bool _isFilling = false;
    bool _isBlock = false;
    float _iconScale = 1;
};

// The button's icon, staff, glow, outlines, reload fill and shadows on the panel that takes its touches.
MeleeButton& BuildMeleeButton(Engine::GameObject& panel, JoystickGroup& group);

} // namespace VT::Hud
