/*
 * Describes the spell card modules to the reflection system, which decides the fields that JSON,
 * the merge and the asset form can see. Each module names its base and then its own fields; most
 * fields are private and go to JSON under their member names. Modifier references and the leap
 * values stay out of JSON and are listed for the asset form instead. The one piece of run-time
 * logic here checks a projectile's path against the registered object templates.
 */
#include "data/records/SpellDataModules.h"

#include "data/records/ModifierServerData.h"
#include "data/records/RecordRegistration.h"
#include "engine/core/ObjectTemplates.h"

namespace VT::DataContainers {

// A plain struct without the module base: it has no kind bit and travels inside RagDollDataModule
// as the value of _forceData.
VT_DESCRIBE(RagDollForceData) {
    VT_STRUCT();
    VT_FIELD(Force);
    VT_FIELD(MinForce);
    VT_FIELD(MaxForce);
    VT_FIELD(RageMultiplier);
    VT_FIELD(Torque);
}

// Adds no fields; it links each module to IMergeable, whose merge settings the class overrides in
// the header.
VT_DESCRIBE(OptionalCardDataModule) {
    VT_BASE(IMergeable);
}

VT_DESCRIBE(DamageDataModule) {
    VT_BASE(OptionalCardDataModule);
    // The JSON key is the member name itself, leading underscore included, so renaming the member
    // changes the data format.
    VT_JSON_FIELD(_damageAmountList);
    VT_JSON_FIELD(_criticalMultiplierList);
}

VT_DESCRIBE(HealingDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_healingAmountList);
}

VT_DESCRIBE(ModifierDataModule) {
    VT_BASE(OptionalCardDataModule);
    // Kept out of both JSON and the merge, so backend data cannot replace the shared modifier
    // records; the asset form below carries them.
    VT_PRIVATE_FIELD(_modifier).JsonIgnore().MergeIgnore();
    VT_PRIVATE_FIELD(_teamModifier).JsonIgnore().MergeIgnore();
}
VT_ASSET_SERIALIZED(ModifierDataModule, _modifier, _teamModifier);

VT_DESCRIBE(ProjectileDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_projectilePrefabPath);
    VT_JSON_FIELD(_projectileName);
    VT_JSON_FIELD(_poolSize);
    VT_JSON_FIELD(_projectileLifeTimeList);
    VT_JSON_FIELD(_projectileCastDistance);
    VT_JSON_FIELD(_projectileCastHeight);
    VT_JSON_FIELD(_projectileEffectDelay);
    VT_JSON_FIELD(_timeBetweenProjectiles);
    VT_JSON_FIELD(_projectileCastOffset);
}

std::optional<std::string> ProjectileDataModule::ProjectilePrefab() const {
    // An empty path is rejected before the template lookup. As the result is not remembered, a
    // template registered later is found by the next call.
    if (_projectilePrefabPath.empty() || !Engine::ObjectTemplates::Contains(_projectilePrefabPath)) {
        return std::nullopt;
    }
    return _projectilePrefabPath;
}

VT_DESCRIBE(RagDollDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_forceData);
}

VT_DESCRIBE(ConicDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_conicMaxWidth);
    VT_JSON_FIELD(_conicMinWidth);
}

VT_DESCRIBE(MoveSpeedDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_moveSpeed);
}

VT_DESCRIBE(PhysicsDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_acceleration);
    VT_JSON_FIELD(_explosionForce);
}

VT_DESCRIBE(ChainLightningDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_lightningDelay);
}

VT_DESCRIBE(LaserShotDataModule) {
    VT_BASE(OptionalCardDataModule);
    // Held as a share despite its name: the default 0.25 means a quarter, not a quarter of one
    // percent.
    VT_JSON_FIELD(_initialDamagePercentage);
    VT_JSON_FIELD(_maxChargeTime);
    VT_JSON_FIELD(_delayTime);
    VT_JSON_FIELD(_moveSpeedWhileCharging);
    VT_JSON_FIELD(_initialLength);
}

VT_DESCRIBE(ArcaneMissilesDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_attackSpeed);
}

VT_DESCRIBE(MirrorImageDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_cloneDuration);
    VT_JSON_FIELD(_commonSpellLevelAddition);
    VT_JSON_FIELD(_rareSpellLevelAddition);
    VT_JSON_FIELD(_epicSpellLevelAddition);
    VT_JSON_FIELD(_legendarySpellLevelAddition);
}

VT_DESCRIBE(SacrificialMarkDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_duration);
    VT_JSON_FIELD(_healPercentage);
    VT_JSON_FIELD(_maxHealLimitList);
}

VT_DESCRIBE(PowerStompDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_landingOffset);
    VT_JSON_FIELD(_heightAbovePlayer);
    VT_JSON_FIELD(_throwDuration);
    VT_JSON_FIELD(_preThrowDelay);
}

VT_DESCRIBE(GrappleDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_grappleSpeed);
    VT_JSON_FIELD(_timeLimit);
}

VT_DESCRIBE(NeedlesDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_manaGainedOnTripleHit);
}

VT_DESCRIBE(ShieldDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_JSON_FIELD(_healthAmountList);
}

VT_DESCRIBE(ShrapnelDataModule) {
    // The projectile fields come from this base and are not repeated. The merge does not climb to
    // parents, so for this module it visits only the four fields listed below.
    VT_BASE(ProjectileDataModule);
    // Has the same key as the list in DamageDataModule but is a separate list, read through
    // DamageList().
    VT_JSON_FIELD(_damageAmountList);
    VT_JSON_FIELD(_maxDistance);
    VT_JSON_FIELD(_angle);
    VT_JSON_FIELD(_shrapnelCount);
}

VT_DESCRIBE(MovementTauntDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_PRIVATE_FIELD(_modifier).JsonIgnore();
}
// With the modifier left out of JSON, the asset form is what supplies it.
VT_ASSET_SERIALIZED(MovementTauntDataModule, _modifier);

VT_DESCRIBE(AggressiveLeapDataModule) {
    VT_BASE(OptionalCardDataModule);
    VT_PRIVATE_FIELD(_leapHeight);
    VT_PRIVATE_FIELD(_leapDuration);
}
// The asset form is the way to change these two values; a module read from JSON keeps the
// defaults, a height of 3.0 and a duration of 0.4.
VT_ASSET_SERIALIZED(AggressiveLeapDataModule, _leapHeight, _leapDuration);

} // namespace VT::DataContainers
