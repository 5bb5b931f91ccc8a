/*
 * Describes dangers that bots should step away from. Each danger registers in a per-world list and
 * answers two questions: whether an agent is inside its zone, and which way leads out from a given
 * position. Some kinds are switched on by an ability's cast events, with or without a timer, while
 * others derive their state from a laser, a projectile's movement or an interface on the same
 * object. Zones are either a distance around a point or a flat distance from a line segment.
 */
#include "match/bots/decisions/BotAvoidance.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "core/util/Utils.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>

namespace VT {

using Engine::Vector3;
using Agent = Gameplay::Model::DamageAgent;

// Register adds entries and OnDestroy removes them, one list for each world.
Engine::PerWorld<std::vector<Engine::Ref<BotAvoidanceTarget>>> BotAvoidanceTarget::_avoidanceTargets;

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// The flat distance from the point to the segment, and the flat vector from the segment's nearest point.
Vector3 FromSegment(const Vector3& from, const Vector3& to, const Vector3& point) {
    const Vector3 a = Flat(from);
    const Vector3 b = Flat(to);
    const Vector3 c = Flat(point);
    // When both ends coincide the line has no direction, so the point itself is used. For a
    // segment from (0,0,0) to (10,0,0) and a point (4,3,2), the nearest point is (4,0,0) and the
    // result (0,0,2): height is ignored.
    const Vector3 nearest = a == b ? a : Utils::GetClosestPointOnLine(a, b, c);
    return c - nearest;
}

} // namespace

void BotAvoidanceTarget::Start() {
    StartCoroutine(Register());
}

// A coroutine because the owner's user id may arrive after the object starts. Without a data
// holder the danger is never listed.
Engine::Task<> BotAvoidanceTarget::Register() {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    if (!holder) {
        co_return;
    }
    _data = holder->BotAvoidanceData;
    if (!NetworkPeers::IsServerActive()) {
        setEnabled(false);
    }
    // Listed before the wait below, so the danger can be found while OwnerID is still being
    // resolved.
    _avoidanceTargets->push_back(this);
    const auto* authority = GetComponent<AuthorityOverUserId>();
    if (!authority) {
        // Known by now: the spawn gives the spell its owner before the object starts.
        OwnerID = KnownOwnerId();
        co_return;
    }
    // The captured Ref lets the wait also end if the component disappears before its user id is
    // filled in.
    Engine::WaitUntil known([authority = Engine::Ref<const AuthorityOverUserId>(authority)] {
        return !authority || !authority->UserId->empty();
    });
    co_await known;
    ISessionPlayers* players = BotSession::Players();
    const SessionAvatar* owner = players && authority ? players->GetPlayer(authority->UserId.Get()) : nullptr;
    // Falls back to the id known from the spawn when the user has no avatar in the session.
    OwnerID = owner ? owner->AsNetId() : KnownOwnerId();
}

void BotAvoidanceTarget::OnDestroy() {
    // Sweeps out entries whose object has already gone along with this one.
    std::erase_if(*_avoidanceTargets, [this](const auto& ref) { return !ref || ref.Get() == this; });
}

float BotAvoidanceTarget::AvoidDistance() const {
    return _data ? _data->AvoidDistance : DataContainers::AI::BotAvoidanceData{}.AvoidDistance;
}

float BotAvoidanceTarget::LinearAvoidDistance() const {
    return _data ? _data->LinearProjectileAvoidDistance
                 : DataContainers::AI::BotAvoidanceData{}.LinearProjectileAvoidDistance;
}

// An agent that belongs to a player answers with the player's id, so it can be compared with owner
// ids; one without a player uses its own.
std::uint32_t BotAvoidanceTarget::AgentNetId(const Agent& agent) {
    const Player* player = agent.GetPlayer();
    return player ? player->AsNetId() : agent.netId();
}

bool BotAvoidanceTarget::IsOtherTeam(const Agent& agent, std::uint32_t ownerId) {
    return !Team::Same(AgentNetId(agent), ownerId);
}

Vector3 BotAvoidanceTarget::AgentPosition(const Agent& agent) {
    return agent.transform().position();
}

void AbilityAvoidance::Awake() {
    _ability = GetComponent<Gameplay::Abilities::AbilityModel>();
    if (Gameplay::Abilities::AbilityModel* ability = _ability.Get()) {
        ability->BeforeCast.Subscribe({this, &AbilityAvoidance::BeforeCastHandler});
        ability->AfterCast.Subscribe({this, &AbilityAvoidance::AfterCastHandler});
        // Remembered so that OnDestroy unsubscribes only what was really subscribed.
        _subscribed = true;
    }
}

void AbilityAvoidance::OnDestroy() {
    if (Gameplay::Abilities::AbilityModel* ability = _ability.Get(); ability && _subscribed) {
        ability->BeforeCast.Unsubscribe({this, &AbilityAvoidance::BeforeCastHandler});
        ability->AfterCast.Unsubscribe({this, &AbilityAvoidance::AfterCastHandler});
    }
    // The base version removes this danger from the shared list, so an override has to call it.
    BotAvoidanceTarget::OnDestroy();
}

std::uint32_t AbilityAvoidance::AbilityOwnerId() const {
    const Gameplay::Abilities::AbilityModel* ability = _ability.Get();
    return ability ? ability->OwnerId.Get() : 0;
}

const Player* AbilityAvoidance::AbilityOwner() const {
    const Gameplay::Abilities::AbilityModel* ability = _ability.Get();
    if (!ability) {
        return nullptr;
    }
    // The spell learns its owner once it has started; its owner's id is known from its spawn.
    const Player* owner = ability->Owner();
    return owner ? owner : Player::GetPlayerByNetID(ability->OwnerId.Get());
}

Vector3 AbilityAvoidance::OwnerPosition() const {
    const Player* owner = AbilityOwner();
    return owner ? owner->transform().position() : Vector3::zero;
}

// Restarts the time window. With 3 s windows asked for at 0 s and 2 s, the danger lasts until 5 s;
// if the old timer were not stopped, it would end at 3 s.
void AbilityAvoidance::ActivateFor(float seconds) {
    Active(true);
    StopCoroutine(_timer);
    _timer = StartCoroutine(DeactivateAfter(seconds));
}

Engine::Task<> AbilityAvoidance::DeactivateAfter(float seconds) {
    Engine::WaitForSeconds wait(seconds);
    co_await wait;
    Active(false);
}

// The zone stays where the cast was aimed. No timer starts here, unlike in TimedAvoidance.
void AOEAvoidance::OnBeforeCast(Gameplay::Abilities::CastData data) {
    _position = data.TargetPosition;
    Active(true);
}

bool AOEAvoidance::IsInDangerZone(const Agent& agent) const {
    return Active() && IsOtherTeam(agent, AbilityOwnerId()) &&
           Vector3::Distance(AgentPosition(agent), _position) < AvoidDistance();
}

Vector3 AOEAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    return (position - _position).normalized();
}

void TimedAvoidance::OnBeforeCast(Gameplay::Abilities::CastData data) {
    _position = data.TargetPosition;
    ActivateFor(_timedAvoidanceDuration);
}

void PlayerAvoidance::OnBeforeCast(Gameplay::Abilities::CastData /*data*/) {
    ActivateFor(_duration);
}

// The owner's position is read on each call, so the zone travels with the player.
bool PlayerAvoidance::IsInDangerZone(const Agent& agent) const {
    return Active() && IsOtherTeam(agent, OwnerID) &&
           Vector3::Distance(AgentPosition(agent), OwnerPosition()) < AvoidDistance();
}

Vector3 PlayerAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    return (position - OwnerPosition()).normalized();
}

// Endangers only the agent being channelled, and only while it is near the caster. An ability that
// does not implement IBotChannelDanger yields false.
bool ChannelAvoidance::IsInDangerZone(const Agent& agent) const {
    const auto* channel = dynamic_cast<const IBotChannelDanger*>(Ability());
    if (!Active() || !channel || channel->ChannelTarget() != &agent) {
        return false;
    }
    if (_spareFriendlyTarget && Agent::IsFriendly(AgentNetId(agent), AbilityOwnerId())) {
        return false;
    }
    return Vector3::Distance(AgentPosition(agent), OwnerPosition()) < AvoidDistance();
}

Vector3 ChannelAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    return (position - OwnerPosition()).normalized();
}

// Asks the ability itself instead of using the stored flag, so the danger lasts exactly as long as
// the laser reports releasing.
bool LaserShotAvoidance::Active() const {
    const auto* laser = dynamic_cast<const IBotLaserDanger*>(Ability());
    return laser && laser->IsLaserReleasing();
}

// Rebuilt on each query from the owner's position and facing, so the danger line swings as the
// owner turns.
void LaserShotAvoidance::Segment(Vector3& from, Vector3& to) const {
    const Player* owner = AbilityOwner();
    from = owner ? owner->transform().position() : Vector3::zero;
    to = from + (owner ? owner->transform().forward() : Vector3::forward) * LaserLength;
}

bool LaserShotAvoidance::IsInDangerZone(const Agent& agent) const {
    if (!Active() || !IsOtherTeam(agent, OwnerID)) {
        return false;
    }
    Vector3 from;
    Vector3 to;
    Segment(from, to);
    return FromSegment(from, to, AgentPosition(agent)).magnitude() < LinearAvoidDistance();
}

Vector3 LaserShotAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    Vector3 from;
    Vector3 to;
    Segment(from, to);
    // The result has length 2, where the other line-based danger returns a unit vector.
    return FromSegment(from, to, position).normalized() * 2.0F;
}

void LinearProjectileAvoidance::Awake() {
    _oldPosition = transform().position();
    _oldPlacement = transform().placementStamp();
}

// Works out the flight direction from the change of position between physics steps. The danger is
// on only in steps where the object really moved.
void LinearProjectileAvoidance::FixedUpdate() {
    const Engine::Transform& own = transform();
    if (own.placementStamp() == _oldPlacement) {
        // Placed as at the last step: it has not moved.
        _direction = Vector3::zero;
        Active(false);
        return;
    }
    const Vector3 position = own.position();
    _oldPlacement = own.placementStamp();
    const Vector3 moved = position - _oldPosition;
    // Updated even when the move is below the threshold, so slow drift never adds up: two steps of
    // half the threshold each still count as standing still.
    _oldPosition = position;
    if (moved.magnitude() > MovingThreshold) {
        _direction = moved.normalized();
        Active(true);
    } else {
        _direction = Vector3::zero;
        Active(false);
    }
}

bool LinearProjectileAvoidance::IsInDangerZone(const Agent& agent) const {
    if (!Active() || _direction == Vector3::zero || !IsOtherTeam(agent, OwnerID)) {
        return false;
    }
    const Vector3 from = transform().position();
    // The line runs from the projectile's present position ahead along its flight, so the zone
    // moves with it.
    return FromSegment(from, from + _direction * AheadDistance, AgentPosition(agent)).magnitude() <
           LinearAvoidDistance();
}

// Leads sideways off the path. For a projectile at the origin flying along x and a bot at (4,0,1)
// beside the line, the result is (0,0,1).
Vector3 LinearProjectileAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    const Vector3 from = transform().position();
    return FromSegment(from, from + _direction * AheadDistance, position).normalized();
}

const IBotChainLightningDanger* ChainLightingAvoidance::Projectile() const {
    return GetComponent<IBotChainLightningDanger>();
}

bool ChainLightingAvoidance::Active() const {
    const IBotChainLightningDanger* projectile = Projectile();
    return projectile && projectile->IsActive();
}

bool ChainLightingAvoidance::IsInDangerZone(const Agent& agent) const {
    // Active has already found the projectile, which is why it can be used here without another
    // null check. The order of the two conditions matters.
    return Active() && Vector3::Distance(AgentPosition(agent), Projectile()->CurrentTargetPoint()) < AvoidDistance();
}

Vector3 ChainLightingAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    const IBotChainLightningDanger* projectile = Projectile();
    return projectile ? (position - projectile->CurrentTargetPoint()).normalized() : position;
}

const IBotSunRayDanger* SunRayAvoidance::Projectile() const {
    return GetComponent<IBotSunRayDanger>();
}

bool SunRayAvoidance::Active() const {
    const IBotSunRayDanger* projectile = Projectile();
    return projectile && projectile->IsShooting();
}

// Only the agent the ray is aimed at is in danger, matched by net id, and only while it is near
// this object.
bool SunRayAvoidance::IsInDangerZone(const Agent& agent) const {
    const IBotSunRayDanger* projectile = Projectile();
    const Agent* target = projectile ? projectile->RayTarget() : nullptr;
    return Active() && target && target->netId() == agent.netId() &&
           Vector3::Distance(AgentPosition(agent), transform().position()) < AvoidDistance();
}

Vector3 SunRayAvoidance::DirectionToAvoidFromPosition(const Vector3& position) const {
    return (position - transform().position()).normalized();
}

} // namespace VT
