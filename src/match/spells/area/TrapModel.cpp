/*
 * Takes a trap through one placement after another. Create starts the timer and the arming
 * routine; once armed, OnTriggerEnter or Update calls SetOff, whose routine bursts after a short
 * delay and ends in Deactivate. Deactivate is the one way out, also for a lapsed timer, a lost
 * owner or a new cast, and it leaves the trap ready for the next Create. Two flags on the server
 * steer this; clients get the SyncVars and the Rpc calls, which raise the events on their side.
 */
#include "match/spells/area/TrapModel.h"
#include "match/spells/area/LiveRefs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/TrapAbility.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Gameplay::Model::DamageAgent;

VT_NETWORK_DESCRIBE(TrapModel, Engine::NetworkBehaviour) {
    t.SyncVar("OwnerId", &TrapModel::OwnerId);
    t.SyncVar("IsActive", &TrapModel::IsActive);
    t.SyncVar("_timer", &TrapModel::_timer);
    t.SyncVar("FullDuration", &TrapModel::FullDuration);
    t.ClientRpc("RpcOnCreate", &TrapModel::RpcOnCreate).Channel(0);
    t.ClientRpc("RpcOnActivate", &TrapModel::RpcOnActivate).Channel(0);
    t.ClientRpc("RpcOnTrapPlayer", &TrapModel::RpcOnTrapPlayer).Channel(0);
    t.ClientRpc("RpcOnDeactivate", &TrapModel::RpcOnDeactivate).Channel(0);
    t.ServerOnly(&TrapModel::Create, "System.Void VT.Gameplay.Abilities.TrapModel::Create(Engine.Vector3)");
    t.ServerOnly(&TrapModel::Deactivate, "System.Void VT.Gameplay.Abilities.TrapModel::Deactivate()");
}

void TrapModel::Awake() {
    _collider = GetComponent<Engine::SphereCollider>();
    _stayInTrapAgents.clear();
    SetColliderEnabled(false);
}

void TrapModel::SetColliderEnabled(bool value) {
    if (Engine::SphereCollider* collider = _collider.Get()) {
        collider->setEnabled(value);
    }
}

std::vector<DamageAgent*> TrapModel::StayInTrapAgents() const {
    return LiveRefs(_stayInTrapAgents);
}

// Before the trap is spawned: its first state carries the owner.
void TrapModel::Init(TrapAbility& trapAbility) {
    _trapAbility = &trapAbility;
    VT::Player* owner = trapAbility.Owner();
    OwnerId = owner ? owner->AsNetId() : trapAbility.OwnerId.Get();
}

// Expects an ended trap: Create itself clears neither the triggered flag nor the remembered units,
// so TrapAbility::Cast first calls Deactivate on one still in place.
void TrapModel::Create(Engine::Vector3 position) {
    if (!ServerGuard(&TrapModel::Create)) {
        return;
    }
    // The first entry at every card level.
    const TrapAbility* ability = _trapAbility.Get();
    const auto* card = ability ? ability->Data().get() : nullptr;
    const float first =
        card && card->DurationList() && !card->DurationList()->empty() ? card->DurationList()->front() : 0.0F;
    // The arming delay is added on top, so the card's time counts from the moment of arming: 10 s
    // on the card and a 2 s delay give a timer of 12 s. A card without durations leaves just the
    // delay.
    const float duration = first + _activationDelay;
    _timer = duration;
    FullDuration = duration;
    _isActivated = true;
    transform().setPosition(position);
    SendRpc(&TrapModel::RpcOnCreate, position, duration);
    _armRoutine = StartCoroutine(ArmRoutine());
}

Engine::Task<> TrapModel::ArmRoutine() {
    // True during the delay already: it tells that the trap is placed, not that it is armed.
    IsActive = true;
    co_await Engine::WaitForSeconds(_activationDelay);
    SetColliderEnabled(true);
}

bool TrapModel::OwnersPresent() const {
    return _trapAbility && VT::Player::GetPlayerByNetID(OwnerId) != nullptr;
}

bool TrapModel::IsAstralPlayer(const DamageAgent& agent) {
    const Gameplay::Model::IDamageStatus* status = agent.IsPlayer() ? agent.Status() : nullptr;
    return status && status->IsAstral();
}

void TrapModel::Update() {
    // Create sets this flag on the server only, so a client's Update ends here and its timer
    // follows the SyncVar.
    if (!_isActivated) {
        return;
    }
    // A trap outliving its spell or its owner goes quietly: nothing is left to credit a burst to.
    if (!OwnersPresent()) {
        Deactivate();
        return;
    }
    _timer = _timer - Engine::Time::deltaTime();
    // Deactivate also empties the list, so after a lapse the loop below has nothing to do.
    if (_timer <= 0) {
        Deactivate();
    }
    // Destroyed units are dropped until the first live one, which decides the frame: still astral,
    // the trap goes on waiting; astral no longer, it sets the trap off. The loop must end after
    // that second erase, since the iterator is then invalid.
    for (auto it = _stayInTrapAgents.begin(); it != _stayInTrapAgents.end();) {
        const DamageAgent* agent = it->Get();
        if (!agent) {
            it = _stayInTrapAgents.erase(it);
            continue;
        }
        if (IsAstralPlayer(*agent)) {
            break;
        }
        _stayInTrapAgents.erase(it);
        SetOff();
        break;
    }
}

void TrapModel::OnTriggerEnter(Engine::Collider& other) {
    // The triggered flag keeps a second enemy who steps in from starting another burst while the
    // first is pending.
    if (!isServer() || !_isActivated || _trapTriggered) {
        return;
    }
    DamageAgent* agent = other.gameObject().GetComponentInParent<DamageAgent>();
    if (!agent || DamageAgent::IsFriendly(agent->AsNetId(), OwnerId)) {
        return;
    }
    if (IsAstralPlayer(*agent)) {
        if (std::none_of(_stayInTrapAgents.begin(), _stayInTrapAgents.end(),
                         [agent](const auto& known) { return known.Get() == agent; })) {
            _stayInTrapAgents.emplace_back(agent);
        }
        return;
    }
    SetOff();
}

void TrapModel::OnTriggerExit(Engine::Collider& other) {
    DamageAgent* agent = other.gameObject().GetComponentInParent<DamageAgent>();
    std::erase_if(_stayInTrapAgents, [agent](const auto& known) { return !known || known.Get() == agent; });
}

void TrapModel::SetOff() {
    _trapTriggered = true;
    _burstRoutine = StartCoroutine(ActivateTrap());
}

Engine::Task<> TrapModel::ActivateTrap() {
    SendRpc(&TrapModel::RpcOnActivate);
    co_await Engine::WaitForSeconds(_delayBeforeExplode);
    // Read after the wait, since the spell or the owner may have gone during it; then nobody is
    // hit and the trap just ends.
    TrapAbility* ability = _trapAbility.Get();
    VT::Player* owner = VT::Player::GetPlayerByNetID(OwnerId);
    auto* attacker = owner ? dynamic_cast<DamageAgent*>(owner->DamageAgent.Get()) : nullptr;
    if (ability && ability->Data() && attacker) {
        const std::string cardId = ability->DataId.Get();
        const auto* deck = owner->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
        const std::int32_t level = deck ? deck->CardLevelById(cardId) : 0;
        // The bound is exclusive: with a card radius of 2, a unit at 2.4 is hit and one at exactly
        // 2.5 is not.
        const float reach = ability->Data()->Radius() + BurstRadiusMargin;
        const Engine::Vector3 at = transform().position();
        // A copy: the hits may change the world's list.
        const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
        for (const auto& entry : agents) {
            DamageAgent* agent = entry.Get();
            // Units are judged after the delay, so one that set the trap off and got out of reach
            // in time is spared, and so is one that has turned astral.
            if (!agent || agent->IsGodlike.Get() || !agent->IsAlive() || agent->IsShield ||
                DamageAgent::IsFriendly(agent->OwnerId(), OwnerId) ||
                Engine::Vector3::Distance(agent->transform().position(), at) >= reach || IsAstralPlayer(*agent)) {
                continue;
            }
            const std::uint32_t target = agent->AsNetId();
            attacker->AttackOther(target, 0, cardId, DamageReason::Weapon, cardId, at, level, Engine::Vector3{}, true,
                                  false);
            SendRpc(&TrapModel::RpcOnTrapPlayer, target);
        }
    }
    // This routine ends here: the removal must not stop it from inside.
    _burstRoutine = {};
    Deactivate();
}

void TrapModel::Deactivate() {
    if (!ServerGuard(&TrapModel::Deactivate)) {
        return;
    }
    _trapTriggered = false;
    _isActivated = false;
    SetColliderEnabled(false);
    IsActive = false;
    // A stale member would set off the next placement before it arms.
    _stayInTrapAgents.clear();
    SendRpc(&TrapModel::RpcOnDeactivate);
    // A removal within the arming delay must not let the collider be switched on later.
    StopCoroutine(_armRoutine);
    StopCoroutine(_burstRoutine);
    // Raised last, when the flags and the collider are reset: TrapAbility answers by moving the
    // trap to the front of its pool.
    OnDeactivate.Invoke(this);
}

void TrapModel::RpcOnCreate(Engine::Vector3 position, float duration) {
    OnCreate.Invoke(position, duration);
}

void TrapModel::RpcOnActivate() {
    OnActivate.Invoke();
}

void TrapModel::RpcOnTrapPlayer(std::uint32_t playerNetId) {
    // Only the id travels; the unit is looked up on the receiving peer.
    OnTrapPlayer.Invoke(DamageAgent::Find(playerNetId));
}

void TrapModel::RpcOnDeactivate() {
    OnDeactivate.Invoke(this);
}

} // namespace VT::Gameplay::Abilities
