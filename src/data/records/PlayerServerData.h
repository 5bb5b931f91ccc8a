#pragma once

// The hero avatar's balance (health, regeneration, levels, resurrection, displayed rating), its movement and
// colours, and the application's player settings.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

// Per-level lists hold element n for hero level n (level 0 first).
class PlayerServerData : public Engine::DataAsset {
    VT_REFLECTABLE(PlayerServerData);

public:
    std::string GUID;
    // Share of full health regained per passive step.
    float RegenerationValue = 0;
    float RegerationDelayAfterDamage = 0;
    bool RagdollEnabled = true;
    NullableList<std::int32_t> Health;
    NullableList<std::int32_t> Health3v3;
    // Carried in the data; the match does not read it.
    NullableList<std::int32_t> Stability;
    // Its length is the number of levels.
    NullableList<std::int32_t> LevelupExperience;
    NullableList<Engine::Color> PlayerColors;
    // Lower bound of the health answers.
    std::int32_t MinimalHealth = 1000;
    std::int32_t InitialMana = 1;
    // Slopes and rising thresholds of the displayed-rating curve.
    NullableList<float> FictitiousRatingCoefK = std::vector<float>{0.5F, 0.25F, 0.1F};
    NullableList<std::int64_t> FictitiousRatingMax = std::vector<std::int64_t>{1800, 2400, 3200};
    NullableList<std::int32_t> MeleeDamageAmount;
    // The cache of GetPlayerColors.
    NullableList<Engine::Color> _colorsAsArray;
    bool DeadBoost = true;
    float DamageBoost = 1.3F;
    float DamageBoost2 = 1.6F;
    std::int32_t BoostDuration = 999;
    bool SpiritMode = true;
    bool DuelResurrectionEnabled = true;
    float DuelResurrectDelay = 5;
    float DuelResurrectHealthPercent = 1;
    std::int32_t DuelResurrectMana = 6;
    float DuelResurrectSuddenDeathTime = 200;
    bool DuelResurrectSuddenDeathEnabled = true;
    float DuelSuddenDeathManaMultiplier = 2;
    // Spirit health at level 0.
    std::int32_t SpiritHealth = 400;
    float SpiritResurrectTime = 10;
    // Carried in the data; the match does not read it.
    float SpiritResurrectHealthPercentage = 0.5F;
    std::int32_t SpiritResurrectMana = 3;
    float SpiritHasteCooldownTime = 4;
    bool EnableBoostResurrect = true;
    bool UseScalingResurrectBoostMultiplier = true;
    float SpiritResurrectBoostMultiplier = 2;
    float SpiritResurrectBoostRange = 5;
    float TimeToReload = 2;

    // The number of levels.
    std::int32_t GetMaxLevel() const;
    // The larger of the level's health and MinimalHealth. A level outside the list is logged and answers
    // MinimalHealth.
    std::int32_t GetHealth(std::int32_t level) const;
    std::int32_t Get3v3Health(std::int32_t level) const;
    // SpiritHealth scaled by the level's health over the level-0 health, truncated. Without a positive
    // level-0 health (a data error, logged) it is SpiritHealth.
    std::int32_t GetSpiritHealth(std::int32_t level) const;
    // PlayerColors, copied on the first call and kept.
    const std::vector<Engine::Color>& GetPlayerColors();
    // The displayed rating of a real rating. Without thresholds (a data error, logged) the real rating;
    // a threshold without a slope adds nothing (logged).
    std::int64_t GetFictitiousRating(std::int64_t realRating) const;
};

class PlayerMovementData : public Engine::DataAsset {
    VT_REFLECTABLE(PlayerMovementData);

public:
    // Data stored as "MoveSpeed" is read into it.
    float theMs = 0;
    float ams = 0;
    float RotationSpeed = 2.25F;
    float MaxVelocityMagnitude = 999;
    float MinVelocityMagnitude = 0.5F;
    float MidVelocityMagnitude = 5;
    float PlayerCollisionForceMultiplier = 100;
    float RunAnimationTriggerSpeed = 0.005F;
    float IsPushedForceMagnitude = 10000;
};

class PlayerCardsSettings : public Engine::DataAsset {
    VT_REFLECTABLE(PlayerCardsSettings);

public:
    // The level from which card sets are available.
    std::int32_t CardSetsUnlockedLevel = 0;
};

class PlayerColorSettings : public Engine::DataAsset {
    VT_REFLECTABLE(PlayerColorSettings);

public:
    // Free-for-all.
    Engine::Color MyColor;
    Engine::Color WinnerColor;
    Engine::Color EnemyColor;
    // Team battles.
    NullableList<Engine::Color> AllyColors;
    Engine::Color NotAllyColor;
};

class PlayerApplicationData : public Engine::DataAsset {
    VT_REFLECTABLE(PlayerApplicationData);

public:
    // The league from which team battles open.
    std::int32_t TeamBattleRequiredLeagueNumber = 0;
    Engine::Color MenuNotification_Red;
    Engine::Color MenuNotification_Green;
    float StoreItem_PressedWaitTime = 0;
};

} // namespace VT::DataContainers
