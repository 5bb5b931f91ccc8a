/*
 * Flies a tether from the caster, catches a pullable body it touches and drags it back to the
 * caster. LinkAbility takes a link from the pool; LinkModel's Shoot and LaunchStep set up the
 * flight, and the server's FixedUpdate moves it according to its status. OnContact either turns
 * the link round or hands over to Catch, which switches from Seek or Return to Get. Endings go
 * through Crash, which sets Finish and starts FinishRoutine to undo the catch and free the link
 * after a delay. The per-world list of links lets a new launch or catch end the ones it conflicts
 * with.
 */
#include "match/spells/catalogue/LinkModel.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/physics/ColliderUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/catalogue/LinkPullable.h"
#include "match/spells/catalogue/TetherParts.h"
#include "match/spells/catalogue/UnitChecks.h"
#include "match/spells/projectiles/ProjectilePool.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;

namespace {
// While the link holds a victim or flies home, its box sits half a unit behind the origin;
// otherwise it is centred.
constexpr Vector3 HeldCentre{0, 0, -0.5F};

} // namespace

Engine::PerWorld<std::vector<Engine::Ref<LinkModel>>> LinkModel::_links =
    ResetUtility::Register<LinkModel, std::vector<Engine::Ref<LinkModel>>>("Links");

VT_DESCRIBE(LinkModel) {
    t.Field<&LinkModel::_links>("Links").Private();
}

VT_NETWORK_DESCRIBE(LinkModel, PooledProjectileModel) {
    t.SyncVar("Finished", &LinkModel::Finished);
    t.SyncVar("status", &LinkModel::status);
    t.ClientRpc("RpcShoot", &LinkModel::RpcShoot).Channel(0);
    t.ClientRpc("RpcCatch", &LinkModel::RpcCatch).Channel(0);
    t.ClientRpc("RpcChangeStatus", &LinkModel::RpcChangeStatus).Channel(0);
    t.Event("EventOnPlayerChanged", &LinkModel::EventOnPlayerChanged);
}

VT_NETWORK_DESCRIBE(LinkAbility, BasicProjectileAbility) {}

void LinkModel::BuildTemplate(Engine::GameObject& root) {
    TetherParts::BuildObject(root);
    root.AddComponent<LinkModel>();
}

void LinkModel::Awake() {
    _collider = gameObject().GetComponent<Engine::BoxCollider>();
    _body = gameObject().GetComponent<Engine::Rigidbody>();
    _authority = gameObject().GetComponent<AuthorityOverUserId>();
    // A link that has not been launched yet counts as finished; LaunchStep clears this.
    Finished = true;
}

// Contacts are decided on the server, so a client's collider is switched off. The server's one
// ignores the low walls and the link flies over them.
void LinkModel::Start() {
    Engine::BoxCollider* collider = _collider.Get();
    if (!collider) {
        return;
    }
    if (isServer()) {
        EnableLowWallCollisions(*collider, false);
    } else {
        collider->setEnabled(false);
    }
}

// A link destroyed before FinishRoutine has run would otherwise stay in the shared list.
void LinkModel::OnDestroy() {
    auto& links = Links();
    links.erase(std::remove_if(links.begin(), links.end(), [this](const auto& link) { return link.Get() == this; }),
                links.end());
}

// A card without a physics module gives speed 0, and the link then stays where it is.
float LinkModel::Speed() {
    const auto card = Data();
    const auto* physics = card ? card->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    return physics ? physics->Acceleration() : 0.0F;
}

// Setting the present value again does nothing, so a repeated call sends no second message and
// listeners hear of real changes only. The message and the collider shift belong to the server.
void LinkModel::Status(LinkStatus value) {
    if (status.Get() == value) {
        return;
    }
    status = value;
    if (!isServer()) {
        return;
    }
    SendRpc(&LinkModel::RpcChangeStatus, value);
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setCenter(value == LinkStatus::Get || value == LinkStatus::Return ? HeldCentre : Vector3::zero);
    }
}

void LinkModel::MoveTo(Vector3 position) {
    TetherParts::Move(transform(), _body.Get(), position);
}

void LinkModel::EnableLowWallCollisions(Engine::Collider& collider, bool enabled) {
    ColliderUtils::EnableCollisionsForColliderWith(collider, TetherParts::LowWalls(), enabled);
}

// The ability and the source transform are set before LaunchStep, which takes the start point from
// the source and sends the ability's id to the clients.
void LinkModel::Shoot(AbilityModel& ability, Vector3 position, Vector3 direction) {
    MoveTo(position);
    if (direction.sqrMagnitude() > 0) {
        transform().setRotation(Engine::Quaternion::LookRotation(direction));
    }
    Ability(&ability);
    _ownerTransform = ability.CastSource();
    VT::Player* owner = Owner();
    if (AuthorityOverUserId* authority = _authority.Get(); authority && owner) {
        authority->UserId = owner->UserId();
    }
    EventOnPlayerChanged.Raise(AbilityId.Get());
    Engine::BoxCollider* collider = _collider.Get();
    TetherParts::IgnoreOwner(collider, _ownerCollider, owner);
    LaunchStep(direction);
}

void LinkModel::LaunchStep(Vector3 direction) {
    // Walks a copy, so the loop does not depend on what Crash and its listeners do to the shared
    // list.
    for (const auto& link : std::vector<Engine::Ref<LinkModel>>(Links())) {
        if (link && link->AbilityId.Get() == AbilityId.Get()) {
            link->Crash(std::string("Created a new Link"));
            break;
        }
    }
    const Vector3 start = _ownerTransform ? _ownerTransform->position() : transform().position();
    MoveTo(start);
    const auto card = Data();
    // The end point lies the card's reach plus ReachMargin from the start: a reach of 10 gives 10
    // + ReachMargin along the unit direction.
    _targetPosition = start + direction.normalized() * ((card ? card->MaxDistance() : 0.0F) + ReachMargin);
    _time = 0;
    // Pooled links are reused, so what the previous flight left behind is cleared before the
    // status becomes Seek and FixedUpdate starts to act on it.
    _victim = nullptr;
    _victimPlayer = nullptr;
    _endReason.reset();
    Finished = false;
    Status(LinkStatus::Seek);
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
    Links().emplace_back(this);
    AbilityModel* ability = Ability();
    SendRpc(&LinkModel::RpcShoot, ability ? ability->netId() : 0U, transform().position(), _targetPosition);
}

void LinkModel::FixedUpdate() {
    VT::Player* owner = Owner();
    Engine::Transform* source = _ownerTransform.Get();
    if (!isServer() || !source || status.Get() == LinkStatus::Finish || !owner) {
        return;
    }
    // An owner without a damage agent is treated like a dead one, and this is checked before the
    // link moves.
    if (const DamageAgent* agent = UnitChecks::AgentOf(owner); !agent || !agent->IsAlive()) {
        Crash(std::string("Owner dead"));
        return;
    }
    const float dt = Engine::Time::fixedDeltaTime();
    switch (status.Get()) {
    case LinkStatus::Seek:
        // MoveTowards stops exactly on the target instead of passing it, which is why the equality
        // test below can detect the end. At speed 20 and a step of 0.02 seconds the link advances
        // 0.4.
        MoveTo(Vector3::MoveTowards(transform().position(), _targetPosition, Speed() * dt));
        if (transform().position() == _targetPosition) {
            Status(LinkStatus::Return);
        }
        break;
    case LinkStatus::Get: {
        LinkPullable* victim = _victim.Get();
        // The caught body may vanish while it is being pulled; the link then ends without a reason
        // text.
        if (!victim) {
            Crash(std::nullopt);
            return;
        }
        // A pullable that belongs to no player skips the death check, and so does a player without
        // a damage agent.
        if (VT::Player* player = victim->Player()) {
            if (const DamageAgent* agent = UnitChecks::AgentOf(player); agent && !agent->IsAlive()) {
                Crash(std::string("Victim dead"));
                return;
            }
        }
        _time += dt;
        // The time runs from the catch, as Catch sets it to zero, so a victim that cannot reach
        // the caster is let go in the end.
        if (_time > timeLimit) {
            Crash(std::string("Time"));
            return;
        }
        // The goal is worked out again each step from where victim and caster now stand. The link
        // is then put on the victim, so the arrival test below measures the victim's own distance
        // to the goal.
        const Vector3 safe = LinkPullable::GetSafeTargetPosition(victim->transform().position(), source->position());
        victim->FixedUpdatePull(safe);
        MoveTo(victim->transform().position());
        if (Vector3::Distance(transform().position(), safe) < ArrivalDistance) {
            Crash(std::nullopt);
        }
        break;
    }
    case LinkStatus::Return:
        // Heads for the caster's present position, so the link still comes home when the caster
        // moves.
        MoveTo(Vector3::MoveTowards(transform().position(), source->position(), Speed() * dt));
        if (Vector3::Distance(transform().position(), source->position()) < CRASH_DISTANCE) {
            Crash(std::nullopt);
        }
        break;
    case LinkStatus::Finish:
        break;
    }
}

// A shield-layer object counts as a wall unless it carries one of the two excluded tags.
bool LinkModel::IsWall(const Engine::GameObject& object) {
    if (object.layer() == WALL_LAYER) {
        return true;
    }
    return object.layer() == SHIELD_LAYER && !object.CompareTag(IgnoreProjectilesTag) &&
           !object.CompareTag(MapLimitTag);
}

// The order of the checks decides the result: astral bodies are passed through, a repelling one
// sends the link back unharmed, enemies take damage, then a pullable is caught, and last a wall
// turns the link round. In Get and Finish contacts are ignored, so a link holds one victim at
// most.
void LinkModel::OnContact(Engine::Collider& other) {
    const LinkStatus now = status.Get();
    if (!isServer() || (now != LinkStatus::Seek && now != LinkStatus::Return)) {
        return;
    }
    Engine::GameObject& touched = other.gameObject();
    // A wall met on the way home ends the link, while one met when seeking merely turns it back.
    if (now == LinkStatus::Return && touched.layer() == WALL_LAYER) {
        Crash(std::nullopt);
        return;
    }
    DamageAgent* agent = touched.GetComponentInParent<DamageAgent>();
    if (agent && !agent->IsShield) {
        const Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(*agent);
        if (UnitChecks::IsAstral(modifiers)) {
            return;
        }
        if (modifiers && modifiers->IsModifierActive(RepelModifier)) {
            Status(LinkStatus::Return);
            return;
        }
    }
    const std::uint32_t ownerId = OwnerId();
    // Damage comes before the catch and does not depend on it. The push points from the link to
    // the body, and its strength is 0 when the card has no ragdoll module.
    if (agent && !DamageAgent::IsFriendly(ownerId, agent->OwnerId())) {
        const auto card = Data();
        const auto* ragDoll = card ? card->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
        const float force = ragDoll ? ragDoll->ForceData().Force : 0.0F;
        AbilityModel* ability = Ability();
        DamageOther(*agent, ability ? ability->Damage() : 0, transform().position(),
                    (agent->transform().position() - transform().position()).normalized() * force, true, false);
    }
    // A friendly shield lets the link through; any other touched object may block it if IsWall
    // agrees.
    bool blocks = true;
    if (agent && agent->IsShield) {
        blocks = !DamageAgent::IsFriendly(agent->OwnerId(), ownerId);
    }
    LinkPullable* pullable = touched.GetComponent<LinkPullable>();
    if (!pullable && agent) {
        pullable = agent->GetComponent<LinkPullable>();
    }
    if (pullable) {
        AbilityModel* ability = Ability();
        // Keeps the link from catching the body it was cast from. Friendliness is not asked here,
        // so an allied pullable can be caught without taking damage.
        if (ability && ability->SourceId.Get() != SyncListExtensions::AsNetId(pullable)) {
            Engine::Collider* held = agent ? agent->GetComponent<Engine::Collider>() : nullptr;
            Catch(LinkStatus::Get, *pullable, held ? *held : other);
        }
        // Returns even when nothing was caught, so a pullable is never taken for a wall.
        return;
    }
    if (IsWall(touched) && blocks && Owner()) {
        Status(LinkStatus::Return);
    }
}

void LinkModel::Catch(LinkStatus value, LinkPullable& pullable, Engine::Collider& collider) {
    _targetCollider = &collider;
    // The victim's collider must ignore the low walls too, or they would stop it during the pull;
    // FinishRoutine restores this.
    EnableLowWallCollisions(collider, false);
    SendRpc(&LinkModel::RpcCatch, SyncListExtensions::AsNetId(&pullable));
    Status(value);
    pullable.OnStartPull(OwnerId(), VictimSpeed, Ability());
    _victim = &pullable;
    if (VT::Player* player = pullable.Player()) {
        _victimPlayer = player;
        if (auto* movement = player->GetComponent<VT::Movement>()) {
            // A teleport breaks the hold through OnVictimTeleport. FinishRoutine unsubscribes, so
            // that a reused link does not react to an old victim.
            movement->OnTeleport.Subscribe({this, &LinkModel::OnVictimTeleport});
        }
    }
    _time = 0;
    const std::vector<Engine::Ref<LinkModel>> links = Links();
    // Ends the other running links that share this ability, hold the same body or were cast by the
    // player just caught. If A catches B while B's own link is out, B's link ends.
    for (std::size_t index = links.size(); index-- > 0;) {
        LinkModel* other = links[index].Get();
        if (!other || other == this || other->status.Get() == LinkStatus::Finish) {
            continue;
        }
        if (other->AbilityId.Get() == AbilityId.Get() || other->SameVictimOrVictimIsOwner(&pullable)) {
            other->Crash("Other link: " + std::to_string(index));
        }
    }
}

bool LinkModel::SameVictimOrVictimIsOwner(const LinkPullable* body) {
    // Without this test a null body would equal the empty _victim of a link that holds nothing.
    if (!body) {
        return false;
    }
    if (_victim.Get() == body) {
        return true;
    }
    VT::Player* owner = Owner();
    return owner && owner == body->Player();
}

// Later calls do nothing once the status is Finish, so the first reason stays and FinishRoutine is
// started once per flight. OnCrash listeners run before the change and still see the old status.
void LinkModel::Crash(std::optional<std::string> reason) {
    if (status.Get() == LinkStatus::Finish) {
        return;
    }
    _endReason = reason.value_or(std::string());
    OnCrash.Invoke();
    Status(LinkStatus::Finish);
    StartCoroutine(FinishRoutine());
}

// During the delay the status is already Finish, so FixedUpdate and OnContact leave the link
// alone, but it keeps its victim and its place in the list until the wait is over.
Engine::Task<> LinkModel::FinishRoutine() {
    co_await Engine::WaitForSeconds(FinishDelay);
    auto& links = Links();
    links.erase(std::remove_if(links.begin(), links.end(), [this](const auto& link) { return link.Get() == this; }),
                links.end());
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    if (Engine::Collider* held = _targetCollider.Get()) {
        EnableLowWallCollisions(*held, true);
        _targetCollider = nullptr;
    }
    if (LinkPullable* victim = _victim.Get()) {
        victim->OnEndPull(Ability());
    }
    // The player is remembered apart from the pullable, so the subscription can be removed even if
    // the pullable is gone.
    if (VT::Player* player = _victimPlayer.Get()) {
        if (auto* movement = player->GetComponent<VT::Movement>()) {
            movement->OnTeleport.Unsubscribe({this, &LinkModel::OnVictimTeleport});
        }
    }
    _victim = nullptr;
    _victimPlayer = nullptr;
    Finished = true;
    // Comes last, because the pool may hand the link out again once it is available and the
    // clean-up must not touch the next flight.
    SetIsAvailable(true);
}

void LinkModel::OnVictimTeleport(Vector3) {
    if (status.Get() != LinkStatus::Finish) {
        Crash(std::string("Victim escaped"));
    }
}

// Finish raises both events, first the status change and then OnEnd.
void LinkModel::RpcChangeStatus(LinkStatus value) {
    OnStatusChanged.Invoke(value);
    if (value == LinkStatus::Finish) {
        OnEnd.Invoke();
    }
}

void LinkModel::RpcShoot(std::uint32_t abilityId, Vector3 startPosition, Vector3 targetPosition) {
    // The server set both values during launch, so it skips them; the recolour and shoot events
    // below run on either side.
    if (!isServer()) {
        Ability(FindAbility(abilityId));
        _targetPosition = targetPosition;
    }
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
    InvokeOnProjectileShoot(CastData{startPosition, targetPosition, Vector3::zero}, Threshold::LOCAL);
}

void LinkModel::RpcCatch(std::uint32_t pullableId) {
    OnCatchPlayer.Invoke(pullableId);
}

void LinkAbility::Shoot(Vector3 position, Vector3 /*targetPosition*/, Vector3 direction) {
    ProjectilePool* pool = Pool();
    // With no pool or no free link the cast launches nothing.
    auto* link = pool ? dynamic_cast<LinkModel*>(pool->Get()) : nullptr;
    if (!link) {
        return;
    }
    _activeLink = link;
    link->Shoot(*this, position, direction);
    StartCoroutine(WaitLink());
}

// Works on its own reference, because a new cast may replace _activeLink during the wait. The
// field is cleared only if it still names this link, so an older wait cannot drop a newer one. A
// link that is destroyed ends the wait as well.
Engine::Task<> LinkAbility::WaitLink() {
    Engine::Ref<LinkModel> link = _activeLink;
    if (!link) {
        co_return;
    }
    Engine::WaitWhile flying([link] { return link && link->Status() != LinkStatus::Finish; });
    co_await flying;
    if (_activeLink.Get() == link.Get()) {
        _activeLink = nullptr;
    }
}

void LinkAbility::Interrupt() {
    BasicProjectileAbility::Interrupt();
    // A WaitLink still running then finds a different value in the field and leaves it as it is.
    _activeLink = nullptr;
}

} // namespace VT::Gameplay::Abilities
