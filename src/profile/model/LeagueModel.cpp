#include "profile/model/LeagueModel.h"

#include "engine/reflect/TypeBuilder.h"


namespace VT {

VT_DESCRIBE(LeagueModel) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(MaxLeagueNumber);
    VT_FIELD(MaxLeagueStageId);
    VT_OBSERVED(Number, _number);
    VT_OBSERVED(StageId, _stageId);
}

void LeagueModel::UpdateFromData(const DataContainers::ILeagueData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    MaxLeagueNumber = data.GetMaxLeagueNumber();
    MaxLeagueStageId = data.GetMaxLeagueStageId();
    _number.Value(data.GetNumber());
    _stageId.Value(data.GetStageId());
}

} // namespace VT
