/*
 * Places a pooled meteor, waits out the card's activation delay and then applies the impact. The
 * server's Shoot also sends RpcShoot, which hands the same shot to ReplayShot; Fall starts
 * wherever Shoot runs, but Explode goes past its first check only on the server. The impact is
 * then announced by a networked destroy event. The view takes no part in the outcome: it
 * subscribes to the shoot and destroy events and turns them into marker, sound and prop effects.
 */
#include "match/spells/catalogue/Meteor.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/PlayerForceController.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/PropsPusher.h"
#include "match/spells/catalogue/GroundStrike.h"
#include "match/spells/catalogue/PlacedSpellSides.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(MeteorAbility, PooledProjectileAbility) {}

Engine::Task<> MeteorAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    ShootFromPool(targetPosition, direction);
}

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

namespace {
namespace DC = DataContainers;
} // namespace

VT_NETWORK_DESCRIBE(MeteorProjectile, Abilities::PooledProjectileModel) {
    t.ClientRpc("RpcShoot", &MeteorProjectile::RpcShoot).Channel(0);
    // Push passes this same method pointer to ServerGuard, so the registration and the guard must
    // name the same method.
    t.ServerOnly(&MeteorProjectile::Push,
                 "System.Void VT.Gameplay.Model.MeteorProjectile::Push(System.UInt32,Engine.Vector3,System.String)");
}

void MeteorProjectile::Awake() {
    Abilities::PooledProjectileModel::Awake();
    _authority = GetComponent<AuthorityOverUserId>();
}

void MeteorProjectile::Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) {
    TakeFor(ability, _authority);
    const std::shared_ptr<CardData>& card = Data();
    if (const auto* projectile = card ? card->GetDataModule<DC::ProjectileDataModule>() : nullptr) {
        gameObject().setName(projectile->ProjectileName());
    }
    // On the arena floor, whatever the height of the aimed point.
    float floor = position.y;
    if (GameSession* session = GameSession::Instance()) {
        if (SessionAvatar* first = session->SessionPlayers().FirstPlayer()) {
            floor = first->transform().position().y;
        }
    }
    transform().setPosition({position.x, floor, position.z});
    StartCoroutine(Fall());
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
    InvokeOnProjectileShoot(Abilities::CastData{position, {}, {}}, Threshold::LOCAL);
    if (isServer()) {
        // Sends the aimed point as it came in, not the floored one, so the receiver gets the same
        // input as the server.
        SendRpc(&MeteorProjectile::RpcShoot, ability.netId(), position, direction);
    }
}

void MeteorProjectile::RpcShoot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction) {
    ReplayShot(abilityId, position, direction);
}

Engine::Task<> MeteorProjectile::Fall() {
    // Held by value so that the card stays alive while the coroutine is suspended.
    const std::shared_ptr<CardData> card = Data();
    co_await Engine::WaitForSeconds(card ? card->ActivationDelay() : 0.0F);
    Explode();
    // Outside Explode's server check, so a meteor that only replays the shot is also released to
    // its pool.
    WaitAndMakeAvailable(2);
}

// Walks a copy of the unit list and filters each unit by life, side, distance and astral state
// before pushing and damaging it. Without an ability or a card it returns early and no destroy
// event is raised.
void MeteorProjectile::Explode() {
    Abilities::AbilityModel* ability = Ability();
    const std::shared_ptr<CardData> card = Data();
    if (!isServer() || !ability || !card) {
        return;
    }
    const float radius = card->Radius();
    const auto* physics = card->GetDataModule<DC::PhysicsDataModule>();
    const auto* ragdoll = card->GetDataModule<DC::RagDollDataModule>();
    const auto* damage = card->GetDataModule<DC::DamageDataModule>();
    const Engine::Vector3 centre = transform().position();
    const std::uint32_t ownerId = OwnerId();
    bool hit = false;
    // The walk may kill or remove units; it goes over the list as it stands now.
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* agent = ref.Get();
        // An earlier hit in this walk can have killed or removed a unit that is still in the copy,
        // so both are checked at its turn.
        if (!agent || !agent->IsAlive() || DamageAgent::IsFriendly(ownerId, agent->OwnerId())) {
            continue;
        }
        const Engine::Vector3 offset = agent->transform().position() - centre;
        const float distance = offset.magnitude();
        // The ragdoll force grows towards the centre: with radius 5 and distance 2.5 the factor is
        // 0.5, halfway between MinForce and MaxForce. A zero radius gives factor 0 instead of a
        // division by zero.
        const float strength = ragdoll
                                   ? Engine::Mathf::Lerp(ragdoll->ForceData().MinForce, ragdoll->ForceData().MaxForce,
                                                         radius > 0 ? 1 - distance / radius : 0)
                                   : 0.0F;
        const Engine::Vector3 ragdollForce = offset.normalized() * strength;
        // With radius 5, a unit 5.5 away is still hit and one 5.6 away is not.
        if (distance - RimTolerance > radius) {
            continue;
        }
        if (agent->IsPlayer()) {
            // Astral players are neither pushed nor damaged, and they do not count as a hit for
            // the event below.
            if (IDamageStatus* status = agent->Status(); status && status->IsAstral()) {
                continue;
            }
        }
        // The tolerance widens the critical zone as well: radius 5 gives 1.8, so hits closer than
        // 2.3 are critical.
        const bool critical = distance - RimTolerance < radius * CriticalShare;
        const float multiplier =
            critical && damage
                ? ListExtensions::TryGetElementById(damage->CriticalMultiplierList(), std::max(0, ability->CardLevel()))
                : 1.0F;
        const Engine::Vector3 push = Abilities::GroundStrike::PushDirection(offset, 0.1F);
        Push(agent->AsNetId(), push * (physics ? physics->ExplosionForce() : 0.0F), card->Id);
        // The cast drops the fraction: damage 25 with multiplier 1.5 gives 37.
        DamageOther(*agent, static_cast<std::int32_t>(static_cast<float>(ability->Damage()) * multiplier), std::nullopt,
                    ragdollForce, true, critical);
        hit = true;
    }
    // Raised even when nothing was hit, because the view hides its marker on this event and picks
    // the sound from the hit flag.
    InvokeOnProjectileDestroy(Abilities::DestroyData{true, hit}, Threshold::NETWORKED);
}

void MeteorProjectile::Push(std::uint32_t target, Engine::Vector3 force, std::string source) {
    if (!ServerGuard(&MeteorProjectile::Push)) {
        return;
    }
    DamageAgent* unit = DamageAgent::Find(target);
    // An unknown net id or a unit without a force controller is passed over silently.
    if (auto* forces = unit ? unit->GetComponent<VT::PlayerForceController>() : nullptr) {
        forces->AddImpulseOnServer(force, source);
    }
}

void MeteorProjectileView::Awake() {
    MarkerShown = false;
    _meteorProjectile = GetComponent<MeteorProjectile>();
    if (MeteorProjectile* meteor = _meteorProjectile.Get()) {
        meteor->OnProjectileShoot.Subscribe({this, &MeteorProjectileView::OnShoot});
        meteor->OnProjectileDestroy.Subscribe({this, &MeteorProjectileView::DestroyProjectile});
    }
}

void MeteorProjectileView::OnDestroy() {
    // The projectile may already be gone when the view is destroyed; then there is nothing to
    // unsubscribe from.
    if (MeteorProjectile* meteor = _meteorProjectile.Get()) {
        meteor->OnProjectileShoot.Unsubscribe({this, &MeteorProjectileView::OnShoot});
        meteor->OnProjectileDestroy.Unsubscribe({this, &MeteorProjectileView::DestroyProjectile});
    }
}

void MeteorProjectileView::OnShoot(Abilities::CastData) {
    MeteorProjectile* meteor = _meteorProjectile.Get();
    const auto card = meteor ? meteor->Data() : nullptr;
    if (!card) {
        return;
    }
    const auto* physics = card->GetDataModule<DataContainers::PhysicsDataModule>();
    // An acceleration of 20 and a delay of 1.5 give a height of 30; without a physics module the
    // height is 0.
    FallHeight = (physics ? physics->Acceleration() : 0.0F) * card->ActivationDelay();
    MarkerSize = 2 * card->Radius();
    MarkerShown = true;
    MarkerColor = GetTargetColor(meteor->OwnerId());
    Seen.push_back("shoot");
}

void MeteorProjectileView::DestroyProjectile(Abilities::DestroyData data) {
    OnExplode(data.Hit);
}

void MeteorProjectileView::OnExplode(bool impact) {
    MarkerShown = false;
    // The sense is inverted: a hit gives 0 and a miss gives 1, and the recorded text follows the
    // same rule.
    ExplosionParameter = impact ? 0.0F : 1.0F;
    Seen.push_back(std::string("explode ") + (impact ? "0" : "1"));
    MeteorProjectile* meteor = _meteorProjectile.Get();
    const auto card = meteor ? meteor->Data() : nullptr;
    if (card) {
        Abilities::PropsPusher::PushPropsFrom(transform().position(), *card);
    }
}

Engine::Color MeteorProjectileView::GetTargetColor(std::uint32_t ownerId) const {
    using Sides = Abilities::View::PlacedSpellSides;
    // A spectator has no side of their own, so the colour depends on the watched team and the
    // deathmatch colour is not used.
    if (Sides::IsSpectator()) {
        return Sides::OnWatchedTeam(ownerId) ? _blueColor : _targetColorEnemy;
    }
    return Sides::PlayerMarkerColor(ownerId, _targetColorEnemy, _targetColorTeam, _targetColorDeathmatch);
}

} // namespace VT::Gameplay::Model
