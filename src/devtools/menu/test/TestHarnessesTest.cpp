// The rescale simulator of a developer menu against a signed-in profile, with the profile's operations
// recorded and completed at once and an inbox of its own.

#include "devtools/menu/TestHarnesses.h"

#include "devtools/match/Cheats.h"
#include "devtools/menu/test/MenuCheatsTesting.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "menu/services/InboxService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT::DevTools {
namespace {

// Runs the rescale simulator and the team battle loop and checks the operations, messages and
// timed sends they produce. The fixture installs its recording queue before each test and removes
// it afterwards; SignIn sets the real rating the simulator measures from, and Until moves the
// simulated time on.
struct TestHarnessesTest : ::testing::Test, MenuTesting::SignedInMenu, Testing::ManualRuntime {
    TestHarnessesTest() { Requests::ProfileOperationQueue::Install(queue); }
    ~TestHarnessesTest() override { Requests::ProfileOperationQueue::Uninstall(queue); }
};

TEST_F(TestHarnessesTest, ARescaleMovesTheRatingToTheRescaledValueThenRaisesTheMessage) {
    SignIn(1200);
    // The delta is the rescaled rating minus the signed-in 1200, so 900 gives -300. OldRating,
    // 1800, plays no part in it. Each row starts from 1200 again, because the operations are
    // recorded and not applied to the profile.
    for (const auto& [rescaled, delta] : std::vector<std::pair<int, int>>{{1200, 0}, {1500, 300}, {900, -300}}) {
        SCOPED_TRACE(rescaled);
        // Emptied per row, as the size checks below count one operation and one message for each
        // push.
        queue.operations.clear();
        messages.clear();
        auto* simulator = Engine::GameObject::Create("Simulator").AddComponent<RescaleMessageSimulator>();
        simulator->Inbox = &inbox;
        simulator->EventId = 7;
        simulator->OldRating = 1800;
        simulator->RescaledRating = rescaled;
        simulator->Rank = 3;
        simulator->Push();
        Until(0.5);
        ASSERT_EQ(queue.operations.size(), 1U);
        auto* change = dynamic_cast<Requests::PlayerChangeRatingRequest*>(queue.operations[0].get());
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->Delta, delta);
        EXPECT_TRUE(change->ForceChangeTrophyRoadRating);
        ASSERT_EQ(messages.size(), 1U) << "raised even for a change of 0";
        EXPECT_EQ(messages[0].RealRating, 1800);
        EXPECT_EQ(messages[0].RescaledRating, rescaled);
        EXPECT_EQ(messages[0].EventId, 7);
        EXPECT_EQ(messages[0].Rank, 3);
    }
}

TEST_F(TestHarnessesTest, TheTeamBattleLoopRunsOnlyWhileItsSwitchIsOnAndRepeatsEveryThirtyEightSeconds) {
    std::vector<std::pair<double, bool>> sent;
    auto* loop = Engine::GameObject::Create("Menu").AddComponent<TeamBattlesTest>();
    // Notes the simulated time of each send and ignores the second argument.
    loop->SendReadiness = [this, &sent](bool ready, std::int32_t) { sent.emplace_back(now, ready); };
    Until(40.0);
    EXPECT_TRUE(sent.empty()) << "nothing while the switch is off";
    EXPECT_FALSE(loop->Started());
    Cheats::Test3v3Battles() = true;
    const double start = now;
    Until(start + 40.0);
    // The switch is shared static state, so it goes off before the first ASSERT, which could
    // otherwise leave the test with it still on.
    Cheats::Test3v3Battles() = false;
    ASSERT_EQ(sent.size(), 3U);
    // Not ready at 0, ready at 6, and the next round's first send at 38. That round's ready would
    // come at 44, outside the 40 seconds watched, hence three sends.
    const std::vector<std::pair<double, bool>> expected = {{0.0, false}, {6.0, true}, {38.0, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(sent[i].first - start, expected[i].first, 0.1) << i;
        EXPECT_EQ(sent[i].second, expected[i].second) << i;
    }
}

} // namespace
} // namespace VT::DevTools
