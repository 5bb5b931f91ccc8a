/*
 * Holds the machinery shared by spells that link a caster to one target: the tick loop, the range
 * and line-of-sight checks, the events that end a link, and the damage and heal totals. A derived
 * spell sets the target, subscribes the breaks and starts the ticks; from then on each check ends
 * the link through the virtual BreakLink. The derived BreakLink is expected to stop the ticks and
 * unsubscribe. Checks and ticks belong to the server, while SetTarget may also run on clients.
 */
#include "match/spells/area/TetherAbility.h"

#include "match/spells/area/ElecticSpray.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/detail/CardValues.h"
#include "match/spells/area/detail/SpellParts.h"

#include <algorithm>

namespace VT::Gameplay::Abilities::Model {

namespace {
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;

} // namespace

VT_NETWORK_DESCRIBE(TetherAbility, UnitAbilityModel) {}

Engine::Task<> TetherAbility::Initialize() {
    if (isServer()) {
        if (auto* modifiers = Detail::ModifiersOf(Owner())) {
            // This listener lasts as long as the spell, unlike those of SubscribeBreaks, which
            // last for one link.
            modifiers->Status.OnActivate.AddListener<Exp::IImmortalityBuff>({this, &TetherAbility::OnImmortal});
            _ownerImmortalitySubscribed = true;
        }
        // Every tether checks its line from the start-up on, whenever the spell object was made.
        StartCoroutine(LineOfSightRoutine());
    }
    co_await UnitAbilityModel::Initialize();
}

void TetherAbility::OnDestroy() {
    if (_ownerImmortalitySubscribed) {
        if (auto* modifiers = Detail::ModifiersOf(Owner())) {
            modifiers->Status.OnActivate.RemoveListener<Exp::IImmortalityBuff>({this, &TetherAbility::OnImmortal});
        }
    }
    UnsubscribeBreaks();
    UnitAbilityModel::OnDestroy();
}

void TetherAbility::Interrupt() {
    if (isServer() && Tethered()) {
        BreakLink();
    }
}

bool TetherAbility::IsSuitableTarget(DamageAgent* agent) {
    return UnitAbilityModel::IsSuitableTarget(agent) && Detail::SuitsCard(*this, *agent);
}

std::int32_t TetherAbility::PerTick(std::int32_t total) {
    // Five ticks a second: a total of 500 over 4 s makes 20 ticks of 25. The cast drops any
    // fraction, so 510 also gives 25. A duration of 0 yields 0 instead of dividing by it.
    const float ticks = Duration() * 5.0F;
    return ticks > 0 ? static_cast<std::int32_t>(static_cast<float>(total) / ticks) : 0;
}

float TetherAbility::Duration() {
    return Detail::DurationAt(Data().get(), CardLevel());
}

Engine::Transform* TetherAbility::NodeOf(DamageAgent& agent) {
    // For a player the link is measured to the player's own transform, not to that of the damage
    // agent.
    if (VT::Player* player = agent.OwnPlayer.Get()) {
        return &player->transform();
    }
    return &agent.transform();
}

void TetherAbility::SetTarget(DamageAgent& agent) {
    _target = &agent;
    _targetTransform = NodeOf(agent);
    AimSpray(agent.netId());
}

void TetherAbility::ClearTarget() {
    _target = nullptr;
    _targetTransform = nullptr;
    AimSpray(0);
}

void TetherAbility::AimSpray(std::uint32_t targetId) {
    // Clients also come here through SetTarget, but only the server writes the spray's target.
    // ClearTarget passes 0 for no target.
    if (ElecticSpray* spray = GetComponent<ElecticSpray>(); spray && isServer()) {
        spray->TargetId = targetId;
    }
}

void TetherAbility::SubscribeBreaks(bool astralBreaks) {
    // Drops the listeners of an earlier link first, so that none is added twice and the references
    // below describe one link only.
    UnsubscribeBreaks();
    VT::Player* owner = Owner();
    if (DamageAgent* ownAgent = Detail::AgentOf(owner)) {
        ownAgent->OnKnockDown.Subscribe({this, &TetherAbility::OnOwnerDied});
        _subscribedOwner = ownAgent;
    }
    if (VT::Movement* movement = Detail::MovementOf(owner)) {
        movement->OnTeleport.Subscribe({this, &TetherAbility::OnTargetTeleport});
    }
    DamageAgent* target = Target();
    // The breaks below are for players; for another kind of target the tick routine and Update
    // still watch its life and distance.
    if (!target || !target->IsPlayer()) {
        return;
    }
    _subscribedTarget = target;
    // Kept so that UnsubscribeBreaks removes the astral listener only if it was added.
    _astralBreaks = astralBreaks;
    if (VT::Movement* movement = Detail::MovementOf(target->OwnPlayer.Get())) {
        movement->OnTeleport.Subscribe({this, &TetherAbility::OnTargetTeleport});
    }
    if (auto* modifiers = Detail::ModifiersOf(*target)) {
        modifiers->Status.OnActivate.AddListener<Exp::IImmortalityBuff>({this, &TetherAbility::OnImmortal});
        if (astralBreaks) {
            modifiers->Status.OnActivate.AddListener<Exp::IAstral>({this, &TetherAbility::OnImmortal});
        }
    }
    target->OnKnockDown.Subscribe({this, &TetherAbility::OnTargetDied});
}

void TetherAbility::UnsubscribeBreaks() {
    // Works from the remembered agents, not from Target(), which may have changed since the
    // subscription. Clearing both references makes a repeated call do nothing.
    if (DamageAgent* ownAgent = _subscribedOwner.Get()) {
        ownAgent->OnKnockDown.Unsubscribe({this, &TetherAbility::OnOwnerDied});
        if (VT::Movement* movement = Detail::MovementOf(ownAgent->OwnPlayer.Get())) {
            movement->OnTeleport.Unsubscribe({this, &TetherAbility::OnTargetTeleport});
        }
    }
    _subscribedOwner = nullptr;
    if (DamageAgent* target = _subscribedTarget.Get()) {
        if (VT::Movement* movement = Detail::MovementOf(target->OwnPlayer.Get())) {
            movement->OnTeleport.Unsubscribe({this, &TetherAbility::OnTargetTeleport});
        }
        if (auto* modifiers = Detail::ModifiersOf(*target)) {
            modifiers->Status.OnActivate.RemoveListener<Exp::IImmortalityBuff>({this, &TetherAbility::OnImmortal});
            if (_astralBreaks) {
                modifiers->Status.OnActivate.RemoveListener<Exp::IAstral>({this, &TetherAbility::OnImmortal});
            }
        }
        target->OnKnockDown.Unsubscribe({this, &TetherAbility::OnTargetDied});
    }
    _subscribedTarget = nullptr;
}

void TetherAbility::StartTicks() {
    // Ends a loop still running, so two can never tick the same link.
    StopTicks();
    _ticks = StartCoroutine(TickRoutine());
}

void TetherAbility::StopTicks() {
    StopCoroutine(_ticks);
    _ticks = {};
}

Engine::Task<> TetherAbility::TickRoutine() {
    // Single precision, as the tether's ticks have always been counted.
    float timer = 0;
    while (true) {
        DamageAgent* ownAgent = Detail::AgentOf(Owner());
        DamageAgent* target = Target();
        // The test is strict: a timer exactly equal to the duration still allows one more tick.
        const bool ended = timer > Duration();
        // Tested before each wait, so a link with a dead or missing end is broken without another
        // tick. A caster who is a spirit or has less than 1 health counts as out.
        const bool endOut = !ownAgent || !ownAgent->IsAlive() || !target || !target->IsAlive() ||
                            ownAgent->IsSpirit.Get() || ownAgent->RemainHealth.Get() < 1;
        if (ended || endOut) {
            // This routine ends here: the break must not stop it under its own feet.
            _ticks = {};
            BreakLink();
            co_return;
        }
        co_await Engine::WaitForSeconds(TickPeriod);
        VT::Player* owner = Owner();
        auto* deck = owner ? owner->GetComponent<Gameplay::Model::PlayerAttackBehaviour>() : nullptr;
        // The target can vanish during the wait; going back to the top ends the link there without
        // ticking.
        if (!Target()) {
            continue;
        }
        // The level is looked up for each tick, so a change during the link reaches the next one.
        // Without a deck it is 0.
        Tick(deck ? deck->CardLevelById(DataId.Get()) : 0);
        timer += TickPeriod;
    }
}

void TetherAbility::Update() {
    if (!isServer() || !Tethered()) {
        return;
    }
    VT::Player* owner = Owner();
    Engine::Transform* end = TargetTransform();
    // The margin keeps a target near the edge of the card's radius from dropping the link at once.
    const float limit = (Data() ? Data()->Radius() : 0.0F) + RangeMargin;
    if (!owner || !end || Engine::Vector3::Distance(owner->transform().position(), end->position()) > limit) {
        BreakLink();
        return;
    }
    // Reached only while the link stands and is in range, so an override needs to test just its
    // own conditions.
    FrameCheck();
}

Engine::Task<> TetherAbility::LineOfSightRoutine() {
    while (true) {
        co_await Engine::WaitForSeconds(LineOfSightPeriod);
        // The loop never ends by itself; while no link runs, the check returns early.
        CheckWallObstacles();
    }
}

void TetherAbility::CheckWallObstacles() {
    VT::Player* owner = Owner();
    Engine::Transform* end = TargetTransform();
    if (!Tethered() || !owner || !end) {
        return;
    }
    const Engine::Vector3 from = owner->transform().position();
    const Engine::Vector3 line = end->position() - from;
    const float distance = line.magnitude();
    Engine::RaycastHit hit;
    // The ray stops at the target's distance, so nothing behind the target counts. The distance
    // test also guards the division when both ends share a position.
    if (distance <= 0 || !Engine::Physics::Raycast(from, line / distance, hit, distance, _breakSpellMask)) {
        return;
    }
    Engine::GameObject* crossed = hit.gameObject();
    // Only the hit returned by the ray is judged. Objects with this tag let the link through.
    if (!crossed || crossed->CompareTag(IgnoreProjectilesTag)) {
        return;
    }
    // The collider may sit on a child object, so the agent is sought among its parents. A shield
    // on the caster's side lets the link pass; any other hit breaks it.
    if (auto* shield = crossed->GetComponentInParent<DamageAgent>();
        shield && shield->IsShield && DamageAgent::IsFriendly(OwnerId, shield->OwnerId())) {
        return;
    }
    BreakLink();
}

void TetherAbility::OnTargetTeleport(Engine::Vector3) {
    // Subscribed to the caster's movement too, so a teleport at either end breaks the link.
    BreakLink();
}

void TetherAbility::OnTargetDied(const Gameplay::Model::DeathData&) {
    BreakLink();
}

void TetherAbility::OnOwnerDied(const Gameplay::Model::DeathData&) {
    BreakLink();
}

void TetherAbility::OnImmortal() {
    // Serves immortality at both ends and, if asked for, the target turning astral. The caster's
    // listener is active between links too, so BreakLink must cope with a call while none runs.
    if (isServer()) {
        BreakLink();
    }
}

std::int32_t TetherAbility::AttackTarget(std::int32_t level, std::int32_t damage) {
    VT::Player* owner = Owner();
    DamageAgent* ownAgent = Detail::AgentOf(owner);
    DamageAgent* target = Target();
    if (!ownAgent || !target || !Data()) {
        return 0;
    }
    const auto* ragdoll = Data()->GetDataModule<DataContainers::RagDollDataModule>();
    const float force = ragdoll ? ragdoll->ForceData().Force : 0.0F;
    const Engine::Vector3 from = owner->transform().position();
    // Pushes away from the caster: with force 3 and a target 4 units along x, the push is (3, 0,
    // 0). Without a ragdoll module the force, and so the push, is zero.
    const Engine::Vector3 push = (target->transform().position() - from).normalized() * force;
    return ownAgent->AttackOther(target->AsNetId(), damage, DataId, DamageReason::Weapon, Data()->NameId(), from, level,
                                 push, true, false);
}

void TetherAbility::AddStat(std::map<std::uint32_t, std::int32_t>& stats, std::uint32_t id, std::int32_t amount) {
    // A new id starts from 0, so each entry is the sum for one target.
    stats[id] += amount;
}

void TetherAbility::SendStats(std::map<std::uint32_t, std::int32_t>& damage,
                              std::map<std::uint32_t, std::int32_t>& heal) {
    if (const auto& report = Gameplay::Model::DamageServices::Current().ReportAction) {
        for (const auto& [id, amount] : damage) {
            report("damage", id, OwnerId, amount, amount, DataId);
        }
        for (const auto& [id, amount] : heal) {
            report("heal", id, OwnerId, amount, amount, DataId);
        }
    }
    // Cleared even when no report action is set, otherwise the totals would run on into the next
    // link.
    damage.clear();
    heal.clear();
}

} // namespace VT::Gameplay::Abilities::Model
