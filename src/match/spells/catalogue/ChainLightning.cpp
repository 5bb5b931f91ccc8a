/*
 * Launches a pooled projectile whose server coroutine carries lightning from the caster to the
 * selected target and on from victim to victim. Cast checks the target and shoots the projectile;
 * OnShoot starts Chain, which for each jump informs the clients, waits, checks the target again,
 * calls AttackTarget and asks FindClosestTarget for the next unit. The chain ends when no target
 * is left or the current one escapes, and the projectile is then destroyed. Clients run no chain
 * of their own and follow the two RPCs.
 */
#include "match/spells/catalogue/ChainLightning.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/catalogue/CastPoints.h"
#include "match/spells/catalogue/UnitChecks.h"
#include "match/spells/projectiles/ProjectilePool.h"

#include <limits>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;

VT_NETWORK_DESCRIBE(ChainLightning, PooledProjectileAbility) {}

VT_NETWORK_DESCRIBE(ChainLightningProjectileModel, ProjectileModel) {
    t.ClientRpc("RpcOnAttackTarget", &ChainLightningProjectileModel::RpcOnAttackTarget).Channel(0);
    t.ClientRpc("RpcOnChainEnd", &ChainLightningProjectileModel::RpcOnChainEnd).Channel(0);
}

bool ChainLightning::IsSuitableTarget(const DamageAgent* agent) {
    return agent && !agent->IsGodlike;
}

Engine::Task<> ChainLightning::Cast(Vector3 direction, Vector3 targetPosition, bool /*isAutoAimed*/) {
    co_await AbilityModel::Cast(direction, targetPosition, false);
    // The common cast steps and the cast event come before the target check, so a cast without a
    // suitable target still goes through them but launches nothing.
    InvokeOnCast(CastData{}, Threshold::NETWORKED);
    Gameplay::Model::AbilitySelector* selector = UnitChecks::SelectorOf(Owner());
    if (!selector || !IsSuitableTarget(selector->Target.Get())) {
        co_return;
    }
    Engine::Transform* source = CastSource();
    ProjectilePool* pool = Pool();
    if (!source || !ProjectileData() || !pool) {
        co_return;
    }
    if (PooledProjectileModel* projectile = pool->Get()) {
        projectile->Shoot(*this, CastPoints::Muzzle(*source, *ProjectileData(), direction), direction);
    }
}

void ChainLightningProjectileModel::BuildTemplate(Engine::GameObject& root) {
    root.setTag(ProjectileTag);
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->setUseGravity(false);
    // A threshold of zero keeps the resting body from falling asleep in the physics engine.
    body->setSleepThreshold(0.0F);
    auto* box = root.AddComponent<Engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({0.6F, 1.0F, 0.6F});
    root.AddComponent<AuthorityOverUserId>();
    root.AddComponent<ChainLightningProjectileModel>();
}

void ChainLightningProjectileModel::Initialize() {
    const auto card = Data();
    // May stay null when the card or its module is absent; Chain then uses a delay of zero.
    _chainLightningData = card ? card->GetDataModule<DataContainers::ChainLightningDataModule>() : nullptr;
}

void ChainLightningProjectileModel::OnShoot(Vector3 position, Vector3 /*direction*/) {
    _castPosition = position;
    OnChainStart.Invoke();
    if (!isServer()) {
        return;
    }
    VT::Player* owner = Owner();
    Gameplay::Model::AbilitySelector* selector = UnitChecks::SelectorOf(owner);
    // The target is read from the selector again here, separately from the check in Cast. Either
    // end may be null, in which case Chain skips its loop and goes straight to the end steps.
    _chain = StartCoroutine(Chain(UnitChecks::AgentOf(owner), selector ? selector->Target.Get() : nullptr));
}

void ChainLightningProjectileModel::CommonDestroy(bool /*explode*/) {
    if (!isServer()) {
        return;
    }
    _active = false;
    if (_chain) {
        // The handle leaves _chain before the coroutine is stopped, so a further call finds
        // nothing to stop. A chain stopped here does not reach its own RpcOnChainEnd.
        const Engine::TaskHandle chain = *_chain;
        _chain.reset();
        StopCoroutine(chain);
    }
}

Engine::Task<> ChainLightningProjectileModel::Chain(Engine::Ref<DamageAgent> start, Engine::Ref<DamageAgent> end) {
    _active = true;
    // Where the bots keep out of from the start: the first victim, not where the previous chain ended.
    _currentTarget = end ? end->transform().position() : _castPosition;
    // The launch's own call goes out after this routine starts: the first jump follows it to the clients.
    co_await Engine::NextFrame();
    // Each pass is one jump from start to end. Clients hear of it before the delay, so the bolt
    // can be shown while the damage is still pending.
    while (start && end) {
        SendRpc(&ChainLightningProjectileModel::RpcOnAttackTarget, start->AsNetId(), end->AsNetId());
        _currentTarget = end->transform().position();
        VT::Player* avatar = end->OwnPlayer.Get();
        auto* movement = avatar ? avatar->GetComponent<VT::Movement>() : end->GetComponent<VT::Movement>();
        // The jump has already been announced, so a bolt towards an astral unit is sent to the
        // clients but deals no damage and ends the chain.
        if (UnitChecks::IsAstral(UnitChecks::ModifiersOf(*end))) {
            break;
        }
        // Cleared for each jump, so that a teleport during an earlier one does not break this one.
        _teleported = false;
        if (movement) {
            movement->OnTeleport.Subscribe({this, &ChainLightningProjectileModel::OnTargetTeleport});
        }
        float delay = _chainLightningData ? _chainLightningData->LightningDelay() : 0.0F;
        // Counts down frame by frame instead of sleeping once, so that a teleport ends the wait
        // early. A delay of 0.25 with frames of 0.1 takes three frames: 0.15, 0.05, -0.05.
        while (delay > 0 && !_teleported) {
            co_await Engine::NextFrame();
            delay -= Engine::Time::deltaTime();
        }
        // The movement pointer was taken before the wait, so it is used only while the target
        // still exists.
        if (movement && end) {
            movement->OnTeleport.Unsubscribe({this, &ChainLightningProjectileModel::OnTargetTeleport});
        }
        if (!end) {
            break;
        }
        // Everything about the target is read afresh, since it may have hidden, teleported or
        // turned astral during the wait. Any of these ends the chain without damage and without
        // looking for a replacement.
        avatar = end->OwnPlayer.Get();
        const bool hidden = avatar && UnitChecks::IsHiddenFromAttack(avatar);
        if (hidden || _teleported || UnitChecks::IsAstral(UnitChecks::ModifiersOf(*end))) {
            break;
        }
        AttackTarget(*end);
        // The victim becomes the start of the next jump; a null result from the search ends the
        // loop.
        start = end;
        end = FindClosestTarget(start.Get());
    }
    _active = false;
    SendRpc(&ChainLightningProjectileModel::RpcOnChainEnd);
    // This routine is ending: the destroy must not stop it.
    _chain.reset();
    DestroyProjectile(false);
}

void ChainLightningProjectileModel::AttackTarget(DamageAgent& target) {
    // Counted before the friendly check, so a jump onto a friendly unit uses up one of the limited
    // jumps although it deals no damage.
    ++_jumpCount;
    const std::uint32_t ownerId = OwnerId();
    if (DamageAgent::IsFriendly(ownerId, target.OwnerId())) {
        return;
    }
    if (target.IsShield && DamageAgent::IsFriendly(target.OwnerId(), ownerId)) {
        return;
    }
    const auto card = Data();
    const auto* ragDoll = card ? card->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
    VT::Player* owner = Owner();
    // The push points away from the caster, not from the previous unit in the chain; without a
    // caster, the projectile's own position serves. Without ragdoll data the force is zero.
    const Vector3 from = owner ? owner->transform().position() : transform().position();
    const Vector3 force =
        (target.transform().position() - from).normalized() * (ragDoll ? ragDoll->ForceData().Force : 0.0F);
    DamageOther(target, std::nullopt, std::nullopt, force, true, false);
}

DamageAgent* ChainLightningProjectileModel::FindClosestTarget(DamageAgent* lastHitDamageAgent) {
    const DamageAgent* own = UnitChecks::AgentOf(Owner());
    // Once _jumpCount reaches JUMP_LIMIT_COUNT the search stops. It also needs a living caster
    // with at least 1 health, so 0.4 left counts as dead here.
    if (_jumpCount > JUMP_LIMIT_COUNT - 1 || !own || !own->IsAlive() || own->IsSpirit || own->RemainHealth < 1 ||
        !lastHitDamageAgent || lastHitDamageAgent->IsGodlike) {
        return nullptr;
    }
    // The order is a priority: a reachable enemy player wins over a nearer airdrop, and the caster
    // is only a stepping stone when neither is found. Only the last unit hit is ruled out, so the
    // chain may return to earlier victims.
    if (DamageAgent* player = TryGetPlayerAsTarget(*lastHitDamageAgent)) {
        return player;
    }
    if (DamageAgent* box = TryGetAirdropAsTarget(*lastHitDamageAgent)) {
        return box;
    }
    return TryGetOwnerAsTarget(*lastHitDamageAgent);
}

DamageAgent* ChainLightningProjectileModel::NearestValid(const std::vector<DamageAgent*>& candidates,
                                                         const DamageAgent& lastHitDamageAgent) {
    AbilityModel* ability = Ability();
    if (!ability) {
        return nullptr;
    }
    const Vector3 from = lastHitDamageAgent.transform().position();
    DamageAgent* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (DamageAgent* agent : candidates) {
        const float distance = Vector3::Distance(from, agent->transform().position());
        // The cheap distance test comes before the raycast in IsTargetValid. With a radius of 6
        // and valid candidates at 5, 3 and 4, the first is taken, the second replaces it and the
        // third is skipped without a ray. A blocked candidate leaves bestDistance alone, so a
        // farther one can still win.
        if (distance > bestDistance || distance > ability->Radius()) {
            continue;
        }
        if (IsTargetValid(*agent, distance, lastHitDamageAgent)) {
            best = agent;
            bestDistance = distance;
        }
    }
    return best;
}

DamageAgent* ChainLightningProjectileModel::TryGetPlayerAsTarget(DamageAgent& lastHitDamageAgent) {
    VT::Player* owner = Owner();
    GameSession* session = GameSession::Instance();
    if (!owner || !session) {
        return nullptr;
    }
    // The list is a member shared with the airdrop search and is cleared by each before filling,
    // so its contents hold only until the next search.
    std::vector<DamageAgent*>& candidates = _candidates;
    candidates.clear();
    for (SessionAvatar* enemy : session->SessionPlayers().AliveEnemiesOf(owner)) {
        auto* avatar = dynamic_cast<VT::Player*>(enemy);
        DamageAgent* agent = UnitChecks::AgentOf(avatar);
        const Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(avatar);
        // An enemy without modifiers counts as visible. The avatar just hit is left out, as it
        // would otherwise be the nearest at distance zero.
        if (agent && !(modifiers && !modifiers->VisibleFor(owner->AsNetId())) && !UnitChecks::IsAstral(modifiers) &&
            !agent->IsGodlike && avatar != lastHitDamageAgent.OwnPlayer.Get() && agent->RemainHealth >= 1) {
            candidates.push_back(agent);
        }
    }
    return NearestValid(candidates, lastHitDamageAgent);
}

DamageAgent* ChainLightningProjectileModel::TryGetAirdropAsTarget(DamageAgent& lastHitDamageAgent) {
    std::vector<DamageAgent*>& candidates = _candidates;
    candidates.clear();
    for (const auto& candidate : DamageAgent::AgentList(DamageAgent::DamageAgents())) {
        DamageAgent* agent = candidate.Get();
        if (agent && agent->GetComponent<VT::Airdrop>() && agent->IsAlive() && agent != &lastHitDamageAgent) {
            candidates.push_back(agent);
        }
    }
    return NearestValid(candidates, lastHitDamageAgent);
}

DamageAgent* ChainLightningProjectileModel::TryGetOwnerAsTarget(DamageAgent& lastHitDamageAgent) {
    VT::Player* owner = Owner();
    DamageAgent* own = UnitChecks::AgentOf(owner);
    AbilityModel* ability = Ability();
    // The caster cannot follow itself: after a jump onto the caster, the next unit must be an
    // enemy or an airdrop.
    if (!own || !ability || lastHitDamageAgent.OwnPlayer.Get() == owner) {
        return nullptr;
    }
    const float distance = Vector3::Distance(lastHitDamageAgent.transform().position(), owner->transform().position());
    return distance < ability->Radius() && IsTargetValid(*own, distance, lastHitDamageAgent) ? own : nullptr;
}

bool ChainLightningProjectileModel::IsTargetValid(const DamageAgent& target, float distance,
                                                  const DamageAgent& lastHitDamageAgent) {
    const int layer = Engine::LayerMask::NameToLayer(WallLayerName);
    const Vector3 from = lastHitDamageAgent.transform().position();
    const Vector3 line = target.transform().position() - from;
    // Without the wall layer there is nothing to test, and a negative layer could not be shifted
    // into a mask. Two units at the same point give no direction for a ray. Both cases count as a
    // clear line.
    if (layer < 0 || line.sqrMagnitude() == 0) {
        return true;
    }
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(from, line.normalized(), hit, distance + LineMargin, 1 << layer)) {
        return true;
    }
    Engine::GameObject* crossed = hit.gameObject();
    const DamageAgent* shield = crossed ? crossed->GetComponentInParent<DamageAgent>() : nullptr;
    // The first thing hit blocks the line unless it belongs to a shield friendly to the caster;
    // plain walls and other shields make the target invalid.
    return shield && shield->IsShield && DamageAgent::IsFriendly(shield->OwnerId(), OwnerId());
}

void ChainLightningProjectileModel::RpcOnAttackTarget(std::uint32_t start, std::uint32_t target) {
    // Passes on net ids rather than agents, so listeners have to look the units up themselves.
    OnAttackTarget.Invoke(start, target);
}

void ChainLightningProjectileModel::RpcOnChainEnd() {
    OnChainEnd.Invoke();
}

} // namespace VT::Gameplay::Abilities
