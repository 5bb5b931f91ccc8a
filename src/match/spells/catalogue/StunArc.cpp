/*
 * Runs a lobbed shell from cast to blast. The ability takes a projectile from the pool; Shoot
 * places it at the landing point, works out the flight time, starts the Land timer and tells the
 * view, and the server passes the shot on by RPC. When the timer ends, Explode deals the damage on
 * the server and RpcExplode carries the outcome to the view. The view animates its own shell for
 * the same delay, so the flight shown has no say in what is hit.
 */
#include "match/spells/catalogue/StunArc.h"

#include "core/scene/TransformExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentQuery.h"
#include "match/spells/PropsPusher.h"
#include "match/spells/catalogue/PlacedSpellSides.h"

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(StunArcProjectileAbility, PooledProjectileAbility) {}

Engine::Task<> StunArcProjectileAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition,
                                              bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // The target goes in as the shot's position, which Shoot treats as the landing point; the pool
    // is touched after the base cast has finished.
    ShootFromPool(targetPosition, direction);
}

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

namespace DC = DataContainers;

VT_NETWORK_DESCRIBE(StunArcProjectile, Abilities::PooledProjectileModel) {
    t.ClientRpc("RpcShoot", &StunArcProjectile::RpcShoot).Channel(0);
    t.ClientRpc("RpcExplode", &StunArcProjectile::RpcExplode).Channel(0);
}

void StunArcProjectile::Awake() {
    Abilities::PooledProjectileModel::Awake();
    _authority = GetComponent<AuthorityOverUserId>();
}

// The flight time must be stored before the shoot event is raised, because the view reads Delay()
// in its handler to time the visible shell.
void StunArcProjectile::Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) {
    TakeFor(ability, _authority);
    VT::Player* owner = Owner();
    const std::shared_ptr<CardData> card = Data();
    if (const auto* projectile = card ? card->GetDataModule<DC::ProjectileDataModule>() : nullptr) {
        gameObject().setName(projectile->ProjectileName());
    }
    // The shell object stands where it lands, so the blast's attack point, shake and prop push are there.
    transform().setPosition(position);
    const auto* physics = card ? card->GetDataModule<DC::PhysicsDataModule>() : nullptr;
    const float speed = physics ? physics->Acceleration() : 0.0F;
    _delay = 0;
    if (speed > 0) {
        const Engine::Vector3 from = owner ? owner->transform().position() : position;
        // Height is left out: a flat distance of 12 at speed 8 takes 1.5 s, however far the target
        // lies above or below. Without an owner the distance is 0 and the shell lands at once.
        _delay = (VectorExtensions::Flat(position) - VectorExtensions::Flat(from)).magnitude() / speed;
    } else {
        KLogger::LogError("[StunArcProjectile] the card \"" + (card ? card->Id : std::string()) +
                          "\" has no flight speed above 0; the shell lands at once");
    }
    StartCoroutine(Land(_delay, position));
    InvokeOnProjectileShoot(Abilities::CastData{position, {}, {}}, Threshold::LOCAL);
    // The guard keeps a peer that is not the server from sending the shot on again.
    if (isServer()) {
        SendRpc(&StunArcProjectile::RpcShoot, ability.netId(), position, direction);
    }
}

void StunArcProjectile::RpcShoot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction) {
    ReplayShot(abilityId, position, direction);
}

// Explode returns early off the server, but the wait for reuse follows on any peer running this
// routine, so the shell there becomes available again too.
Engine::Task<> StunArcProjectile::Land(float delay, Engine::Vector3 position) {
    co_await Engine::WaitForSeconds(delay);
    Explode(position);
    WaitAndMakeAvailable(AvailableAfter);
}

void StunArcProjectile::Explode(Engine::Vector3 explodePosition) {
    const std::shared_ptr<CardData> card = Data();
    if (!isServer() || !card) {
        return;
    }
    bool impact = false;
    // Strikes living players not friendly with the owner, within the card's radius of the blast,
    // leaving out those who are godlike or under the astral-shift modifier.
    DamageAgentQuery()
        .AreAlive(true)
        .ArePlayers(true)
        .FriendlyWith(false, OwnerId())
        .IsGodlike(false)
        .IsWithinRange(explodePosition, card->Radius())
        .IsAffectedByModifier(false, AstralShiftModifier)
        .Execute([&](DamageAgent& agent) {
            // The empty optionals give no damage, point or force of their own for this hit.
            DamageOther(agent, std::nullopt, std::nullopt, std::nullopt, true, false);
            impact = true;
        });
    // Sent even when nobody was struck, since the view needs it to hide the marker and to pick the
    // blast's sound.
    SendRpc(&StunArcProjectile::RpcExplode, impact);
}

void StunArcProjectile::RpcExplode(bool impact) {
    OnExplode.Invoke(impact);
}

void StunArcProjectileView::Awake() {
    MarkerShown = false;
    _arcProjectile = GetComponent<StunArcProjectile>();
    if (StunArcProjectile* arc = _arcProjectile.Get()) {
        arc->OnProjectileShoot.Subscribe({this, &StunArcProjectileView::OnShoot});
        arc->OnExplode.Subscribe({this, &StunArcProjectileView::OnExplode});
    }
}

void StunArcProjectileView::OnDestroy() {
    if (StunArcProjectile* arc = _arcProjectile.Get()) {
        arc->OnProjectileShoot.Unsubscribe({this, &StunArcProjectileView::OnShoot});
        arc->OnExplode.Unsubscribe({this, &StunArcProjectileView::OnExplode});
    }
}

void StunArcProjectileView::OnShoot(Abilities::CastData data) {
    StunArcProjectile* arc = _arcProjectile.Get();
    const auto card = arc ? arc->Data() : nullptr;
    const float radius = card ? card->Radius() : 0.0F;
    // The shell is a child of an object already standing at the landing point, so it has to be
    // moved to the owner in world space before the flight reads its start.
    if (Engine::Transform* shell = _projectile.Get()) {
        if (VT::Player* owner = arc->Owner()) {
            shell->setPosition(owner->transform().position());
        }
        shell->gameObject().SetActive(true);
        ShellShown = true;
        FlightStart = shell->position();
    }
    // The radius becomes a diameter: a card radius of 3 gives a marker 6 across.
    MarkerSize = 2 * radius;
    MarkerPosition = data.Position + _targetImageOffset;
    MarkerShown = true;
    MarkerColor = GetTargetColor(arc ? arc->OwnerId() : 0U);
    Seen.push_back("shoot");
    StartCoroutine(Fly(arc ? arc->Delay() : 0.0F, data.Position));
}

Engine::Task<> StunArcProjectileView::Fly(float delay, Engine::Vector3 target) {
    Engine::Transform* shell = _projectile.Get();
    if (!shell) {
        co_return;
    }
    // The flight starts from the shell's world position (the owner's), as OnShoot placed it.
    const Engine::Vector3 start = shell->position();
    const float distance = (VectorExtensions::Flat(target) - VectorExtensions::Flat(start)).magnitude();
    float timer = 0;
    // A delay of 0 never enters the loop, which also keeps the division by delay away from zero.
    while (timer < delay) {
        const float t = timer / delay;
        Engine::Vector3 point = Engine::Vector3::Lerp(start, target, t);
        // Height is the start height plus the curve scaled by flat distance, replacing the
        // interpolated y. Over a distance of 12, the default curve peaks at 0.5 · 12 = 6 above the
        // start at half time.
        point.y = start.y + _flightPathCurve.Evaluate(t) * distance;
        // Turned before it moves: once the shell stands on the point there is no direction left to
        // look in.
        shell->LookAt(point);
        shell->setPosition(point);
        timer += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    shell->gameObject().SetActive(false);
    ShellShown = false;
}

void StunArcProjectileView::OnExplode(bool impact) {
    MarkerShown = false;
    // The shell object stands at the landing point; the visual may still be a frame short of it.
    BlastPosition = transform().position();
    // The parameter is inverted against the flag: 0 for a hit, 1 for a miss.
    ExplosionParameter = impact ? 0.0F : 1.0F;
    Seen.push_back(std::string("explode ") + (impact ? "0" : "1"));
    StunArcProjectile* arc = _arcProjectile.Get();
    const auto card = arc ? arc->Data() : nullptr;
    if (card) {
        Abilities::PropsPusher::PushPropsFrom(transform().position(), *card);
    }
}

Engine::Color StunArcProjectileView::GetTargetColor(std::uint32_t ownerId) const {
    using Sides = Abilities::View::PlacedSpellSides;
    if (Sides::IsSpectator()) {
        return Sides::OnMyTeam(ownerId) ? _blueColor : _targetColorEnemy;
    }
    // With the default colours a playing viewer sees the own team's marker green in a team battle
    // and yellow in other modes, and red for anyone else's.
    return Sides::PlayerMarkerColor(ownerId, _targetColorEnemy, _targetColorTeam, _targetColorDeathmatch);
}

} // namespace VT::Gameplay::Model
