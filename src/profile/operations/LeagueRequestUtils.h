#pragma once

#include "data/profile/LeagueData.h"

#include <cstdint>

namespace VT::Requests {

// League rules over the profile record. Only the global league stage is here so far; the formulas work owns
// this class and adds the rest (the league validity rule).
class LeagueRequestUtils {
public:
    // StageId + Number * the stages of a league, as the league model counts them; a record without a league
    // is at stage 0.
    static std::int32_t GetGlobalStageId(const DataContainers::ILeagueData* league);
};

} // namespace VT::Requests
