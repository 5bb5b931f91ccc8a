/*
 * Steers projectiles home to their caster once a returning flag is set. The divine wave passes
 * through two phases: on the way out OnAttack strikes enemies, and on the way back
 * FriendlyTargetHit heals friends. MoveToBack is the switch between them and also tells the
 * clients, whose own Tick then homes as well. One set of ids covers both phases and keeps an agent
 * from being affected twice.
 */
#include "match/spells/projectiles/DivineWaveProjectileModel.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/DamageBuffs.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

VT_NETWORK_DESCRIBE(ReturningProjectileModel, ProjectileModel) {}
VT_NETWORK_DESCRIBE(DivineWaveProjectileModel, ReturningProjectileModel) {
    t.ClientRpc("RpcMoveToBack", &DivineWaveProjectileModel::RpcMoveToBack).Channel(0);
}

void ReturningProjectileModel::Tick() {
    VT::Player* owner = Owner();
    Engine::Rigidbody* body = Body();
    if (_isReturning && owner && body) {
        const float speed = PhysicsData() ? PhysicsData()->Acceleration() : 0.0F;
        // The direction is worked out again each tick, so the projectile follows a caster who
        // moves.
        body->setVelocity((owner->transform().position() - transform().position()).normalized() * speed);
    }
}

// The first blocker only turns the projectile round; a blocker met on the way back destroys it.
void ReturningProjectileModel::OnHitBlocker() {
    if (_isReturning) {
        DestroyProjectile(true);
    } else {
        _isReturning = true;
    }
}

void DivineWaveProjectileModel::Initialize() {
    const auto card = Data();
    const auto* healing = card ? card->GetDataModule<DataContainers::HealingDataModule>() : nullptr;
    AbilityModel* ability = Ability();
    // Stays 0 when the card has no healing list or there is no ability.
    _healAmount = 0;
    if (healing && healing->HealingAmountList() && !healing->HealingAmountList()->empty() && ability) {
        const auto& list = *healing->HealingAmountList();
        // Levels outside the list use its nearest end: with {100, 120, 140}, level 7 heals 140.
        const auto index = static_cast<std::size_t>(
            std::clamp<std::int32_t>(ability->CardLevel(), 0, static_cast<std::int32_t>(list.size()) - 1));
        _healAmount = list[index];
    }
    OnProjectileDestroy.Subscribe({this, &DivineWaveProjectileModel::DestroyProjectileHandler});
    _subscribed = true;
}

void DivineWaveProjectileModel::OnDestroy() {
    if (_subscribed) {
        OnProjectileDestroy.Unsubscribe({this, &DivineWaveProjectileModel::DestroyProjectileHandler});
    }
    ReturningProjectileModel::OnDestroy();
}

void DivineWaveProjectileModel::DestroyProjectileHandler(DestroyData data) {
    // Only an end that counts as a hit shows an impact; the normal arrival at the caster passes
    // false and shows none.
    if (data.Hit) {
        InvokeOnProjectileImpact(HitData{transform().position(), false}, Threshold::LOCAL);
    }
}

void DivineWaveProjectileModel::SetWidth(float width) {
    if (Engine::BoxCollider* box = Collider()) {
        // Only the x size changes; height and depth keep their values.
        Vector3 size = box->size();
        size.x = width;
        box->setSize(size);
    }
}

void DivineWaveProjectileModel::Reset() {
    // Ids left from an earlier flight would make the reused wave pass over those agents.
    _agentsHit.clear();
    _currentSpeed = _speedToTarget;
    SetWidth(_widthToTarget);
    IsReturning(false);
}

bool DivineWaveProjectileModel::AgentHitPreviously(std::uint32_t agentId) {
    return !_agentsHit.insert(agentId).second;
}

void DivineWaveProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool, bool) {
    // The returning check comes first, so an enemy touched on the way back is neither struck nor
    // recorded.
    if (IsReturning() || AgentHitPreviously(attacked.OwnerId())) {
        return;
    }
    if (!_isPiercing) {
        IsReturning(true);
    }
    // Push and destroy are passed as false whatever the caller asked, since the wave has to
    // outlive the strike to come back.
    ProjectileModel::OnAttack(attacked, damage, false, false);
}

void DivineWaveProjectileModel::OnHitShield(DamageAgent& shield) {
    if (!IsReturning()) {
        ProjectileModel::OnHitShield(shield);
    }
}

void DivineWaveProjectileModel::OnHitBlocker() {
    if (IsReturning()) {
        DestroyProjectile(true);
    } else {
        MoveToBack();
    }
}

void DivineWaveProjectileModel::MoveToBack() {
    if (IsReturning()) {
        return;
    }
    // The set holds the enemies struck so far; if it is empty the wave ends here and nobody is
    // healed.
    if (_agentsHit.empty()) {
        DestroyProjectile(true);
        return;
    }
    SendRpc(&DivineWaveProjectileModel::RpcMoveToBack);
    _currentSpeed = _speedToBack;
    if (Engine::Rigidbody* body = Body()) {
        // Gives the wave its return speed at once; the next Tick replaces the direction with the
        // one to the caster.
        body->setVelocity(transform().forward() * _currentSpeed);
    }
    SetWidth(_widthToBack);
    IsReturning(true);
}

void DivineWaveProjectileModel::RpcMoveToBack() {
    // Sets the client's own flag, without which its Tick would not steer the wave. The collider
    // width is changed on the server only.
    IsReturning(true);
    _currentSpeed = _speedToBack;
    OnMoveToBack.Invoke();
}

void DivineWaveProjectileModel::FriendlyTargetHit(DamageAgent& friendlyAgent) {
    // The order matters: AgentHitPreviously records the id, so it runs last and a dead friend is
    // not marked as healed.
    if (!IsReturning() || !friendlyAgent.IsAlive() || AgentHitPreviously(friendlyAgent.AsNetId())) {
        return;
    }
    SetHit(true);
    float multiplier = 1.0F;
    VT::Player* owner = Owner();
    if (auto* modifiers =
            owner ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(owner->ModifiersBehaviour.Get()) : nullptr) {
        modifiers->BuffContainer.ForEach<Exp::IDamageBuff>([&](Exp::IDamageBuff* buff) {
            // Of the damage buffs only this type raises the healing. Values of 0.2 and 0.1
            // multiply to 1.2 * 1.1 = 1.32, so 100 becomes 132.
            if (auto* eternal = dynamic_cast<Exp::EternalDamageBuff*>(buff)) {
                multiplier *= eternal->GetValue() + 1.0F;
            }
        });
    }
    const auto card = Data();
    // Rounds to the nearest integer, and by default halves go to the even one: 3 * 1.5 = 4.5 heals
    // 4.
    const auto amount = static_cast<std::int32_t>(std::nearbyint(multiplier * static_cast<float>(_healAmount)));
    friendlyAgent.Heal(OwnerId(), amount, Gameplay::Model::HealSource::AbilityModifier, card ? card->Id : std::string(),
                       false);
    SendRpc(&ProjectileModel::RpcInvokeImpact, true);
}

void DivineWaveProjectileModel::OnHitSelf() {
    // Contact with the caster on the way out is ignored, as the wave starts out beside them.
    if (IsReturning()) {
        IsReturning(false);
        DestroyProjectile(false);
    }
}

void DivineWaveProjectileModel::Tick() {
    if (!IsReturning()) {
        return;
    }
    VT::Player* owner = Owner();
    Engine::Rigidbody* body = Body();
    if (!owner || !body) {
        return;
    }
    const Vector3 toOwner = owner->transform().position() - transform().position();
    // Compares squared lengths, so arrival means closer than 1 unit: an offset of (0.6, 0, 0.6)
    // gives 0.72 and counts.
    if (toOwner.sqrMagnitude() < 1.0F) {
        if (isServer()) {
            if (auto* agent = dynamic_cast<DamageAgent*>(owner->DamageAgent.Get())) {
                // Heals before the wave is destroyed, while the returning flag that
                // FriendlyTargetHit checks is still set.
                FriendlyTargetHit(*agent);
            }
            DestroyProjectile(false);
        } else {
            // A client does not end the wave itself; it halts it at the caster until the server
            // does.
            body->setVelocity(Vector3::zero);
        }
        return;
    }
    body->setVelocity(toOwner.normalized() * _currentSpeed);
}

} // namespace VT::Gameplay::Abilities
