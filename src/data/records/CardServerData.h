#pragma once

// Spell cards: the card's identity and rules (CardServerData), the spell's balance with its optional data
// modules (WeaponCardServerData), and the presentation records of the card screens and match buttons.

#include "core/merge/IMergeable.h"
#include "data/profile/RecordView.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

class BotSpellScorer;

enum class CardRarity : std::int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
VT_ENUM(CardRarity, Common, Rare, Epic, Legendary);

enum class CardCategory : std::int32_t { Damage = 0, Control = 1, Sustain = 2, Mobility = 3 };
VT_ENUM(CardCategory, Damage, Control, Sustain, Mobility);

enum class AimingType : std::int32_t { Direction = 0, Unit = 1, Around = 2, Self = 3, Conic = 4, Ground = 5 };
VT_ENUM(AimingType, Direction, Unit, Around, Self, Conic, Ground);

enum class CardTypeForDeck : std::int32_t {
    Damage = 0,
    Control = 1,
    Sustain = 2,
    Mobility = 3,
    Utility = 4,
    Any = 5,
    Forbidden = 6,
    None = 7,
};
VT_ENUM(CardTypeForDeck, Damage, Control, Sustain, Mobility, Utility, Any, Forbidden, None);

enum class CardType : std::int32_t { Self = 0, Hitscan = 1, Projectile = 2 };
VT_ENUM(CardType, Self, Hitscan, Projectile);

enum class CardMechanic : std::int32_t {
    Push = 0,
    Damage = 1,
    Healing = 2,
    SpeedUp = 3,
    SpeedDown = 4,
    Route = 5,
    Call = 6,
    Silence = 7,
};
VT_ENUM(CardMechanic, Push, Damage, Healing, SpeedUp, SpeedDown, Route, Call, Silence);

// Where a card may appear as a reward or offer (bits).
enum class CardUsageFlags : std::int32_t { UseInChest = 1, UseInShop = 2 };
VT_ENUM(CardUsageFlags, UseInChest, UseInShop);

constexpr CardUsageFlags operator|(CardUsageFlags a, CardUsageFlags b) {
    return static_cast<CardUsageFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasUsage(CardUsageFlags flags, CardUsageFlags usage) {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(usage)) == static_cast<std::int32_t>(usage);
}

// A card's identity, texts, rarity, deck slot kind and availability rules. Its members are private and read
// through accessors; JSON carries them under the accessors' names. The merge walks the card's class and its
// bases down to the data-asset base, private members included.
class CardServerData : public BattleIdentified, public IMergeable {
    VT_REFLECTABLE(CardServerData);

public:
    bool RecurseParents() const override { return true; }
    const Engine::TypeInfo* StopRecursionAt() const override;
    BindingFlags FieldFlags() const override {
        return BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
    }
    BindingFlags PropertyFlags() const override { return FieldFlags(); }

    const std::string& GUID() const { return _guid; }
    const std::string& NameId() const { return _nameId; }
    void SetNameId(std::string nameId) { _nameId = std::move(nameId); }
    const std::string& MottoId() const { return _mottoId; }
    const std::string& VideoUrl() const { return _videoUrl; }
    CardRarity Rarity() const { return _rarity; }
    CardCategory Category() const { return _category; }
    DataContainers::AimingType AimingType() const { return _aimingType; }
    DataContainers::CardTypeForDeck CardTypeForDeck() const { return _cardTypeForDeck; }
    CardType Type() const { return _type; }
    const NullableList<CardMechanic>& Mechanics() const { return _mechanics; }
    std::int32_t UnlockedInLeague() const { return _unlockedInLeague; }
    bool IsTutorialCard() const { return _isTutorialCard; }
    const std::string& Description() const { return _description; }
    CardUsageFlags Usage() const { return _usage; }
    bool IsComingSoon() const { return _isComingSoon; }
    // Time text that the time utilities convert to UTC.
    const std::string& UnlockedTime() const { return _unlockedTime; }
    bool Hide() const { return _hide; }
    bool IsEmptyCard() const { return _isEmptyCard; }

private:
    std::string _guid;
    std::string _nameId;
    std::string _mottoId = "HERE COMES MOTTO";
    std::string _videoUrl;
    CardRarity _rarity = CardRarity::Common;
    CardCategory _category = CardCategory::Damage;
    DataContainers::AimingType _aimingType = DataContainers::AimingType::Direction;
    DataContainers::CardTypeForDeck _cardTypeForDeck = DataContainers::CardTypeForDeck::None;
    CardType _type = CardType::Projectile;
    NullableList<CardMechanic> _mechanics;
    std::int32_t _unlockedInLeague = 1;
    bool _isTutorialCard = false;
    std::string _description;
    CardUsageFlags _usage = CardUsageFlags::UseInChest;
    bool _isComingSoon = false;
    std::string _unlockedTime;
    bool _hide = false;
    bool _isEmptyCard = false;
};

// A spell card: the card with the spell's balance and its optional data modules.
class WeaponCardServerData : public CardServerData {
    VT_REFLECTABLE(WeaponCardServerData);

public:
    // Which level indexes the per-level lists and modules.
    enum class LevelMode : std::int32_t { CARD_LEVEL = 0, LEAGUE = 1, PROFILE_LEVEL = 2 };
    VT_NESTED_ENUM(LevelMode, CARD_LEVEL, LEAGUE, PROFILE_LEVEL);
    enum class TargetType : std::int32_t { Ally = 0, Enemy = 1, Others = 2, All = 3 };
    VT_NESTED_ENUM(TargetType, Ally, Enemy, Others, All);
    enum class BehaviorList : std::int32_t {
        Direction = 0,
        Around = 1,
        Self = 2,
        Conic = 3,
        Unit = 4,
        AoE = 5,
        Needles = 6,
        Shield = 7,
    };
    VT_NESTED_ENUM(BehaviorList, Direction, Around, Self, Conic, Unit, AoE, Needles, Shield);
    enum class ButtonBehaviour : std::int32_t { Normal = 0, Channeling = 1 };
    VT_NESTED_ENUM(ButtonBehaviour, Normal, Channeling);
    enum class ImpactEffects : std::int32_t {
        None = 0,
        Air = 1,
        Lightning = 2,
        Ice = 3,
        Arcane = 4,
        Generic = 5,
        Nature = 6,
        Holy = 7,
        Dark = 8,
        New = 9,
        Fire = 10,
        Storm = 11,
        Haste = 12,
    };
    VT_NESTED_ENUM(ImpactEffects, None, Air, Lightning, Ice, Arcane, Generic, Nature, Holy, Dark, New, Fire, Storm,
                   Haste);

    // The card's module of class T (the exact class) when it has one and that module's kind is in force;
    // null otherwise. The card keeps ownership.
    template <class T> const T* GetDataModule() const {
        static_assert(std::is_base_of_v<OptionalCardDataModule, T>, "a card holds data modules only");
        const OptionalCardDataModule* module = FindModule<T>();
        return module && ContainsDataFor(module->DataType()) ? static_cast<const T*>(module) : nullptr;
    }
    // True when every bit of the value is in force (so 0 always is).
    bool ContainsDataFor(OptionalCardDataType type) const {
        const auto bits = static_cast<std::int32_t>(type);
        return (static_cast<std::int32_t>(_optionalModules) & bits) == bits;
    }

    LevelMode LevelingType() const { return _levelingType; }
    // Stored with the card; no behaviour depends on it.
    bool UseLeagueLevelsForDamage() const { return _useLeagueLevelsForDamage; }
    std::int32_t ManaCost() const { return _manaCost; }
    const NullableList<float>& RangeList() const { return _rangeList; }
    const NullableList<float>& DurationList() const { return _durationList; }
    float Radius() const { return _radius; }
    float PreparationDuration() const { return _preparationDuration; }
    float ActivationDelay() const { return _activationDelay; }
    float ArrowWidth() const { return _arrowWidth; }
    const std::string& CastAnimationClip() const { return _castAnimationClip; }
    const Engine::Vector3& ParticleOffset() const { return _particleOffset; }
    TargetType AutoAimTarget() const { return _autoAimTarget; }
    BehaviorList Behavior() const { return _behavior; }
    bool UseTeamBehavior() const { return _useTeamBehavior; }
    BehaviorList TeamBehavior() const { return _teamBehavior; }
    ButtonBehaviour TheButtonBehaviour() const { return _theButtonBehaviour; }
    bool IsMovingAllowed() const { return _isMovingAllowed; }
    bool DoNotTurnWhileCasting() const { return _doNotTurnWhileCasting; }
    bool WaitPlayerTurnToTarget() const { return _waitPlayerTurnToTarget; }
    float DoNotTurnWhileCastingTime() const { return _doNotTurnWhileCastingTime; }
    // Resource path of the spell's behaviour template.
    const std::string& AbilityBehaviourPrefabPath() const { return _abilityBehaviourPrefabPath; }
    ImpactEffects ImpactEffect() const { return _impactEffects; }
    const Engine::Vector3& DefaultTargetPositionOffset() const { return _defaultTargetPositionOffset; }
    const std::shared_ptr<DataContainers::BotSpellScorer>& BotSpellScorer() const { return _botSpellScorer; }
    bool RiseCameraOnCast() const { return _riseCameraOnCast; }
    float MaxDistance() const { return _maxDistance; }
    // The spell also hits targets in astral form. Not part of the JSON form.
    bool IgnoreAstralShift() const { return _ignoreAstralShift; }
    OptionalCardDataType OptionalModules() const { return _optionalModules; }

private:
    // The first of the modules, in the card's order, that is exactly a T. Only a member whose own class is T or
    // one of T's bases can hold one, so the others are not asked (asking costs a type compare the bots make every
    // frame).
    template <class T> const OptionalCardDataModule* FindModule() const {
        const OptionalCardDataModule* found = nullptr;
        const auto ask = [&found]<class M>(const std::shared_ptr<M>& module) {
            if constexpr (std::is_base_of_v<M, T>) {
                if (!found && module && typeid(*module) == typeid(T)) {
                    found = module.get();
                }
            }
        };
        ask(_damageModule);
        ask(_healingModule);
        ask(_modifierModule);
        ask(_projectileModule);
        ask(_ragDollModule);
        ask(_conicModule);
        ask(_moveSpeedModule);
        ask(_physicsModule);
        ask(_chainLightningModule);
        ask(_laserShotModule);
        ask(_arcaneMissilesModule);
        ask(_mirrorImageModule);
        ask(_sacrificialMarkModule);
        ask(_powerStompModule);
        ask(_grappleModule);
        ask(_needlesModule);
        ask(_shieldModule);
        ask(_shrapnelDataModule);
        ask(_movementTauntModule);
        ask(_aggressiveLeapModule);
        return found;
    }

    LevelMode _levelingType = LevelMode::CARD_LEVEL;
    bool _useLeagueLevelsForDamage = false;
    std::int32_t _manaCost = 0;
    NullableList<float> _rangeList;
    NullableList<float> _durationList;
    float _radius = 0;
    float _preparationDuration = 0;
    float _activationDelay = 0;
    float _arrowWidth = 1.0F;
    std::string _castAnimationClip;
    Engine::Vector3 _particleOffset;
    TargetType _autoAimTarget = TargetType::Ally;
    BehaviorList _behavior = BehaviorList::Direction;
    bool _useTeamBehavior = false;
    BehaviorList _teamBehavior = BehaviorList::Direction;
    ButtonBehaviour _theButtonBehaviour = ButtonBehaviour::Normal;
    bool _isMovingAllowed = false;
    bool _doNotTurnWhileCasting = false;
    bool _waitPlayerTurnToTarget = true;
    float _doNotTurnWhileCastingTime = 0;
    std::string _abilityBehaviourPrefabPath;
    ImpactEffects _impactEffects = ImpactEffects::None;
    Engine::Vector3 _defaultTargetPositionOffset;
    std::shared_ptr<DataContainers::BotSpellScorer> _botSpellScorer;
    bool _riseCameraOnCast = false;
    float _maxDistance = 0;
    bool _ignoreAstralShift = false;
    OptionalCardDataType _optionalModules{};
    std::shared_ptr<DamageDataModule> _damageModule;
    std::shared_ptr<HealingDataModule> _healingModule;
    std::shared_ptr<ModifierDataModule> _modifierModule;
    std::shared_ptr<ProjectileDataModule> _projectileModule;
    std::shared_ptr<RagDollDataModule> _ragDollModule;
    std::shared_ptr<ConicDataModule> _conicModule;
    std::shared_ptr<MoveSpeedDataModule> _moveSpeedModule;
    std::shared_ptr<PhysicsDataModule> _physicsModule;
    std::shared_ptr<ChainLightningDataModule> _chainLightningModule;
    std::shared_ptr<LaserShotDataModule> _laserShotModule;
    std::shared_ptr<ArcaneMissilesDataModule> _arcaneMissilesModule;
    std::shared_ptr<MirrorImageDataModule> _mirrorImageModule;
    std::shared_ptr<SacrificialMarkDataModule> _sacrificialMarkModule;
    std::shared_ptr<PowerStompDataModule> _powerStompModule;
    std::shared_ptr<GrappleDataModule> _grappleModule;
    std::shared_ptr<NeedlesDataModule> _needlesModule;
    std::shared_ptr<ShieldDataModule> _shieldModule;
    std::shared_ptr<ShrapnelDataModule> _shrapnelDataModule;
    std::shared_ptr<MovementTauntDataModule> _movementTauntModule;
    std::shared_ptr<AggressiveLeapDataModule> _aggressiveLeapModule;
};

enum class CardStats : std::int32_t {
    DamageAmount = 0,
    Range = 1,
    Radius = 2,
    MoveSpeed = 3,
    AttackSpeed = 4,
    PreparationDuration = 5,
    Duration = 6,
    ProjectileMaxDistance = 7,
    ProjectileLifetime = 8,
    ProjectileCastDistance = 9,
    ProjectileCastHeight = 10,
    ProjectileAcceleration = 11,
    ProjectileMass = 12,
    ProjectileExplosionForce = 13,
    ModifierDuration = 14,
    ModifierAcceleration = 15,
    ModifierSlowing = 16,
    Silence = 17,
    CastedObjectDuration = 18,
    BlockMoving = 19,
    Healing = 20,
    ForcedMoving = 21,
    ShieldPoints = 22,
    Custom = 23,
};
VT_ENUM(CardStats, DamageAmount, Range, Radius, MoveSpeed, AttackSpeed, PreparationDuration, Duration,
        ProjectileMaxDistance, ProjectileLifetime, ProjectileCastDistance, ProjectileCastHeight, ProjectileAcceleration,
        ProjectileMass, ProjectileExplosionForce, ModifierDuration, ModifierAcceleration, ModifierSlowing, Silence,
        CastedObjectDuration, BlockMoving, Healing, ForcedMoving, ShieldPoints, Custom);

enum class BuffViewColor : std::int32_t { Green = 0, Red = 1 };
VT_ENUM(BuffViewColor, Green, Red);

// One stat line of the card information screen; the overlay matches lines by GUID.
class StatView {
    VT_REFLECTABLE(StatView);

public:
    std::string GUID;
    CardStats Stat = CardStats::DamageAmount;
    std::string NameId;
    bool Upgrading = false;
    std::string CustomValue;
    NullableList<std::string> CustomList;
    std::shared_ptr<Engine::Sprite> CustomSprite;
};

// One status-effect line of the card information screen.
class BuffView {
    VT_REFLECTABLE(BuffView);

public:
    // The modifier's identifier.
    std::string Id;
    std::string InfoId;
    BuffViewColor Color = BuffViewColor::Green;
};

// Presentation data of one card, matched to it by `Id`.
class CardMetaData : public Engine::DataAsset {
    VT_REFLECTABLE(CardMetaData);

public:
    std::string Id;
    std::shared_ptr<Engine::Sprite> Sprite;
    std::shared_ptr<Engine::Sprite> ScreenShotSprite;
    // Held by value so that the overlay reconciles the lines by GUID and keeps what it may not touch.
    std::vector<StatView> ShowStats;
    std::vector<BuffView> ShowBuffs;

    // Data editing: gives every line without a GUID a fresh one (36-character lower-case form).
    void GenerateShowStatsGuid();
};

// A display row that the card screens fill at run time; never loaded.
class CardStatData {
    VT_REFLECTABLE(CardStatData);

public:
    CardStats Stat = CardStats::DamageAmount;
    std::string Name;
    std::string Value;
    // Increase at the next level.
    float AddedValue = 0;
    std::shared_ptr<Engine::Sprite> CustomSprite;
    bool CanUpgrade = false;
};

// The icon of a card on the match's ability button.
class CardBattleMetaData : public Engine::DataAsset {
    VT_REFLECTABLE(CardBattleMetaData);

public:
    std::string Id;
    std::shared_ptr<Engine::Sprite> ButtonSprite;
};

// Presentation settings of cards in the deck editor.
class CardViewSettings : public Engine::DataAsset {
    VT_REFLECTABLE(CardViewSettings);

public:
    float SelectedDuration = 0;
    float CardSelectedValue = 0;
    float CardUnselectedValue = 0;
    Engine::Vector2 CardBackgroundAnchorMinRange_Middle;
    Engine::Vector2 CardBackgroundAnchorMinRange_Large;
    float SelectedAlpha = 0;
    float UnselectedAlpha = 0;
    float SetAlphaDuration = 0;
    float CardMoveSpeed = 0;
    float CardSpawnDuration = 0;
    Engine::Vector2 CardSpawnValue;
    float CardSpawnDelay = 0;
};

} // namespace VT::DataContainers
