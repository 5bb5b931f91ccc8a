/*
 * Runs the gift operations on an in-memory profile and checks the fields and the log lines they
 * leave behind. The fixture declares a small catalogue and a starting balance; a test fills in a
 * request's public fields, and operations.Run applies it to the record and tells whether it
 * succeeded. currencyLog shows what was logged on the way. The skin unlock, the weekly upgrade
 * step and the gift acceptance go through static hooks, so a test installs what it needs before
 * the call that uses it.
 */
#include "menu/services/GiftOperations.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "profile/operations/ProfileUpgrade.h"
#include "profile/operations/test/OperationTesting.h"
#include "profile/services/GiftAcceptance.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {
namespace {

using DataContainers::ProfileData;

// Members are built in this order and destroyed in reverse, so statics outlives the runtime, the
// clock and the log declared after it.
struct GiftOperationsTest : MetaTest::MetaFixture {
    Testing::StaticsReset statics;
    Testing::OperationRuntime operations;
    Testing::FakeServerClock serverClock;
    Testing::CurrencyLog currencyLog;
    ProfileData rod;

    GiftOperationsTest() {
        Card("card_a", 0);
        Asset("DataContainers/Server/Currencies/Gold", "VT.DataContainers.CurrencyServerData",
              R"("Id": "Gold", "PriceType": 1)");
        Asset("DataContainers/Server/Currencies/Gem", "VT.DataContainers.CurrencyServerData",
              R"("Id": "Gem", "PriceType": 0)");
        // Two assets are called Gold, a currency and this chest. Gifts name the chest by its Id,
        // 400005, so "Gold" in a gift list means the currency.
        Asset("DataContainers/Server/Chests/Gold", "VT.DataContainers.ChestServerData", R"("Id": "400005")");
        Asset("DataContainers/Server/Customization/Skins/Knight", "VT.DataContainers.Customization.SkinServerData",
              R"("Id": "skin_knight")");
        Avatars(2);
        Reload();
        // Both balances start above zero because the log lines include the balance before the add:
        // 40 Gold on 100 logs "add 40 100" and leaves 140.
        rod.Monet = 100;
        rod.Gems = 10;
    }
    // The hook is static and would outlive the fixture. The skin test relies on finding none
    // installed when it begins.
    ~GiftOperationsTest() override { GiftSteps::SetSkinUnlock(nullptr); }

    // The optional list gets a value even for no items, so an empty argument gives an empty list
    // and not an absent one.
    static DataContainers::FriendGiftBalanceData Gifts(std::vector<std::pair<std::string, int>> items) {
        DataContainers::FriendGiftBalanceData data;
        auto& gifts = data.Gifts.emplace();
        for (const auto& [id, count] : items) {
            auto& gift = gifts.emplace_back();
            gift.ItemId = id;
            gift.Count = count;
        }
        return data;
    }
};

// The history holds seven days with the newest first. A reset moves it DaysPast places to the
// right, fills the front with zeros and drops what falls off the end.
TEST_F(GiftOperationsTest, TheDailyResetShiftsTheHistoryAndClearsTheSentList) {
    struct Case {
        std::vector<std::int32_t> before;
        std::int32_t daysPast;
        std::vector<std::int32_t> after;
    };
    // With two days past, 5 4 3 2 1 0 0 becomes 0 0 5 4 3 2 1. Seven days leave nothing, zero days
    // change nothing, and a list of nine entries is cut to seven as it shifts.
    const std::vector<Case> cases = {
        {{5, 4, 3, 2, 1, 0, 0}, 2, {0, 0, 5, 4, 3, 2, 1}},       {{5, 4, 3, 2, 1, 0, 0}, 1, {0, 5, 4, 3, 2, 1, 0}},
        {{5, 4, 3, 2, 1, 0, 0}, 7, {0, 0, 0, 0, 0, 0, 0}},       {{5, 4, 3, 2, 1, 0, 0}, 0, {5, 4, 3, 2, 1, 0, 0}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        // Run edits the record in place, so the history and the sent list are set again for each
        // case. The sent list must come out empty even when DaysPast is 0.
        rod.GaveGiftsPerDay = c.before;
        rod.SentGiftToFriends = std::vector<std::string>{"friend-1"};
        PlayerResetFriendGiftCooldownRequest reset;
        reset.DaysPast = c.daysPast;
        ASSERT_TRUE(operations.Run(reset, rod));
        EXPECT_EQ(*rod.GaveGiftsPerDay, c.after) << c.daysPast;
        EXPECT_TRUE(rod.SentGiftToFriends->empty());
        EXPECT_EQ(rod.FriendsGiftsResetTime, "2024-06-02T00:00:00Z");
    }

    // Before the server's time is known the device's date counts, never year 1.
    serverClock.initialized = false;
    PlayerResetFriendGiftCooldownRequest reset;
    ASSERT_TRUE(operations.Run(reset, rod));
    // Date() drops the time of day, so the expected reset is the coming UTC midnight by the
    // device's clock.
    EXPECT_EQ(TimeUtils::InnerTimeToUtc(rod.FriendsGiftsResetTime),
              DateTime::UtcNow().Date().Add(TimeSpan::FromDays(1)));
}

TEST_F(GiftOperationsTest, TheProfileUpgradeMovesTheWeeklyCounterIntoTheHistory) {
    for (std::int32_t weekly : {9, 0}) {
        rod.GaveGiftsToFriendsThisWeek = weekly;
        // The old history is replaced, not extended: a weekly count of 9 gives 9 followed by six
        // zeros, and the two 4s are gone. A count of 0 still yields seven entries.
        rod.GaveGiftsPerDay = std::vector<std::int32_t>{4, 4};
        // The factory has to be set before the step is asked for its operation; the SenderType
        // check below shows that the operation came from it.
        ProfileUpgradeSteps::SetWeeklyGiftsStats([] { return std::make_shared<PlayerUpdateWeeklyGiftsStats>(); });
        auto upgrade = ProfileUpgradeSteps::UpdateWeeklyGiftsStats();
        ASSERT_TRUE(operations.Run(*upgrade, rod));
        EXPECT_EQ(*rod.GaveGiftsPerDay, (std::vector<std::int32_t>{weekly, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(rod.GaveGiftsToFriendsThisWeek, 0);
        EXPECT_EQ(upgrade->SenderType(), "VT.Requests.PlayerUpdateWeeklyGiftsStats");
    }
}

TEST_F(GiftOperationsTest, ALoginRewardGrantsEveryKindAndRecordsItsDay) {
    PlayerAcceptGift accept;
    accept.GiftBalanceData =
        Gifts({{"card_a", 3}, {"Gold", 40}, {"Gem", 5}, {"400005", 1}, {"avatar1", 1}, {"no_such_item", 9}});
    // Day numbers count from 0 but the logged label counts from 1, so day 0 is recorded as 0 and
    // logged as daily_reward_1.
    accept.LoginRewardDayNumber = 0;
    // The unknown item in the list neither fails the acceptance nor leaves a log line; the other
    // gifts are still granted.
    ASSERT_TRUE(operations.Run(accept, rod));
    EXPECT_EQ(rod.Monet, 140);
    EXPECT_EQ(rod.Gems, 15);
    ASSERT_TRUE(rod.CardsIds);
    ASSERT_EQ(rod.CardsIds->size(), 1U);
    EXPECT_EQ((*rod.CardsIds)[0].Count, 3);
    ASSERT_EQ(rod.BoughtChests.size(), 1U);
    EXPECT_EQ(rod.BoughtChests[0].Source, DataContainers::ChestSource::Gifts);
    EXPECT_EQ(rod.BoughtChests[0].AnalyticsValue, "daily_reward_1");
    EXPECT_EQ(rod.OpeningChest.GUID, rod.BoughtChests[0].GUID);
    EXPECT_NE(std::find(rod.OwnedAvatarsId.begin(), rod.OwnedAvatarsId.end(), "avatar1"), rod.OwnedAvatarsId.end());
    EXPECT_EQ(rod.AcquiredLoginRewardDay, 0);
    // The lines follow the order of the gift list. The chest and the avatar are granted without a
    // line here.
    EXPECT_EQ(currencyLog.values, (std::vector<std::string>{"card_a add 3 0 daily_reward_1 0 gift",
                                                            "100001 add 40 100 daily_reward_1 0 gift",
                                                            "100002 add 5 10 daily_reward_1 0 gift"}));
}

TEST_F(GiftOperationsTest, ATrophyRoadRewardQueuesItsChestAndRecordsTheRating) {
    rod.CurrentSeasonId = "s2";
    rod.SeasonsHistory.resize(2);
    rod.SeasonsHistory[0].Id = "s1";
    rod.SeasonsHistory[1].Id = "s2";
    PlayerAcceptGift accept;
    accept.GiftBalanceData = Gifts({{"400005", 1}, {"Gold", 10}});
    // Setting the rating is what makes this a trophy road reward: the chest's source and the
    // logged label change with it, and the season named by CurrentSeasonId takes the 400 while s1
    // stays at 0.
    accept.SeasonRewardRating = 400;
    ASSERT_TRUE(operations.Run(accept, rod));
    ASSERT_EQ(rod.BoughtChests.size(), 1U);
    EXPECT_EQ(rod.BoughtChests[0].Source, DataContainers::ChestSource::TrophyRoad);
    EXPECT_EQ(rod.SeasonsHistory[0].LastAcquiredRewardRating, 0);
    EXPECT_EQ(rod.SeasonsHistory[1].LastAcquiredRewardRating, 400);
    EXPECT_EQ(currencyLog.values.back(), "100001 add 10 100 trophy_road 0 gift");
}

TEST_F(GiftOperationsTest, AFriendGiftIsLoggedAsGoldFromItsSender) {
    PlayerAcceptGift accept;
    accept.GiftBalanceData = Gifts({{"Gem", 2}});
    accept.FriendGift = true;
    accept.SenderId = "friend-1";
    ASSERT_TRUE(operations.Run(accept, rod));
    EXPECT_EQ(rod.Gems, 12);
    // The two gems go to Gems, 10 to 12, but the line carries the gold id and the Monet balance of
    // 100.
    EXPECT_EQ(currencyLog.values, (std::vector<std::string>{"100001 add 2 100 gift_friend-1 0 gift"}));

    PlayerAcceptFriendsGifts many;
    many.GiftBalanceData = Gifts({{"Gold", 25}, {"card_a", 1}});
    many.SenderIds = {"friend-1", "friend-2"};
    ASSERT_TRUE(operations.Run(many, rod));
    // The gifts are granted once per sender: two senders at 25 each take Monet from 100 to 150.
    // The last line still shows 100, the balance before the whole request.
    EXPECT_EQ(rod.Monet, 150);
    EXPECT_FALSE(rod.CardsIds && !rod.CardsIds->empty()) << "only currencies count";
    EXPECT_EQ(currencyLog.values.size(), 3U);
    EXPECT_EQ(currencyLog.values.back(), "100001 add 25 100 gift_friend-2 0 gift");
}

TEST_F(GiftOperationsTest, ASkinUnlocksThroughTheInventoryOrFailsTheAcceptance) {
    PlayerAcceptGift accept;
    accept.GiftBalanceData = Gifts({{"Gold", 40}, {"skin_knight", 1}});
    EXPECT_FALSE(operations.Run(accept, rod)) << "no inventory unlock is installed";

    // Leaves a visible trace in Nickname and calls done() at once; returning no task means there
    // is nothing further to wait for.
    struct Unlock : AUpdateProfileOperation {
        std::string Item;
        std::optional<Engine::Task<>> UpdateProfile(ProfileData& record, UpdateComplete done) override {
            record.Nickname = "unlocked " + Item;
            done();
            return std::nullopt;
        }
    };
    GiftSteps::SetSkinUnlock([](const std::string& item) {
        auto unlock = std::make_shared<Unlock>();
        unlock->Item = item;
        return unlock;
    });
    // A new record starts without the fixture's 100 Monet, so the expected total is the gift's 40
    // alone.
    ProfileData fresh;
    ASSERT_TRUE(operations.Run(accept, fresh));
    EXPECT_EQ(fresh.Nickname, "unlocked skin_knight");
    EXPECT_EQ(fresh.Monet, 40);
}

TEST_F(GiftOperationsTest, TheRewardServicesClaimThroughTheAcceptance) {
    // The queue records the operation without running it, so the test plays the queue's part: it
    // runs the edit, then reports through ProfileUpdated. The claim's outcome is read after that
    // report.
    Testing::RecordingQueue queue;
    Services::GiftAcceptance::Install(std::make_shared<GiftAcceptanceOperation>());
    std::optional<bool> outcome;
    Services::GiftClaim claim;
    claim.Gifts.emplace_back()._id = "Gold";
    claim.Gifts.back()._count = 30;
    claim.LoginRewardDayNumber = 2;
    auto result = Services::GiftAcceptance::Current().Accept(claim, [&](bool success) { outcome = success; });
    ASSERT_EQ(queue.Entries.size(), 1U);
    ASSERT_TRUE(operations.Run(*queue.Entries[0].Operation, rod));
    queue.Entries[0].ProfileUpdated(true);
    EXPECT_EQ(outcome, true);
    EXPECT_TRUE(result->Data());
    EXPECT_EQ(rod.Monet, 130);
    EXPECT_EQ(rod.AcquiredLoginRewardDay, 2);
    // The installed acceptance is static too and has to be taken out by hand.
    Services::GiftAcceptance::Install(nullptr);
}

} // namespace
} // namespace VT::Requests
