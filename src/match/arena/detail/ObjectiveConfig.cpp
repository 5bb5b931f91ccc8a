/*
 * Answers per-mode feature questions and looks up the league index from the registries' server
 * data, with a fallback for each when that data is absent.
 */
#include "match/arena/detail/ObjectiveConfig.h"

#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/RecordsRegistryData.h"

namespace VT::Detail {

// Without mode data runes count as enabled, whereas magic boxes and airdrops then count as off.
bool RunesEnabled(std::int32_t mode) {
    const auto modes = RecordsRegistryData::GameModeServerData();
    return !modes || modes->GetConfig(mode).Feature.RuneSystem;
}

std::optional<MagicBoxSettings> EnabledMagicBoxes(std::int32_t mode) {
    const auto modes = RecordsRegistryData::GameModeServerData();
    if (!modes) {
        return std::nullopt;
    }
    const auto data = modes->GetConfig(mode).Feature.MagicBoxPoint;
    if (!data || !data->Enable) {
        return std::nullopt;
    }
    MagicBoxSettings settings{.CaptureRadius = data->CaptureRadius, .CaptureDuration = data->CaptureDuration};
    // A missing SpawnTime only leaves the list empty; the settings are still returned, so the
    // boxes stay enabled.
    for (const DataContainers::AI::MinMaxInt& range :
         data->SpawnTime.value_or(std::vector<DataContainers::AI::MinMaxInt>{})) {
        settings.SpawnTime.emplace_back(range.Min, range.Max);
    }
    return settings;
}

// Reads Feature.MagicBox, a separate field from the MagicBoxPoint used by EnabledMagicBoxes.
bool AirdropsEnabled(std::int32_t mode) {
    const auto modes = RecordsRegistryData::GameModeServerData();
    return modes && modes->GetConfig(mode).Feature.MagicBox;
}

std::int32_t LeagueIndex(std::int32_t rating) {
    const auto road = MetaRegistryData::TrophyRoadServerData();
    return road ? road->GetLeagueIndex(rating) : 0;
}

} // namespace VT::Detail
