/*
 * Overrides the hit, launch and end-of-flight hooks of ProjectileModel for five kinds of shot.
 * Each OnAttack settles the damage and whether to push and to end the flight, then hands these to
 * the base. The two piercing kinds keep a list of units already struck, emptied at each launch,
 * while the shell's end of range on the server asks its spell for the fragments.
 */
#include "match/spells/projectiles/SmallProjectiles.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/projectiles/ShrapnelAbilityModel.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Gameplay::Model::DamageAgent;

namespace {
// Room for every unit a shot can pass through in a full match (the places' avatars and the arena's creatures),
// made with the projectile: its first hits in the fight then allocate nothing.
constexpr std::size_t HitListRoom = 16;

// Adds the unit; false when it was already there.
bool FirstHit(std::vector<Engine::Ref<DamageAgent>>& hitList, DamageAgent& agent) {
    if (std::find(hitList.begin(), hitList.end(), &agent) != hitList.end()) {
        return false;
    }
    hitList.emplace_back(&agent);
    return true;
}
} // namespace

VT_NETWORK_DESCRIBE(NeedleProjectileModel, ProjectileModel) {}
VT_NETWORK_DESCRIBE(WindProjectileModel, ProjectileModel) {}
VT_NETWORK_DESCRIBE(MegaBurstProjectileModel, ProjectileModel) {}
VT_NETWORK_DESCRIBE(ShrapnelProjectile, ProjectileModel) {}
VT_NETWORK_DESCRIBE(ShrapnelSmallProjectile, ProjectileModel) {}

// Has to run before each flight that should report its end or count as the middle needle, since
// both settings are used up.
void NeedleProjectileModel::SetUpNeedle(bool isMiddleNeedle, DestroyAction onDestroyAction) {
    gameObject().SetActive(true);
    _isMiddleNeedle = isMiddleNeedle;
    _onDestroyNeedleAction = std::move(onDestroyAction);
}

void NeedleProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t, bool, bool) {
    AbilityModel* ability = Ability();
    // The damage passed in is ignored. With a spell damage of 30 the middle needle deals 60 and
    // the others 30; without a spell it is 0.
    const std::int32_t damage = (ability ? ability->Damage() : 0) * (_isMiddleNeedle ? 2 : 1);
    ProjectileModel::OnAttack(attacked, damage, true, true);
    // The doubling is spent on one hit.
    _isMiddleNeedle = false;
}

void NeedleProjectileModel::CommonDestroy(bool explode) {
    if (isServer() && _onDestroyNeedleAction) {
        // Each needle reports once; the action may set this needle up again.
        DestroyAction action = std::move(_onDestroyNeedleAction);
        // A moved-from std::function has an unspecified value, so the member is emptied
        // explicitly. Doing so after the call would wipe an action installed by the call itself.
        _onDestroyNeedleAction = nullptr;
        action(explode, Hit());
    }
}

WindProjectileModel::WindProjectileModel() {
    _hitList.reserve(HitListRoom);
}

void WindProjectileModel::OnShoot(Engine::Vector3, Engine::Vector3) {
    // A reused projectile must forget its last flight, or it would pass through those units
    // unhurt; clear() keeps the reserved room.
    _hitList.clear();
}

void WindProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool, bool) {
    // A godlike unit not struck before blocks the shot: it takes no damage here and is not listed.
    // One already on the list is simply passed through.
    if (attacked.IsGodlike && std::find(_hitList.begin(), _hitList.end(), &attacked) == _hitList.end()) {
        OnHitBlocker();
        return;
    }
    if (FirstHit(_hitList, attacked)) {
        ProjectileModel::OnAttack(attacked, damage, true, false);
    }
}

MegaBurstProjectileModel::MegaBurstProjectileModel() {
    _hitList.reserve(HitListRoom);
}

void MegaBurstProjectileModel::OnShoot(Engine::Vector3, Engine::Vector3) {
    _hitList.clear();
}

void MegaBurstProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool, bool) {
    if (FirstHit(_hitList, attacked)) {
        ProjectileModel::OnAttack(attacked, damage, false, false);
    }
}

void ShrapnelProjectile::OnReachedMaxDistance() {
    ProjectileModel::OnReachedMaxDistance();
    if (!isServer()) {
        return;
    }
    if (auto* spell = dynamic_cast<ShrapnelAbilityModel*>(Ability())) {
        // The owner id is read at the burst, so the fragments follow the shell's owner at that
        // moment.
        spell->ShootShrapnel(transform().position(), transform().forward(), transform().right(), OwnerId());
    }
}

void ShrapnelSmallProjectile::Initialize() {
    const auto card = Data();
    _shrapnelData = card ? card->GetDataModule<DataContainers::ShrapnelDataModule>() : nullptr;
    AbilityModel* ability = Ability();
    if (!_shrapnelData || _shrapnelData->DamageList().empty() || !ability) {
        _damage = 0;
        return;
    }
    const auto& list = _shrapnelData->DamageList();
    // With three entries, level 5 uses index 2 and a negative level index 0. The empty list is
    // ruled out above because the clamp's upper bound would be -1.
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(ability->CardLevel(), 0, static_cast<std::int32_t>(list.size()) - 1));
    _damage = list[index];
}

float ShrapnelSmallProjectile::MaxDistance() {
    // The module's range is added to the base range, so 10 and 4 give 14; before Initialize has
    // found the module, only the base counts.
    return ProjectileModel::MaxDistance() + (_shrapnelData ? _shrapnelData->MaxDistance() : 0.0F);
}

void ShrapnelSmallProjectile::OnAttack(DamageAgent& attacked, std::int32_t, bool, bool) {
    ProjectileModel::OnAttack(attacked, _damage, true, true);
}

} // namespace VT::Gameplay::Abilities
