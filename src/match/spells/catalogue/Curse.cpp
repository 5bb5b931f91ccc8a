/*
 * Flies the curse at one target on the server and clients alike, while contacts are judged on the
 * server only. Shoot takes the target from the caster's selector and hands it to DoShoot, which
 * clients reach through RpcShoot; FixedUpdate then steers toward it. A hit, a wall, a lost target
 * or a teleport leads to Explode, which drops the target, shows the burst and schedules the
 * projectile's return to availability. FixedUpdate reads _target, _isActive and _bursting to tell
 * flying, bursting and idle apart.
 */
#include "match/spells/catalogue/Curse.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/catalogue/UnitChecks.h"

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;

VT_NETWORK_DESCRIBE(CurseAbility, BasicProjectileAbility) {}

VT_NETWORK_DESCRIBE(CurseProjectile, PooledProjectileModel) {
    t.ClientRpc("RpcExplode", &CurseProjectile::RpcExplode).Channel(0);
    t.ClientRpc("RpcShoot", &CurseProjectile::RpcShoot).Channel(0);
    t.ServerOnly(&CurseProjectile::Push,
                 "System.Void VT.Gameplay.Abilities.CurseProjectile::Push(System.UInt32,Engine.Vector3,System.String)");
}

// The order matters: CurseProjectile::Shoot reads the selector's Target, so cleaning it before the
// common shot would leave the projectile nothing to fly at.
void CurseAbility::Shoot(Vector3 position, Vector3 targetPosition, Vector3 direction) {
    BasicProjectileAbility::Shoot(position, targetPosition, direction);
    if (Gameplay::Model::AbilitySelector* selector = UnitChecks::SelectorOf(Owner())) {
        selector->Clean();
    }
}

// The body is kinematic and the box a trigger, so physics only reports contacts and FixedUpdate
// does the moving. CurseProjectile is added last because its Awake looks up the other three
// components.
void CurseProjectile::BuildTemplate(Engine::GameObject& root) {
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->setUseGravity(false);
    body->setIsKinematic(true);
    auto* box = root.AddComponent<Engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({0.6F, 1.0F, 0.6F});
    root.AddComponent<AuthorityOverUserId>();
    root.AddComponent<CurseProjectile>();
}

void CurseProjectile::Awake() {
    _boxCollider = gameObject().GetComponent<Engine::BoxCollider>();
    _physicsBody = gameObject().GetComponent<Engine::Rigidbody>();
    _authority = gameObject().GetComponent<AuthorityOverUserId>();
    SetActive(false);
}

// Switches the flag and the collider and tells listeners. The game object itself is not
// deactivated here.
void CurseProjectile::SetActive(bool val) {
    _isActive = val;
    if (Engine::BoxCollider* collider = _boxCollider.Get()) {
        collider->setEnabled(val);
    }
    OnSetActive.Invoke(val);
}

// Stopping works on the remembered _teleportWatched rather than on _target, so the handler is
// removed from the player it was added to. Targets without a player or a Movement are not watched,
// and stopping again does nothing.
void CurseProjectile::ListenToTeleport(bool listen) {
    VT::Player* avatar = listen ? (_target ? _target->OwnPlayer.Get() : nullptr) : _teleportWatched.Get();
    auto* movement = avatar ? avatar->GetComponent<VT::Movement>() : nullptr;
    if (!movement) {
        _teleportWatched = nullptr;
        return;
    }
    if (listen) {
        movement->OnTeleport.Subscribe({this, &CurseProjectile::OnTargetTeleport});
        _teleportWatched = avatar;
    } else {
        movement->OnTeleport.Unsubscribe({this, &CurseProjectile::OnTargetTeleport});
        _teleportWatched = nullptr;
    }
}

void CurseProjectile::Shoot(AbilityModel& ability, Vector3 position, Vector3 /*direction*/) {
    Ability(&ability);
    Gameplay::Model::AbilitySelector* selector = UnitChecks::SelectorOf(Owner());
    DamageAgent* target = selector ? selector->Target.Get() : nullptr;
    // No shot takes place, so the projectile is made available again at once, without the usual
    // delay.
    if (!target || target->IsGodlike) {
        SetIsAvailable(true);
        return;
    }
    _target = target;
    if (isServer()) {
        ListenToTeleport(true);
        // The target travels as a net id, which each client resolves to its own copy of the unit.
        SendRpc(&CurseProjectile::RpcShoot, target->AsNetId(), position);
    }
    DoShoot(target, position);
}

// The server has already called DoShoot from Shoot, so the guard keeps a host from launching
// twice.
void CurseProjectile::RpcShoot(std::uint32_t targetId, Vector3 position) {
    if (!isServer()) {
        DoShoot(DamageAgent::Find(targetId), position);
    }
}

void CurseProjectile::DoShoot(DamageAgent* target, Vector3 position) {
    const auto card = Data();
    _physicsData = card ? card->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    // Needed on clients, where Shoot has not set it. If the id resolved to nothing, the target is
    // null and the next FixedUpdate switches the curse off.
    _target = target;
    VT::Player* owner = Owner();
    if (AuthorityOverUserId* authority = _authority.Get(); authority && owner && isServer()) {
        authority->UserId = owner->UserId();
    }
    transform().setPosition(position);
    if (Engine::Rigidbody* body = _physicsBody.Get()) {
        body->setPosition(position);
    }
    SetActive(true);
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
    InvokeOnProjectileShoot(CastData{}, Threshold::LOCAL);
}

void CurseProjectile::FixedUpdate() {
    DamageAgent* target = _target.Get();
    if (!target) {
        // A burst keeps showing for its delay; only a curse left on without a target is switched off here.
        if (_isActive && !_bursting) {
            SetActive(false);
            WaitAndMakeAvailable(AvailableDelay);
        }
        return;
    }
    // A dead target is lost whatever its kind; the astral and invisibility checks apply only to
    // living units that belong to a player.
    bool lost = !target->IsAlive();
    if (VT::Player* avatar = target->OwnPlayer.Get(); avatar && !lost) {
        lost = UnitChecks::IsAstral(avatar) || UnitChecks::IsInvisibleTo(*avatar, OwnerId());
    }
    if (lost) {
        Explode(false);
        return;
    }
    // The value named Acceleration serves as a constant speed: at 10 with a 0.02 s step the curse
    // moves 0.2 units per step. Without the physics module it stays in place.
    const float speed = _physicsData ? _physicsData->Acceleration() : 0.0F;
    const Vector3 goal = target->transform().position();
    const Vector3 next = Vector3::MoveTowards(transform().position(), goal, speed * Engine::Time::fixedDeltaTime());
    // Looking at one's own position gives no direction, so the last facing is kept. OnAttack
    // relies on it for the push.
    if ((goal - transform().position()).sqrMagnitude() > 0) {
        transform().LookAt(goal);
    }
    transform().setPosition(next);
    if (Engine::Rigidbody* body = _physicsBody.Get()) {
        body->setPosition(next);
    }
}

void CurseProjectile::OnTriggerEnter(Engine::Collider& other) {
    // Explode clears _target, so contacts that arrive during a burst are ignored here.
    if (!isServer() || !_target) {
        return;
    }
    Engine::GameObject& touched = other.gameObject();
    if (other.CompareTag(IgnoreProjectilesTag)) {
        return;
    }
    DamageAgent* agent = touched.GetComponentInParent<DamageAgent>();
    // The pass-through cases come before the wall test, so a friendly shield lets the curse
    // through even if it lies on the wall layer. Units other than the target do not stop it unless
    // they are on that layer.
    if (agent && agent->IsShield && DamageAgent::IsFriendly(agent->OwnerId(), OwnerId())) {
        return;
    }
    if (agent && agent->OwnPlayer.Get() && agent->OwnPlayer.Get() == Owner()) {
        return;
    }
    if (agent && agent == _target.Get()) {
        OnAttack(*agent);
        return;
    }
    if (touched.layer() == Engine::LayerMask::NameToLayer(WallLayerName)) {
        Explode(false);
    }
}

void CurseProjectile::OnAttack(DamageAgent& attacked) {
    attacked.LastAttackedNetId = OwnerId();
    DamageOther(attacked, 0, std::nullopt, std::nullopt, true, false);
    // The push follows the curse's facing, which FixedUpdate keeps turned toward the target.
    // Without the physics module the force is zero.
    Push(attacked.AsNetId(), transform().forward() * (_physicsData ? _physicsData->ExplosionForce() : 0.0F),
         std::string());
    Explode(true);
}

void CurseProjectile::Push(std::uint32_t target, Vector3 force, std::string source) {
    if (!ServerGuard(&CurseProjectile::Push)) {
        return;
    }
    DamageAgent* unit = DamageAgent::Find(target);
    // A unit that is gone or has no force controller is simply not pushed.
    if (auto* forces = unit ? unit->GetComponent<VT::PlayerForceController>() : nullptr) {
        forces->AddImpulseOnServer(force, source);
    }
}

// The single way a flight ends. On the server it also tells the clients, whose own call sends
// nothing further.
void CurseProjectile::Explode(bool hit) {
    ListenToTeleport(false);
    _target = nullptr;
    if (Engine::Rigidbody* body = _physicsBody.Get()) {
        body->setVelocity(Vector3::zero);
    }
    InvokeOnProjectileDestroy(DestroyData{true, hit}, Threshold::LOCAL);
    if (Engine::BoxCollider* collider = _boxCollider.Get()) {
        collider->setEnabled(false);
    }
    if (_isActive) {
        if (_delayBeforeDisable > 0) {
            // _isActive stays true while the burst shows, and _target is already null. Without
            // this flag the next FixedUpdate would switch the curse off early.
            _bursting = true;
            StartCoroutine(SwitchOffAfter(_delayBeforeDisable));
            // Availability counts from now, so the burst time is added: 0.5 + 1.0 gives 1.5 s,
            // which is 1 s after the switch-off.
            WaitAndMakeAvailable(_delayBeforeDisable + AvailableDelay);
        } else {
            SetActive(false);
            WaitAndMakeAvailable(AvailableDelay);
        }
    }
    if (isServer()) {
        SendRpc(&CurseProjectile::RpcExplode, hit);
    }
}

Engine::Task<> CurseProjectile::SwitchOffAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    // Both changes happen without a wait between them, so FixedUpdate cannot find the curse
    // active, not bursting and without a target, and schedule its availability a second time.
    _bursting = false;
    SetActive(false);
}

void CurseProjectile::RpcExplode(bool hit) {
    if (!isServer()) {
        Explode(hit);
    }
}

// Reached on the server only, since Shoot subscribes there; clients learn of it through
// RpcExplode.
void CurseProjectile::OnTargetTeleport(Vector3) {
    ListenToTeleport(false);
    Explode(false);
}

} // namespace VT::Gameplay::Abilities
