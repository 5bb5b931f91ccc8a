#pragma once

// The hub of the local player's card controls: the ability joysticks (one per hand slot, and the extra slot
// the crystals grant) and the cancel area. It binds them to the local avatar once its hand is known, decides
// whether a release becomes a cast (TryCast, CastAbility, CheckCanCast), and raises the events the aim
// preview, movement, the camera, sounds and the tutorial follow. JoystickErrors turns refusals into notices.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Hud {

class AbilityJoystick;
class CastCancelButton;
class PlayerArrowContoller;

class JoystickGroup : public Engine::MonoBehaviour {
    VT_REFLECTABLE(JoystickGroup);

public:
    using AbilityModel = Gameplay::Abilities::AbilityModel;

    static constexpr int EXTRA_ABILITY_INDEX = 3;

    static JoystickGroup* Instance() { return _instance->Get(); }

    Engine::Event<void(std::string)> ShowHintText;
    Engine::Event<void(int)> OnStartChanneling;
    Engine::Event<void(int)> OnCastAbility;
    Engine::Event<void(int)> OnAttack;
    Engine::Event<void()> OnNoMana;
    Engine::Event<void()> OnCantCastAbility;
    Engine::Event<void()> OnPlayerCastsInStun;
    Engine::Event<void(bool active, AbilityModel* ability, bool isCanceled)> OnArrowEnabledChanged;
    Engine::Event<void()> OnSpellInterrupted;

    Engine::Ref<Hud::CastCancelButton> CastCancelButton;
    Engine::Ref<Hud::CastCancelButton> IPadCastCancelButton;
    std::vector<Engine::Ref<AbilityJoystick>> AbilityJoysticks;
    float AbilityHintTimer = 1.5F;

    VT::Player* Player() const { return _player.Get(); }
    // Null (logged) when the list has no extra slot.
    AbilityJoystick* ExtraAbilityJoystick() const;
    AbilityJoystick* ActiveJoystick() const { return _activeJoystick.Get(); }
    void ActiveJoystick(AbilityJoystick* joystick);
    PlayerArrowContoller* ArrowController() const { return _playerArrowContoller.Get(); }
    // Where the shown preview aims; none while no preview shows.
    std::optional<Engine::Vector3> AimPoint() const;

    void ShowHint(const std::string& text) { ShowHintText.Invoke(text); }
    bool TryCast(int usedJoystickIndex);
    bool CastAbility(AbilityJoystick& joystick);
    Engine::Vector3 GetTargetPosition(AbilityJoystick& joystick) const;
    bool CheckCanCast(AbilityJoystick& joystick);
    void SetArrowEnabled(int abilityIndex, bool active, bool isCanceled);
    bool AnyChanneling() const;

    void OnCastControlLost();
    void OnCastControlAvailble();
    void OnBreakCast();
    void OnAbilityCastEnd(std::int32_t abilityIndex);
    void OnTauntBegin(VT::Player* player);
    void OnTauntEnd(VT::Player* player);
    void OnGotExtraAbility(float time);
    void InitIPadCastCancelButton();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitPlayerConnection();
    void Unsubscribe();
    void OnDied(const Gameplay::Model::DeathData& data);
    bool CanCast() const;

    static Engine::PerWorld<Engine::Ref<JoystickGroup>> _instance;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<PlayerArrowContoller> _playerArrowContoller;
    Engine::Ref<AbilityJoystick> _activeJoystick;
};

class JoystickErrors : public Engine::MonoBehaviour {
public:
    static constexpr float NoManaPeriod = 0.2F;

    Engine::Ref<JoystickGroup> _joystickGroup;

    void ShowErrorsIfExists(AbilityJoystick& joystick, const Gameplay::Abilities::AbilityModel* card);
    void ShowNoMana();
    void OnCantCastAbility();
    void OnPlayerCastsInStun();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _noManaNotifyTimer = 0;
};

} // namespace VT::Hud
