/*
 * Applies one finished match to the profile record: ratings, analytics, chest keys, currencies,
 * win streaks, amulets and recent results. Rating, analytics and the daily win count are left to
 * nested operations on the same record, and the first that fails ends the run without onComplete.
 * Many steps depend on order: logs read balances before they grow, and the amulet step reads the
 * kill total after it has grown. Sums saturate at the 32-bit limits instead of wrapping.
 */
#include "profile/operations/PlayerProcessMatchReportRequest.h"

#include "core/util/CommonExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/records/GameModeRecords.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ChestRequestUtils.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ProgressionOperations.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <memory>

namespace VT::Requests {

using DataContainers::ChestState;
using DataContainers::ProfileData;

namespace {

// The current profile's tutorial state; the record's own while no profile is held.
bool HardTutorialIsActive(const ProfileData& rod) {
    Profile* holder = Profile::Instance();
    if (holder && holder->CurrentProfile()) {
        return holder->CurrentProfile()->HardTutorialIsActive();
    }
    return rod.Tutorial_Big_State == 0 || rod.Tutorial_Big_State == 1;
}

} // namespace

std::int32_t PlayerProcessMatchReportRequest::GetAmuletsCapacity(const ProfileData& rod) {
    auto controller = MetaRegistryData::ChestControllerData();
    const std::int32_t perChest = controller ? controller->KillsNeedCount : 0;
    std::int32_t capacity = 0;
    // Each unlocked or harvested chest that is not being opened adds one chest's worth of kills:
    // three such chests at 10 kills each give 30. Without chest controller data the capacity is 0.
    for (const auto& chest : rod.ChestsForKills) {
        if (!ChestRequestUtils::IsOpeningChest(rod, chest.GUID) &&
            (chest.State == ChestState::Unlocked || chest.State == ChestState::Harvested)) {
            capacity = CommonExtensions::AddSaturated(capacity, perChest);
        }
    }
    return capacity;
}

std::optional<Engine::Task<>> PlayerProcessMatchReportRequest::UpdateProfile(ProfileData& rod,
                                                                             UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerProcessMatchReportRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    // Places count from zero, so 0 is the winner.
    const bool won = Place == 0;
    const bool team = GameModeType::IsTeamBattle(CurrentMode);
    bool succeeded = false;
    // All nested operations report into the same flag, so it has to be checked right after each
    // await, before the next one overwrites it.
    const auto remember = [&succeeded](bool success) { succeeded = success; };

    rod.LastProcessedMatchReportId = MatchID;
    rod.BotRating = CommonExtensions::AddSaturated(rod.BotRating, BotRatingDelta);

    // Duels always change the rating, team battles only when the balance enables it; other modes
    // skip this step.
    if (GameModeType::IsDuel(CurrentMode) || (team && BalanceRegistryData::TeamBattleRatingEnabled())) {
        auto rating = std::make_shared<PlayerChangeRatingRequest>();
        rating->Delta = RatingDelta;
        co_await ExecuteOther(rating, rod, remember);
        if (!succeeded) {
            co_return;
        }
    }

    auto analytics = std::make_shared<UpdateAnalyticsDataRequest>();
    analytics->MatchNum = CommonExtensions::AddSaturated(rod.AnalyticsData.MatchNum, 1);
    analytics->LastMatch = static_cast<std::int32_t>(TimeUtils::UtcToUnixSeconds(ServerClock::UtcNow()));
    if (CurrentMode == GameModeType::DuelPvE || CurrentMode == GameModeType::DuelPvEFast) {
        rod.AnalyticsData.MatchesWithBots = CommonExtensions::AddSaturated(rod.AnalyticsData.MatchesWithBots, 1);
        analytics->MatchesWithBots = rod.AnalyticsData.MatchesWithBots;
    }
    // A match that was not won overrides the count set above: after three bot matches a won fourth
    // sends 4, a lost one sends 0.
    if (!won) {
        analytics->MatchesWithBots = 0;
    }
    co_await ExecuteOther(analytics, rod, remember);
    if (!succeeded) {
        co_return;
    }

    if (auto rewards = MetaRegistryData::BattleRewardData(); rewards && rewards->CanReward(Place)) {
        rod.CurrentChestKeys = CommonExtensions::AddSaturated(rod.CurrentChestKeys, rewards->GetReward(Place));
    }
    rod.LastBattleMode = CurrentMode;

    // Both logs must stay ahead of the additions below, since they pass the balances from before
    // the match: 20 coins on top of 100 log 20 and 100.
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gold, CurrencyAction::add, CoinsDelta,
                                                rod.Monet, MatchID, "0", "0", "match");
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Kills, CurrencyAction::add, KillCount,
                                                rod.KillsForChest, MatchID, "0", "0", "match");
    rod.Monet = CommonExtensions::AddSaturated(rod.Monet, CoinsDelta);
    rod.Kills = CommonExtensions::AddSaturated(rod.Kills, KillCount);

    if (won) {
        auto today = std::make_shared<PlayerUpdateTodayWinCount>();
        today->Gold = CoinsDelta;
        today->CurrentDateTime = ServerClock::Now();
        co_await ExecuteOther(today, rod, remember);
        if (!succeeded) {
            co_return;
        }
    }

    // The reference picks the streak of the mode family just played; the other one keeps its value
    // unless the reset below applies.
    std::int32_t& streak = team ? rod.TeamWinStreakForBotRating : rod.WinStreakForBotRating;
    streak = won ? CommonExtensions::AddSaturated(streak, 1) : 0;
    // Comes after the streak update, so a win that raises the bot rating also ends with both
    // streaks at 0.
    if (BotRatingDelta > 0) {
        rod.WinStreakForBotRating = 0;
        rod.TeamWinStreakForBotRating = 0;
    }

    // Needs rod.Kills to include this match already, because team battles derive the change from
    // it.
    UpdateAmulets(rod);

    if (!rod.LastThreeDuelResults || rod.LastThreeDuelResults->empty()) {
        rod.LastThreeDuelResults.emplace();
    } else if (rod.LastThreeDuelResults->size() == 3) {
        // Drops the oldest result to keep three: won, lost, won followed by a loss becomes lost,
        // won, lost.
        rod.LastThreeDuelResults->erase(rod.LastThreeDuelResults->begin());
    }
    rod.LastThreeDuelResults->push_back(won);
    onComplete();
}

void PlayerProcessMatchReportRequest::UpdateAmulets(ProfileData& rod) const {
    std::int32_t change = 0;
    if (GameModeType::IsTeamBattle(CurrentMode)) {
        // Team battles credit the kills since the last mark: 57 kills with PrevKills at 50 give 7.
        // Duels use the reported change, and other modes give 0.
        change = CommonExtensions::SaturateToInt32(static_cast<std::int64_t>(rod.Kills) - rod.PrevKills);
    } else if (GameModeType::IsDuel(CurrentMode)) {
        change = AmuletsChange;
    }
    const std::int32_t room =
        CommonExtensions::SaturateToInt32(static_cast<std::int64_t>(GetAmuletsCapacity(rod)) - rod.KillsForChest);
    std::int32_t added = change;
    if (change < 0) {
        added = 0;
    } else if (change > room) {
        // With a capacity of 30 and 26 held, a change of 7 is cut to 4. If the capacity has shrunk
        // below the held count, room is negative and the surplus is taken back: capacity 10 with
        // 14 held gives -4.
        added = room;
    }
    // When nothing is added during the hard tutorial, PrevKills stays where it was, so those kills
    // remain in the difference and a later team battle can still credit them.
    if (added != 0 || !HardTutorialIsActive(rod)) {
        rod.KillsForChest = CommonExtensions::AddSaturated(rod.KillsForChest, added);
        rod.PrevKills = rod.Kills;
    }
}

// The callback waits for the persisted notice rather than for onComplete, so it does not run when
// the record has merely been changed.
void PlayerProcessMatchReportRequest::OnOperationPersisted() {
    if (OnCompleted) {
        OnCompleted();
    }
}

} // namespace VT::Requests
