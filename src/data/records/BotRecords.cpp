/*
 * Describes the bots' tuning records for reflection and implements the lookups that need more than
 * reading a field. The assets stand alone, while types such as AimingExtraTime, Message and
 * BotDifficultySetting are described without being marked as assets, since they are elements of an
 * asset's list. The lookups walk a list in its stored order or index it by level, change nothing,
 * and fall back to a fixed value when nothing matches. The order of entries in the data therefore
 * decides the result wherever two of them could match.
 */
#include "data/records/BotRecords.h"

#include "data/records/LevelValues.h"
#include "data/records/RecordRegistration.h"

namespace VT::DataContainers {

VT_DESCRIBE(BotNicknames) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Names);
}
VT_DATA_ASSET(BotNicknames);

VT_DESCRIBE(BotUpdateIntervalsData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MaxRating);
    VT_FIELD(MinUpdate);
    VT_FIELD(MaxUpdate);
}
VT_DATA_ASSET(BotUpdateIntervalsData);

VT_DESCRIBE(BotSpellScorer) {
    VT_FIELD(HasTargetInRange);
    VT_FIELD(MultipleEnemiesInRange);
    VT_FIELD(IsSelfInLava);
    VT_FIELD(TargetNearRune);
    VT_FIELD(IsSelfUnderDeBuff);
    VT_FIELD(TargetIsUnderDeBuff);
    VT_FIELD(TargetIsNearEdge);
    VT_FIELD(NoEnemiesInRange);
    VT_FIELD(TargetIsInLava);
    VT_FIELD(TargetIsUnderBuff);
    VT_FIELD(AllyUnderDebuff);
    // The field name doubles as the name in the data, so a renamed member keeps its earlier
    // spelling here. Without it, data that still says "isAvoiding" would no longer reach this
    // field.
    VT_FIELD(IsAvoiding).FormerName("isAvoiding");
}

} // namespace VT::DataContainers

namespace VT {

VT_DESCRIBE(Condition) {
    VT_FIELD(Points);
}

// Writes the description of one scoring condition. Points comes in through the Condition base, so
// a condition lists just its own fields, or none at all. The fields arrive as complete statements,
// each with its own semicolon, because the macro pastes them into the body unchanged. It is
// undefined after the last condition to keep the name local.
#define VT_CONDITION(Name, ...)                                                                                        \
    VT_DESCRIBE(Name) {                                                                                                \
        VT_BASE(Condition);                                                                                            \
        __VA_ARGS__                                                                                                    \
    }

// These are the condition classes in namespace VT; BotSpellScorer above has members with the same
// names, one per class. A new condition needs its class, a line here, a member in BotSpellScorer
// and that member's description.
VT_CONDITION(HasTargetInRange, VT_FIELD(Range);)
VT_CONDITION(MultipleEnemiesInRange, VT_FIELD(Count); VT_FIELD(Range);)
VT_CONDITION(IsSelfInLava)
VT_CONDITION(TargetNearRune, VT_FIELD(Range);)
VT_CONDITION(IsSelfUnderDeBuff)
VT_CONDITION(TargetIsUnderDeBuff)
VT_CONDITION(TargetIsNearEdge, VT_FIELD(Range);)
VT_CONDITION(NoEnemiesInRange, VT_FIELD(Range);)
VT_CONDITION(TargetIsInLava)
VT_CONDITION(TargetIsUnderBuff)
VT_CONDITION(AllyUnderDebuff, VT_FIELD(Range);)
VT_CONDITION(IsAvoiding)

#undef VT_CONDITION

VT_DESCRIBE(BotRatingCapsData::BotRatingCap) {
    VT_STRUCT();
    VT_FIELD(PlayerRating);
    VT_FIELD(Cap);
}

VT_DESCRIBE(BotRatingCapsData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Caps);
}
VT_DATA_ASSET(BotRatingCapsData);

// Takes the first match without sorting, so Caps has to be stored by ascending PlayerRating for
// the nearest band to win. With entries (5, cap 3) and (10, cap 6), a rating of 4 gives 3. A
// rating of 5 gives 6, because the comparison is strict, and a rating of 10 matches neither and
// gives 1. A null list also gives 1.
std::int32_t BotRatingCapsData::GetLimitedBotRating(std::int32_t playersRating) const {
    if (Caps) {
        for (const BotRatingCap& cap : *Caps) {
            if (cap.PlayerRating > playersRating) {
                return cap.Cap;
            }
        }
    }
    return 1;
}

} // namespace VT

namespace VT::DataContainers::AI {

VT_DESCRIBE(AgressionParam) {
    VT_FIELD(Param);
    VT_FIELD(Value);
}

VT_DESCRIBE(BotAggressionData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(CastDisableAggressionValue);
    VT_FIELD(ReflectiveAggressionValue);
    VT_FIELD(AttackReceiverAggressionValue);
    VT_FIELD(PurifyAggressionValue);
    VT_FIELD(HealthRegenAggressionValue);
    VT_FIELD(HealAggressionValue);
    VT_FIELD(WeaknessAggressionValue);
    VT_FIELD(RageRuneAggressionValue);
    VT_FIELD(ManaRegenAggressionValue);
    VT_FIELD(AgressionParams);
}
VT_DATA_ASSET(BotAggressionData);

// The name must match exactly, including case. A result of 0 can mean a null list, an unknown name
// or a stored 0, and the caller can't tell these apart.
float BotAggressionData::GetAgressionValue(std::string_view id) const {
    if (!AgressionParams) {
        return 0.0F;
    }
    for (const AgressionParam& param : *AgressionParams) {
        if (param.Param == id) {
            return param.Value;
        }
    }
    return 0.0F;
}

VT_DESCRIBE(BotAggressionLevels) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Levels);
}
VT_DATA_ASSET(BotAggressionLevels);

VT_DESCRIBE(AimingExtraTime) {
    VT_FIELD(Rating);
    VT_FIELD(MinTime);
    VT_FIELD(MaxTime);
    VT_FIELD(MinDelay);
    VT_FIELD(MaxDelay);
}

VT_DESCRIBE(BotAttackingData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(DefaultCastRadius);
    VT_FIELD(AoECastRadius);
    VT_FIELD(UnitCastRadius);
    VT_FIELD(AttackingDelayParam);
    VT_FIELD(DefaultPredictionDistance);
    VT_FIELD(ConicCastRadius);
    VT_FIELD(Accuracy);
    VT_FIELD(ExtraTimes);
}
VT_DATA_ASSET(BotAttackingData);

VT_DESCRIBE(BotAvoidanceData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(LinearProjectileAvoidDistance);
    VT_FIELD(AvoidDistance);
}
VT_DATA_ASSET(BotAvoidanceData);

VT_DESCRIBE(BotCardLevelProvider) {
    VT_BASE(Engine::DataAsset);
    VT_PRIVATE_FIELD(_commons);
    VT_PRIVATE_FIELD(_rares);
    VT_PRIVATE_FIELD(_epics);
    VT_PRIVATE_FIELD(_legendaries);
}
VT_DATA_ASSET(BotCardLevelProvider);
VT_ASSET_SERIALIZED(BotCardLevelProvider, _commons, _rares, _epics, _legendaries);

// The bot level is used as the list index as it stands, with no 1 subtracted, so level 0 reads the
// first element. With _rares {1, 3, 5}, a Rare card at bot level 1 gets 3, and at bot level 7 it
// gets the last value, 5.
std::int32_t BotCardLevelProvider::GetLevel(CardRarity rarity, std::int32_t botLevel) const {
    switch (rarity) {
    case CardRarity::Common:
        return AtLevel(_commons, botLevel);
    case CardRarity::Rare:
        return AtLevel(_rares, botLevel);
    case CardRarity::Epic:
        return AtLevel(_epics, botLevel);
    case CardRarity::Legendary:
        return AtLevel(_legendaries, botLevel);
    }
    return 1;
}

VT_DESCRIBE(BotCardsLevels) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(PlayerRating);
    VT_FIELD(BotRating);
    VT_FIELD(BotLevel);
    VT_FIELD(CommonCardLevel);
    VT_FIELD(RareCardLevel);
    VT_FIELD(EpicCardLevel);
    VT_FIELD(LegendaryCardLevel);
}
VT_DATA_ASSET(BotCardsLevels);

VT_DESCRIBE(Message) {
    VT_FIELD(Allow);
    VT_FIELD(Text);
}

VT_DESCRIBE(BotCommunicationProfile) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(AllowMessages);
}
VT_DATA_ASSET(BotCommunicationProfile);

// Returns a copy, so changing the result leaves the profile as it was. Callers should decide by
// Allow and not by Text: asking for a missing Sorry yields Text Hello with Allow false, the same
// as a stored entry that forbids Hello.
Message BotCommunicationProfile::GetById(QuoteId quote) const {
    if (AllowMessages) {
        for (const Message& message : *AllowMessages) {
            if (message.Text == quote) {
                return message;
            }
        }
    }
    return Message{};
}

VT_DESCRIBE(BotCommunicationSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MaxMessageRepeatCount);
    VT_FIELD(MessageDelayMax);
    VT_FIELD(MessageDelayMin);
    VT_FIELD(SpamFilterTime);
    VT_FIELD(ThatWasCloseHealthPercent);
    VT_FIELD(WellPlayedHealthPercent);
    VT_FIELD(TauntBlockTime);
    VT_FIELD(FFAEnabled);
    VT_FIELD(TeamEnabled);
}
VT_DATA_ASSET(BotCommunicationSettings);

VT_DESCRIBE(BotDeck) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(AgressionMax);
    VT_FIELD(AgressionMin);
    VT_FIELD(RequiredLeague);
    VT_FIELD(Slots);
}
VT_DATA_ASSET(BotDeck);

VT_DESCRIBE(PredefinedDeck) {
    VT_FIELD(Cards);
}

// Reached through BotRatingData::BotDifficultySettings and not an asset of its own. It nests
// further: each PredefinedDecks element is a PredefinedDeck holding its own list of card
// identifiers.
VT_DESCRIBE(BotDifficultySetting) {
    VT_FIELD(Difficulty);
    VT_FIELD(Range);
    // This field and the next also accept data stored under their earlier names, which end in
    // Change instead of Delta.
    VT_FIELD(WinRatingDelta).FormerName("WinRatingChange");
    VT_FIELD(LoseRatingDelta).FormerName("LoseRatingChange");
    VT_FIELD(ManaRegen);
    VT_FIELD(MaxMovementDelay);
    VT_FIELD(MinMovementDelay);
    VT_FIELD(MaxCastDelay);
    VT_FIELD(MinCastDelay);
    VT_FIELD(PredictionAdditionalTime);
    VT_FIELD(CardsAdditionalLevels);
    VT_FIELD(UsePredefinedDecks);
    VT_FIELD(PredefinedDecks);
}

VT_DESCRIBE(BotManaRegenerationData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Km);
    VT_FIELD(KmHighRating);
    VT_FIELD(HighRating);
}
VT_DATA_ASSET(BotManaRegenerationData);

VT_DESCRIBE(BotMovementData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(RandomPositionSearchRadius);
    VT_FIELD(ChangeDirectionSpeed);
    VT_FIELD(ChangeDirectionAvoidingSpeed);
    VT_FIELD(StoppingDistance);
    VT_FIELD(UpdateMovementInvokeTime);
    VT_FIELD(UpdateRandomPositionTime).FormerName("RecalculatePathTime");
    VT_FIELD(RandomizeOffsetTime);
    VT_FIELD(PathRefreshInterval);
    VT_FIELD(PathRefreshIntervalMinimum);
}
VT_DATA_ASSET(BotMovementData);

VT_DESCRIBE(RatingDelta) {
    VT_FIELD(RatingRange);
    VT_FIELD(Deltas);
}

VT_DESCRIBE(TeamBotRating) {
    VT_FIELD(PlayerRating);
    VT_FIELD(BotRatingMin);
    VT_FIELD(BotRatingMax);
}

VT_DESCRIBE(BotRatingData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MinRating);
    VT_FIELD(MaxRating);
    VT_FIELD(MinBotCount);
    VT_FIELD(RatingDeltas);
    VT_FIELD(TeamBotRatings);
    // The two spellings differ only in the case of the first letter, yet the earlier one is still
    // listed separately, as with IsAvoiding.
    VT_FIELD(BotDifficultySettings).FormerName("botDifficultySettings");
}
VT_DATA_ASSET(BotRatingData);

VT_DESCRIBE(BotTargetSelectionData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(DistanceDivider);
    VT_FIELD(DistanceMultiplier);
    VT_FIELD(HealthPercentDivider);
    VT_FIELD(HealthPercentMultiplier);
    VT_FIELD(MaxPoints);
    VT_FIELD(BotRatingMultiplier);
    VT_FIELD(ThreatChangeRadius);
    VT_FIELD(InvisibilitySelectionScore);
    VT_FIELD(InvisibilityLoseSightTime);
    VT_FIELD(RealPlayerWeight);
    VT_FIELD(AlivePlayerCountToIgnoreInvisibility);
    VT_FIELD(HighRating);
    VT_FIELD(PlayerCoeffMin);
    VT_FIELD(PlayerCoeffMax);
}
VT_DATA_ASSET(BotTargetSelectionData);

} // namespace VT::DataContainers::AI
