#include "profile/operations/LeagueRequestUtils.h"

#include "profile/model/LeagueModel.h"

namespace VT::Requests {

std::int32_t LeagueRequestUtils::GetGlobalStageId(const DataContainers::ILeagueData* league) {
    return league ? LeagueModel::GlobalStageId(league->GetNumber(), league->GetStageId()) : 0;
}

} // namespace VT::Requests
