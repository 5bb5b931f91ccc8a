/*
 * Copies the life count, respawn time and protection time of one game mode out of the game-mode
 * records into a small struct, or returns nothing when there are no records.
 */
#include "match/session/TeamRespawnConfig.h"

#include "data/records/GameModeRecords.h"
#include "data/records/RecordsRegistryData.h"

namespace VT {

std::optional<TeamRespawnConfig> ReadTeamRespawnConfig(std::int32_t gameModeType) {
    auto modes = RecordsRegistryData::GameModeServerData();
    if (!modes) {
        return std::nullopt;
    }
    const DataContainers::GameModeConfig config = modes->GetConfig(gameModeType);
    return TeamRespawnConfig{config.Respawn.LifeCount, config.Respawn.RespawnTime, config.Respawn.ProtectionTime};
}

} // namespace VT
