/*
 * Turns a cast into an arc moved by the server. LandingFor picks the end point, and
 * ParabolaThrower gets three callbacks: one that prepares the caster, one that restores it and
 * deals damage, and one that teleports it to a point of the arc. The damage step runs the query
 * built in Initialize and calls DealDamage for its matches. Initialize must also have found the
 * leap module, or Cast stops after the base steps.
 */
#include "match/spells/area/AggressiveLeapAbility.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/detail/SpellParts.h"
#include "match/spells/catalogue/ParabolaThrower.h"

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::DamageAgent;
} // namespace

VT_NETWORK_DESCRIBE(AggressiveLeapAbility, AbilityModel) {}

Engine::Task<> AggressiveLeapAbility::Initialize() {
    if (Data()) {
        _aggressiveLeapData = Data()->GetDataModule<DataContainers::AggressiveLeapDataModule>();
        _ragDollData = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    }
    VT::Player* owner = Owner();
    _damageQuery = Gameplay::Model::DamageAgentQuery();
    // Leaves out the caster's own agent, the dead and units friendly with the caster.
    _damageQuery.IsSame(false, Detail::AgentOf(owner)).AreAlive(true).FriendlyWith(false, OwnerId);
    if (owner) {
        _damageQuery.IsWithinRange(owner->transform(), Radius());
    }
    co_return;
}

Engine::Vector3 AggressiveLeapAbility::LandingFor(Engine::Vector3 source, Engine::Vector3 target) const {
    // Never farther than the card's reach, whatever point the client sent.
    const float reach = Data() ? Data()->MaxDistance() : 0.0F;
    const Engine::Vector3 offset = Detail::Flat(target - source);
    // With a reach of 10 and a flattened offset of (30, 0, 40), length 50, the target moves to
    // source plus (6, 0, 8) and keeps its own height. A missing card gives a reach of 0.
    if (offset.magnitude() > reach) {
        const Engine::Vector3 held = source + offset.normalized() * reach;
        target = {held.x, target.y, held.z};
    }
    LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->GetNearestSafePosition(target) : target;
}

Engine::Task<> AggressiveLeapAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition,
                                           bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    VT::Player* owner = Owner();
    Engine::Transform* source = CastSource();
    if (!owner || !source || !_aggressiveLeapData) {
        co_return;
    }
    auto* selector = owner->GetComponent<Gameplay::Model::AbilitySelector>();
    // An auto-aimed cast with no selected unit ignores the point it was given and leaps straight
    // ahead by the full distance.
    if (isAutoAimed && (!selector || !selector->Target)) {
        targetPosition = source->position() + source->forward() * (Data() ? Data()->MaxDistance() : 0.0F);
    }
    const Engine::Vector3 start = source->position();
    const Engine::Vector3 landing = LandingFor(start, targetPosition);
    const Engine::Vector3 centre = start + (landing - start) * 0.5F;
    Model::ParabolaThrower arc(centre, landing, start, _aggressiveLeapData->LeapHeight());
    // The flight spans many frames, so each callback looks the player up again and does nothing
    // once it is gone.
    Engine::Ref<VT::Player> caster = owner;
    co_await arc.Throw(
        _aggressiveLeapData->LeapDuration(),
        [caster] {
            if (VT::Player* player = caster.Get()) {
                if (DamageAgent* agent = Detail::AgentOf(player)) {
                    // Invulnerability and disabled grounding last for the flight; the second
                    // callback has to undo both.
                    agent->IsGodlike = true;
                }
                if (VT::Movement* movement = Detail::MovementOf(player)) {
                    movement->EnableGroundingOnServer(false);
                }
            }
        },
        [this, caster] {
            if (VT::Player* player = caster.Get()) {
                if (DamageAgent* agent = Detail::AgentOf(player)) {
                    agent->IsGodlike = false;
                }
                if (VT::Movement* movement = Detail::MovementOf(player)) {
                    movement->EnableGroundingOnServer(true);
                }
                // Damage comes only from here, so a caster that vanishes in flight hits nobody.
                _damageQuery.Execute([this](DamageAgent& agent) { DealDamage(agent); });
            }
        },
        [caster, source](Engine::Vector3 point) {
            VT::Player* player = caster.Get();
            VT::Movement* movement = Detail::MovementOf(player);
            if (movement) {
                movement->TeleportOnServer(point, source->rotation(), Detail::LastCommandTime(*player));
            }
        });
}

void AggressiveLeapAbility::DealDamage(DamageAgent& agent) {
    VT::Player* owner = Owner();
    DamageAgent* own = Detail::AgentOf(owner);
    // The attack is issued by the caster's agent, so without one there is no damage.
    if (!own) {
        return;
    }
    const Engine::Vector3 direction =
        Detail::Flat(agent.transform().position() - owner->transform().position()).normalized();
    // Without the ragdoll module the hit still does damage, with zero force.
    const float force = _ragDollData ? _ragDollData->ForceData().Force : 0.0F;
    own->AttackOther(agent.AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(),
                     owner->transform().position(), CardLevel(), direction * force, true, false);
}

} // namespace VT::Gameplay::Abilities
