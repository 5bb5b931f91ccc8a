/*
 * Feeds JSON text to the deserializer, hands the resulting record to a model's UpdateFrom and
 * checks what the model then exposes. The player and rune tests update one model repeatedly, since
 * what an update keeps or drops from the previous one is part of the contract.
 */
#include "menu/services/MatchRecords.h"

#include "core/util/TimeUtils.h"
#include "data/json/JsonSerializationExtension.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::Models {
namespace {

// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. After a failed read the record is still returned, and the message shows the JSON.
template <class T> T Read(const std::string& json) {
    T record;
    EXPECT_TRUE(JsonSerializationExtension::TryDeserialize(json, record)) << json;
    return record;
}

std::string Report(int players) {
    std::string list;
    for (int i = 0; i < players; ++i) {
        list += (i ? "," : "") + std::string(R"({"playerId":"p)") + std::to_string(i) + R"(","place":)" +
                std::to_string(i) + "}";
    }
    return R"({"id":"r","matchId":"m","type":"TEAM3x3","players":[)" + list + "]}";
}

TEST(MatchRecordsTest, AReportResizesItsPlayersKeepingTheFirstModelsInPlace) {
    MatchCompleteModel model;
    model.UpdateFrom(Read<DataContainers::MatchCompleteData>(Report(4)));
    ASSERT_EQ(model.Players().size(), 4U);
    EXPECT_EQ(model.GameMode, 1);
    // Raw addresses are kept to compare identity, not content: shrinking to 2 and growing to 6
    // must reuse the first two models, so pointers to them held elsewhere stay valid.
    const MatchPlayerModel* first = model.Players()[0].get();
    const MatchPlayerModel* second = model.Players()[1].get();

    model.UpdateFrom(Read<DataContainers::MatchCompleteData>(Report(2)));
    ASSERT_EQ(model.Players().size(), 2U);
    EXPECT_EQ(model.Players()[0].get(), first);
    EXPECT_EQ(model.Players()[1].get(), second);

    model.UpdateFrom(Read<DataContainers::MatchCompleteData>(Report(6)));
    ASSERT_EQ(model.Players().size(), 6U);
    EXPECT_EQ(model.Players()[0].get(), first);
    EXPECT_EQ(model.Players()[5]->PlayerId, "p5");
}

TEST(MatchRecordsTest, StatisticsWithoutRunesLeaveTheRunesEmpty) {
    MatchPlayerStatisticsModel model;
    model.UpdateFrom(Read<DataContainers::MatchPlayerStatisticsData>(R"({"collectedRunes":["a","b"],"kills":3})"));
    EXPECT_EQ(model.CollectedRunes(), (std::vector<std::string>{"a", "b"}));
    // The second record has no collectedRunes, so the update has to empty the list instead of
    // leaving "a" and "b" from the first.
    model.UpdateFrom(Read<DataContainers::MatchPlayerStatisticsData>(R"({"kills":1})"));
    EXPECT_TRUE(model.CollectedRunes().empty());
    EXPECT_EQ(model.Kills, 1);
}

TEST(MatchRecordsTest, HistoryReadsTimesAbsentStatisticsAndPicksWinnersAndReports) {
    MatchHistoryModel model;
    EXPECT_EQ(model.GetWinnerTeam(), "");
    EXPECT_EQ(model.GetReportById("a"), nullptr);
    model.UpdateFrom(Read<DataContainers::MatchHistoryData>(
        R"({"_id":"h","type":"DUEL","startTime":1000,"endTime":1300,"duration":300,"results":[)"
        R"({"playerId":"a","team":"red","place":2,"stat":{"damage":5}},)"
        R"({"playerId":"b","team":"blue","place":1,"stat":{"kills":4}},)"
        R"({"playerId":"a","team":"green","place":1}]})"));
    EXPECT_EQ(model.GameMode, 7);
    EXPECT_EQ((model.EndTime - model.StartTime).TotalSeconds(), 300);
    // Duration is held as a point in time counted from the epoch: 300 seconds become the epoch
    // plus 5 minutes.
    EXPECT_EQ(model.Duration, TimeUtils::Epoch() + TimeSpan::FromMinutes(5));
    ASSERT_EQ(model.PlayerResults().size(), 3U);
    EXPECT_EQ(model.PlayerResults()[0]->Kills, 0) << "absent statistics read as 0";
    EXPECT_EQ(model.PlayerResults()[0]->Damage, 5);
    EXPECT_EQ(model.PlayerResults()[1]->Kills, 4);
    // Place 1 is shared by blue (index 1) and green (index 2), and the first one wins.
    // GetReportById goes the other way: "a" has reports at index 0 and 2, and the later one is
    // returned.
    EXPECT_EQ(model.GetWinnerTeam(), "blue") << "the earliest of the tied best places";
    ASSERT_NE(model.GetReportById("a"), nullptr);
    EXPECT_EQ(model.GetReportById("a")->Team, "green") << "the last report of the player";
    EXPECT_EQ(model.GetReportById("A"), nullptr);
}

TEST(MatchRecordsTest, ARecentPlayerIsTheCoPlayerWithTheGamesMode) {
    RecentPlayerModel model;
    model.UpdateFrom(Read<DataContainers::RecentPlayerData>(
        R"({"playerId":"me","coPlayerId":"other","type":"TEAM3x3PVE","teammate":true})"));
    // The record's own playerId "me" is dropped; the model's PlayerId comes from coPlayerId.
    EXPECT_EQ(model.PlayerId, "other");
    EXPECT_TRUE(model.Teammate);
    EXPECT_EQ(model.GameMode, 1);
}

} // namespace
} // namespace VT::Models
