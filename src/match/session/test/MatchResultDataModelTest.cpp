#include "match/session/MatchResultDataModel.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Models::MatchCompleteModel;
using Models::MatchHistoryModel;
using Models::MatchPlayerModel;
using Models::PlayerReportModel;

MatchPlayerModel Reported(const std::string& id, std::int32_t place, const std::string& team = {}) {
    MatchPlayerModel player;
    player.PlayerId = id;
    player.Place = place;
    player.Team = team;
    return player;
}

std::shared_ptr<ShortProfileModel> Profile(const std::string& id, const std::string& nickname) {
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = id;
    profile->Nickname = nickname;
    profile->AvatarId = 4;
    profile->Level = 9;
    profile->LeagueNumber = 2;
    profile->LeagueStageId = 3;
    profile->RealRating = 1234;
    return profile;
}

TEST(MatchResultDataModel, TeamBattleOrdersWinnersFromZeroAndLosersFromThreeInReportOrder) {
    MatchCompleteModel report;
    report.GameMode = 1;
    report.Succeeded = true;
    const std::vector<std::pair<std::int32_t, std::string>> places{{1, "b"}, {0, "a"}, {1, "b"},
                                                                   {0, "a"}, {0, "a"}, {1, "b"}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        report.Players.push_back(Reported("p" + std::to_string(i), places[i].first, places[i].second));
    }
    const auto result = MatchResultDataModel::FromMatchCompleteModel(report, "P1", {});
    std::vector<std::int32_t> orders;
    std::vector<std::int32_t> teams;
    for (const auto& line : result.PlayerResults) {
        orders.push_back(line.Order);
        teams.push_back(line.TeamIndex);
    }
    EXPECT_EQ(orders, (std::vector<std::int32_t>{3, 0, 4, 1, 2, 5}));
    // p1 (matched ignoring case) is on team "a".
    EXPECT_EQ(teams, (std::vector<std::int32_t>{1, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(result.PlayerResults[1].Me);
    EXPECT_TRUE(result.PlayerResults[1].Won());
}

TEST(MatchResultDataModel, UnfinishedFreeForAllPutsSurvivorsFirstByHealth) {
    MatchCompleteModel report;
    report.GameMode = 0;
    report.Succeeded = false;
    report.Players = {Reported("dead2", 2), Reported("alive-low", 0), Reported("dead1", 1), Reported("alive-high", 0)};
    report.Players[1].Statistics.IsAlive = true;
    report.Players[1].Statistics.RemainingHealth = 10;
    report.Players[3].Statistics.IsAlive = true;
    report.Players[3].Statistics.RemainingHealth = 80;
    const auto result = MatchResultDataModel::FromMatchCompleteModel(report, "dead1", {});
    std::vector<std::pair<std::int32_t, std::int32_t>> orderAndPlace;
    for (const auto& line : result.PlayerResults) {
        orderAndPlace.emplace_back(line.Order, line.Place);
    }
    EXPECT_EQ(orderAndPlace, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 2}, {1, -1}, {2, 1}, {0, -1}}));
}

TEST(MatchResultDataModel, CardsOnceAtFirstLevelAndTiedMaximaAllFlagged) {
    MatchCompleteModel report;
    report.Succeeded = true;
    report.Players = {Reported("a", 0), Reported("b", 1), Reported("c", 2)};
    report.Players[0].UsedCards = {"fire", "ice", "fire", "wind"};
    report.Players[0].UsedCardsLevels = {3, 5, 7};
    report.Players[0].Statistics.Kills = 4;
    report.Players[1].Statistics.Kills = 4;
    report.Players[2].Statistics.Kills = 1;
    report.Players[2].Statistics.Damage = 300;
    const auto result = MatchResultDataModel::FromMatchCompleteModel(report, "a", {});
    EXPECT_EQ(result.PlayerResults[0].UsedCards(),
              (std::vector<std::pair<std::string, std::int32_t>>{{"fire", 3}, {"ice", 5}, {"wind", 0}}));
    std::vector<bool> killsMax;
    std::vector<bool> damageMax;
    std::vector<bool> healMax;
    for (const auto& line : result.PlayerResults) {
        killsMax.push_back(line.IsKillsMax);
        damageMax.push_back(line.IsDamageMax);
        healMax.push_back(line.IsHealMax);
    }
    EXPECT_EQ(killsMax, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(damageMax, (std::vector<bool>{false, false, true}));
    // Everyone healed 0: all share the highest.
    EXPECT_EQ(healMax, (std::vector<bool>{true, true, true}));
}

TEST(MatchResultDataModel, IdentityComesFromProfileElseBotDataElseStaysEmpty) {
    MatchCompleteModel report;
    report.Succeeded = true;
    report.Players = {Reported("human", 0), Reported("bot", 1), Reported("gone", 2), Reported("ghost", 3)};
    report.Players[1].IsBot = true;
    report.Players[1].BotData = Models::MatchPlayerBotDataModel{
        .AvatarId = 7, .Nickname = "Botty", .Level = 3, .LeagueNumber = 1, .LeagueStage = 2, .Rating = 500};
    report.Players[2].BotData = Models::MatchPlayerBotDataModel{.AvatarId = 2, .Nickname = "Gone", .Level = 5};
    // "ghost" is a real player with neither a profile nor bot data.
    const auto result = MatchResultDataModel::FromMatchCompleteModel(
        report, "human", {Profile("human", "Hero"), Profile("bot", "NotUsed")});
    ASSERT_EQ(result.PlayerResults.size(), 4U);
    const auto& human = result.PlayerResults[0];
    EXPECT_EQ(human.Nickname, "Hero");
    EXPECT_EQ(human.Rating, 1234);
    EXPECT_EQ(human.LeagueStage, 3);
    EXPECT_FALSE(human.IsBot);
    const auto& bot = result.PlayerResults[1];
    EXPECT_EQ(bot.Nickname, "Botty");
    EXPECT_EQ(bot.Rating, 500);
    EXPECT_TRUE(bot.IsBot);
    EXPECT_FALSE(bot.IsProfileRemoved);
    const auto& gone = result.PlayerResults[2];
    EXPECT_TRUE(gone.IsBot);
    EXPECT_TRUE(gone.IsProfileRemoved);
    EXPECT_EQ(gone.Nickname, "Gone");
    const auto& ghost = result.PlayerResults[3];
    EXPECT_TRUE(ghost.IsProfileRemoved);
    EXPECT_EQ(ghost.Nickname, "");
    EXPECT_EQ(ghost.Level, 0);
    EXPECT_EQ(ghost.AvatarId, 0);
}

TEST(MatchResultDataModel, HistoryFlagsRemovedProfilesWithoutCallingThemBots) {
    MatchHistoryModel record;
    record.GUID = "g-1";
    record.GameMode = 1;
    record.EndTime = DateTime(2026, 1, 2);
    PlayerReportModel gone;
    gone.PlayerId = "gone";
    gone.Place = 0;
    gone.Kills = 2;
    PlayerReportModel bot;
    bot.PlayerId = "bot";
    bot.IsBot = true;
    bot.Place = 1;
    bot.BotData = Models::MatchPlayerBotDataModel{.Nickname = "Botty", .Rating = 900};
    PlayerReportModel me;
    me.PlayerId = "me";
    me.Place = 0;
    me.RatingChange = 12;
    record.PlayerResults = {gone, bot, me};
    const auto result = MatchResultDataModel::FromMatchHistoryModel(record, "ME", {Profile("me", "Hero")});
    EXPECT_EQ(result.MatchId, "g-1");
    EXPECT_EQ(result.EndTime, DateTime(2026, 1, 2));
    ASSERT_EQ(result.PlayerResults.size(), 3U);
    EXPECT_FALSE(result.PlayerResults[0].IsBot);
    EXPECT_TRUE(result.PlayerResults[0].IsProfileRemoved);
    EXPECT_TRUE(result.PlayerResults[1].IsBot);
    EXPECT_FALSE(result.PlayerResults[1].IsProfileRemoved);
    EXPECT_EQ(result.PlayerResults[1].Nickname, "Botty");
    // History lines carry no league, rating or team.
    EXPECT_EQ(result.PlayerResults[1].Rating, 0);
    EXPECT_EQ(result.PlayerResults[2].Nickname, "Hero");
    EXPECT_TRUE(result.PlayerResults[2].Me);
    EXPECT_EQ(result.PlayerResults[2].RatingDelta, 12);
    EXPECT_EQ((std::vector<std::int32_t>{result.PlayerResults[0].Order, result.PlayerResults[1].Order,
                                         result.PlayerResults[2].Order}),
              (std::vector<std::int32_t>{0, 3, 1}));
}

} // namespace
} // namespace VT
