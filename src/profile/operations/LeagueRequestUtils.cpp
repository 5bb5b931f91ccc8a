/*
 * Finds the league a profile record's rating earns on the trophy road and judges whether the
 * stored league still fits it. The earned and stored pairs are compared as (league, stage) tuples,
 * so the league decides first and the stage only breaks ties. A lower earned pair is tolerated
 * until the rating drops under the demotion bound. Nothing here changes the record.
 */
#include "profile/operations/LeagueRequestUtils.h"

#include "core/util/KLogger.h"
#include "data/meta/MetaRegistryData.h"
#include "profile/model/LeagueModel.h"

#include <tuple>

namespace VT::Requests {

using DataContainers::TrophyRoad::League;

namespace {

// A record without league data counts as league 0, stage 0, so it can be compared like any other
// pair.
std::tuple<std::int32_t, std::int32_t> Stored(const DataContainers::ProfileData& record) {
    return record.LeagueData ? std::make_tuple(record.LeagueData->Number, record.LeagueData->StageId)
                             : std::make_tuple(0, 0);
}

} // namespace

std::int32_t LeagueRequestUtils::GetGlobalStageId(const DataContainers::ILeagueData* league) {
    return league ? LeagueModel::GlobalStageId(league->GetNumber(), league->GetStageId()) : 0;
}

std::optional<League> LeagueRequestUtils::GetLeague(const DataContainers::ProfileData& record) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[LeagueRequestUtils] there is no trophy road data");
        return std::nullopt;
    }
    return road->GetLeague(static_cast<std::int32_t>(record.RealRating));
}

std::optional<std::int64_t> LeagueRequestUtils::GetDemotionBound(const DataContainers::ProfileData& record) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[LeagueRequestUtils] there is no trophy road data");
        return std::nullopt;
    }
    const auto [number, stage] = Stored(record);
    auto league = road->GetLeagueServerData(number);
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index.
    if (!league || !league->Stages || stage < 0 || static_cast<std::size_t>(stage) >= league->Stages->size()) {
        KLogger::LogErrorFormat("[LeagueRequestUtils] the trophy road has no stage {0} in league {1}", stage, number);
        return std::nullopt;
    }
    // With an X1 of 500 and a FallDelta of 50 the bound is 450: a rating of 450 still keeps the
    // stage, 449 does not.
    return static_cast<std::int64_t>((*league->Stages)[static_cast<std::size_t>(stage)].X1) -
           static_cast<std::int64_t>(road->FallDelta);
}

bool LeagueRequestUtils::IsAbove(const League& league, const DataContainers::ProfileData& record) {
    return std::make_tuple(league.Id, league.StageId) > Stored(record);
}

bool LeagueRequestUtils::IsBelow(const League& league, const DataContainers::ProfileData& record) {
    return std::make_tuple(league.Id, league.StageId) < Stored(record);
}

bool LeagueRequestUtils::LeagueDataIsValid(const DataContainers::ProfileData& record) {
    const std::optional<League> league = GetLeague(record);
    if (!league) {
        return false;
    }
    if (std::make_tuple(league->Id, league->StageId) == Stored(record)) {
        return true;
    }
    // The tolerance works only downward: a rating that has earned a higher league makes the stored
    // one invalid.
    if (!IsBelow(*league, record)) {
        return false;
    }
    const std::optional<std::int64_t> bound = GetDemotionBound(record);
    return bound && record.RealRating >= *bound;
}

} // namespace VT::Requests
