/*
 * Fires a timed series of pooled projectiles from a coroutine that checks an interrupt flag before
 * each shot. Interrupt, its command and the caster's teleport all set that flag, and StartWatching
 * clears it when a cast begins. The fire burst runs its series inside Cast, so Cast lasts as long
 * as the series. The mega burst starts its series as a separate coroutine and Cast returns after a
 * frame. Both end the teleport watch when their loop is over.
 */
#include "match/spells/projectiles/BurstAbilities.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransform.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

namespace VT::Gameplay::Abilities {

using Engine::Vector3;

VT_NETWORK_DESCRIBE(BurstAbilityBase, PooledProjectileAbility) {
    t.Command("CmdInterrupt", &BurstAbilityBase::CmdInterrupt).Channel(0);
}
VT_NETWORK_DESCRIBE(FireBurstAbility, BurstAbilityBase) {}
VT_NETWORK_DESCRIBE(MegaBurstAbility, BurstAbilityBase) {}

void BurstAbilityBase::Interrupt() {
    if (isServer()) {
        _interrupt = true;
    } else {
        SendCommand(&BurstAbilityBase::CmdInterrupt);
    }
}

void BurstAbilityBase::CmdInterrupt() {
    _interrupt = true;
}

Vector3 BurstAbilityBase::CastOffset(const Engine::Transform& reference) const {
    const Vector3 offset = _projectileData ? _projectileData->ProjectileCastOffset() : Vector3{};
    // Turns the card's local offset into world axes: (1, 2, 3) becomes 1 to the right, 2 up and 3
    // forward of the reference.
    return reference.forward() * offset.z + reference.up() * offset.y + reference.right() * offset.x;
}

void BurstAbilityBase::StartWatching() {
    _interrupt = false;
    // Drops an earlier watch first, so a new cast does not leave a second subscription behind.
    StopWatching();
    VT::Player* owner = Owner();
    if (auto* movement = owner ? owner->GetComponent<VT::Movement>() : nullptr) {
        movement->OnTeleport.Subscribe({this, &BurstAbilityBase::OnTeleport});
        _watched = owner;
    }
}

void BurstAbilityBase::StopWatching() {
    // Uses the remembered player and not Owner(), so the handler is removed from the movement it
    // was added to.
    VT::Player* watched = _watched.Get();
    if (auto* movement = watched ? watched->GetComponent<VT::Movement>() : nullptr) {
        movement->OnTeleport.Unsubscribe({this, &BurstAbilityBase::OnTeleport});
    }
    _watched = nullptr;
}

void BurstAbilityBase::OnTeleport(Vector3) {
    // The shot loops notice this at their next check, so a pause already running is still waited
    // out.
    _interrupt = true;
}

void BurstAbilityBase::FireOne(Vector3 position, Vector3 direction) {
    PooledProjectileModel* projectile = Pool() ? Pool()->Get() : nullptr;
    // Without a projectile the shot is skipped and the series goes on; the shot still counts.
    if (projectile) {
        projectile->Shoot(*this, position, direction);
    }
}

Engine::Task<> FireBurstAbility::Cast(Vector3 direction, Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    _interrupt = false;
    Engine::Transform* source = CastSource();
    // Computed once, so the offset keeps the caster's orientation at the start even if the caster
    // turns during the series.
    const Vector3 offset = source ? CastOffset(*source) : Vector3{};
    StartWatching();
    InvokeBeforeCast(CastData{}, Threshold::NETWORKED);
    const float distance = _projectileData ? _projectileData->ProjectileCastDistance() : 0.0F;
    const float height = _projectileData ? _projectileData->ProjectileCastHeight() : 0.0F;
    const float pause = _projectileData ? _projectileData->TimeBetweenProjectiles() : 0.0F;
    // With a pause of 0.1 s the five shots leave at about 0, 0.1, 0.2, 0.3 and 0.4 s, and the loop
    // ends near 0.5 s because the last shot is followed by a pause too.
    for (std::int32_t shot = 0; shot < ProjectileCount && !_interrupt; ++shot) {
        VT::Player* owner = Owner();
        // The caster can die or vanish during a pause, so owner and cast source are fetched anew
        // for each shot.
        if (!owner || !owner->DamageAgent || !owner->DamageAgent->IsAlive() || !(source = CastSource())) {
            break;
        }
        // With a source at (2, 0, 3), direction (0, 0, 1), distance 1, height 1.5 and no offset,
        // the projectile starts at (2, 1.5, 4).
        FireOne(source->position() + direction * distance + source->up() * height + offset, direction);
        co_await Engine::WaitForSeconds(pause);
    }
    StopWatching();
}

Engine::Task<> MegaBurstAbility::Cast(Vector3 direction, Vector3, bool) {
    StartWatching();
    InvokeBeforeCast(CastData{}, Threshold::NETWORKED);
    VT::Player* owner = Owner();
    auto* modifiers =
        owner ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(owner->ModifiersBehaviour.Get()) : nullptr;
    // The modifier needs the card's id as its origin, so without card data it is left out and the
    // series still starts.
    if (modifiers && Data()) {
        modifiers->AddModifierOnServer(CasterModifier, 0, OwnerId, Data()->Id);
    }
    Engine::Transform* source = CastSource();
    StartCoroutine(StartProjectiles(source ? source->position() : Vector3{}, direction));
    co_await Engine::WaitForNextFrame();
}

Engine::Task<> MegaBurstAbility::StartProjectiles(Vector3, Vector3 direction) {
    VT::Player* owner = Owner();
    if (!owner) {
        co_return;
    }
    // A Ref, so the loop condition can notice that the caster was destroyed during a pause; a
    // plain pointer would dangle.
    Engine::Ref<VT::Player> caster = owner;
    const Vector3 offset = CastOffset(owner->transform());
    const float distance = _projectileData ? _projectileData->ProjectileCastDistance() : 0.0F;
    const float height = _projectileData ? _projectileData->ProjectileCastHeight() : 0.0F;
    // One wait object serves each pause of the series.
    Engine::WaitForSeconds pause(_projectileData ? _projectileData->TimeBetweenProjectiles() : 0.0F);
    for (std::int32_t shot = 0; shot < _projectileCount && !_interrupt && caster; ++shot) {
        // The caster's position as the server knows it from its reports.
        auto* sync = caster->GetComponent<VT::SyncTransform>();
        const Vector3 at = sync ? sync->NetworkPosition : caster->transform().position();
        FireOne(at + direction * distance + caster->transform().up() * height + offset, direction);
        co_await pause;
    }
    StopWatching();
}

void MegaBurstAbility::LoadProjectiles() {
    PoolMap* pools = Pools();
    if (!pools || !_projectileData || !Data()) {
        return;
    }
    // The same pool is kept here and under the card's GUID in the shared map, where it replaces an
    // entry already there.
    _pool = std::make_shared<ProjectilePool>(*this, *_projectileData, 1);
    (*pools)[Data()->GUID()] = _pool;
}

} // namespace VT::Gameplay::Abilities
