/*
 * Runs one projectile's flight from launch to its return to the pool. Shoot works on the server
 * and, once StartUp has finished, places the object through Prepare and sends RpcShoot, from which
 * clients run the same Prepare. In flight the server decides the outcome: FixedUpdate checks range
 * and arena, and HandleContact sorts each touch into pass, block, reflect or attack. Endings go
 * through DestroyProjectile to DestroyRoutine, which switches the object off and makes it
 * available after a delay. _hit must be set before that point, as it tells a hit from a miss.
 */
#include "match/spells/projectiles/ProjectileModel.h"

#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/spells/PropsPusher.h"
#include "match/spells/projectiles/ProjectileComponentsEnabler.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

namespace {
ModifiersBehaviour* ModifiersOf(VT::Player* player) {
    return player ? dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
}

using ::VT::Gameplay::Model::AgentOf;
} // namespace

VT_NETWORK_DESCRIBE(ProjectileModel, PooledProjectileModel) {
    t.ClientRpc("RpcShoot", &ProjectileModel::RpcShoot).Channel(0);
    t.ClientRpc("RpcDestroy", &ProjectileModel::RpcDestroy).Channel(0);
    t.ClientRpc("RpcReflect", &ProjectileModel::RpcReflect).Channel(0);
    t.ClientRpc("RpcInvokeImpact", &ProjectileModel::RpcInvokeImpact).Channel(0);
}

// The module's Acceleration is used as the flight speed itself: it is set at launch and on
// reflection, not added up over time.
float ProjectileModel::ProjectileVelocity() const {
    return _physicsData ? _physicsData->Acceleration() : 0.0F;
}

float ProjectileModel::MaxDistance() {
    const auto card = Data();
    return card ? card->MaxDistance() : 0.0F;
}

// After a reflection the avatar that reflected counts as the owner, so friend checks, damage and
// misses go to its side, not the caster's.
VT::Player* ProjectileModel::Owner() {
    if (VT::Player* reflector = _overrideOwner.Get()) {
        return reflector;
    }
    return PooledProjectileModel::Owner();
}

VT::Player* ProjectileModel::OverrideOwner() const {
    return _overrideOwner.Get();
}

void ProjectileModel::OverrideOwner(VT::Player* player) {
    _overrideOwner = player;
}

void ProjectileModel::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> ProjectileModel::StartUp() {
    _collider = gameObject().GetComponent<Engine::BoxCollider>();
    _rigidBody = gameObject().GetComponent<Engine::Rigidbody>();
    _authority = gameObject().GetComponent<AuthorityOverUserId>();
    _componentsEnabler = gameObject().GetComponent<ProjectileComponentsEnabler>();
    // The spell's id may reach this peer after the object does, so the set-up below has to wait
    // until both spell and card resolve.
    Engine::WaitWhile unresolved([this] { return Ability() == nullptr || Data() == nullptr; });
    co_await unresolved;
    ChangeOwnership(*Ability());
    Initialize();
    _overrideOwner = nullptr;
    Reset();
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    setEnabled(false);
    // Set last, because a shot waiting in ShootWhenInitialized goes ahead once it sees this; any
    // earlier, the switch-off above could undo the launch.
    _initialized = true;
}

void ProjectileModel::IgnoreOwnerCollider(bool ignore) {
    Engine::Collider* owner = _ownerCollider.Get();
    Engine::Collider* own = _collider.Get();
    if (owner && own) {
        Engine::Physics::IgnoreCollision(*owner, *own, ignore);
    }
}

void ProjectileModel::ChangeOwnership(AbilityModel& ability) {
    // Has to come before _ownerCollider is replaced, while that still names the previous owner.
    // Otherwise the projectile would keep passing through that owner after moving to another
    // spell.
    IgnoreOwnerCollider(false);
    Ability(&ability);
    const auto card = Data();
    _physicsData = card ? card->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    VT::Player* owner = Owner();
    _ownerCollider = owner ? owner->GetComponent<Engine::Collider>() : nullptr;
    IgnoreOwnerCollider(true);
    auto* ownerAuthority = owner ? owner->GetComponent<AuthorityOverUserId>() : nullptr;
    if (AuthorityOverUserId* authority = _authority.Get(); authority && ownerAuthority && isServer()) {
        authority->UserId = ownerAuthority->UserId.Get();
    }
}

void ProjectileModel::Shoot(AbilityModel& ability, Vector3 position, Vector3 direction) {
    if (!isServer()) {
        KLogger::LogError("ProjectileModel ERROR - Trying to shoot projectile: [" +
                          std::string(GetNetworkClass().Name()) + "] from ability: [" + ability.DataId.Get() +
                          "] from a client!");
        return;
    }
    // A projectile taken soon after it was spawned may still be in StartUp; the shot is then kept
    // with its arguments and comes back through this method later.
    if (!_initialized) {
        StartCoroutine(ShootWhenInitialized(&ability, position, direction));
        return;
    }
    SetIsAvailable(false);
    Prepare(ability, position, direction);
    OnShoot(position, direction);
    InvokeOnProjectileShoot(CastData{position, {}, {}}, Threshold::LOCAL);
    SendRpc(&ProjectileModel::RpcShoot, ability.netId(), position, direction);
}

// Takes a Ref, not a plain reference, because the spell can be destroyed during the wait; the shot
// is then dropped.
Engine::Task<> ProjectileModel::ShootWhenInitialized(Engine::Ref<AbilityModel> ability, Vector3 position,
                                                     Vector3 direction) {
    Engine::WaitUntil initialized([this] { return _initialized; });
    co_await initialized;
    if (AbilityModel* spell = ability.Get()) {
        Shoot(*spell, position, direction);
    }
}

// Runs on the server for the real shot and on clients from RpcShoot, so both start from the same
// point with the same heading.
void ProjectileModel::Prepare(AbilityModel& ability, Vector3 position, Vector3 direction) {
    if (&ability != Ability()) {
        ChangeOwnership(ability);
    }
    _overrideOwner = nullptr;
    Reset();
    _startPosition = position;
    transform().setPosition(position);
    // LookRotation needs a direction with length; a zero one keeps the rotation the object already
    // has.
    if (direction.sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(direction));
    }
    if (Engine::Rigidbody* body = _rigidBody.Get()) {
        body->setPosition(position);
        body->setRotation(transform().rotation());
    }
    // Switching on zeroes the body's velocity, and its synchroniser tells the clients the resting state at
    // the launch point: both before the launch velocity, which the clients then take from the shot.
    if (ProjectileComponentsEnabler* enabler = _componentsEnabler.Get(); enabler && isServer()) {
        enabler->SetComponentsEnabled(true, false);
    }
    if (Engine::Rigidbody* body = _rigidBody.Get()) {
        // Speed is taken along the new forward, so the length of the direction doesn't matter: (0,
        // 0, 2) at speed 10 flies at (0, 0, 10).
        body->setVelocity(transform().forward() * ProjectileVelocity());
    }
    // Clears the last flight's result; left true, a reused projectile that misses would not be
    // counted as a miss.
    _hit = false;
    setEnabled(true);
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
}

void ProjectileModel::RpcShoot(std::uint32_t abilityId, Vector3 position, Vector3 direction) {
    if (!isServer()) {
        gameObject().SetActive(true);
        if (AbilityModel* ability = FindAbility(abilityId)) {
            Prepare(*ability, position, direction);
            OnShoot(position, direction);
        }
    }
    InvokeOnProjectileShoot(CastData{position, {}, {}}, Threshold::LOCAL);
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
}

void ProjectileModel::FixedUpdate() {
    if (isServer() && _initialized) {
        const auto card = Data();
        const float maxDistance = card ? card->MaxDistance() : 0.0F;
        const Vector3 position = transform().position();
        // A limit of about 0 means no limit. With a limit of 10, a shot started at z 0 flies on at
        // z 10 and is over its range at z 10.2.
        if (!Engine::Mathf::Approximately(maxDistance, 0.0F) &&
            Vector3::Distance(_startPosition, position) > maxDistance) {
            InvokeOnMaxDistanceReached(Threshold::NETWORKED);
            OnReachedMaxDistance();
        }
        // enabled() is read after the range step, because that step may already have switched the
        // projectile off and it must not be ended twice.
        if (_checkArenaRadius && enabled()) {
            const LevelConfigurator* level = LevelConfigurator::Instance();
            if (level && !level->InLevel(transform().position(), _arenaEdgeCheckRadius)) {
                DestroyProjectile(false);
            }
        }
    }
    Tick();
}

void ProjectileModel::HandleContact(Engine::Collider& other) {
    Engine::GameObject& touched = other.gameObject();
    // Props are pushed on clients, a host included, ahead of the server check, because the push
    // decides nothing about the flight.
    if (isClient() && _pushProps) {
        const float force = _physicsData ? _physicsData->ExplosionForce() : 0.0F;
        PropsPusher::PushIfProp(other, transform().forward() * force);
    }
    // A flight that has ended (its trigger switched off) decides nothing more.
    if (!isServer() || !Owner() || (_collider && !_collider->enabled())) {
        return;
    }
    // Called before the tag tests, so it also sees touches with props, other projectiles and
    // allies.
    OnProjectileCollision(other);
    if (touched.CompareTag(IgnoreProjectilesTag) || touched.CompareTag(PropTag) || touched.CompareTag(ProjectileTag)) {
        return;
    }
    const std::uint32_t ownerId = OwnerId();
    DamageAgent* agent = touched.GetComponentInParent<DamageAgent>();
    if (agent && agent->IsShield) {
        if (!DamageAgent::IsFriendly(agent->OwnerId(), ownerId)) {
            OnHitShield(*agent);
        }
        return;
    }
    if (touched.CompareTag(BlockProjectilesTag)) {
        // Steps back along the flight, so the end is handled in front of the blocker and not
        // inside it.
        transform().setPosition(transform().position() - transform().forward() * BlockerStepBack);
        OnHitBlocker();
        return;
    }
    // A dead unit is handled like a blocker, even if its collider is a trigger.
    if (!agent || !agent->IsAlive()) {
        // A trigger volume with no unit behind it (a creature's breath, a capture zone) is flown through.
        if (!agent && other.isTrigger()) {
            return;
        }
        OnHitBlocker();
        return;
    }
    if (DamageAgent::IsFriendly(ownerId, agent->OwnerId())) {
        // The caster's own unit gets both calls, an ally just the first, and the attack below is
        // skipped for both.
        OnHitFriendly(*agent);
        if (agent->OwnerId() == ownerId) {
            OnHitSelf();
        }
        return;
    }
    if (agent->IsGodlike) {
        OnHitBlocker();
        return;
    }
    if (VT::Player* avatar = agent->OwnPlayer.Get()) {
        if (Gameplay::Model::IDamageStatus* status = agent->Status(); status && status->IsAstral()) {
            return;
        }
        // Comes before the attack: on true, Reflect has already dealt the damage and turned the
        // flight round, so going on would hit the same avatar twice.
        if (Reflect(*avatar)) {
            return;
        }
    }
    if (HiddenBehindWall(*agent)) {
        return;
    }
    AbilityModel* ability = Ability();
    OnAttack(*agent, ability ? ability->Damage() : 0, true, true);
}

bool ProjectileModel::HiddenBehindWall(const DamageAgent& agent) {
    // Only a shot that has barely flown is checked: its muzzle may already lie beyond a wall the
    // caster stands behind, so it never touches that wall.
    if (Vector3::Distance(transform().position(), _startPosition) >= PointBlankDistance) {
        return false;
    }
    AbilityModel* ability = Ability();
    Engine::Transform* source = ability ? ability->CastSource() : nullptr;
    if (!source) {
        return false;
    }
    Vector3 line = agent.transform().position() - source->position();
    // Flattened so the ray runs level at the source's height. A target straight above or below
    // then has length 0, which the test below catches before the division.
    line.y = 0;
    const float length = line.magnitude();
    Engine::RaycastHit hit;
    if (length <= 0 ||
        !Engine::Physics::Raycast(source->position(), line / length, hit, length, LevelConfigurator::WALL_MASK)) {
        return false;
    }
    Engine::GameObject* crossed = hit.gameObject();
    DamageAgent* wallAgent = crossed ? crossed->GetComponentInParent<DamageAgent>() : nullptr;
    VT::Player* wallAvatar = wallAgent ? wallAgent->GetPlayer() : nullptr;
    // A wall whose avatar is on the owner's team doesn't hide the target; one with no avatar, or
    // with one of another team, does.
    return !(wallAvatar && Team::Same(wallAvatar->AsNetId(), OwnerId()));
}

void ProjectileModel::OnHitShield(DamageAgent& shield) {
    _hit = true;
    SendRpc(&ProjectileModel::RpcInvokeImpact, false);
    DamageOther(shield);
    shield.LastAttackedNetId = OwnerId();
    DestroyProjectile(true);
}

void ProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) {
    const auto card = Data();
    const auto* ragDoll = card ? card->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
    const float strength = ragDoll ? ragDoll->ForceData().Force : 0.0F;
    // Points from the projectile to the unit, while the push further down follows the flight: with
    // strength 20, a shot at z 4 and a unit at z 5 give (0, 0, 20).
    const Vector3 ragdollForce = (attacked.transform().position() - transform().position()).normalized() * strength;
    DamageOther(attacked, damage, std::nullopt, ragdollForce, true, false);
    _hit = true;
    attacked.LastAttackedNetId = OwnerId();
    SendRpc(&ProjectileModel::RpcInvokeImpact, false);
    if (push) {
        const float force = _physicsData ? _physicsData->ExplosionForce() : 0.0F;
        // The card's name read in place, not copied for every push.
        static const std::string unnamed;
        Push(attacked, transform().forward().normalized() * force, card ? card->NameId() : unnamed);
    }
    // With destroy false the flight goes on after the hit, and _hit stays true, so its later end
    // isn't a miss.
    if (destroy) {
        DestroyProjectile(true);
    }
}

void ProjectileModel::RpcInvokeImpact(bool isHeal) {
    InvokeOnProjectileImpact(HitData{transform().position(), isHeal}, Threshold::LOCAL);
}

// Boosts multiply as 1 + value, resists as the plain value, so a resist of 0.5 halves the damage.
// Damage 100 with boosts 0.25 and 0.5, one resist of 0.5 and a dead boost of 1 gives 100 * 1.25 *
// 1.5 * 0.5 = 93.75, cut to 93.
std::int32_t ProjectileModel::CalculateCurrentDamageAmount(ModifiersBehaviour* modifiers) {
    float boost = 1.0F;
    if (ModifiersBehaviour* own = ModifiersOf(Owner())) {
        own->BuffContainer.ForEach<Exp::IDamageBuff>([&](Exp::IDamageBuff* buff) {
            if (buff) {
                boost *= 1.0F + buff->GetValue();
            }
        });
    }
    float resist = 1.0F;
    if (modifiers) {
        modifiers->BuffContainer.ForEach<Exp::IDamageResistBuff>([&](Exp::IDamageResistBuff* buff) {
            if (buff) {
                resist *= buff->GetValue();
            }
        });
    }
    AbilityModel* ability = Ability();
    DamageAgent* ownAgent = AgentOf(Owner());
    const float deadBoost = ownAgent ? ownAgent->GetDeadBoostMultiplier() : 1.0F;
    const float damage = static_cast<float>(ability ? ability->Damage() : 0) * deadBoost * boost * resist;
    return static_cast<std::int32_t>(std::trunc(damage));
}

bool ProjectileModel::Reflect(VT::Player& attacked) {
    ModifiersBehaviour* modifiers = ModifiersOf(&attacked);
    if (!CanBeReflected() || !modifiers || !modifiers->Status.Check<Exp::IReflective>()) {
        return false;
    }
    std::int32_t absorbs = 0;
    modifiers->BuffContainer.ForEach<Exp::IDamageAbsorber>([&](Exp::IDamageAbsorber* absorber) {
        if (absorber) {
            absorbs += absorber->AbsorbDamage();
        }
    });
    // The absorbers must hold strictly more than the hit: against 50 damage, 50 is not enough and
    // 51 reflects.
    if (absorbs <= CalculateCurrentDamageAmount(modifiers)) {
        return false;
    }
    const std::uint32_t reflectorId = attacked.AsNetId();
    // Dealt while the caster is still the owner; once _overrideOwner is set, the reflecting avatar
    // would be attacking itself.
    DamageOther(reflectorId, std::nullopt, std::nullopt, std::nullopt, false, false);
    const float searchRadius = MaxDistance();
    if (AuthorityOverUserId* authority = _authority.Get()) {
        authority->UserId = attacked.UserId();
    }
    // The previous owner is now a possible target, so the projectile must be able to touch it
    // again.
    IgnoreOwnerCollider(false);
    _overrideOwner = &attacked;

    const Vector3 from = attacked.transform().position();
    DamageAgent* target = nullptr;
    // Starts at the search radius, so the nearest living enemy inside it wins: with 10, units at 4
    // and 7 give the one at 4, and a unit at exactly 10 is left out.
    float best = searchRadius;
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const auto& candidate : agents) {
        if (!candidate || !candidate->IsPlayer() || !candidate->IsAlive() ||
            DamageAgent::IsFriendly(reflectorId, candidate->OwnerId())) {
            continue;
        }
        const float distance = Vector3::Distance(candidate->transform().position(), from);
        if (distance < best) {
            best = distance;
            target = candidate.Get();
        }
    }
    const Vector3 direction =
        target ? (target->transform().position() - from).normalized() : attacked.transform().forward();
    transform().setPosition(from);
    if (direction.sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(direction));
    }
    if (Engine::Rigidbody* body = _rigidBody.Get()) {
        body->setPosition(from);
        body->setRotation(transform().rotation());
        body->setVelocity(direction * (_physicsData ? _physicsData->Acceleration() : 0.0F));
    }
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
        collider->setEnabled(true);
    }
    // Range and the point-blank test now count from the reflection, not from the first launch.
    _startPosition = from;
    InvokeOnReflect(Threshold::NETWORKED);
    SendRpc(&ProjectileModel::RpcReflect, reflectorId, transform().position(), transform().rotation(),
            _rigidBody ? _rigidBody->velocity() : Vector3::zero);
    OnProjectileReflected();
    return true;
}

void ProjectileModel::RpcReflect(std::uint32_t newOwnerId, Vector3 position, Engine::Quaternion rotation,
                                 Vector3 velocity) {
    if (!isServer()) {
        _overrideOwner = VT::Player::GetPlayerByNetID(newOwnerId);
        transform().setRotation(rotation);
        if (Engine::Rigidbody* body = _rigidBody.Get()) {
            body->setRotation(rotation);
            body->setVelocity(velocity);
        }
    }
    OnReflectClient(position, rotation, velocity);
}

// Ends the flight on the server and, by RPC, on the clients; a host skips the RPC's copy because
// its routine is already started here.
void ProjectileModel::DestroyProjectile(bool explode) {
    StartCoroutine(DestroyRoutine(explode));
    SendRpc(&ProjectileModel::RpcDestroy, explode);
}

void ProjectileModel::RpcDestroy(bool explode) {
    if (!isServer()) {
        StartCoroutine(DestroyRoutine(explode));
    }
}

Engine::Task<> ProjectileModel::DestroyRoutine(bool explode) {
    // BeforeDestroy may hand back a task to run first; until it finishes, this routine leaves
    // velocity and collider as they are.
    if (std::optional<Engine::Task<>> before = BeforeDestroy()) {
        co_await std::move(*before);
    }
    if (Engine::Rigidbody* body = _rigidBody.Get()) {
        body->setVelocity(Vector3::zero);
    }
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    setEnabled(false);
    if (ProjectileComponentsEnabler* enabler = _componentsEnabler.Get(); enabler && isServer()) {
        enabler->SetComponentsEnabled(false, false);
    }
    CommonDestroy(explode);
    if (!_hit) {
        VT::Player* owner = Owner();
        if (auto* counter = owner ? owner->GetComponent<Gameplay::Model::DamageAgentHitCounter>() : nullptr) {
            counter->OnMiss();
        }
    }
    InvokeOnProjectileDestroy(DestroyData{explode, _hit}, Threshold::LOCAL);
    // Awaited last, so the pool can't hand the projectile out again until the steps above are done
    // and the delay has passed.
    co_await WaitAndMakeAvailableRoutine(AvailableDelay);
}

} // namespace VT::Gameplay::Abilities
