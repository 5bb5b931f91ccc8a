#pragma once

// The league, today's wins and kill counter operations that the match report, the rating change and the
// facade run.

#include "core/util/DateTime.h"
#include "data/meta/TrophyRoadServerData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Stores the league, raises the league maxima, and brings the team-battle flag in line with the highest league.
class PlayerApplyLeagueRequest : public AUpdateProfileOperation {
public:
    DataContainers::TrophyRoad::League NewLeague;

    // TeamBattleUnlocked agrees with whether MaxAchievedLeagueId reaches the team-battle league.
    static bool TeamBattleDataIsValid(const DataContainers::ProfileData& record);

    std::optional<std::vector<std::string>> Fields() const override { return {{"LeagueData", "MaxAchievedLeagueId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Stamps the last battle; restarts today's win counters on a new calendar day, else adds this win.
class PlayerUpdateTodayWinCount : public AUpdateProfileOperation {
public:
    std::int32_t Gold = 0;
    DateTime CurrentDateTime;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"LastBattleDataTime", "WinCountDateTime", "TodayWinCoinCount", "TodayWinCount"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// KillsForChest = 0 with Clear, else KillsForChest + AllKills.
class PlayerChangeAllKills : public AUpdateProfileOperation {
public:
    std::int32_t AllKills = 0;
    bool Clear = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"KillsForChest"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
