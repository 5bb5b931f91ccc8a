/*
 * Cast puts the astral modifier on a player and queues that player in _targets; the modifier's
 * deactivation event later takes the front entry and may call Explode, which checks the agents one
 * by one and deals damage through DamageOther. The queue holds one entry per shift, while the
 * event handler is attached once per player. Both must stay in step: the handler is removed only
 * when the player has no entry left.
 */
#include "match/spells/area/AstralShiftAbility.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "match/arena/Airdrop.h"
#include "match/arena/Maneken.h"
#include "match/combat/BuffElements.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/detail/SpellParts.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
using Detail::AgentOf;
using Detail::ModifiersOf;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

// The agent a collider belongs to (on its object or an ancestor's).
DamageAgent* AgentOfCollider(const Engine::Collider* collider) {
    for (Engine::Transform* node = collider ? &collider->transform() : nullptr; node; node = node->parent()) {
        if (auto* agent = node->gameObject().GetComponent<DamageAgent>()) {
            return agent;
        }
    }
    return nullptr;
}

bool IsAstral(const DamageAgent& agent) {
    // The cast gives null for a missing or different modifiers object, and such an agent counts as
    // not astral.
    const auto* modifiers = dynamic_cast<const ModifiersBehaviour*>(agent.Modifiers());
    return agent.IsPlayer() && modifiers && modifiers->Status.Check<Exp::IAstral>();
}
} // namespace

VT_NETWORK_DESCRIBE(AstralShiftAbility, AbilityModel) {}

Engine::Task<> AstralShiftAbility::Initialize() {
    // Kept so that OnDestroy unsubscribes from the same agent that was subscribed here.
    _ownerAgent = AgentOf(Owner());
    if (DamageAgent* agent = _ownerAgent.Get()) {
        agent->OnDieEvent.Subscribe({this, &AstralShiftAbility::OnOwnerDied});
    }
    co_return;
}

void AstralShiftAbility::OnDestroy() {
    AbilityModel::OnDestroy();
    if (DamageAgent* agent = _ownerAgent.Get()) {
        agent->OnDieEvent.Unsubscribe({this, &AstralShiftAbility::OnOwnerDied});
    }
    for (const Engine::Ref<VT::Player>& target : _targets) {
        ModifiersBehaviour* modifiers = ModifiersOf(target.Get());
        // The modifier may already be gone from a queued player, and then there is nothing to
        // detach from.
        if (Modifier* modifier = modifiers ? modifiers->GetById(AstralModifier) : nullptr) {
            modifier->OnModifierDeactivate.Unsubscribe({this, &AstralShiftAbility::OnDeactivateModifier});
        }
    }
}

void AstralShiftAbility::OnOwnerDied() {
    // Stops this object's coroutines but leaves _targets and the modifier handlers alone, so a
    // shift already applied can still explode.
    StopAllCoroutines();
}

bool AstralShiftAbility::TargetIsValid(DamageAgent* agent) const {
    const DamageAgent* owner = _ownerAgent.Get();
    return agent && owner && DamageAgent::IsFriendly(agent->AsNetId(), owner->AsNetId());
}

Engine::Task<> AstralShiftAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    VT::Player* owner = Owner();
    VT::Player* target = owner;
    auto* selector = owner ? owner->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
    // An ally is taken only on a manually aimed cast, and only if it is friendly and has a player.
    // In the other cases, auto-aim included, the shift goes to the caster.
    if (DamageAgent* selected = selector ? selector->Target.Get() : nullptr;
        selected && !isAutoAimed && TargetIsValid(selected) && selected->GetPlayer()) {
        target = selected->GetPlayer();
    }
    ModifiersBehaviour* modifiers = ModifiersOf(target);
    if (!modifiers) {
        co_return;
    }
    modifiers->AddModifierOnServer(AstralModifier, CardLevel(), OwnerId, DataId);
    // Looked up after adding; if the modifier is not there, nothing is queued, and so no entry
    // waits for an event that would not come.
    if (Modifier* modifier = modifiers->GetById(AstralModifier)) {
        // One handler per shifted player, however many of its shifts are queued.
        const bool subscribed = std::any_of(_targets.begin(), _targets.end(),
                                            [&](const Engine::Ref<VT::Player>& queued) { return queued == target; });
        if (!subscribed) {
            modifier->OnModifierDeactivate.Subscribe({this, &AstralShiftAbility::OnDeactivateModifier});
        }
        // Added after the check above, which would otherwise find this very entry and skip the
        // subscription.
        _targets.emplace_back(target);
    }
}

void AstralShiftAbility::OnDeactivateModifier(Modifier* modifier) {
    if (_targets.empty()) {
        return;
    }
    Engine::Ref<VT::Player> player = _targets.front();
    // Removed before the search below, so that only the remaining shifts count. With a queue of A,
    // B, A, the first event leaves B, A and A keeps its handler; the second leaves A and detaches
    // B; the third empties the queue and detaches A.
    _targets.pop_front();
    // Time left on the timer means the shift was ended early: the entry is used up without an
    // explosion.
    if (modifier && modifier->DurationTimer() <= 0 && player) {
        Explode(*player);
    }
    const bool queuedAgain = std::any_of(_targets.begin(), _targets.end(),
                                         [&](const Engine::Ref<VT::Player>& queued) { return queued == player; });
    ModifiersBehaviour* modifiers = ModifiersOf(player.Get());
    if (Modifier* own = modifiers ? modifiers->GetById(AstralModifier) : nullptr; own && !queuedAgain) {
        own->OnModifierDeactivate.Unsubscribe({this, &AstralShiftAbility::OnDeactivateModifier});
    }
}

bool AstralShiftAbility::LineIsClear(Engine::Vector3 origin, const DamageAgent& unit, float distance) const {
    const Engine::Vector3 toward = unit.transform().position() - origin;
    // A unit at the origin gives no direction for a ray and counts as in sight.
    if (distance <= 0) {
        return true;
    }
    Engine::RaycastHit hit;
    // The ray stops at the unit's distance, so a wall behind the unit does not matter.
    if (!Engine::Physics::Raycast(origin, toward.normalized(), hit, distance, WallMaskLayer())) {
        return true;
    }
    const DamageAgent* crossed = AgentOfCollider(hit.collider());
    // The ray may meet the unit's own collider first, which still means a clear line. Beyond that,
    // only a shield friendly to the caster lets the blast through; a collider with no agent blocks
    // it.
    if (crossed == &unit) {
        return true;
    }
    return crossed && crossed->IsShield && DamageAgent::IsFriendly(crossed->AsNetId(), OwnerId);
}

void AstralShiftAbility::Explode(VT::Player& player) {
    DamageAgent* exploding = AgentOf(&player);
    if (!exploding || !Data()) {
        return;
    }
    const Engine::Vector3 origin = player.transform().position();
    const auto* ragDoll = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    const DataContainers::RagDollForceData forces = ragDoll ? ragDoll->ForceData() : DataContainers::RagDollForceData{};
    const float reach = Radius();
    std::int32_t total = 0;
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* unit = ref.Get();
        // Sides are judged by the spell's owner, although the shifted player is the one who
        // attacks.
        if (!unit || !unit->IsAlive() || DamageAgent::IsFriendly(unit->AsNetId(), OwnerId)) {
            continue;
        }
        const Engine::Vector3 offset = unit->transform().position() - origin;
        const float distance = offset.magnitude();
        // The force scales with MaxDistance, not with the blast radius. At distance 4 of 10 the
        // blend is 0.6, so forces of 5 and 15 give 11; a MaxDistance of 0 gives the minimum force.
        const float blend = MaxDistance() > 0 ? Engine::Mathf::Clamp01(1 - distance / MaxDistance()) : 0.0F;
        const Engine::Vector3 force =
            offset.normalized() * Engine::Mathf::Lerp(forces.MinForce, forces.MaxForce, blend);
        const bool clear = LineIsClear(origin, *unit, distance);
        // With a radius of 5, a unit in sight is hit below 5.5. The branch below needs no clear
        // line and reaches a Maneken below 6 and an Airdrop below 7.
        if (distance < reach + 0.5F && clear) {
            // Another astral player is spared, and the callback is skipped for it too.
            if (IsAstral(*unit)) {
                continue;
            }
            total += DamageOther(*exploding, *unit, std::nullopt, origin, force, false, false);
        } else if ((unit->GetComponent<Maneken>() && distance < reach + 1) ||
                   (unit->GetComponent<Airdrop>() && distance < reach + 2)) {
            total += DamageOther(*exploding, *unit, std::nullopt, origin, force, false, false);
        }
        if (total >= 1) {
            _onImpactCallbacks.Invoke();
        }
    }
}

std::int32_t AstralShiftAbility::DamageOther(DamageAgent& attacker, DamageAgent& attacked,
                                             std::optional<std::int32_t> damage,
                                             std::optional<Engine::Vector3> attackPoint,
                                             std::optional<Engine::Vector3> force, bool addModifier, bool isCrit) {
    // The card supplies the ids for the attack, so without it nothing is dealt and the result is
    // 0.
    if (!Data()) {
        return 0;
    }
    // Unset arguments fall back to the card's damage, this object's position and zero force.
    // Explode leaves only the damage unset and passes the shifted player's position, which may be
    // far from this object.
    return attacker.AttackOther(attacked.AsNetId(), damage ? *damage : Damage(), Data()->Id, DamageReason::Weapon,
                                Data()->NameId(), attackPoint ? *attackPoint : transform().position(), CardLevel(),
                                force ? *force : Engine::Vector3{}, addModifier, isCrit);
}

} // namespace VT::Gameplay::Abilities
