/*
 * Strikes the units inside a cone in a single pass at the moment of casting. Cast first places and
 * turns this object, because the field test, the line test and the push all measure from its
 * transform. It then walks the damage agents: players also need a clear line, while dummies and
 * airdrops go by distance. SurgeAbility reuses the cast and the strike but brings its own attack
 * with a stricter wall test. The list of agents already hit is shared by these paths and keeps a
 * unit from being struck twice.
 */
#include "match/spells/area/ConicAbilityModel.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Maneken.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/detail/CardValues.h"
#include "match/spells/area/detail/SpellParts.h"

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::DamageAgent;

constexpr const char* WallLayer = "Wall";
constexpr const char* AstralShiftLayer = "AstralShift";
} // namespace

VT_NETWORK_DESCRIBE(ConicAbilityModel, AbilityModel) {}
VT_NETWORK_DESCRIBE(SurgeAbility, ConicAbilityModel) {}

// Any of the three modules may stay null here; Cast then stops before striking anyone.
Engine::Task<> ConicAbilityModel::Initialize() {
    if (Data()) {
        _conicData = Data()->GetDataModule<DataContainers::ConicDataModule>();
        _physicsData = Data()->GetDataModule<DataContainers::PhysicsDataModule>();
        _ragDollData = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    }
    co_return;
}

Engine::Vector3 ConicAbilityModel::GetPushDirection(DamageAgent&) {
    return transform().forward();
}

// Sign of the cross product on the ground plane, with height ignored. For a line from (0, 0) to
// (0, 1) in x and z, the point (1, 0) gives -1 and is to the right. A point exactly on the line
// gives 0 and is not.
bool ConicAbilityModel::IsPointToRightOfLine(Engine::Vector3 p, Engine::Vector3 a, Engine::Vector3 b) {
    return (b.x - a.x) * (p.z - b.z) - (b.z - a.z) * (p.x - b.x) < 0;
}

bool ConicAbilityModel::IsPointBehind(Engine::Vector3 point) const {
    const Engine::Vector3 origin = transform().position();
    // The line runs along the object's right side, so whatever lies to the right of that line is
    // behind the object.
    return IsPointToRightOfLine(point, origin, origin + transform().right());
}

bool ConicAbilityModel::IsAgentInDamageField(Engine::Vector3 point) const {
    if (!_conicData || IsPointBehind(point)) {
        return false;
    }
    const Engine::Vector3 origin = transform().position();
    const Engine::Vector3 right = transform().right();
    const Engine::Vector3 forward = transform().forward();
    const float length = MaxDistance();
    // Half a unit is added on each side. With widths 2 and 6 and length 10, the half width grows
    // from 1.5 to 3.5 and is 2.5 halfway, so at 5 ahead a unit 2 to the side is inside and one 3
    // to the side is not.
    const float nearHalf = _conicData->ConicMinWidth() * 0.5F + 0.5F;
    const float farHalf = _conicData->ConicMaxWidth() * 0.5F + 0.5F;
    // A point inside is to the right of the left edge and not to the right of the right edge.
    if (!IsPointToRightOfLine(point, origin - right * nearHalf, origin - right * farHalf + forward * length)) {
        return false;
    }
    if (IsPointToRightOfLine(point, origin + right * nearHalf, origin + right * farHalf + forward * length)) {
        return false;
    }
    // The far end is an arc, not a straight edge: with length 10, a point 9.9 ahead and 3.4 to the
    // side is about 10.5 away and falls outside.
    return Engine::Vector3::Distance(origin, point) < length;
}

Engine::Task<> ConicAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    Engine::Transform* source = CastSource();
    if (!source || !_conicData || !_physicsData || !_ragDollData) {
        co_return;
    }
    transform().setPosition(source->position());
    // A zero direction gives no rotation to look along, so the present one is kept.
    if (Detail::Flat(direction).sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(Detail::Flat(direction)));
    }
    InvokeOnCast(CastData{source->position(), {}, direction}, Threshold::NETWORKED);

    const Engine::Vector3 origin = transform().position();
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const auto& ref : agents) {
        // An agent destroyed by an earlier strike in this loop comes back as null and is skipped.
        DamageAgent* agent = ref.Get();
        if (!agent || !agent->IsAlive() || DamageAgent::IsFriendly(OwnerId, agent->OwnerId()) ||
            !IsAgentInDamageField(agent->transform().position())) {
            continue;
        }
        if (VT::Player* player = agent->OwnPlayer.Get()) {
            if (LineCounts(*agent) && (Data()->IgnoreAstralShift() || !Detail::IsAstral(player))) {
                Attack(*agent);
            }
            continue;
        }
        const float distance = Engine::Vector3::Distance(origin, agent->transform().position());
        // Dummies and airdrops have passed the cone test as well; this narrows it to the card's
        // radius plus a reach for their kind. No line test is made for them, so a wall between
        // doesn't matter.
        if (agent->GetComponent<VT::Maneken>() && distance < Radius() + DummyReach) {
            AttackUnit(*agent);
        }
        if (agent->GetComponent<VT::Airdrop>() && distance < Radius() + AirdropReach) {
            AttackUnit(*agent);
        }
    }
}

// The first thing the ray meets is the unit itself, or a barrier of the caster's side.
bool ConicAbilityModel::LineCounts(DamageAgent& agent) const {
    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 line = agent.transform().position() - from;
    const float distance = line.magnitude();
    Engine::RaycastHit hit;
    // Standing on the same spot counts as a clear line, which also avoids dividing by zero. So
    // does a ray that meets nothing on the way.
    if (distance <= 0 || !Engine::Physics::Raycast(from, line / distance, hit, distance, WallMaskLayer())) {
        return true;
    }
    Engine::GameObject* crossed = hit.gameObject();
    auto* owner = crossed ? crossed->GetComponentInParent<DamageAgent>() : nullptr;
    if (owner == &agent) {
        return true;
    }
    // A plain wall has no agent and blocks the strike, as does an enemy's shield.
    return owner && owner->IsShield && DamageAgent::IsFriendly(OwnerId, owner->OwnerId());
}

bool ConicAbilityModel::AlreadyHit(const DamageAgent& agent) {
    for (const auto& hit : HitDamageAgents()) {
        if (hit.Get() == &agent) {
            return true;
        }
    }
    return false;
}

void ConicAbilityModel::AttackUnit(DamageAgent& agent) {
    if (AlreadyHit(agent)) {
        return;
    }
    // Recorded before the hit is handled, so a repeated call for the same unit already finds it.
    HitDamageAgents().emplace_back(&agent);
    OnAgentHit(agent, agent.transform().position());
}

void ConicAbilityModel::OnAgentHit(DamageAgent& damageAgent, Engine::Vector3 impactPoint) {
    Engine::Transform* source = CastSource();
    Strike(damageAgent, impactPoint, DataId, source ? source->position() : transform().position());
}

// Damage needs an attacker, but the impact event and the push don't: they happen even when none is
// found.
void ConicAbilityModel::Strike(DamageAgent& agent, Engine::Vector3 impactPoint, const std::string& abilityName,
                               Engine::Vector3 attackPoint) {
    DamageAgent* attacker = DamageAgent::Find(Detail::AttackerIdFor(*this, agent));
    const Engine::Vector3 offset = agent.transform().position() - transform().position();
    if (attacker) {
        attacker->AttackOther(agent.AsNetId(), Damage(), DataId, DamageReason::Weapon, abilityName, attackPoint,
                              CardLevel(), Detail::BlastRagdoll(_ragDollData, offset, Radius()), true, false);
    }
    InvokeOnImpact(HitData{impactPoint, false}, Threshold::NETWORKED);
    // Godlike units are pushed too.
    Push(agent.AsNetId(), Detail::Flat(offset).normalized() * (_physicsData ? _physicsData->ExplosionForce() : 0.0F));
}

Engine::Task<> SurgeAbility::Initialize() {
    const auto* healing = Data() ? Data()->GetDataModule<DataContainers::HealingDataModule>() : nullptr;
    // The amount is read once for the card's level and is 0 when the card has no healing module.
    _healAmount = healing ? static_cast<float>(Detail::AtLevel(healing->HealingAmountList(), CardLevel())) : 0.0F;
    co_await ConicAbilityModel::Initialize();
}

void SurgeAbility::Attack(DamageAgent& damageAgent) {
    if (!damageAgent.IsAlive() || AlreadyHit(damageAgent)) {
        return;
    }
    // A unit on the astral layer that isn't friendly is passed over before any ray is cast.
    if (!DamageAgent::IsFriendly(OwnerId, damageAgent.AsNetId()) &&
        damageAgent.gameObject().layer() == Engine::LayerMask::NameToLayer(AstralShiftLayer)) {
        return;
    }
    const Engine::Vector3 from = transform().position();
    const Engine::Vector3 line = damageAgent.transform().position() - from;
    const float distance = line.magnitude();
    Engine::Vector3 impact = damageAgent.transform().position();
    if (distance > 0) {
        bool found = false;
        // Goes through everything on the line instead of only the first hit. The first contact
        // with the unit gives the impact point, while a wall without the ignore tag calls off the
        // attack. That return comes before the unit is recorded, so it doesn't count as hit.
        for (const Engine::RaycastHit& hit :
             Engine::Physics::RaycastAll(from, line / distance, distance, WallMaskLayer())) {
            Engine::GameObject* crossed = hit.gameObject();
            if (!crossed) {
                continue;
            }
            if (!found && crossed->GetComponentInParent<DamageAgent>() == &damageAgent) {
                impact = hit.point;
                found = true;
            }
            if (crossed->layer() == Engine::LayerMask::NameToLayer(WallLayer) &&
                !crossed->CompareTag(IgnoreProjectilesTag)) {
                return;
            }
        }
    }
    HitDamageAgents().emplace_back(&damageAgent);
    VT::Player* owner = Owner();
    // Unlike OnAgentHit, this passes the card's name id as the ability name and the owner's
    // position as the point of attack, or this object's position if there is no owner.
    Strike(damageAgent, impact, Data()->NameId(), owner ? owner->transform().position() : from);
}

} // namespace VT::Gameplay::Abilities
