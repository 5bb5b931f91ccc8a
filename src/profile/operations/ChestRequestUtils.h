#pragma once

#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"
#include "data/profile/ProfileData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::Requests {

// The chest rules over the profile record, as the profile operations use them. The timing answers are the
// chest model's for the same chest (Models::ChestTiming).
class ChestRequestUtils {
public:
    // A new chest of the type: the player's cards, the league as level, the source.
    static DataContainers::ChestData CreateChestData(DataContainers::ProfileData& record,
                                                     const DataContainers::ChestServerData& type,
                                                     DataContainers::ChestSource source, std::int32_t league);
    // The league of the special offer cell the purchase came from; without one, the record's global
    // league stage.
    static std::int32_t GetLeagueFromSpecialOfferData(const DataContainers::ProfileData& record,
                                                      std::string_view purchaseGuid);
    static TimeSpan FullChestUnlockDuration(const DataContainers::ChestData& chest);
    static TimeSpan RemainChestUnlockDuration(const DataContainers::ChestData& chest, const DateTime& now);
    static std::int32_t RemainChestUnlockCost(const DataContainers::ChestData& chest, TimeSpan remaining);
    static bool IsOpeningChest(const DataContainers::ProfileData& record, std::string_view guid);
    // Searched in Chests, ChestsForKills, BoughtChests, then FreeTome, QuestChest and DailyGiftChest; null
    // when absent. The chest lives in the record.
    static DataContainers::ChestData* GetChestData(DataContainers::ProfileData& record, std::string_view guid);
    static std::string GetChestName(const DataContainers::ChestData& chest);

    // The chest's type; null, logged, when the game data lacks it.
    static std::shared_ptr<DataContainers::ChestServerData> GetChestServerData(const DataContainers::ChestData& chest);
};

} // namespace VT::Requests
