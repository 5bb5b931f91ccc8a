/*
 * Builds match reports in memory, turns them into result models through two static factories, one
 * for a completed match and one for a history record, and checks the player lines that come out.
 * The lines keep the order of the report and the final position is held in Order, so the tests
 * index PlayerResults by report position. The small builders set only what a case needs and leave
 * the rest at its default. Each test makes its own report, so no state passes between them and no
 * world or network is needed.
 */
#include "match/session/MatchResultDataModel.h"
#include "core/util/TimeUtils.h"
#include "data/messages/MatchCompleteData.h"
#include "data/messages/MatchHistoryData.h"
#include "data/records/GameModeType.h"
#include "engine/json/Json.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
namespace {

using DataContainers::MatchCompleteData;
using DataContainers::MatchHistoryData;
using DataContainers::MatchPlayerBotData;
using DataContainers::MatchPlayerData;
using DataContainers::PlayerReportData;

// The team stays empty unless one is given; here only the team battle passes one.
MatchPlayerData Reported(const std::string& id, std::int32_t place, const std::string& team = {}) {
    MatchPlayerData player;
    player.PlayerId = id;
    player.Place = place;
    player.Team = team;
    return player;
}

MatchPlayerBotData Bot(std::int32_t avatarId, const std::string& nickname, std::int32_t level, std::int64_t rating = 0,
                       std::int32_t leagueNumber = 0, std::int32_t leagueStage = 0) {
    MatchPlayerBotData bot;
    bot.AvatarId = avatarId;
    bot.Nickname = nickname;
    bot.Level = level;
    bot.Rating = rating;
    bot.LeagueNumber = leagueNumber;
    bot.LeagueStage = leagueStage;
    return bot;
}

// A history report's statistic as the backend sends it (JSON text).
void Stat(PlayerReportData& report, const std::string& key, std::string_view json) {
    // Value() is taken without checking the parse, so the text has to be valid JSON. A string
    // value needs its own quotes inside the literal, as in the "many" case further down.
    report.StatDictionary[key] = Engine::JsonValue::Parse(json).Value();
}

// Every profile gets the same non-zero avatar, level, league and rating, so a line filled from a
// profile can be told from one left at zero or filled from bot data.
std::shared_ptr<ShortProfileModel> ShortProfile(const std::string& id, const std::string& nickname) {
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
    MatchCompleteData report;
    report.Type = GameModeType::ToServices(GameModeType::Team);
    report.Succeeded = true;
    // Place belongs to the whole team: the three "a" players share 0 and the three "b" players
    // share 1. They are interleaved so that the report order and the final order differ.
    const std::vector<std::pair<std::int32_t, std::string>> places{{1, "b"}, {0, "a"}, {1, "b"},
                                                                   {0, "a"}, {0, "a"}, {1, "b"}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        report.PlayersData.push_back(Reported("p" + std::to_string(i), places[i].first, places[i].second));
    }
    const auto result = MatchResultDataModel::FromMatchCompleteModel(report, "P1", {});
    std::vector<std::int32_t> orders;
    std::vector<std::int32_t> teams;
    for (const auto& line : result.PlayerResults) {
        orders.push_back(line.Order);
        teams.push_back(line.TeamIndex);
    }
    // Winners count up from 0 and losers from 3, each group in report order: p1, p3 and p4 get 0,
    // 1 and 2, while p0, p2 and p5 get 3, 4 and 5.
    EXPECT_EQ(orders, (std::vector<std::int32_t>{3, 0, 4, 1, 2, 5}));
    // p1 (matched ignoring case) is on team "a".
    EXPECT_EQ(teams, (std::vector<std::int32_t>{1, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(result.PlayerResults[1].Me);
    EXPECT_TRUE(result.PlayerResults[1].Won());
}

TEST(MatchResultDataModel, UnfinishedFreeForAllPutsSurvivorsFirstByHealth) {
    MatchCompleteData report;
    report.Type = GameModeType::ToServices(GameModeType::Deathmatch);
    // In an unfinished match the living have no final place. Their reported 0 would read as a win,
    // so the model has to go by IsAlive and the remaining health instead.
    report.Succeeded = false;
    report.PlayersData = {Reported("dead2", 2), Reported("alive-low", 0), Reported("dead1", 1),
                          Reported("alive-high", 0)};
    report.PlayersData[1].StatisticsData.IsAlive = true;
    report.PlayersData[1].StatisticsData.RemainingHealth = 10;
    report.PlayersData[3].StatisticsData.IsAlive = true;
    report.PlayersData[3].StatisticsData.RemainingHealth = 80;
    const auto result = MatchResultDataModel::FromMatchCompleteModel(report, "dead1", {});
    std::vector<std::pair<std::int32_t, std::int32_t>> orderAndPlace;
    for (const auto& line : result.PlayerResults) {
        orderAndPlace.emplace_back(line.Order, line.Place);
    }
    // The survivors lead, higher health first: alive-high (80) gets order 0 and alive-low (10)
    // order 1, both with place -1 instead of the reported 0. The dead follow by reported place,
    // dead1 at 2 and dead2 at 3, and keep their places 1 and 2.
    EXPECT_EQ(orderAndPlace, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 2}, {1, -1}, {2, 1}, {0, -1}}));
}

TEST(MatchResultDataModel, CardsOnceAtFirstLevelAndTiedMaximaAllFlagged) {
    MatchCompleteData report;
    report.Succeeded = true;
    report.PlayersData = {Reported("a", 0), Reported("b", 1), Reported("c", 2)};
    report.PlayersData[0].UsedCards = {"fire", "ice", "fire", "wind"};
    // Levels pair with cards by position, and this list is one short. The second "fire" at index 2
    // is dropped together with its 7, and "wind" at index 3 finds no level and reads 0. Pairing
    // after removing duplicates would wrongly give "wind" the 7.
    report.PlayersData[0].UsedCardsLevels = {3, 5, 7};
    report.PlayersData[0].StatisticsData.Kills = 4;
    report.PlayersData[1].StatisticsData.Kills = 4;
    report.PlayersData[2].StatisticsData.Kills = 1;
    report.PlayersData[2].StatisticsData.Damage = 300;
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
    // Players a and b tie at 4 kills and both carry the flag; c alone holds the damage maximum of
    // 300.
    EXPECT_EQ(killsMax, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(damageMax, (std::vector<bool>{false, false, true}));
    // Everyone healed 0: all share the highest.
    EXPECT_EQ(healMax, (std::vector<bool>{true, true, true}));
}

TEST(MatchResultDataModel, IdentityComesFromProfileElseBotDataElseStaysEmpty) {
    MatchCompleteData report;
    report.Succeeded = true;
    report.PlayersData = {Reported("human", 0), Reported("bot", 1), Reported("gone", 2), Reported("ghost", 3)};
    report.PlayersData[1].IsBot = true;
    report.PlayersData[1].BotDataRaw = Bot(7, "Botty", 3, 500, 1, 2);
    // IsBot stays false here although bot data is present. The completed-match path then marks the
    // line both as a bot and as a removed profile, and takes the name from the bot data.
    report.PlayersData[2].BotDataRaw = Bot(2, "Gone", 5);
    // "ghost" is a real player with neither a profile nor bot data.
    const auto result = MatchResultDataModel::FromMatchCompleteModel(
        report, "human", {ShortProfile("human", "Hero"), ShortProfile("bot", "NotUsed")});
    ASSERT_EQ(result.PlayerResults.size(), 4U);
    const auto& human = result.PlayerResults[0];
    EXPECT_EQ(human.Nickname, "Hero");
    EXPECT_EQ(human.Rating, 1234);
    EXPECT_EQ(human.LeagueStage, 3);
    EXPECT_FALSE(human.IsBot);
    const auto& bot = result.PlayerResults[1];
    // A profile with the id "bot" was passed in as well, named "NotUsed". For a player flagged as
    // a bot the bot data wins, so the name is Botty and the rating 500, not 1234.
    EXPECT_EQ(bot.Nickname, "Botty");
    EXPECT_EQ(bot.Rating, 500);
    EXPECT_TRUE(bot.IsBot);
    EXPECT_FALSE(bot.IsProfileRemoved);
    const auto& gone = result.PlayerResults[2];
    EXPECT_TRUE(gone.IsBot);
    EXPECT_TRUE(gone.IsProfileRemoved);
    EXPECT_EQ(gone.Nickname, "Gone");
    // A player with no source of identity still gets a line, so the count above stays at four;
    // only its identity fields are left at their defaults.
    const auto& ghost = result.PlayerResults[3];
    EXPECT_TRUE(ghost.IsProfileRemoved);
    EXPECT_EQ(ghost.Nickname, "");
    EXPECT_EQ(ghost.Level, 0);
    EXPECT_EQ(ghost.AvatarId, 0);
}

TEST(MatchResultDataModel, HistoryFlagsRemovedProfilesWithoutCallingThemBots) {
    MatchHistoryData record;
    record.GUID = "g-1";
    record.Type = GameModeType::ToServices(GameModeType::Team);
    record.EndTime = 1767312000; // 2026-01-02 00:00 UTC
    PlayerReportData gone;
    gone.PlayerId = "gone";
    gone.Place = 0;
    Stat(gone, "kills", "2");
    PlayerReportData bot;
    bot.PlayerId = "bot";
    bot.IsBot = true;
    bot.Place = 1;
    // The rating is non-zero so that the check for 0 below shows it was left out, not that it was
    // never there.
    bot.BotDataRaw = Bot(0, "Botty", 0, 900);
    PlayerReportData me;
    me.PlayerId = "me";
    me.Place = 0;
    me.RatingChange = 12;
    record.ResultData = {gone, bot, me};
    const auto result = MatchResultDataModel::FromMatchHistoryModel(record, "ME", {ShortProfile("me", "Hero")});
    EXPECT_EQ(result.MatchId, "g-1");
    EXPECT_EQ(result.EndTime, DateTime(2026, 1, 2));
    ASSERT_EQ(result.PlayerResults.size(), 3U);
    EXPECT_FALSE(result.PlayerResults[0].IsBot);
    EXPECT_TRUE(result.PlayerResults[0].IsProfileRemoved);
    EXPECT_EQ(result.PlayerResults[0].Kills, 2);
    EXPECT_TRUE(result.PlayerResults[0].IsKillsMax);
    EXPECT_TRUE(result.PlayerResults[1].IsBot);
    EXPECT_FALSE(result.PlayerResults[1].IsProfileRemoved);
    EXPECT_EQ(result.PlayerResults[1].Nickname, "Botty");
    // History lines carry no league, rating or team.
    EXPECT_EQ(result.PlayerResults[1].Rating, 0);
    EXPECT_EQ(result.PlayerResults[2].Nickname, "Hero");
    EXPECT_TRUE(result.PlayerResults[2].Me);
    EXPECT_EQ(result.PlayerResults[2].RatingDelta, 12);
    // The mode is Team, so losers start at 3 even when there are fewer than three winners: gone
    // and me get 0 and 1, bot gets 3, and 2 stays unused.
    EXPECT_EQ((std::vector<std::int32_t>{result.PlayerResults[0].Order, result.PlayerResults[1].Order,
                                         result.PlayerResults[2].Order}),
              (std::vector<std::int32_t>{0, 3, 1}));
}

TEST(MatchResultDataModel, HistoryCountsAnUnreadableStatisticAsAbsent) {
    MatchHistoryData record;
    PlayerReportData report;
    report.PlayerId = "p";
    // A string where a number is expected counts as 0 kills. In superSpells a single element that
    // is not a string discards the whole list, "nova" included. The well-formed damage and
    // collectedRunes show that a bad statistic does not spoil its neighbours.
    Stat(report, "kills", "\"many\"");
    Stat(report, "damage", "40");
    Stat(report, "superSpells", "[\"nova\", {\"x\": 1}]");
    Stat(report, "collectedRunes", "[\"rune\"]");
    record.ResultData = {report};
    const auto result = MatchResultDataModel::FromMatchHistoryModel(record, "p", {});
    ASSERT_EQ(result.PlayerResults.size(), 1U);
    const auto& line = result.PlayerResults[0];
    EXPECT_EQ(line.Kills, 0);
    EXPECT_EQ(line.Damage, 40);
    EXPECT_TRUE(line.SuperSpells().empty());
    EXPECT_EQ(line.CollectedRunes(), (std::vector<std::string>{"rune"}));
}

} // namespace
} // namespace VT
