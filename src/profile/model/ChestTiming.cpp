/*
 * Answers a chest's durations, early-unlock price and display name purely from the arguments and
 * the game data, keeping nothing between calls. A remaining span from RemainDuration is in the
 * form RemainCost takes, so the sign and the unknown value carry over from one to the other. The
 * type is tested for null ahead of everything else in the timing and price rules.
 */
#include "profile/model/ChestTiming.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"

#include <cmath>
#include <limits>

namespace VT::Models {

using DataContainers::ChestState;

TimeSpan ChestTiming::FullDuration(const DataContainers::ChestServerData* type, ChestState state,
                                   const DateTime& acquiredAt, const DateTime& unlockedAt) {
    if (!type) {
        return UnknownDuration;
    }
    // Once acquired, the chest's own two dates decide and the type's duration is ignored: acquired
    // at 10:00 and unlocking at 13:00 gives three hours.
    if (state == ChestState::Acquired) {
        return unlockedAt - acquiredAt;
    }
    return TimeSpan::FromSeconds(type->UnlockingDuration);
}

TimeSpan ChestTiming::RemainDuration(const DataContainers::ChestServerData* type, ChestState state,
                                     const DateTime& acquiredAt, const DateTime& unlockedAt, const DateTime& now) {
    // Tested before the state, so even a harvested chest answers unknown when its type is missing.
    if (!type) {
        return UnknownDuration;
    }
    switch (state) {
    case ChestState::Unlocked:
    case ChestState::Harvested:
        return TimeSpan::Zero();
    case ChestState::Acquired:
        // Not clamped: at 13:05 a chest due at 13:00 has minus five minutes left.
        return unlockedAt - now;
    case ChestState::NotAcquired:
        // With this state FullDuration takes its type branch, so the two dates have no effect
        // here.
        return FullDuration(type, state, acquiredAt, unlockedAt);
    case ChestState::NotAssembled:
        break;
    }
    return UnknownDuration;
}

std::int32_t ChestTiming::RemainCost(const DataContainers::ChestServerData* type, std::string_view chestId,
                                     TimeSpan remaining) {
    if (!type) {
        return UnknownCost;
    }
    // Placed before the controller lookup, so this chest is free whatever time remains and even
    // without controller data.
    if (chestId == DataContainers::ChestServerData::CHEST_TYPE_TUTORIAL_FREE) {
        return 0;
    }
    auto controller = MetaRegistryData::ChestControllerData();
    if (!controller) {
        KLogger::LogError("[ChestTiming] there is no chest controller data: the early unlock cannot be priced");
        return UnknownCost;
    }
    const auto minutes = static_cast<float>(remaining.TotalMinutes());
    // Rounding up charges a started fraction as a whole unit: at a rate of 3, 25 minutes give 3 *
    // 2.5 = 7.5, so 8.
    const float cost = std::ceil(controller->EarlyOpenCurrencyAmountPerTenMinutes * (minutes / 10.0F));
    // An unknown remaining time (the largest span) prices far past the int range.
    if (std::isnan(cost) || cost >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return UnknownCost;
    }
    // Converting a float outside the int range is undefined in C++, so the low end is bounded
    // before the cast, as the high end is above.
    if (cost <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(cost);
}

std::string ChestTiming::ChestName(const DataContainers::ChestServerData& type, std::int32_t level) {
    if (StringExtensions::strcmpic(type.FriendlyName, "TUTORIAL_TOME_NAME")) {
        return Localization::GetText("TUTORIAL_TOME_NAME");
    }
    // Read only after the tutorial name is ruled out, so that name needs no trophy road.
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[ChestTiming] there is no trophy road data to name the chest");
        return {};
    }
    return road->GetLeagueAndStage(level).GetLocalizedName();
}

} // namespace VT::Models
