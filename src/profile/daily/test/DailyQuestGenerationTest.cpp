/*
 * Checks how the list of daily quests is first filled, topped up day by day, filtered by
 * conditions and changed by a retake. The fixture writes difficulties, rewards, the common
 * settings and five standard quests s1 to s5; tests add beginner quests (type 1, ids starting with
 * b) and special quests (type 0). Get runs the generation on the shared record, while Put places a
 * quest by hand so that a test can start from a chosen list. Three pieces of state in the record
 * decide the outcome: the list itself, the stamps of the last runs, and the pool where drawn
 * standard quests wait before they can come again.
 */
#include "profile/daily/DailyQuestGeneration.h"

#include "profile/daily/test/DailyTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::DailyQuestCondition;
using DataContainers::DailyQuestData;
using DataContainers::DailyQuestServerData;

struct DailyQuestGenerationTest : DailyFixture {
    DailyQuestGenerationTest() {
        Difficulty("beginner", 0);
        // Easy has quest points but no RewardCount, hard has a RewardCount but no points. The
        // first test relies on this to tell the two sources of rewards apart.
        Asset("DataContainers/Server/DailyQuests/Difficulties/easy", "VT.DataContainers.DailyQuestDifficultyServerData",
              R"("Id": "easy", "Difficulty": 1, "QuestPoints": 5, "CurrencyItemId": "100005", "Weight": 1)");
        Asset("DataContainers/Server/DailyQuests/Difficulties/medium",
              "VT.DataContainers.DailyQuestDifficultyServerData",
              R"("Id": "medium", "Difficulty": 2, "QuestPoints": 8, "RewardCount": 1, "Weight": 1)");
        Asset("DataContainers/Server/DailyQuests/Difficulties/hard", "VT.DataContainers.DailyQuestDifficultyServerData",
              R"("Id": "hard", "Difficulty": 3, "RewardCount": 1, "Weight": 1)");
        Reward("qp", 2);
        Reward("gold_m", 1, R"("PriceType": 1, "UsedInPool": true, "UsedInMediumDifficulty": true, "Amount": [20],
                               "Weight": 1)");
        // Starter quests and starter difficulties are paired by position: s1 gets hard and s2 gets
        // easy.
        Common(R"("BeginnerQuestCount": 3, "StandartQuestCount": 3, "QuestSigma": 1, "DifficultySigma": 1,
                  "RewardSigma": 1, "StarterQuestIds": ["s1", "s2"], "StarterDifficultiesIds": ["hard", "easy"])");
        for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) {
            Quest(id, 2, R"("Weight": 1)");
        }
    }

    bool Get(bool ignoreChecks = false) {
        DailyQuestGetRequest get;
        get.IgnoreChecks = ignoreChecks;
        return engine.Run(get, record, 40);
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& quest : record.CurrentDailyQuestList.value_or(std::vector<DailyQuestData>{})) {
            ids.push_back(quest.Id);
        }
        return ids;
    }
    // True when the id starts with b: a search from the end that may begin no later than position
    // 0 can only match at the front.
    static bool Beginner(const std::string& id) { return id.rfind("b", 0) == 0; }
    // Appends to the list, creating it if needed. The returned reference lasts only until the list
    // grows or is rebuilt, so do not hold it across another Put or a run.
    DailyQuestData& Put(const std::string& guid, const std::string& id, const std::string& difficulty = "easy") {
        if (!record.CurrentDailyQuestList) {
            record.CurrentDailyQuestList.emplace();
        }
        auto& quest = record.CurrentDailyQuestList->emplace_back();
        quest.GUID = guid;
        quest.Id = id;
        quest.DifficultyId = difficulty;
        return quest;
    }
};

TEST_F(DailyQuestGenerationTest, TheFirstRunSeedsTheListInItsOrderAndAddsNoDaysQuest) {
    Quest("b1", 1, R"("Condition": 6)");
    Quest("b2", 1, R"("Condition": 6)");
    Quest("b3", 1);
    Quest("sp", 0);
    EXPECT_TRUE(Get());
    const auto ids = Ids();
    // One beginner, two starters, one drawn standard quest, a second beginner, the special quest
    // and a last beginner make 7. That meets both counts of 3, for beginners and for standard
    // quests.
    ASSERT_EQ(ids.size(), 7U);
    EXPECT_TRUE(Beginner(ids[0]));
    EXPECT_EQ(ids[1], "s1");
    EXPECT_EQ(ids[2], "s2");
    EXPECT_TRUE(ids[3] == "s3" || ids[3] == "s4" || ids[3] == "s5") << ids[3];
    EXPECT_TRUE(Beginner(ids[4]));
    EXPECT_EQ(ids[5], "sp");
    EXPECT_TRUE(Beginner(ids[6])) << "the top-up";
    EXPECT_NE(ids[0], ids[4]);
    const auto& quests = *record.CurrentDailyQuestList;
    EXPECT_EQ(quests[1].DifficultyId, "hard") << "starter difficulties";
    EXPECT_EQ(quests[2].DifficultyId, "easy");
    EXPECT_EQ(quests[0].DifficultyId, "beginner");
    EXPECT_EQ(quests[5].DifficultyId, "medium");
    for (const auto& quest : quests) {
        EXPECT_EQ(quest.GUID.size(), 36U);
        EXPECT_TRUE(std::none_of(quest.GUID.begin(), quest.GUID.end(), [](char c) { return std::isupper(c); }));
        EXPECT_EQ(quest.CreatedAt, TimeUtils::UtcToInnerTime(serverClock.now));
    }
    ASSERT_EQ(quests[2].RewardData->size(), 1U) << "the easy difficulty's quest points, no pool reward";
    EXPECT_EQ((*quests[2].RewardData)[0].Id, "qp");
    EXPECT_EQ((*quests[2].RewardData)[0].Amount, 5);
    EXPECT_EQ((*quests[1].RewardData)[0].Id, "gold_m") << "a hard quest takes rewards flagged for medium";
    EXPECT_EQ((*quests[1].RewardData)[0].ItemId, "quest_gold_currency_low");
    EXPECT_EQ(record.DailyQuestsGetDateTime, TimeUtils::UtcToInnerTime(serverClock.now));
    // The three are s1, s2 and the one drawn from s3 to s5: starters are taken out of circulation
    // just like drawn quests.
    EXPECT_EQ(record.CurrentDailyQuestPool.DelayedItemsData->size(), 3U) << "drawn standard records wait";

    EXPECT_TRUE(Get(true)) << "the same day adds no standard quest, even ignoring the checks";
    EXPECT_EQ(Ids().size(), 7U);
}

TEST_F(DailyQuestGenerationTest, EachDayPassedAddsOneStandardQuestUpToTheCount) {
    Put("a", "s1");
    Put("b", "s2");
    // Without a stamp the run would count as the first one and seed the list; a stamp one day old
    // allows exactly one new quest.
    record.DailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(serverClock.now.AddDays(-1));
    EXPECT_TRUE(Get());
    EXPECT_EQ(Ids().size(), 3U);
    EXPECT_EQ(Ids().front(), "s1");
    EXPECT_EQ(Ids().back(), "s2") << "a new standard quest goes in before the last";

    // Leaves one quest of a possible three. Four days have passed but only two places are free, so
    // the smaller number, 2, is added.
    record.CurrentDailyQuestList->resize(1);
    record.DailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(serverClock.now.AddDays(-4));
    EXPECT_TRUE(Get());
    EXPECT_EQ(Ids().size(), 3U) << "four days passed, two quests were missing";
}

TEST_F(DailyQuestGenerationTest, ARepeatingSpecialQuestComesOnceADayAndOthersNeverTwice) {
    // A count of 0 keeps standard quests out, so the list shows special quests alone. The stamp
    // set below keeps the run from being treated as the first.
    Common(R"("StandartQuestCount": 0)");
    Quest("rep", 0, R"("Repeating": true)");
    record.DailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(serverClock.now);
    EXPECT_TRUE(Get());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"rep"}));
    EXPECT_EQ(record.RepeatingDailyQuestsGetDateTime, TimeUtils::UtcToInnerTime(serverClock.now));
    // Emptying the list shows that the stamp, and not the presence of the quest, holds the
    // repeating quest back for the rest of the day.
    record.CurrentDailyQuestList->clear();
    EXPECT_TRUE(Get());
    EXPECT_TRUE(Ids().empty()) << "not again today";
    serverClock.now = serverClock.now.AddDays(1);
    EXPECT_TRUE(Get());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"rep"}));

    Quest("once", 0);
    Reload();
    Put("x", "once");
    // Removes rep, which stands first, and leaves only once. The next run may bring rep back but
    // must not add a second once beside the one already listed.
    record.CurrentDailyQuestList->erase(record.CurrentDailyQuestList->begin());
    serverClock.now = serverClock.now.AddDays(1);
    EXPECT_TRUE(Get());
    const auto ids = Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), std::string("once")), 1);
}

TEST_F(DailyQuestGenerationTest, ConditionsAndPrerequisitesKeepQuestsOut) {
    struct Case {
        const char* members;
        bool eligible;
    };
    Quest("done", 1);
    Quest("open", 1);
    Quest("gone", 1, R"("Deleted": true)");
    record.CompletedBasicQuestList = {"done"};
    record.Level = 2;
    for (const Case& c : {
             Case{R"("Condition": 1)", false},                                   // level below 3
             Case{R"("Condition": 2)", false},                                   // no guild
             Case{R"("Condition": 0, "GameMode": 3)", false},                    // team battles locked
             Case{R"("AfterAny": ["done", "open"], "AfterAnyCount": 1)", true},  // one of them is done
             Case{R"("AfterAny": ["done", "gone"], "AfterAnyCount": 2)", false}, // a deleted one does not count
             Case{R"("AfterAll": ["done", "gone", "missing"])", true},           // ... nor block
             Case{R"("AfterAll": ["done", "open"])", false},
         }) {
        // Each case overwrites the same record q, and the reload makes the registry return the new
        // version.
        Quest("q", 2, c.members);
        Reload();
        std::vector<std::shared_ptr<DailyQuestServerData>> candidates{
            RegistryData::GetDataById<DailyQuestServerData>("q")};
        // CheckConditions is called directly here, so the time is set by hand. It removes
        // ineligible quests from the vector passed in, and the remaining size, 1 or 0, is the
        // result.
        DailyQuestAddRequest add;
        add.Now = serverClock.now;
        add.CheckConditions(record, candidates);
        EXPECT_EQ(candidates.size(), c.eligible ? 1U : 0U) << c.members;
    }
    DailyQuestServerData quest;
    // Raises the level to 3 and adds a guild, the two things whose lack ruled out conditions 1 and
    // 2 above.
    record.Level = 3;
    record.ClanId = "clan";
    for (int condition : {0, 1, 2, 6}) {
        quest.Condition = static_cast<DailyQuestCondition>(condition);
        EXPECT_TRUE(DailyQuestAddRequest::ConditionHolds(record, quest)) << condition;
    }
    for (int condition : {3, 7, 13, 19, 22, 23, 200}) {
        quest.Condition = static_cast<DailyQuestCondition>(condition);
        EXPECT_FALSE(DailyQuestAddRequest::ConditionHolds(record, quest)) << condition << ": the player has no cards";
    }
}

TEST_F(DailyQuestGenerationTest, ARetakeReplacesTheQuestInPlaceWithItsDifficulty) {
    Common(R"("RetakePrice": 10, "QuestSigma": 1, "DifficultySigma": 1, "RewardSigma": 1)");
    Put("a", "s1", "easy");
    Put("b", "s2", "hard");
    Put("c", "s3", "easy");
    // Fills the pool with all five quests and then sends the three listed ones to wait, which
    // leaves only s4 and s5 to be drawn. The pool has to be filled before anything can be taken
    // from it.
    TimedPoolRequestUtils::UpdatePool(record.CurrentDailyQuestPool,
                                      std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}, serverClock.now);
    for (const char* id : {"s1", "s2", "s3"}) {
        TimedPoolRequestUtils::RemoveFromQueue(record.CurrentDailyQuestPool, id, serverClock.now);
    }
    // One gem short of the price of 10: the callback receives the missing amount, 10 - 9 = 1, and
    // the list stays as it was.
    record.Gems = 9;
    DailyQuestRetakeRequest paid;
    paid.QuestGUID = "b";
    std::vector<int> missing;
    paid.OnFail = [&](int gems) { missing.push_back(gems); };
    EXPECT_FALSE(engine.Run(paid, record, 40));
    EXPECT_EQ(missing, (std::vector<int>{1}));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"s1", "s2", "s3"}));

    DailyQuestRetakeRequest free;
    free.QuestGUID = "b";
    free.ForFree = true;
    EXPECT_TRUE(engine.Run(free, record, 40));
    const auto ids = Ids();
    ASSERT_EQ(ids.size(), 3U);
    EXPECT_TRUE(ids[1] == "s4" || ids[1] == "s5") << ids[1];
    // The new quest takes index 1 and keeps the difficulty of the old one; the GUID it replaced
    // survives in RetakenGUID.
    const DailyQuestData& replaced = (*record.CurrentDailyQuestList)[1];
    EXPECT_EQ(replaced.DifficultyId, "hard");
    EXPECT_TRUE(replaced.Retaken && replaced.Received && !replaced.IsNew);
    EXPECT_EQ(replaced.RetakenGUID, "b");
    EXPECT_EQ(record.DailyQuestsRerollDateTime, TimeUtils::UtcToInnerTime(serverClock.now));
    EXPECT_EQ(record.Gems, 9);

    record.Gems = 25;
    DailyQuestRetakeRequest charged;
    // The GUID is copied into the request before the run, which replaces the very quest this
    // reference points to.
    charged.QuestGUID = replaced.GUID;
    EXPECT_TRUE(engine.Run(charged, record, 40));
    EXPECT_EQ(record.Gems, 15);
    // Stands at 1 after one free and one paid retake, so the free one was not counted. The log
    // line below gives the price, 10, and then the balance before it, 25.
    EXPECT_EQ(record.AnalyticsData.CountOfferInGame, 1);
    EXPECT_EQ(currency.back(), "100002 spent 10 25 common quest");

    // Sends all five standard quests to wait, so there is no replacement to draw. The request must
    // notice this before it takes any gems, and the balance stays at 15.
    for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) {
        TimedPoolRequestUtils::RemoveFromQueue(record.CurrentDailyQuestPool, id, serverClock.now);
    }
    DailyQuestRetakeRequest nothingLeft;
    nothingLeft.QuestGUID = (*record.CurrentDailyQuestList)[0].GUID;
    EXPECT_FALSE(engine.Run(nothingLeft, record, 40)) << "every standard record waits: nothing is charged";
    EXPECT_EQ(record.Gems, 15);

    (*record.CurrentDailyQuestList)[2].Completed = true;
    // The quest with GUID c was just marked completed, and that blocks a retake even when it costs
    // nothing.
    DailyQuestRetakeRequest completed;
    completed.QuestGUID = "c";
    completed.ForFree = true;
    EXPECT_FALSE(engine.Run(completed, record, 40));
    DailyQuestRetakeRequest unknown;
    unknown.QuestGUID = "zz";
    EXPECT_FALSE(engine.Run(unknown, record, 40));
    EXPECT_TRUE(errors.Has("GAME_LOG: DailyQuestRetakeRequest. DailyQuestClientData with id: zz is null"));
}

} // namespace
} // namespace VT::ProfileTest
