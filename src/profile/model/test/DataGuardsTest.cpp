/*
 * Feeds the league and quest models game data that is missing or does not match the profile, and
 * checks both the fallback answer and the logged error. A test writes a trophy road, moves the
 * shared league model with At, and starts a log capture before asking, so that the error raised by
 * the query is caught.
 */
#include "profile/model/DailyQuestModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/test/ProfileFixture.h"

#include "data/profile/LeagueData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace VT::ProfileTest {
namespace {

// Game data that does not fit the profile: a data error is logged and answered without reading past the
// data's lists.
struct DataGuardsTest : ProfileFixture {
    LeagueModel league;

    // Goes through UpdateFrom, so one model can be moved from one bad position to the next within
    // a test.
    void At(int number, int stage) {
        DataContainers::LeagueData data;
        data.Number = number;
        data.StageId = stage;
        league.UpdateFrom(data);
    }
};

TEST_F(DataGuardsTest, ALeagueNumberOffTheRoadIsADataError) {
    ThreeLeagues();
    // Three leagues are numbered 0 to 2, so 3 is the first number past the end and -1 the first
    // before the start.
    for (int number : {3, 17, -1}) {
        At(number, 1);
        Engine::LogCapture log;
        EXPECT_EQ(league.GetLeagueGUID(), "") << number;
        EXPECT_EQ(league.GetStageRange(), std::make_pair(0, 0)) << number;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[LeagueModel] league number " + std::to_string(number) +
                                                              " is not on the trophy road (3 leagues)"));
    }
    At(-1, 1);
    EXPECT_EQ(league.GetNextLeagueGUID(), "wood") << "the next league is clamped to the road";
}

TEST_F(DataGuardsTest, ARoadWithoutLeaguesCountsNoStages) {
    TrophyRoad({});
    // With no leagues to add stages, the global stage is just the league's own stage id, 1.
    At(2, 1);
    Engine::LogCapture log;
    EXPECT_EQ(league.GetGlobalStageId(), 1);
    EXPECT_EQ(league.GetNextLeagueGUID(), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[LeagueModel] the trophy road has no leagues"));
}

TEST_F(DataGuardsTest, ALeagueWithoutStagesHasNoStageRange) {
    TrophyRoad({{"empty", {}}});
    At(0, 0);
    Engine::LogCapture log;
    EXPECT_EQ(league.GetStageRange(), std::make_pair(0, 0));
    EXPECT_EQ(league.GetGlobalStageId(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[LeagueModel] league \"empty\" has no stages"));
}

TEST_F(DataGuardsTest, WithoutACommonQuestRecordNoRetakeIsAffordable) {
    Engine::LogCapture log;
    // The largest integer stands in for the missing price; a fallback of zero would make retakes
    // free.
    EXPECT_EQ(Models::DailyQuestModel::RetakePrice(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[DailyQuest] there is no common quest data"));
}

} // namespace
} // namespace VT::ProfileTest
