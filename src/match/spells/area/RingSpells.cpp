/*
 * Grows a trigger sphere from radius zero to the card's radius and hits the units it meets, in two
 * forms, and in a third spell hands a modifier to living allies. The silence grows its sphere in
 * LateUpdate and keeps its own list of units already met. The purifying wave grows its sphere in a
 * coroutine, started anew for each ring, and passes units to the inherited Attack, with the
 * effects in OnAgentHit. Trigger contacts count on the server only. In both ring spells the radius
 * must be zeroed before the sphere is enabled, since growth goes on from the current radius.
 */
#include "match/spells/area/RingSpells.h"

#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
using Gameplay::Model::AgentOf;

// The agent of a collider's object, or of the object of the body it belongs to.
DamageAgent* AgentOfCollider(Engine::Collider& collider) {
    // The object itself is asked first, so a part with its own agent is hit as that agent and not
    // as the body that carries it.
    if (auto* agent = collider.gameObject().GetComponent<DamageAgent>()) {
        return agent;
    }
    Engine::Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject().GetComponent<DamageAgent>() : nullptr;
}

// The hit's attacker: the owner, or when the owner is gone the unit's last attacker that still plays.
std::uint32_t AttackerId(const AbilityModel& spell, const DamageAgent& unit) {
    // With an owner present, or with no last attacker to be found, the spell's OwnerId is
    // returned, even if that owner has left; the caller must then cope with finding no agent for
    // it.
    if (!spell.Owner()) {
        if (VT::Player* last = VT::Player::GetPlayerByNetID(unit.LastAttackedNetId.Get())) {
            return last->AsNetId();
        }
    }
    return spell.OwnerId.Get();
}
} // namespace

// Silence.

VT_NETWORK_DESCRIBE(SilenceAbility, AbilityModel) {
    t.ClientRpc("RpcStartParticle", &SilenceAbility::RpcStartParticle).Channel(0);
}

void SilenceAbility::Awake() {
    AbilityModel::Awake();
    // Walls do not stop the ring: only the friendly barriers the start-up adds on the server, on a dedicated
    // server and on a host alike.
    SetWallMaskLayer(0);
    _collider = GetComponent<Engine::SphereCollider>();
    // Room for every unit of a full match, so that a cast reaching more of them than the last does not allocate.
    constexpr std::size_t KeptAttacked = 32;
    _attackedPlayers.reserve(KeptAttacked);
}

Engine::Task<> SilenceAbility::Initialize() {
    _physicsData = Data() ? Data()->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    co_return;
}

Engine::Task<> SilenceAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    // Emptied before the first wait, so that a new cast can reach the units met by the one before.
    _attackedPlayers.clear();
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    SendRpc(&SilenceAbility::RpcStartParticle);
    StartCoroutine(StartAbility());
}

Engine::Task<> SilenceAbility::StartAbility() {
    if (Data() && Data()->ActivationDelay() > 0) {
        co_await Engine::WaitForSeconds(Data()->ActivationDelay());
    }
    if (Engine::SphereCollider* collider = _collider.Get()) {
        // LateUpdate takes an enabled collider for a ring in progress, so one still at full radius
        // from the last cast would be switched off again without growing.
        collider->setRadius(0);
        collider->setEnabled(true);
    }
}

void SilenceAbility::LateUpdate() {
    if (VT::Player* owner = Owner()) {
        transform().setPosition(owner->transform().position());
    }
    Engine::SphereCollider* collider = _collider.Get();
    if (!collider || !collider->enabled()) {
        return;
    }
    // Tested before growing, so the sphere at full size stays enabled until the next LateUpdate,
    // which gives physics a chance to report units at the rim.
    if (collider->radius() >= Radius()) {
        collider->setEnabled(false);
        return;
    }
    const float acceleration = _physicsData ? _physicsData->Acceleration() : 0.0F;
    // Acceleration acts as a speed in units per second: at 10 with frames of 0.02 s the radius
    // grows 0.2 a frame, and a Radius of 5 is reached after 25 frames. The min keeps a long frame
    // from overshooting.
    collider->setRadius(std::min(Radius(), collider->radius() + Engine::Time::deltaTime() * acceleration));
}

void SilenceAbility::OnTriggerEnter(Engine::Collider& other) {
    if (!isServer()) {
        return;
    }
    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 line = other.transform().position() - from;
    const float distance = line.magnitude();
    // A unit at the very centre has no direction, and dividing by its zero distance would give an
    // invalid ray, so it counts as reached.
    if (distance > 0 && Engine::Physics::Raycast(from, line / distance, distance, WallMaskLayer())) {
        // Not remembered: the unit may still be reached once the line clears.
        return;
    }
    const auto* identity = other.gameObject().GetComponent<Engine::NetworkIdentity>();
    const std::uint32_t id = identity ? identity->netId() : 0;
    if (std::find(_attackedPlayers.begin(), _attackedPlayers.end(), id) != _attackedPlayers.end()) {
        return;
    }
    // Remembered before the attack's own checks, so a unit turned down there, such as an ally, is
    // not tried again in this cast.
    _attackedPlayers.push_back(id);
    if (auto* player = other.gameObject().GetComponent<VT::Player>()) {
        AttackPlayer(AgentOf(player));
    }
}

void SilenceAbility::AttackPlayer(DamageAgent* damageAgent) {
    if (!damageAgent || damageAgent->GetPlayer() == Owner() || !damageAgent->IsAlive() || !isServer() || !Data()) {
        return;
    }
    const std::uint32_t attackerId = AttackerId(*this, *damageAgent);
    // Sides are judged by the spell's OwnerId, even when the damage is credited to someone else
    // because the owner is gone.
    if (DamageAgent::IsFriendly(OwnerId, damageAgent->AsNetId())) {
        return;
    }
    DamageAgent* attacker = DamageAgent::Find(attackerId);
    if (!attacker) {
        return;
    }
    const auto* ragDoll = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    // The push points from the ring's centre to the unit; without a ragdoll module its strength is
    // zero and the attack is still made.
    const Engine::Vector3 force = (damageAgent->transform().position() - transform().position()).normalized() *
                                  (ragDoll ? ragDoll->ForceData().Force : 0.0F);
    VT::Player* owner = Owner();
    attacker->AttackOther(damageAgent->AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(),
                          owner ? owner->transform().position() : transform().position(), CardLevel(), force, true,
                          false);
}

void SilenceAbility::RpcStartParticle() {
    VT::Player* owner = Owner();
    if (!owner) {
        return;
    }
    transform().setPosition(owner->transform().position());
    if (Engine::ParticleSystem* particle = ParticleStart.Get()) {
        particle->transform().setPosition(owner->transform().position() + Engine::Vector3::up * VerticalOffset);
        particle->Play();
    }
}

// Purifying wave.

VT_NETWORK_DESCRIBE(PurifyAbilityModel, AbilityModel) {}

void PurifyAbilityModel::Awake() {
    AbilityModel::Awake();
    // As the silence: only friendly barriers stop the rings.
    SetWallMaskLayer(0);
    _collider = GetComponent<Engine::SphereCollider>();
    SetActive(false);
}

void PurifyAbilityModel::SetActive(bool value) {
    if (Engine::SphereCollider* collider = _collider.Get()) {
        // Switching on and switching off both return the radius to zero, so a ring begins at the
        // centre whatever the last one left behind.
        collider->setRadius(0);
        collider->setEnabled(value);
    }
}

Engine::Task<> PurifyAbilityModel::Initialize() {
    _ownerAgent = AgentOf(Owner());
    if (DamageAgent* agent = _ownerAgent.Get(); agent && isServer()) {
        agent->OnDied.Subscribe({this, &PurifyAbilityModel::OnPlayerDeath});
    }
    _ragDollData = Data() ? Data()->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
    _physicsData = Data() ? Data()->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    co_return;
}

void PurifyAbilityModel::OnDestroy() {
    AbilityModel::OnDestroy();
    // The subscription refers to this object, so it must go before the object does.
    if (DamageAgent* agent = _ownerAgent.Get()) {
        agent->OnDied.Unsubscribe({this, &PurifyAbilityModel::OnPlayerDeath});
    }
}

// Stops both coroutines, as stopping Shoot alone would leave the ring it last started growing.
void PurifyAbilityModel::StopRings() {
    if (_shootRoutine.IsRunning()) {
        StopCoroutine(_shootRoutine);
    }
    _shootRoutine = {};
    if (_colliderRoutine.IsRunning()) {
        StopCoroutine(_colliderRoutine);
    }
    _colliderRoutine = {};
    _isActive = false;
}

Engine::Task<> PurifyAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    if (Engine::Transform* source = CastSource()) {
        transform().setPosition(source->position());
    }
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    if (Data() && Data()->ActivationDelay() > 0) {
        co_await Engine::WaitForSeconds(Data()->ActivationDelay());
    }
    // Done after the delay, so rings of an earlier cast may run on until the new ones are ready;
    // without it two Shoot routines would compete for one collider.
    StopRings();
    SetActive(false);
    _shootRoutine = StartCoroutine(Shoot());
}

Engine::Task<> PurifyAbilityModel::Shoot() {
    SetActive(true);
    _isActive = true;
    // Rings start at 0, 1 and 2 s. A ring still growing when the next is due is cut off, because
    // they share one collider. There is no wait after the last, so this routine can end while the
    // third ring grows on in its own.
    for (int ring = 1; ring <= Rings; ++ring) {
        if (_colliderRoutine.IsRunning()) {
            StopCoroutine(_colliderRoutine);
        }
        _colliderRoutine = StartCoroutine(IncreaseCollider());
        if (ring < Rings) {
            co_await Engine::WaitForSeconds(RingInterval);
        }
    }
    _isActive = false;
    _shootRoutine = {};
}

Engine::Task<> PurifyAbilityModel::IncreaseCollider() {
    SetActive(true);
    const int astralMask = [] {
        const int layer = Engine::LayerMask::NameToLayer("AstralShift");
        // An unknown layer comes back negative, and shifting by it would be undefined; layer 10
        // gives the mask 1024.
        return layer < 0 ? 0 : 1 << layer;
    }();
    const float radius = Radius();
    const float acceleration = _physicsData ? _physicsData->Acceleration() : 0.0F;
    while (_collider && _collider->radius() < radius) {
        Engine::SphereCollider* collider = _collider.Get();
        collider->setRadius(std::clamp(collider->radius() + Engine::Time::deltaTime() * acceleration, 0.0F, radius));
        // Astral units are not met by the trigger: they are looked for on their own layer.
        if (astralMask != 0 && isServer()) {
            for (Engine::Collider* found :
                 Engine::Physics::OverlapSphere(transform().position(), collider->radius(), astralMask)) {
                OnTriggerEnter(*found);
            }
        }
        co_await Engine::NextFrame();
    }
    SetActive(false);
    _colliderRoutine = {};
}

void PurifyAbilityModel::Update() {
    // Only a dedicated server moves the ring here; a host is a client too and is left out.
    if (_isActive && isServer() && !isClient()) {
        if (Engine::Transform* source = CastSource()) {
            transform().setPosition(source->position());
        }
    }
}

void PurifyAbilityModel::OnTriggerEnter(Engine::Collider& other) {
    if (!isServer()) {
        return;
    }
    if (DamageAgent* agent = AgentOfCollider(other)) {
        Attack(*agent);
    }
}

void PurifyAbilityModel::OnAgentHit(DamageAgent& damageAgent, Engine::Vector3) {
    DamageAgent* attacker = _ownerAgent.Get();
    if (!attacker || !Data()) {
        return;
    }
    const Engine::Transform* source = CastSource();
    const Engine::Vector3 castPoint = source ? source->position() : transform().position();
    const Engine::Vector3 unit = damageAgent.transform().position();
    const Engine::Vector3 force =
        (unit - transform().position()).normalized() * (_ragDollData ? _ragDollData->ForceData().Force : 0.0F);
    attacker->AttackOther(damageAgent.AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(), castPoint,
                          CardLevel(), force, false, false);
    RemoveModifiers(damageAgent);
    // The offset is not normalized, so units farther out are thrown harder: 3 units from the cast
    // point with an ExplosionForce of 2 gives a push of 6, while the ragdoll force above does not
    // depend on the distance.
    Push(damageAgent.AsNetId(), (unit - castPoint) * (_physicsData ? _physicsData->ExplosionForce() : 0.0F));
}

void PurifyAbilityModel::RemoveModifiers(DamageAgent& damageAgent) {
    VT::Player* player = damageAgent.IsPlayer() ? damageAgent.GetPlayer() : nullptr;
    auto* modifiers = player ? dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
    if (!modifiers) {
        return;
    }
    // Ids are gathered first, because removing a modifier while walking the same list could break
    // the loop.
    std::vector<std::string> stripped;
    for (const auto& modifier : modifiers->Modifiers) {
        if (modifier && modifier->IsActive && modifier->Data().Purgable && modifier->Data().IsPositive) {
            stripped.push_back(modifier->Data().Id);
        }
    }
    for (const std::string& id : stripped) {
        modifiers->RemoveModifierOnServer(id);
    }
}

void PurifyAbilityModel::OnPlayerDeath(const Gameplay::Model::DeathData&) {
    StopRings();
    SetActive(false);
}

// Global barrier.

VT_NETWORK_DESCRIBE(GlobalBarrierAbility, AbilityModel) {}

Engine::Task<> GlobalBarrierAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool aimmed) {
    co_await AbilityModel::Cast(direction, targetPosition, aimmed);
    AddBarrier();
}

void GlobalBarrierAbility::AddBarrier() {
    GameSession* session = GameSession::Instance();
    VT::Player* owner = Owner();
    if (!session || !owner) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().GetAliveAlliedTeam(owner)) {
        // Allies that are not a Player, or have no modifiers of this kind, are passed over without
        // ending the loop.
        auto* player = dynamic_cast<VT::Player*>(avatar);
        auto* modifiers = player ? dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
        if (modifiers) {
            modifiers->AddModifierOnServer(BarrierModifier, CardLevel(), OwnerId, DataId);
        }
    }
}

} // namespace VT::Gameplay::Abilities
