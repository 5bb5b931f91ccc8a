/*
 * Describes the modifier, buff and modifier-view records to the reflection layer and adds the few
 * methods that need more than plain data. ForEachBuff starts at a modifier's top-level buffs and
 * VisitBuff goes deeper by reading the described members of each record, so the VT_FIELD lines
 * below decide which nested buffs it can reach. Buffs that refer to another modifier leave that
 * reference out of JSON and name it again in VT_ASSET_SERIALIZED. The view collection turns its
 * list into a map at the first look-up and answers from that map afterwards.
 */
#include "data/records/ModifierServerData.h"

#include "core/util/KLogger.h"
#include "data/records/RecordRegistration.h"
#include "engine/render/Sprite.h"

namespace VT::DataContainers {

VT_DESCRIBE(ModifierServerData) {
    VT_BASE(BattleIdentified);
    VT_FIELD(GUID);
    VT_FIELD(DurationList);
    VT_FIELD(MoveSpeedList);
    VT_FIELD(IsPositive);
    VT_FIELD(Purgable);
    VT_FIELD(Mode);
    // The elements differ in class, so the list takes no part in merging; single buffs are
    // addressed by their own Id instead.
    VT_FIELD(Buffs).MergeIgnore();
}
VT_DATA_ASSET(ModifierServerData);

namespace {

// Buff records hold nested ones in members of two shapes, whatever their class.
void VisitBuff(const std::shared_ptr<BuffData>& buff,
               const std::function<void(const std::shared_ptr<BuffData>&)>& visit, int depth) {
    // Top-level buffs have depth 0 and depth 16 is still visited, so a chain yields at most 17
    // records. A buff that held itself once would be visited 17 times, and then the walk ends
    // without a log entry.
    constexpr int MaxNesting = 16; // deeper than any record: a cycle
    if (!buff || depth > MaxNesting) {
        return;
    }
    // The parent goes to the visitor before its members are read, which gives the parent-first
    // order; nested buffs that the visitor replaces are therefore walked in their new state.
    // Nothing remembers earlier visits, so a buff held in two places is visited twice.
    visit(buff);
    const Engine::ObjectRef object = Engine::ObjectRef::Of(*buff);
    // Reading members through reflection spares a case for each buff class. A new class with
    // nested buffs is covered once its member is described and has one of the two types compared
    // below.
    for (const Engine::MemberInfo* member : object.Type->AllMembers()) {
        if (!member->IsField() || member->IsStatic()) {
            continue;
        }
        void* at = member->Address(object);
        if (!at) {
            continue;
        }
        // Types are compared by the address of their descriptor, so only an exact match counts. A
        // shared_ptr to ModifierServerData, such as AuraBuffData's Data, matches neither branch,
        // which keeps the walk inside one modifier.
        if (&member->Type() == &Engine::TypeOf<std::shared_ptr<BuffData>>()) {
            VisitBuff(*static_cast<const std::shared_ptr<BuffData>*>(at), visit, depth + 1);
        } else if (&member->Type() == &Engine::TypeOf<std::vector<std::shared_ptr<BuffData>>>()) {
            for (const auto& nested : *static_cast<const std::vector<std::shared_ptr<BuffData>>*>(at)) {
                VisitBuff(nested, visit, depth + 1);
            }
        }
    }
}

} // namespace

// Each top-level buff starts at depth 0, so the nesting limit applies to each branch separately.
// Null elements are skipped in VisitBuff and never reach the visitor.
void ForEachBuff(const ModifierServerData& modifier,
                 const std::function<void(const std::shared_ptr<BuffData>&)>& visit) {
    for (const auto& buff : modifier.Buffs) {
        VisitBuff(buff, visit, 0);
    }
}

// The buff classes below take GUID and the identity members from here through VT_BASE(BuffData)
// and list only what they add.
VT_DESCRIBE(BuffData) {
    VT_BASE(BattleIdentified);
    VT_FIELD(GUID);
}
VT_DATA_ASSET(BuffData);

VT_DESCRIBE(AdditionalDamageBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(IsOneOff);
    VT_FIELD(AdditionalDamageList);
}
VT_DATA_ASSET(AdditionalDamageBuffData);

// A class with no fields of its own still needs its description and registration: the class itself
// is the effect, and "$type" has to be able to name it.
VT_DESCRIBE(AstralBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(AstralBuffData);

VT_DESCRIBE(AttackRecieverBuffData) {
    VT_BASE(BuffData);
    // A vector of buffs, the second shape that VisitBuff follows. With the buffs {A, B} here,
    // ForEachBuff gives this record, then A with its nested buffs, then B.
    VT_FIELD(BuffList).MergeIgnore();
}
VT_DATA_ASSET(AttackRecieverBuffData);

VT_DESCRIBE(AuraBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Radius);
    VT_FIELD(IgnoreSource);
    VT_FIELD(Source);
    VT_FIELD(Target);
    VT_FIELD(DurationList);
    // This points to a whole modifier, not a nested buff, so it stays out of JSON and merging. Any
    // field marked JsonIgnore in these buff records must also appear in the class's
    // VT_ASSET_SERIALIZED list, as here.
    VT_FIELD(Data).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(AuraBuffData);
VT_ASSET_SERIALIZED(AuraBuffData, Data);

VT_DESCRIBE(BarrierBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(HealthList);
}
VT_DATA_ASSET(BarrierBuffData);

VT_DESCRIBE(BlockControlBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(BlockControlBuffData);

VT_DESCRIBE(BlockMeleeBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(BlockMeleeBuffData);

VT_DESCRIBE(BushesBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(BushesBuffData);

VT_DESCRIBE(CallEffectOnAttackBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Data).JsonIgnore().MergeIgnore();
    VT_FIELD(ReceiverData).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(CallEffectOnAttackBuffData);
VT_ASSET_SERIALIZED(CallEffectOnAttackBuffData, Data, ReceiverData);

VT_DESCRIBE(CallModifierOnFinishBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Data).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(CallModifierOnFinishBuffData);
VT_ASSET_SERIALIZED(CallModifierOnFinishBuffData, Data);

VT_DESCRIBE(CastBreakerBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(CastBreakerBuffData);

VT_DESCRIBE(ChangeHitPointValueBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(IsPositive);
    VT_FIELD(ValueList);
    VT_FIELD(RagDollForceData);
    VT_FIELD(UseRelativeValue);
    VT_FIELD(Percent);
}
VT_DATA_ASSET(ChangeHitPointValueBuffData);

VT_DESCRIBE(ChargeMoveSpeedBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Speed);
    VT_FIELD(ActivateTimer);
}
VT_DATA_ASSET(ChargeMoveSpeedBuffData);

VT_DESCRIBE(DamageAbsorberBuffData) {
    VT_BASE(BuffData);
    // DamageAbsorberBuffData::GetData returns this list, so it is also what an
    // AttackRecieverBuffData shows when such a buff is its first element.
    VT_FIELD(AbsorbDamageList);
}
VT_DATA_ASSET(DamageAbsorberBuffData);

VT_DESCRIBE(DamageBlockerBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(DamageBlockerBuffData);

VT_DESCRIBE(DamageBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(DamageMultiplier);
}
VT_DATA_ASSET(DamageBuffData);

VT_DESCRIBE(DamageByMoveDistanceBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(CheckRate);
    VT_FIELD(TriggerDistance);
    VT_FIELD(TotalDamage);
    VT_FIELD(TickCount);
    VT_FIELD(RagDollForceData);
}
VT_DATA_ASSET(DamageByMoveDistanceBuffData);

VT_DESCRIBE(DamageReducerBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(DamageReductionList);
}
VT_DATA_ASSET(DamageReducerBuffData);

VT_DESCRIBE(DamageResistBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(DamageResistMultiplier);
}
VT_DATA_ASSET(DamageResistBuffData);

VT_DESCRIBE(EternalDamageBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(DamageMultiplier);
}
VT_DATA_ASSET(EternalDamageBuffData);

VT_DESCRIBE(EternalHealRegenerationBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(PointList);
    VT_FIELD(PercentList);
}
VT_DATA_ASSET(EternalHealRegenerationBuffData);

VT_DESCRIBE(EternalManaRegenerationBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(PointList);
    VT_FIELD(PercentList);
}
VT_DATA_ASSET(EternalManaRegenerationBuffData);

VT_DESCRIBE(FearBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Radius);
}
VT_DATA_ASSET(FearBuffData);

VT_DESCRIBE(GodLikeBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(GodLikeBuffData);

VT_DESCRIBE(HealMultiplierBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Multiplier);
}
VT_DATA_ASSET(HealMultiplierBuffData);

VT_DESCRIBE(HealRegenerationBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(PointList);
    VT_FIELD(PercentList);
}
VT_DATA_ASSET(HealRegenerationBuffData);

VT_DESCRIBE(ImmortalityBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(DamageList);
}
VT_DATA_ASSET(ImmortalityBuffData);

VT_DESCRIBE(InvisibleBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(InvisibleBuffData);

VT_DESCRIBE(InvokeOnCollisionData) {
    VT_BASE(BuffData);
    VT_FIELD(Radius);
    VT_FIELD(InvokeOnce);
    // The member has the same name as its type. Unlike the modifier references it stays in JSON,
    // and as a single shared_ptr to a buff it is followed by VisitBuff.
    VT_FIELD(BuffData).MergeIgnore();
    VT_FIELD(EventOnHit);
}
VT_DATA_ASSET(InvokeOnCollisionData);

VT_DESCRIBE(LayerChangerBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Mask);
}
VT_DATA_ASSET(LayerChangerBuffData);

VT_DESCRIBE(ManaCostModifierBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(ManaCostModifierList);
}
VT_DATA_ASSET(ManaCostModifierBuffData);

VT_DESCRIBE(ManaRegenerationBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(PointList);
    VT_FIELD(PercentList);
}
VT_DATA_ASSET(ManaRegenerationBuffData);

VT_DESCRIBE(MeleeDamageBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(IsPositive);
    VT_FIELD(Damage);
}
VT_DATA_ASSET(MeleeDamageBuffData);

VT_DESCRIBE(MoveSpeedBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(IsPositive);
    // The curve is a view field, so it is listed in VT_ASSET_SERIALIZED below, while the speeds
    // per level are ordinary fields.
    VT_VIEW_FIELD(LifeTimeDynamic);
    VT_FIELD(MoveSpeed);
}
VT_DATA_ASSET(MoveSpeedBuffData);
VT_ASSET_SERIALIZED(MoveSpeedBuffData, LifeTimeDynamic);

VT_DESCRIBE(MovementTauntBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(FollowDistance);
}
VT_DATA_ASSET(MovementTauntBuffData);

VT_DESCRIBE(NeedleMoveSpeedBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(IsPositive);
    VT_VIEW_FIELD(LifeTimeDynamic);
    VT_FIELD(MoveSpeed);
    VT_FIELD(StunBuff).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(NeedleMoveSpeedBuffData);
VT_ASSET_SERIALIZED(NeedleMoveSpeedBuffData, LifeTimeDynamic, StunBuff);

VT_DESCRIBE(OverloadManaBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(OverloadManaBuffData);

VT_DESCRIBE(PhysicLockerBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(PhysicLockerBuffData);

VT_DESCRIBE(PurgeBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(PurgePossitveModsOnlyFromEnemies);
    VT_FIELD(Type);
}
VT_DATA_ASSET(PurgeBuffData);

VT_DESCRIBE(PushBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(ForceList);
}
VT_DATA_ASSET(PushBuffData);

VT_DESCRIBE(ReflectiveBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(ReflectiveBuffData);

VT_DESCRIBE(RemoveByAttackCountBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(HitCountList);
}
VT_DATA_ASSET(RemoveByAttackCountBuffData);

VT_DESCRIBE(RemoveModifierData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(RemoveModifierData);

VT_DESCRIBE(RemoveOnAbilityAttackBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(RemoveOnAbilityAttackBuffData);

VT_DESCRIBE(RemoveOnAbilityCastBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(RemoveOnAbilityCastBuffData);

VT_DESCRIBE(RemoveOnMeleeAttackBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Attacks);
}
VT_DATA_ASSET(RemoveOnMeleeAttackBuffData);

VT_DESCRIBE(RemoveOnPlayerAttackBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(OnSuccessAttack);
}
VT_DATA_ASSET(RemoveOnPlayerAttackBuffData);

VT_DESCRIBE(RemoveOnTakeDamageBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(DamageReasonMask);
    VT_FIELD(ActivationDelay);
}
VT_DATA_ASSET(RemoveOnTakeDamageBuffData);

VT_DESCRIBE(ResetModifierDurationOnMeleeAttackData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(ResetModifierDurationOnMeleeAttackData);

VT_DESCRIBE(RootBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(RootBuffData);

VT_DESCRIBE(SilenceBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(SilenceBuffData);

VT_DESCRIBE(StunBuffData) {
    VT_BASE(BuffData);
}
VT_DATA_ASSET(StunBuffData);

VT_DESCRIBE(TickableBuffData) {
    VT_BASE(BuffData);
    VT_FIELD(Tick);
    VT_FIELD(TickDuration);
    VT_FIELD(StartDelay);
    // The repeated buff is reached by VisitBuff as a child of this record, once per walk, however
    // many ticks it will have.
    VT_FIELD(BuffData).MergeIgnore();
}
VT_DATA_ASSET(TickableBuffData);
// Only the first nested buff counts, even if it has no display data and a later one does. The call
// is virtual, so a first element of this same class passes the question on to its own first buff.
// A null first element gives null without a log entry. The pointer leads into the nested record
// and is valid only while that record lives.
const NullableList<std::int32_t>* AttackRecieverBuffData::GetData() const {
    if (BuffList.empty()) {
        KLogger::LogError("[AttackRecieverBuffData] " + Id + " has no nested buff");
        return nullptr;
    }
    return BuffList.front() ? BuffList.front()->GetData() : nullptr;
}

// This and ModifierTextData are held by value inside ModifierViewProperties, so they are described
// but not registered as assets.
VT_DESCRIBE(ModifierMaterialProperties) {
    VT_FIELD(Frenel);
    VT_FIELD(Color);
    VT_FIELD(Power);
}

VT_DESCRIBE(ModifierTextData) {
    VT_FIELD(Top);
    VT_FIELD(Bottom);
    VT_VIEW_FIELD(StatusSprite);
    VT_VIEW_FIELD(StatusBackgroundSprite);
    VT_FIELD(StatusKey);
}

VT_DESCRIBE(ModifierViewProperties) {
    VT_BASE(Identified);
    VT_FIELD(MaterialProperties);
    VT_FIELD(TextProperties);
    VT_FIELD(Priority);
}
VT_DATA_ASSET(ModifierViewProperties);

VT_DESCRIBE(ModifierViewPropertiesCollection) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ModifierViewProperties);
    // Item derives this map from the list above, so it is described as internal and not as a data
    // field.
    VT_INTERNAL(_lookup);
}
VT_DATA_ASSET(ModifierViewPropertiesCollection);

// Finds an entry through a map that the first call fills, even though the method is const; first
// calls from several threads need outside synchronisation. The returned pointer is not owning, but
// the map shares ownership, so an entry later dropped from the list stays alive with the
// collection.
const DataContainers::ModifierViewProperties* ModifierViewPropertiesCollection::Item(std::string_view id) const {
    if (!_lookup) {
        // The map is created before the loop, so an empty list also counts as built and is not
        // scanned again at the next call.
        _lookup.emplace();
        // Inside this class the name means the member list, which hides the type of the same name;
        // that is why the return type is qualified.
        for (const auto& entry : ModifierViewProperties) {
            if (entry) {
                // emplace does not overwrite, so of two entries with the same Id the earlier one
                // in the list wins.
                _lookup->emplace(entry->Id, entry);
            }
        }
    }
    // The map's std::less<> comparator lets the string_view be compared directly, without building
    // a std::string for each look-up.
    auto found = _lookup->find(id);
    return found == _lookup->end() ? nullptr : found->second.get();
}

} // namespace VT::DataContainers
