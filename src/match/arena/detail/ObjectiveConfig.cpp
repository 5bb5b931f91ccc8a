#include "match/arena/detail/ObjectiveConfig.h"

#include "data/records/GameModeRecords.h"
#include "data/records/RecordsRegistryData.h"

namespace VT::Detail {

bool RunesEnabled(std::int32_t mode) {
    const auto modes = RecordsRegistryData::GameModeServerData();
    return !modes || modes->GetConfig(mode).Feature.RuneSystem;
}

std::shared_ptr<DataContainers::MagicBoxPointData> EnabledMagicBoxes(std::int32_t mode) {
    const auto modes = RecordsRegistryData::GameModeServerData();
    if (!modes) {
        return nullptr;
    }
    auto data = modes->GetConfig(mode).Feature.MagicBoxPoint;
    return data && data->Enable ? data : nullptr;
}

bool AirdropsEnabled(std::int32_t mode) {
    const auto modes = RecordsRegistryData::GameModeServerData();
    return modes && modes->GetConfig(mode).Feature.MagicBox;
}

} // namespace VT::Detail
