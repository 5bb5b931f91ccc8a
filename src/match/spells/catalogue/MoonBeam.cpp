/*
 * Places a pooled beam within the card's reach and, after the activation delay, strikes the enemy
 * units in its area. Shoot positions the beam and raises the local events wherever it runs, but
 * only the server starts the delay, so damage, the networked destroy event and the release to the
 * pool all begin there. Explode selects the units and Hit deals with each of them. The view
 * follows the shoot and destroy events to show and hide its marker.
 */
#include "match/spells/catalogue/MoonBeam.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentQuery.h"
#include "match/spells/catalogue/GroundStrike.h"
#include "match/spells/catalogue/PlacedSpellSides.h"

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(MoonBeamAbility, PooledProjectileAbility) {}

Engine::Task<> MoonBeamAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    PooledProjectileModel* beam = Pool() ? Pool()->Get() : nullptr;
    Engine::Transform* source = CastSource();
    if (beam && source) {
        beam->Shoot(*this, LimitTargetPositionByDistance(source->position(), targetPosition), direction);
    }
}

// Shortens the offset but keeps its direction: with reach 8, a target 12 away along z becomes a
// point 8 away along z. Height counts towards the distance, and a target within reach is returned
// unchanged.
Engine::Vector3 MoonBeamAbility::LimitTargetPositionByDistance(Engine::Vector3 origin,
                                                               Engine::Vector3 targetPosition) const {
    const float reach = MaxDistance();
    const Engine::Vector3 offset = targetPosition - origin;
    if (offset.magnitude() > reach) {
        return origin + offset.normalized() * reach;
    }
    return targetPosition;
}

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

namespace DC = DataContainers;

VT_NETWORK_DESCRIBE(MoonBeamProjectile, Abilities::PooledProjectileModel) {
    t.ClientRpc("RpcShoot", &MoonBeamProjectile::RpcShoot).Channel(0);
}

void MoonBeamProjectile::Start() {
    Abilities::PooledProjectileModel::Start();
    _authority = GetComponent<AuthorityOverUserId>();
}

void MoonBeamProjectile::Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) {
    (void)direction;
    // Start fetches this too, but a beam can be shot before its Start has run.
    if (!_authority) {
        _authority = GetComponent<AuthorityOverUserId>();
    }
    // Set before the owner and the card are used, since this beam comes from a pool and may have
    // served another cast.
    Ability(&ability);
    VT::Player* owner = Owner();
    if (owner && _authority && isServer()) {
        if (const auto* ownerAuthority = owner->GetComponent<AuthorityOverUserId>()) {
            // Only the server writes the user id, taking it from the owner, so a reused beam does
            // not keep its previous user.
            _authority->UserId = ownerAuthority->UserId.Get();
        }
    }
    // The beam stands at its owner's height, not at that of the aimed point; the aimed height
    // serves only when there is no owner.
    const float height = owner ? owner->transform().position().y : position.y;
    transform().setPosition({position.x, height, position.z});
    InvokeOnProjectileShoot(Abilities::CastData{}, Threshold::LOCAL);
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
    if (isServer()) {
        // Clients start no countdown of their own; their marker goes when the networked destroy
        // event arrives.
        StartCoroutine(Delay());
        SendRpc(&MoonBeamProjectile::RpcShoot, AbilityId.Get(), position);
    }
}

void MoonBeamProjectile::RpcShoot(std::uint32_t abilityId, Engine::Vector3 position) {
    // The direction is left empty because Shoot does not use it.
    ReplayShot(abilityId, position, {});
}

Engine::Task<> MoonBeamProjectile::Delay() {
    // This copy keeps the card alive across the wait; Explode fetches the card again for itself.
    const std::shared_ptr<CardData> card = Data();
    co_await Engine::WaitForSeconds(card ? card->ActivationDelay() : 0.0F);
    Explode();
}

void MoonBeamProjectile::Explode() {
    const std::shared_ptr<CardData> card = Data();
    if (!isServer() || !card) {
        return;
    }
    // The query does the filtering: living units that are not friendly with the owner, within the
    // card's radius plus the rim tolerance. Hit runs for each match.
    DamageAgentQuery()
        .AreAlive(true)
        .FriendlyWith(false, OwnerId())
        .IsWithinRange(transform().position(), card->Radius() + RimTolerance)
        .Execute([this](DamageAgent& unit) { Hit(unit); });
    // The hit flag is true even when no unit matched; the beam's view ignores the event's data, so
    // its marker closes either way.
    InvokeOnProjectileDestroy(Abilities::DestroyData{true, true}, Threshold::NETWORKED);
    WaitAndMakeAvailable(2);
}

// Pushes and damages one unit. Unlike the meteor, distance changes neither the damage nor the
// ragdoll force, and no hit is critical. Without a physics or ragdoll module the matching force is
// zero, but the damage still applies.
void MoonBeamProjectile::Hit(DamageAgent& unit) {
    const std::shared_ptr<CardData> card = Data();
    Abilities::AbilityModel* ability = Ability();
    if (!card || !ability) {
        return;
    }
    const Engine::Vector3 centre = transform().position();
    const Engine::Vector3 direction = Abilities::GroundStrike::PushDirection(unit.transform().position() - centre, 0);
    const auto* physics = card->GetDataModule<DC::PhysicsDataModule>();
    const auto* ragdoll = card->GetDataModule<DC::RagDollDataModule>();
    Push(unit, direction * (physics ? physics->ExplosionForce() : 0.0F), card->Id);
    DamageOther(unit, ability->Damage(), centre, direction * (ragdoll ? ragdoll->ForceData().Force : 0.0F), true,
                false);
}

void MoonBeamProjectileView::Awake() {
    MarkerShown = false;
    _moonBeamProjectile = GetComponent<MoonBeamProjectile>();
    if (MoonBeamProjectile* beam = _moonBeamProjectile.Get()) {
        beam->OnProjectileShoot.Subscribe({this, &MoonBeamProjectileView::OnShoot});
        beam->OnProjectileDestroy.Subscribe({this, &MoonBeamProjectileView::OnExplode});
    }
}

void MoonBeamProjectileView::OnDestroy() {
    // The same pairs as in Awake are removed, so the projectile does not call a destroyed view.
    if (MoonBeamProjectile* beam = _moonBeamProjectile.Get()) {
        beam->OnProjectileShoot.Unsubscribe({this, &MoonBeamProjectileView::OnShoot});
        beam->OnProjectileDestroy.Unsubscribe({this, &MoonBeamProjectileView::OnExplode});
    }
}

void MoonBeamProjectileView::OnShoot(Abilities::CastData) {
    MarkerShown = true;
    SetColor();
    MoonBeamProjectile* beam = _moonBeamProjectile.Get();
    const auto card = beam ? beam->Data() : nullptr;
    // Twice the radius, so radius 3 gives 6; without a card the marker is still flagged as shown,
    // with size 0.
    MarkerSize = card ? 2 * card->Radius() : 0.0F;
    Seen.push_back("shoot");
}

void MoonBeamProjectileView::SetColor() {
    MoonBeamProjectile* beam = _moonBeamProjectile.Get();
    // Without a projectile the colour is worked out for owner id 0.
    MarkerColor = GetTargetColor(beam ? beam->OwnerId() : 0U);
    onSetColor.Invoke(MarkerColor);
}

Engine::Color MoonBeamProjectileView::GetTargetColor(std::uint32_t ownerId) const {
    using Sides = Abilities::View::PlacedSpellSides;
    // Only two colours are used: a spectator's watched team or the local player's team gets blue,
    // everyone else the enemy colour.
    const bool ours = Sides::IsSpectator() ? Sides::OnWatchedTeam(ownerId) : Sides::OnMyTeam(ownerId);
    return ours ? _blueColor : _targetColorEnemy;
}

void MoonBeamProjectileView::OnExplode(Abilities::DestroyData) {
    MarkerShown = false;
    Seen.push_back("explode");
}

} // namespace VT::Gameplay::Model
