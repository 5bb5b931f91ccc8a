/*
 * Ends a projectile on contact and deals its damage as an explosion around the point where it
 * ended. Direct hits and shields only call for destruction; CommonDestroy then explodes on the
 * server, and Explode chooses the agents to push and damage. A shield hit passes a flag to the
 * explosion so that agents beyond the shield can be spared. The pyroblaze variant differs only in
 * the push direction, for which it remembers the agents it struck directly.
 */
#include "match/spells/projectiles/ExplodeProjectileModel.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "match/arena/Airdrop.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Maneken.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;

VT_NETWORK_DESCRIBE(ExplodeProjectileModel, ProjectileModel) {}
VT_NETWORK_DESCRIBE(PyroblazeProjectileModel, ExplodeProjectileModel) {}

void ExplodeProjectileModel::Initialize() {
    OnProjectileDestroy.Subscribe({this, &ExplodeProjectileModel::DestroyProjectileHandler});
    _subscribed = true;
}

void ExplodeProjectileModel::OnDestroy() {
    if (_subscribed) {
        OnProjectileDestroy.Unsubscribe({this, &ExplodeProjectileModel::DestroyProjectileHandler});
    }
    ProjectileModel::OnDestroy();
}

void ExplodeProjectileModel::DestroyProjectileHandler(DestroyData data) {
    if (data.Hit) {
        InvokeOnProjectileImpact(HitData{transform().position(), false}, Threshold::LOCAL);
    }
}

// Deals no damage here: the struck agent is damaged by the explosion like the others in range.
void ExplodeProjectileModel::OnAttack(DamageAgent&, std::int32_t, bool, bool) {
    DestroyProjectile(true);
}

void ExplodeProjectileModel::OnHitShield(DamageAgent& shield) {
    const Vector3 position = transform().position();
    const Engine::Collider* bounds = shield.GetComponent<Engine::Collider>();
    // The projectile counts as inside when the shield's centre is not ahead of it or its bounds
    // contain it. Flying along +z at z = 5 with the shield's centre at z = 4, the dot product is
    // -1.
    if (Vector3::Dot(transform().forward(), shield.transform().position() - position) <= 0 ||
        (bounds && bounds->bounds().Contains(position))) {
        _insideShield = true;
    }
    SetHit(true);
    SendRpc(&ProjectileModel::RpcInvokeImpact, false);
    shield.LastAttackedNetId = OwnerId();
    // The flag has to be set before this call for the explosion to see it, and is cleared
    // afterwards so that it does not affect a later one.
    DestroyProjectile(true);
    _insideShield = false;
}

Vector3 ExplodeProjectileModel::GetPushDirection(DamageAgent&) {
    return transform().forward();
}

void ExplodeProjectileModel::CommonDestroy(bool explode) {
    // Clients come through here too, but only the server may deal the damage.
    if (isServer() && explode) {
        Explode();
    }
}

void ExplodeProjectileModel::Explode() {
    const auto card = Data();
    if (!card) {
        return;
    }
    const Vector3 position = transform().position();
    VT::Player* owner = Owner();
    const std::uint32_t ownerId = OwnerId();
    // Close to the muzzle the cover rays start at the caster, so a wall between caster and
    // projectile still shields those behind it.
    const Vector3 origin = owner && Vector3::Distance(position, owner->transform().position()) < MuzzleDistance
                               ? owner->transform().position()
                               : position;
    const auto* ragDoll = card->GetDataModule<DataContainers::RagDollDataModule>();
    const DataContainers::RagDollForceData forces = ragDoll ? ragDoll->ForceData() : DataContainers::RagDollForceData{};
    const float maxDistance = card->MaxDistance();
    // Ragdoll force fades with the distance flown: after 4 of 10 units the fraction is 0.4, and
    // forces of 100 to 200 give 160. Without a maximum distance the fraction is 1 and the minimum
    // force applies.
    const float travelled = maxDistance > 0 ? Vector3::Distance(StartPosition(), position) / maxDistance : 1.0F;
    const float strength = Engine::Mathf::Lerp(forces.MinForce, forces.MaxForce, 1.0F - travelled);
    const float pushForce = PhysicsData() ? PhysicsData()->ExplosionForce() : 0.0F;
    const float radius = card->Radius();

    // Works on its own copy of the list, since damage dealt in the loop may change the live one.
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const auto& entry : agents) {
        DamageAgent* agent = entry.Get();
        if (!agent || !agent->IsAlive() || DamageAgent::IsFriendly(ownerId, agent->OwnerId())) {
            continue;
        }
        const Vector3 toAgent = agent->transform().position() - position;
        // With the projectile inside a shield, agents ahead of it are spared, but shields
        // themselves are still hit.
        if (_insideShield && !agent->IsShield && Vector3::Dot(transform().forward(), toAgent) > 0) {
            continue;
        }
        const float distance = toAgent.magnitude();
        const Vector3 ragdollForce = toAgent.normalized() * strength;
        bool blocked = false;
        const Vector3 line = agent->transform().position() - origin;
        Engine::RaycastHit hit;
        // An agent exactly at the origin gives no direction to cast along and counts as not
        // blocked.
        if (line.sqrMagnitude() > 0 &&
            Engine::Physics::Raycast(origin, line.normalized(), hit, distance, LevelConfigurator::WALL_MASK)) {
            Engine::GameObject* crossed = hit.gameObject();
            // A ray that ends on the agent's own collider, or on a child object of it, is not
            // cover.
            blocked = !crossed || crossed->GetComponentInParent<DamageAgent>() != agent;
        }
        if (distance < radius + RadiusMargin && !blocked) {
            if (!agent->IsShield && agent->IsPlayer()) {
                // An astral player in range is skipped entirely, with neither push nor damage.
                // Shields and agents that are not players are not asked.
                if (Gameplay::Model::IDamageStatus* status = agent->Status(); status && status->IsAstral()) {
                    continue;
                }
            }
            Push(*agent, GetPushDirection(*agent) * pushForce, card->Id);
            SetHit(true);
            DamageOther(*agent, std::nullopt, std::nullopt, ragdollForce, true, false);
        } else if ((agent->GetComponent<Maneken>() && distance < radius + RadiusMargin) ||
                   (agent->GetComponent<Airdrop>() && distance < radius + AirdropMargin)) {
            // Reached when the agent was blocked or outside the normal reach. A Maneken in range
            // is therefore damaged through walls, and an Airdrop has its own margin; neither is
            // pushed or counted as a hit here.
            DamageOther(*agent, std::nullopt, std::nullopt, ragdollForce, true, false);
        }
    }
}

void PyroblazeProjectileModel::OnShoot(Vector3, Vector3) {
    // The list is per flight; an entry from an earlier shot would give the wrong push direction.
    _agentsHit.clear();
}

void PyroblazeProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) {
    // Recorded before the base call, because that call destroys the projectile and the explosion
    // then asks for the push direction.
    _agentsHit.emplace_back(&attacked);
    ExplodeProjectileModel::OnAttack(attacked, damage, push, destroy);
}

Vector3 PyroblazeProjectileModel::GetPushDirection(DamageAgent& agent) {
    // Agents struck directly are pushed along the flight, the others away from the centre: one
    // standing 3 units along +x is pushed towards (1, 0, 0).
    if (std::find(_agentsHit.begin(), _agentsHit.end(), &agent) != _agentsHit.end()) {
        return transform().forward();
    }
    return (agent.transform().position() - transform().position()).normalized();
}

} // namespace VT::Gameplay::Abilities
