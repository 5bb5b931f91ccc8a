#include "match/spells/area/MirrorImageArrowController.h"

#include "engine/core/Transform.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

namespace VT::Gameplay::Abilities {

void ArrowControllerBase::EnableAbilityAim(AbilityModel& ability) {
    _ability = &ability;
    _isAiming = true;
}

void ArrowControllerBase::DisableAbilityAim(bool isCancelled) {
    _isAiming = false;
    _wasCancelled = isCancelled;
}

void JoystickGroup::Awake() {
    *_instance = this;
}

void JoystickGroup::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void JoystickGroup::ShowArrow(AbilityModel& ability, Engine::Vector3 aimPoint) {
    AimPoint = aimPoint;
    OnArrowEnabledChanged.Invoke(true, &ability, false);
}

void JoystickGroup::HideArrow(AbilityModel* ability, bool isCanceled) {
    AimPoint.reset();
    OnArrowEnabledChanged.Invoke(false, ability, isCanceled);
}

void MirrorImageArrowController::Initialize(VT::Player& owner) {
    _owner = &owner;
    _isInitialized = true;
}

std::optional<Engine::Vector3> MirrorImageArrowController::TargetDirection() {
    const JoystickGroup* group = JoystickGroup::Instance();
    if (!IsAiming() || !group || !group->AimPoint) {
        return _lastDirection;
    }
    using Behavior = DataContainers::WeaponCardServerData::BehaviorList;
    const AbilityModel* ability = Ability();
    const auto behavior = ability && ability->Data() ? ability->Data()->Behavior() : Behavior::Direction;
    Engine::Vector3 direction;
    if ((behavior == Behavior::Around || behavior == Behavior::Self) && _owner) {
        direction = _owner->transform().forward();
    } else {
        direction = *group->AimPoint - transform().position();
    }
    direction.y = 0;
    _lastDirection = direction;
    return _lastDirection;
}

} // namespace VT::Gameplay::Abilities
