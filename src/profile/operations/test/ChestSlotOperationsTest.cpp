/*
 * Tests the chest slots more closely: how keys are shared out, which chest is handed out next, how
 * timers follow one another, and how the opening queue and chest marks change. The fixture
 * registers the chest kinds with a one-hour unlock time, so expected times do not depend on which
 * kind a cycle picks. Tests edit record between runs to reach a state, often reusing one request
 * object, and then check both the returned bool and the stored chests. A true result can still
 * mean that nothing changed, so the chests themselves have to be compared.
 */
#include "profile/operations/ChestSlotOperations.h"

#include "profile/model/ChestModel.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/profile/ProfileData.h"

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
using DataContainers::ProfileData;

struct ChestSlotOperationsTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    Requests::Testing::CurrencyLog log;
    ProfileData record;

    ChestSlotOperationsTest() {
        // Every chest kind of the cycles, plus the tutorial tome; none assembled.
        for (const char* id :
             {"400001", "400002", "400004", "400005", "400006", "400007", "400008", "400009", "400010", "400014"}) {
            ChestType(id, "\"UnlockingDuration\": 3600");
        }
        Controller(10, 2.0F);
        // The device clock runs two hours ahead of the server, which is why expected push times
        // are the unlock time plus two hours.
        ServerClock::SetLocalClock([this] { return serverClock.now.AddHours(2); });
    }
    // The clock hook captures this object, so it has to be cleared before the fixture goes away.
    ~ChestSlotOperationsTest() override { ServerClock::SetLocalClock(nullptr); }

    // Writes the whole controller asset at once, so the key count, gem rate and kill chest limit
    // are set together. std::to_string turns 2.0F into 2.000000, which is still a valid JSON
    // number.
    void Controller(int needKeys, float gemsPerTenMinutes, int killsMax = 3) const {
        Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
              "\"CycleNeedKeyCount\": " + std::to_string(needKeys) +
                  ", \"EarlyOpenCurrencyAmountPerTenMinutes\": " + std::to_string(gemsPerTenMinutes) +
                  ", \"KillsMaxChests\": " + std::to_string(killsMax) + ", \"KillsChestDataId\": \"400004\"");
    }
    static ChestData Chest(const std::string& guid, int slot, int keys, ChestState state = ChestState::NotAssembled) {
        ChestData chest;
        chest.GUID = guid;
        chest.Id = "400004";
        chest.ChestIndex = slot;
        chest.KeysCount = keys;
        chest.State = state;
        // A fixed arrival time in the past. A chest that becomes ready now gets a different
        // NotAcquiredAt, which one of the tests relies on.
        chest.ReceivedAt = "2024-05-01 10:00:00";
        return chest;
    }
    // Takes fractions of an hour: -0.5 is 30 minutes ago and -0.1 is 6 minutes ago.
    std::string At(double hours) const { return TimeUtils::UtcToInnerTime(serverClock.now.AddHours(hours)); }

    std::array<std::int32_t, 4> SpendKeys(int pool) {
        record.CurrentChestKeys = pool;
        PlayerSpendKeysRequest spend;
        // No real result contains -1, so an array that still holds it shows that the callback
        // never ran.
        std::array<std::int32_t, 4> added{-1, -1, -1, -1};
        spend.OnKeysAdded = [&added](std::array<std::int32_t, 4> keys) { added = keys; };
        const bool success = engine.Run(spend, record);
        EXPECT_TRUE(success);
        spend.OnOperationComplete(success);
        return added;
    }
};

TEST_F(ChestSlotOperationsTest, KeysFillTheFullestChestFirstAndOverflowToTheNext) {
    struct Case {
        std::vector<int> slotKeys; // -1: an empty slot
        int pool;
        std::array<std::int32_t, 4> added;
        std::vector<int> keysAfter; // by chest, in record order
    };
    // In the first row 12 keys top up slot 0 with 3 and slot 2 with 7, and the last 2 reach slot
    // 1. In the second, slot 0 takes 8 of the 9 keys and slot 1 the last one. The third has
    // nothing to spend, and the callback still has to report four zeros.
    const Case cases[] = {
        {{7, 0, 3, -1}, 12, {3, 2, 7, 0}, {10, 2, 10}},
        {{2, 2, 2, 2}, 9, {8, 1, 0, 0}, {10, 3, 2, 2}}, // equal keys: ascending slot order
        {{4, 9, -1, -1}, 0, {0, 0, 0, 0}, {4, 9}},
    };
    for (const Case& test : cases) {
        record = ProfileData();
        // At 10 the start chests are used up, as the test of the next battle chest shows.
        record.StartTomesOpen = 10;
        for (int slot = 0; slot < 4; ++slot) {
            if (test.slotKeys[slot] >= 0) {
                // Empty slots add no entry to the record, so an index into Chests is not always a
                // slot number. That is why keysAfter is listed by chest.
                record.Chests.push_back(Chest("g" + std::to_string(slot), slot, test.slotKeys[slot]));
            }
        }
        EXPECT_EQ(SpendKeys(test.pool), test.added);
        EXPECT_EQ(record.CurrentChestKeys, 0);
        ASSERT_EQ(record.Chests.size(), test.keysAfter.size());
        for (std::size_t i = 0; i < test.keysAfter.size(); ++i) {
            const ChestData& chest = record.Chests[i];
            EXPECT_EQ(chest.KeysCount, test.keysAfter[i]) << i;
            // Reaching the 10 keys set in the controller is what turns a chest from unassembled to
            // ready.
            EXPECT_EQ(chest.State, chest.KeysCount >= 10 ? ChestState::NotAcquired : ChestState::NotAssembled) << i;
        }
    }
}

TEST_F(ChestSlotOperationsTest, AnEmptySlotReachedWithKeysGetsANewChestReadyAtItsArrivalWhenAllKeysCameAtOnce) {
    record.Chests = {Chest("g0", 0, 7)};
    // Slot 0 needs 3 of the 13 keys and the 10 left go to the empty slot 1. They are enough to
    // complete the new chest at once, so it counts as ready from the moment it arrived.
    EXPECT_EQ(SpendKeys(13), (std::array<std::int32_t, 4>{3, 10, 0, 0}));
    ASSERT_EQ(record.Chests.size(), 2U);
    // The first chest had 7 keys before, so its readiness is dated by this run and not by its
    // arrival.
    EXPECT_NE(record.Chests[0].NotAcquiredAt, record.Chests[0].ReceivedAt) << "only 3 keys came now";
    const ChestData& fresh = record.Chests[1];
    EXPECT_EQ(fresh.ChestIndex, 1);
    EXPECT_EQ(fresh.KeysCount, 10);
    EXPECT_EQ(fresh.State, ChestState::NotAcquired);
    EXPECT_EQ(fresh.NotAcquiredAt, fresh.ReceivedAt);
    EXPECT_EQ(record.StartTomesOpen, 1) << "the new chest was start chest 0";
}

TEST_F(ChestSlotOperationsTest, NextBattleChestComesFromTheTutorialThenTheStartChestsThenTheCycle) {
    PlayerAddNextBattleChestRequest next;
    record.Chests = {Chest("a", 0, 0), Chest("b", 1, 0), Chest("c", 2, 0), Chest("d", 3, 0)};
    EXPECT_FALSE(engine.Run(next, record)) << "four slots are full";

    record = ProfileData();
    // During this tutorial stage the tutorial tome is handed out, and the count of start chests
    // does not move.
    record.Tutorial_Big_State = 1;
    next.ChestIndex = 2;
    ASSERT_TRUE(engine.Run(next, record));
    ASSERT_EQ(record.Chests.size(), 1U);
    EXPECT_EQ(record.Chests[0].Id, "400014");
    EXPECT_EQ(record.Chests[0].ChestIndex, 2);
    EXPECT_EQ(record.StartTomesOpen, 0);

    record = ProfileData();
    record.StartTomesOpen = 9;
    // The index is stored as given, so -1 leaves the chest without a slot. The same value stays in
    // use for the runs below.
    next.ChestIndex = -1;
    ASSERT_TRUE(engine.Run(next, record));
    EXPECT_EQ(record.StartTomesOpen, 10);
    EXPECT_EQ(record.Chests[0].ChestIndex, -1);

    // At level 0 the cycle moves only the plain position, and not for the epic, supermagic and legendary ones.
    for (int i = 0; i < 3; ++i) {
        // Read before the run, because the kind drawn decides whether the position moves by one or
        // stays.
        const int before = record.RandomChestOffset;
        ASSERT_TRUE(engine.Run(next, record));
        const std::string& id = record.Chests.back().Id;
        const bool special = id == "400008" || id == "400009" || id == "400010";
        EXPECT_EQ(record.RandomChestOffset, before + (special ? 0 : 1)) << id;
        EXPECT_EQ(record.RandomRankedChestOffset, 0);
        EXPECT_EQ(record.RandomLegendaryChestOffset, 0);
    }
    EXPECT_EQ(record.StartTomesOpen, 10);
}

TEST_F(ChestSlotOperationsTest, OnlyOneChestUnlocksAtATime) {
    // The first chest is already counting down, and that alone blocks the second one although it
    // has all its keys.
    record.Chests = {Chest("busy", 0, 10, ChestState::Acquired), Chest("next", 1, 10, ChestState::NotAcquired)};
    PlayerAcquireChestRequest acquire;
    acquire.ChestGUID = "next";
    std::shared_ptr<Models::ChestModel> reported;
    acquire.OnSuccess = [&reported](std::shared_ptr<Models::ChestModel> model) { reported = std::move(model); };
    EXPECT_TRUE(engine.Run(acquire, record)) << "a refusal still succeeds";
    acquire.OnOperationComplete(true);
    EXPECT_EQ(record.Chests[1].State, ChestState::NotAcquired);
    EXPECT_EQ(reported, nullptr);

    // Once the first chest is unlocked its timer no longer counts as running, so the same request
    // now succeeds in starting the second.
    record.Chests[0].State = ChestState::Unlocked;
    EXPECT_TRUE(engine.Run(acquire, record));
    acquire.OnOperationComplete(true);
    const ChestData& chest = record.Chests[1];
    EXPECT_EQ(chest.State, ChestState::Acquired);
    EXPECT_EQ(chest.AcquiredAt, At(0));
    EXPECT_EQ(chest.UnlockedAt, At(1));
    EXPECT_EQ(chest.UnlockedAtForLocalPush, At(3)) << "the device clock is two hours ahead";
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->GUID, "next");
}

TEST_F(ChestSlotOperationsTest, UnlockingPaysTheRemainingTimeInGemsAndIsFreeOnceTheTimerRanOut) {
    // With 25 minutes left and 2 gems per ten minutes the price is 2.5 x 2 = 5. The price follows
    // the exact time: three whole spans would cost 6. Having 4 gems leaves 1 missing; having 6
    // leaves 1 over.
    ChestData chest = Chest("c", 0, 10, ChestState::Acquired);
    chest.AcquiredAt = At(-0.5);
    chest.UnlockedAt = TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(25));
    record.Chests = {chest};
    record.Gems = 4;
    record.AnalyticsData.CountOfferInGame = 2;

    PlayerUnlockChestRequest unlock;
    unlock.ChestGUID = "c";
    unlock.SaveOpeningChest = true;
    std::int32_t missing = -1;
    unlock.OnNotEnoughGems = [&missing](std::int32_t gems) { missing = gems; };
    EXPECT_FALSE(engine.Run(unlock, record));
    EXPECT_EQ(missing, 1) << "25 minutes at 2 gems per ten cost 5";
    EXPECT_EQ(record.Chests[0].State, ChestState::Acquired);

    record.Gems = 6;
    ASSERT_TRUE(engine.Run(unlock, record));
    EXPECT_EQ(record.Gems, 1);
    EXPECT_EQ(record.Chests[0].State, ChestState::Unlocked);
    EXPECT_EQ(record.Chests[0].UnlockedAt, At(0));
    EXPECT_EQ(record.Chests[0].AcquiredAt, At(-0.5)) << "an acquired chest keeps its start";
    EXPECT_EQ(record.AnalyticsData.CountOfferInGame, 3);
    // The analytics gain one offer and the 5 gems spent; the refused attempt before it added
    // nothing.
    EXPECT_EQ(record.AnalyticsData.SpentOfferInGame, 5.0F);
    EXPECT_EQ(record.OpeningChest.GUID, "c");
    EXPECT_EQ(log.values, (std::vector<std::string>{"100002 spent 5 6 400004"}));

    chest.UnlockedAt = At(-0.1);
    // The local copy was never touched by the runs and is still Acquired, so storing it again
    // gives a locked chest whose timer ended 6 minutes ago.
    record.Chests = {chest};
    record.Gems = 0;
    EXPECT_TRUE(engine.Run(unlock, record)) << "a timer that ran out costs nothing";
    EXPECT_EQ(record.Chests[0].State, ChestState::Unlocked);
    EXPECT_EQ(log.values.size(), 1U) << "no currency record";
    EXPECT_EQ(record.AnalyticsData.CountOfferInGame, 3);

    // The timer of this chest has already run out, so its state is the only ground for refusal.
    for (ChestState refused : {ChestState::Unlocked, ChestState::Harvested, ChestState::NotAssembled}) {
        record.Chests[0].State = refused;
        EXPECT_FALSE(engine.Run(unlock, record));
    }
}

TEST_F(ChestSlotOperationsTest, AmuletChestsUnlockOneAfterAnother) {
    PlayerAddKillChestRequest add;
    ASSERT_TRUE(engine.Run(add, record));
    // With no earlier chest to wait for, the unlock time is the present, but the state still
    // starts as Acquired.
    EXPECT_EQ(record.ChestsForKills[0].UnlockedAt, At(0)) << "the first is unlocked at once";
    EXPECT_EQ(record.ChestsForKills[0].State, ChestState::Acquired);

    // Added an hour before the first one's end: it unlocks one full duration after it, even when passed.
    record.ChestsForKills[0].UnlockedAt = At(-1);
    // The previous end was an hour ago and the duration is one hour, so the new chest ends exactly
    // now. The chain builds on the stored end time and not on the current time.
    ASSERT_TRUE(engine.Run(add, record));
    EXPECT_EQ(record.ChestsForKills[1].UnlockedAt, At(0));
    EXPECT_EQ(record.ChestsForKills[1].UnlockedAtForLocalPush, At(2));

    record.ChestsForKills[1].State = ChestState::Unlocked;
    ASSERT_TRUE(engine.Run(add, record));
    EXPECT_EQ(record.ChestsForKills[2].UnlockedAt, At(1)) << "after an unlocked one: one duration from now";
    // Three is the controller's default limit in this fixture, and the list now holds three.
    EXPECT_FALSE(engine.Run(add, record)) << "at most three";
}

TEST_F(ChestSlotOperationsTest, TheOpeningQueueAndTheChestMarks) {
    PutOpeningChestFromQueue put;
    // Starts as true so that the false seen below must have come from the callback.
    bool reported = true;
    put.OnSuccess = [&reported](bool success) { reported = success; };
    EXPECT_FALSE(engine.Run(put, record));
    put.OnOperationComplete(false);
    EXPECT_FALSE(reported);

    DataContainers::OpeningChestData first;
    first.GUID = "q1";
    first.Type = DataContainers::ChestType::Bought;
    DataContainers::OpeningChestData second;
    second.GUID = "q2";
    record.OpeningChestList = {first, second};
    // The front entry moves into the opening marker together with its type and leaves the queue,
    // so only q2 remains.
    EXPECT_TRUE(engine.Run(put, record));
    EXPECT_EQ(record.OpeningChest.GUID, "q1");
    EXPECT_EQ(record.OpeningChest.Type, DataContainers::ChestType::Bought);
    EXPECT_EQ(record.OpeningChestList->size(), 1U);

    SetChestIndexRequest index;
    index.ChestGUID = "k";
    index.ChestIndex = 3;
    // No chest has this GUID yet, so the request fails. The next attempt finds it among the bought
    // chests, which shows that the search goes beyond the battle slots.
    EXPECT_FALSE(engine.Run(index, record));
    record.BoughtChests = {Chest("k", -1, 0)};
    EXPECT_TRUE(engine.Run(index, record));
    EXPECT_EQ(record.BoughtChests[0].ChestIndex, 3);

    PlayerChangeAnimatedChestsRequest migrate;
    record.Chests = {Chest("a", 0, 0), Chest("b", 1, 0)};
    // The migration turns this flag on the chest into an entry in the record's list of GUIDs. Only
    // b is flagged, so a does not appear.
    record.Chests[1].Animated = true;
    ASSERT_TRUE(engine.Run(migrate, record));
    EXPECT_EQ(record.AnimatedChests, (std::vector<std::string>{"b"}));
    EXPECT_EQ(record.ChestDataVersion, 1);
    // The version written by the first run blocks a second, which would otherwise list b twice.
    EXPECT_FALSE(engine.Run(migrate, record)) << "it runs once";

    PlayerChangeChestAnimationStatusRequest mark;
    mark.GUID = "b";
    EXPECT_TRUE(engine.Run(mark, record));
    EXPECT_EQ(record.AnimatedChests, (std::vector<std::string>{"b", "b"})) << "no check for an existing entry";
    // A GUID that belongs to no chest in the record is refused.
    mark.GUID = "none";
    EXPECT_FALSE(engine.Run(mark, record));
}

} // namespace
} // namespace VT::ProfileTest
