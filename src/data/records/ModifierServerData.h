#pragma once

// Modifiers (timed status effects on an avatar), the buff records that make up their effects, and the view
// collection that supplies their look. Buff records are polymorphic in JSON: wherever a member is typed
// BuffData the document names the concrete class in "$type".

#include "data/profile/RecordView.h"
#include "data/records/DamageReason.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

class BuffData;

// How a modifier that an avatar already carries reacts to being applied again.
enum class StackMode : std::int32_t { RESTART = 0, STRONGEST = 1, SEPARATE = 2, SeparateSource = 3, STACK = 4 };
VT_ENUM(StackMode, RESTART, STRONGEST, SEPARATE, SeparateSource, STACK);

// One modifier: its duration and speed change per level, stacking, and the buffs that make up its effect.
class ModifierServerData : public BattleIdentified {
    VT_REFLECTABLE(ModifierServerData);

public:
    std::string GUID;
    NullableList<float> DurationList;
    NullableList<float> MoveSpeedList;
    // A benefit rather than a harm: drives the banner colour and bot choices.
    bool IsPositive = false;
    bool Purgable = false;
    StackMode Mode = StackMode::RESTART;
    // Each element of its own class; not overlaid.
    std::vector<std::shared_ptr<BuffData>> Buffs;
};

// Every buff record the modifier holds, in list order, each followed by the buffs nested in it (depth first);
// not those of the modifiers its buffs refer to, which are records of their own. A built-in buff's `Id` is
// its modifier's, then its place: "300015.0", and "300015.0.0" for the first buff nested in it; the
// balance document's buff records reach the built-in ones by it.
void ForEachBuff(const ModifierServerData& modifier,
                 const std::function<void(const std::shared_ptr<BuffData>&)>& visit);

// The base of the buff records: one elementary effect.
class BuffData : public BattleIdentified {
    VT_REFLECTABLE(BuffData);

public:
    std::string GUID;

    // The per-level display data (shown as a spell's shield points), or null when the record has none.
    virtual const NullableList<std::int32_t>* GetData() const { return nullptr; }
};

enum class AuraSource : std::int32_t { POSITION = 0, UNIT = 1 };
VT_ENUM(AuraSource, POSITION, UNIT);

enum class AuraTarget : std::int32_t { ALLY = 0, ENEMY = 1, ALL = 2 };
VT_ENUM(AuraTarget, ALLY, ENEMY, ALL);

// Whenever the carrier deals damage, the target also takes the per-level amount from the carrier as modifier damage
// (not for damage this buff caused); only the first time when one-off.
class AdditionalDamageBuffData final : public BuffData {
    VT_REFLECTABLE(AdditionalDamageBuffData);

public:
    bool IsOneOff = true;
    NullableList<std::int32_t> AdditionalDamageList;
};

// Astral form.
class AstralBuffData final : public BuffData {
    VT_REFLECTABLE(AstralBuffData);
};

// Nested buffs that handle every attack on the carrier in list order, each receiving the damage the one before left.
class AttackRecieverBuffData final : public BuffData {
    VT_REFLECTABLE(AttackRecieverBuffData);

public:
    std::vector<std::shared_ptr<BuffData>> BuffList;
    // The display data of the first nested buff; nothing (logged) when the list is empty.
    const NullableList<std::int32_t>* GetData() const override;
};

// Applies `Data` to the living avatars within Radius + 0.5 of the centre (the start position or the carrier) that match
// `Target`; `DurationList` is carried in the data and not read.
class AuraBuffData final : public BuffData {
    VT_REFLECTABLE(AuraBuffData);

public:
    float Radius = 0;
    bool IgnoreSource = false;
    AuraSource Source = AuraSource::POSITION;
    AuraTarget Target = AuraTarget::ALLY;
    NullableList<float> DurationList;
    std::shared_ptr<ModifierServerData> Data;
};

// Per-level points carried in the data only: the modifier system makes no effect for it.
class BarrierBuffData final : public BuffData {
    VT_REFLECTABLE(BarrierBuffData);

public:
    NullableList<std::int32_t> HealthList;
};

// The carrier's controls are blocked.
class BlockControlBuffData final : public BuffData {
    VT_REFLECTABLE(BlockControlBuffData);
};

// Melee attacks are blocked.
class BlockMeleeBuffData final : public BuffData {
    VT_REFLECTABLE(BlockMeleeBuffData);
};

// Hidden in a bush.
class BushesBuffData final : public BuffData {
    VT_REFLECTABLE(BushesBuffData);
};

// When the carrier is hit by a weapon attack: `Data` to the attacker, `ReceiverData` (when set) to the carrier.
class CallEffectOnAttackBuffData final : public BuffData {
    VT_REFLECTABLE(CallEffectOnAttackBuffData);

public:
    std::shared_ptr<ModifierServerData> Data;
    std::shared_ptr<ModifierServerData> ReceiverData;
};

// When the modifier's duration has run out (not when removed earlier), applies `Data` to the carrier.
class CallModifierOnFinishBuffData final : public BuffData {
    VT_REFLECTABLE(CallModifierOnFinishBuffData);

public:
    std::shared_ptr<ModifierServerData> Data;
};

// Interrupts the carrier's casting.
class CastBreakerBuffData final : public BuffData {
    VT_REFLECTABLE(CastBreakerBuffData);
};

// One change of health per activation: a heal when positive (the per-level amount, or a share of full health), else
// damage from the sender with a push.
class ChangeHitPointValueBuffData final : public BuffData {
    VT_REFLECTABLE(ChangeHitPointValueBuffData);

public:
    bool IsPositive = false;
    NullableList<std::int32_t> ValueList;
    DataContainers::RagDollForceData RagDollForceData;
    bool UseRelativeValue = false;
    float Percent = 0;
};

// A speed change that takes effect after the carrier went ActivateTimer seconds without melee, cast or damage taken.
class ChargeMoveSpeedBuffData final : public BuffData {
    VT_REFLECTABLE(ChargeMoveSpeedBuffData);

public:
    float Speed = 0;
    float ActivateTimer = 0;
};

// Shield points per level; the excess passes on when they are exceeded.
class DamageAbsorberBuffData final : public BuffData {
    VT_REFLECTABLE(DamageAbsorberBuffData);

public:
    NullableList<std::int32_t> AbsorbDamageList;
    const NullableList<std::int32_t>* GetData() const override { return &AbsorbDamageList; }
};

// Incoming damage is blocked.
class DamageBlockerBuffData final : public BuffData {
    VT_REFLECTABLE(DamageBlockerBuffData);
};

// Multiplier of dealt damage per level (also of healing and shields).
class DamageBuffData final : public BuffData {
    VT_REFLECTABLE(DamageBuffData);

public:
    NullableList<float> DamageMultiplier;
};

// Damage for moving: per TriggerDistance covered, TotalDamage / TickCount from the sender, never more than TotalDamage
// in all.
class DamageByMoveDistanceBuffData final : public BuffData {
    VT_REFLECTABLE(DamageByMoveDistanceBuffData);

public:
    float CheckRate = 0;
    NullableList<float> TriggerDistance;
    NullableList<std::int32_t> TotalDamage;
    NullableList<std::int32_t> TickCount;
    DataContainers::RagDollForceData RagDollForceData;
};

// Flat reduction of incoming damage per level.
class DamageReducerBuffData final : public BuffData {
    VT_REFLECTABLE(DamageReducerBuffData);

public:
    NullableList<std::int32_t> DamageReductionList;
    const NullableList<std::int32_t>* GetData() const override { return &DamageReductionList; }
};

// Multiplier of incoming damage per level.
class DamageResistBuffData final : public BuffData {
    VT_REFLECTABLE(DamageResistBuffData);

public:
    NullableList<float> DamageResistMultiplier;
};

// Dealt-damage multiplier that adds up with every activation until the modifier ends.
class EternalDamageBuffData final : public BuffData {
    VT_REFLECTABLE(EternalDamageBuffData);

public:
    NullableList<float> DamageMultiplier;
};

// Health regeneration that adds up with every activation.
class EternalHealRegenerationBuffData final : public BuffData {
    VT_REFLECTABLE(EternalHealRegenerationBuffData);

public:
    NullableList<std::int32_t> PointList;
    NullableList<float> PercentList;
};

// Mana regeneration that adds up with every activation.
class EternalManaRegenerationBuffData final : public BuffData {
    VT_REFLECTABLE(EternalManaRegenerationBuffData);

public:
    NullableList<float> PointList;
    NullableList<float> PercentList;
};

// The carrier runs around a circle of this radius (1 when 0) out of control.
class FearBuffData final : public BuffData {
    VT_REFLECTABLE(FearBuffData);

public:
    float Radius = 0;
};

// Attacks and pushes leave the carrier untouched.
class GodLikeBuffData final : public BuffData {
    VT_REFLECTABLE(GodLikeBuffData);
};

// Multiplier of received healing.
class HealMultiplierBuffData final : public BuffData {
    VT_REFLECTABLE(HealMultiplierBuffData);

public:
    float Multiplier = 0;
};

// Health regeneration while the modifier lasts, set anew at each activation.
class HealRegenerationBuffData final : public BuffData {
    VT_REFLECTABLE(HealRegenerationBuffData);

public:
    NullableList<std::int32_t> PointList;
    NullableList<float> PercentList;
};

// God-like while it lasts; at its end an unfriendly applier that still exists deals the per-level amount.
class ImmortalityBuffData final : public BuffData {
    VT_REFLECTABLE(ImmortalityBuffData);

public:
    NullableList<std::int32_t> DamageList;
};

// Invisibility.
class InvisibleBuffData final : public BuffData {
    VT_REFLECTABLE(InvisibleBuffData);
};

// Every living, non-astral enemy entering the radius receives the nested buff (once in all with InvokeOnce).
class InvokeOnCollisionData final : public BuffData {
    VT_REFLECTABLE(InvokeOnCollisionData);

public:
    float Radius = 0;
    bool InvokeOnce = false;
    std::shared_ptr<DataContainers::BuffData> BuffData;
    bool EventOnHit = false;
};

// The carrier's object is on layer number Mask while it lasts.
class LayerChangerBuffData final : public BuffData {
    VT_REFLECTABLE(LayerChangerBuffData);

public:
    std::int32_t Mask = 0;
};

// Change of spell mana costs per level.
class ManaCostModifierBuffData final : public BuffData {
    VT_REFLECTABLE(ManaCostModifierBuffData);

public:
    NullableList<std::int32_t> ManaCostModifierList;
};

// Mana regeneration while the modifier lasts, set anew at each activation.
class ManaRegenerationBuffData final : public BuffData {
    VT_REFLECTABLE(ManaRegenerationBuffData);

public:
    NullableList<float> PointList;
    NullableList<float> PercentList;
};

// Change of melee damage per level, an increase when positive.
class MeleeDamageBuffData final : public BuffData {
    VT_REFLECTABLE(MeleeDamageBuffData);

public:
    bool IsPositive = false;
    NullableList<std::int32_t> Damage;
};

// Speed change (a slow unless positive) times the curve at the elapsed share of the modifier's duration.
class MoveSpeedBuffData final : public BuffData {
    VT_REFLECTABLE(MoveSpeedBuffData);

public:
    bool IsPositive = false;
    Engine::AnimationCurve LifeTimeDynamic = Engine::AnimationCurve::Constant(0, 1, 1);
    NullableList<float> MoveSpeed;
};

// The carrier walks towards the applier until within FollowDistance, out of control.
class MovementTauntBuffData final : public BuffData {
    VT_REFLECTABLE(MovementTauntBuffData);

public:
    float FollowDistance = 1.0F;
};

// The speed change of MoveSpeedBuffData; four from one sender apply StunBuff.
class NeedleMoveSpeedBuffData final : public BuffData {
    VT_REFLECTABLE(NeedleMoveSpeedBuffData);

public:
    bool IsPositive = false;
    Engine::AnimationCurve LifeTimeDynamic = Engine::AnimationCurve::Constant(0, 1, 1);
    NullableList<float> MoveSpeed;
    std::shared_ptr<ModifierServerData> StunBuff;
};

// Fills the carrier's mana and pauses its regeneration while it lasts.
class OverloadManaBuffData final : public BuffData {
    VT_REFLECTABLE(OverloadManaBuffData);
};

// The carrier's body is kinematic with every axis frozen while it lasts.
class PhysicLockerBuffData final : public BuffData {
    VT_REFLECTABLE(PhysicLockerBuffData);
};

// Removes the carrier's purgable modifiers of the kind Type.
class PurgeBuffData final : public BuffData {
    VT_REFLECTABLE(PurgeBuffData);

public:
    enum class PurgeType : std::int32_t { NEGATIVE = 0, POSITIVE = 1, ABSOLUTE = 2 };
    VT_NESTED_ENUM(PurgeType, NEGATIVE, POSITIVE, ABSOLUTE);

    bool PurgePossitveModsOnlyFromEnemies = false;
    PurgeType Type = PurgeType::NEGATIVE;
};

// At each activation pushes the living carrier away from the applier.
class PushBuffData final : public BuffData {
    VT_REFLECTABLE(PushBuffData);

public:
    NullableList<float> ForceList;
};

// The carrier reflects projectiles that can be reflected.
class ReflectiveBuffData final : public BuffData {
    VT_REFLECTABLE(ReflectiveBuffData);
};

// The modifier ends after the per-level number of hits (damage-zone damage not counted).
class RemoveByAttackCountBuffData final : public BuffData {
    VT_REFLECTABLE(RemoveByAttackCountBuffData);

public:
    NullableList<std::int32_t> HitCountList;
};

// Ends its own modifier when activated.
class RemoveModifierData final : public BuffData {
    VT_REFLECTABLE(RemoveModifierData);
};

// The modifier ends when the carrier deals damage with anything but melee.
class RemoveOnAbilityAttackBuffData final : public BuffData {
    VT_REFLECTABLE(RemoveOnAbilityAttackBuffData);
};

// The modifier ends when the carrier uses a spell.
class RemoveOnAbilityCastBuffData final : public BuffData {
    VT_REFLECTABLE(RemoveOnAbilityCastBuffData);
};

// The modifier ends after this many successful melee attacks.
class RemoveOnMeleeAttackBuffData final : public BuffData {
    VT_REFLECTABLE(RemoveOnMeleeAttackBuffData);

public:
    std::int32_t Attacks = 0;
};

// The modifier ends when the carrier damages a player avatar.
class RemoveOnPlayerAttackBuffData final : public BuffData {
    VT_REFLECTABLE(RemoveOnPlayerAttackBuffData);

public:
    bool OnSuccessAttack = false;
};

// The modifier ends when the carrier takes damage of a reason in the mask, from ActivationDelay seconds on. The default
// mask 31 is every reason and the next bit.
class RemoveOnTakeDamageBuffData final : public BuffData {
    VT_REFLECTABLE(RemoveOnTakeDamageBuffData);

public:
    DamageReason DamageReasonMask = static_cast<DamageReason>(31);
    float ActivationDelay = 0.5F;
};

// Each successful melee attack restarts the modifier's duration.
class ResetModifierDurationOnMeleeAttackData final : public BuffData {
    VT_REFLECTABLE(ResetModifierDurationOnMeleeAttackData);
};

// The carrier is rooted.
class RootBuffData final : public BuffData {
    VT_REFLECTABLE(RootBuffData);
};

// The carrier cannot cast.
class SilenceBuffData final : public BuffData {
    VT_REFLECTABLE(SilenceBuffData);
};

// The carrier is stunned.
class StunBuffData final : public BuffData {
    VT_REFLECTABLE(StunBuffData);
};

// Repeats the nested buff: first StartDelay + Tick after the start, then every Tick, and once more at the end.
class TickableBuffData final : public BuffData {
    VT_REFLECTABLE(TickableBuffData);

public:
    float Tick = 0;
    float TickDuration = 0;
    float StartDelay = 0;
    std::shared_ptr<DataContainers::BuffData> BuffData;
};
enum class ModifierPriority : std::int32_t { Ordinary = 0, Rune = 1 };
VT_ENUM(ModifierPriority, Ordinary, Rune);

// The material effect on an avatar that carries the modifier.
class ModifierMaterialProperties {
    VT_REFLECTABLE(ModifierMaterialProperties);

public:
    float Frenel = 0;
    Engine::Color Color = Engine::Color::white;
    float Power = 0;
};

// The status banner of a modifier.
class ModifierTextData {
    VT_REFLECTABLE(ModifierTextData);

public:
    Engine::Color Top = Engine::Color::white;
    Engine::Color Bottom = Engine::Color::white;
    std::shared_ptr<Engine::Sprite> StatusSprite;
    std::shared_ptr<Engine::Sprite> StatusBackgroundSprite;
    std::string StatusKey;
};

// The look of one modifier; its `Id` is the modifier's identifier.
class ModifierViewProperties : public Identified {
    VT_REFLECTABLE(ModifierViewProperties);

public:
    ModifierMaterialProperties MaterialProperties;
    ModifierTextData TextProperties;
    ModifierPriority Priority = ModifierPriority::Ordinary;
};

class ModifierViewPropertiesCollection : public Engine::DataAsset {
    VT_REFLECTABLE(ModifierViewPropertiesCollection);

public:
    std::vector<std::shared_ptr<DataContainers::ModifierViewProperties>> ModifierViewProperties;

    // The entry with exactly this identifier, or null. The look-up is built on first use from the list and
    // kept: entries added to the list later are not found.
    const DataContainers::ModifierViewProperties* Item(std::string_view id) const;
    const DataContainers::ModifierViewProperties* operator[](std::string_view id) const { return Item(id); }

private:
    mutable std::optional<
        std::map<std::string, std::shared_ptr<const DataContainers::ModifierViewProperties>, std::less<>>>
        _lookup;
};

} // namespace VT::DataContainers
