/*
 * Runs a volley of up to three homing missiles that circle their caster and are launched one at a
 * time at the nearest enemy that can be hit. ArcaneMissiles takes missiles from a pool, parks them
 * as children of its own transform and, on the server, picks targets and counts consecutive hits.
 * An Arcane flies at its target, deals its damage on contact and becomes available again after a
 * delay. The two are tied by the missile's OnAttack and OnDeactivate events, subscribed while the
 * missile is parked and dropped when it ends. The server decides hits, targets and timing, and
 * clients repeat the visible steps through RPCs.
 */
#include "match/spells/catalogue/ArcaneMissiles.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/catalogue/UnitChecks.h"
#include "match/spells/projectiles/ProjectilePool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;

namespace {
constexpr const char* BlockProjectilesTag = "BlockProjectiles";
constexpr const char* ProjectileTag = "Projectile";
// The count of consecutive hits on one unit at which damage and ragdoll force double. With a
// damage of 50, three hits on the same unit deal 50, 50 and 100.
constexpr int TripleHit = 3;
// sin 60° and cos 60°: the three parking points 120° apart.
constexpr float Sin60 = 0.8660254F;
} // namespace

// The destroyed flag is the one field synchronised here; parent, target and speed travel as RPC
// arguments.
VT_NETWORK_DESCRIBE(Arcane, PooledProjectileModel) {
    t.SyncVar("_destroyed", &Arcane::_destroyed);
    t.ClientRpc("RpcActivate", &Arcane::RpcActivate).Channel(0);
    t.ClientRpc("RpcDestroyProjectile", &Arcane::RpcDestroyProjectile).Channel(0);
    t.ClientRpc("RpcSetTarget", &Arcane::RpcSetTarget).Channel(0);
}

VT_NETWORK_DESCRIBE(ArcaneMissiles, PooledProjectileAbility) {
    t.ClientRpc("RpcActivate", &ArcaneMissiles::RpcActivate).Channel(0);
    t.ClientRpc("RpcDeactivate", &ArcaneMissiles::RpcDeactivate).Channel(0);
    t.ClientRpc("RpcArcanesInitiate", &ArcaneMissiles::RpcArcanesInitiate).Channel(0);
    t.ClientRpc("RpcArcanesAmountIsEmpty", &ArcaneMissiles::RpcArcanesAmountIsEmpty).Channel(0);
    t.Command("CmdDeactivate", &ArcaneMissiles::CmdDeactivate).Channel(0);
}

// The body is kinematic because the code moves it, and the collider is a trigger because contacts
// are handled in OnTriggerEnter. The tag makes missiles ignore one another there.
void Arcane::BuildTemplate(Engine::GameObject& root) {
    root.setTag(ProjectileTag);
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->setUseGravity(false);
    body->setIsKinematic(true);
    auto* sphere = root.AddComponent<Engine::SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(0.3F);
    root.AddComponent<Arcane>();
}

// A missile starts inert. Activate enables the component but not the collider, so a parked missile
// touches nothing until SetTarget launches it.
void Arcane::Awake() {
    _collider = gameObject().GetComponent<Engine::Collider>();
    _body = gameObject().GetComponent<Engine::Rigidbody>();
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    setEnabled(false);
}

// Subscribing uses the present owner, while unsubscribing uses the remembered one, because the
// missile may belong to another caster by then. Call it with false before true, or the old
// caster's events would still end this missile.
void Arcane::ListenToCaster(bool listen) {
    DamageAgent* caster = listen ? UnitChecks::AgentOf(Owner()) : _listenedCaster.Get();
    if (!caster) {
        return;
    }
    if (listen) {
        caster->OnDieEvent.Subscribe({this, static_cast<void (Arcane::*)()>(&Arcane::DestroyProjectile)});
        caster->OnKnockDown.Subscribe({this, &Arcane::OnDiedFirstTime});
        _listenedCaster = caster;
    } else {
        caster->OnDieEvent.Unsubscribe({this, static_cast<void (Arcane::*)()>(&Arcane::DestroyProjectile)});
        caster->OnKnockDown.Unsubscribe({this, &Arcane::OnDiedFirstTime});
        _listenedCaster = nullptr;
    }
}

// The local position is taken relative to the spell, so the missile turns and travels with it. The
// body is set to the resulting world position to keep physics in step with the transform.
void Arcane::Place(Engine::Transform& spell, Vector3 localPosition) {
    transform().SetParent(&spell, false);
    transform().setLocalPosition(localPosition);
    if (Engine::Rigidbody* body = _body.Get()) {
        body->setPosition(transform().position());
    }
    transform().Rotate(0, -90, 0);
}

// Order matters for a reused missile: the old caster and target are released before the ability
// changes, and the new caster is looked up after it. The destroyed flag must be cleared too, or
// SetTarget and Update would do nothing.
void Arcane::Activate(ArcaneMissiles& ability, Vector3 localPosition) {
    ListenToCaster(false);
    DropTarget();
    Ability(&ability);
    _arcaneMissiles = &ability;
    ListenToCaster(true);
    Place(ability.transform(), localPosition);
    setEnabled(true);
    _destroyed = false;
    OnActivate.Invoke();
    if (isServer()) {
        SendRpc(&Arcane::RpcActivate, ability.netId(), localPosition);
    }
}

// Undoes the subscriptions made in SetTarget. Without it, the death or teleport of an earlier
// target would end a missile that has since been given another one.
void Arcane::DropTarget() {
    DamageAgent* target = _target.Get();
    if (!target) {
        return;
    }
    if (VT::Player* avatar = target->OwnPlayer.Get()) {
        if (auto* movement = avatar->GetComponent<VT::Movement>()) {
            movement->OnTeleport.Unsubscribe({this, &Arcane::OnTargetTeleport});
        }
    }
    target->OnDieEvent.Unsubscribe({this, static_cast<void (Arcane::*)()>(&Arcane::DestroyProjectile)});
    _target = nullptr;
}

// Launches the missile; runs on the server from Shoot and on clients from RpcSetTarget. Only the
// server goes on to subscribe and send, so a client's call does not echo.
void Arcane::SetTarget(std::uint32_t targetId, float speed) {
    if (_destroyed) {
        return;
    }
    setEnabled(true);
    // Detaches while keeping the world position, so the circling spell no longer drags the missile
    // along.
    transform().SetParent(nullptr, true);
    _target = DamageAgent::Find(targetId);
    _speed = speed;
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
    OnTargetDetected.Invoke();
    DamageAgent* target = _target.Get();
    if (!isServer() || !target) {
        return;
    }
    if (VT::Player* avatar = target->OwnPlayer.Get()) {
        if (auto* movement = avatar->GetComponent<VT::Movement>()) {
            movement->OnTeleport.Subscribe({this, &Arcane::OnTargetTeleport});
        }
    }
    target->OnDieEvent.Subscribe({this, static_cast<void (Arcane::*)()>(&Arcane::DestroyProjectile)});
    SendRpc(&Arcane::RpcSetTarget, targetId, speed);
}

bool Arcane::TargetIsInvisible(const VT::Player& player) const {
    return UnitChecks::IsInvisibleTo(player, const_cast<Arcane*>(this)->OwnerId());
}

bool Arcane::PlayerInAstral(const VT::Player& player) const {
    return UnitChecks::IsAstral(&player);
}

// The goal is read afresh each frame, which makes the missile follow a moving target. Both sides
// move it, but the server alone decides that the target is lost.
void Arcane::Update() {
    DamageAgent* target = _target.Get();
    if (!target || _destroyed) {
        return;
    }
    // A target without an avatar skips these checks; its death still ends the missile through the
    // subscription made in SetTarget.
    if (VT::Player* avatar = target->OwnPlayer.Get(); avatar && isServer()) {
        if (!target->IsAlive() || TargetIsInvisible(*avatar) || PlayerInAstral(*avatar)) {
            DestroyProjectile(false);
            return;
        }
    }
    const Vector3 goal = target->transform().position();
    // MoveTowards stops at the goal instead of passing it: at speed 10 and a frame of 0.02 s the
    // step is at most 0.2.
    const Vector3 next = Vector3::MoveTowards(transform().position(), goal, _speed * Engine::Time::deltaTime());
    transform().setPosition(next);
    if (Engine::Rigidbody* body = _body.Get()) {
        body->setPosition(next);
    }
    // At the goal there is no direction left to look in.
    if ((goal - next).sqrMagnitude() > 0) {
        transform().LookAt(goal);
    }
}

// Tests run from the most specific to the general, and the order decides the outcome: friendly sun
// ray, shield, blocking object, then the chosen target. Other units are passed through. A
// destroyed missile has no target, so later contacts end at the first check.
void Arcane::OnTriggerEnter(Engine::Collider& other) {
    if (!isServer() || !_target) {
        return;
    }
    Engine::GameObject& touched = other.gameObject();
    const std::uint32_t casterId = OwnerId();
    for (PooledProjectileModel* shot : touched.GetComponents<PooledProjectileModel>()) {
        if (shot && std::string_view(shot->GetNetworkClass().Name()) == SunRayClass &&
            DamageAgent::IsFriendly(shot->OwnerId(), casterId)) {
            return;
        }
    }
    DamageAgent* agent = touched.GetComponentInParent<DamageAgent>();
    // An enemy shield takes the hit in place of the target, and a friendly one lets the missile
    // through. Both return here, so a shield is not treated as a blocking object as well.
    if (agent && agent->IsShield) {
        if (!DamageAgent::IsFriendly(agent->OwnerId(), casterId)) {
            OnHitShield(*agent);
        }
        return;
    }
    if (touched.CompareTag(BlockProjectilesTag)) {
        DestroyProjectile(true);
    }
    // The destroyed flag is tested again because the blocking branch above does not return;
    // without it, a blocking object that is also the target would be attacked after the missile
    // had ended.
    if (touched.CompareTag(IgnoreProjectilesTag) || touched.CompareTag(ProjectileTag) || _destroyed || !agent) {
        return;
    }
    if (agent == _target.Get()) {
        Attack(agent->AsNetId());
    }
}

void Arcane::OnHitShield(DamageAgent& shield) {
    Attack(shield.AsNetId());
    // Written after the attack, since Attack may read the earlier value to find a replacement
    // attacker.
    shield.LastAttackedNetId = OwnerId();
}

// Pushes from the missile towards the target. Without ragdoll data the force is zero; on the third
// hit in a row a force of 10 becomes 20.
Vector3 Arcane::CalculateRagdollForce(const DamageAgent& target) {
    const auto card = Data();
    const auto* ragDoll = card ? card->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
    float force = ragDoll ? ragDoll->ForceData().Force : 0.0F;
    if (ArcaneMissiles* spell = _arcaneMissiles.Get(); spell && spell->AttackPoints() == TripleHit) {
        force *= 2;
    }
    return (target.transform().position() - transform().position()).normalized() * force;
}

void Arcane::Attack(std::uint32_t targetId) {
    if (isServer()) {
        DamageAgent* target = DamageAgent::Find(targetId);
        std::uint32_t attacker = OwnerId();
        // When the caster's avatar can no longer be found, the hit is credited to the player who
        // last attacked the target, if there is one.
        if (!VT::Player::GetPlayerByNetID(attacker) && target &&
            VT::Player::GetPlayerByNetID(target->LastAttackedNetId)) {
            attacker = target->LastAttackedNetId;
        }
        // Must come before AttackPoints is read: the spell counts this hit in its handler, so the
        // third hit already sees 3 and doubles.
        OnAttack.Invoke(target);
        ArcaneMissiles* spell = _arcaneMissiles.Get();
        const bool triple = spell && spell->AttackPoints() == TripleHit;
        const std::int32_t damage = (spell ? spell->Damage() : 0) * (triple ? 2 : 1);
        VT::Player* attackerAvatar = VT::Player::GetPlayerByNetID(attacker);
        if (DamageAgent* from = UnitChecks::AgentOf(attackerAvatar); from && target) {
            const auto card = Data();
            from->AttackOther(targetId, damage, card ? card->Id : std::string(), DamageReason::Weapon,
                              card ? card->NameId() : std::string(), transform().position(),
                              spell ? spell->CardLevel() : 0, CalculateRagdollForce(*target), false, triple);
        }
    }
    // The missile ends even if no damage could be dealt because the attacker or the target is
    // gone.
    DestroyProjectile(true);
}

// Ends the missile; explode tells listeners whether it struck something or just vanished. The
// target is dropped first so that its events cannot end the missile a second time.
void Arcane::DestroyProjectile(bool explode) {
    DropTarget();
    _destroyed = true;
    setEnabled(false);
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    OnDeactivate.Invoke(this, explode);
    StartCoroutine(ReturnToPool());
    if (isServer()) {
        SendRpc(&Arcane::RpcDestroyProjectile, explode);
    }
}

// The overload bound to the deaths of caster and target. It also releases the caster, which the
// other overload leaves subscribed.
void Arcane::DestroyProjectile() {
    ListenToCaster(false);
    DestroyProjectile(false);
}

void Arcane::OnDiedFirstTime(const Gameplay::Model::DeathData&) {
    DestroyProjectile();
}

void Arcane::OnTargetTeleport(Vector3) {
    DestroyProjectile(false);
}

// The missile is marked available only after the delay, not at the moment it ends.
Engine::Task<> Arcane::ReturnToPool() {
    co_await Engine::WaitForSeconds(ReturnDelay);
    SetIsAvailable(true);
}

// Repeats the activation on clients. The server returns at once, as Activate has already done the
// work there. If the ability is not found, the missile is left as it was.
void Arcane::RpcActivate(std::uint32_t abilityId, Vector3 localPosition) {
    if (isServer()) {
        return;
    }
    Ability(FindAbility(abilityId));
    auto* spell = dynamic_cast<ArcaneMissiles*>(Ability());
    if (!spell) {
        return;
    }
    _arcaneMissiles = spell;
    setEnabled(true);
    _target = nullptr;
    Place(spell->transform(), localPosition);
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
    OnActivate.Invoke();
    _destroyed = false;
}

void Arcane::RpcSetTarget(std::uint32_t targetId, float speed) {
    if (!isServer()) {
        SetTarget(targetId, speed);
    }
}

// Leaves the destroyed flag alone, since that reaches clients as a synchronised field. Returning
// to the pool is likewise not done here.
void Arcane::RpcDestroyProjectile(bool explode) {
    if (isServer()) {
        return;
    }
    _target = nullptr;
    setEnabled(false);
    OnDeactivate.Invoke(this, explode);
}

Engine::Task<> ArcaneMissiles::Initialize() {
    _moveSpeedData = Data() ? Data()->GetDataModule<DataContainers::MoveSpeedDataModule>() : nullptr;
    co_await PooledProjectileAbility::Initialize();
}

// The auto-aim argument is ignored and false is passed on, because targets are chosen later, while
// the volley runs. The missiles appear once the base cast has finished.
Engine::Task<> ArcaneMissiles::Cast(Vector3 direction, Vector3 targetPosition, bool /*isAutoAimed*/) {
    co_await AbilityModel::Cast(direction, targetPosition, false);
    Activate();
}

// The events fire on each call, even if the value does not change, so listeners must accept a
// repeated deactivation.
void ArcaneMissiles::SetActive(bool value) {
    _active = value;
    if (value) {
        OnActivate.Invoke();
    } else {
        OnDeactivate.Invoke();
    }
}

void ArcaneMissiles::MoveToCaster() {
    if (VT::Player* caster = Owner()) {
        transform().setPosition(caster->transform().position());
    }
}

void ArcaneMissiles::Activate() {
    // Ends a volley that is still running, so a recast neither keeps old parked missiles nor adds
    // to them. Its messages go out before the activation below, leaving the new volley as the
    // final state.
    Deactivate();
    const float r = _startRadius;
    // Three points on a circle around the spell. For a radius of 2 they are (0, 0, 2), (1.73, 0,
    // -1) and (-1.73, 0, -1), each 2 from the centre.
    for (const Vector3& local :
         {Vector3{0, 0, r}, Vector3{Sin60 * r, 0, -0.5F * r}, Vector3{-Sin60 * r, 0, -0.5F * r}}) {
        SetUpProjectile(local);
    }
    _attackPoints = 0;
    MoveToCaster();
    SetActive(true);
    _activeTimer = _activeTime;
    if (isServer()) {
        SendRpc(&ArcaneMissiles::RpcActivate);
        ArcanesInitiate();
    }
}

// If the pool gives no missile, the volley simply has one fewer.
void ArcaneMissiles::SetUpProjectile(Vector3 position) {
    ProjectilePool* pool = Pool();
    auto* missile = pool ? dynamic_cast<Arcane*>(pool->Get()) : nullptr;
    if (!missile) {
        return;
    }
    missile->Activate(*this, position);
    missile->OnAttack.Subscribe({this, &ArcaneMissiles::OnAttack});
    missile->OnDeactivate.Subscribe({this, &ArcaneMissiles::OnArcaneDeactivate});
    _readyArcanes.emplace_back(missile);
}

// The caster carries the volley modifier from here until ArcanesAmountIsEmpty removes it.
void ArcaneMissiles::ArcanesInitiate() {
    OnArcanesActivated.Invoke();
    VT::Player* caster = Owner();
    if (caster && caster->ModifiersBehaviour) {
        caster->ModifiersBehaviour->AddModifierOnServer(VolleyModifier, CardLevel(), caster->AsNetId(), DataId.Get());
    }
    SendRpc(&ArcaneMissiles::RpcArcanesInitiate);
}

// Called when the last missile is launched and again from Deactivate, so it can run when the
// modifier is already gone. The launch counts, not the hit: the last missile may still be flying.
void ArcaneMissiles::ArcanesAmountIsEmpty() {
    OnArcanesAmountIsEmpty.Invoke();
    VT::Player* caster = Owner();
    if (caster && caster->ModifiersBehaviour) {
        caster->ModifiersBehaviour->RemoveModifierOnServer(VolleyModifier);
    }
    SendRpc(&ArcaneMissiles::RpcArcanesAmountIsEmpty);
}

void ArcaneMissiles::Update() {
    if (_active && Owner()) {
        // Turning the spell carries the parked missiles around, because they are its children.
        transform().Rotate(0, _moveSpeedData ? _moveSpeedData->MoveSpeed() : 0.0F, 0);
    }
}

// Follows the caster after the frame's updates, so the circle uses the position the caster has
// reached in this frame.
void ArcaneMissiles::LateUpdate() {
    if (_active) {
        MoveToCaster();
    }
}

// Both timers stand still while the caster is dead.
void ArcaneMissiles::FixedUpdate() {
    const DamageAgent* caster = UnitChecks::AgentOf(Owner());
    if (!isServer() || !_active || !caster || !caster->IsAlive()) {
        return;
    }
    const float step = Engine::Time::fixedDeltaTime();
    UpdateActiveTime(step);
    // The active time may have run out in the call above, and an ended volley must not shoot.
    if (!_active) {
        return;
    }
    // The timer stays at or below zero when no target is found, so the search repeats each step
    // until a missile is launched.
    if (_shootIntervalTimer > 0) {
        _shootIntervalTimer -= step;
    } else {
        TryAttack();
    }
}

// A time of zero or less is not counted down here; such a volley ends through Shoot when its
// missiles are gone, or by another call of Deactivate.
void ArcaneMissiles::UpdateActiveTime(float deltaTime) {
    if (_activeTimer > 0) {
        _activeTimer -= deltaTime;
        if (_activeTimer <= 0) {
            Deactivate();
        }
    }
}

void ArcaneMissiles::TryAttack() {
    VT::Player* caster = Owner();
    GameSession* session = GameSession::Instance();
    if (!caster || !session) {
        return;
    }
    // CheckTarget lowers this value for each enemy it accepts, so the last one accepted is the
    // nearest. Enemies at 4, 2 and 3 give squares of 16, 4 and 9: the first two are accepted in
    // turn, the third is not.
    float closest = std::numeric_limits<float>::max();
    DamageAgent* chosen = nullptr;
    for (SessionAvatar* enemy : session->SessionPlayers().AliveEnemiesOf(caster)) {
        auto* avatar = dynamic_cast<VT::Player*>(enemy);
        DamageAgent* agent = UnitChecks::AgentOf(avatar);
        const Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(avatar);
        if (!agent || UnitChecks::IsAstral(modifiers) || (modifiers && !modifiers->VisibleFor(caster->AsNetId())) ||
            agent->IsGodlike) {
            continue;
        }
        if (CheckTarget(*agent, closest)) {
            chosen = agent;
        }
    }
    if (chosen) {
        Shoot(chosen->AsNetId());
    }
}

bool ArcaneMissiles::CheckTarget(const DamageAgent& damageAgent, float& sqrDistanceClosest) {
    VT::Player* caster = Owner();
    if (!caster) {
        return false;
    }
    Vector3 target = damageAgent.transform().position();
    Vector3 from = caster->transform().position();
    // Both points are put at one height, so the distance and the ray are horizontal and slopes do
    // not matter.
    target.y = Height;
    from.y = Height;
    const Vector3 direction = target - from;
    const float d = direction.x * direction.x + direction.z * direction.z;
    // The reach is half a unit more than the radius: with a radius of 5, a squared distance up to
    // 30.25 passes. The ray below still stops at 5.
    const float reach = Radius() + 0.5F;
    if (d > reach * reach) {
        return false;
    }
    const float length = direction.magnitude();
    Engine::RaycastHit hit;
    // A length of zero is skipped, as it gives no direction to divide by; such a target counts as
    // unobstructed.
    if (length > 0 &&
        Engine::Physics::Raycast(from, direction / length, hit, std::min(Radius(), length), _blockLayerMask)) {
        Engine::GameObject* crossed = hit.gameObject();
        const DamageAgent* shield = crossed ? crossed->GetComponentInParent<DamageAgent>() : nullptr;
        // A friendly shield does not block the shot, which agrees with OnTriggerEnter letting the
        // missile through it.
        const bool friendlyShield = shield && shield->IsShield && DamageAgent::IsFriendly(shield->OwnerId(), OwnerId);
        if (!friendlyShield && !hit.CompareTag(IgnoreProjectilesTag)) {
            return false;
        }
    }
    // On equal distance the enemy found earlier is kept.
    if (d >= sqrDistanceClosest) {
        return false;
    }
    sqrDistanceClosest = d;
    return true;
}

void ArcaneMissiles::Shoot(std::uint32_t playerId) {
    // Reached when an enemy is in range but all missiles have been launched: the volley ends
    // before its time is up.
    if (_readyArcanes.empty()) {
        Deactivate();
        return;
    }
    Engine::Ref<Arcane> missile = _readyArcanes.back();
    // Removed before the launch, so the list holds parked missiles alone and Deactivate leaves
    // those in flight to finish.
    _readyArcanes.pop_back();
    if (missile) {
        const auto* module = Data() ? Data()->GetDataModule<DataContainers::ArcaneMissilesDataModule>() : nullptr;
        missile->SetTarget(playerId, module ? module->AttackSpeed() : 0.0F);
    }
    _shootIntervalTimer = _shootInterval;
    if (_readyArcanes.empty() && isServer()) {
        ArcanesAmountIsEmpty();
    }
}

// Counts hits on the same unit in a row. Hits on A, A, B count 1, 2, 1, while A, A, A reaches 3
// and triggers the doubling in Attack.
void ArcaneMissiles::OnAttack(DamageAgent* attacked) {
    if (attacked != _lastAttackedAgent.Get()) {
        _lastAttackedAgent = attacked;
        _attackPoints = 1;
    } else {
        ++_attackPoints;
    }
}

// A pooled missile is used again, so without this its next hit would be counted once for each
// earlier volley.
void ArcaneMissiles::OnArcaneDeactivate(Arcane* arcane, bool /*explode*/) {
    if (arcane) {
        arcane->OnAttack.Unsubscribe({this, &ArcaneMissiles::OnAttack});
        arcane->OnDeactivate.Unsubscribe({this, &ArcaneMissiles::OnArcaneDeactivate});
    }
}

void ArcaneMissiles::Deactivate() {
    SetActive(false);
    // A copy is walked because DestroyProjectile raises events, and their listeners run in the
    // middle of the loop.
    const std::vector<Engine::Ref<Arcane>> parked = _readyArcanes;
    for (const auto& missile : parked) {
        if (missile && !missile->IsDestroyed()) {
            missile->DestroyProjectile(false);
        }
    }
    _readyArcanes.clear();
    if (isServer()) {
        SendRpc(&ArcaneMissiles::RpcDeactivate);
        ArcanesAmountIsEmpty();
    } else {
        // A client asks the server to end the volley. The server answers with RpcDeactivate, which
        // only sets the state, so the request does not go round in a circle.
        SendCommand(&ArcaneMissiles::CmdDeactivate);
    }
}

void ArcaneMissiles::CmdDeactivate() {
    Deactivate();
}

void ArcaneMissiles::RpcActivate() {
    if (!isServer()) {
        // Moves first, so listeners of the activation find the spell at the caster.
        MoveToCaster();
        SetActive(true);
    }
}

void ArcaneMissiles::RpcDeactivate() {
    if (!isServer()) {
        SetActive(false);
    }
}

void ArcaneMissiles::RpcArcanesInitiate() {
    // The server has already raised this event in ArcanesInitiate; the check keeps it from being
    // raised twice there.
    if (!isServer()) {
        OnArcanesActivated.Invoke();
    }
}

void ArcaneMissiles::RpcArcanesAmountIsEmpty() {
    if (!isServer()) {
        OnArcanesAmountIsEmpty.Invoke();
    }
}

} // namespace VT::Gameplay::Abilities
