#pragma once

// The optional data modules of a spell card: one small record per kind of mechanic. A built-in card holds one
// of every kind; its `_optionalModules` bits say which are in force, and readers ask the card for a module
// (WeaponCardServerData::GetDataModule) rather than reading one directly.

#include "core/merge/IMergeable.h"
#include "data/profile/RecordView.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {

class ModifierServerData;

// The module kinds, as bits. The values are stored in data and in the balance document: 32768 is unused.
enum class OptionalCardDataType : std::int32_t {
    Damage = 1,
    Healing = 2,
    Modifier = 4,
    Projectile = 8,
    RagDoll = 16,
    Conic = 32,
    MoveSpeed = 64,
    Physics = 128,
    ChainLightning = 256,
    LaserShot = 512,
    ArcaneMissiles = 1024,
    MirrorImage = 2048,
    SacrificialMark = 4096,
    PowerStomp = 8192,
    Grapple = 16384,
    Needles = 65536,
    Shield = 131072,
    Shrapnel = 262144,
    MovementTaunt = 524288,
    AggressiveLeap = 1048576,
};
VT_ENUM(OptionalCardDataType, Damage, Healing, Modifier, Projectile, RagDoll, Conic, MoveSpeed, Physics, ChainLightning,
        LaserShot, ArcaneMissiles, MirrorImage, SacrificialMark, PowerStomp, Grapple, Needles, Shield, Shrapnel,
        MovementTaunt, AggressiveLeap);

constexpr OptionalCardDataType operator|(OptionalCardDataType a, OptionalCardDataType b) {
    return static_cast<OptionalCardDataType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// The rag-doll push: a plain value, copied wherever it is used.
struct RagDollForceData {
    VT_REFLECTABLE(RagDollForceData);
    float Force = 0;
    float MinForce = 0;
    float MaxForce = 0;
    float RageMultiplier = 0;
    Engine::Vector3 Torque;
};

// The base of every module. The merge visits a module's own class only, private fields included.
class OptionalCardDataModule : public IMergeable {
    VT_REFLECTABLE(OptionalCardDataModule);

public:
    bool RecurseParents() const override { return false; }
    const Engine::TypeInfo* StopRecursionAt() const override { return nullptr; }
    BindingFlags FieldFlags() const override {
        return BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
    }
    BindingFlags PropertyFlags() const override { return FieldFlags(); }
    // The module's own kind; never written to JSON.
    virtual OptionalCardDataType DataType() const = 0;
};

// Inside a module's class body: its registration hook and its kind.
#define VT_CARD_MODULE(Class, Kind)                                                                                    \
    VT_REFLECTABLE(Class);                                                                                             \
                                                                                                                       \
public:                                                                                                                \
    OptionalCardDataType DataType() const override {                                                                   \
        return OptionalCardDataType::Kind;                                                                             \
    }

class DamageDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(DamageDataModule, Damage)
    const std::vector<std::int32_t>& DamageAmountList() const { return _damageAmountList; }
    const std::vector<float>& CriticalMultiplierList() const { return _criticalMultiplierList; }

private:
    std::vector<std::int32_t> _damageAmountList;
    std::vector<float> _criticalMultiplierList;
};

class HealingDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(HealingDataModule, Healing)
    const NullableList<std::int32_t>& HealingAmountList() const { return _healingAmountList; }

private:
    NullableList<std::int32_t> _healingAmountList;
};

// The modifiers a spell applies: shared built-in records, never read from the backend's JSON nor overlaid.
class ModifierDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(ModifierDataModule, Modifier)
    const std::shared_ptr<ModifierServerData>& Modifier() const { return _modifier; }
    const std::shared_ptr<ModifierServerData>& TeamModifier() const { return _teamModifier; }

private:
    std::shared_ptr<ModifierServerData> _modifier;
    std::shared_ptr<ModifierServerData> _teamModifier;
};

class ProjectileDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(ProjectileDataModule, Projectile)
    // The object template registered at the projectile's resource path, looked up on every call; nothing when
    // the path is empty or no template is registered there.
    std::optional<std::string> ProjectilePrefab() const;
    // The template's resource path as the data gives it, registered or not.
    const std::string& ProjectilePrefabPath() const { return _projectilePrefabPath; }
    const std::string& ProjectileName() const { return _projectileName; }
    std::int32_t PoolSize() const { return _poolSize; }
    const NullableList<float>& ProjectileLifeTimeList() const { return _projectileLifeTimeList; }
    float ProjectileCastDistance() const { return _projectileCastDistance; }
    float ProjectileCastHeight() const { return _projectileCastHeight; }
    float ProjectileEffectDelay() const { return _projectileEffectDelay; }
    float TimeBetweenProjectiles() const { return _timeBetweenProjectiles; }
    const Engine::Vector3& ProjectileCastOffset() const { return _projectileCastOffset; }

private:
    std::string _projectilePrefabPath;
    std::string _projectileName;
    std::int32_t _poolSize = 3;
    NullableList<float> _projectileLifeTimeList;
    float _projectileCastDistance = 1.0F;
    float _projectileCastHeight = 1.0F;
    float _projectileEffectDelay = 0;
    float _timeBetweenProjectiles = 0;
    // Carried in the data; the match does not read it.
    Engine::Vector3 _projectileCastOffset;
};

class RagDollDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(RagDollDataModule, RagDoll)
    RagDollForceData ForceData() const { return _forceData; }

private:
    RagDollForceData _forceData;
};

class ConicDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(ConicDataModule, Conic)
    float ConicMaxWidth() const { return _conicMaxWidth; }
    float ConicMinWidth() const { return _conicMinWidth; }

private:
    float _conicMaxWidth = 2.0F;
    float _conicMinWidth = 0.5F;
};

class MoveSpeedDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(MoveSpeedDataModule, MoveSpeed)
    float MoveSpeed() const { return _moveSpeed; }

private:
    float _moveSpeed = 0;
};

class PhysicsDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(PhysicsDataModule, Physics)
    float Acceleration() const { return _acceleration; }
    float ExplosionForce() const { return _explosionForce; }

private:
    float _acceleration = 0;
    float _explosionForce = 0;
};

class ChainLightningDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(ChainLightningDataModule, ChainLightning)
    float LightningDelay() const { return _lightningDelay; }

private:
    float _lightningDelay = 0.4F;
};

// Shares and factors are meant to lie in [0, 1]; nothing clamps them.
class LaserShotDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(LaserShotDataModule, LaserShot)
    float InitialDamagePercentage() const { return _initialDamagePercentage; }
    float MaxChargeTime() const { return _maxChargeTime; }
    float DelayTime() const { return _delayTime; }
    float MoveSpeedWhileCharging() const { return _moveSpeedWhileCharging; }
    float InitialLength() const { return _initialLength; }

private:
    float _initialDamagePercentage = 0.25F;
    float _maxChargeTime = 1.5F;
    float _delayTime = 0.5F;
    float _moveSpeedWhileCharging = 0.5F;
    float _initialLength = 0.5F;
};

class ArcaneMissilesDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(ArcaneMissilesDataModule, ArcaneMissiles)
    float AttackSpeed() const { return _attackSpeed; }

private:
    float _attackSpeed = 0;
};

class MirrorImageDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(MirrorImageDataModule, MirrorImage)
    float CloneDuration() const { return _cloneDuration; }
    // The level bonus of a copied card, by its rarity.
    std::int32_t CommonSpellLevelAddition() const { return _commonSpellLevelAddition; }
    std::int32_t RareSpellLevelAddition() const { return _rareSpellLevelAddition; }
    std::int32_t EpicSpellLevelAddition() const { return _epicSpellLevelAddition; }
    std::int32_t LegendarySpellLevelAddition() const { return _legendarySpellLevelAddition; }

private:
    float _cloneDuration = 0;
    std::int32_t _commonSpellLevelAddition = 0;
    std::int32_t _rareSpellLevelAddition = 0;
    std::int32_t _epicSpellLevelAddition = 0;
    std::int32_t _legendarySpellLevelAddition = 0;
};

class SacrificialMarkDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(SacrificialMarkDataModule, SacrificialMark)
    float Duration() const { return _duration; }
    float HealPercentage() const { return _healPercentage; }
    const NullableList<std::int32_t>& MaxHealLimitList() const { return _maxHealLimitList; }

private:
    float _duration = 4.0F;
    float _healPercentage = 0.33F;
    NullableList<std::int32_t> _maxHealLimitList;
};

class PowerStompDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(PowerStompDataModule, PowerStomp)
    // Carried in the data; the match does not read it.
    const Engine::Vector3& LandingOffset() const { return _landingOffset; }
    float HeightAbovePlayer() const { return _heightAbovePlayer; }
    float ThrowDuration() const { return _throwDuration; }
    float PreThrowDelay() const { return _preThrowDelay; }

private:
    Engine::Vector3 _landingOffset{0, 0, -3};
    float _heightAbovePlayer = 3.0F;
    float _throwDuration = 0.4F;
    float _preThrowDelay = 0.5F;
};

class GrappleDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(GrappleDataModule, Grapple)
    float GrappleSpeed() const { return _grappleSpeed; }
    float TimeLimit() const { return _timeLimit; }

private:
    float _grappleSpeed = 0;
    float _timeLimit = 0;
};

class NeedlesDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(NeedlesDataModule, Needles)
    std::int32_t ManaGainedOnTripleHit() const { return _manaGainedOnTripleHit; }

private:
    std::int32_t _manaGainedOnTripleHit = 1;
};

class ShieldDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(ShieldDataModule, Shield)
    const std::vector<std::int32_t>& HealthAmountList() const { return _healthAmountList; }

private:
    std::vector<std::int32_t> _healthAmountList;
};

// A projectile that bursts into fragments. A card asked for its projectile module does not return this one:
// modules are found by their exact class.
class ShrapnelDataModule : public ProjectileDataModule {
    VT_REFLECTABLE(ShrapnelDataModule);

public:
    OptionalCardDataType DataType() const override { return OptionalCardDataType::Shrapnel; }
    float MaxDistance() const { return _maxDistance; }
    float Angle() const { return _angle; }
    std::int32_t ShrapnelCount() const { return _shrapnelCount; }
    const std::vector<std::int32_t>& DamageList() const { return _damageAmountList; }

private:
    std::vector<std::int32_t> _damageAmountList;
    float _maxDistance = 5.0F;
    float _angle = 0.233F;
    std::int32_t _shrapnelCount = 5;
};

class MovementTauntDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(MovementTauntDataModule, MovementTaunt)
    const std::shared_ptr<ModifierServerData>& Modifier() const { return _modifier; }

private:
    std::shared_ptr<ModifierServerData> _modifier;
};

// Its members have no JSON names: the module is written as an empty object and read leaving its defaults.
class AggressiveLeapDataModule : public OptionalCardDataModule {
    VT_CARD_MODULE(AggressiveLeapDataModule, AggressiveLeap)
    float LeapHeight() const { return _leapHeight; }
    float LeapDuration() const { return _leapDuration; }

private:
    float _leapHeight = 3.0F;
    float _leapDuration = 0.4F;
};

} // namespace VT::DataContainers
