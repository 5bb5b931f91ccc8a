/*
 * Checks daily quests from two sides: the model, with its sorting and localized texts, and the
 * request helpers that work directly on stored records. Where a test needs balance or texts, it
 * writes them through the fixture, then fills a record and either passes it to a helper or copies
 * it into a model with UpdateFrom. Two tests ask both sides the same question about one record, so
 * the two paths cannot drift apart unnoticed. The card reward test goes further and runs a whole
 * operation against a profile record, which it then inspects in place.
 */
#include "profile/model/DailyQuestModels.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/QuestRequestUtils.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using DataContainers::DailyQuestData;
using DataContainers::DailyQuestType;
using Models::DailyQuestModel;
using Models::DailyQuestModelComparer;

struct DailyQuestTest : ProfileFixture {
    DailyQuestTest() { Difficulty("easy", 1); }

    // The GUID joins the id and the completion time, so an open and a completed copy of one quest
    // stay distinct in the output of Order: "g-a_standart" against
    // "g-a_standart2024-01-01T12:00:00Z".
    static std::shared_ptr<DailyQuestModel> Model(const std::string& id, bool completed,
                                                  const std::string& completedAt = "") {
        DailyQuestData data;
        data.Id = id;
        data.GUID = "g-" + id + completedAt;
        data.DifficultyId = "easy";
        data.Completed = completed;
        data.LocalCompletedAt = completedAt;
        auto model = std::make_shared<DailyQuestModel>();
        model->UpdateFrom(data);
        return model;
    }
    // Takes the list by value, so sorting leaves the caller's list alone. The comparer serves as
    // "comes before" and has to be a strict ordering for std::stable_sort; quests it treats as
    // equal keep their input order.
    static std::vector<std::string> Order(std::vector<std::shared_ptr<DailyQuestModel>> quests) {
        DailyQuestModelComparer comparer;
        std::stable_sort(quests.begin(), quests.end(), [&](const auto& a, const auto& b) { return comparer(*a, *b); });
        std::vector<std::string> order;
        for (const auto& quest : quests) {
            order.push_back(quest->GUID);
        }
        return order;
    }
};

TEST_F(DailyQuestTest, TheListShowsCompletedQuestsFirstThenByTypeThenByIdOrCompletionTime) {
    // The second argument is the quest type: 0 Special, 1 Beginner, 2 Standart. The ids work
    // against it on purpose: "a_standart" sorts before "b_special" by name, yet the special quest
    // has to come first.
    Quest("b_special", 0);
    Quest("a_standart", 2);
    Quest("c_standart", 2);
    Quest("beginner", 1);
    // The input starts with the open quests and puts c before a, so an unsorted list cannot pass.
    // The completed beginner quest has the latest time, 23:00, and still leads, which shows that
    // type is compared before time.
    const auto order =
        Order({Model("c_standart", false), Model("a_standart", false), Model("beginner", false),
               Model("b_special", false), Model("c_standart", true, "2024-01-01T10:00:00Z"),
               Model("a_standart", true, "2024-01-01T12:00:00Z"), Model("beginner", true, "2024-01-01T23:00:00Z")});
    EXPECT_EQ(order, (std::vector<std::string>{"g-beginner2024-01-01T23:00:00Z", // completed: Beginner before Standart
                                               "g-c_standart2024-01-01T10:00:00Z", // completed earlier, whatever the id
                                               "g-a_standart2024-01-01T12:00:00Z",
                                               "g-b_special", // open: Special, Beginner, Standart
                                               "g-beginner", "g-a_standart", "g-c_standart"}));
}

TEST_F(DailyQuestTest, TimeObjectivesReadAsMinutesAndSeconds) {
    Localize(
        R"("TIME_MINUTE": "m", "TIME_SECOND": "s", "Q_DESC": "Play {0}", "ID_DAILY_QUEST_CONDITION_ALL_TIMES1": "x")");
    struct Case {
        int objective;
        bool isTime;
        const char* text;
    };
    // Parts that are zero are left out, and whole hours are dropped: 3690 is 1 h 1 min 30 s and
    // reads "1m 30s", while 3600 leaves nothing after the space. Without IsTime the 90 is printed
    // as a plain number.
    for (const Case& c : {Case{90, true, "Play 1m 30s"}, Case{60, true, "Play 1m"}, Case{45, true, "Play 45s"},
                          Case{3600, true, "Play "}, Case{3690, true, "Play 1m 30s"}, Case{90, false, "Play 90"}}) {
        Quest("q", 2,
              std::string("\"Description\": \"Q_DESC\", \"IsTime\": ") + (c.isTime ? "true" : "false") +
                  ", \"Easy\": [" + std::to_string(c.objective) + "]");
        // Each round rewrites the asset of the same quest "q", so the data is reloaded before a
        // model reads the new objective.
        Reload();
        EXPECT_EQ(Model("q", false)->GetLocalizedDescription(), c.text) << c.objective;
    }
}

TEST_F(DailyQuestTest, TheDescriptionFillsTheRequirementOnlyWhereItIsAskedFor) {
    // {0} takes the objective, {1} the requirement and {2} the counted word. An objective of 3
    // selects the TIMES2 key, hence "times". "play" has neither {1} in its text nor a requirement
    // list.
    Localize(R"("WIN": "Win {0} of {1} {2}", "PLAY": "Play {0} {2}", "ID_DAILY_QUEST_CONDITION_ALL_TIMES2": "times")");
    Quest("win", 2, R"("Description": "WIN", "Easy": [3], "EasyRequirements": [5])");
    Quest("play", 2, R"("Description": "PLAY", "Easy": [3])");
    EXPECT_EQ(Model("win", false)->GetLocalizedDescription(), "Win 3 of 5 times");
    EXPECT_EQ(Model("play", false)->GetLocalizedDescription(), "Play 3 times");
}

TEST_F(DailyQuestTest, CountedWordsFollowTheRussianPluralRule) {
    // 1 and 5 share one key here. 12, 13 and 14 belong to it as well, although their last digits,
    // 2 to 4, put numbers such as 22 and 104 in the other group.
    for (int n : {1, 5, 11, 12, 14, 25, 0, 13, 111}) {
        EXPECT_EQ(DailyQuestModel::RussianPluralKey(n), "ID_DAILY_QUEST_CONDITION_ALL_TIMES1") << n;
    }
    for (int n : {2, 3, 4, 22, 104, 1002, 112}) {
        EXPECT_EQ(DailyQuestModel::RussianPluralKey(n), "ID_DAILY_QUEST_CONDITION_ALL_TIMES2") << n;
    }
    Localize(R"("ID_DAILY_QUEST_CONDITION_ALL_TIMES2": "раза")");
    EXPECT_EQ(DailyQuestModel::GetRussianPlural(3), "раза");
}

TEST_F(DailyQuestTest, ProgressChangesUntilItIsAcknowledged) {
    DailyQuestData data;
    data.Progress = 3;
    data.OldProgress = 1;
    DailyQuestModel model;
    model.UpdateFrom(data);
    EXPECT_TRUE(model.HasChanges());
    // The same model is updated a second time, so the flag must follow the new record: 3 against 1
    // is a change, 3 against 3 is none.
    data.OldProgress = 3;
    model.UpdateFrom(data);
    EXPECT_FALSE(model.HasChanges());
}

TEST_F(DailyQuestTest, RecordAndModelReadTheSameObjectiveAndDifficulty) {
    Difficulty("hard", 3);
    // PlayerLevel 1 reads index 1 of the "Hard" list, giving 6, while difficulty 3 takes the third
    // of DifficultyIds, giving 30. The two lists are indexed by different things.
    Quest("q", 2, R"("Hard": [4, 6, 8], "DifficultyIds": [10, 20, 30])");
    DailyQuestData record;
    record.Id = "q";
    record.DifficultyId = "hard";
    record.PlayerLevel = 1;
    DailyQuestModel model;
    model.UpdateFrom(record);
    EXPECT_EQ(Requests::QuestRequestUtils::GetObjective(record), 6);
    EXPECT_EQ(model.GetObjective(), 6);
    EXPECT_EQ(Requests::QuestRequestUtils::GetDifficultyType(record), DataContainers::DailyQuestDifficulty::Hard);
    EXPECT_EQ(model.GetDifficultyType(), DataContainers::DailyQuestDifficulty::Hard);
    EXPECT_EQ(Requests::QuestRequestUtils::GetDifficultyId(record), 30) << "the hard variant's id";
    EXPECT_EQ(model.GetDifficultyId(), 30);
}

TEST_F(DailyQuestTest, QuestsAreCountedByTheirRecordsType) {
    Quest("b1", 1);
    Quest("s1", 2);
    Quest("s2", 2);
    DataContainers::ProfileData record;
    auto& quests = record.CurrentDailyQuestList.emplace();
    // "unknown" has no quest asset, so it adds to no type and does not stop the count: four
    // entries give 2 + 1 + 0.
    for (const char* id : {"b1", "s1", "s2", "unknown"}) {
        quests.emplace_back().Id = id;
    }
    EXPECT_EQ(Requests::QuestRequestUtils::GetQuestCount(record, DailyQuestType::Standart), 2);
    EXPECT_EQ(Requests::QuestRequestUtils::GetQuestCount(record, DailyQuestType::Beginner), 1);
    EXPECT_EQ(Requests::QuestRequestUtils::GetQuestCount(record, DailyQuestType::Special), 0);
}

TEST_F(DailyQuestTest, AGiftsAmountIsItsTypesAmountAtItsLeagueStage) {
    Asset("DataContainers/Server/DailyQuests/Gifts/gold", "VT.DataContainers.DailyQuestGiftServerData",
          R"("Id": "gold", "Type": 1, "Amount": [10, 20, 30])");
    DataContainers::DailyQuestGiftData gift;
    gift.Id = "gold";
    // Stage 7 lies past the three amounts, so the last one, 30, applies.
    gift.LeagueGlobalStageId = 7;
    Models::DailyQuestGiftModel model;
    model.UpdateFrom(gift);
    EXPECT_EQ(Requests::QuestGiftRequestUtils::GetAmount(gift), 30) << "the stage is clamped to the list";
    EXPECT_EQ(model.GetAmount(), 30);
    EXPECT_EQ(model.GetGiftType(), DataContainers::DailyQuestGiftType::Currency);
}

TEST_F(DailyQuestTest, ComingSoonCardRewardsAreReplacedByObtainableCardsOfTheirRarity) {
    // The second argument is the rarity, the third the league a card needs. At league 2 only
    // "rare_ok" can replace "soon": the other rare cards are hidden, need league 5 or are coming
    // soon themselves, and "common_ok" has the wrong rarity.
    Card("soon", 1, 0, "\"IsComingSoon\": true");
    Card("rare_ok", 1, 2);
    Card("rare_hidden", 1, 0, "\"Hide\": true");
    Card("rare_later", 1, 5);
    Card("rare_soon", 1, 0, "\"IsComingSoon\": true");
    Card("common_ok", 0, 0);
    // The draw weighs the cards by the card and chest balance.
    UpgradeCounts("[1]", "[1]", "[1]", "[1]");
    Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
          "\"Omega\": [1, 1], \"FakeCardCount\": [0, 0], \"FakeNotFoundCardCount\": [0, 0]");
    DataContainers::ProfileData record;
    record.MaxAchievedLeagueId = 2;
    auto& quest = record.CurrentDailyQuestList.emplace().emplace_back();
    // This reference points into the record, so the checks below see what the operation wrote
    // there.
    auto& rewards = quest.RewardData.emplace(3);
    rewards[0].ItemId = "gold";
    rewards[1].ItemId = "common_ok";
    rewards[2].ItemId = "soon";

    Requests::Testing::OperationRuntime engine;
    // The replacement is drawn at random, so one good result could be luck. Each round puts "soon"
    // back, because the round before has replaced it.
    for (int i = 0; i < 5; ++i) {
        rewards[2].ItemId = "soon";
        Requests::PlayerUpdateDailyQuestRewardsSet repair;
        EXPECT_TRUE(engine.Run(repair, record));
        EXPECT_EQ(rewards[0].ItemId, "gold");
        EXPECT_EQ(rewards[1].ItemId, "common_ok");
        EXPECT_EQ(rewards[2].ItemId, "rare_ok");
    }

    // League 1 is below the 2 that "rare_ok" needs, which leaves no candidate at all.
    record.MaxAchievedLeagueId = 1;
    rewards[2].ItemId = "soon";
    Engine::LogCapture log;
    Requests::PlayerUpdateDailyQuestRewardsSet repair;
    EXPECT_TRUE(engine.Run(repair, record)) << "the repair always succeeds";
    EXPECT_EQ(rewards[2].ItemId, "soon") << "no card to draw: the reward is kept";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no card can replace the coming-soon reward \"soon\""));
    EXPECT_FALSE(repair.Fields().has_value());
}

TEST_F(DailyQuestTest, TheRetakePriceIsTheCommonQuestRecords) {
    CommonQuestData(40);
    EXPECT_EQ(DailyQuestModel::RetakePrice(), 40);
}

} // namespace
} // namespace VT::ProfileTest
