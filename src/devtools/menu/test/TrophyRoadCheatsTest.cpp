// The trophy-road controls of a developer menu against a signed-in profile, with the profile's operations
// recorded and completed at once, an inbox of their own and a road model of fixed items.

#include "devtools/menu/TrophyRoadCheats.h"

#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/ProfileData.h"
#include "devtools/menu/test/MenuCheatsTesting.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/services/InboxService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::DevTools {
namespace {

using MainMenu::TrophyRoadRewardState;

// A road of fixed items that counts its refreshes.
struct FixedRoad final : MainMenu::ITrophyRoadHelper {
    // Both Data and GetTrophies return this list, so a test sets the whole road by filling it.
    MainMenu::TrophyItems items;
    int refreshes = 0;
    // The interface returns its events by reference, so they have to be members that live as long
    // as the road.
    RewardChange rewardChange;
    Engine::Event<void()> changed;
    Engine::Event<void()> claimed;
    Engine::Event<void(const DateTime&)> endTime;
    Engine::Event<void(const MainMenu::RescaleMessageModel&)> ended;

    RewardChange& OnCurrentRewardChange() override { return rewardChange; }
    Engine::Event<void()>& OnItemsDataChangedEvent() override { return changed; }
    Engine::Event<void()>& OnItemClaimedEvent() override { return claimed; }
    Engine::Event<void(const DateTime&)>& OnSeasonEndedTimeChangedEvent() override { return endTime; }
    Engine::Event<void(const MainMenu::RescaleMessageModel&)>& OnSeasonEndedEvent() override { return ended; }
    const MainMenu::TrophyItems& Data() const override { return items; }
    void Data(MainMenu::TrophyItems value) override { items = std::move(value); }
    // This and the lookups after it answer null or 0 whatever the list holds, so a caller learns
    // about the fixed road through the list alone.
    MainMenu::TrophyItem GetItemDataByIndex(std::int32_t) override { return nullptr; }
    MainMenu::TrophyItem GetFirstLockedItemData() override { return nullptr; }
    MainMenu::TrophyItem GetReadyToAcquireItemData() override { return nullptr; }
    MainMenu::TrophyItem GetPlayerPlacedItemData() override { return nullptr; }
    MainMenu::TrophyItem GetPlayerLeagueItemData() override { return nullptr; }
    const MainMenu::TrophyItems& GetTrophies() const override { return items; }
    std::int32_t GetCurrentRating() override { return 0; }
    std::int32_t GetLastAcquiredRating() override { return 0; }
    std::int32_t GetUnlockedTrophiesCount() override { return 0; }
    void UpdateItemsData() override { ++refreshes; }
    // Ignores the request and does not call the callback, so code waiting for it would not
    // continue.
    void AcquireTrophy(const MainMenu::TrophyItem&, std::function<void(bool)>) override {}
    void CheckRatingRescales() override {}
};

// Sets just the position and the state, the two values the claim test varies; everything else
// keeps its default.
MainMenu::TrophyItem Item(std::int32_t position, TrophyRoadRewardState state) {
    auto item = std::make_shared<DataContainers::TrophyRoad::TrophyRoadItemData>();
    item->ItemPosition = position;
    item->RewardState = state;
    return item;
}

// A base and not a member of the fixture: listed before ManualRuntime, it is built earlier and
// destroyed later, so the road outlives the runtime that the cheats object runs in.
struct RoadSeen : MenuTesting::SignedInMenu {
    FixedRoad road;
};

struct TrophyRoadCheatsTest : ::testing::Test, RoadSeen, Testing::ManualRuntime {
    TrophyRoadCheats* cheats = nullptr;

    TrophyRoadCheatsTest() {
        // Installed before signing in and before the cheats exist, so no operation of theirs can
        // go to another queue.
        Requests::ProfileOperationQueue::Install(queue);
        SignIn(1200);
        Engine::GameObject& object = Engine::GameObject::Create("TrophyRoadCheats");
        cheats = object.AddComponent<TrophyRoadCheats>();
        cheats->Inbox = &inbox;
        // The component keeps plain addresses of the fixture's road and inbox and owns neither.
        cheats->_trophyRoadHelper = &road;
        // The rating field shares the cheats' object, while the other three get objects of their
        // own.
        cheats->_ratingField = object.AddComponent<Engine::InputField>();
        cheats->_rescaledRatingField = Engine::GameObject::Create("b").AddComponent<Engine::InputField>();
        cheats->_rankField = Engine::GameObject::Create("c").AddComponent<Engine::InputField>();
        cheats->_eventIdField = Engine::GameObject::Create("d").AddComponent<Engine::InputField>();
    }
    ~TrophyRoadCheatsTest() override { Requests::ProfileOperationQueue::Uninstall(queue); }

    // Fills all four fields in the order old rating, rescaled rating, rank, event id, so nothing
    // typed earlier remains.
    void Type(const char* rating, const char* rescaled, const char* rank, const char* eventId) {
        cheats->_ratingField->setText(rating);
        cheats->_rescaledRatingField->setText(rescaled);
        cheats->_rankField->setText(rank);
        cheats->_eventIdField->setText(eventId);
    }
};

TEST_F(TrophyRoadCheatsTest, BothButtonsMoveTheRatingToTheTypedValueAndPlayTheSeasonResult) {
    // Both buttons must do the same, so one body checks them. The second press starts from 1200
    // again, as the first one's operation was only recorded.
    for (auto press : {&TrophyRoadCheats::ShowSeasonResult, &TrophyRoadCheats::Push}) {
        queue.operations.clear();
        messages.clear();
        Type("1800", "1500", "3", "7");
        (cheats->*press)();
        Until(0.5);
        ASSERT_EQ(queue.operations.size(), 1U);
        auto* change = dynamic_cast<Requests::PlayerChangeRatingRequest*>(queue.operations[0].get());
        ASSERT_NE(change, nullptr);
        // 1500 - 1200 = 300; measured from the typed 1800 it would be -300.
        EXPECT_EQ(change->Delta, 300) << "measured from the real rating, not the typed old one";
        EXPECT_TRUE(change->ForceChangeTrophyRoadRating);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].RealRating, 1800);
        EXPECT_EQ(messages[0].RescaledRating, 1500);
        EXPECT_EQ(messages[0].EventId, 7);
        EXPECT_EQ(messages[0].Rank, 3);
    }
}

TEST_F(TrophyRoadCheatsTest, AnInputThatIsNotAnIntegerChangesNothing) {
    // Each row spoils one field, in turn with a letter, nothing, a fraction and trailing text, and
    // leaves the other three valid. One bad field has to stop both the rating change and the
    // message.
    const std::vector<std::vector<const char*>> cases = {
        {"x", "1500", "3", "7"}, {"1800", "", "3", "7"}, {"1800", "1500", "3.5", "7"}, {"1800", "1500", "3", "7a"}};
    for (const auto& typed : cases) {
        SCOPED_TRACE(std::string(typed[0]) + "/" + typed[1] + "/" + typed[2] + "/" + typed[3]);
        Type(typed[0], typed[1], typed[2], typed[3]);
        cheats->Push();
        // Waits as long as the successful case does, so a delayed message would be caught too.
        Until(0.5);
        EXPECT_TRUE(queue.operations.empty());
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TrophyRoadCheatsTest, ClaimAllTakesTheRoadUpToTheFurthestOpenRewardThenRefreshesTheRoad) {
    struct Case {
        std::vector<std::pair<std::int32_t, TrophyRoadRewardState>> items;
        // Without a value, neither an operation nor a refresh is expected.
        std::optional<std::int32_t> claimed;
    };
    // Unlocked and ReadyToAcquire count as open, Acquired and Locked do not. In the last row the
    // open positions are 40 and 20, so 40 is claimed although 90 is further: it has been acquired
    // already. The items are unsorted there, so taking the last open one would give 20.
    const std::vector<Case> cases = {
        {{{10, TrophyRoadRewardState::Acquired}, {20, TrophyRoadRewardState::Locked}}, std::nullopt},
        {{}, std::nullopt},
        {{{10, TrophyRoadRewardState::Unlocked}, {30, TrophyRoadRewardState::Locked}}, 10},
        {{{40, TrophyRoadRewardState::ReadyToAcquire},
          {20, TrophyRoadRewardState::Unlocked},
          {90, TrophyRoadRewardState::Acquired}},
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed.value_or(-1));
        queue.operations.clear();
        road.refreshes = 0;
        road.items.clear();
        for (const auto& [position, state] : c.items) {
            road.items.push_back(Item(position, state));
        }
        // Checked without Until: the operation is queued and, as it completes at once, the road is
        // refreshed before the call returns.
        cheats->ClaimAllRewards();
        if (!c.claimed) {
            EXPECT_TRUE(queue.operations.empty());
            EXPECT_EQ(road.refreshes, 0);
            continue;
        }
        ASSERT_EQ(queue.operations.size(), 1U);
        auto* claim = dynamic_cast<Requests::ClaimAllRewardsCheat*>(queue.operations[0].get());
        ASSERT_NE(claim, nullptr);
        EXPECT_EQ(claim->SeasonRewardRating, *c.claimed);
        EXPECT_EQ(road.refreshes, 1);
    }
}

// Calls the operation directly on a bare record, without the queue, so only its own effect on the
// seasons is seen.
TEST_F(TrophyRoadCheatsTest, TheClaimMarksOnlyTheCurrentSeasonAndReportsEvenAFailure) {
    DataContainers::ProfileData record;
    record.CurrentSeasonId = "s2";
    for (const char* id : {"s1", "s2", "s3"}) {
        DataContainers::SeasonData season;
        season.Id = id;
        // The same starting value for all three, so the one season that changes to 40 stands out.
        season.LastAcquiredRewardRating = 5;
        record.SeasonsHistory.push_back(season);
    }
    Requests::ClaimAllRewardsCheat claim;
    claim.SeasonRewardRating = 40;
    bool done = false;
    // The callback, not the return value, tells that the update is finished; the empty result is
    // checked along with it.
    EXPECT_FALSE(claim.UpdateProfile(record, [&done] { done = true; }).has_value());
    EXPECT_TRUE(done);
    EXPECT_EQ(record.SeasonsHistory[0].LastAcquiredRewardRating, 5);
    EXPECT_EQ(record.SeasonsHistory[1].LastAcquiredRewardRating, 40);
    EXPECT_EQ(record.SeasonsHistory[2].LastAcquiredRewardRating, 5);
    EXPECT_FALSE(claim.Fields().has_value()) << "saves the whole profile";

    // An id that matches no season: no rating may change, yet the callback still has to run, or
    // whoever waits for it would be stuck.
    record.CurrentSeasonId = "none";
    // A copy taken before the second update, to compare the ratings with afterwards.
    const DataContainers::ProfileData before = record;
    done = false;
    claim.UpdateProfile(record, [&done] { done = true; });
    EXPECT_TRUE(done);
    for (std::size_t i = 0; i < record.SeasonsHistory.size(); ++i) {
        EXPECT_EQ(record.SeasonsHistory[i].LastAcquiredRewardRating, before.SeasonsHistory[i].LastAcquiredRewardRating);
    }

    int reported = 0;
    claim.OnComplete = [&reported] { ++reported; };
    // One failure and one success both reach OnComplete, which gives 2; it takes no argument, so a
    // listener cannot tell them apart.
    claim.OnOperationComplete(false);
    claim.OnOperationComplete(true);
    EXPECT_EQ(reported, 2);
}

} // namespace
} // namespace VT::DevTools
