/*
 * Runs a melee swing in two steps, the start and the hit, each decided by the server. The swinging
 * peer checks its own state, picks a target, turns to it, reports the start, and reports the hit
 * once an imagined projectile has reached the target. The server keeps the last accepted start in
 * _accepted and grants a hit only when it matches that start in target and timing, so the start
 * must come first. On a server the same functions are called directly instead of through commands.
 * Update counts the local reload down, while the server measures its own from the accepted start.
 */
#include "match/combat/hand/MeleeBehaviourModel.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/combat/VisibilityController.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace VT::Gameplay::Model {

namespace Exp = Modifiers::Experimental;
using Engine::Quaternion;
using Engine::Vector3;

VT_NETWORK_DESCRIBE(MeleeBehaviourModel, Engine::NetworkBehaviour) {
    t.NetworkSettings(2, 0.1F);
    t.Command("CmdStartAttack", &MeleeBehaviourModel::CmdStartAttack);
    t.Command("CmdAttack", &MeleeBehaviourModel::CmdAttack);
    t.ClientRpc("RpcAttack", &MeleeBehaviourModel::RpcAttack);
    t.TargetRpc("TargetOnSuccessAttackFromInvisibility", &MeleeBehaviourModel::TargetOnSuccessAttackFromInvisibility);
    t.ServerOnly(&MeleeBehaviourModel::DealDamage, "void VT::Gameplay::Model::MeleeBehaviourModel::DealDamage(uint)");
}

namespace {
// Dropping the height keeps the turn about the vertical axis, so a target on higher ground does
// not tilt the avatar.
Vector3 Grounded(Vector3 vector) {
    vector.y = 0;
    return vector;
}

} // namespace

void MeleeBehaviourModel::Start() {
    _player = gameObject().GetComponent<Player>();
    // Sight lines are tested against these layers alone; a collider on another layer cannot block
    // a swing.
    _maskLayer = Engine::LayerMask::GetMask({"Default", "Wall"}) | LevelConfigurator::WALL_MASK;
    // Room for a full match's units and for the hits along a sight line, taken once rather than grown through
    // the fight as units spawn and lines cross more walls.
    constexpr std::size_t KeptCandidates = 32;
    constexpr std::size_t KeptRayHits = 16;
    _meleeCandidates.reserve(KeptCandidates);
    _rayHits.reserve(KeptRayHits);
    constexpr std::size_t KeptRefusalLength = 128;
    _refusal.reserve(KeptRefusalLength);
}

// Written into kept room: a client's refused commands come as often as it sends them.
void MeleeBehaviourModel::Refuse(std::string_view command, std::uint32_t agentId, std::string_view reason) {
    const auto appendNumber = [this](std::uint32_t number) {
        // Ten digits hold the largest 32-bit number, 4294967295, so the conversion always fits.
        std::array<char, 10> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
        _refusal.append(digits.data(), end);
    };
    _refusal.assign("MeleeBehaviourModel: refused a ");
    _refusal += command;
    _refusal += " of the avatar ";
    appendNumber(netId());
    // Zero stands for no unit: a refused swing passes it and the text then names only the avatar.
    if (agentId != 0) {
        _refusal += " on ";
        appendNumber(agentId);
    }
    _refusal += ": ";
    _refusal += reason;
    RefuseCommand(_refusal);
}

// Reload only sets the time and raises _startReload; the next Update with time left lowers
// _reloaded, and later ones raise it again once the time has run down to zero. The maximum keeps
// the time from going negative, which the comparison with zero relies on.
void MeleeBehaviourModel::Update() {
    _reloadTime = std::max(0.0F, _reloadTime - Engine::Time::deltaTime());
    if (_reloadTime > 0 && _startReload) {
        _reloaded = false;
        _startReload = false;
    } else if (!_reloaded) {
        _reloaded = Engine::Mathf::Approximately(_reloadTime, 0.0F);
    }
}

void MeleeBehaviourModel::Reload() {
    _reloadTime = _fullReloadTime;
    _startReload = true;
}

// An agent of another kind comes out null, the same as no player, and callers treat both as unable
// to attack.
DamageAgent* MeleeBehaviourModel::OwnAgent() const {
    return _player ? dynamic_cast<DamageAgent*>(_player->DamageAgent.Get()) : nullptr;
}

// Shared by the local check and the server's. An avatar without modifiers is not blocked by them.
bool MeleeBehaviourModel::ModifiersBlock() const {
    const ModifiersBehaviour* modifiers = ModifiersOf(_player.Get());
    return modifiers && (modifiers->Status.Check<Exp::IFearBuff>() || modifiers->Status.Check<Exp::IControlDisable>() ||
                         modifiers->Status.Check<Exp::IMeleeDisable>());
}

bool MeleeBehaviourModel::IsBlocked() const {
    const auto* attackState = gameObject().GetComponent<AttackStateModel>();
    if (attackState && !attackState->IsMeleeControlled()) {
        return true;
    }
    return ModifiersBlock();
}

// The server's view of the blocks, without the swing's own short block (which a bot's or a host's swing has
// already set on this very component when it tells the server).
bool MeleeBehaviourModel::BlockedOnServer() const {
    const auto* attackState = gameObject().GetComponent<AttackStateModel>();
    if (attackState &&
        (attackState->IsBlockedByAbility || attackState->IsFrozenByServer || attackState->IsBlockedBySunRay ||
         attackState->IsBlockedByTaunt() || attackState->IsBlockedByResurrecting())) {
        return true;
    }
    return ModifiersBlock();
}

// True means only that the swing routine was started: it may still break off while turning, and
// the server may refuse it. A swing still reloading is the one refusal that raises an event; the
// others are silent.
bool MeleeBehaviourModel::Attack() {
    if (!_reloaded) {
        OnNotReloadedAttack.Invoke();
        return false;
    }
    if (IsBlocked()) {
        return false;
    }
    const DamageAgent* agent = OwnAgent();
    if (!agent || !agent->IsAlive()) {
        return false;
    }
    // Covers the time between Reload and the next Update, when the time is already running but
    // _reloaded has not been lowered yet.
    if (_reloadTime > 0) {
        // The melee button tells the player "HUD_NOTIFY_TXT_CANTATTACK" before it asks; here it is refused.
        return false;
    }
    const auto* movement = gameObject().GetComponent<Movement>();
    // NeedControlReturning stays set for the block that a swing at a target puts on, so a second
    // swing cannot overlap it.
    if (NeedControlReturning || (movement && movement->IsAiming())) {
        return false;
    }
    StartCoroutine(SwingRoutine());
    return true;
}

Engine::Task<> MeleeBehaviourModel::SwingRoutine() {
    // The reload starts before anything else, so a swing that breaks off while turning costs the
    // full reload too.
    Reload();
    if (_player && _player->AbilitiesBehaviour) {
        _player->AbilitiesBehaviour->OnAbilityUse.Invoke(_player->AsNetId(), MeleeCardId, false);
    }
    Engine::Ref<DamageAgent> target = FindClosestMeleeTarget();
    // A swing at nothing is still reported, with target 0, so that the server can show it to
    // everyone. No block is put on and no hit follows.
    if (!target) {
        StartAttack(0);
        co_return;
    }
    // The block runs as its own coroutine and so is lifted after its time even when this routine
    // ends early.
    StartCoroutine(BlockRoutine());
    const Vector3 direction = Grounded(target->transform().position() - transform().position());
    // A target straight above or below leaves no horizontal direction to look along, so the turn
    // is skipped.
    if (!Engine::Mathf::Approximately(direction.x, 0.0F) || !Engine::Mathf::Approximately(direction.z, 0.0F)) {
        auto* movement = gameObject().GetComponent<Movement>();
        auto* body = gameObject().GetComponent<Engine::Rigidbody>();
        const Quaternion look = Quaternion::LookRotation(direction);
        // Turns a step each frame until within 10 degrees. At 600 degrees a second and frames of
        // 0.02 seconds a step is 12 degrees, so a target 90 degrees aside takes seven steps and
        // leaves 6.
        while (Quaternion::Angle(transform().rotation(), look) > 10.0F) {
            // Another rotation in progress wins: the swing ends here, before the server has heard
            // of it.
            if (movement && movement->IsRotating) {
                co_return;
            }
            const float speed = movement ? movement->GetRotationSpeed() : PlayerMovementData{}.RotationSpeed * 1000.0F;
            const Quaternion next =
                Quaternion::RotateTowards(transform().rotation(), look, speed * Engine::Time::deltaTime());
            transform().setRotation(next);
            // The physics body gets the same rotation as the transform, so the two do not disagree
            // about where the avatar faces.
            if (body) {
                body->setRotation(next);
            }
            co_await Engine::NextFrame();
            // The target may have gone during the frame just waited, so it is tested before its
            // position is read again.
            if (!target) {
                co_return;
            }
        }
    }
    // The id is kept so that the start and the hit name the same unit, which the server compares.
    const std::uint32_t targetId = target->AsNetId();
    StartAttack(targetId);
    bool inLevel = InLevel(target->transform().position());
    Vector3 hit = transform().position();
    // Moves an imagined hit point towards the target's current position, so a moving target is
    // followed. At a speed of 10 a target 2 units away is reached in about 0.2 seconds. The hit is
    // reported once the point is within 0.05; a target that disappears or leaves the arena ends
    // the flight without one.
    while (target) {
        const Vector3 goal = target->transform().position();
        if (Vector3::Distance(hit, goal) > 0.05F && inLevel) {
            inLevel = InLevel(goal);
            hit = Vector3::MoveTowards(hit, goal, _projectileSpeed * Engine::Time::deltaTime());
            co_await Engine::NextFrame();
            continue;
        }
        if (inLevel) {
            AttackDamageAgent(targetId);
        }
        co_return;
    }
}

Engine::Task<> MeleeBehaviourModel::BlockRoutine() {
    SetBlocked(true);
    co_await Engine::WaitForSeconds(_blockedDuration);
    SetBlocked(false);
}

// Sets the block in three places that must change together: the movement state, the attack state
// and this component's own flag, which Attack reads. Either state component may be absent.
void MeleeBehaviourModel::SetBlocked(bool blocked) {
    if (auto* movementState = gameObject().GetComponent<MovementStateModel>()) {
        movementState->IsBlockedByMelee = blocked;
    }
    if (auto* attackState = gameObject().GetComponent<AttackStateModel>()) {
        attackState->SetIsBlockedByMelee(blocked);
    }
    NeedControlReturning = blocked;
}

// Without a level configurator every position counts as inside.
bool MeleeBehaviourModel::InLevel(const Vector3& position) const {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return !level || level->InLevel(position, 1.0F);
}

// One pass over all units, with shield carried from one test to the next. A shield that blocked a
// line is answered when no unit was suitable, or when it was already known as the nearest unit was
// chosen. With unit A in the open and unit B behind shield S, testing A first answers A, while
// testing B first answers S.
DamageAgent* MeleeBehaviourModel::FindClosestMeleeTarget() {
    DamageAgent* shield = nullptr;
    DamageAgent* nearest = nullptr;
    bool shieldBeforeNearest = false;
    float best = std::numeric_limits<float>::infinity();
    // A copy of the list, as it stood, in room kept from the last search.
    _meleeCandidates = DamageAgent::DamageAgents();
    for (const auto& agent : _meleeCandidates) {
        if (!agent || !IsSuitableMeleeTarget(agent.Get(), shield)) {
            continue;
        }
        const float distance = Vector3::Distance(agent->transform().position(), transform().position());
        // The comparison is strict, so of two units equally far the earlier in the list stays.
        if (distance < best) {
            best = distance;
            nearest = agent.Get();
            shieldBeforeNearest = shield != nullptr;
        }
    }
    if (shield && (!nearest || shieldBeforeNearest)) {
        return shield;
    }
    return nearest;
}

bool MeleeBehaviourModel::IsSuitableMeleeTarget(DamageAgent* target, DamageAgent*& shield) const {
    return IsSuitable(target, shield, _radius);
}

// Tells whether a unit can be struck from here within reach. The cheap tests of life, side and
// distance come before the ray cast. The shield parameter is both read and written, and keeps its
// value when nothing new is found.
bool MeleeBehaviourModel::IsSuitable(DamageAgent* target, DamageAgent*& shield, float reach) const {
    DamageAgent* own = OwnAgent();
    if (!target || !own || !target->IsAlive() || target->IsDuelResurrecting() || target == own) {
        return false;
    }
    if (own->IsFriendly(target->OwnerId())) {
        return false;
    }
    const Vector3 from = transform().position();
    const Vector3 to = target->transform().position();
    const float distance = Vector3::Distance(from, to);
    if (distance > reach) {
        return false;
    }
    if (target->IsPlayer()) {
        const ModifiersBehaviour* modifiers = ModifiersOf(target->OwnPlayer.Get());
        // The player is not null here, because OwnAgent found the agent through it. Units that are
        // not players skip this visibility test.
        if (modifiers && (modifiers->Status.Check<Exp::IAstral>() || !modifiers->VisibleFor(_player->AsNetId()))) {
            return false;
        }
    }
    // A shield counts while its unit stands: the shield spell's own on/off state is not modelled here.
    auto activeShield = [](const DamageAgent& agent) {
        return agent.IsShield && agent.IsAlive() && agent.gameObject().activeInHierarchy();
    };
    bool blocked = false;
    // At zero distance there is no direction to divide out and nothing can stand between.
    // Otherwise the division gives a unit direction, and the ray ends at the target, so walls
    // behind it do not count.
    if (distance > 0) {
        Engine::Physics::RaycastAll(from, (to - from) / distance, _rayHits, distance, _maskLayer);
        for (const Engine::RaycastHit& hit : _rayHits) {
            Engine::Collider* collider = hit.collider();
            if (!collider || &collider->gameObject() == &gameObject()) {
                continue;
            }
            auto* agent = collider->GetComponentInParent<DamageAgent>();
            if (agent == target) {
                continue;
            }
            // A wall blocks whoever it belongs to, a shield only when it is hostile. Friendly
            // shields and ordinary units let the swing pass.
            if (LevelConfigurator::IsWall(*collider)) {
                blocked = true;
            } else if (agent && activeShield(*agent) && !own->IsFriendly(agent->OwnerId())) {
                shield = agent;
                blocked = true;
            }
        }
    }
    if (blocked) {
        return false;
    }
    if (!target->IsShield) {
        return true;
    }
    if (shield != target && activeShield(*target)) {
        shield = target;
    }
    return false;
}

void MeleeBehaviourModel::StartAttack(std::uint32_t target) {
    if (isServer()) {
        StartAttackOnServer(target);
    } else {
        SendCommand(&MeleeBehaviourModel::CmdStartAttack, target);
    }
}

void MeleeBehaviourModel::CmdStartAttack(std::uint32_t target) {
    StartAttackOnServer(target);
}

// Checks a reported swing afresh, whatever the sender had checked, and records it for the hit that
// may follow. A refusal leaves the earlier accepted swing as it was.
void MeleeBehaviourModel::StartAttackOnServer(std::uint32_t target) {
    const double now = Engine::Time::timeAsDouble();
    const DamageAgent* own = OwnAgent();
    auto refuse = [&](const char* reason) { Refuse("swing", 0, reason); };
    if (!own || !own->IsAlive()) {
        return refuse("not alive");
    }
    // The margin forgives uneven delays between two commands: with a reload of 1 second and a
    // margin of 0.2, the next swing is accepted from 0.8 seconds on. The first swing has no
    // earlier time to compare with.
    if (_everAccepted && now - _accepted.Time < _fullReloadTime - LatencyMargin) {
        return refuse("not reloaded");
    }
    if (BlockedOnServer()) {
        return refuse("blocked");
    }
    float distance = 0;
    if (target != 0) {
        DamageAgent* agent = DamageAgent::Find(target);
        // The server's positions may differ from those the sender saw, so it allows more than the
        // radius used to pick the target.
        const float reach = _radius + ReachMargin;
        DamageAgent* shield = nullptr;
        // A shield becomes suitable once it holds the slot, so a named shield is tested a second time.
        const bool suitable = IsSuitable(agent, shield, reach) ||
                              (agent && agent->IsShield && shield == agent && IsSuitable(agent, shield, reach));
        if (!suitable) {
            return refuse("the target is not in reach");
        }
        distance = Vector3::Distance(agent->transform().position(), transform().position());
    }
    int variant = 0;
    // Zero means no swing was accepted yet. Afterwards one or two is added and wrapped past 3, so
    // the same variant never comes twice running: after 3 the sum is 4 or 5, giving 1 or 2.
    if (_currentVariant == 0) {
        variant = Engine::Random::Range(1, 4);
    } else {
        variant = _currentVariant + (Engine::Random::value() < 0.5F ? 1 : 2);
        if (variant > 3) {
            variant -= 3;
        }
    }
    _currentVariant = variant;
    // This replaces the previous record, so a hit not yet claimed from an older swing is lost. A
    // swing at target 0 is stored as not pending and can grant no hit.
    _accepted = AcceptedStart{target, now, distance, target != 0};
    _everAccepted = true;
    SendRpc(&MeleeBehaviourModel::RpcAttack, static_cast<std::uint32_t>(variant), target);
}

void MeleeBehaviourModel::AttackDamageAgent(std::uint32_t agentId) {
    if (isServer()) {
        AttackOnServer(agentId);
    } else {
        SendCommand(&MeleeBehaviourModel::CmdAttack, agentId);
    }
}

void MeleeBehaviourModel::CmdAttack(std::uint32_t targetNetId) {
    AttackOnServer(targetNetId);
}

void MeleeBehaviourModel::AttackOnServer(std::uint32_t agentId) {
    if (agentId == 0) {
        return;
    }
    auto refuse = [&](const char* reason) { Refuse("hit", agentId, reason); };
    // Each accepted swing grants at most one hit, and only on the unit it named.
    if (!_accepted.Pending || _accepted.Target != agentId) {
        return refuse("no accepted swing at it");
    }
    // The travel time comes from the distance measured at the start. With a distance of 3, a speed
    // of 10 and a margin of 0.2, a hit counts from 0.1 seconds after the swing was accepted.
    const double earliest = _accepted.Time + _accepted.Distance / _projectileSpeed - LatencyMargin;
    if (Engine::Time::timeAsDouble() < earliest) {
        return refuse("sooner than the hit can travel");
    }
    const DamageAgent* target = DamageAgent::Find(agentId);
    // Cleared before the last check, so a hit on a vanished target uses the swing up as well. A
    // hit refused as too early leaves it pending and may be sent again.
    _accepted.Pending = false;
    if (!target || !InLevel(target->transform().position())) {
        return refuse("the target is gone or outside the arena");
    }
    DealDamage(agentId);
}

int MeleeBehaviourModel::GetMeleeDamage() const {
    // The override wins over the player's level, and a missing player counts as level 0. Without
    // damage records only the bonus is left: a record of 40 with a bonus of 5 gives 45, no record
    // gives 5.
    const int level = ForceOverrideLevel ? OverrideLevel : (_player ? _player->Level() : 0);
    int damage = BonusDamage;
    if (auto data = RecordsRegistryData::PlayerServerData(); data && data->MeleeDamageAmount) {
        damage += ListExtensions::TryGetElementById(*data->MeleeDamageAmount, std::max(0, level));
    }
    return damage;
}

void MeleeBehaviourModel::DealDamage(std::uint32_t targetNetId) {
    if (!ServerGuard(&MeleeBehaviourModel::DealDamage)) {
        return;
    }
    DamageAgent* own = OwnAgent();
    const DamageAgent* target = DamageAgent::Find(targetNetId);
    if (!own || !target) {
        return;
    }
    const Vector3 direction = (target->transform().position() - transform().position()).normalized();
    if (const ModifiersBehaviour* modifiers = ModifiersOf(_player.Get())) {
        bool fromInvisibility = false;
        modifiers->BuffContainer.ForEach<Exp::IInvisibility>([&](Exp::IInvisibility* element) {
            // Hiding in bushes does not count; one invisibility of another kind is enough to set
            // the flag.
            fromInvisibility = fromInvisibility || (element && !dynamic_cast<Exp::BushesInvisibilityBuff*>(element));
        });
        if (fromInvisibility) {
            // An avatar whose user has no controller gets no message, but the damage below is
            // dealt all the same.
            if (PlayerController* controller = PlayerController::GetByUserId(_player->UserId())) {
                SendTargetRpc(controller->connectionToClient(),
                              &MeleeBehaviourModel::TargetOnSuccessAttackFromInvisibility);
            }
        }
    }
    // The push points from the avatar to the target, height included, and doubles from 500 to 1000
    // with a bonus of at least 1.
    const Vector3 force = direction * (BonusDamage >= 1 ? 1000.0F : 500.0F);
    own->AttackOther(targetNetId, GetMeleeDamage(), MeleeCardId, DamageReason::Weapon, "Melee", transform().position(),
                     0, force, false, BonusDamage > 0);
    OnSuccessAttack.Invoke();
}

void MeleeBehaviourModel::RpcAttack(std::uint32_t variant, std::uint32_t target) {
    OnMeleeAttack.Invoke(static_cast<int>(variant), target);
    // A swing gives the attacker away for a moment.
    if (ModifiersBehaviour* modifiers = ModifiersOf(_player.Get()); modifiers && modifiers->VisibilityController) {
        modifiers->VisibilityController->StayVisible(0.5F);
    }
}

// Sent to the attacking user's connection alone, unlike RpcAttack, which announces the swing to
// the clients.
void MeleeBehaviourModel::TargetOnSuccessAttackFromInvisibility() {
    OnSuccessAttackFromInvisibility.Invoke();
}

} // namespace VT::Gameplay::Model
