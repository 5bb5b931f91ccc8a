#pragma once

// What the server-side bots are tuned by: aggression, aiming, dodging, movement, target choice, card levels,
// decks, ratings, chat, and the per-spell scoring plan that a card names. The bots' skin chances stand on the
// customization records and live with the balance records (data/balance/BotSkinData.h).

#include "data/profile/RecordView.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeRecords.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

// The chat quotes, shared with the quick chat.
enum class QuoteId : std::int32_t {
    Hello = 0,
    EverythingWasCalculated = 1,
    Whoops = 2,
    AttackNow = 3,
    NeedHelp = 4,
    Attention = 5,
    NeedHealing = 6,
    ICanTankOn = 7,
    NeedToCollectManasphere = 8,
    CaptureRune = 9,
    BreakTempestCore = 10,
    LeftTillShrinking = 11,
    FollowMe = 12,
    HideInBushes = 13,
    Wait = 14,
    Initiate = 15,
    NeedControl = 16,
    NeedDamage = 17,
    BadNetwork = 18,
    HitSpirit = 19,
    SavingMana = 20,
    WellPlayed = 21,
    Lucky = 22,
    Impressive = 23,
    Sorry = 24,
    GoodGame = 25,
    Thanks = 26,
    HitTheMegaburst = 27,
    HitTheHoofstomp = 28,
};
VT_ENUM(QuoteId, Hello, EverythingWasCalculated, Whoops, AttackNow, NeedHelp, Attention, NeedHealing, ICanTankOn,
        NeedToCollectManasphere, CaptureRune, BreakTempestCore, LeftTillShrinking, FollowMe, HideInBushes, Wait,
        Initiate, NeedControl, NeedDamage, BadNetwork, HitSpirit, SavingMana, WellPlayed, Lucky, Impressive, Sorry,
        GoodGame, Thanks, HitTheMegaburst, HitTheHoofstomp);

// Nicknames given to bots; also a member of the balance document.
class BotNicknames : public Engine::DataAsset {
    VT_REFLECTABLE(BotNicknames);

public:
    std::string GUID;
    NullableList<std::string> Names;
};

// A bot thinking interval range by rating; kept by the bots' data holder, read by nothing.
class BotUpdateIntervalsData : public Engine::DataAsset {
    VT_REFLECTABLE(BotUpdateIntervalsData);

public:
    std::int32_t MaxRating = 0;
    float MinUpdate = 0;
    float MaxUpdate = 0;
};

} // namespace VT::DataContainers

namespace VT {

// A condition of a spell's scoring plan: its points count when it holds.
class Condition {
    VT_REFLECTABLE(Condition);

public:
    virtual ~Condition() = default;
    float Points = 0;
};

class HasTargetInRange : public Condition {
    VT_REFLECTABLE(HasTargetInRange);

public:
    float Range = 0;
};
class MultipleEnemiesInRange : public Condition {
    VT_REFLECTABLE(MultipleEnemiesInRange);

public:
    std::int32_t Count = 2;
    float Range = 5;
};
class IsSelfInLava : public Condition {
    VT_REFLECTABLE(IsSelfInLava);
};
class TargetNearRune : public Condition {
    VT_REFLECTABLE(TargetNearRune);

public:
    float Range = 0;
};
class IsSelfUnderDeBuff : public Condition {
    VT_REFLECTABLE(IsSelfUnderDeBuff);
};
class TargetIsUnderDeBuff : public Condition {
    VT_REFLECTABLE(TargetIsUnderDeBuff);
};
class TargetIsNearEdge : public Condition {
    VT_REFLECTABLE(TargetIsNearEdge);

public:
    float Range = 0;
};
class NoEnemiesInRange : public Condition {
    VT_REFLECTABLE(NoEnemiesInRange);

public:
    float Range = 0;
};
class TargetIsInLava : public Condition {
    VT_REFLECTABLE(TargetIsInLava);
};
class TargetIsUnderBuff : public Condition {
    VT_REFLECTABLE(TargetIsUnderBuff);
};
class AllyUnderDebuff : public Condition {
    VT_REFLECTABLE(AllyUnderDebuff);

public:
    float Range = 0;
};
class IsAvoiding : public Condition {
    VT_REFLECTABLE(IsAvoiding);
};

// Bot rating caps by the players' rating.
class BotRatingCapsData : public Engine::DataAsset {
    VT_REFLECTABLE(BotRatingCapsData);

public:
    struct BotRatingCap {
        VT_REFLECTABLE(BotRatingCap);
        std::int32_t PlayerRating = 0;
        std::int32_t Cap = 0;
    };
    DataContainers::NullableList<BotRatingCap> Caps;

    // The cap of the first entry whose player rating is above the players' rating; 1 when none is.
    std::int32_t GetLimitedBotRating(std::int32_t playersRating) const;
};

} // namespace VT

namespace VT::DataContainers {

// The per-spell scoring plan: the bots' spell choice adds up the points of every condition that holds.
class BotSpellScorer {
    VT_REFLECTABLE(BotSpellScorer);

public:
    VT::HasTargetInRange HasTargetInRange;
    VT::MultipleEnemiesInRange MultipleEnemiesInRange;
    VT::IsSelfInLava IsSelfInLava;
    VT::TargetNearRune TargetNearRune;
    VT::IsSelfUnderDeBuff IsSelfUnderDeBuff;
    VT::TargetIsUnderDeBuff TargetIsUnderDeBuff;
    VT::TargetIsNearEdge TargetIsNearEdge;
    VT::NoEnemiesInRange NoEnemiesInRange;
    VT::TargetIsInLava TargetIsInLava;
    VT::TargetIsUnderBuff TargetIsUnderBuff;
    VT::AllyUnderDebuff AllyUnderDebuff;
    // Data stored as "isAvoiding" is read into it.
    VT::IsAvoiding IsAvoiding;
};

} // namespace VT::DataContainers

namespace VT::DataContainers::AI {

// One named aggression value.
class AgressionParam {
    VT_REFLECTABLE(AgressionParam);

public:
    std::string Param;
    float Value = 0;
};

// The aggression change caused by each kind of effect, and further values by name.
class BotAggressionData : public Engine::DataAsset {
    VT_REFLECTABLE(BotAggressionData);

public:
    float CastDisableAggressionValue = -0.2F;
    float ReflectiveAggressionValue = 0.2F;
    float AttackReceiverAggressionValue = 0.2F;
    float PurifyAggressionValue = 0.2F;
    float HealthRegenAggressionValue = 0.2F;
    float HealAggressionValue = 0;
    float WeaknessAggressionValue = 1;
    float RageRuneAggressionValue = 0.2F;
    float ManaRegenAggressionValue = 0.2F;
    NullableList<AgressionParam> AgressionParams;

    // The value stored for the name, 0 when there is none; with a name listed twice the first value counts. The
    // list is short and read in place, so a bot's first question in the fight allocates nothing.
    float GetAgressionValue(std::string_view id) const;
};

class BotAggressionLevels : public Engine::DataAsset {
    VT_REFLECTABLE(BotAggressionLevels);

public:
    NullableList<float> Levels;
};

// Extra aiming time and delay ranges for a bot rating band.
class AimingExtraTime {
    VT_REFLECTABLE(AimingExtraTime);

public:
    MinMaxInt Rating;
    float MinTime = 0;
    float MaxTime = 0;
    float MinDelay = 0;
    float MaxDelay = 0;
};

class BotAttackingData : public Engine::DataAsset {
    VT_REFLECTABLE(BotAttackingData);

public:
    float DefaultCastRadius = 12;
    float AoECastRadius = 6;
    float UnitCastRadius = 4;
    float AttackingDelayParam = 0.3F;
    float DefaultPredictionDistance = 6;
    float ConicCastRadius = 4;
    float Accuracy = 0.2F;
    NullableList<AimingExtraTime> ExtraTimes;
};

class BotAvoidanceData : public Engine::DataAsset {
    VT_REFLECTABLE(BotAvoidanceData);

public:
    float LinearProjectileAvoidDistance = 2.5F;
    float AvoidDistance = 5;
};

// Card level per bot level, one list per rarity.
class BotCardLevelProvider : public Engine::DataAsset {
    VT_REFLECTABLE(BotCardLevelProvider);

public:
    // The rarity's element at the bot level (the last one past the end, 0 for an empty list); 1 for a rarity
    // outside the four.
    std::int32_t GetLevel(CardRarity rarity, std::int32_t botLevel) const;

private:
    NullableList<std::int32_t> _commons;
    NullableList<std::int32_t> _rares;
    NullableList<std::int32_t> _epics;
    NullableList<std::int32_t> _legendaries;
};

// For a band of player rating: the bot rating, bot level and card level ranges per rarity.
class BotCardsLevels : public Engine::DataAsset {
    VT_REFLECTABLE(BotCardsLevels);

public:
    MinMaxInt PlayerRating;
    MinMaxInt BotRating;
    MinMaxInt BotLevel;
    MinMaxInt CommonCardLevel;
    MinMaxInt RareCardLevel;
    MinMaxInt EpicCardLevel;
    MinMaxInt LegendaryCardLevel;
};

class Message {
    VT_REFLECTABLE(Message);

public:
    bool Allow = false;
    QuoteId Text = QuoteId::Hello;
};

// The chat quotes a bot may use.
class BotCommunicationProfile : public Engine::DataAsset {
    VT_REFLECTABLE(BotCommunicationProfile);

public:
    NullableList<AI::Message> AllowMessages;

    // The first message of the quote; a disallowed Hello when there is none.
    AI::Message GetById(QuoteId quote) const;
};

class BotCommunicationSettings : public Engine::DataAsset {
    VT_REFLECTABLE(BotCommunicationSettings);

public:
    std::int32_t MaxMessageRepeatCount = 1;
    float MessageDelayMax = 3;
    float MessageDelayMin = 1;
    float SpamFilterTime = 10;
    float ThatWasCloseHealthPercent = 0.05F;
    float WellPlayedHealthPercent = 0.2F;
    float TauntBlockTime = 2.5F;
    bool FFAEnabled = true;
    bool TeamEnabled = false;
};

// A deck plan: the aggression band it suits, the league it needs, the card kind of each slot.
class BotDeck : public Engine::DataAsset {
    VT_REFLECTABLE(BotDeck);

public:
    float AgressionMax = 0;
    float AgressionMin = 0;
    std::int32_t RequiredLeague = 0;
    NullableList<CardTypeForDeck> Slots;
};

// The card identifiers of a fixed deck.
class PredefinedDeck {
    VT_REFLECTABLE(PredefinedDeck);

public:
    NullableList<std::string> Cards;
};

// One difficulty for a rating range.
class BotDifficultySetting {
    VT_REFLECTABLE(BotDifficultySetting);

public:
    std::int32_t Difficulty = 0;
    MinMaxInt Range;
    // Not read.
    std::int32_t WinRatingDelta = 0;
    std::int32_t LoseRatingDelta = 0;
    float ManaRegen = 1.5F;
    float MaxMovementDelay = 0.15F;
    float MinMovementDelay = 0;
    float MaxCastDelay = 0.6F;
    float MinCastDelay = 0.3F;
    float PredictionAdditionalTime = 0;
    std::int32_t CardsAdditionalLevels = 0;
    bool UsePredefinedDecks = false;
    NullableList<PredefinedDeck> PredefinedDecks;
};

// Held by the bots' mana regeneration and not read: a bot regenerates by its difficulty's ManaRegen.
class BotManaRegenerationData : public Engine::DataAsset {
    VT_REFLECTABLE(BotManaRegenerationData);

public:
    float Km = 0;
    float KmHighRating = 0;
    std::int32_t HighRating = 7;
};

class BotMovementData : public Engine::DataAsset {
    VT_REFLECTABLE(BotMovementData);

public:
    float RandomPositionSearchRadius = 5;
    float ChangeDirectionSpeed = 1;
    float ChangeDirectionAvoidingSpeed = 20;
    float StoppingDistance = 1.25F;
    float UpdateMovementInvokeTime = 0.1F;
    // Data stored as "RecalculatePathTime" is read into it.
    float UpdateRandomPositionTime = 2;
    float RandomizeOffsetTime = 0.5F;
    float PathRefreshInterval = 0.15F;
    float PathRefreshIntervalMinimum = 0.25F;
};

// The rating change per place for a rating band (the list holding these is not read).
class RatingDelta {
    VT_REFLECTABLE(RatingDelta);

public:
    MinMaxInt RatingRange;
    NullableList<std::int32_t> Deltas;
};

// The bot rating range for a player rating in team battles (the list holding these is not read).
class TeamBotRating {
    VT_REFLECTABLE(TeamBotRating);

public:
    std::int32_t PlayerRating = 0;
    std::int32_t BotRatingMin = 0;
    std::int32_t BotRatingMax = 0;
};

class BotRatingData : public Engine::DataAsset {
    VT_REFLECTABLE(BotRatingData);

public:
    std::int32_t MinRating = 1;
    std::int32_t MaxRating = 10;
    // Not read.
    std::int32_t MinBotCount = 3;
    NullableList<RatingDelta> RatingDeltas;
    NullableList<TeamBotRating> TeamBotRatings;
    NullableList<BotDifficultySetting> BotDifficultySettings;

    constexpr std::int32_t DeltaByMax(std::int32_t rating) const { return MaxRating - rating; }
};

class BotTargetSelectionData : public Engine::DataAsset {
    VT_REFLECTABLE(BotTargetSelectionData);

public:
    float DistanceDivider = 20;
    float DistanceMultiplier = 0.05F;
    float HealthPercentDivider = 40;
    float HealthPercentMultiplier = 1;
    float MaxPoints = 10;
    float BotRatingMultiplier = 0.1F;
    float ThreatChangeRadius = 15;
    float InvisibilitySelectionScore = -4;
    float InvisibilityLoseSightTime = 1.5F;
    float RealPlayerWeight = 0;
    std::int32_t AlivePlayerCountToIgnoreInvisibility = 0;
    std::int32_t HighRating = 7;
    float PlayerCoeffMin = 0;
    float PlayerCoeffMax = 0.15F;
};

} // namespace VT::DataContainers::AI
