/*
 * Applies effects to units around a carrier. AuraBuff keeps a list of units in range and in sight
 * and registers itself as an owner of a modifier they already carry, letting go when they leave or
 * the aura ends. Its sight list is refreshed at intervals by raycasts, while targets are searched
 * on every update. InvokeOnCollision instead fires its wrapped buff once at each enemy that comes
 * within its radius, and remembers whom it has hit.
 */
#include "match/combat/buffs/AuraBuffs.h"

#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;
using Engine::Vector3;

namespace {
float FlatDistance(const Vector3& a, const Vector3& b) {
    // Height is ignored: (0, 5, 0) and (3, 0, 4) are 5 apart.
    return Vector3(a.x - b.x, 0, a.z - b.z).magnitude();
}
bool Alive(const ModifiersBehaviour& unit) {
    // A unit without a damage agent counts as alive here, while InvokeOnCollision skips such
    // units.
    return !unit.DamageAgent || unit.DamageAgent->IsAlive();
}
} // namespace

// AuraBuff

AuraBuff::AuraBuff(const ModifierArgs& args)
    : _radius(static_cast<const DC::AuraBuffData&>(*args.Data).Radius),
      _mask(Engine::LayerMask::GetMask({"Wall"}) | LevelConfigurator::WALL_MASK),
      _data(static_cast<const DC::AuraBuffData*>(args.Data.get())), _modArg(args),
      ModifierId(_data->Data ? _data->Data->Id : std::string()),
      _position(args.Modifier->GetModifiersBehaviour().transform().position()) {}

// Covers an aura destroyed without OnDeactivate; after that call the list is empty, so nothing is
// released twice.
AuraBuff::~AuraBuff() {
    // The targets' modifiers must not outlive the aura that holds them.
    for (Target& target : _targets) {
        Release(target);
    }
}

void AuraBuff::OnActivate(const ModifierMessage& message) {
    _level = message.Level;
    _owner = message.SenderId;
    _abilityId = message.SourceId;
}

void AuraBuff::OnUpdate(float deltaTime) {
    UpdatePosition();
    // The search uses the sight list of an earlier refresh, as the refresh comes after it. Until
    // the first refresh the list is empty and no target is taken.
    SearchTargets();
    UpdateVisibleTargets(deltaTime);
}

void AuraBuff::OnDeactivate() {
    for (Target& target : _targets) {
        Release(target);
    }
    _targets.clear();
}

void AuraBuff::UpdatePosition() {
    // With another source the aura stays where the carrier stood when the buff was built.
    if (_data->Source == DC::AuraSource::UNIT) {
        _position = _modArg.Modifier->GetModifiersBehaviour().transform().position();
    }
}

void AuraBuff::UpdateVisibleTargets(float deltaTime) {
    _elapsedTimeToUpdateVisiblePlayers += deltaTime;
    if (_elapsedTimeToUpdateVisiblePlayers > _timeToUpdateVisiblePlayers) {
        UpdateVisiblePlayers();
        // Time beyond the interval is dropped, not carried over, so the next refresh waits a full
        // interval.
        _elapsedTimeToUpdateVisiblePlayers = 0;
    }
}

void AuraBuff::UpdateVisiblePlayers() {
    // Clearing comes before the session check, so without a session no unit is in sight and the
    // next search releases the targets.
    _visibleTargets.clear();
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AlivePlayers()) {
        // The range test goes first and spares a raycast for distant players. Only avatars of
        // living session players enter this list, so only they can become targets.
        if (avatar && IsTargetInRadius(avatar->transform()) && IsPlayerVisible(avatar->transform())) {
            _visibleTargets.emplace_back(&avatar->transform());
        }
    }
}

bool AuraBuff::IsTargetInRadius(const Engine::Transform& target) const {
    return FlatDistance(_position, target.position()) <= _radius + RangeMargin;
}

bool AuraBuff::IsPlayerVisible(const Engine::Transform& target) const {
    const Vector3 towards = target.position() - _position;
    // The ray ends at the target, so a wall behind it doesn't hide it.
    return !Engine::Physics::Raycast(_position, towards.normalized(), towards.magnitude(), _mask);
}

bool AuraBuff::InSightList(const Engine::Transform& target) const {
    return std::any_of(_visibleTargets.begin(), _visibleTargets.end(),
                       [&](const auto& visible) { return visible.Get() == &target; });
}

bool AuraBuff::CheckTargetCondition(const ModifiersBehaviour& target) const {
    const ModifiersBehaviour& carrier = _modArg.Modifier->GetModifiersBehaviour();
    if (_data->IgnoreSource && &target == &carrier) {
        return false;
    }
    if (!Alive(target)) {
        return false;
    }
    switch (_data->Target) {
    case DC::AuraTarget::ALLY:
        return DamageAgent::IsFriendly(target.netId(), carrier.netId());
    case DC::AuraTarget::ENEMY:
        return !DamageAgent::IsFriendly(target.netId(), carrier.netId());
    case DC::AuraTarget::ALL:
    default:
        return true;
    }
}

void AuraBuff::SearchTargets() {
    // Units that are gone are dropped without Release, as there is no modifier left to let go of.
    std::erase_if(_targets, [](const Target& target) { return !target.Holder; });
    const std::vector<Engine::Ref<ModifiersBehaviour>> holders = ModifiersBehaviour::Holders();
    for (const auto& holder : holders) {
        ModifiersBehaviour* unit = holder.Get();
        if (!unit) {
            continue;
        }
        auto known = std::find_if(_targets.begin(), _targets.end(),
                                  [&](const Target& target) { return target.Holder.Get() == unit; });
        if (IsTargetInRadius(unit->transform()) && InSightList(unit->transform())) {
            // The condition is tested only when a unit is taken. One already held stays until it
            // leaves the range or the sight list, which a dead player does at the next refresh.
            if (known != _targets.end() || !CheckTargetCondition(*unit)) {
                continue;
            }
            Modifier* modifier = unit->GetById(ModifierId);
            // The aura doesn't add the modifier itself. A unit that lacks it isn't recorded, so
            // the next update tries again.
            if (!modifier) {
                continue;
            }
            OwnableBehaviour& ownable = modifier->MakeOwnable();
            _targets.push_back({unit, &ownable});
            ownable.Add(*this);
        } else if (known != _targets.end()) {
            // The entry is copied because erase invalidates the iterator, and Release still needs
            // its pointers.
            Target left = *known;
            _targets.erase(known);
            Release(left);
        }
    }
}

void AuraBuff::Release(Target& target) {
    if (target.Holder) {
        target.Ownable->Remove(*this);
    }
}

// InvokeOnCollision

InvokeOnCollision::InvokeOnCollision(std::unique_ptr<IBuffElement> buff, const ModifierArgs& args)
    : BaseBuffDecorator(std::move(buff)), _data(static_cast<const DC::InvokeOnCollisionData*>(args.Data.get())),
      _initialData(args), _modifierBehaviour(&args.Modifier->GetModifiersBehaviour()) {}

void InvokeOnCollision::OnActivate(const ModifierMessage& message) {
    _collisionList.clear();
    _modifiersMessege = message;
}

void InvokeOnCollision::OnUpdate(float) {
    const Vector3 centre = _modifierBehaviour->transform().position();
    const std::vector<Engine::Ref<ModifiersBehaviour>> holders = ModifiersBehaviour::Holders();
    for (const auto& holder : holders) {
        ModifiersBehaviour* unit = holder.Get();
        if (!unit || unit == _modifierBehaviour || unit->Status.Check<IAstral>() || !unit->DamageAgent ||
            !unit->DamageAgent->IsAlive() || DamageAgent::IsFriendly(unit->netId(), _modifierBehaviour->netId())) {
            continue;
        }
        const bool hit = std::any_of(_collisionList.begin(), _collisionList.end(),
                                     [&](const auto& known) { return known.Get() == unit; });
        // This distance includes height, unlike the aura's flat one.
        if (!hit && Vector3::Distance(unit->transform().position(), centre) <= _data->Radius) {
            Collision(*unit);
        }
    }
    // With InvokeOnce the list is kept, so a unit is hit once per activation. Otherwise, at radius
    // 3, a unit hit at distance 2 is forgotten at 4 and hit again when it returns.
    if (!_data->InvokeOnce) {
        CheckCollisionList();
    }
}

void InvokeOnCollision::CheckCollisionList() {
    const Vector3 centre = _modifierBehaviour->transform().position();
    std::erase_if(_collisionList, [&](const auto& known) {
        return !known || Vector3::Distance(known->transform().position(), centre) > _data->Radius;
    });
}

void InvokeOnCollision::Collision(ModifiersBehaviour& target) {
    ModifierMessage message = _modifiersMessege;
    // Only the copy is aimed at the unit hit, so the stored message stays as it was for the next
    // collision.
    message.RecieverId = target.netId();
    message.Progress = 0;
    message.TickCounts = 0;
    _buff->OnActivate(message);
    // The wrapped buff is switched off at once and gets no updates from here, so its effect must
    // come from activation itself.
    _buff->OnDeactivate();
    if (_data->EventOnHit) {
        _initialData.Modifier->SpecialEvent(_modifiersMessege.SenderId, _modifierBehaviour->netId(), "OnHit");
    }
    _collisionList.emplace_back(&target);
}

void InvokeOnCollision::OnDeactivate() {
    _collisionList.clear();
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
