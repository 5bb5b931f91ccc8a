/*
 * Derives the turret's facing from its owner's aim preview instead of from input of its own.
 * TargetDirection picks the source by the aimed card's behaviour and remembers the result, so the
 * turret holds its last direction between aims.
 */
#include "match/spells/area/MirrorImageArrowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

namespace VT::Gameplay::Abilities {

void MirrorImageArrowController::Initialize(VT::Player& owner) {
    _owner = &owner;
    _arrowController = owner.GetComponentInChildren<Hud::PlayerArrowContoller>(true);
    _isInitialized = true;
}

Hud::PlayerArrowContoller* MirrorImageArrowController::OwnerPreview() {
    // Looks again whenever the handle is empty, as the preview may not have existed at Initialize
    // or may have been replaced since.
    if (!_arrowController && _owner) {
        _arrowController = _owner->GetComponentInChildren<Hud::PlayerArrowContoller>(true);
    }
    return _arrowController.Get();
}

Engine::Vector3 MirrorImageArrowController::GetTargetDirection() {
    const Hud::PlayerArrowContoller* preview = OwnerPreview();
    if (!preview) {
        return Engine::Vector3::zero;
    }
    // Not normalized: a preview at (5, 1, 4) and a turret at (2, 0, 0) give (3, 0, 4).
    Engine::Vector3 direction = preview->TargetPosition - transform().position();
    direction.y = 0;
    return direction;
}

std::optional<Engine::Vector3> MirrorImageArrowController::TargetDirection() {
    const Hud::PlayerArrowContoller* preview = OwnerPreview();
    if (!preview || !preview->IsAiming()) {
        // Empty until the first aim, which tells the caller to choose a facing itself.
        return _previousDirection;
    }
    using Behavior = DataContainers::WeaponCardServerData::BehaviorList;
    const AbilityModel* ability = preview->Ability();
    // Without an ability or its data the card counts as aimed by direction.
    const auto behavior = ability && ability->Data() ? ShapeBehaviorOf(*ability->Data()) : Behavior::Direction;
    Engine::Vector3 direction;
    if ((behavior == Behavior::Around || behavior == Behavior::Self) && _owner) {
        direction = _owner->transform().forward();
        direction.y = 0;
    } else {
        direction = GetTargetDirection();
    }
    _previousDirection = direction;
    return _previousDirection;
}

} // namespace VT::Gameplay::Abilities
