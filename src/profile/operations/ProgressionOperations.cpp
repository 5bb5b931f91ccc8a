/*
 * Writes league, win and kill changes straight into the profile record it is given and reports the
 * result through onComplete. The league operation is a coroutine because it may have to run a
 * second operation on the same record; the win and kill operations finish at once and return no
 * task. Ending without onComplete is how the league operation signals that the nested step did not
 * succeed.
 */
#include "profile/operations/ProgressionOperations.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <algorithm>
#include <memory>

namespace VT::Requests {

// Without an application record the required league is 0, so a record at league 0 or above must
// have the flag set. With a required league of 3, a best league of 5 and a cleared flag the result
// is false.
bool PlayerApplyLeagueRequest::TeamBattleDataIsValid(const DataContainers::ProfileData& record) {
    auto application = RecordsRegistryData::PlayerApplicationData();
    const std::int32_t required = application ? application->TeamBattleRequiredLeagueNumber : 0;
    return record.TeamBattleUnlocked == (record.MaxAchievedLeagueId >= required);
}

std::optional<Engine::Task<>> PlayerApplyLeagueRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerApplyLeagueRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    DataContainers::LeagueData& league = rod.LeagueData ? *rod.LeagueData : rod.LeagueData.emplace();
    // League and stage maxima move as a pair. From a maximum of league 4 stage 7, league 5 stage 1
    // gives 5 and 1, although the stage is smaller; stages are compared only within the same
    // league, and a lower league changes neither.
    if (NewLeague.Id > league.MaxLeagueNumber) {
        league.MaxLeagueNumber = NewLeague.Id;
        league.MaxLeagueStageId = NewLeague.StageId;
    } else if (NewLeague.Id == league.MaxLeagueNumber) {
        league.MaxLeagueStageId = std::max(league.MaxLeagueStageId, NewLeague.StageId);
    }
    league.Number = NewLeague.Id;
    league.StageId = NewLeague.StageId;
    // This must come before the check below, which reads MaxAchievedLeagueId.
    rod.MaxAchievedLeagueId = std::max(rod.MaxAchievedLeagueId, NewLeague.Id);
    if (!TeamBattleDataIsValid(rod)) {
        bool unlocked = false;
        co_await ExecuteOther(std::make_shared<PlayerChangeTeamBattleUnlockedRequest>(), rod,
                              [&unlocked](bool success) { unlocked = success; });
        // The league fields are already written to the record here; only the completion call is
        // withheld.
        if (!unlocked) {
            co_return;
        }
    }
    onComplete();
}

std::optional<Engine::Task<>> PlayerUpdateTodayWinCount::UpdateProfile(DataContainers::ProfileData& rod,
                                                                       UpdateComplete onComplete) {
    rod.LastBattleDataTime = TimeUtils::UtcToInnerTime(CurrentDateTime);
    // The stored date has to be read before the branch overwrites it. Calendar days are compared,
    // not elapsed time: wins at 23:59 and 00:01 fall on different days, so the second restarts the
    // count at 1.
    const DateTime counted = TimeUtils::InnerTimeToUtc(rod.WinCountDateTime);
    if (CurrentDateTime.Date() != counted.Date()) {
        rod.WinCountDateTime = TimeUtils::UtcToInnerTime(CurrentDateTime);
        rod.TodayWinCount = 1;
        rod.TodayWinCoinCount = Gold;
    } else {
        rod.TodayWinCount = CommonExtensions::AddSaturated(rod.TodayWinCount, 1);
        rod.TodayWinCoinCount = CommonExtensions::AddSaturated(rod.TodayWinCoinCount, Gold);
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeAllKills::UpdateProfile(DataContainers::ProfileData& rod,
                                                                  UpdateComplete onComplete) {
    rod.KillsForChest = Clear ? 0 : rod.KillsForChest + AllKills;
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
