/*
 * Runs a thrown hook on the server through Seek, Pull and Finish, with remote calls that raise the
 * matching events for the view. GrappleAbility::Cast takes a hook from the pool and calls Shoot;
 * FixedUpdate flies it until OnContact anchors it through ActivateGrapple, and from then on drags
 * the caster instead. Arrival, a miss, a timeout and the interruptions all go through Crash, whose
 * OnFinish releases the caster and makes the object available again. Hooks are reused, so state
 * left by one throw has to be reset there or in the next Shoot.
 */
#include "match/spells/catalogue/GrappleProjectileModel.h"

#include "core/lifetime/ResetUtility.h"
#include "core/physics/ColliderUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/catalogue/CastPoints.h"
#include "match/spells/catalogue/LinkPullable.h"
#include "match/spells/catalogue/TetherParts.h"
#include "match/spells/catalogue/UnitChecks.h"
#include "match/spells/projectiles/ProjectilePool.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

namespace {
// The collider's centre for the Seek status: half a unit behind the hook's origin, since Shoot
// turns local z along the throw.
constexpr Vector3 SeekCentre{0, 0, -0.5F};

} // namespace

Engine::PerWorld<std::vector<Engine::Ref<GrappleProjectileModel>>> GrappleProjectileModel::_grapples =
    ResetUtility::Register<GrappleProjectileModel, std::vector<Engine::Ref<GrappleProjectileModel>>>("Grapples");

VT_DESCRIBE(GrappleProjectileModel) {
    t.Field<&GrappleProjectileModel::_grapples>("Grapples").Private();
}

VT_NETWORK_DESCRIBE(GrappleProjectileModel, PooledProjectileModel) {
    t.SyncVar("Finished", &GrappleProjectileModel::Finished);
    t.SyncVar("_status", &GrappleProjectileModel::_status);
    t.ClientRpc("RpcShoot", &GrappleProjectileModel::RpcShoot).Channel(0);
    t.ClientRpc("RpcAnchor", &GrappleProjectileModel::RpcAnchor).Channel(0);
    t.ClientRpc("RpcChangeStatus", &GrappleProjectileModel::RpcChangeStatus).Channel(0);
    t.Event("EventOnGrapplePlayerChanged", &GrappleProjectileModel::EventOnGrapplePlayerChanged);
}

VT_NETWORK_DESCRIBE(GrappleAbility, PooledProjectileAbility) {}

void GrappleProjectileModel::BuildTemplate(Engine::GameObject& root) {
    TetherParts::BuildObject(root);
    root.AddComponent<GrappleProjectileModel>();
}

void GrappleProjectileModel::Awake() {
    _collider = gameObject().GetComponent<Engine::BoxCollider>();
    _body = gameObject().GetComponent<Engine::Rigidbody>();
    _authority = gameObject().GetComponent<AuthorityOverUserId>();
    _wallLayer = Engine::LayerMask::NameToLayer("Wall");
    Finished = true;
}

void GrappleProjectileModel::Start() {
    if (!isServer()) {
        if (Engine::BoxCollider* collider = _collider.Get()) {
            collider->setEnabled(false);
        }
    }
}

// Destruction does not go through Crash, so the listener on the caster and the entry in the shared
// list are taken away here.
void GrappleProjectileModel::OnDestroy() {
    ListenToCasterStatus(_listenedOwner.Get(), false);
    auto& grapples = Grapples();
    grapples.erase(
        std::remove_if(grapples.begin(), grapples.end(), [this](const auto& hook) { return hook.Get() == this; }),
        grapples.end());
}

// Every change of _status goes through here. Setting the current value again returns early, so no
// repeated call goes out; a real change on the server is sent to clients and moves the collider's
// centre.
void GrappleProjectileModel::Status(GrappleStatus value) {
    if (_status.Get() == value) {
        return;
    }
    _status = value;
    if (!isServer()) {
        return;
    }
    SendRpc(&GrappleProjectileModel::RpcChangeStatus, value);
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setCenter(value == GrappleStatus::Seek ? SeekCentre : Vector3::zero);
    }
}

void GrappleProjectileModel::MoveTo(Vector3 position) {
    TetherParts::Move(transform(), _body.Get(), position);
}

void GrappleProjectileModel::ListenToCasterStatus(VT::Player* owner, bool listen) {
    Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(owner);
    if (!modifiers) {
        return;
    }
    if (listen) {
        modifiers->Status.OnActivate.AddListener<Exp::IControlDisable>(
            {this, &GrappleProjectileModel::OnCasterStunned});
    } else {
        modifiers->Status.OnActivate.RemoveListener<Exp::IControlDisable>(
            {this, &GrappleProjectileModel::OnCasterStunned});
    }
}

void GrappleProjectileModel::Shoot(AbilityModel& ability, Vector3 position, Vector3 direction) {
    MoveTo(position);
    if (direction.sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(direction));
    }
    // OnFinish leaves this listener in place, so a reused hook first lets go of its previous
    // caster. Otherwise a stun of that caster could end the new throw.
    ListenToCasterStatus(_listenedOwner.Get(), false);
    _listenedOwner = nullptr;
    Ability(&ability);
    _ownerTransform = ability.CastSource();
    VT::Player* owner = Owner();
    _ownerPullable = owner ? owner->GetComponent<LinkPullable>() : nullptr;
    const auto card = Data();
    _physicsData = card ? card->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    _grappleData = card ? card->GetDataModule<DataContainers::GrappleDataModule>() : nullptr;
    ListenToCasterStatus(owner, true);
    _listenedOwner = owner;
    if (AuthorityOverUserId* authority = _authority.Get(); authority && owner) {
        authority->UserId = owner->UserId();
    }
    EventOnGrapplePlayerChanged.Raise(AbilityId.Get());
    Engine::BoxCollider* collider = _collider.Get();
    TetherParts::IgnoreOwner(collider, _ownerCollider, owner);
    _captured = nullptr;
    _endReason.reset();

    // Crash reaches OnFinish, which erases from the shared list, so the loop walks a copy. One
    // match is enough, because each Shoot ends the earlier hook of its AbilityId before adding
    // itself. The loop has to come before the emplace_back below, or the hook would find and end
    // itself.
    for (const auto& hook : std::vector<Engine::Ref<GrappleProjectileModel>>(Grapples())) {
        if (hook && hook->AbilityId.Get() == AbilityId.Get()) {
            hook->Crash(std::string("Created a new Link"));
            break;
        }
    }
    // The throw starts at the cast source when there is one; the position passed in is only the
    // fallback.
    const Vector3 start = _ownerTransform ? _ownerTransform->position() : position;
    MoveTo(start);
    // With a MaxDistance of 8 the end point lies 8.6 from the start. Without a card only the
    // margin of 0.6 remains.
    _targetPosition = start + direction.normalized() * ((card ? card->MaxDistance() : 0.0F) + ReachMargin);
    _time = 0;
    Finished = false;
    Status(GrappleStatus::Seek);
    // Enabled only after the position, the ignored caster collision and the status are set, so
    // that a contact is judged against this throw and not the last one.
    if (collider) {
        collider->setEnabled(true);
    }
    Grapples().emplace_back(this);
    SendRpc(&GrappleProjectileModel::RpcShoot, transform().position(), _targetPosition);
}

// Advances the throw by one physics step, on the server only. Until the first Shoot there is no
// cast source, so the hook stays idle.
void GrappleProjectileModel::FixedUpdate() {
    VT::Player* owner = Owner();
    Engine::Transform* source = _ownerTransform.Get();
    if (!isServer() || !source || _status.Get() == GrappleStatus::Finish || !owner) {
        return;
    }
    if (const DamageAgent* agent = UnitChecks::AgentOf(owner); !agent || !agent->IsAlive()) {
        Crash(std::string("Owner dead"));
        return;
    }
    const float dt = Engine::Time::fixedDeltaTime();
    if (_status.Get() == GrappleStatus::Seek) {
        // Acceleration() is used as a constant speed: at 20, with a step of 0.02 seconds, the hook
        // moves 0.4 each time. Reaching the end point without a contact is a miss and ends with an
        // empty reason.
        const float speed = _physicsData ? _physicsData->Acceleration() : 0.0F;
        MoveTo(Vector3::MoveTowards(transform().position(), _targetPosition, speed * dt));
        if (Engine::Mathf::Approximately(Vector3::Distance(transform().position(), _targetPosition), 0.0F)) {
            Crash(std::nullopt);
        }
        return;
    }
    // Counts the pull alone, since ActivateGrapple sets _time back to zero. Without grapple data
    // the limit is zero, so the pull ends on its first step.
    _time += dt;
    if (_time > (_grappleData ? _grappleData->TimeLimit() : 0.0F)) {
        Crash(std::string("Time"));
        return;
    }
    // Worked out again each step because the caster keeps moving. Coming within 0.1 of this point
    // counts as arrival, which also ends with an empty reason.
    const Vector3 safe = LinkPullable::GetSafeTargetPosition(source->position(), transform().position());
    if (LinkPullable* pullable = _ownerPullable.Get()) {
        pullable->FixedUpdatePull(safe);
    }
    if (Vector3::Distance(safe, source->position()) < ArrivalDistance) {
        Crash(std::nullopt);
    }
}

// A negative _wallLayer means the layer was not found, and then nothing counts as a wall.
bool GrappleProjectileModel::IsWall(const Engine::Collider& collider) const {
    const Engine::GameObject& object = collider.gameObject();
    return _wallLayer >= 0 && object.layer() == _wallLayer &&
           (collider.CompareTag(BlockProjectilesTag) || object.GetComponent<LinkGettable>() != nullptr);
}

// Enter and stay both lead here, and the status check makes only the first accepted contact count,
// because ActivateGrapple leaves Seek. Handling stay as well means a player passed over under a
// modifier can still be caught if it ends while the two overlap.
void GrappleProjectileModel::OnContact(Engine::Collider& other) {
    if (!isServer() || _status.Get() != GrappleStatus::Seek) {
        return;
    }
    DamageAgent* agent = other.gameObject().GetComponentInParent<DamageAgent>();
    if (!agent) {
        if (IsWall(other)) {
            ActivateGrapple();
        }
        return;
    }
    VT::Player* owner = Owner();
    VT::Player* touched = agent->OwnPlayer.Get();
    // The null check keeps an agent without a player from being taken for the caster when the
    // owner is missing too.
    if (touched && touched == owner) {
        return;
    }
    if (touched && (UnitChecks::IsModifierActive(touched, StasisModifier) ||
                    UnitChecks::IsModifierActive(touched, AstralShiftModifier))) {
        return;
    }
    // A friendly unit is not hurt but still becomes the anchor. For an enemy, the push points from
    // the hook to the unit, with the force from the card's ragdoll data, or zero without it.
    if (!DamageAgent::IsFriendly(OwnerId(), agent->AsNetId())) {
        if (DamageAgent* attacker = UnitChecks::AgentOf(owner)) {
            const auto card = Data();
            const auto* ragDoll = card ? card->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
            const float force = ragDoll ? ragDoll->ForceData().Force : 0.0F;
            AbilityModel* ability = Ability();
            attacker->AttackOther(agent->AsNetId(), ability ? ability->Damage() : 0, card ? card->Id : std::string(),
                                  DamageReason::Weapon, card ? card->NameId() : std::string(), transform().position(),
                                  ability ? ability->CardLevel() : 0,
                                  (agent->transform().position() - transform().position()).normalized() * force, true,
                                  false);
        }
    }
    // Null for an agent that has no player. The hook anchors on it all the same, but there is no
    // teleport to watch for.
    _captured = touched;
    if (touched) {
        if (auto* movement = touched->GetComponent<VT::Movement>()) {
            movement->OnTeleport.Subscribe({this, &GrappleProjectileModel::OnVictimTeleport});
        }
    }
    ActivateGrapple();
}

// Lets the caster be dragged across low walls during the pull. OnFinish calls it with false even
// for a throw that never anchored.
void GrappleProjectileModel::CasterIgnoresLowWalls(bool ignore) {
    if (Engine::Collider* own = _ownerCollider.Get()) {
        ColliderUtils::EnableCollisionsForColliderWith(*own, TetherParts::LowWalls(), !ignore);
    }
}

void GrappleProjectileModel::ActivateGrapple() {
    CasterIgnoresLowWalls(true);
    const Vector3 anchor = transform().position();
    Status(GrappleStatus::Pull);
    VT::Player* owner = Owner();
    if (Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(owner)) {
        modifiers->Status.Add<Exp::ICastDisable>();
        // Remembers that this hook added the cast block, so OnFinish removes it exactly once and
        // leaves the modifiers alone after a throw that ended in flight.
        _castDisabled = true;
    }
    if (owner) {
        owner->OnPlayerTriggerEnter.Subscribe({this, &GrappleProjectileModel::PlayerTriggerEnter});
    }
    SendRpc(&GrappleProjectileModel::RpcAnchor, anchor);
    if (LinkPullable* pullable = _ownerPullable.Get()) {
        pullable->OnStartPull(OwnerId(), _grappleData ? _grappleData->GrappleSpeed() : 0.0F, Ability());
    }
    _time = 0;
}

// Ends the throw on the server, at most once per Shoot. OnCrash is raised while the old status can
// still be read. The status turns to Finish before OnFinish runs, so a call back into Crash during
// the clean-up returns at once.
void GrappleProjectileModel::Crash(std::optional<std::string> reason) {
    if (_status.Get() == GrappleStatus::Finish) {
        return;
    }
    _endReason = reason.value_or(std::string());
    OnCrash.Invoke();
    Status(GrappleStatus::Finish);
    OnFinish();
}

void GrappleProjectileModel::OnFinish() {
    auto& grapples = Grapples();
    grapples.erase(
        std::remove_if(grapples.begin(), grapples.end(), [this](const auto& hook) { return hook.Get() == this; }),
        grapples.end());
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    CasterIgnoresLowWalls(false);
    if (LinkPullable* pullable = _ownerPullable.Get()) {
        pullable->OnEndPull(Ability());
    }
    VT::Player* owner = Owner();
    if (_castDisabled) {
        if (Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(owner)) {
            modifiers->Status.Remove<Exp::ICastDisable>();
        }
        _castDisabled = false;
    }
    if (owner) {
        owner->OnPlayerTriggerEnter.Unsubscribe({this, &GrappleProjectileModel::PlayerTriggerEnter});
    }
    if (VT::Player* captured = _captured.Get()) {
        if (auto* movement = captured->GetComponent<VT::Movement>()) {
            movement->OnTeleport.Unsubscribe({this, &GrappleProjectileModel::OnVictimTeleport});
        }
    }
    Finished = true;
    // Comes last, so the object is offered for reuse only after the caster, the victim and the
    // shared list have let go of it.
    SetIsAvailable(true);
}

void GrappleProjectileModel::OnCasterStunned() {
    if (_status.Get() != GrappleStatus::Finish) {
        Crash(std::string("Caster Stunned"));
    }
}

void GrappleProjectileModel::OnVictimTeleport(Vector3) {
    if (_status.Get() != GrappleStatus::Finish) {
        Crash(std::string("Victim escaped"));
    }
}

// Receives the caster's trigger contacts, not the hook's, and is subscribed only for the pull. A
// caster dragged into a hookable wall ends it.
void GrappleProjectileModel::PlayerTriggerEnter(Engine::Collider* other) {
    if (_status.Get() != GrappleStatus::Finish && other && IsWall(*other)) {
        Crash(std::string("Hit Wall"));
    }
}

void GrappleProjectileModel::RpcChangeStatus(GrappleStatus value) {
    OnStatusChanged.Invoke(value);
    if (value == GrappleStatus::Finish) {
        OnEnd.Invoke();
    }
}

// The server has already set the end point in Shoot; a client takes it from the call before
// OnStart handlers run.
void GrappleProjectileModel::RpcShoot(Vector3 startPosition, Vector3 targetPosition) {
    if (!isServer()) {
        _targetPosition = targetPosition;
    }
    OnStart.Invoke(startPosition, targetPosition);
}

void GrappleProjectileModel::RpcAnchor(Vector3 anchorPosition) {
    OnAnchor.Invoke(anchorPosition);
}

Engine::Task<> GrappleAbility::Cast(Vector3 direction, Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // Read after the base cast has been awaited, so the values are those of the moment of the
    // throw and not of the moment the cast began.
    Engine::Transform* source = CastSource();
    const DataContainers::ProjectileDataModule* module = ProjectileData();
    if (!source || !module) {
        co_return;
    }
    const Vector3 spawn = CastPoints::Muzzle(*source, *module, direction);
    ProjectilePool* pool = Pool();
    auto* hook = pool ? dynamic_cast<GrappleProjectileModel*>(pool->Get()) : nullptr;
    if (!hook) {
        co_return;
    }
    // Set before Shoot, so when Shoot crashes the previous hook, ActiveLink already gives the new
    // one. If the pool yields no hook, the old link is kept.
    _activeLink = hook;
    hook->Shoot(*this, spawn, direction);
}

} // namespace VT::Gameplay::Abilities
