/*
 * Fills the league model from its record and answers names, GUIDs and stage numbers by using the
 * league number as a position on the trophy road. The road is fetched from the registry at each
 * question, so the model keeps only numbers and ids. A missing road, league or stage list gives an
 * empty text or zeros instead of failing, and the stage and next-league questions clamp their
 * index into the list.
 */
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

// Points into the road's own list instead of copying it. Callers read it within one call and do
// not keep the pointer.
const Leagues* AllLeagues() {
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[LeagueModel] there is no trophy road data");
        return nullptr;
    }
    return &road->GetAllLeaguesExceptTutorial();
}

// The league at the position; null (logged) when the road has none there.
const NewLeagueServerData* LeagueAt(std::int32_t number) {
    const Leagues* leagues = AllLeagues();
    if (!leagues) {
        return nullptr;
    }
    // The range is tested before the entry, since indexing relies on it: with 10 leagues, 0 to 9
    // pass. A null entry is treated like a number off the road.
    if (number < 0 || static_cast<std::size_t>(number) >= leagues->size() || !(*leagues)[number]) {
        KLogger::LogErrorFormat("[LeagueModel] league number {0} is not on the trophy road ({1} leagues)", number,
                                leagues->size());
        return nullptr;
    }
    return (*leagues)[number].get();
}

} // namespace

// The number is set before the stage, so code reacting to the number can still read the previous
// league's stage id.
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
    // Goes from the number to the road's league, then by its GUID to the metadata that holds the
    // name id. This lookup is the road's own rather than LeagueAt, and a null league returns an
    // empty text with no message here.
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
    // Must precede the clamp: an empty list would make the upper bound -1, below the lower bound
    // 0, which std::clamp does not allow.
    if (!leagues || leagues->empty()) {
        KLogger::LogError("[LeagueModel] the trophy road has no leagues");
        return {};
    }
    const std::int32_t last = static_cast<std::int32_t>(leagues->size()) - 1;
    // The last league is its own next one: with 10 leagues, number 9 gives 10, clamped back to 9.
    const NewLeagueServerData* league = LeagueAt(std::clamp(_number.Value() + 1, 0, last));
    return league ? league->GUID : std::string();
}

// Numbers stages through all leagues, taking the first league's stage count for each of them. With
// 3 stages per league, stage 1 of league 2 is 1 + 2 * 3 = 7. Without a count the stage id comes
// back unchanged.
std::int32_t LeagueModel::GlobalStageId(std::int32_t number, std::int32_t stageId) {
    const Leagues* leagues = AllLeagues();
    std::int32_t stagesPerLeague = 0;
    if (!leagues || leagues->empty() || !leagues->front()) {
        KLogger::LogError("[LeagueModel] the trophy road has no leagues: a league counts no stages");
    } else if (const auto& stages = leagues->front()->Stages) {
        stagesPerLeague = static_cast<std::int32_t>(stages->size());
    }
    return stageId + number * stagesPerLeague;
}

std::pair<std::int32_t, std::int32_t> LeagueModel::GetStageRange() const {
    const NewLeagueServerData* league = LeagueAt(_number.Value());
    if (!league) {
        return {0, 0};
    }
    // Also protects the clamp below, which needs at least one stage.
    if (!league->Stages || league->Stages->empty()) {
        KLogger::LogErrorFormat("[LeagueModel] league \"{0}\" has no stages", league->GUID);
        return {0, 0};
    }
    const auto& stages = *league->Stages;
    // A stage id past the end uses the last stage: with 4 stages, id 6 reads index 3, and a
    // negative id reads index 0.
    const auto index = std::clamp(_stageId.Value(), 0, static_cast<std::int32_t>(stages.size()) - 1);
    return {stages[index].X1, stages[index].X2};
}

} // namespace VT
