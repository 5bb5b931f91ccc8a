/*
 * Runs the match report operation against a profile record in memory and checks what each game
 * mode changes: rating, coins, chest keys, kill counters, streaks and match statistics. The
 * fixture sets up the balance and a starting profile, Report turns its arguments into a request,
 * and the engine applies that to the shared record. The record is not reset between reports, so
 * later expectations in a test build on the earlier ones. The last test instead sends the request
 * through a recording queue, to separate applying a change from saving it.
 */
#include "profile/operations/PlayerProcessMatchReportRequest.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/GameServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/GameModeRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ChestState;
using DataContainers::ProfileData;

struct MatchReportTest : ProfileFixture {
    // Members are destroyed in reverse order, so `statics` is built before the engine and the
    // clock and outlives both.
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    // Installs itself as the server clock when built and removes itself when destroyed. It stands
    // at noon on 1 June 2024, so times can be compared exactly.
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;
    Requests::Testing::CurrencyLog log;
    // An alias into `log`, which must therefore be declared first. Clearing it empties the log
    // itself.
    std::vector<std::string>& currency = log.values;

    MatchReportTest() {
        ThreeLeagues("\"FallDelta\": 20");
        PlayerApplication(1);
        // The list is indexed by place: the winner, place 0, gets 3 keys, place 1 gets 1, and
        // later places get none.
        Asset("DataContainers/Server/BattleRewardData", "VT.DataContainers.BattleRewardData",
              "\"_rewards\": [{\"KeyCount\": 3}, {\"KeyCount\": 1}]");
        Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
              "\"KillsNeedCount\": 3");
        // State 5 is past the hard tutorial; in state 1 the kill counter for chests is left alone.
        record.Tutorial_Big_State = 5;
        record.LeagueData.emplace();
        record.RealRating = 150;
        record.LeagueData->StageId = 1;
    }
    // Two unlocked kill chests hold 6 amulets; a third is being opened and one is still unlocking.
    void KillChests() {
        for (const auto& [guid, state] :
             std::vector<std::pair<std::string, ChestState>>{{"k1", ChestState::Unlocked},
                                                             {"k2", ChestState::Harvested},
                                                             {"k3", ChestState::Unlocked},
                                                             {"k4", ChestState::Acquired}}) {
            DataContainers::ChestData chest;
            chest.GUID = guid;
            chest.State = state;
            record.ChestsForKills.push_back(chest);
        }
        // "k3" is unlocked, but as the chest being opened it adds no capacity. Two chests remain,
        // at 3 kills each.
        record.OpeningChest.GUID = "k3";
    }
    // `place` counts from 0, the winner. Which of the counts matters depends on the mode: in duels
    // the chest counter moves by `amulets`, in team battles by the kills gained. Returns whether
    // the operation succeeded.
    bool Report(std::int32_t mode, std::int32_t place, std::int32_t coins = 0, std::int32_t kills = 0,
                std::int32_t amulets = 0, std::int32_t rating = 0, std::int32_t botRating = 0) {
        PlayerProcessMatchReportRequest report;
        report.MatchID = "match-1";
        report.CurrentMode = mode;
        report.Place = place;
        report.CoinsDelta = coins;
        report.KillCount = kills;
        report.AmuletsChange = amulets;
        report.RatingDelta = rating;
        report.BotRatingDelta = botRating;
        return engine.Run(report, record);
    }
};

TEST_F(MatchReportTest, AFreeForAllWinPaysWithoutTouchingTheRating) {
    record.Monet = 100;
    record.KillsForChest = 2;
    record.BotRating = 10;
    EXPECT_TRUE(Report(GameModeType::Deathmatch, 0, 40, 3, 0, 25, -2));
    EXPECT_EQ(record.RealRating, 150) << "free-for-all changes no rating here";
    EXPECT_EQ(record.LastProcessedMatchReportId, "match-1");
    EXPECT_EQ(record.BotRating, 8);
    EXPECT_EQ(record.CurrentChestKeys, 3);
    EXPECT_EQ(record.Monet, 140);
    EXPECT_EQ(record.Kills, 3);
    EXPECT_EQ(record.TodayWinCount, 1);
    EXPECT_EQ(record.TodayWinCoinCount, 40);
    // The same moment is stored twice in different units: inner time here, Unix seconds in the
    // analytics data.
    EXPECT_EQ(record.LastBattleDataTime, TimeUtils::UtcToInnerTime(serverClock.now));
    EXPECT_EQ(record.WinStreakForBotRating, 1);
    EXPECT_EQ(record.AnalyticsData.MatchNum, 1);
    EXPECT_EQ(record.AnalyticsData.LastMatch, TimeUtils::UtcToUnixSeconds(serverClock.now));
    EXPECT_EQ(record.LastThreeDuelResults, (std::vector<bool>{true}));
    // An entry gives the currency, the action, the amount and the balance before it: 40 coins on
    // top of 100, and 3 kills on top of 2.
    EXPECT_EQ(currency,
              (std::vector<std::string>{"100001 add 40 100 match-1 0 0 match", "100004 add 3 2 match-1 0 0 match"}));
    currency.clear();
    EXPECT_TRUE(Report(GameModeType::Deathmatch, 5));
    EXPECT_TRUE(currency.empty()) << "no gold and no kills: no records";
    EXPECT_EQ(record.CurrentChestKeys, 3) << "no reward for a place beyond the table";
    EXPECT_EQ(record.WinStreakForBotRating, 0);
}

TEST_F(MatchReportTest, DuelsChangeTheRatingAndTheAmuletCounterUpToTheCapacity) {
    KillChests();
    EXPECT_EQ(PlayerProcessMatchReportRequest::GetAmuletsCapacity(record), 6);
    record.KillsForChest = 4;
    // The rating goes from 150 to 310, far enough for a promotion. The counter would reach 4 + 5 =
    // 9 and stops at 6.
    EXPECT_TRUE(Report(GameModeType::Duel, 0, 0, 0, 5, 160));
    EXPECT_EQ(record.RealRating, 310);
    EXPECT_EQ(record.LeagueData->Number, 1) << "the rating operation promotes";
    EXPECT_EQ(record.KillsForChest, 6) << "5 won, room for 2";
    // Nothing is won in the next report, so the drop from 8 to 6 comes from the capacity alone.
    record.KillsForChest = 8;
    EXPECT_TRUE(Report(GameModeType::Duel, 1, 0, 0, 0, -30));
    EXPECT_EQ(record.KillsForChest, 6) << "an over-full counter drops to the capacity";
    EXPECT_EQ(record.RealRating, 280);
}

TEST_F(MatchReportTest, TeamBattlesCountKillsSincePrevKillsAndTheirOwnStreak) {
    KillChests();
    record.Kills = 10;
    record.PrevKills = 9;
    record.TeamWinStreakForBotRating = 2;
    record.WinStreakForBotRating = 4;
    // Sent before any game balance is set, so this covers the default: the loss is rated, 150 - 50
    // = 100. It reports no kills, but Kills is already one ahead of PrevKills.
    EXPECT_TRUE(Report(GameModeType::Team, 1, 0, 0, 0, -50));
    EXPECT_EQ(record.RealRating, 100) << "team battles are rated unless the balance says otherwise";
    auto balance = std::make_shared<DataContainers::GameServerData>();
    balance->TeamBattleRatingEnabled = false;
    (void)BalanceRegistryData::SetDynamic(balance);
    // Across both reports Kills goes from 10 to 12 while 9 were already counted, so 3 reach the
    // chest counter. The loss ends the team streak only; the other streak keeps its 4.
    EXPECT_TRUE(Report(GameModeType::Team, 1, 0, 2, 0, -50));
    EXPECT_EQ(record.RealRating, 100) << "team rating disabled";
    EXPECT_EQ(record.TeamWinStreakForBotRating, 0);
    EXPECT_EQ(record.WinStreakForBotRating, 4);
    EXPECT_EQ(record.KillsForChest, 3) << "12 kills, 9 counted before";
    EXPECT_EQ(record.PrevKills, 12);
    // A positive bot rating change resets both streaks, even on a win.
    EXPECT_TRUE(Report(GameModeType::Team, 0, 0, 0, 0, 0, 1));
    EXPECT_EQ(record.TeamWinStreakForBotRating, 0);
    EXPECT_EQ(record.WinStreakForBotRating, 0);
}

// The report's values and the stored counters come from the backend: sums at either end of the range stick
// to the bound instead of wrapping.
TEST_F(MatchReportTest, CountersAndTheRatingSaturateAtTheirBounds) {
    constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();
    // The counters start at a bound or a few steps from it, so one report pushes each past its
    // end: Max32 - 5 + 40 for the coins, Min32 + 1 - 10 for the bot rating.
    record.Monet = Max32 - 5;
    record.Kills = Max32 - 1;
    record.PrevKills = Min32;
    record.BotRating = Min32 + 1;
    record.CurrentChestKeys = Max32;
    record.TodayWinCoinCount = Max32;
    // Dates the daily counters to the current day, so that the coin total continues from Max32
    // instead of starting afresh.
    record.WinCountDateTime = TimeUtils::UtcToInnerTime(serverClock.now);
    record.AnalyticsData.MatchNum = Max32;
    record.RealRating = Max64 - 10;
    EXPECT_TRUE(Report(GameModeType::Duel, 0, 40, 10, 0, Max32, -10));
    EXPECT_EQ(record.Monet, Max32);
    EXPECT_EQ(record.Kills, Max32);
    EXPECT_EQ(record.BotRating, Min32);
    EXPECT_EQ(record.CurrentChestKeys, Max32);
    EXPECT_EQ(record.TodayWinCoinCount, Max32);
    EXPECT_EQ(record.AnalyticsData.MatchNum, Max32);
    EXPECT_EQ(record.RealRating, Max64);
    EXPECT_EQ(record.MaximumTypedRating, Max64);
    // Plain truncation would show here: the low 32 bits of Max64 are all ones, which reads as -1
    // in an int.
    EXPECT_EQ(record.PreviousSeasonRealRating, Max32) << "the int fields hold the rating's bound, not its low bits";
    EXPECT_EQ(record.TrophyRoadRating, Max32);

    // A team battle counts kills since PrevKills: the difference saturates too.
    KillChests();
    record.KillsForChest = 0;
    // Max32 - Min32 is 2^32 - 1, too large for 32 bits. It has to saturate before the capacity
    // cuts it to 6; a wrapped result would be -1.
    record.PrevKills = Min32;
    EXPECT_TRUE(Report(GameModeType::Team, 1));
    EXPECT_EQ(record.KillsForChest, 6) << "a huge kill difference fills the capacity";

    // The lowest rating a loss can bring is 0, whatever the stored value.
    record.RealRating = std::numeric_limits<std::int64_t>::min() + 5;
    // Adding Min32 to a value 5 above the 64-bit minimum would wrap round to a huge positive
    // rating without the saturation.
    EXPECT_TRUE(Report(GameModeType::Duel, 1, 0, 0, 0, Min32));
    EXPECT_EQ(record.RealRating, 0);
    EXPECT_EQ(record.PreviousSeasonRealRating, 0);
    EXPECT_EQ(record.TrophyRoadRating, 0);
}

TEST_F(MatchReportTest, BotDuelsCountMatchesWithBotsAndALossStoresZero) {
    // Both bot duel modes feed one counter, giving 2. The loss sets it to 0, while MatchNum goes
    // on counting all three matches.
    EXPECT_TRUE(Report(GameModeType::DuelPvE, 0));
    EXPECT_TRUE(Report(GameModeType::DuelPvEFast, 0));
    EXPECT_EQ(record.AnalyticsData.MatchesWithBots, 2);
    EXPECT_TRUE(Report(GameModeType::DuelPvE, 1));
    EXPECT_EQ(record.AnalyticsData.MatchesWithBots, 0);
    EXPECT_EQ(record.AnalyticsData.MatchNum, 3);
}

TEST_F(MatchReportTest, TheLastResultsKeepThreeAndTheHardTutorialKeepsAnUnchangedCounter) {
    // The oldest result is at the front: it drops out and the new one joins at the end. Place 2
    // counts as a loss, so {true, false, true} becomes {false, true, false}.
    record.LastThreeDuelResults = std::vector<bool>{true, false, true};
    EXPECT_TRUE(Report(GameModeType::Deathmatch, 2));
    EXPECT_EQ(record.LastThreeDuelResults, (std::vector<bool>{false, true, false}));
    record.LastThreeDuelResults = std::vector<bool>{true, true, true, true};
    EXPECT_TRUE(Report(GameModeType::Deathmatch, 0));
    EXPECT_EQ(record.LastThreeDuelResults->size(), 5U) << "an over-long list is not trimmed";

    record.Tutorial_Big_State = 1;
    // Leaves 3 kills uncounted. The report in the hard tutorial keeps that gap, and the next one,
    // in state 5, moves PrevKills up to 4.
    record.Kills = 4;
    record.PrevKills = 1;
    EXPECT_TRUE(Report(GameModeType::Deathmatch, 0));
    EXPECT_EQ(record.PrevKills, 1) << "nothing added during the hard tutorial: both stay";
    record.Tutorial_Big_State = 5;
    EXPECT_TRUE(Report(GameModeType::Deathmatch, 0));
    EXPECT_EQ(record.PrevKills, 4);
}

TEST_F(MatchReportTest, OnCompletedRunsOnlyOnceTheSaveIsAccepted) {
    // Must exist before Execute, since it collects the submitted entry and leaves the test to
    // trigger each stage by hand: run, profile updated, persisted. OnCompleted belongs to the last
    // stage alone.
    Requests::Testing::RecordingQueue queue;
    auto report = std::make_shared<PlayerProcessMatchReportRequest>();
    int completed = 0;
    report->OnCompleted = [&] { ++completed; };
    auto result = report->Execute();
    ASSERT_EQ(queue.Entries.size(), 1U);
    EXPECT_TRUE(engine.Run(*queue.Entries[0].Operation, record));
    queue.Entries[0].ProfileUpdated(true);
    EXPECT_EQ(completed, 0) << "applied is not saved";
    queue.Entries[0].Persisted();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(report->Fields()) << "the whole profile is saved";
}

} // namespace
} // namespace VT::ProfileTest
