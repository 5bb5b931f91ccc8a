/*
 * Tests the rules of daily quests, their rewards and gifts, tutorial steps and a few small balance
 * records. Plain records are filled in by hand, while tests that need lookups between records
 * write assets through the fixture and read them from the registry. The cases concentrate on the
 * limits: levels outside a list, lists that are empty or absent, duplicate entries and identifiers
 * that match nothing.
 */
#include "data/meta/ChangeNameBalance.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/LoginRewardServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TutorialStepServerData.h"
#include "engine/log/Log.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MetaTest {
namespace {

using namespace DataContainers;

TEST(DailyQuestTest, ObjectivesAndRequirementsByDifficultyAndLevel) {
    DailyQuestServerData quest;
    // The level is an index that is clamped to the list: 1 gives 5, 40 gives the last entry, 8,
    // and -2 gives the first, 3.
    quest.Easy = std::vector<int>{3, 5, 8};
    quest.Hard = std::vector<int>{};
    quest.MediumRequirements = std::vector<int>{1, 2};
    quest.DifficultyIds = std::vector<int>{11, 12, 13};
    EXPECT_EQ(quest.GetObjective(DailyQuestDifficulty::Easy, 1), 5);
    EXPECT_EQ(quest.GetObjective(DailyQuestDifficulty::Easy, 40), 8);
    EXPECT_EQ(quest.GetObjective(DailyQuestDifficulty::Easy, -2), 3);
    // An empty list and an absent one both give an objective of 1, not 0.
    EXPECT_EQ(quest.GetObjective(DailyQuestDifficulty::Hard, 0), 1);     // empty
    EXPECT_EQ(quest.GetObjective(DailyQuestDifficulty::Beginner, 0), 1); // absent
    EXPECT_EQ(quest.GetMinimalRequirement(DailyQuestDifficulty::Medium, 5), 2);
    // Beginner has no identifier of its own and shares the first one with Easy, so three
    // identifiers serve four difficulties.
    EXPECT_EQ(quest.GetDifficultyID(DailyQuestDifficulty::Beginner), 11);
    EXPECT_EQ(quest.GetDifficultyID(DailyQuestDifficulty::Easy), 11);
    EXPECT_EQ(quest.GetDifficultyID(DailyQuestDifficulty::Medium), 12);
    EXPECT_EQ(quest.GetDifficultyID(DailyQuestDifficulty::Hard), 13);
    // This call passes a plain number, and one past the end gives the last identifier.
    EXPECT_EQ(quest.GetDifficultyID(9), 13);
    EXPECT_FALSE(quest.HasSpellTip());
    EXPECT_FALSE(quest.HasBeginnersTip());
    // The tip counts as present only once its type has been set, as the check before this line
    // shows.
    quest.BegginersTips.Type = TipType::AddFriend;
    EXPECT_TRUE(quest.HasBeginnersTip());
    EXPECT_TRUE(quest.IsSpecialOrStandartQuest());

    // Without the list, the call must log an error that names the quest by its GUID. Its return
    // value is left unchecked.
    DailyQuestServerData withoutIds;
    withoutIds.GUID = "q7";
    Engine::LogCapture log;
    (void)withoutIds.GetDifficultyID(DailyQuestDifficulty::Hard);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "DailyQuestServerData. Id: q7. DifficultyIds is null!"));
}

TEST(DailyQuestTest, RewardsSortAndNameTheirCurrencyItems) {
    DailyQuestRewardServerData reward;
    reward.Type = DailyQuestRewardType::Currency;
    reward.PriceType = PriceType::Gold;
    // The amounts sit on both sides of each limit: medium starts at exactly 100 and high at
    // exactly 160.
    const std::pair<int, const char*> amounts[] = {{99, "quest_gold_currency_low"},
                                                   {100, "quest_gold_currency_medium"},
                                                   {159, "quest_gold_currency_medium"},
                                                   {160, "quest_gold_currency_high"}};
    for (const auto& [amount, item] : amounts) {
        EXPECT_EQ(reward.GetCurrencyItemId(amount), item) << amount;
    }
    EXPECT_EQ(reward.GetSortIndex(), 10);
    // Only gold is graded by amount. For gems the reward's own ItemId is returned, whatever the
    // amount.
    reward.PriceType = PriceType::Gem;
    reward.ItemId = "gems";
    EXPECT_EQ(reward.GetCurrencyItemId(5), "gems");
    EXPECT_EQ(reward.GetSortIndex(), 11);
    // The sort index depends on the type: a card uses its rarity, so a legendary one gives 3 and
    // comes before currency at 10 or 11 and quest points at 20.
    reward.Type = DailyQuestRewardType::Card;
    reward.CardRarity = CardRarity::Legendary;
    EXPECT_EQ(reward.GetSortIndex(), 3);
    reward.Type = DailyQuestRewardType::QuestPoint;
    EXPECT_EQ(reward.GetSortIndex(), 20);
    EXPECT_TRUE(reward.IsToken());
    EXPECT_FLOAT_EQ(reward.SpriteScale.y, 1.0F);

    DailyQuestGiftServerData gift;
    gift.Amount = std::vector<int>{4, 6};
    // Gifts clamp the level as objectives do, so level 9 gives the last amount, 6.
    EXPECT_EQ(gift.GetAmount(9), 6);
}

TEST_F(MetaFixture, QuestPointsComeFromTheFirstDifficultyRecord) {
    // Two records share difficulty 1. The first supplies the points, 10 and not 99, and a
    // difficulty without a record gives 0.
    Asset("DataContainers/Server/DailyQuests/Easy", "VT.DataContainers.DailyQuestDifficultyServerData",
          R"("Id": "d1", "Difficulty": 1, "QuestPoints": 10)");
    Asset("DataContainers/Server/DailyQuests/Easy2", "VT.DataContainers.DailyQuestDifficultyServerData",
          R"("Id": "d2", "Difficulty": 1, "QuestPoints": 99)");
    Asset("DataContainers/Server/DailyQuests/DailyQuestGameplayServerData",
          "VT.DataContainers.DailyQuestGameplayServerData",
          R"("HealingSpells": ["heal"], "DisablingModifiers": ["stun"])");
    EXPECT_EQ(DailyQuestServerData::GetPoints(DailyQuestDifficulty::Easy), 10);
    EXPECT_EQ(DailyQuestServerData::GetPoints(DailyQuestDifficulty::Hard), 0);
    const auto gameplay = MetaRegistryData::DailyQuestGameplayServerData();
    ASSERT_TRUE(gameplay);
    EXPECT_TRUE(gameplay->IsHealingSpell("heal"));
    // Spell identifiers are compared by exact case. A list missing from the asset, such as the
    // repulsive spells here, matches nothing.
    EXPECT_FALSE(gameplay->IsHealingSpell("Heal"));
    EXPECT_FALSE(gameplay->IsRepulsiveSpell("heal"));
    EXPECT_TRUE(gameplay->IsDisablingModifier("stun"));
}

TEST_F(MetaFixture, TutorialStepsCompleteOnceEveryConditionWasSeen) {
    Asset("DataContainers/Server/TutorialSteps/Steps/Two", "VT.DataContainers.TutorialStepServerDataNew",
          R"("Id": "two", "Conditions": ["A", "B"], "NextStepsIds": ["free"])");
    Asset("DataContainers/Server/TutorialSteps/Steps/Free", "VT.DataContainers.TutorialStepServerDataNew",
          R"("Id": "free")");
    ASSERT_EQ(MetaRegistryData::TutorialStepServerData().size(), 2U);
    const auto two = RegistryData::GetDataById<TutorialStepServerDataNew>("two");
    ASSERT_TRUE(two);
    auto state = two->CreateClientData();
    EXPECT_EQ(state->Id, "two");
    ASSERT_TRUE(state->CheckedConditions);
    // The new state starts with an empty list of seen conditions, not an absent one. NextSteps is
    // empty too, although the definition names "free".
    EXPECT_TRUE(state->CheckedConditions->empty());
    EXPECT_TRUE(state->NextSteps.empty());
    // "A" is recorded but "B" is still outstanding, so the step is not complete. "C" is not one of
    // the conditions and leaves no trace in the list.
    EXPECT_FALSE(state->CheckTrigger("A"));
    EXPECT_FALSE(state->CheckTrigger("C"));
    EXPECT_EQ(*state->CheckedConditions, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(state->CheckTrigger("B"));

    // A step without conditions has nothing to wait for, so any trigger completes it.
    EXPECT_TRUE(RegistryData::GetDataById<TutorialStepServerDataNew>("free")->CreateClientData()->CheckTrigger("any"));

    // The state finds its conditions through its Id. When no definition has that Id, the trigger
    // is refused and an error is logged.
    TutorialStepClientData orphan;
    orphan.Id = "gone";
    Engine::LogCapture log;
    EXPECT_FALSE(orphan.CheckTrigger("A"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"gone\" has no definition"));
}

TEST(TutorialGPServerDataTest, StepsAreActiveUnlessListedInactive) {
    TutorialGPServerData data;
    // Creates the list with two default records and returns it, so that both can be filled in
    // place.
    auto& steps = data.TutorialGPStepDataList.emplace(2);
    steps[0].StepId = "Intro";
    steps[0].IsActive = true;
    steps[1].StepId = "Skip";
    steps[1].IsActive = false;
    // A step that is not listed counts as active, so only an entry marked inactive switches one
    // off. Identifiers are matched without regard to case.
    EXPECT_TRUE(data.IsActiveStep("unknown"));
    EXPECT_TRUE(data.IsActiveStep("INTRO"));
    EXPECT_FALSE(data.IsActiveStep("skip"));
}

TEST(SmallBalanceTest, LevelUpParametersAndLoginRewardDefaults) {
    LevelUpWindowData data;
    auto& levels = data.LevelUnlockedParameters.emplace(2);
    levels[0].Level = 3;
    levels[0].Parameters = std::vector<std::string>{"first"};
    // Both records are for level 3, and the first one must win. A level without a record gives a
    // null pointer, so callers have to check before reading it.
    levels[1].Level = 3;
    levels[1].Parameters = std::vector<std::string>{"second"};
    ASSERT_TRUE(data.GetLevelUnlockedParameters(3));
    EXPECT_EQ(data.GetLevelUnlockedParameters(3)->value(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(data.GetLevelUnlockedParameters(4), nullptr);

    EXPECT_EQ(LoginReward::LoginRewardData().Amount, 1);
    EXPECT_EQ(LoginReward::LoginRewardServerData().ActionLengthDays, 10);
}

} // namespace
} // namespace VT::MetaTest
