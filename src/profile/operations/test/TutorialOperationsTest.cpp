/*
 * Exercises the tutorial requests that save progress, fill the starting deck and hand out scripted
 * chests, run against an in-memory profile record. Tests move the fake server clock between steps
 * to tell a rewritten date from a kept one. The chest requests report the free slot through a
 * completion callback, which the tests call themselves after the run.
 */
#include "profile/operations/TutorialOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ChestState;
using DataContainers::ProfileData;

struct TutorialOperationsTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;

    // Returns the finishing date after the save, which is an empty text as long as none has been
    // written.
    std::string SaveBigStep(int stage) {
        TutorialSaveBigStepRequest save;
        save.StepId = stage;
        EXPECT_TRUE(engine.Run(save, record));
        EXPECT_EQ(record.Tutorial_Big_State, stage);
        return record.TutorialFinishingDate;
    }
};

TEST_F(TutorialOperationsTest, TheFinishingDateIsWrittenAtTheRequiredStageAndOnceWhenJumpingPastIt) {
    const std::string first = TimeUtils::UtcToInnerTime(serverClock.now);
    EXPECT_EQ(SaveBigStep(1), "");
    EXPECT_EQ(SaveBigStep(2), first);
    // Moving the clock makes a new stamp differ from the old one; without it a rewrite could not
    // be seen.
    serverClock.now = serverClock.now.AddHours(1);
    const std::string later = TimeUtils::UtcToInnerTime(serverClock.now);
    EXPECT_EQ(SaveBigStep(2), later) << "stage 2 itself rewrites it";
    serverClock.now = serverClock.now.AddHours(1);
    // A stage past 2 writes the date only when there is none, so here the one from stage 2 stays.
    EXPECT_EQ(SaveBigStep(3), later);

    // The new record has no date, so jumping straight to 5 fills it in.
    record = ProfileData();
    EXPECT_EQ(SaveBigStep(5), TimeUtils::UtcToInnerTime(serverClock.now));

    TutorialSaveStepRequest step;
    step.UITutorialStepId = "s1";
    ASSERT_TRUE(engine.Run(step, record));
    EXPECT_EQ(record.UI_Tutorial_Step, "s1");
    EXPECT_EQ(record.Tutorial_Big_State, 5) << "no big step given";
    // The big step is given as text and stored as a number. It may also go backwards, here from 5
    // to 2.
    step.TutorialBigStepId = "2";
    ASSERT_TRUE(engine.Run(step, record));
    EXPECT_EQ(record.Tutorial_Big_State, 2);

    TutorialResetRequest reset;
    ASSERT_TRUE(engine.Run(reset, record));
    EXPECT_EQ(record.Tutorial_Big_State, 0);
    EXPECT_EQ(record.UI_Tutorial_Step, "1_-1_BattleWindow_WaitMainMenuLoaded");
}

TEST_F(TutorialOperationsTest, AddedCardsFillTheDeckUpToSixAndTheFirstThreeDecksCopyIt) {
    Localize("\"UI_CARDS_COLLECTION_TXT_DEFAULT_NAME\": \"Deck {0}\"");
    record.ActiveCardsIds = std::vector<std::string>{"a", "b", "c", "d", "e"};
    record.ActiveCardsSet.emplace(5);
    (*record.ActiveCardsSet)[3].Name = "kept";
    TutorialAddActiveCardsRequest add;
    // Five cards are held: "a" is a duplicate, "200005" takes the sixth place and "200010" is left
    // out, yet the run still succeeds.
    add.AddedCardIds = {"a", "200005", "200010"};
    ASSERT_TRUE(engine.Run(add, record));
    const std::vector<std::string> six{"a", "b", "c", "d", "e", "200005"};
    EXPECT_EQ(record.ActiveCardsIds, six) << "a held id adds nothing; the seventh is out of bounds";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*record.ActiveCardsSet)[i].Cards, six);
        // The number put into the deck name counts from one, while the list index counts from
        // zero.
        EXPECT_EQ((*record.ActiveCardsSet)[i].Name, "Deck " + std::to_string(i + 1));
    }
    EXPECT_EQ((*record.ActiveCardsSet)[3].Name, "kept");
}

TEST_F(TutorialOperationsTest, ScriptedTomesComeWithThreeKeysInTheFreeSlot) {
    ChestType("400014", "\"UnlockingDuration\": 60");
    TutorialNewTomeStepRequest step;
    step.ChestId = "400014";
    step.Cards = {{"200002", 2}, {"200005", 1}};
    step.SoftCurrencyCount = 15;
    // Old chests are removed before the free slot is sought. That is why slot 0 is reported
    // although a chest held it, and why one chest remains.
    step.WithClear = true;
    int slot = -1;
    step.OnComplete = [&slot](int free) { slot = free; };
    record.Chests.resize(2);
    record.Chests[1].ChestIndex = 0;
    record.CurrentChestKeys = 4;
    ASSERT_TRUE(engine.Run(step, record));
    step.OnOperationComplete(true);
    EXPECT_EQ(slot, 0);
    ASSERT_EQ(record.Chests.size(), 1U);
    const auto& chest = record.Chests[0];
    EXPECT_EQ(chest.ChestIndex, 0);
    EXPECT_EQ(chest.State, ChestState::NotAcquired);
    EXPECT_EQ(chest.KeysCount, 3);
    EXPECT_EQ(chest.SoftCurrencyAmount, 15);
    ASSERT_EQ(chest.Cards->size(), 2U);
    EXPECT_EQ((*chest.Cards)[1].Id, "200005");
    // The four keys collected earlier are reset along with the chests.
    EXPECT_EQ(record.CurrentChestKeys, 0);

    TutorialAddTomeRequest tome;
    tome.ChestData = RegistryData::GetDataById<DataContainers::ChestServerData>("400014");
    tome.OnComplete = [&slot](int free) { slot = free; };
    ASSERT_TRUE(engine.Run(tome, record));
    tome.OnOperationComplete(true);
    // Nothing is cleared this time, so the first chest still holds slot 0 and the next free one is
    // 1.
    EXPECT_EQ(slot, 1);
    ASSERT_EQ(record.Chests.size(), 2U);
    EXPECT_EQ(record.Chests[1].ChestIndex, -1) << "the slot is reported, not set";
    EXPECT_EQ(record.Chests[1].KeysCount, 3);
}

} // namespace
} // namespace VT::ProfileTest
