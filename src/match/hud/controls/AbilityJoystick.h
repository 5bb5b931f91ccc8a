#pragma once

// One hand slot of the local player: it shows the slot's card through its button and turns a touch on its
// surface into a cast. A tap casts auto-aimed at a default point; a drag aims and casts at the aimed point on
// release, unless the finger ends on the cancel area. A second touch on a channelling card interrupts it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Gameplay::Model {
class AbilitiesBehaviour;
}

namespace VT::Hud {

class AbilityButton;
class CastCancelButton;
class JoystickErrors;
class JoystickGroup;
class JoystickModel;

class AbilityJoystick : public Engine::MonoBehaviour {
    VT_REFLECTABLE(AbilityJoystick);

public:
    using AbilityModel = Gameplay::Abilities::AbilityModel;

    enum class Mode : int { Tap = 1, Drag = 2, Both = 3, Heal = 4 };

    static Engine::Event<void(int)>& ShowCostSpell() { return *_showCostSpell; }
    static Engine::Event<void()>& HideCostSpell() { return *_hideCostSpell; }

    Engine::Event<void()> OnAim;
    Engine::Event<void(int index, bool aimed, bool fingerOnCancel)> OnAbilityAimingSet;
    Engine::Event<void()> OnDragEvent;
    Engine::Event<void(bool)> OnCancel;
    Engine::Event<void(float)> OnManaStatusUpdate;
    Engine::Event<void(bool)> OnBlockChanged;
    Engine::Event<void(bool)> OnChannelingChanged;

    Mode CurrentMode = Mode::Both;
    std::uint32_t PreviousAbility = 0;
    int JoystickIndex = 0;
    Engine::Ref<AbilityModel> Ability;

    Engine::Ref<JoystickGroup> _joystickGroup;
    Engine::Ref<AbilityButton> _abilityButton;
    Engine::Ref<JoystickModel> _joystick;
    Engine::Ref<JoystickErrors> _joystickErrors;

    void Init(VT::Player& player, int abilityIndex);
    void StartAim();
    void StopAim();
    void Aim();
    void SkipCast(bool skipAim);
    void BlockJoystick();
    void UnblockJoystick();
    void DisableButtons();
    void SetUnpressed() { _pressed = false; }
    // The tutorial: the slot's card shows at once, and later cards no longer wait.
    void ForceAbilityChange();
    void SetAbilityIcon(std::string battleIconId);
    void OnAbilityChange(std::vector<std::uint32_t> ids, std::uint32_t next);

    bool Block() const;
    void Block(bool value);
    bool Channeling() const { return _channeling; }
    void Channeling(bool value);
    bool IsAbilityAimed() const { return _isAbilityAimed; }
    void IsAbilityAimed(bool value);
    bool TapEnabled() const { return _tapEnabled; }
    void TapEnabled(bool value);
    bool DragEnabled() const { return _dragEnabled; }
    void DragEnabled(bool value);
    void SetHealMode(bool heal);
    void FingerOnCancel(bool value);
    void IsCancel(bool value);
    bool Used() const { return _used; }
    bool Pressed() const { return _pressed; }
    JoystickModel* Joystick() const { return _joystick.Get(); }
    AbilityButton* Button() const { return _abilityButton.Get(); }

    // Virtual operations the extra slot overrides.
    virtual void OnAttack(int index);
    virtual void OnInit(VT::Player& player, int abilityIndex);
    virtual bool CastAbility(Engine::Vector3 target);
    virtual int GetIndex() const { return JoystickIndex; }
    virtual Engine::Task<> SetAbilityButton(std::uint32_t netId);

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowHandCard(Gameplay::Model::AbilitiesBehaviour& hand);
    void CancelPress();
    void OnPointerDown();
    void BeforeBeginDrag();
    void OnDrag();
    void OnStartChanneling(int index);
    void OnCastAbilityEvent(int index);
    void OnCastRefused();
    void OnEndCast(bool broken);
    void OnButtonDisabled() { SkipCast(true); }
    void OnAvatarInitialized(std::uint32_t netId);
    Engine::Task<> WaitForPlayer();
    void UnsubscribeAvatar();
    // The card asks the match camera to rise while it is aimed.
    bool RisesCamera() const;
    void Hint(const std::string& text);
    bool IsActive() const;
    void Unsubscribe();

    static Engine::PerWorld<Engine::Event<void(int)>> _showCostSpell;
    static Engine::PerWorld<Engine::Event<void()>> _hideCostSpell;

    Engine::Ref<VT::Player> _player;
    // The local avatar the wake-time subscriptions went to.
    Engine::Ref<VT::Player> _avatar;
    Engine::Ref<CastCancelButton> _cancelArea;
    bool _endCastSubscribed = false;
    bool _isAbilityAimed = false;
    bool _used = true;
    bool _pressed = false;
    // This joystick's press lifted the match camera and its release has not yet lowered it.
    bool _raisedCamera = false;
    bool _breaked = false;
    bool _isReady = true;
    bool _tapEnabled = true;
    bool _dragEnabled = true;
    bool _fingerOnCancel = false;
    std::uint32_t _abilityId = 0;
    // The spell this joystick last asked to cast, for a refusal to give back.
    std::uint32_t _castAbilityId = 0;
    bool _channeling = false;
    bool _subscribed = false;
};

} // namespace VT::Hud
