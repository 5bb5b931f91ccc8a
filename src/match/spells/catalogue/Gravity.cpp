/*
 * Runs a gravity well that waits out a delay, then pulls unfriendly units towards its centre and
 * hurts them at a steady rate until its life ends. On the server Update drives ServerFrame, which
 * moves bots and playerless bodies itself, while a human player's own client sets that player's
 * velocity on request. _active gates the whole loop, and _lifeTimer, zeroed by Shoot, decides the
 * ticks, the pull strength and the end. Deactivate reports the damage gathered in _stats and tells
 * clients. GravityAbility::Cast asks the caster's earlier well to close before placing a new one.
 */
#include "match/spells/catalogue/Gravity.h"

#include "core/scene/TransformExtensions.h"
#include "core/util/CollectionExtensions.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"

#include <algorithm>
#include <vector>

namespace VT::Gameplay::Model {

namespace {
namespace DC = DataContainers;
constexpr const char* DamageAction = "damage";

// Picks out units the well leaves alone: astral ones and those blocked by a link. An agent without
// a player gives false, so both exemptions apply to players only.
bool HeldOrAstral(const DamageAgent& agent) {
    VT::Player* player = agent.OwnPlayer.Get();
    if (!player) {
        return false;
    }
    if (IDamageStatus* status = agent.Status(); status && status->IsAstral()) {
        return true;
    }
    const auto* state = player->GetComponent<VT::MovementStateModel>();
    return state && state->IsBlockedByLink.Get();
}
} // namespace

VT_NETWORK_DESCRIBE(GravityProjectileModel, Abilities::PooledProjectileModel) {
    t.ClientRpc("RpcShoot", &GravityProjectileModel::RpcShoot);
    t.ClientRpc("RpcMovePlayer", &GravityProjectileModel::RpcMovePlayer);
    t.ClientRpc("RpcStopPlayer", &GravityProjectileModel::RpcStopPlayer);
    t.ClientRpc("RpcDeactivate", &GravityProjectileModel::RpcDeactivate);
}

void GravityProjectileModel::Awake() {
    Abilities::PooledProjectileModel::Awake();
    _authority = GetComponent<AuthorityOverUserId>();
}

// The duration is chosen by card level, with a negative level treated as 0. Without an ability the
// result is 0, and ServerFrame then closes the well on its first frame.
float GravityProjectileModel::LifeTime() {
    Abilities::AbilityModel* ability = Ability();
    const std::shared_ptr<CardData> card = Data();
    if (!card || !ability) {
        return 0.0F;
    }
    const auto& durations = card->DurationList();
    return ListExtensions::TryGetElementById(durations ? &*durations : nullptr, std::max(0, ability->CardLevel()));
}

float GravityProjectileModel::ActivationDelay() {
    const std::shared_ptr<CardData> card = Data();
    return card ? card->ActivationDelay() : 0.0F;
}

void GravityProjectileModel::Shoot(Abilities::AbilityModel& ability, Engine::Vector3 position,
                                   Engine::Vector3 /*direction*/) {
    TakeFor(ability, _authority);
    _lifeTimer = 0;
    if (isServer()) {
        SendRpc(&GravityProjectileModel::RpcShoot, ability.netId(), position);
    }
    transform().setPosition(position);
    InvokeRecolor(OwnerId(), Threshold::LOCAL);
    OnActivate.Invoke();
    StartCoroutine(Activate());
}

void GravityProjectileModel::RpcShoot(std::uint32_t abilityId, Engine::Vector3 position) {
    ReplayShot(abilityId, position, {});
}

// The delay does not use up any lifetime, because Update advances _lifeTimer only once _active is
// set.
Engine::Task<> GravityProjectileModel::Activate() {
    co_await Engine::WaitForSeconds(ActivationDelay());
    if (isServer()) {
        _currentTicks = 0;
    }
    _active = true;
}

void GravityProjectileModel::Update() {
    if (!_active) {
        return;
    }
    if (!isServer()) {
        // A client's life timer follows the server's from the activation, so a pull it makes on request has
        // the strength the server gives the bodies it moves itself.
        _lifeTimer += Engine::Time::deltaTime();
        return;
    }
    // Without a session the server's timer stands still too, since ServerFrame is what advances
    // it.
    if (GameSession::Instance()) {
        ServerFrame();
    }
}

void GravityProjectileModel::ServerFrame() {
    const std::shared_ptr<CardData> card = Data();
    if (!card) {
        return;
    }
    _lifeTimer += Engine::Time::deltaTime();
    bool tick = false;
    // If ATTACK_RATE were 0.5, ticks would fall due at 0.5, 1.0, 1.5 and so on. At most one is
    // taken per frame: a jump from 0.4 to 1.2 gives one now and the other on the next frame, so a
    // slow frame delays damage but does not lose it while the well lives.
    if (_lifeTimer >= static_cast<float>(_currentTicks + 1) * ATTACK_RATE) {
        ++_currentTicks;
        tick = true;
    }
    const float lifeTime = LifeTime();
    // The frame on which the life runs out still goes through the loop: bodies in range are
    // stopped instead of pulled, and Deactivate follows.
    const bool alive = _lifeTimer < lifeTime;
    const float radius = card->Radius();
    const std::uint32_t ownerId = OwnerId();
    const Engine::Vector3 centre = transform().position();
    const auto* ragdoll = card->GetDataModule<DC::RagDollDataModule>();
    // The push points away from the centre and grows towards it. With forces from 2 to 10 and a
    // radius of 4, a unit 1 away gets a factor of 0.75 and a strength of 8.
    const auto knockBack = [&](const DamageAgent& agent) {
        const Engine::Vector3 offset = agent.transform().position() - centre;
        const float strength = ragdoll
                                   ? Engine::Mathf::Lerp(ragdoll->ForceData().MinForce, ragdoll->ForceData().MaxForce,
                                                         radius > 0 ? 1 - offset.magnitude() / radius : 0)
                                   : 0.0F;
        return offset.normalized() * strength;
    };

    // The loop works on its own list, so units that come or go as a result of the damage dealt
    // here do not disturb the iteration.
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* agent = ref.Get();
        if (!agent || agent->IsGodlike.Get() || !agent->IsAlive() ||
            DamageAgent::IsFriendly(ownerId, agent->OwnerId()) || HeldOrAstral(*agent)) {
            continue;
        }
        // The allowance lets a unit count as inside while its centre is still slightly beyond the
        // radius. Close to the middle the result can fall below zero.
        const float distance = (agent->transform().position() - centre).magnitude() - BodyAllowance;
        if (!(distance < radius)) {
            continue;
        }
        auto* body = agent->GetComponent<Engine::Rigidbody>();
        if (VT::Player* player = agent->OwnPlayer.Get()) {
            // The server sets a bot's velocity directly. A human player's body is moved by that
            // player's own client, so the server only sends the request, on each frame the player
            // is in range.
            if (player->IsBot()) {
                if (body && alive) {
                    MovePlayer(*body, distance);
                } else if (body) {
                    body->setVelocity(Engine::Vector3::zero);
                }
            } else if (alive) {
                SendRpc(&GravityProjectileModel::RpcMovePlayer, player->AsNetId());
            } else {
                SendRpc(&GravityProjectileModel::RpcStopPlayer, player->AsNetId());
            }
        } else if (agent->IsShield) {
            // An enemy's shield is only hurt, on ticks.
            if (tick) {
                // Shield damage is not added to _stats, so it does not appear in the final report.
                DamageOther(agent->AsNetId(), std::nullopt, std::nullopt, knockBack(*agent), true, false);
            }
            continue;
        } else if (!body) {
            continue;
        } else if (alive) {
            MovePlayer(*body, distance);
        } else {
            body->setVelocity(Engine::Vector3::zero);
        }
        if (tick) {
            // Set before the damage, so whatever the hit triggers already finds the well's owner
            // as the last attacker.
            agent->LastAttackedNetId = ownerId;
            const std::int32_t dealt = DamageOther(*agent, std::nullopt, std::nullopt, knockBack(*agent), true, false);
            _stats[agent->AsNetId()] += dealt;
        }
    }
    if (!alive) {
        Deactivate();
    }
}

// Replaces the body's velocity instead of adding to it, so repeated calls do not build up speed.
// At distance 2 of radius 4 the first curve is read at 0.5; one second into a life of four, the
// second is read at 0.25. A zero radius or lifetime reads its curve at 0 and avoids the division.
void GravityProjectileModel::MovePlayer(Engine::Rigidbody& body, float distance) {
    const std::shared_ptr<CardData> card = Data();
    if (!card) {
        return;
    }
    const auto* physics = card->GetDataModule<DC::PhysicsDataModule>();
    const float radius = card->Radius();
    const float lifeTime = LifeTime();
    const Engine::Vector3 direction =
        VectorExtensions::Flat(transform().position() - body.transform().position()).normalized();
    body.setVelocity(direction * gravitationCurve.Evaluate(radius > 0 ? distance / radius : 0) *
                     (physics ? physics->ExplosionForce() : 0.0F) *
                     gravitationDistanceCurve.Evaluate(lifeTime > 0 ? _lifeTimer / lifeTime : 0));
}

// The call carries the id of one player, and a client whose local player is someone else ignores
// it. The distance is measured here from the client's own positions, with the same allowance as in
// ServerFrame.
void GravityProjectileModel::RpcMovePlayer(std::uint32_t playerId) {
    VT::Player* me = VT::Player::My();
    if (!me || me->AsNetId() != playerId) {
        return;
    }
    if (auto* body = me->GetComponent<Engine::Rigidbody>()) {
        MovePlayer(*body, (me->transform().position() - transform().position()).magnitude() - BodyAllowance);
    }
}

void GravityProjectileModel::RpcStopPlayer(std::uint32_t playerId) {
    VT::Player* me = VT::Player::My();
    if (!me || me->AsNetId() != playerId) {
        return;
    }
    if (auto* body = me->GetComponent<Engine::Rigidbody>()) {
        body->setVelocity(Engine::Vector3::zero);
    }
}

// Does nothing on a client or when the well is not active, so a well that has already ended is not
// reported twice.
void GravityProjectileModel::Deactivate() {
    if (!isServer() || !_active) {
        return;
    }
    // Has to precede WaitAndMakeAvailable, so that it cannot cancel the wait started there.
    StopAllCoroutines();
    WaitAndMakeAvailable(2);
    _active = false;
    ReportStats();
    SendRpc(&GravityProjectileModel::RpcDeactivate);
}

void GravityProjectileModel::ReportStats() {
    if (const auto& report = DamageServices::Current().ReportAction) {
        const std::shared_ptr<CardData> card = Data();
        const std::uint32_t ownerId = OwnerId();
        for (const auto& [unit, damage] : _stats) {
            report(DamageAction, unit, ownerId, damage, damage, card ? card->Id : std::string());
        }
    }
    // Cleared even when no report action is set, so the next use of this pooled object starts with
    // empty totals.
    _stats.clear();
}

void GravityProjectileModel::RpcDeactivate() {
    // The server has done these steps in Deactivate before sending the call, so only clients
    // repeat them.
    if (!isServer()) {
        StopAllCoroutines();
        WaitAndMakeAvailable(2);
        _active = false;
    }
    OnDeactivate.Invoke();
}

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(GravityAbility, PooledProjectileAbility) {}

Engine::Task<> GravityAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // The object is pooled and may since have been taken for another caster's well, so the owner
    // is compared before it is closed.
    if (Gameplay::Model::GravityProjectileModel* previous = _currentProjectile.Get();
        previous && previous->OwnerId() == OwnerId.Get()) {
        previous->Deactivate();
    }
    _currentProjectile = Pool() ? dynamic_cast<Gameplay::Model::GravityProjectileModel*>(Pool()->Get()) : nullptr;
    if (Gameplay::Model::GravityProjectileModel* well = _currentProjectile.Get()) {
        well->Shoot(*this, targetPosition, direction);
    }
}

} // namespace VT::Gameplay::Abilities
