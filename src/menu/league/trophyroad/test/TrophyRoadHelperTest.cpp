/*
 * Runs the trophy road model on the shared test road, with no window, and checks the items it lays
 * out, the state of their rewards, the player's place among them and the events it raises. A test
 * sets what must be in place for the first build, calls Build, and may then move the profile or
 * the service double and read the items or the recorded events. Rewards are unlocked by the trophy
 * road rating and acquired by the season's last claimed rating, so those two numbers decide the
 * expected states. Tests that depend on time run frames by hand.
 */
#include "menu/league/trophyroad/test/TrophyRoadTesting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace VT::MainMenu::Testing {
namespace {

using State = TrophyRoadRewardState;

struct TrophyRoadHelperTest : RoadFixture {
    std::vector<std::string> events;
    std::vector<DateTime> times;

    // Subscribes between the creation of the helper and its Construct call, so the events of the
    // very first build are recorded as well; tests read events.back() straight after Build because
    // of this.
    void Build(std::int32_t rating = 0, std::int32_t lastClaimed = 0) {
        BuildHelper(rating, lastClaimed, [this] {
            helper->OnItemsDataChangedEvent() += [this] { events.push_back("changed"); };
            helper->OnItemClaimedEvent() += [this] { events.push_back("claimed"); };
            helper->OnSeasonEndedTimeChangedEvent() += [this](const DateTime& time) { times.push_back(time); };
            helper->OnCurrentRewardChange() += [this](TrophyItem from, TrophyItem to) {
                // Either side may be null and is then written as none, so a move from item 1 to
                // item 2 reads "current 1 2".
                events.push_back("current " + (from ? std::to_string(from->GetIndex()) : std::string("none")) + " " +
                                 (to ? std::to_string(to->GetIndex()) : std::string("none")));
            };
        });
    }
    std::vector<State> States() const {
        std::vector<State> states;
        for (const TrophyItem& item : helper->Data()) {
            states.push_back(item->GetRewardState());
        }
        return states;
    }
};

TEST_F(TrophyRoadHelperTest, TheRoadLaysOutLeaguesTheirGameModesAndRewardsInBands) {
    Build();
    // kind, X1, X2, position, big place, carries a reward
    const std::vector<std::tuple<char, int, int, int, bool, bool>> expected = {
        {'L', 0, 34, 10, true, true},         {'L', 88, 124, 100, true, false},
        {'R', 125, 174, 150, true, false},    {'L', 275, 312, 300, true, true},
        {'M', 313, 325, 300, true, false},    {'R', 325, 374, 350, false, false},
        {'L', 2950, 3000, 3000, true, false}, {'M', 3001, 3025, 3000, true, false},
        {'R', 3050, 3149, 3100, false, false}};
    const TrophyItems& items = helper->Data();
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [kind, x1, x2, position, big, carries] = expected[i];
        const ITrophyRoadItemData& item = *items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.GetIndex(), static_cast<int>(i));
        EXPECT_EQ(item.GetIsLeagueItem(), kind == 'L');
        EXPECT_EQ(item.GetIsGameModeItem(), kind == 'M');
        EXPECT_EQ(item.GetIsRewardItem(), kind == 'R');
        EXPECT_EQ(item.GetX1(), x1);
        EXPECT_EQ(item.GetX2(), x2);
        EXPECT_EQ(item.GetItemPosition(), position);
        EXPECT_EQ(item.GetIsBigPlace(), big);
        EXPECT_EQ(item.GetIsLeagueItemWithReward(), carries);
        EXPECT_EQ(item.GetIsTutorialItem(), i == 0);
        EXPECT_EQ(item.GetIsFirstItem(), i == 1);
        EXPECT_EQ(item.GetIsLastItem(), i == items.size() - 1);
        EXPECT_EQ(item.GetTutorialItemIsFull(), i < 2) << "the first two are drawn complete outside the tutorial";
    }
    EXPECT_EQ(items[3]->GetRewardData()->GetAmount(), 7) << "the league item carries the reward at its position";
    EXPECT_NE(items[4]->GetGameModeData(), nullptr);
}

TEST_F(TrophyRoadHelperTest, ReachedRewardsBecomeClaimableOneAtATimeInRoadOrder) {
    // A road rating of 360 unlocks the rewards at 150, 300 and 350, and a last claimed rating of 0
    // acquires none. The lowest of the three, item 2, is the one ready, and the other two, items 3
    // and 5, wait as Unlocked.
    Build(360);
    EXPECT_EQ(States(),
              (std::vector<State>{State::Locked, State::Locked, State::ReadyToAcquire, State::Unlocked, State::Locked,
                                  State::Unlocked, State::Locked, State::Locked, State::Locked}))
        << "the tutorial league's reward is in neither list and stays locked";
    EXPECT_EQ(helper->GetUnlockedTrophiesCount(), 3);
    EXPECT_EQ(helper->GetReadyToAcquireItemData()->GetIndex(), 2);
    EXPECT_EQ(helper->GetFirstLockedItemData()->GetIndex(), 0);
    EXPECT_EQ(events.back(), "current 1 2") << "the reward with the item before it";

    // A failed claim changes nothing and only reports.
    service.Succeed = false;
    std::vector<bool> results;
    events.clear();
    helper->AcquireTrophy(helper->GetItemDataByIndex(2), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(helper->GetItemDataByIndex(2)->GetRewardState(), State::ReadyToAcquire);

    // A claim asks for the item's position, then the pass runs, then the claim is announced.
    service.Succeed = true;
    helper->AcquireTrophy(helper->GetItemDataByIndex(2), [&](bool ok) {
        results.push_back(ok);
        events.push_back("result");
    });
    // The double notes the rating before it decides the outcome, so the failed claim at 150 is
    // listed beside the successful one.
    EXPECT_EQ(service.ClaimedRatings, (std::vector<std::int32_t>{150, 150}));
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "current 2 3", "claimed", "result"}));
    EXPECT_EQ(States()[2], State::Acquired);
    EXPECT_EQ(States()[3], State::ReadyToAcquire) << "the next reached reward";
    EXPECT_EQ(States()[5], State::Unlocked);

    // Claiming at 350 makes every reward up to it acquired at the next pass, the league's at 300 too.
    helper->AcquireTrophy(helper->GetItemDataByIndex(5), nullptr);
    EXPECT_EQ(States()[3], State::Acquired);
    EXPECT_EQ(States()[5], State::Acquired);
    EXPECT_EQ(helper->GetReadyToAcquireItemData(), nullptr);
    EXPECT_EQ(events.back(), "claimed");
}

TEST_F(TrophyRoadHelperTest, RatingChangesRerunThePassAndNoRewardLeftReportsNone) {
    // Without the tutorial league's reward, which stays locked for ever.
    road.Data->LeagueRewards->erase(road.Data->LeagueRewards->begin());
    // The entry just erased is the first one TestRoad adds, the tutorial league's. It has to go
    // before Build, which lays the road out from this same data object.
    Build(0);
    EXPECT_EQ(events.back(), "current 1 2") << "nothing reached: the first locked reward";
    events.clear();
    profile.Rate(3200);
    EXPECT_EQ(events.front(), "changed");
    EXPECT_EQ(helper->GetReadyToAcquireItemData()->GetIndex(), 2);
    // 3100 is the position of the last reward, so the double now reports each reward in its list
    // as acquired. The value is written into the season model and not set through the Season
    // property, so the pass is asked for by hand.
    profile.Season.Value()->LastAcquiredRewardRating = 3100;
    helper->UpdateItemsData();
    EXPECT_EQ(events.back(), "current none none");
}

TEST_F(TrophyRoadHelperTest, ThePlayerStandsOnTheItemWhoseBandHoldsTheRating) {
    Build();
    // 124 is the Adept league's X2 and the next item starts at 125: it belongs to the league; 325 is both
    // the game mode's X2 and the card's X1: the card holds it.
    for (auto [rating, index] : {std::pair{5, -1}, std::pair{88, 1}, std::pair{124, 1}, std::pair{125, 2},
                                 std::pair{174, 2}, std::pair{200, -1}, std::pair{312, 3}, std::pair{313, 4},
                                 std::pair{325, 5}, std::pair{3149, 8}, std::pair{99999, 8}}) {
        // Only the real rating moves here while the trophy road rating stays 0, so placement must
        // follow the real one. 5 lies in the tutorial league's band 0 to 34 and still expects no
        // item, 200 falls in the gap between 174 and 275, and 99999, past the last band, expects
        // the last item.
        profile.Real.Value(rating);
        TrophyItem placed = helper->GetPlayerPlacedItemData();
        EXPECT_EQ(placed ? placed->GetIndex() : -1, index) << rating;
    }
}

TEST_F(TrophyRoadHelperTest, TheHardTutorialLeavesTheFirstItemsAsTheyAre) {
    profile.HardTutorial = true;
    Build();
    EXPECT_FALSE(helper->Data()[0]->GetTutorialItemIsFull());
    EXPECT_FALSE(helper->Data()[1]->GetTutorialItemIsFull());
}

TEST_F(TrophyRoadHelperTest, TheSeasonEndTimeArrivesAtOnceAndAMinuteAfterASeasonEnds) {
    FakeClock clock;
    service.SeasonEnd = clock.now.AddSeconds(3600);
    Build();
    int ended = 0;
    helper->OnSeasonEndedEvent() += [&](const RescaleMessageModel&) { ++ended; };
    runtime.RunFrames(3, 0.02);
    ASSERT_EQ(times.size(), 1U);
    EXPECT_EQ(times[0], *service.SeasonEnd);

    service.Ended.Invoke(RescaleMessageModel{});
    EXPECT_EQ(ended, 1);
    // 59 * 50 frames of 0.02 s make 59 s, one short of the delay; the 60 frames after them add 1.2
    // s and carry the total to 60.2 s.
    runtime.RunFrames(59 * 50, 0.02);
    EXPECT_EQ(times.size(), 1U) << "not before a minute";
    runtime.RunFrames(60, 0.02);
    EXPECT_EQ(times.size(), 2U);

    // A failed query reports nothing.
    service.SeasonEnd.reset();
    service.Started.Invoke();
    runtime.RunFrames(3, 0.02);
    EXPECT_EQ(times.size(), 2U);
    // One query at the start, one a minute after the season's end and one for the new season; the
    // last failed but was still sent.
    EXPECT_EQ(service.EventQueries, 3);
}

TEST_F(TrophyRoadHelperTest, TheAcquireRatingWatcherIsSilentOnItsFirstValue) {
    Build();
    std::vector<std::pair<int, int>> changes;
    watcher->OnChanged += [&](std::int32_t from, std::int32_t to) { changes.emplace_back(from, to); };
    profile.Season.Value()->LastAcquiredRewardRating = 100;
    // The watcher was built with 0 claimed, but the value moved to 100 before a frame ran, and no
    // change from 0 to 100 is expected. Only the later step, 100 to 150, is reported.
    runtime.RunFrames(2, 0.02);
    EXPECT_TRUE(changes.empty()) << "the first value seen is the one at start";
    profile.Season.Value()->LastAcquiredRewardRating = 150;
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{100, 150}}));
}

} // namespace
} // namespace VT::MainMenu::Testing
