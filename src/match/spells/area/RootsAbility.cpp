/*
 * Holds an area on the ground that damages units in it at even intervals and keeps a modifier on
 * players who touch it. Cast places the area and starts Initial, which after the card's delay
 * enables the collider and starts the countdown and the tick routine; FixedUpdate runs the
 * countdown and ends in Disable. Damage goes by a distance check over the agents, while the
 * modifier goes by collider contact, so the two can differ at the edge. Disable has to wind up the
 * old area before it is moved.
 */
#include "match/spells/area/RootsAbility.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::AgentOf;

ModifiersBehaviour* ModifiersOf(VT::Player* avatar) {
    return avatar ? dynamic_cast<ModifiersBehaviour*>(avatar->ModifiersBehaviour.Get()) : nullptr;
}

} // namespace

VT_NETWORK_DESCRIBE(RootsAbility, AbilityModel) {
    t.ClientRpc("RpcShow", &RootsAbility::RpcShow).Channel(0);
    t.ClientRpc("RpcOnAttack", &RootsAbility::RpcOnAttack).Channel(0);
    t.ServerOnly(&RootsAbility::AttackTarget,
                 "System.Void VT.Gameplay.Abilities.RootsAbility::AttackTarget(VT.Gameplay.Model.DamageAgent)");
}

void RootsAbility::Awake() {
    AbilityModel::Awake();
    _collider = GetComponent<Engine::CapsuleCollider>();
}

Engine::Task<> RootsAbility::Initialize() {
    _modifierData = Data() ? Data()->GetDataModule<DataContainers::ModifierDataModule>() : nullptr;
    co_return;
}

void RootsAbility::OnDestroy() {
    AbilityModel::OnDestroy();
    if (isServer()) {
        Disable();
    }
}

float RootsAbility::Duration() {
    if (!Data()) {
        return 0;
    }
    const auto& list = Data()->DurationList();
    return ListExtensions::TryGetElementById(list ? &*list : nullptr, std::max(0, CardLevel()));
}

Engine::Task<> RootsAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    _activeTimer = 0;
    // The old area is ended before the move below, because ClearModifiers finds its players by
    // distance from the present position. The timer zeroed above keeps FixedUpdate idle until
    // Initial sets it.
    Disable();
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    VT::Player* owner = Owner();
    if (owner) {
        const Engine::Vector3 origin = owner->transform().position();
        targetPosition.y = origin.y;
        // A point past the card's reach (whatever a client sent) is brought back onto it.
        Engine::Vector3 offset{targetPosition.x - origin.x, 0, targetPosition.z - origin.z};
        // With the owner at (0, 0), a reach of 5 and a target at (6, 8), the distance is 10, so
        // the offset is halved and the area lands at (3, 4). A MaxDistance of zero or less sets no
        // limit.
        if (const float distance = offset.magnitude(); MaxDistance() > 0 && distance > MaxDistance()) {
            offset = offset * (MaxDistance() / distance);
            targetPosition = {origin.x + offset.x, origin.y, origin.z + offset.z};
        }
    }
    transform().setPosition(targetPosition);
    _initialRoutine = StartCoroutine(Initial());
    SendRpc(&RootsAbility::RpcShow, targetPosition);
}

Engine::Task<> RootsAbility::Initial() {
    if (Data() && Data()->ActivationDelay() > 0) {
        co_await Engine::WaitForSeconds(Data()->ActivationDelay());
    }
    // Set before the collider is enabled, since Touching ignores contacts while the area is
    // inactive.
    _isActive = true;
    if (Engine::CapsuleCollider* collider = _collider.Get()) {
        collider->setRadius(Radius());
        collider->setEnabled(true);
    }
    _activeTimer = Duration();
    _activatedTime = Engine::Time::unscaledTime();
    _tickRoutine = StartCoroutine(Ticks());
}

Engine::Task<> RootsAbility::Ticks() {
    // A Duration of 6 with 4 ticks gives 1.5 s between hits, the first coming 1.5 s after
    // activation and not at once. With no ticks the division is skipped and the loop does not run.
    const float interval = tickCount > 0 ? Duration() / static_cast<float>(tickCount) : 0.0F;
    for (std::int32_t tick = 0; tick < tickCount; ++tick) {
        co_await Engine::WaitForSeconds(interval);
        if (!_isActive) {
            co_return;
        }
        Tick();
    }
}

void RootsAbility::FixedUpdate() {
    if (_activeTimer <= 0) {
        return;
    }
    // The timer crosses zero once per activation, so Disable runs once from here and later steps
    // return above.
    _activeTimer -= Engine::Time::fixedDeltaTime();
    if (_activeTimer <= 0) {
        Disable();
    }
}

bool RootsAbility::TargetIsAvailable(const DamageAgent& agent) const {
    if (!agent.IsAlive() || agent.IsDuelResurrecting()) {
        return false;
    }
    const std::uint32_t owner = agent.OwnerId();
    if (owner == OwnerId.Get() || DamageAgent::IsFriendly(owner, OwnerId.Get())) {
        return false;
    }
    if (agent.IsPlayer()) {
        const auto* modifiers = dynamic_cast<const ModifiersBehaviour*>(agent.Modifiers());
        // Players with the astral status or the stasis modifier are spared by the ticks and get no
        // modifier on contact, as both paths ask this method.
        if (modifiers && (modifiers->Status.Check<Exp::IAstral>() || modifiers->IsModifierActive(StasisModifier))) {
            return false;
        }
    }
    return true;
}

bool RootsAbility::TargetInAbilityRadius(const DamageAgent& agent) const {
    const Engine::Vector3 offset = agent.transform().position() - transform().position();
    // Measured on the ground plane, so height does not count, with half a unit added: a Radius of
    // 3 reaches 3.5. The squares are compared, so 3.4 away (11.56) is inside 12.25 and exactly 3.5
    // is outside.
    const float reach = Radius() + 0.5F;
    return offset.x * offset.x + offset.z * offset.z < reach * reach;
}

void RootsAbility::Tick() {
    // The list is taken before the first hit, and each Ref is resolved only when its turn comes,
    // so a unit that goes away during the tick is skipped.
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        if (DamageAgent* agent = ref.Get(); agent && TargetIsAvailable(*agent) && TargetInAbilityRadius(*agent)) {
            AttackTarget(*agent);
        }
    }
}

void RootsAbility::AttackTarget(DamageAgent& agent) {
    if (!ServerGuard(&RootsAbility::AttackTarget)) {
        return;
    }
    // Where areas overlap, the higher level damages, then the one with more time left.
    for (const Engine::Ref<RootsAbility>& ref : _collidedRootsAbilities) {
        RootsAbility* other = ref.Get();
        if (!other || !other->_isActive || !other->TargetInAbilityRadius(agent)) {
            continue;
        }
        const std::int32_t mine = CardLevel();
        const std::int32_t theirs = other->CardLevel();
        // At level 5 against 7 this area gives way. At equal levels, 1.2 s left against 2 s gives
        // way too, and the unit is left to the other area's own tick.
        if (mine < theirs || (mine == theirs && _activeTimer < other->_activeTimer)) {
            return;
        }
    }
    DamageAgent* attacker = AgentOf(Owner());
    if (!attacker || !Data()) {
        return;
    }
    const auto* ragDoll = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    const Engine::Vector3 force = (agent.transform().position() - transform().position()).normalized() *
                                  (ragDoll ? ragDoll->ForceData().Force : 0.0F);
    const std::int32_t dealt =
        attacker->AttackOther(agent.AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(),
                              transform().root().position(), CardLevel(), force, false, false);
    SendRpc(&RootsAbility::RpcOnAttack, agent.transform().position());
    // Damage adds up per unit from zero and is reported when the area ends: hits of 40, 40 and 25
    // become a single report of 105.
    _stats[agent.AsNetId()] += dealt;
}

void RootsAbility::Touching(Engine::Collider& other) {
    if (!isServer() || !_isActive) {
        return;
    }
    // Other areas are noted before the player checks, which would return early for an object
    // without a player; AttackTarget needs this list to settle overlaps.
    if (auto* roots = other.gameObject().GetComponent<RootsAbility>(); roots && roots != this) {
        const bool known = std::any_of(_collidedRootsAbilities.begin(), _collidedRootsAbilities.end(),
                                       [&](const Engine::Ref<RootsAbility>& seen) { return seen.Get() == roots; });
        if (!known) {
            _collidedRootsAbilities.emplace_back(roots);
        }
    }
    auto* player = other.gameObject().GetComponent<VT::Player>();
    DamageAgent* agent = AgentOf(player);
    // Only a box collider stands for a player here, so other kinds of collider on the same object
    // do not count as contacts.
    if (!player || other.type() != Engine::ColliderType::Box || !agent || !TargetIsAvailable(*agent)) {
        return;
    }
    ModifiersBehaviour* modifiers = ModifiersOf(player);
    if (modifiers && _modifierData && _modifierData->Modifier()) {
        modifiers->AddModifierOnServer(_modifierData->Modifier()->Id, CardLevel(), OwnerId, DataId);
    }
    if (std::none_of(_playersInRadius.begin(), _playersInRadius.end(),
                     [&](const Engine::Ref<VT::Player>& seen) { return seen.Get() == player; })) {
        _playersInRadius.emplace_back(player);
    }
}

void RootsAbility::OnTriggerExit(Engine::Collider& other) {
    if (!isServer()) {
        return;
    }
    auto* player = other.gameObject().GetComponent<VT::Player>();
    DamageAgent* agent = AgentOf(player);
    // A player who leaves while not available, for example in stasis, stays in _playersInRadius,
    // so Disable still takes the modifier off at the end.
    if (!player || !agent || !TargetIsAvailable(*agent)) {
        return;
    }
    if (ModifiersBehaviour* modifiers = ModifiersOf(player); modifiers && _modifierData && _modifierData->Modifier()) {
        modifiers->RemoveModifierOnServer(_modifierData->Modifier()->Id);
    }
    std::erase_if(_playersInRadius, [&](const Engine::Ref<VT::Player>& seen) { return seen.Get() == player; });
}

void RootsAbility::Disable() {
    if (_initialRoutine.IsRunning()) {
        StopCoroutine(_initialRoutine);
    }
    if (_tickRoutine.IsRunning()) {
        StopCoroutine(_tickRoutine);
    }
    SendStats();
    _collidedRootsAbilities.clear();
    if (Engine::CapsuleCollider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    // Two passes take the modifier off: this one by distance, for available players standing in
    // the area, and the loop below by the contact record, which also covers those the distance or
    // availability check leaves out.
    ClearModifiers();
    _isActive = false;
    const std::string modifierId =
        _modifierData && _modifierData->Modifier() ? _modifierData->Modifier()->Id : std::string();
    for (const Engine::Ref<VT::Player>& player : _playersInRadius) {
        if (ModifiersBehaviour* modifiers = ModifiersOf(player.Get()); modifiers && !modifierId.empty()) {
            modifiers->RemoveModifierOnServer(modifierId);
        }
    }
}

void RootsAbility::SendStats() {
    // Without the match's action log the damage goes unreported; the record is emptied all the same.
    if (const auto& report = Gameplay::Model::DamageServices::Current().ReportAction) {
        for (const auto& [unit, damage] : _stats) {
            report("damage", unit, OwnerId, damage, damage, DataId);
        }
    }
    _stats.clear();
}

void RootsAbility::ClearModifiers() {
    if (!_modifierData || !_modifierData->Modifier()) {
        return;
    }
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* agent = ref.Get();
        if (!agent || !agent->IsPlayer() || !TargetIsAvailable(*agent) || !TargetInAbilityRadius(*agent)) {
            continue;
        }
        if (ModifiersBehaviour* modifiers = ModifiersOf(agent->GetPlayer())) {
            modifiers->RemoveModifierOnServer(_modifierData->Modifier()->Id);
        }
    }
}

void RootsAbility::RpcShow(Engine::Vector3 targetPosition) {
    // The position arrives already brought within reach, so listeners show the area where Cast put
    // it.
    OnShow.Invoke(targetPosition);
}

void RootsAbility::RpcOnAttack(Engine::Vector3 position) {
    OnAttack.Invoke(position);
}

} // namespace VT::Gameplay::Abilities
