#pragma once

#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::Models {

// The chest timing rules, written once for both readers of a chest: the profile operations (over the
// record) and the chest screens (over the model) must give the same answers for the same chest. A null
// type is a chest whose type the game data lacks.
class ChestTiming {
public:
    // An unknown duration.
    static constexpr TimeSpan UnknownDuration = TimeSpan::MaxValue();
    // What a chest of an unknown type costs: more than any player has.
    static constexpr std::int32_t UnknownCost = 2147483647;

    // Acquired: from acquiring to unlocking; otherwise the type's unlocking duration.
    static TimeSpan FullDuration(const DataContainers::ChestServerData* type, DataContainers::ChestState state,
                                 const DateTime& acquiredAt, const DateTime& unlockedAt);
    // Zero once unlocked or harvested; until UnlockedAt while acquired (negative once it has passed); the
    // full duration before acquiring; unknown while not assembled.
    static TimeSpan RemainDuration(const DataContainers::ChestServerData* type, DataContainers::ChestState state,
                                   const DateTime& acquiredAt, const DateTime& unlockedAt, const DateTime& now);
    // The gems an early unlock costs: ceil(rate * (minutes / 10)) in single precision, the tutorial tome
    // free; a remaining time of zero or less gives 0 or less (free). A cost past the int range is capped.
    static std::int32_t RemainCost(const DataContainers::ChestServerData* type, std::string_view chestId,
                                   TimeSpan remaining);
    // The tutorial tome's localized name, else the localized league-and-stage title of the chest's level.
    static std::string ChestName(const DataContainers::ChestServerData& type, std::int32_t level);
};

} // namespace VT::Models
