#pragma once

#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/LeagueData.h"
#include "data/profile/ProfileData.h"

#include <cstdint>
#include <optional>

namespace VT::Requests {

// League rules over the profile record.
class LeagueRequestUtils {
public:
    // StageId + Number * the stages of a league, as the league model counts them; a record without a league
    // is at stage 0.
    static std::int32_t GetGlobalStageId(const DataContainers::ILeagueData* league);
    // The trophy road's league and stage of the record's rating (taken as 32 bits); none (logged) without
    // the trophy road.
    static std::optional<DataContainers::TrophyRoad::League> GetLeague(const DataContainers::ProfileData& record);
    // The rating under which the stored stage is left downward: its X1 minus the road's FallDelta. None
    // (logged) when the road lacks the stored league or stage.
    static std::optional<std::int64_t> GetDemotionBound(const DataContainers::ProfileData& record);
    // Whether the pair is above (league first, then stage) the stored league.
    static bool IsAbove(const DataContainers::TrophyRoad::League& league, const DataContainers::ProfileData& record);
    static bool IsBelow(const DataContainers::TrophyRoad::League& league, const DataContainers::ProfileData& record);
    // The stored league fits the rating: it is the rating's league, or the rating's league is below it and
    // the rating has not fallen past the demotion bound.
    static bool LeagueDataIsValid(const DataContainers::ProfileData& record);
};

} // namespace VT::Requests
