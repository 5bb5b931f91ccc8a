#include "profile/model/LeagueModel.h"

#include "core/util/KLogger.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace VT {

using DataContainers::TrophyRoad::NewLeagueServerData;

VT_DESCRIBE(LeagueModel) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(MaxLeagueNumber);
    VT_FIELD(MaxLeagueStageId);
    VT_OBSERVED(Number, _number);
    VT_OBSERVED(StageId, _stageId);
}

namespace {

using Leagues = std::vector<std::shared_ptr<NewLeagueServerData>>;

const Leagues* AllLeagues() {
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[LeagueModel] there is no trophy road data");
        return nullptr;
    }
    return &road->GetAllLeaguesExceptTutorial();
}

// The league at the position, which the league data guarantees.
const NewLeagueServerData* LeagueAt(std::int32_t number) {
    const Leagues* leagues = AllLeagues();
    if (!leagues) {
        return nullptr;
    }
    return leagues->at(static_cast<std::size_t>(number)).get();
}

} // namespace

void LeagueModel::UpdateFromData(const DataContainers::ILeagueData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    MaxLeagueNumber = data.GetMaxLeagueNumber();
    MaxLeagueStageId = data.GetMaxLeagueStageId();
    _number.Value(data.GetNumber());
    _stageId.Value(data.GetStageId());
}

std::string LeagueModel::GetLeagueNameId() const {
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[LeagueModel] there is no trophy road data");
        return {};
    }
    auto league = road->GetLeagueServerData(_number.Value());
    if (!league) {
        return {};
    }
    auto meta = MetaRegistryData::GetLeagueMetaDataById(league->GUID);
    if (!meta) {
        KLogger::LogErrorFormat("[LeagueModel] league \"{0}\" has no metadata", league->GUID);
        return {};
    }
    return meta->NameId;
}

std::string LeagueModel::GetLeagueGUID() const {
    const NewLeagueServerData* league = LeagueAt(_number.Value());
    return league ? league->GUID : std::string();
}

std::string LeagueModel::GetNextLeagueGUID() const {
    const Leagues* leagues = AllLeagues();
    if (!leagues) {
        return {};
    }
    const std::int32_t last = static_cast<std::int32_t>(leagues->size()) - 1;
    const NewLeagueServerData* league = LeagueAt(std::min(std::max(_number.Value() + 1, 0), last));
    return league ? league->GUID : std::string();
}

std::int32_t LeagueModel::GlobalStageId(std::int32_t number, std::int32_t stageId) {
    const Leagues* leagues = AllLeagues();
    if (!leagues) {
        return stageId;
    }
    return stageId + number * static_cast<std::int32_t>(leagues->at(0)->Stages.value().size());
}

std::pair<std::int32_t, std::int32_t> LeagueModel::GetStageRange() const {
    const NewLeagueServerData* league = LeagueAt(_number.Value());
    if (!league) {
        return {0, 0};
    }
    const auto& stages = league->Stages.value();
    const auto index = std::min(std::max(_stageId.Value(), 0), static_cast<std::int32_t>(stages.size()) - 1);
    const auto& stage = stages.at(static_cast<std::size_t>(index));
    return {stage.X1, stage.X2};
}

} // namespace VT
