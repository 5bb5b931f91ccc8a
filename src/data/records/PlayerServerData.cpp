/*
 * Describes the player records and computes the values that are not stored directly: health by
 * level, spirit health, the colour list and the displayed rating. The health getters share one
 * range check that falls back to MinimalHealth, and spirit health is scaled from their results.
 * During static initialisation the file also hands ProfileData a function that converts ratings
 * through the current PlayerServerData record.
 */
#include "data/records/PlayerServerData.h"

#include "core/util/KLogger.h"
#include "data/profile/ProfileData.h"
#include "data/records/RecordRegistration.h"
#include "data/records/RecordsRegistryData.h"

#include <algorithm>
#include <string>

namespace VT::DataContainers {

namespace {

// Profile documents show a rating through the built-in hero balance's curve (overlaid by the backend's).
std::int64_t ShownRating(std::int64_t realRating) {
    // The record is fetched at every call, so a replaced record takes effect at once; while there
    // is none, the real rating is shown.
    const auto hero = RecordsRegistryData::PlayerServerData();
    return hero ? hero->GetFictitiousRating(realRating) : realRating;
}

// The comma expression exists for its side effect: initialising this constant installs the
// function, and its value is not read.
[[maybe_unused]] const bool ShownRatingInstalled = (ProfileData::SetFictitiousRating(&ShownRating), true);

} // namespace

VT_DESCRIBE(PlayerServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(RegenerationValue);
    VT_FIELD(RegerationDelayAfterDamage);
    VT_FIELD(RagdollEnabled);
    VT_FIELD(Health);
    VT_FIELD(Health3v3);
    VT_FIELD(Stability);
    VT_FIELD(LevelupExperience);
    VT_VIEW_FIELD(PlayerColors);
    VT_FIELD(MinimalHealth);
    VT_FIELD(InitialMana);
    VT_FIELD(FictitiousRatingCoefK);
    VT_FIELD(FictitiousRatingMax);
    VT_FIELD(MeleeDamageAmount);
    // GetPlayerColors fills this from PlayerColors, which is why only PlayerColors is named in
    // VT_ASSET_SERIALIZED.
    VT_VIEW_FIELD(_colorsAsArray);
    VT_FIELD(DeadBoost);
    VT_FIELD(DamageBoost);
    VT_FIELD(DamageBoost2);
    VT_FIELD(BoostDuration);
    VT_FIELD(SpiritMode);
    VT_FIELD(DuelResurrectionEnabled);
    VT_FIELD(DuelResurrectDelay);
    VT_FIELD(DuelResurrectHealthPercent);
    VT_FIELD(DuelResurrectMana);
    VT_FIELD(DuelResurrectSuddenDeathTime);
    VT_FIELD(DuelResurrectSuddenDeathEnabled);
    VT_FIELD(DuelSuddenDeathManaMultiplier);
    VT_FIELD(SpiritHealth);
    VT_FIELD(SpiritResurrectTime);
    VT_FIELD(SpiritResurrectHealthPercentage);
    VT_FIELD(SpiritResurrectMana);
    VT_FIELD(SpiritHasteCooldownTime);
    VT_FIELD(EnableBoostResurrect);
    VT_FIELD(UseScalingResurrectBoostMultiplier);
    VT_FIELD(SpiritResurrectBoostMultiplier);
    VT_FIELD(SpiritResurrectBoostRange);
    VT_FIELD(TimeToReload);
}
VT_DATA_ASSET(PlayerServerData);
VT_ASSET_SERIALIZED(PlayerServerData, PlayerColors);

namespace {

// Levels are zero-based indexes. A null list or a level outside it is logged under the given name
// and yields the minimum; a stored value below the minimum is raised to it.
std::int32_t HealthAt(const NullableList<std::int32_t>& list, std::int32_t level, std::int32_t minimal,
                      const char* name) {
    // The sign is tested before the cast, because a negative level would turn into a huge unsigned
    // index.
    if (!list || level < 0 || static_cast<std::size_t>(level) >= list->size()) {
        KLogger::LogError(std::string("[PlayerServerData] no ") + name + " for level " + std::to_string(level));
        return minimal;
    }
    return std::max((*list)[static_cast<std::size_t>(level)], minimal);
}

} // namespace

// Counts the entries of LevelupExperience; a null list gives 0.
std::int32_t PlayerServerData::GetMaxLevel() const {
    return LevelupExperience ? static_cast<std::int32_t>(LevelupExperience->size()) : 0;
}

std::int32_t PlayerServerData::GetHealth(std::int32_t level) const {
    return HealthAt(Health, level, MinimalHealth, "Health");
}

std::int32_t PlayerServerData::Get3v3Health(std::int32_t level) const {
    return HealthAt(Health3v3, level, MinimalHealth, "Health3v3");
}

// Scales SpiritHealth by the growth of Health since level 0, also for 3v3, as Health3v3 is not
// consulted. With SpiritHealth 300, 1000 health at level 0 and 1250 at the requested level, the
// result is 300 * 1250 / 1000 = 375.
std::int32_t PlayerServerData::GetSpiritHealth(std::int32_t level) const {
    const std::int32_t first = GetHealth(0);
    // The level-0 health is the divisor below, so zero must not get past this point.
    if (first <= 0) {
        KLogger::LogError("[PlayerServerData] the level-0 health is not positive: spirit health unscaled");
        return SpiritHealth;
    }
    // Widened first, since the product of two 32-bit values may not fit in 32 bits.
    const std::int64_t product = static_cast<std::int64_t>(SpiritHealth) * GetHealth(level);
    return static_cast<std::int32_t>(static_cast<float>(product) / static_cast<float>(first));
}

// Copies the list at the first call and returns that copy from then on, so later changes to
// PlayerColors do not show. A null list is remembered as an empty one.
const std::vector<Engine::Color>& PlayerServerData::GetPlayerColors() {
    if (!_colorsAsArray) {
        _colorsAsArray = PlayerColors ? *PlayerColors : std::vector<Engine::Color>{};
    }
    return *_colorsAsArray;
}

// A piecewise linear curve over ascending thresholds: ratings up to the first are shown unchanged,
// and slope i applies from threshold i to the next. With thresholds {1000, 2000} and slopes {0.5,
// 0.25}, a rating of 2400 gives 1000 + 500 + 100 = 1600.
std::int64_t PlayerServerData::GetFictitiousRating(std::int64_t realRating) const {
    if (!FictitiousRatingMax || FictitiousRatingMax->empty()) {
        KLogger::LogError("[PlayerServerData] no displayed-rating thresholds");
        return realRating;
    }
    const std::vector<std::int64_t>& thresholds = *FictitiousRatingMax;
    const std::size_t slopes = FictitiousRatingCoefK ? FictitiousRatingCoefK->size() : 0;
    if (slopes < thresholds.size()) {
        KLogger::LogError("[PlayerServerData] fewer displayed-rating slopes than thresholds");
    }
    // A missing slope counts as 0, so the displayed rating stands still across that segment.
    auto slope = [&](std::size_t i) { return i < slopes ? (*FictitiousRatingCoefK)[i] : 0.0F; };
    // Each segment is truncated separately: two spans of 3 at slope 0.5 add 1 + 1, not 3.
    auto part = [](float k, std::int64_t span) { return static_cast<std::int64_t>(k * static_cast<float>(span)); };
    std::int64_t result = std::min(thresholds.front(), realRating);
    const std::size_t last = thresholds.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        if (thresholds[i] < realRating) {
            result += part(slope(i), std::min(thresholds[i + 1], realRating) - thresholds[i]);
        }
    }
    // The last slope has no upper threshold and covers everything above.
    if (thresholds[last] < realRating) {
        result += part(slope(last), realRating - thresholds[last]);
    }
    return result;
}

VT_DESCRIBE(PlayerMovementData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(theMs).FormerName("MoveSpeed");
    VT_FIELD(ams);
    VT_FIELD(RotationSpeed);
    VT_FIELD(MaxVelocityMagnitude);
    VT_FIELD(MinVelocityMagnitude);
    VT_FIELD(MidVelocityMagnitude);
    VT_FIELD(PlayerCollisionForceMultiplier);
    VT_FIELD(RunAnimationTriggerSpeed);
    VT_FIELD(IsPushedForceMagnitude);
}
VT_DATA_ASSET(PlayerMovementData);

VT_DESCRIBE(PlayerCardsSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(CardSetsUnlockedLevel);
}
VT_DATA_ASSET(PlayerCardsSettings);

VT_DESCRIBE(PlayerColorSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MyColor);
    VT_FIELD(WinnerColor);
    VT_FIELD(EnemyColor);
    VT_FIELD(AllyColors);
    VT_FIELD(NotAllyColor);
}
VT_DATA_ASSET(PlayerColorSettings);

VT_DESCRIBE(PlayerApplicationData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(TeamBattleRequiredLeagueNumber);
    VT_FIELD(MenuNotification_Red);
    VT_FIELD(MenuNotification_Green);
    VT_FIELD(StoreItem_PressedWaitTime);
}
VT_DATA_ASSET(PlayerApplicationData);

} // namespace VT::DataContainers
