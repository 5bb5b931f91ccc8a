#include "match/hud/controls/ArrowControllerBase.h"


#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ConicImage.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySelector.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

using Engine::Vector3;

float ArrowControllerBase::AimScale(const AbilityModel& ability) {
    // A card of no radius (many arrows) still aims: the axes then give the share of the reach directly.
    return ability.Radius() > 0 ? ability.Radius() : 1.0F;
}

ArrowControllerBase::Shape ArrowControllerBase::ShapeOf(Behavior behavior) {
    switch (behavior) {
    case Behavior::Direction:
        return Shape::Arrow;
    case Behavior::Around:
        return Shape::Circle;
    case Behavior::Self:
        return Shape::Self;
    case Behavior::Conic:
        return Shape::Cone;
    case Behavior::Unit:
        return Shape::ConeAndCircle;
    case Behavior::AoE:
        return Shape::Area;
    case Behavior::Needles:
        return Shape::Needles;
    case Behavior::Shield:
        return Shape::Rectangle;
    }
    return Shape::None;
}

std::optional<float> ArrowControllerBase::AimVolumeOf(Behavior behavior, float radius, float maxDistance) {
    switch (behavior) {
    case Behavior::Around:
        return radius;
    case Behavior::Conic:
    case Behavior::Unit:
        return maxDistance;
    default:
        return std::nullopt;
    }
}

std::array<Vector3, 9> ArrowControllerBase::ConeVertices(float w, float W, float M, float milestone) {
    const float m = milestone * M;
    return {Vector3{-w / 2, 0, 0},
            Vector3{0, 0, 0},
            Vector3{w / 2, 0, 0},
            Vector3{-W / 2, 0, m},
            Vector3{-W / 2 + W / 70, 0, m},
            Vector3{W / 2 - W / 70, 0, m},
            Vector3{W / 2, 0, m},
            Vector3{-W / 2, 0, M},
            Vector3{W / 2, 0, M}};
}

ArrowControllerBase::Behavior ArrowControllerBase::ShapeBehaviorOf(const DataContainers::WeaponCardServerData& card) {
    const GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == 1;
    return team && card.UseTeamBehavior() ? card.TeamBehavior() : card.Behavior();
}

void ArrowControllerBase::ShowAbilityCircle(bool shown, float scale) {
    _circleShown = shown;
    _circleScale = scale;
    if (Engine::GameObject* circle = _abilityCircle.Get()) {
        circle->SetActive(shown);
        circle->transform().setLocalScale({scale, 1, scale});
    }
}

void ArrowControllerBase::EnableAbilityAim(AbilityModel& ability) {
    _isAiming = true;
    _ability = &ability;
    const auto& card = ability.Data();
    if (!card) {
        return;
    }
    const Behavior behavior = ShapeBehaviorOf(*card);
    _shape = ShapeOf(behavior);
    _aimVolume = AimVolumeOf(behavior, ability.Radius(), ability.MaxDistance());
    if (Engine::SphereCollider* volume = _aimCollider.Get(); volume && _aimVolume) {
        volume->setRadius(*_aimVolume);
        volume->gameObject().SetActive(_improvedAimingIsIncluded);
    }
    if (_shape == Shape::Circle) {
        ShowAbilityCircle(true, 2.1F * ability.Radius());
    } else if (_shape == Shape::ConeAndCircle) {
        ShowAbilityCircle(true, 2 * ability.MaxDistance());
    }
    if (ConicImage* cone = _conicImage.Get(); cone && (_shape == Shape::Cone || _shape == Shape::ConeAndCircle)) {
        cone->Init(*card, ability.MaxDistance());
        cone->gameObject().SetActive(true);
    }
}

void ArrowControllerBase::DisableAbilityAim(bool) {
    _isAiming = false;
    TurnOffImages();
}

void ArrowControllerBase::TurnOffImages() {
    _shape = Shape::None;
    _aimVolume.reset();
    if (Engine::SphereCollider* volume = _aimCollider.Get()) {
        volume->gameObject().SetActive(false);
    }
    _newDistances[0] = DefaultDirectionLength;
    _currentDistances[0] = DefaultDirectionLength;
    ShowAbilityCircle(false, _circleScale);
    if (ConicImage* cone = _conicImage.Get()) {
        cone->gameObject().SetActive(false);
    }
}

float ArrowControllerBase::WallTest(const std::array<Vector3, 2>& origins, const Vector3& direction,
                                    float distance) const {
    const VT::Player* caster = Caster();
    const float height = caster ? caster->transform().position().y : origins[0].y;
    float result = distance;
    for (Vector3 origin : origins) {
        origin.y = height;
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(origin, direction.normalized(), hit, distance,
                                     _wallMask ? _wallMask : LevelConfigurator::WALL_MASK)) {
            result = std::min(result, hit.distance);
        }
    }
    return result;
}

void ArrowControllerBase::Smooth(std::size_t index) {
    // Eases toward the last wall test by a step per frame.
    const float gap = _newDistances[index] - _currentDistances[index];
    const float step = std::min(std::abs(gap) * 0.5F, 2.0F);
    _currentDistances[index] += std::clamp(gap, -std::max(step, 0.01F), std::max(step, 0.01F));
}

void ArrowControllerBase::UpdateArrow(const Vector3& direction) {
    const AbilityModel* ability = _ability.Get();
    const float maxDistance = ability->MaxDistance();
    const Vector3 flat = direction.normalized();
    if (_improvedAimingIsIncluded) {
        _raycastIntervalTimer -= Engine::Time::deltaTime();
        if (_raycastIntervalTimer < 0) {
            _raycastIntervalTimer = RaycastInterval;
            const Vector3 right = Vector3::Cross(Vector3::up, flat).normalized();
            const float half = ability->Data()->ArrowWidth() / 2;
            const Vector3 from = transform().position();
            _newDistances[0] = WallTest({from - right * half, from + right * half}, flat, maxDistance);
        }
        Smooth(0);
    } else {
        _currentDistances[0] = maxDistance;
    }
    if (OwnPreview()) {
        // Walls do not shorten the aim point.
        const float scale = AimScale(*ability);
        TargetPosition = transform().position() + Vector3{direction.x / scale, 0, direction.z / scale} * maxDistance;
    }
}

void ArrowControllerBase::UpdateNeedles(Vector3 direction) {
    if (direction.magnitude() < MinimumNeedleReach) {
        direction = direction.normalized() * MinimumNeedleReach;
        if (direction.sqrMagnitude() < 1e-6F) {
            direction = transform().forward() * MinimumNeedleReach;
        }
    }
    TargetPosition = transform().position() + direction;
}

void ArrowControllerBase::LateUpdate() {
    if (!_isAiming || !_ability || !_ability->Data()) {
        return;
    }
    const Vector3 direction = GetTargetDirection();
    const AbilityModel& ability = *_ability;
    switch (ability.Data()->Behavior()) {
    case Behavior::Direction:
        UpdateArrow(direction);
        break;
    case Behavior::Conic:
    case Behavior::Unit: {
        const auto* projectile = ability.Data()->GetDataModule<DataContainers::ProjectileDataModule>();
        const float reach = (projectile ? projectile->ProjectileCastDistance() : 0.0F) + ability.MaxDistance();
        TargetPosition = transform().position() + direction.normalized() * reach;
        break;
    }
    case Behavior::AoE: {
        Vector3 point = transform().position() + direction * ability.MaxDistance() / AimScale(ability);
        if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
            point = level->Clamp(point, ability.Radius());
        }
        TargetPosition = point;
        break;
    }
    case Behavior::Needles:
        UpdateNeedles(direction);
        break;
    default:
        if (const VT::Player* caster = Caster()) {
            TargetPosition = caster->transform().position() + caster->transform().forward();
        }
        break;
    }
}

// The player's preview.

Gameplay::Model::AbilitySelector* PlayerArrowContoller::Selector() const {
    return _player ? _player->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
}

void PlayerArrowContoller::Awake() {
    _player = GetComponentInParent<VT::Player>();
    _sensitivity = _sensDefault + _sensOffset * ControlSensitivity;
    if (!_player) {
        return;
    }
    if (_player->DamageAgent) {
        _player->DamageAgent->OnDied.Subscribe({this, &PlayerArrowContoller::OnDied});
    }
    auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get());
    if (auto* selector = Selector(); selector && hand) {
        hand->OnAimAttack.Subscribe({selector, &Gameplay::Model::AbilitySelector::FastScan});
        hand->OnAttack.Subscribe({selector, &Gameplay::Model::AbilitySelector::SendTarget});
    }
}

void PlayerArrowContoller::Start() {
    StartCoroutine(Bind());
}

void PlayerArrowContoller::OnDestroy() {
    if (JoystickGroup* group = JoystickGroup::Instance(); group && _boundToGroup) {
        group->OnArrowEnabledChanged.Unsubscribe({this, &PlayerArrowContoller::OnArrowEnabledChanged});
        for (const auto& joystick : group->AbilityJoysticks) {
            if (joystick) {
                joystick->OnCancel.Unsubscribe({this, &PlayerArrowContoller::SetCancelColor});
            }
        }
    }
    if (!_player) {
        return;
    }
    if (_player->DamageAgent) {
        _player->DamageAgent->OnDied.Unsubscribe({this, &PlayerArrowContoller::OnDied});
    }
    auto* hand = dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get());
    if (auto* selector = Selector(); selector && hand) {
        hand->OnAimAttack.Unsubscribe({selector, &Gameplay::Model::AbilitySelector::FastScan});
        hand->OnAttack.Unsubscribe({selector, &Gameplay::Model::AbilitySelector::SendTarget});
    }
}

Engine::Task<> PlayerArrowContoller::Bind() {
    while (!JoystickGroup::Instance()) {
        co_await Engine::NextFrame();
    }
    for (const auto& joystick : JoystickGroup::Instance()->AbilityJoysticks) {
        if (joystick) {
            joystick->OnCancel.Subscribe({this, &PlayerArrowContoller::SetCancelColor});
        }
    }
    _boundToGroup = true;
    while (!GameSession::Instance() || GameSession::Instance()->State.Get() <= GameSessionState::PreStart ||
           !VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    if (_player && _player.Get() == VT::Player::My() && JoystickGroup::Instance()) {
        JoystickGroup::Instance()->OnArrowEnabledChanged.Subscribe(
            {this, &PlayerArrowContoller::OnArrowEnabledChanged});
    }
    while (GameSession::Instance() && GameSession::Instance()->State.Get() <= GameSessionState::InProgress) {
        co_await Engine::NextFrame();
    }
    TurnOffImages();
}

void PlayerArrowContoller::OnArrowEnabledChanged(bool active, AbilityModel* ability, bool cancelled) {
    if (active && ability) {
        EnableAbilityAim(*ability);
    } else {
        DisableAbilityAim(cancelled);
    }
    if (auto* movement = _player ? _player->GetComponent<Movement>() : nullptr) {
        movement->SetIsAiming(active);
    }
}

void PlayerArrowContoller::EnableAbilityAim(AbilityModel& ability) {
    if (ShownShape() == Shape::None) {
        _aoePosition = Vector3::zero;
    }
    if (ability.Data() && ShapeBehaviorOf(*ability.Data()) == Behavior::Unit) {
        if (auto* selector = Selector()) {
            selector->Radius = ability.MaxDistance();
            selector->ScanFilter = ability.Data()->AutoAimTarget();
            selector->StartScan();
        }
    }
    ArrowControllerBase::EnableAbilityAim(ability);
}

void PlayerArrowContoller::DisableAbilityAim(bool cancelled) {
    ArrowControllerBase::DisableAbilityAim(cancelled);
    if (cancelled) {
        if (auto* selector = Selector()) {
            selector->Clean();
        }
    }
}

void PlayerArrowContoller::TurnOffImages() {
    ArrowControllerBase::TurnOffImages();
    if (auto* selector = Selector()) {
        selector->StopScan();
    }
}

Vector3 PlayerArrowContoller::GetTargetDirection() {
    const auto* attackState = _player ? _player->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
    if (_player && (!attackState || attackState->IsAttackingControlled())) {
        const AbilityModel* ability = Ability();
        const float radius = ability ? AimScale(*ability) : 1.0F;
        const Vector3 aim{Engine::Input::GetAxis("AttackHorizontal") * radius, 0,
                          Engine::Input::GetAxis("AttackVertical") * radius};
        const float t = std::clamp(_sensitivity * Engine::Time::deltaTime(), 0.0F, 1.0F);
        _aoePosition = Vector3::Lerp(_aoePosition, aim, t);
    }
    return _aoePosition;
}

} // namespace VT::Hud
