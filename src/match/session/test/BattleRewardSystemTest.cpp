// The reward a client works out for its own avatar at the game-over, and the victory count of the rate prompt.
#include "match/session/BattleRewardSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "match/session/GameSession.h"
#include "match/session/test/ScoresTestSupport.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::MatchTest {
namespace {

// Mode, Place and WinCount are set up before the reward is taken; MyPlace and Counted are what
// must come out, and Why labels a failed check.
struct RewardCase {
    std::int32_t Mode;
    std::int32_t Place;
    std::int32_t WinCount;
    std::int32_t MyPlace;
    bool Counted;
    const char* Why;
};

TEST_F(ScoresMatch, TheRewardsPlaceAndTheVictoryCountFollowTheMode) {
    Start(0, 2);
    Engine::Testing::Peer& client = ClientOf(0);
    const RewardCase cases[] = {
        {0, 2, 0, 2, true, "a free-for-all third place is a victory"},
        {0, 3, 0, 3, false, "fourth is not"},
        {7, 1, 0, 1, false, "a duel second place is no victory"},
        {7, 0, 0, 0, true, "a duel win is"},
        {1, 0, 0, 5, false, "a team battle keeps 5: never a victory"},
        {2, 0, 0, 5, false, "the local tutorial counts nothing"},
        {0, 0, 10, 0, false, "the count is at the window's MatchesCount"},
    };
    for (const RewardCase& c : cases) {
        // The queue outlives a case, so it is emptied here; otherwise a counted win would still
        // show up in the next case's size.
        queue.Executed.clear();
        client.Run([&] {
            if (BattleRewardSystem* old = BattleRewardSystem::Instance()) {
                // Removed at once rather than at the end of the frame, so that Instance() below
                // can only mean the component created for this case.
                Engine::Object::DestroyImmediate(&old->gameObject());
            }
            DataContainers::ProfileData data;
            data.Tutorial_Big_State = 5;
            data.WinCount = c.WinCount;
            // The profile, the mode and the place are all in place before TakeReward runs, since
            // the outcome depends on them.
            Profile::Instance()->CurrentProfile()->UpdateFrom(data);
            GameSession::Instance()->LocalGameModeType = c.Mode;
            Player::My()->Place = c.Place;
            Engine::GameObject::Create("Rewards").AddComponent<BattleRewardSystem>()->TakeReward(Player::My());
        });
        harness->Step(2);
        client.Run([&] {
            BattleRewardSystem& rewards = *BattleRewardSystem::Instance();
            EXPECT_TRUE(rewards.RewardTaken()) << c.Why;
            EXPECT_EQ(rewards.MyPlace, c.MyPlace) << c.Why;
        });
        // A counted victory leaves exactly one executed entry. Mode 0 with place 2 and no wins
        // gives 1; mode 0 with place 0 but 10 wins gives 0.
        EXPECT_EQ(queue.Executed.size(), c.Counted ? 1U : 0U) << c.Why;
    }
}

TEST_F(ScoresMatch, AFirstWinOfTheDayEarnsTheLeaguesGoldDoubled) {
    Start(0, 2);
    ClientOf(0).Run([&] {
        Player::My()->Place = 0;
        BattleRewardSystem::Instance()->TakeReward(Player::My());
    });
    harness->Step(2);
    ClientOf(0).Run([&] {
        const BattleRewardSystem& rewards = *BattleRewardSystem::Instance();
        // The doubling shows as two equal parts, 10 earned and 10 as bonus, not as a single 20.
        EXPECT_EQ(rewards.MyCoinsDelta, 10);
        EXPECT_EQ(rewards.MyBonusCoinsDelta, 10);
        EXPECT_EQ(rewards.DoublersLeft, 2);
        EXPECT_FALSE(Player::My()->DailyGoldLimitExceeded);
    });
}

} // namespace
} // namespace VT::MatchTest
