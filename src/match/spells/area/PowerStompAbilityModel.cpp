/*
 * Server side of the stomp, from the hit to the landing. Cast keeps the caster rooted while
 * OnTargetHit tells the clients and starts ThrowAgent, a coroutine that marks the unit, damages
 * it, carries it along the arc and removes the mark. Because the unit can disappear during any of
 * the waits, it is held through a Ref that is tested again after each one. Collision, grounding
 * and movement changes come in on/off pairs, so an early exit added between two halves would leave
 * the first one in force.
 */
#include "match/spells/area/PowerStompAbilityModel.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/detail/SpellParts.h"
#include "match/spells/catalogue/ParabolaThrower.h"

namespace VT::Gameplay::Abilities {

namespace {
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;

// Seconds between the landing and the removal of the mark; a unit that was not thrown skips this
// wait.
constexpr float SettleTime = 0.1F;
} // namespace

VT_NETWORK_DESCRIBE(PowerStompAbilityModel, Model::UnitAbilityModel) {
    t.ClientRpc("RpcOnPlayerHit", &PowerStompAbilityModel::RpcOnPlayerHit).Channel(0);
    t.ClientRpc("RpcOnThrowEnd", &PowerStompAbilityModel::RpcOnThrowEnd).Channel(0);
}

// The three modules are looked up once and may stay null, so their users test them or fall back to
// zero values.
Engine::Task<> PowerStompAbilityModel::Initialize() {
    if (Data()) {
        _powerStompData = Data()->GetDataModule<DataContainers::PowerStompDataModule>();
        _physicsData = Data()->GetDataModule<DataContainers::PhysicsDataModule>();
        _ragDollData = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    }
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        // This assignment replaces the whole list, so it has to come before the caster's colliders
        // are appended.
        _ignoredCollidersCache = level->LowWalls();
    }
    if (VT::Player* owner = Owner()) {
        for (Engine::Collider* collider : owner->GetComponentsInChildren<Engine::Collider>(true)) {
            _ignoredCollidersCache.emplace_back(collider);
        }
    }
    co_await UnitAbilityModel::Initialize();
}

// The root is added before the base cast is awaited, so it covers that cast as well as the throw.
// With a pre-throw delay of 0.5 and a throw of 0.75, the caster is released 1.25 seconds after the
// base cast returns. Without the module the root ends with the base cast.
Engine::Task<> PowerStompAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition,
                                            bool isAutoAimed) {
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> modifiers = Detail::ModifiersOf(Owner());
    if (modifiers) {
        modifiers->Status.Add<Exp::IMoveDisable>();
    }
    co_await UnitAbilityModel::Cast(direction, targetPosition, isAutoAimed);
    if (_powerStompData) {
        co_await Engine::WaitForSeconds(_powerStompData->PreThrowDelay() + _powerStompData->ThrowDuration());
    }
    if (modifiers) {
        modifiers->Status.Remove<Exp::IMoveDisable>();
    }
}

// The astral test applies to avatars only; any other unit passes once the base class and the card
// accept it.
bool PowerStompAbilityModel::IsSuitableTarget(DamageAgent* agent) {
    if (!UnitAbilityModel::IsSuitableTarget(agent) || !Detail::SuitsCard(*this, *agent)) {
        return false;
    }
    return !agent->IsPlayer() || !Detail::IsAstral(agent->OwnPlayer.Get());
}

void PowerStompAbilityModel::OnTargetHit(DamageAgent& agent) {
    // Sent before the throw starts, so the clients can run their trail during the same pre-throw
    // delay.
    SendRpc(&PowerStompAbilityModel::RpcOnPlayerHit, agent.AsNetId());
    StartCoroutine(ThrowAgent(&agent));
}

Engine::Task<> PowerStompAbilityModel::ThrowAgent(Engine::Ref<DamageAgent> target) {
    if (!_powerStompData || !target) {
        co_return;
    }
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> modifiers = Detail::ModifiersOf(*target);
    if (modifiers) {
        // The mark goes on before the delay and comes off at the very end, so it spans the wait,
        // the flight and the settling.
        modifiers->AddModifierOnServer(StompModifier, CardLevel(), OwnerId, StompSource);
        modifiers->CastControlLostOnce();
    }
    co_await Engine::WaitForSeconds(_powerStompData->PreThrowDelay());
    VT::Player* owner = Owner();
    DamageAgent* own = Detail::AgentOf(owner);
    if (own && target) {
        Engine::Transform* source = CastSource();
        const float force = _ragDollData ? _ragDollData->ForceData().Force : 0.0F;
        own->AttackOther(target->AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(),
                         source ? source->position() : owner->transform().position(), CardLevel(),
                         Engine::Vector3::up * force, false, false);
    }
    // Read after the attack, so a unit whose health the damage brought below 1 is not thrown and
    // goes straight to the clean-up.
    if (owner && target && target->RemainHealth.Get() >= 1) {
        VT::Movement* ownMovement = Detail::MovementOf(owner);
        const Engine::Vector3 at = owner->transform().position();
        // The caster's height comes from its movement component when there is one, otherwise from
        // its transform.
        const Engine::Vector3 centre{at.x, ownMovement ? ownMovement->YPosition.Get() : at.y, at.z};
        const Engine::Vector3 start = target->transform().position();
        // The facing runs from the caster to the unit, so a negative z in the landing offset puts
        // the landing on the caster's far side.
        Model::ParabolaThrower arc(centre, GetLandingPosition(centre, start - centre), start,
                                   _powerStompData->HeightAbovePlayer());
        VT::Player* thrown = target->OwnPlayer.Get();
        if (VT::Movement* movement = Detail::MovementOf(thrown)) {
            movement->EnableGroundingOnServer(false);
        }
        // Must be in force before the first arc step, or the low walls and the caster's own body
        // could block the flight.
        IgnoreCollisions(*target, true);
        co_await arc.Throw(_powerStompData->ThrowDuration(), nullptr, nullptr, [target](Engine::Vector3 point) {
            DamageAgent* unit = target.Get();
            if (!unit) {
                return;
            }
            const Engine::Quaternion rotation = unit->transform().rotation();
            // An avatar is moved through its movement component and another synchronised unit
            // through its teleporter, both with the unit's last command time. Only a unit with
            // neither has its transform, and its body if present, set directly.
            if (VT::Movement* movement = Detail::MovementOf(unit->OwnPlayer.Get())) {
                movement->TeleportOnServer(point, rotation, Detail::LastCommandTime(*unit));
            } else if (auto* teleport = unit->GetComponent<VT::SyncTransformTeleportator>()) {
                teleport->OnTeleport(point, rotation, Detail::LastCommandTime(*unit));
            } else {
                unit->transform().setPosition(point);
                if (auto* body = unit->GetComponent<Engine::Rigidbody>()) {
                    body->setPosition(point);
                }
            }
        });
        // A unit that vanished in flight has nothing left to restore.
        if (target) {
            IgnoreCollisions(*target, false);
            if (VT::Movement* movement = Detail::MovementOf(target->OwnPlayer.Get())) {
                movement->EnableGroundingOnServer(true);
            } else {
                PushOtherAgentsAway(*target, AIRDROP_RADIUS);
            }
        }
        co_await Engine::WaitForSeconds(SettleTime);
    }
    // Reached with or without a throw, so the mark does not outlast the coroutine's normal course.
    if (modifiers) {
        modifiers->RemoveModifierOnServer(StompModifier);
    }
    SendRpc(&PowerStompAbilityModel::RpcOnThrowEnd, target ? target->OwnerId() : 0U);
}

// Sets the flag for each pair of a target collider and a cached one: 2 against 10 makes 20 calls.
// Cached colliders that no longer exist are skipped.
void PowerStompAbilityModel::IgnoreCollisions(DamageAgent& target, bool ignore) {
    for (Engine::Collider* collider : target.GetComponentsInChildren<Engine::Collider>(true)) {
        for (const auto& other : _ignoredCollidersCache) {
            if (Engine::Collider* wall = other.Get()) {
                Engine::Physics::IgnoreCollision(*collider, *wall, ignore);
            }
        }
    }
}

Engine::Vector3 PowerStompAbilityModel::GetLandingPosition(Engine::Vector3 parabolaCentre,
                                                           Engine::Vector3 facing) const {
    const Engine::Vector3 flat = Detail::Flat(facing);
    // A unit standing exactly on the caster gives no direction, so the offset is then taken along
    // the world axes.
    const Engine::Quaternion r =
        flat.sqrMagnitude() > 0 ? Engine::Quaternion::LookRotation(flat) : Engine::Quaternion::identity;
    const Engine::Vector3 offset = _powerStompData ? _powerStompData->LandingOffset() : Engine::Vector3{};
    // With a facing of (2, 0, 0) and an offset of (0, 0, -2), forward is (1, 0, 0) and the point
    // lies 2 units from the centre towards negative x.
    const Engine::Vector3 point = parabolaCentre + (r * Engine::Vector3::right).normalized() * offset.x +
                                  (r * Engine::Vector3::up).normalized() * offset.y +
                                  (r * Engine::Vector3::forward).normalized() * offset.z;
    LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->GetNearestSafePosition(point) : point;
}

// The push has the same strength anywhere within the radius. Distance is measured in three
// dimensions, but the push itself is horizontal.
void PowerStompAbilityModel::PushOtherAgentsAway(DamageAgent& source, float radius) {
    VT::Player* owner = Owner();
    const float force = _physicsData ? _physicsData->ExplosionForce() : 0.0F;
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const auto& ref : agents) {
        DamageAgent* agent = ref.Get();
        if (!agent || agent == &source || !agent->IsAlive() ||
            DamageAgent::IsFriendly(agent->AsNetId(), source.AsNetId()) || (owner && agent->OwnPlayer.Get() == owner) ||
            Engine::Vector3::Distance(agent->transform().position(), source.transform().position()) > radius) {
            continue;
        }
        const Engine::Vector3 push =
            Detail::Flat(agent->transform().position() - source.transform().position()).normalized() * force;
        // An avatar's own client moves it: its push goes there too.
        if (auto* forces = agent->GetComponent<VT::PlayerForceController>()) {
            forces->AddImpulseOnServer(push, {});
        } else if (auto* body = agent->GetComponent<Engine::Rigidbody>()) {
            body->AddForce(push);
        }
    }
}

void PowerStompAbilityModel::RpcOnPlayerHit(std::uint32_t id) {
    OnPlayerHit.Invoke(id);
}

void PowerStompAbilityModel::RpcOnThrowEnd(std::uint32_t id) {
    OnThrowEnd.Invoke(id);
}

} // namespace VT::Gameplay::Abilities
