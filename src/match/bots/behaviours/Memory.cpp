/*
 * Keeps a bot's picture of the match: the closest and the weakest enemy, the nearest ally, a
 * random point to walk to and whether the selected target is in sight. Start launches StartUp,
 * which waits for a staggered delay and then sets the three updates repeating, each with its own
 * period. Update also asks for a new random point as soon as the avatar gets near the current one.
 * Enemy and ally choices carry over between runs, so each run improves on or clears what the last
 * one left.
 */
#include "match/bots/behaviours/Memory.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <cmath>

namespace VT {

// Shared by the bots of a world: each StartUp adds a step and waits for the sum, so the physics
// queries of many bots are spread over time.
Engine::PerWorld<float> Memory::_timeOffset = ResetUtility::Register<Memory, float>("_timeOffset");

// StartUp passes these methods to InvokeRepeating by name, so a renamed method has to be changed
// here and there together.
VT_DESCRIBE(Memory) {
    t.Field<&Memory::_timeOffset>("_timeOffset").Private();
    VT_METHOD(UpdateDamageAgents);
    // The cast selects the overload without arguments; the name alone would be ambiguous with the
    // one that takes a number of attempts.
    t.Method<static_cast<void (Memory::*)()>(&Memory::UpdateRandomLocation)>("UpdateRandomLocation");
    VT_METHOD(UpdateEnemyInSight);
}

namespace {

// Both avatars are listed by the same team (an avatar without a team is on no one's side).
bool SameTeam(const SessionAvatar& a, const SessionAvatar& b) {
    const std::uint32_t team = Team::ByPlayer(a.AsNetId());
    return team != 0 && team == Team::ByPlayer(b.AsNetId());
}

Gameplay::Model::DamageAgent* AgentOf(SessionAvatar* avatar) {
    auto* player = Engine::ExactCast<Player>(avatar);
    return player ? Engine::ExactCast<Gameplay::Model::DamageAgent>(player->DamageAgent.Get()) : nullptr;
}

float DistanceBetween(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vector3::Distance(a, b);
}

} // namespace

void Memory::Awake() {
    _selfPlayer = GetComponentInParent<Player>(true);
    _selfDamageAgent = GetComponentInParent<Gameplay::Model::DamageAgent>(true);
    _botContext = GetComponent<BotContext>();
}

void Memory::Start() {
    // A second run would start another coroutine and with it a second set of repeating updates.
    if (_started) {
        return;
    }
    _started = true;
    // The context is usually added after the behaviours it finds, so it may not have existed in Awake.
    if (!_botContext) {
        _botContext = GetComponent<BotContext>();
    }
    StartCoroutine(StartUp());
}

// The first bot of a world waits one TimeOffsetStep, the second two, and so on. The delay is taken
// into `stagger` before the wait, so bots that start later don't lengthen it.
Engine::Task<> Memory::StartUp() {
    *_timeOffset += TimeOffsetStep;
    Engine::WaitForSeconds stagger(*_timeOffset);
    co_await stagger;
    RandomLocation = LevelConfigurator::Centre();
    InvokeRepeating("UpdateDamageAgents", 0, DamageAgentsPeriod);
    InvokeRepeating("UpdateRandomLocation", 0, RandomLocationPeriod);
    InvokeRepeating("UpdateEnemyInSight", _updateTargetInSightTime, _updateTargetInSightTime);
}

Engine::Vector3 Memory::SelfPosition() const {
    Player* self = _selfPlayer.Get();
    return self ? self->transform().position() : transform().position();
}

void Memory::Update() {
    if (DistanceBetween(SelfPosition(), RandomLocation) < RandomLocationReachedDistance) {
        UpdateRandomLocation(3);
    }
}

// Tries random points on a disc around the arena's centre. The count is checked before a point is
// used, so a call with 3 tests at most two points: 3 and 2 test one each, and 1 returns.
// RandomLocation then keeps its old value.
void Memory::UpdateRandomLocation(int attempts) {
    const Engine::Vector2 offset = Engine::Random::insideUnitCircle() * _randomLocationSearchRadius;
    const Engine::Vector3 point = LevelConfigurator::Centre() + Engine::Vector3(offset.x, 0, offset.y);
    if (attempts - 1 <= 0) {
        return;
    }
    if (WorldReferences::IsOnLava(point)) {
        UpdateRandomLocation(attempts - 1);
        return;
    }
    RandomLocation = point;
}

void Memory::UpdateDamageAgents() {
    // Cleared first, so that leaving early, or ending without a closest enemy, reads as not
    // visible.
    ClosestAttackableEnemyIsVisible = false;
    Player* self = _selfPlayer.Get();
    ISessionPlayers* players = BotSession::Players();
    if (!self || !players) {
        return;
    }
    const Engine::Vector3 position = SelfPosition();
    for (SessionAvatar* avatar : players->AliveEnemiesOf(self)) {
        Gameplay::Model::DamageAgent* enemy = AgentOf(avatar);
        if (!enemy || !enemy->IsAlive() || avatar == self) {
            continue;
        }
        // The first living enemy seeds both choices if nothing is remembered, so the comparisons
        // further down always have something to measure against.
        if (!ClosestAttackableEnemy) {
            ClosestAttackableEnemy = enemy;
        }
        if (!LowestHPEnemy) {
            LowestHPEnemy = enemy;
        }
        // A remembered enemy that has died is forgotten and the search ends for this run; the next
        // run seeds the choice again from the living.
        if (!ClosestAttackableEnemy->IsAlive()) {
            ClosestAttackableEnemy = nullptr;
            if (LowestHPEnemy && !LowestHPEnemy->IsAlive()) {
                LowestHPEnemy = nullptr;
            }
            break;
        }
        if (!LowestHPEnemy->IsAlive()) {
            LowestHPEnemy = nullptr;
            break;
        }
        const Engine::Vector3 enemyPosition = enemy->transform().position();
        const float distance = DistanceBetween(position, enemyPosition);
        // A nearer enemy takes over only if nothing on DefaultLayer lies between: with the
        // remembered one at 10 and another at 6 behind a wall, the one at 10 stays.
        if (distance < DistanceBetween(position, ClosestAttackableEnemy->transform().position()) &&
            !SameTeam(*avatar, *self)) {
            const Engine::Vector3 direction = (enemyPosition - position).normalized();
            if (!Engine::Physics::Raycast(position, direction, distance, DefaultLayer.value)) {
                ClosestAttackableEnemy = enemy;
            }
        }
        if (enemy->RemainHealth.Get() < LowestHPEnemy->RemainHealth.Get()) {
            LowestHPEnemy = enemy;
        }
    }
    if (Gameplay::Model::DamageAgent* closest = ClosestAttackableEnemy.Get()) {
        const Engine::Vector3 toEnemy = closest->transform().position() - position;
        // Emptied before the cast so that a hit from an earlier run does not linger when the way
        // is clear.
        ClosestAttackableEnemyRaycastHit = Engine::RaycastHit();
        // No hit on TargetInSightMask along the whole distance means visible. The hit is kept in
        // the field, so what blocked the view can be read afterwards.
        if (!Engine::Physics::Raycast(position, toEnemy.normalized(), ClosestAttackableEnemyRaycastHit,
                                      toEnemy.magnitude(), TargetInSightMask.value)) {
            ClosestAttackableEnemyIsVisible = true;
        }
    }
    const auto allies = players->GetAliveAllies(self);
    // Without living allies the remembered one has to go, as the loop below only ever replaces it.
    if (allies.empty()) {
        ClosestAlly = nullptr;
        return;
    }
    for (SessionAvatar* avatar : allies) {
        auto* ally = Engine::ExactCast<Player>(avatar);
        if (!ally || ally == self) {
            continue;
        }
        if (!ClosestAlly || DistanceBetween(position, ally->transform().position()) <
                                DistanceBetween(position, ClosestAlly->transform().position())) {
            ClosestAlly = ally;
        }
    }
}

void Memory::UpdateEnemyInSight() {
    // Each early return below therefore means "not in sight"; only the ray test at the end can set
    // it.
    _hasTargetInSight = false;
    Player* self = _selfPlayer.Get();
    Gameplay::Model::DamageAgent* selfAgent = _selfDamageAgent.Get();
    if (!self || (selfAgent && !selfAgent->IsAlive())) {
        // Ends the repeating call for a bot that is dead or has lost its avatar; StartUp is where
        // it was set going.
        CancelInvoke("UpdateEnemyInSight");
        return;
    }
    BotContext* context = _botContext.Get();
    BotTargetSelection* selection = context ? context->TargetSelection.Get() : nullptr;
    Engine::GameObject* target = selection ? selection->Target.Get() : nullptr;
    if (!target) {
        return;
    }
    const Engine::Vector3 position = SelfPosition();
    const Engine::Vector3 toTarget = target->transform().position() - position;
    // A target beyond the bot's casting range counts as out of sight even with a clear line.
    // Without a BotAttacking the data record's default radius applies.
    const float castRadius = context->BotAttacking ? context->BotAttacking->CastRadius()
                                                   : DataContainers::AI::BotAttackingData{}.DefaultCastRadius;
    if (toTarget.magnitude() > castRadius) {
        return;
    }
    // The astral and visibility tests apply only to targets that carry modifiers; others go
    // straight to the casts.
    if (auto* modifiers = target->GetComponent<Gameplay::Model::ModifiersBehaviour>()) {
        if (modifiers->IsAstral()) {
            return;
        }
        if (auto* avatar = target->GetComponent<Player>(); avatar && !selection->IsVisible(*avatar)) {
            return;
        }
    }
    const float distance = toTarget.magnitude();
    const Engine::Vector3 direction = toTarget.normalized();
    Engine::RaycastHit hit;
    // A dash needs room for a whole body, so a box is swept instead of a ray. A narrow gap can let
    // the ray through and still stop the box. The box keeps the world's axes and is not turned
    // towards the target.
    _hasTargetInSightForDash =
        !Engine::Physics::BoxCast(position, Engine::Vector3(DashHalfWidth, DashHalfHeight, DashHalfWidth), direction,
                                  hit, Engine::Quaternion::identity, distance, TargetInSightMask.value);
    if (!Engine::Physics::Raycast(position, direction, hit, distance, TargetInSightMask.value)) {
        _hasTargetInSight = true;
    } else {
        // An obstacle with IgnoreProjectilesTag does not block the view. Only the hit the ray
        // reports is examined, not what may stand behind it.
        _hasTargetInSight = hit.collider() && hit.collider()->CompareTag(IgnoreProjectilesTag);
    }
}

} // namespace VT
