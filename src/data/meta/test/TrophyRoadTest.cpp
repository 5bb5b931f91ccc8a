/*
 * Checks how ratings, global stage numbers, GUIDs and season names resolve to leagues, stages and
 * rewards, and what comes back when nothing matches. The fixture builds a small road in memory,
 * and gtest constructs it anew for each test, so a test may change the leagues without affecting
 * the next. Lookups that log their misses are run under a log capture. One test loads the road
 * from JSON assets instead, and the last three cover the older league table, the league media list
 * and the numbered pictures without the fixture.
 */
#include "data/meta/LeagueServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/log/Log.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MetaTest {
namespace {

using namespace DataContainers::TrophyRoad;
using DataContainers::LeagueBalance;
using DataContainers::LeagueServerData;
using DataContainers::LeagueStage;
using DataContainers::UILeagueData;

// Each pair becomes one stage with both bounds inclusive, in the order given. The stage list is
// created even for empty ranges, so it is then present but empty.
std::shared_ptr<NewLeagueServerData> MakeLeague(std::string guid, int number, std::vector<std::pair<int, int>> ranges) {
    auto league = std::make_shared<NewLeagueServerData>();
    league->GUID = std::move(guid);
    league->Number = number;
    auto& stages = league->Stages.emplace();
    for (const auto& [x1, x2] : ranges) {
        // The reference is valid only until the next emplace_back may reallocate the list, so both
        // bounds are set within the same pass.
        LeagueStageData& stage = stages.emplace_back();
        stage.X1 = x1;
        stage.X2 = x2;
    }
    return league;
}

// Sets only the position on the road and the identifier; the tests tell rewards apart by that
// identifier.
TrophyRoadRewardData Reward(int x, const std::string& id) {
    TrophyRoadRewardData reward;
    reward.X = x;
    reward.Id = id;
    return reward;
}

LeagueRewards RewardsOf(const std::string& league, std::vector<TrophyRoadRewardData> rewards) {
    LeagueRewards entry;
    entry.LeagueGUID = league;
    entry.Rewards = std::move(rewards);
    return entry;
}

// Two standard leagues of three contiguous stages, one master league of two stages with a gap before it.
struct TrophyRoadTest : MetaFixture {
    TrophyRoadServerData road;

    // Numbers here equal positions in the combined list: bronze 0, silver 1, master 2. Ratings 600
    // to 699 belong to no stage.
    TrophyRoadTest() {
        road.StandartLeagues = {MakeLeague("bronze", 0, {{0, 99}, {100, 199}, {200, 299}}),
                                MakeLeague("silver", 1, {{300, 399}, {400, 499}, {500, 599}})};
        road.MasterLeagues = {MakeLeague("master", 2, {{700, 799}, {800, 899}})};
        // The tutorial league covers -100 to -1 yet takes no part in rating lookups: -5 lies
        // inside it and is still expected to give league 0 and index 0. It is reachable by GUID.
        road.TutorialLeague = MakeLeague("TutorialLeague", -1, {{-100, -1}});
    }
};

TEST_F(TrophyRoadTest, RatingsMapToLeaguesAndStagesWithInclusiveBounds) {
    struct Case {
        int rating;
        League league;
        // Expected from GetStageID, which has its own fallback: on a miss it is 1, the position of
        // the master league's last stage, while the stage inside the League value is 0.
        int stage;
        // Counts stages from one across all leagues, with 0 for no match. Rating 300 is silver's
        // first stage, after bronze's three: 3 + 0 + 1 = 4.
        int index;
    };
    const Case cases[] = {
        {0, {0, 0}, 0, 1},
        {99, {0, 0}, 0, 1},
        {100, {0, 1}, 1, 2},
        {299, {0, 2}, 2, 3},
        {300, {1, 0}, 0, 4},
        {599, {1, 2}, 2, 6},
        {700, {2, 0}, 0, 7},
        {899, {2, 1}, 1, 8},
        // In the gap before the master league, above the road and below it.
        {650, {0, 0}, 1, 0},
        {900, {2, 0}, 1, 0},
        {5000, {2, 0}, 1, 0},
        {-5, {0, 0}, 1, 0},
    };
    // The rating is streamed into each check because all rows share these lines, and a failure
    // would not otherwise show which row it came from.
    for (const Case& c : cases) {
        EXPECT_EQ(road.GetLeague(c.rating), c.league) << c.rating;
        EXPECT_EQ(road.GetLeagueID(c.rating), c.league.Id) << c.rating;
        EXPECT_EQ(road.GetStageID(c.rating), c.stage) << c.rating;
        EXPECT_EQ(road.GetLeagueIndex(c.rating), c.index) << c.rating;
    }
}

TEST_F(TrophyRoadTest, AboveTheRoadTheLeagueIsAnIndexEvenWhenNumbersDiffer) {
    // League numbers that are not positions: every path of GetLeague answers the position.
    road.MasterLeagues[0]->Number = 10;
    EXPECT_EQ(road.GetLeague(750), League(2, 0));
    EXPECT_EQ(road.GetLeague(5000), League(2, 0));
    EXPECT_TRUE(road.MasterLeagues[0]->IsLegendary());

    // With no leagues at all, the rating lookups answer zeros, and only the last league's -1 tells
    // an empty road from a road whose last league is 0.
    TrophyRoadServerData empty;
    EXPECT_EQ(empty.GetLeague(10), League(0, 0));
    EXPECT_EQ(empty.GetStageID(10), 0);
    EXPECT_EQ(empty.GetLeagueIndex(10), 0);
    EXPECT_EQ(empty.GetLastLeagueID(), -1);
}

TEST_F(TrophyRoadTest, GlobalStagesNameTheirLeagueAndStage) {
    Asset("DataContainers/Server/TrophyRoad/Meta/Bronze", "VT.DataContainers.TrophyRoad.LeagueMetaData",
          R"("Id": "bronze", "NameId": "Bronze")");
    Asset("DataContainers/Server/TrophyRoad/Meta/Silver", "VT.DataContainers.TrophyRoad.LeagueMetaData",
          R"("Id": "silver", "NameId": "Silver")");
    Localize(R"("UI_BATTLE_TOMES_TXT_SILVER": "Silver {0}", "UI_LEAGUE_LEAGUE_TXT_BRONZE": "Bronze league")");
    EXPECT_EQ(road.GetLeagueAndStage(0), (LeagueAndStage{"Bronze", 0}));
    // Global stages count from zero, unlike GetLeagueIndex: 5 less bronze's three stages leaves
    // stage 2 of silver. The road has eight stages, 0 to 7, so 8 gives the default value.
    EXPECT_EQ(road.GetLeagueAndStage(5), (LeagueAndStage{"Silver", 2}));
    EXPECT_EQ(road.GetLeagueAndStage(8), (LeagueAndStage{}));
    // The stage is shown as a Roman numeral counted from one, so stage 2 reads III and stage 0
    // reads I.
    EXPECT_EQ(road.GetLeagueAndStage(5).GetLocalizedName(), "Silver III");
    EXPECT_EQ(road.GetLeagueAndStage(3).GetLocalizedName(), "Silver I");
    EXPECT_EQ(MetaRegistryData::GetLeagueMetaDataById("bronze")->GetLocalizedName(), "Bronze league");

    // The capture has to exist before the lookup that is expected to log.
    Engine::LogCapture log;
    EXPECT_EQ(road.GetLeagueAndStage(6), (LeagueAndStage{"", 0})); // the master league has no meta record
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LeagueMetaData with Id = master not found!"));
}

TEST_F(TrophyRoadTest, LeaguesAreFoundByNumberAndGuidWithLoggedMisses) {
    EXPECT_EQ(road.GetLeagueServerData(1)->GUID, "silver");
    EXPECT_EQ(road.GetLeagueServerData("master")->Number, 2);
    EXPECT_EQ(road.GetLeagueServerData("TutorialLeague")->Number, -1);
    EXPECT_TRUE(road.GetLeagueServerData("TutorialLeague")->IsTutorialLeague());
    EXPECT_TRUE(road.IsMasterLeague("master"));
    EXPECT_FALSE(road.IsMasterLeague("silver"));
    EXPECT_EQ(road.GetLastLeagueID(), 2);
    EXPECT_EQ(road.GetLastStageID(2), 6);
    EXPECT_EQ(road.GetLastStageID(1), 5);
    // The range runs from the first stage's lower bound to the last stage's upper bound, and the
    // position is that same lower bound.
    EXPECT_EQ(road.MasterLeagues[0]->GetRatingRange(), std::make_pair(700, 899));
    EXPECT_EQ(road.MasterLeagues[0]->GetPositionX(), 700);

    // The league's view reaches every member, the game modes it unlocks included.
    ILeagueServerData& view = *road.MasterLeagues[0];
    auto mode = std::make_shared<DataContainers::GameModeInfoData>();
    view.SetGameModeDatas({mode});
    ASSERT_EQ(view.GetGameModeDatas().size(), 1U);
    // Comparing the pointers shows that the view's setter stored this very object in the league,
    // not a copy of it.
    EXPECT_EQ(road.MasterLeagues[0]->GameModeDatas.front(), mode);

    Engine::LogCapture log;
    // A miss by number or by GUID yields a null pointer as well as an error, so callers have to
    // test the result.
    EXPECT_FALSE(road.GetLeagueServerData(7));
    EXPECT_FALSE(road.GetLeagueServerData("gold"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NewLeagueServerData with Number = 7 not found!"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NewLeagueServerData with GUID = gold not found!"));
}

// The first call stores two standard leagues and one master league. Clearing the source list
// afterwards leaves the count at 3, so leagues have to be in place before anything asks for this
// list.
TEST_F(TrophyRoadTest, TheLeagueListIsCachedOnFirstUse) {
    EXPECT_EQ(road.GetAllLeaguesExceptTutorial().size(), 3U);
    road.MasterLeagues.clear();
    EXPECT_EQ(road.GetAllLeaguesExceptTutorial().size(), 3U);
}

TEST_F(TrophyRoadTest, RewardsOfEverySeasonWinOverSeasonRewards) {
    road.LeagueRewards = std::vector{RewardsOf("bronze", {Reward(50, "always")})};
    SeasonRewards first;
    first.SeasonId = "s1";
    first.LeagueRewards =
        std::vector{RewardsOf("bronze", {Reward(60, "s1-bronze")}), RewardsOf("silver", {Reward(350, "s1-silver")})};
    SeasonRewards second;
    second.SeasonId = "s2";
    second.LeagueRewards = std::vector{RewardsOf("silver", {Reward(360, "s2-silver")})};
    // The braces copy both seasons into the road; later changes to first or second would not reach
    // it.
    road.SeasonRewardsContainer = std::vector{first, second};

    const auto* bronze = road.GetLeagueRewards("bronze", "s2");
    // There are two levels to test: the pointer says whether the league has an entry, the value
    // behind it whether that entry holds a list. The assertion stops the test before either is
    // dereferenced.
    ASSERT_TRUE(bronze && *bronze);
    EXPECT_EQ((**bronze)[0].Id, "always");
    EXPECT_EQ((*road.GetLeagueRewards("silver", "s2"))->at(0).Id, "s2-silver");
    // An unknown season reads the first season.
    EXPECT_EQ((*road.GetLeagueRewards("silver", "s9"))->at(0).Id, "s1-silver");
    EXPECT_EQ(road.GetLeagueRewards("master", "s1"), nullptr);

    const auto ids = [](const std::vector<TrophyRoadRewardData>& rewards) {
        std::vector<std::string> names;
        for (const auto& reward : rewards) {
            names.push_back(reward.Id);
        }
        return names;
    };
    // The range query joins both sources instead of letting one win: bronze contributes its reward
    // at 50 and the seasonal one at 60.
    EXPECT_EQ(ids(road.GetRewardsRange(0, 400, "s1")), (std::vector<std::string>{"always", "s1-bronze", "s1-silver"}));
    // Rewards are filtered by their own position, so 50 falls below the start while 60 and 350
    // stay.
    EXPECT_EQ(ids(road.GetRewardsRange(55, 355, "s1")), (std::vector<std::string>{"s1-bronze", "s1-silver"}));
    // An unknown season: the season-independent rewards only.
    EXPECT_EQ(ids(road.GetRewardsRange(0, 1000, "s9")), (std::vector<std::string>{"always"}));
}

TEST_F(TrophyRoadTest, TheRoadLoadsFromItsAssetWithLeagueReferences) {
    Asset("DataContainers/Server/TrophyRoad/Leagues/Bronze", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
          R"("GUID": "bronze", "Number": 0, "Stages": [{"GUID": "b1", "X1": 0, "X2": 10}])");
    Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
          R"("FallDelta": 25, "StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/Bronze"}],
             "LeagueRewards": [{"LeagueGUID": "bronze", "Rewards": [{"X": 5, "Id": "400005", "Type": 3, "Amount": 1}]}])");
    const auto loaded = MetaRegistryData::TrophyRoadServerData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->FallDelta, 25U);
    ASSERT_EQ(loaded->StandartLeagues.size(), 1U);
    // The league arrives through the reference, and 10 is the inclusive upper bound of its only
    // stage.
    EXPECT_EQ(loaded->GetLeague(10), League(0, 0));
    // The asset stores the type as the number 3, which is read back as the Tome enumerator.
    EXPECT_EQ((*loaded->GetLeagueRewards("bronze", ""))->at(0).Type, TrophyRoadRewardType::Tome);
}

TEST(LeagueServerDataTest, TheOlderTableFallsBackToLeagueZero) {
    LeagueServerData table;
    auto& leagues = table.LeagueList.emplace();
    for (int l = 0; l < 2; ++l) {
        LeagueBalance& league = leagues.emplace_back();
        league.NameId = l == 0 ? "wood" : "stone";
        auto& stages = league.StageList.emplace();
        for (int s = 0; s < 3; ++s) {
            LeagueStage& stage = stages.emplace_back();
            // League 0 spans 0 to 299 and league 1 spans 300 to 599. Rating 450 is thus in stage 1
            // of league 1, with index 3 + 1 + 1 = 5.
            stage.x1 = static_cast<std::uint64_t>(l * 300 + s * 100);
            stage.x2 = stage.x1 + 99;
        }
    }
    EXPECT_EQ(table.GetLeague(450U), League(1, 1));
    EXPECT_EQ(table.GetLeagueIndex(450U), 5);
    // Above the table the league falls back to 0, whereas the road answers its last league; the
    // stage still falls back to the last position, 2.
    EXPECT_EQ(table.GetLeague(5000U), League(0, 0));
    EXPECT_EQ(table.GetLeagueID(5000U), 0);
    EXPECT_EQ(table.GetStageID(5000U), 2);
    EXPECT_EQ(table.GetLeague(1, 2), League(1, 2));
    // The form taking a league and a stage checks both against the table and returns an empty
    // result instead of a fallback.
    EXPECT_FALSE(table.GetLeague(2, 0));
    EXPECT_FALSE(table.GetLeague(0, 3));
    // Out-of-range league numbers are clamped to the nearest end: 9 gives the last league and -3
    // the first. A table without a list yields a balance with an empty name.
    EXPECT_EQ(table.GetLeagueBalance(9).NameId, "stone");
    EXPECT_EQ(table.GetLeagueBalance(-3).NameId, "wood");
    EXPECT_EQ(table.GetLeagueAndStage(4), (LeagueAndStage{"stone", 1}));
    EXPECT_EQ(table.GetLastLeague()->NameId, "stone");
    EXPECT_EQ(table.GetLastLeagueID(), 1);
    EXPECT_EQ(leagues[1].GetRatingRange(), std::make_pair(300, 599));
    EXPECT_TRUE(LeagueServerData().GetLeagueBalance(0).NameId.empty());
}

TEST(UILeagueDataTest, MediaAreFoundByNameWithTheFirstAsFallback) {
    UILeagueData data;
    auto& list = data.LeagueList.emplace();
    list.emplace_back().ServerNameID = "Bronze";
    list.emplace_back().ServerNameID = "Silver";
    // The result points into the list itself, so it would dangle once the list reallocates.
    EXPECT_EQ(data.GetLeagueMedia("Silver"), &list[1]);
    Engine::LogCapture log;
    EXPECT_EQ(data.GetLeagueMedia("Gold"), &list[0]);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Icons for Gold league not found in ClientData"));
    EXPECT_EQ(data.GetLeagueMedia(1), &list[1]);
    // Lookup by position has no fallback: an index outside the list gives null, unlike an unknown
    // name.
    EXPECT_EQ(data.GetLeagueMedia(2), nullptr);
    EXPECT_EQ(data.GetLeagueMedia(-1), nullptr);
}

// Addresses are compared because default-constructed pictures need not differ in value. An unknown
// number falls back to picture 1 for backgrounds but to picture 0 for places and shadows.
TEST(TrophyRoadViewResourcesTest, PicturesByNumber) {
    TrophyRoadViewResources pictures;
    EXPECT_EQ(&pictures.GetBackgroundById(0), &pictures.Background_0);
    EXPECT_EQ(&pictures.GetBackgroundById(1), &pictures.Background_1);
    EXPECT_EQ(&pictures.GetBackgroundById(7), &pictures.Background_1);
    EXPECT_EQ(&pictures.GetBackgroundById(3), &pictures.Background_3);
    EXPECT_EQ(&pictures.GetPlaceById(1), &pictures.Place_1);
    EXPECT_EQ(&pictures.GetPlaceById(2), &pictures.Place_0);
    EXPECT_EQ(&pictures.GetShadowById(4), &pictures.Shadow_4);
    EXPECT_EQ(&pictures.GetShadowById(5), &pictures.Shadow_0);
}

} // namespace
} // namespace VT::MetaTest
