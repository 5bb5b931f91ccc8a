/*
 * Runs daily quest requests against an in-memory profile record and checks what they leave behind.
 * The fixture writes the quest definitions, each test fills the record's quest list by hand, and
 * engine.Run applies a request and returns its result. Tests that follow progress or claim
 * callbacks then pass that result to OnOperationComplete themselves. Outcomes are read from the
 * record, from the callback strings, and from the currency and error logs the base fixture
 * collects.
 */
#include "profile/daily/DailyQuestOperations.h"

#include "profile/daily/test/DailyTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::DailyQuestData;

// Three definitions serve all the tests: "std" has an objective of 5 at the "easy" difficulty,
// "rep" repeats, and "begin" is of type 1 without repeating. Tests add further definitions only
// for their own case.
struct DailyQuestOperationsTest : DailyFixture {
    DailyQuestOperationsTest() {
        Difficulty("easy", 1);
        Quest("std", 2, R"("Easy": [5])");
        Quest("rep", 0, R"("Repeating": true)");
        Quest("begin", 1);
        // The device clock runs two hours ahead of the server clock, so a check can tell which of
        // the two stamped a time.
        ServerClock::SetLocalClock([this] { return serverClock.now.AddHours(2); });
    }
    // The clock is static state and its lambda holds this fixture's address, so it has to be
    // cleared before the fixture is gone.
    ~DailyQuestOperationsTest() override { ServerClock::SetLocalClock(nullptr); }

    // The returned reference points into the list's vector: set fields through it before the next
    // AddToList, which may move the entries.
    DailyQuestData& AddToList(const std::string& guid, const std::string& id) {
        if (!record.CurrentDailyQuestList) {
            record.CurrentDailyQuestList.emplace();
        }
        auto& quest = record.CurrentDailyQuestList->emplace_back();
        quest.GUID = guid;
        quest.Id = id;
        // Every entry gets "easy", the difficulty for which "std" defines its objective.
        quest.DifficultyId = "easy";
        return quest;
    }
    // GUIDs in list order. A record without a list and one with an empty list both give an empty
    // result.
    std::vector<std::string> Guids() const {
        std::vector<std::string> guids;
        // value_or returns a copy, which the loop keeps alive until it ends.
        for (const auto& quest : record.CurrentDailyQuestList.value_or(std::vector<DailyQuestData>{})) {
            guids.push_back(quest.GUID);
        }
        return guids;
    }
    // Sends one progress change through both stages, the run and the completion call, and returns
    // the run's result. Callbacks are written to calls as text such as "q 4->5"; a null calls
    // drops them.
    bool Progress(const std::string& guid, int delta, bool overwrite, std::vector<std::string>* calls = nullptr) {
        DailyQuestChangeProgressRequest progress;
        progress.QuestGUID = guid;
        progress.Delta = delta;
        progress.Overwrite = overwrite;
        progress.OnProgressChanged = [calls](const std::string& g, int from, int to) {
            if (calls) {
                calls->push_back(g + " " + std::to_string(from) + "->" + std::to_string(to));
            }
        };
        progress.OnQuestComplete = [calls](const std::string& g) {
            if (calls) {
                calls->push_back(g + " complete");
            }
        };
        const bool success = engine.Run(progress, record);
        progress.OnOperationComplete(success);
        return success;
    }
};

// Follows one quest through completion, refusal, reset and a second completion.
TEST_F(DailyQuestOperationsTest, ProgressIsClampedToTheObjectiveAndCompletesOnce) {
    // Starting from 4, a delta of 3 would give 7; the objective of 5 caps it, so the callback
    // reports 4->5.
    AddToList("q", "std").Progress = 4;
    std::vector<std::string> calls;
    EXPECT_TRUE(Progress("q", 3, false, &calls));
    // The reference stays usable to the end of the test, since nothing below adds or removes list
    // entries.
    const DailyQuestData& quest = record.CurrentDailyQuestList->front();
    EXPECT_EQ(quest.Progress, 5);
    EXPECT_TRUE(quest.Completed);
    EXPECT_EQ(quest.LocalCompletedAt, TimeUtils::UtcToInnerTime(serverClock.now.AddHours(2))) << "device time";
    EXPECT_EQ(record.CompletedQuestCount, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"q 4->5", "q complete"}));

    EXPECT_FALSE(Progress("q", 1, false)) << "a completed quest does not grow";
    EXPECT_EQ(record.CompletedQuestCount, 1);
    EXPECT_FALSE(Progress("missing", 1, false));

    calls.clear();
    // With Overwrite the delta is the new value, not a step: -4 replaces 5 and is raised to 0.
    // That also clears Completed, and no completion callback is heard.
    EXPECT_TRUE(Progress("q", -4, true, &calls)) << "an overwrite below 0 sets 0";
    EXPECT_EQ(quest.Progress, 0);
    EXPECT_FALSE(quest.Completed);
    EXPECT_EQ(calls, (std::vector<std::string>{"q 5->0"}));
    // The reset did not take back the earlier completion, so 0 + 5 brings the count from 1 to 2.
    EXPECT_TRUE(Progress("q", 5, false));
    EXPECT_EQ(record.CompletedQuestCount, 2) << "reaching the objective again counts again";
}

// Each request touches a different subset of two quests, so a flag that leaks to the other entry
// shows up.
TEST_F(DailyQuestOperationsTest, FlagOperationsChangeOnlyTheListedQuests) {
    AddToList("a", "std").Progress = 3;
    AddToList("b", "std").Progress = 2;
    DailyQuestChangeHasChangesRequest seen;
    // QuestIds is matched against GUIDs here: both entries have the Id "std". An entry that
    // matches nothing does not make the run fail.
    seen.QuestIds = {"a", "unknown"};
    EXPECT_TRUE(engine.Run(seen, record));
    DailyQuestChangeReceivedRequest received;
    received.QuestIds = {"b"};
    received.Received = true;
    EXPECT_TRUE(engine.Run(received, record));
    DailyQuestChangeStatusRequest status;
    status.QuestIds = {"a", "b"};
    status.IsNew = true;
    EXPECT_TRUE(engine.Run(status, record));
    DailyQuestChangeRetakenRequest retaken;
    retaken.QuestGUID = "b";
    retaken.Retaken = true;
    retaken.RetakenForFree = true;
    EXPECT_TRUE(engine.Run(retaken, record));

    const auto& quests = *record.CurrentDailyQuestList;
    // The seen request copied Progress into OldProgress for "a" alone; "b" has progress 2 but
    // keeps 0.
    EXPECT_EQ(quests[0].OldProgress, 3);
    EXPECT_EQ(quests[1].OldProgress, 0);
    EXPECT_FALSE(quests[0].Received);
    EXPECT_TRUE(quests[1].Received);
    EXPECT_TRUE(quests[0].IsNew && quests[1].IsNew);
    EXPECT_TRUE(quests[1].Retaken && quests[1].RetakenForFree);
    // No line of the test sets a level: "b" picked up 123 from the requests aimed at it, while "a"
    // keeps the default.
    EXPECT_EQ(quests[1].PlayerLevel, 123);
    EXPECT_EQ(quests[0].PlayerLevel, 0);
}

TEST_F(DailyQuestOperationsTest, AClaimGrantsEveryRewardOnceAndRemovesTheQuest) {
    Card("card_a", 0);
    Reward("qp", 2);
    Reward("gold", 1, R"("PriceType": 1)");
    Reward("gems", 1, R"("PriceType": 0)");
    // This price type is neither gem nor gold; its amount of 9 adds no line to the currency log
    // checked below.
    Reward("usd", 1, R"("PriceType": 2)");
    Reward("card", 0);
    DailyQuestData& quest = AddToList("q", "begin");
    quest.RewardData.emplace();
    // The first row spells out std::tuple to fix the element type, which lets the other rows be
    // plain braces. "gone" has no definition on purpose.
    for (auto [id, amount, item] : {std::tuple{"qp", 10, "100005"},
                                    {"gold", 50, "quest_gold_currency_low"},
                                    {"gems", 3, "100002"},
                                    {"usd", 9, ""},
                                    {"card", 2, "card_a"},
                                    {"gone", 7, ""}}) {
        auto& reward = quest.RewardData->emplace_back();
        reward.Id = id;
        reward.Amount = amount;
        reward.ItemId = item;
    }
    // Starting balances differ so that sums can't be confused: 100 + 50 = 150 gold, 1 + 3 = 4
    // gems, 5 + 10 = 15 points.
    record.Monet = 100;
    record.Gems = 1;
    record.QuestPoints = 5;
    TimedPoolRequestUtils::UpdatePool(record.CurrentDailyQuestPool, std::vector<std::string>{"begin"}, serverClock.now);
    // Taking "begin" out of the queue first gives the later size check its meaning: the claim has
    // to put it back.
    TimedPoolRequestUtils::RemoveFromQueue(record.CurrentDailyQuestPool, "begin", serverClock.now);

    DailyQuestClaimRewardsRequest claim;
    claim.QuestGUID = "q";
    std::vector<std::string> calls;
    claim.OnSuccess = [&] { calls.push_back("success"); };
    claim.OnFail = [&] { calls.push_back("fail"); };
    const bool first = engine.Run(claim, record);
    claim.OnOperationComplete(first);
    EXPECT_TRUE(first);
    EXPECT_EQ(record.QuestPoints, 15);
    EXPECT_EQ(record.Monet, 150);
    EXPECT_EQ(record.Gems, 4);
    // An assertion that stops the test, because the next lines index the list.
    ASSERT_EQ(record.CardsIds->size(), 1U);
    EXPECT_EQ((*record.CardsIds)[0].Count, 2);
    EXPECT_EQ((*record.CardsIds)[0].Level, 0);
    // A log line holds the item, the amount, the balance before the grant, the quest's id and the
    // source. Gold is logged under 100001, not under the reward's own ItemId.
    EXPECT_EQ(currency, (std::vector<std::string>{"100005 add 10 5 begin quest", "100001 add 50 100 begin quest",
                                                  "100002 add 3 1 begin quest", "card_a add 2 0 begin quest"}));
    EXPECT_TRUE(errors.Has("\"gone\"")) << "a reward without its record is skipped and logged";
    EXPECT_TRUE(Guids().empty());
    EXPECT_EQ(record.CompletedBasicQuestList, (std::vector<std::string>{"begin"}));
    ASSERT_TRUE(record.CurrentDailyQuestPool.ItemsInQueueData);
    EXPECT_EQ(record.CurrentDailyQuestPool.ItemsInQueueData->size(), 1U) << "the record is back in the queue";

    // A quest already marked as claimed is refused, and only OnFail is heard.
    AddToList("q2", "std").Claimed = true;
    DailyQuestClaimRewardsRequest again;
    again.QuestGUID = "q2";
    again.OnFail = [&] { calls.push_back("fail"); };
    const bool second = engine.Run(again, record);
    again.OnOperationComplete(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(calls, (std::vector<std::string>{"success", "fail"}));
}

// CompletedBasicQuestList gets the quest's id, not its GUID, and only for type 1 without
// repeating.
TEST_F(DailyQuestOperationsTest, RemovingRemembersOnlyNonRepeatingBeginnerQuests) {
    Quest("begin_rep", 1, R"("Repeating": true)");
    for (const char* id : {"std", "rep", "begin_rep", "begin"}) {
        AddToList(std::string("g-") + id, id);
    }
    // The last GUID is in no list, yet its removal still counts as a success.
    for (const char* id : {"std", "rep", "begin_rep", "begin", "unknown"}) {
        DailyQuestRemoveRequest remove;
        remove.QuestGUID = std::string("g-") + id;
        EXPECT_TRUE(engine.Run(remove, record)) << id;
    }
    EXPECT_TRUE(Guids().empty());
    EXPECT_EQ(record.CompletedBasicQuestList, (std::vector<std::string>{"begin"}));
}

TEST_F(DailyQuestOperationsTest, YesterdaysRepeatingQuestsAreRemovedSideBySide) {
    // "r1" and "r2" are neighbours: a removal loop that steps on after erasing would skip "r2".
    // The first letter of the GUID picks the definition.
    for (const char* guid : {"s1", "r1", "r2", "s2"}) {
        AddToList(guid, guid[0] == 'r' ? "rep" : "std");
    }
    DailyQuestRemoveRepeatingRequest none;
    EXPECT_FALSE(engine.Run(none, record)) << "no repeating quest was ever added";

    // One minute past midnight of the server's current day, so no day has passed yet.
    record.RepeatingDailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(serverClock.now.Date().AddMinutes(1));
    DailyQuestRemoveRepeatingRequest sameDay;
    EXPECT_FALSE(engine.Run(sameDay, record));
    EXPECT_EQ(Guids().size(), 4U);

    record.RepeatingDailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(serverClock.now.AddDays(-1));
    DailyQuestRemoveRepeatingRequest nextDay;
    std::vector<std::string> outdated;
    // The GUID is copied inside the callback because the quest itself leaves the list. The
    // callback is heard during the run, without a completion call.
    nextDay.OnQuestOutdated = [&](const DailyQuestData& quest) { outdated.push_back(quest.GUID); };
    EXPECT_TRUE(engine.Run(nextDay, record));
    EXPECT_EQ(outdated, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(Guids(), (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(DailyQuestOperationsTest, QuestsOfDeletedRecordsAreCompletedOnce) {
    Quest("old", 2, R"("Deleted": true)");
    AddToList("d", "old");
    // Already completed, so it must neither raise the count nor be logged again.
    AddToList("done", "old").Completed = true;
    AddToList("s", "std");
    AddToList("x", "unknown");
    DailyQuestCompleteDeleted complete;
    EXPECT_TRUE(engine.Run(complete, record));
    // Indexes follow the order of adding: 0 is "d", 1 "done", 2 "s", 3 "x".
    const auto& quests = *record.CurrentDailyQuestList;
    EXPECT_TRUE(quests[0].Completed);
    EXPECT_FALSE(quests[2].Completed);
    EXPECT_FALSE(quests[3].Completed) << "a quest without its record is not read";
    EXPECT_EQ(record.CompletedQuestCount, 1);
    EXPECT_TRUE(errors.Has("[DailyQuestCompleteDeleted] Autocompleting deleted quest old d"));
    EXPECT_FALSE(errors.Has("Autocompleting deleted quest old done"));
}

} // namespace
} // namespace VT::ProfileTest
