/*
 * Covers the life of a chest: filling it with keys, starting its timer, unlocking it for gems and
 * opening it for its contents, along with the free, kill and quest chests. Each test puts chests
 * straight into record, runs requests through engine and compares the stored states, times and
 * balances. All times derive from the fake server clock, with a device clock set two hours ahead
 * of it, so times meant for local notifications differ from the server's. Where a callback's
 * result matters, the test calls OnOperationComplete after Run.
 */
#include "profile/operations/ChestOperations.h"

#include "profile/operations/ChestSlotOperations.h"

#include "profile/model/ChestModel.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <array>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ChestData;
using DataContainers::ChestState;
using Kind = DataContainers::ChestType;
using DataContainers::ProfileData;

struct ChestOperationsTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;
    Requests::Testing::CurrencyLog log;
    // A shorter name for the log's lines. It must be declared after log, since members are
    // initialised in declaration order and the reference binds to log.values.
    std::vector<std::string>& currency = log.values;

    ChestOperationsTest() {
        // Durations are in seconds, so this kind takes one hour and the next one two. Using
        // different lengths shows which kind a computed unlock time was based on.
        ChestType("400001", "\"UnlockingDuration\": 3600");
        ChestType("400004", "\"UnlockingDuration\": 7200");
        // The clock is a global hook that captures this fixture. It reads serverClock on each
        // call, so the two-hour lead holds if the fake time changes.
        ServerClock::SetLocalClock([this] { return serverClock.now.AddHours(2); });
    }
    // Removes the hook, because the lambda would otherwise keep pointing to a destroyed fixture
    // when the next test runs.
    ~ChestOperationsTest() override { ServerClock::SetLocalClock(nullptr); }

    static ChestData Chest(const std::string& guid, const std::string& type, ChestState state) {
        ChestData chest;
        chest.GUID = guid;
        chest.Id = type;
        chest.State = state;
        return chest;
    }
    static DataContainers::CardItemData Item(const std::string& id, int count, bool rare) {
        DataContainers::CardItemData item;
        item.Id = id;
        item.Count = count;
        item.ContainsRare = rare;
        return item;
    }
    // Runs the opening as the queue does and gives what OnSuccess received (null: not called).
    std::shared_ptr<Models::ChestModel> Harvest(const std::string& guid, Kind type, bool expected = true) {
        PlayerHarvestChestRequest harvest;
        harvest.ChestGUID = guid;
        harvest.ChestType = type;
        std::shared_ptr<Models::ChestModel> opened;
        harvest.OnSuccess = [&](std::shared_ptr<Models::ChestModel> model) { opened = std::move(model); };
        const bool success = engine.Run(harvest, record);
        EXPECT_EQ(success, expected);
        harvest.OnOperationComplete(success);
        return opened;
    }
};

// The chest holds 10 gold and three cards: one already owned, two new. Gold goes from 5 to 15 and
// the owned count from 4 to 6, and g1 disappears from the slots and from the animation list while
// g0 stays in both.
TEST_F(ChestOperationsTest, OpeningCreditsTheChestAndItsCardsAndTakesItFromItsSlot) {
    ChestData chest = Chest("g1", "400004", ChestState::Unlocked);
    chest.SoftCurrencyAmount = 10;
    chest.Cards = {Item("card_a", 2, true), Item("200020", 3, true), Item("200021", 1, false)};
    record.Chests = {Chest("g0", "400004", ChestState::Acquired), chest};
    record.AnimatedChests = {"g0", "g1"};
    record.Monet = 5;
    record.Gems = 7;
    record.CardsIds.emplace(1);
    (*record.CardsIds)[0].Id = "Card_A";
    (*record.CardsIds)[0].Count = 4;
    record.OpeningChest.GUID = "g1";

    auto opened = Harvest("g1", Kind::Common);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GUID, "g1");
    // The model handed out says Harvested although the chest itself has already left the record.
    EXPECT_EQ(opened->State().Value(), ChestState::Harvested);
    EXPECT_EQ(record.Monet, 15);
    EXPECT_EQ(record.Gems, 7) << "no gems in the chest";
    ASSERT_EQ(record.Chests.size(), 1U);
    EXPECT_EQ(record.Chests[0].GUID, "g0");
    EXPECT_EQ(record.AnimatedChests, (std::vector<std::string>{"g0"}));
    EXPECT_EQ(record.OpeningChest.GUID, "") << "the opening marker is cleared";

    ASSERT_EQ(record.CardsIds->size(), 3U) << "the id differing in case adds to the owned card";
    const auto& owned = (*record.CardsIds)[0];
    EXPECT_EQ(owned.Count, 6);
    // The counter goes up once per rare item and not once per copy: this item brought 2 copies and
    // the next one 3, yet both show 1. The item without a rare leaves four zeros.
    EXPECT_EQ(owned.RandomCardsDropped, (std::vector<std::int32_t>{0, 0, 0, 1})) << "silver is chest index 3";
    const auto& fresh = (*record.CardsIds)[1];
    EXPECT_EQ(fresh.Id, "200020");
    EXPECT_EQ(fresh.Name, "200020");
    EXPECT_TRUE(fresh.IsNew);
    EXPECT_EQ(fresh.Count, 3);
    EXPECT_EQ(fresh.GUID.size(), 36U);
    EXPECT_EQ(fresh.RandomCardsDropped, (std::vector<std::int32_t>{0, 0, 0, 1}));
    EXPECT_EQ((*record.CardsIds)[2].RandomCardsDropped, (std::vector<std::int32_t>{0, 0, 0, 0}));
    // Gold is logged before the cards, which follow in chest order, each with the amount and the
    // count held before. The id is written as the chest spells it, and the absent gems produce no
    // line.
    EXPECT_EQ(currency, (std::vector<std::string>{"100001 add 10 5 400004 0 free", "card_a add 2 4 400004 0 free",
                                                  "200020 add 3 0 400004 0 free", "200021 add 1 0 400004 0 free"}));
}

TEST_F(ChestOperationsTest, AChestThatCannotBeOpenedCreditsNothingAndStillClearsTheMarker) {
    // k1 is still waiting for its timer, and k2 has a kind that the fixture never registers. Both
    // have to stay in the list with their state untouched.
    record.ChestsForKills = {Chest("k1", "400004", ChestState::Acquired), Chest("k2", "409999", ChestState::Unlocked)};
    record.Monet = 3;
    for (const char* guid : {"k1", "k2"}) {
        record.OpeningChest.GUID = guid;
        auto opened = Harvest(guid, Kind::Kill);
        ASSERT_NE(opened, nullptr) << guid;
        EXPECT_EQ(opened->State().Value(), (std::string(guid) == "k1" ? ChestState::Acquired : ChestState::Unlocked));
        EXPECT_EQ(record.OpeningChest.GUID, "");
    }
    EXPECT_EQ(record.ChestsForKills.size(), 2U);
    EXPECT_EQ(record.Monet, 3);
    EXPECT_TRUE(currency.empty());

    // Capturing starts here, so the message checked below can only come from the chest that does
    // not exist.
    Engine::LogCapture log;
    record.OpeningChest.GUID = "missing";
    EXPECT_EQ(Harvest("missing", Kind::Kill), nullptr);
    EXPECT_EQ(record.OpeningChest.GUID, "");
    EXPECT_TRUE(log.Contains("PlayerHarvestChestRequest - chest data is null"));

    ChestData kill = Chest("k3", "400004", ChestState::Unlocked);
    kill.HardCurrencyAmount = 2;
    // With k3 added the list holds three chests, and opening k3 brings it back to the two that
    // could not be opened.
    record.ChestsForKills.push_back(kill);
    EXPECT_NE(Harvest("k3", Kind::Kill), nullptr);
    EXPECT_EQ(record.ChestsForKills.size(), 2U) << "a kill chest leaves the kill chests";
    EXPECT_EQ(currency, (std::vector<std::string>{"100002 add 2 0 400004 0 free"}));
}

TEST_F(ChestOperationsTest, FreeTomesComeInCyclesOfFourAfterTheFirstOneUnlockedAtOnce) {
    // With no earlier opening date there is nothing to wait for, so the first tome is ready
    // immediately. Creating it raises both counters from 0 to 1.
    PlayerProcessFreeChestRequest first;
    EXPECT_TRUE(engine.Run(first, record));
    ASSERT_TRUE(record.FreeTome);
    EXPECT_EQ(record.FreeTome->State, ChestState::Unlocked) << "no free tome was ever opened";
    EXPECT_EQ(record.FreeTomesOpen, 1);
    EXPECT_EQ(record.RandomFreeTomeOffSet, 1);
    PlayerProcessFreeChestRequest again;
    EXPECT_FALSE(engine.Run(again, record)) << "a free tome exists";

    // Opening it makes the next one, unlocking one unlock duration later.
    EXPECT_NE(Harvest(record.FreeTome->GUID, Kind::Common), nullptr);
    ASSERT_TRUE(record.FreeTome);
    EXPECT_EQ(record.DateOfOpeningOfTheLastTome, TimeUtils::UtcToInnerTime(serverClock.now));
    EXPECT_EQ(record.FreeTome->State, ChestState::Acquired);
    EXPECT_EQ(record.FreeTome->UnlockedAt, TimeUtils::UtcToInnerTime(serverClock.now.AddHours(1)));
    // One hour of unlocking plus the two hours by which the device clock runs ahead.
    EXPECT_EQ(record.FreeTome->UnlockedAtForLocalPush, TimeUtils::UtcToInnerTime(serverClock.now.AddHours(3)));
    EXPECT_EQ(record.FreeTomesOpen, 2);

    record.FreeTome.reset();
    // Sets the counter to the end of a cycle directly instead of opening more tomes. The next tome
    // then waits until tomorrow, not one hour, and the counter restarts at 1.
    record.FreeTomesOpen = 3;
    PlayerProcessFreeChestRequest fourth;
    EXPECT_TRUE(engine.Run(fourth, record));
    EXPECT_EQ(record.FreeTomesOpen, 1) << "a new cycle";
    EXPECT_EQ(record.FreeTome->State, ChestState::Acquired);
    // The push time on the following lines is the next midnight of the device's own calendar, not
    // the server time plus two hours. With the server at 23:00 on 1 May the device is already at
    // 01:00 on 2 May, so the push falls on 3 May at 00:00.
    EXPECT_EQ(record.FreeTome->UnlockedAt, TimeUtils::UtcToInnerTime(serverClock.Tomorrow()));
    EXPECT_EQ(record.FreeTome->UnlockedAtForLocalPush,
              TimeUtils::UtcToInnerTime(serverClock.now.AddHours(2).Date().AddDays(1)));
}

TEST_F(ChestOperationsTest, AddedCommonChestsFillAtMostFourSlotsAndMayBecomeTheOpeningChest) {
    auto type = RegistryData::GetDataById<DataContainers::ChestServerData>("400004");
    ASSERT_NE(type, nullptr);
    // Five chests go into four slots. The fifth is dropped from the slots, yet its request still
    // returns true, so callers cannot tell from the result that nothing was stored.
    for (int i = 0; i < 5; ++i) {
        PlayerCreateAndAddChestRequest add(type, Kind::Common, DataContainers::ChestSource::Gifts, ChestState::Unlocked,
                                           true);
        EXPECT_TRUE(engine.Run(add, record)) << "a full set of slots still succeeds";
    }
    EXPECT_EQ(record.Chests.size(), 4U);
    EXPECT_EQ(record.Chests[0].State, ChestState::Unlocked);
    EXPECT_EQ(record.OpeningChest.GUID, record.Chests[0].GUID);
    ASSERT_TRUE(record.OpeningChestList);
    // The first chest became the opening one, and the remaining 5 - 1 = 4 were queued behind it.
    EXPECT_EQ(record.OpeningChestList->size(), 4U) << "the others queue for opening, the dropped one too";

    SetOpeningChestId again;
    again.NewChestGUID = record.Chests[1].GUID;
    EXPECT_TRUE(engine.Run(again, record));
    EXPECT_EQ(record.OpeningChestList->size(), 4U) << "a queued chest is not queued twice";
    // A request left without a NewChestGUID resets the marker and nothing else.
    SetOpeningChestId clear;
    EXPECT_TRUE(engine.Run(clear, record));
    EXPECT_EQ(record.OpeningChest.GUID, "");
    EXPECT_EQ(record.OpeningChestList->size(), 4U) << "clearing leaves the queue";
}

TEST_F(ChestOperationsTest, AmuletChestsUnlockOneAfterAnother) {
    Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
          "\"KillsChestDataId\": \"400004\", \"KillsMaxChests\": 2");
    ChestData running = Chest("k1", "400004", ChestState::Acquired);
    // The running chest ends in 5 minutes and its kind takes 120, so the added one ends at minute
    // 125. The device clock is 120 minutes ahead, which puts its push time at minute 245.
    running.UnlockedAt = TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(5));
    record.ChestsForKills = {running};
    PlayerAddKillChestRequest add;
    EXPECT_TRUE(engine.Run(add, record));
    ASSERT_EQ(record.ChestsForKills.size(), 2U);
    const ChestData& added = record.ChestsForKills[1];
    EXPECT_EQ(added.State, ChestState::Acquired);
    EXPECT_EQ(added.UnlockedAt, TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(125))) << "2 h after the last";
    EXPECT_EQ(added.UnlockedAtForLocalPush, TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(245)));
    // The limit is 2 in this test and both places are taken by now.
    PlayerAddKillChestRequest full;
    EXPECT_FALSE(engine.Run(full, record)) << "KillsMaxChests reached";
}

TEST_F(ChestOperationsTest, OneChestAtATimeStartsItsUnlockTimer) {
    record.Chests = {Chest("g1", "400004", ChestState::NotAcquired), Chest("g2", "400004", ChestState::NotAcquired)};
    std::shared_ptr<Models::ChestModel> started;
    PlayerAcquireChestRequest acquire;
    acquire.ChestGUID = "g1";
    // The model is kept so that the test can check which chest was reported as started.
    acquire.OnSuccess = [&](auto chest) { started = std::move(chest); };
    EXPECT_TRUE(engine.Run(acquire, record));
    acquire.OnOperationComplete(true);
    EXPECT_EQ(record.Chests[0].State, ChestState::Acquired);
    EXPECT_EQ(record.Chests[0].UnlockedAt, TimeUtils::UtcToInnerTime(serverClock.now.AddHours(2)));
    EXPECT_EQ(record.Chests[0].UnlockedAtForLocalPush, TimeUtils::UtcToInnerTime(serverClock.now.AddHours(4)));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->GUID, "g1");

    Engine::LogCapture log;
    PlayerAcquireChestRequest second;
    second.ChestGUID = "g2";
    // FAIL returns from the enclosing function, which works here because the lambda returns
    // nothing. The refusal must skip this callback even though the run and the completion both
    // report success.
    second.OnSuccess = [&](auto) { FAIL() << "no chest started"; };
    EXPECT_TRUE(engine.Run(second, record)) << "succeeds without a change";
    second.OnOperationComplete(true);
    EXPECT_EQ(record.Chests[1].State, ChestState::NotAcquired);
    EXPECT_TRUE(log.Contains("Acquired chest exists right now"));
}

// One hour is six spans of ten minutes at 2 gems, so the price is 12. With 5 gems 7 are missing
// and the chest stays shut; with 20 gems 8 remain.
TEST_F(ChestOperationsTest, UnlockingAtOnceCostsTheRemainingTimesGems) {
    ChestController(2.0F);
    ChestData chest = Chest("g1", "400004", ChestState::Acquired);
    chest.AcquiredAt = TimeUtils::UtcToInnerTime(serverClock.now.AddHours(-1));
    chest.UnlockedAt = TimeUtils::UtcToInnerTime(serverClock.now.AddHours(1));
    record.Chests = {chest};
    record.Gems = 5;
    std::vector<std::int32_t> missing;
    // Builds a new request on each call, while missing collects the shortfalls across calls.
    const auto unlock = [&](const std::string& guid) {
        PlayerUnlockChestRequest request;
        request.ChestGUID = guid;
        request.SaveOpeningChest = true;
        request.OnNotEnoughGems = [&](std::int32_t gems) { missing.push_back(gems); };
        return engine.Run(request, record);
    };
    EXPECT_FALSE(unlock("g1"));
    EXPECT_EQ(missing, (std::vector<std::int32_t>{7})) << "an hour costs 2 x 6 ten-minute spans";
    record.Gems = 20;
    EXPECT_TRUE(unlock("g1"));
    EXPECT_EQ(record.Gems, 8);
    EXPECT_EQ(record.Chests[0].State, ChestState::Unlocked);
    // Paying moves the end of the timer to the present, replacing the time one hour ahead.
    EXPECT_EQ(record.Chests[0].UnlockedAt, TimeUtils::UtcToInnerTime(serverClock.now));
    EXPECT_EQ(record.OpeningChest.GUID, "g1");
    EXPECT_EQ(record.AnalyticsData.CountOfferInGame, 1);
    // A single line shows that the refused first attempt charged nothing.
    EXPECT_EQ(currency, (std::vector<std::string>{"100002 spent 12 20 400004"}));
    EXPECT_FALSE(unlock("g1")) << "already unlocked";

    ChestData expired = Chest("g2", "400004", ChestState::Acquired);
    // The timer ended a minute ago, so the chest can be unlocked with 0 gems. It was stored
    // without a start time, which the request then fills in.
    expired.UnlockedAt = TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(-1));
    record.Chests.push_back(expired);
    record.Gems = 0;
    EXPECT_TRUE(unlock("g2")) << "a chest whose timer ran out costs nothing";
    EXPECT_EQ(record.Chests[1].State, ChestState::Unlocked);
    EXPECT_EQ(record.Chests[1].AcquiredAt, TimeUtils::UtcToInnerTime(serverClock.now)) << "it had no start";
}

TEST_F(ChestOperationsTest, KeysFillTheFullestChestFirstAndOverflowToTheNext) {
    Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
          "\"CycleNeedKeyCount\": 10");
    // Of the 12 keys, slot 0 takes 3 to reach 10, slot 2 takes 7, and the last 2 go to slot 1.
    // Slot 3 has no chest and the keys run out before it.
    for (const auto& [index, keys] : std::vector<std::pair<int, int>>{{0, 7}, {1, 0}, {2, 3}}) {
        ChestData chest = Chest("g" + std::to_string(index), "400004", ChestState::NotAssembled);
        chest.ChestIndex = index;
        chest.KeysCount = keys;
        record.Chests.push_back(chest);
    }
    record.CurrentChestKeys = 12;
    PlayerSpendKeysRequest spend;
    std::vector<std::int32_t> added;
    spend.OnKeysAdded = [&](std::array<std::int32_t, 4> keys) { added.assign(keys.begin(), keys.end()); };
    EXPECT_TRUE(engine.Run(spend, record));
    spend.OnOperationComplete(true);
    // The amounts are listed by slot and not in the order in which the slots were filled.
    EXPECT_EQ(added, (std::vector<std::int32_t>{3, 2, 7, 0}));
    EXPECT_EQ(record.CurrentChestKeys, 0);
    EXPECT_EQ(record.Chests[0].KeysCount, 10);
    EXPECT_EQ(record.Chests[0].State, ChestState::NotAcquired) << "all its keys";
    EXPECT_EQ(record.Chests[1].KeysCount, 2);
    EXPECT_EQ(record.Chests[1].State, ChestState::NotAssembled);
    EXPECT_EQ(record.Chests[2].State, ChestState::NotAcquired);
    EXPECT_EQ(record.Chests.size(), 3U) << "the empty slot got no keys";

    // A fourth chest takes the last free slot, so the next battle chest has to be refused.
    record.Chests.push_back(Chest("g3", "400004", ChestState::NotAssembled));
    PlayerAddNextBattleChestRequest next;
    EXPECT_FALSE(engine.Run(next, record)) << "four slots are full";
}

TEST_F(ChestOperationsTest, QuestChestUnlocksOnceEnoughQuestPointsAreCollected) {
    // This kind needs 40 quest points. 39 leave the chest waiting although the run succeeds, while
    // 45 unlock it and keep the surplus of 5.
    ChestType("400005", "\"QuestPointNeedCount\": 40");
    record.QuestChest = Chest("q1", "400005", ChestState::Acquired);
    record.QuestPoints = 39;
    DailyQuestProcessChestRequest early;
    EXPECT_TRUE(engine.Run(early, record));
    EXPECT_EQ(record.QuestChest->State, ChestState::Acquired);
    record.QuestPoints = 45;
    DailyQuestProcessChestRequest process;
    EXPECT_TRUE(engine.Run(process, record));
    EXPECT_EQ(record.QuestChest->State, ChestState::Unlocked);
    EXPECT_EQ(record.QuestPoints, 5);
    // Only the run that unlocked the chest spent points, so there is one line for both runs.
    EXPECT_EQ(currency, (std::vector<std::string>{"100005 spent 40 45 400005 quest"}));
}

} // namespace
} // namespace VT::ProfileTest
