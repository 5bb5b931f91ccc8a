#pragma once

// The match HUD's aim arrows and joystick group, in the minimal form the turret needs until the HUD exists:
// an arrow that shows for one ability and remembers the direction it last aimed, the turret's own arrow bound
// to its owner, and the scene's joystick group that announces when a joystick's arrow shows or hides and
// where the shown one aims.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <optional>

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {

class AbilityModel;

class ArrowControllerBase : public Engine::MonoBehaviour {
public:
    bool IsAiming() const { return _isAiming; }
    AbilityModel* Ability() const { return _ability.Get(); }
    virtual void EnableAbilityAim(AbilityModel& ability);
    virtual void DisableAbilityAim(bool isCancelled);
    // The last hide was a cancel.
    bool WasCancelled() const { return _wasCancelled; }

private:
    Engine::Ref<AbilityModel> _ability;
    bool _isAiming = false;
    bool _wasCancelled = false;
};

// The joystick group of the local client's HUD.
class JoystickGroup : public Engine::MonoBehaviour {
public:
    static JoystickGroup* Instance() { return _instance->Get(); }

    // active, the joystick's ability, the hide was a cancel.
    Engine::Event<void(bool active, AbilityModel* ability, bool isCanceled)> OnArrowEnabledChanged;
    // The world point the shown arrow aims at; none while no arrow shows.
    std::optional<Engine::Vector3> AimPoint;

    // A joystick's arrow shows (aiming at the point) or hides.
    void ShowArrow(AbilityModel& ability, Engine::Vector3 aimPoint);
    void MoveArrow(Engine::Vector3 aimPoint) { AimPoint = aimPoint; }
    void HideArrow(AbilityModel* ability, bool isCanceled);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<JoystickGroup>> _instance;
};

// The turret's own arrow, live on its owner's client only.
class MirrorImageArrowController : public ArrowControllerBase {
public:
    void Initialize(VT::Player& owner);
    bool IsInitialized() const { return _isInitialized; }
    // While aiming, the flat direction from the turret to where the owner's arrow aims (the owner's flat
    // forward for cards aimed around or at a unit), kept as the last direction; otherwise the last one.
    std::optional<Engine::Vector3> TargetDirection();

private:
    Engine::Ref<VT::Player> _owner;
    std::optional<Engine::Vector3> _lastDirection;
    bool _isInitialized = false;
};

} // namespace VT::Gameplay::Abilities
