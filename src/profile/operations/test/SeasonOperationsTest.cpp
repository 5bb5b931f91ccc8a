/*
 * Runs the season, league, win count, experience and avatar operations against a record and checks
 * what they leave in it. Season operations ask an event source and wait for its answer, so the
 * fixture registers a fake source that queues the requests, and RunAnswered alternates between
 * answering them and running a frame. Operations that need no event go through engine.Run instead.
 * Several tests run a series of operations on one record, so their cases build on each other and
 * their order matters.
 */
#include "profile/operations/SeasonOperations.h"

#include "profile/operations/ProgressionOperations.h"

#include "profile/model/ServerEventModel.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;

// Answers every request with the payload given (no success when there is none), one frame later.
struct FakeSeasonEvents : ISeasonEventSource {
    // Read when the answers are sent, not when the request arrives, so a test sets it before
    // RunAnswered.
    std::optional<std::map<std::string, std::string>> payload;
    // Both kinds of request are logged here, by date as inner time text and by id as "event 9", so
    // a test can tell which way the operation asked.
    std::vector<std::string> asked;
    std::vector<Answer> pending;

    // The source is registered as a bare pointer, so the destructor has to take it out again
    // before the object is gone.
    FakeSeasonEvents() { SeasonEvents::Set(this); }
    ~FakeSeasonEvents() override { SeasonEvents::Set(nullptr); }
    void GetEvent(const DateTime& date, Answer answer) override {
        asked.push_back(TimeUtils::UtcToInnerTime(date));
        pending.push_back(std::move(answer));
    }
    void GetEvent(std::int32_t eventId, Answer answer) override {
        asked.push_back("event " + std::to_string(eventId));
        pending.push_back(std::move(answer));
    }
    // Answers what has been asked so far and empties the queue, so that no request is answered
    // twice.
    void Flush() {
        for (auto& answer : pending) {
            if (payload) {
                auto event = std::make_shared<ServerEventModel>();
                event->Payload = payload;
                answer(true, event);
            } else {
                answer(false, nullptr);
            }
        }
        pending.clear();
    }
};

struct SeasonOperationsTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    FakeSeasonEvents events;
    ProfileData record;

    // The league road has to be in place before a test runs, since the league and stage of a
    // record are worked out from its rating.
    SeasonOperationsTest() {
        ThreeLeagues();
        PlayerApplication(1);
    }
    // For operations that return a task: one that returns nullopt never sets ended and fails the
    // check below. The result is true only if the operation called its completion callback before
    // the task ended.
    bool RunAnswered(AUpdateProfileOperation& operation) {
        // The flags are shared because the callback and the wrapped task may still hold them when
        // this function returns, as after a task that has not ended in five rounds.
        auto completed = std::make_shared<bool>(false);
        auto ended = std::make_shared<bool>(false);
        auto sequence = operation.UpdateProfile(record, [completed, ended] {
            if (!*ended) {
                *completed = true;
            }
        });
        if (sequence) {
            engine.runtime.Tasks().Start(Requests::Testing::OperationRuntime::Wrap(std::move(*sequence), ended));
            for (int i = 0; i < 5 && !*ended; ++i) {
                // Answering comes before the frame, so that the frame can resume the task with the
                // answer. Five rounds keep a task that never ends from hanging the test.
                events.Flush();
                engine.runtime.RunFrame();
            }
        }
        EXPECT_TRUE(*ended);
        return *completed;
    }
};

TEST_F(SeasonOperationsTest, ExperienceLevelsUpThroughTheTable) {
    // Going from level n to n + 1 costs entry n + 1. Level 3 with 80 + 200 = 280 pays 100 for
    // level 4 and 150 for level 5, which leaves 30; level 1 with 5 + 3 = 8 does not reach the 20
    // it needs.
    Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
          "\"LevelupExperience\": [0, 10, 20, 50, 100, 150]");
    struct Case {
        int level, experience, added, levelAfter, experienceAfter;
    };
    const Case cases[] = {
        {3, 80, 200, 5, 30},  // 280 - 100 - 150
        {5, 7, 500, 5, 7},    // the last level drops the experience
        {4, 0, 1000, 5, 850}, // reaching the last level keeps the remainder
        {1, 5, 3, 1, 8},
    };
    for (const Case& test : cases) {
        record.Level = test.level;
        record.Experience = test.experience;
        PlayerAddExperienceRequest add;
        add.PlayerLevel = test.level;
        add.AddedExperience = test.added;
        EXPECT_TRUE(engine.Run(add, record));
        EXPECT_EQ(record.Level, test.levelAfter) << test.level << " + " << test.added;
        EXPECT_EQ(record.Experience, test.experienceAfter) << test.level << " + " << test.added;
    }
}

TEST_F(SeasonOperationsTest, TheSeasonUpdateClosesTheSeasonAndOpensTheNextWithTheRescaleCapped) {
    events.payload = std::map<std::string, std::string>{{"seasonId", "s2"}, {"nextSeasonId", "s3"}};
    // The league comes from this rating, not from RewardRating: 450 gives league 1, stage 1, while
    // the 700 below only closes the old season.
    record.RealRating = 450; // bronze, stage 1
    PlayerUpdateSeasonsRequest update;
    update.RewardRating = 700;
    ASSERT_TRUE(RunAnswered(update));
    ASSERT_EQ(record.SeasonsHistory.size(), 2U);
    // With an empty history the closed season is entered as "01", not under the payload's
    // seasonId.
    EXPECT_EQ(record.SeasonsHistory[0].Id, "01");
    EXPECT_EQ(record.SeasonsHistory[0].RatingAtEndOfSeason, 700);
    EXPECT_EQ(record.SeasonsHistory[1].Id, "s3");
    EXPECT_EQ(record.CurrentSeasonId, "s3");
    EXPECT_EQ(record.LeagueData->Number, 1);
    EXPECT_EQ(record.LeagueData->StageId, 1);
    EXPECT_EQ(events.asked, (std::vector<std::string>{TimeUtils::UtcToInnerTime(serverClock.now)}));

    record.SeasonsHistory[1].LastAcquiredRewardRating = 3500;
    events.payload = std::map<std::string, std::string>{{"nextSeasonId", "s4"}};
    // With a rescale message the event is asked for by the message's id, 9, instead of by date.
    // Its 4100 takes precedence over the RewardRating of 700 still set on the request, and its
    // 4000 becomes the trophy road rating.
    update.RescaleModel = RescaleMessageModel{9, 4100, 4000, 1};
    ASSERT_TRUE(RunAnswered(update));
    EXPECT_EQ(events.asked.back(), "event 9");
    EXPECT_EQ(record.SeasonsHistory[1].RatingAtEndOfSeason, 4100) << "the message's rating closes it";
    // The reward mark moves on to the new season but is capped, so the 3500 set above arrives as
    // 3300.
    EXPECT_EQ(record.SeasonsHistory[2].LastAcquiredRewardRating, 3300);
    EXPECT_EQ(record.TrophyRoadRating, 4000);

    // An unsuccessful answer differs from a payload that lacks nextSeasonId: the first counts as
    // done with nothing added to the history, the second fails the operation.
    events.payload.reset();
    const auto before = record.SeasonsHistory.size();
    EXPECT_TRUE(RunAnswered(update)) << "no event: success, the league untouched";
    EXPECT_EQ(record.SeasonsHistory.size(), before);

    events.payload = std::map<std::string, std::string>{{"other", "x"}};
    EXPECT_FALSE(RunAnswered(update)) << "a payload without the next season fails";
}

TEST_F(SeasonOperationsTest, TheLeagueMaximaOnlyGrow) {
    record.LeagueData.emplace();
    record.LeagueData->MaxLeagueNumber = 2;
    record.LeagueData->MaxLeagueStageId = 3;
    record.MaxAchievedLeagueId = 2;
    struct Case {
        int league, stage, maxLeague, maxStage;
    };
    // The record is not reset between cases. League is compared before stage: 2/1 and 1/2 leave
    // the maximum at 2/3, 2/4 raises the stage, and 3/0 takes over both values although its stage
    // is lower.
    const Case cases[] = {{2, 1, 2, 3}, {1, 2, 2, 3}, {2, 4, 2, 4}, {3, 0, 3, 0}};
    for (const Case& test : cases) {
        PlayerApplyLeagueRequest apply;
        apply.NewLeague.Id = test.league;
        apply.NewLeague.StageId = test.stage;
        ASSERT_TRUE(engine.Run(apply, record));
        EXPECT_EQ(record.LeagueData->Number, test.league);
        EXPECT_EQ(record.LeagueData->StageId, test.stage);
        EXPECT_EQ(record.LeagueData->MaxLeagueNumber, test.maxLeague) << test.league << "/" << test.stage;
        EXPECT_EQ(record.LeagueData->MaxLeagueStageId, test.maxStage) << test.league << "/" << test.stage;
        EXPECT_EQ(record.MaxAchievedLeagueId, std::max(2, test.maxLeague));
    }
}

TEST_F(SeasonOperationsTest, TodaysWinsRestartOnANewCalendarDay) {
    const DateTime morning(2024, 6, 1, 0, 30, 0, 0, DateTimeKind::Utc);
    struct Win {
        DateTime at;
        int gold, wins, coins;
    };
    // The third win comes only an hour after the second, at 00:30 after 23:30, yet it restarts
    // both counts: the date decides, not the time passed. The coins go 10, then 10 + 15 = 25, then
    // 7.
    const Win wins[] = {{morning, 10, 1, 10}, {morning.AddHours(23), 15, 2, 25}, {morning.AddHours(24), 7, 1, 7}};
    for (const Win& win : wins) {
        PlayerUpdateTodayWinCount count;
        count.Gold = win.gold;
        count.CurrentDateTime = win.at;
        ASSERT_TRUE(engine.Run(count, record));
        EXPECT_EQ(record.TodayWinCount, win.wins);
        EXPECT_EQ(record.TodayWinCoinCount, win.coins);
        EXPECT_EQ(record.LastBattleDataTime, TimeUtils::UtcToInnerTime(win.at));
    }
}

TEST_F(SeasonOperationsTest, TheLeagueIsRepairedOnlyWhenItDoesNotFitTheRating) {
    record.RealRating = 450;
    record.LeagueData.emplace();
    record.LeagueData->Number = 1;
    record.LeagueData->StageId = 1;
    PlayerUpdateLeagueData repair;
    // Rating 450 belongs to league 1, stage 1, so the operation reports failure rather than an
    // empty success.
    EXPECT_FALSE(engine.Run(repair, record)) << "nothing to repair";
    record.RealRating = 720;
    ASSERT_TRUE(engine.Run(repair, record));
    EXPECT_EQ(record.LeagueData->Number, 2);
    EXPECT_EQ(record.LeagueData->StageId, 1);
    EXPECT_EQ(record.MaxAchievedLeagueId, 2);
    EXPECT_TRUE(record.TeamBattleUnlocked);
}

// Nothing to ask is no answer: both season operations fail and leave the record for the queue to drop.
TEST_F(SeasonOperationsTest, WithoutAnEventSourceTheSeasonOperationsFail) {
    // Replaces the fixture's registration; the fake stays alive, so its empty log shows at the end
    // that nothing reached it.
    SeasonEvents::Set(nullptr);
    PlayerUpdateSeasonsRequest update;
    update.RewardRating = 700;
    EXPECT_FALSE(RunAnswered(update));
    update.RescaleModel = RescaleMessageModel{9, 4100, 4000, 1};
    EXPECT_FALSE(RunAnswered(update));
    PlayerUpdateCurrentSeasonRequest current;
    EXPECT_FALSE(RunAnswered(current));
    EXPECT_TRUE(events.asked.empty());
}

TEST_F(SeasonOperationsTest, TheCurrentSeasonAndAvatars) {
    events.payload = std::map<std::string, std::string>{{"seasonId", "s7"}};
    PlayerUpdateCurrentSeasonRequest current;
    ASSERT_TRUE(RunAnswered(current));
    // The second run gets the same season id and must not add it to the history again.
    ASSERT_TRUE(RunAnswered(current));
    EXPECT_EQ(record.CurrentSeasonId, "s7");
    EXPECT_EQ(record.SeasonsHistory.size(), 1U);

    PlayerAddAvatarRequest avatar;
    // An avatar request without an id fails, while one for an avatar already owned succeeds and
    // adds no duplicate.
    EXPECT_FALSE(engine.Run(avatar, record));
    avatar.AvatarId = "a1";
    EXPECT_TRUE(engine.Run(avatar, record));
    EXPECT_TRUE(engine.Run(avatar, record));
    EXPECT_EQ(record.OwnedAvatarsId, (std::vector<std::string>{"a1"}));

    record.AvatarId = 3;
    PlayerChangeAvatarRequest change;
    change.AvatarId = 5;
    int previous = -1;
    change.OnSuccess = [&previous](int id) { previous = id; };
    ASSERT_TRUE(engine.Run(change, record));
    // The test makes the completion call itself, as the queue would. OnSuccess receives the avatar
    // that was replaced, 3, so the operation has to remember it before it writes 5.
    change.OnOperationComplete(true);
    EXPECT_EQ(record.AvatarId, 5);
    EXPECT_EQ(previous, 3);

    record.TutorialFinishingDate = TimeUtils::UtcToInnerTime(serverClock.now);
    record.LastLrWindowShowDate = TimeUtils::UtcToInnerTime(serverClock.now.AddHours(3));
    CheatAddLoginRewardRequest cheat;
    // Both dates move back by one day: the finishing date from now to a day ago, the window date
    // from 3 hours ahead to 21 hours ago.
    ASSERT_TRUE(engine.Run(cheat, record));
    EXPECT_EQ(record.TutorialFinishingDate, TimeUtils::UtcToInnerTime(serverClock.now.AddDays(-1)));
    EXPECT_EQ(record.LastLrWindowShowDate, TimeUtils::UtcToInnerTime(serverClock.now.AddHours(3 - 24)));
}

} // namespace
} // namespace VT::ProfileTest
