/*
 * Checks the JSON form of the meta records by serializing them and searching the text, and by
 * deserializing hand-written text and reading the members. Together the tests fix which members
 * are written, how defaults, nulls and enumerations appear, and how names are matched on reading.
 */
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::MetaTest {
namespace {

using namespace DataContainers;

TEST(MetaJsonTest, AChestTypeIsWrittenWithItsNamesAndDefaultsAndWithoutPictures) {
    ChestServerData chest;
    chest.Id = "400004";
    // The sprite is set so that its absence from the text proves the member is skipped, not merely
    // empty.
    chest.Sprite = Engine::Sprite::Create("tome", {1, 1});
    const auto json = JsonSerializationExtension::Serialize(chest);
    ASSERT_TRUE(json) << json.Error();
    const std::string& text = *json;
    // Searching for fragments keeps the test independent of member order. The fragments still fix
    // the number format: a whole floating-point value keeps its ".0", and one sixth is written as
    // 0.16666667. Unset containers appear as null and are not dropped.
    for (const char* expected :
         {"\"Id\": \"400004\"", "\"UnlockingDuration\": 3600.0",
          "\"SoftCurrencyAmountDeviationPercentage\": 0.16666667", "\"EarlyOpenCurrencyId\": \"Gem\"",
          "\"CanBeEarlyOpen\": true", "\"CardsIdsAmountMinimum\": 2", "\"CardsIdsAmountMaximum\": 3",
          "\"SoftCurrencyAmountPerLevel\": null", "\"HardCurrencyAmountDeviationCount\": {",
          "\"CardsAquiringParametersPerLevel\": null"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    for (const char* absent : {"\"Sprite\"", "\"HighlightSprite\"", "\"TitleStyle\"", "CHEST_TYPE", "MainCycle"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    // Read back: the same members, and names matched ignoring case.
    auto back = JsonSerializationExtension::Deserialize<ChestServerData>(text);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->Id, "400004");
    EXPECT_FLOAT_EQ(back->SoftCurrencyAmountDeviationPercentage, 1.0F / 6.0F);
    // Names differ from the members in case, at the top level and inside the nested list, and must
    // still find them.
    auto lower = JsonSerializationExtension::Deserialize<ChestServerData>(
        R"({"id": "x", "unlockingduration": 60, "cardsAquiringParametersPerLevel": [{"count": 4,
            "packedRarityProbabilityDistibution": [3, 1]}]})");
    ASSERT_TRUE(lower) << lower.Error();
    EXPECT_EQ(lower->Id, "x");
    EXPECT_EQ(lower->UnlockingDuration, 60);
    ASSERT_TRUE(lower->CardsAquiringParametersPerLevel);
    EXPECT_EQ(lower->CardsAquiringParametersPerLevel->at(0).Count, 4);
}

TEST(MetaJsonTest, TheRoadsLeaguesStayOutOfBackendJson) {
    TrophyRoad::TrophyRoadServerData road;
    // With one league in the list, a missing name shows that the member is excluded even when it
    // has content, whereas the unset SeasonRewardsContainer is still written as null.
    road.StandartLeagues.push_back(std::make_shared<TrophyRoad::NewLeagueServerData>());
    road.FallDelta = 40;
    const auto json = JsonSerializationExtension::Serialize(road);
    ASSERT_TRUE(json) << json.Error();
    EXPECT_EQ(json->find("StandartLeagues"), std::string::npos);
    EXPECT_EQ(json->find("TutorialLeague"), std::string::npos);
    EXPECT_NE(json->find("\"FallDelta\": 40"), std::string::npos);
    EXPECT_NE(json->find("\"SeasonRewardsContainer\": null"), std::string::npos);
}

TEST(MetaJsonTest, EightBitEnumerationsAndUnderscoredMembersTravelAsTheyAreNamed) {
    // Enumerations are read from their numbers, also in the nested tip: 2 gives Standart, 22 gives
    // HasMobilityCategoryCards and 110 gives ShowFriends.
    auto quest = JsonSerializationExtension::Deserialize<DailyQuestServerData>(
        R"({"Type": 2, "Condition": 22, "BegginersTips": {"Text": "TIP", "Type": 110}})");
    ASSERT_TRUE(quest) << quest.Error();
    EXPECT_EQ(quest->Type, DailyQuestType::Standart);
    EXPECT_EQ(quest->Condition, DailyQuestCondition::HasMobilityCategoryCards);
    EXPECT_EQ(quest->BegginersTips.Type, TipType::ShowFriends);

    // The leading underscore is part of the JSON name and has to be kept for the value to reach
    // its member.
    auto rewards = JsonSerializationExtension::Deserialize<BattleRewardData>(
        R"({"_rewardIncreaseRatio": {"WinsCount": 2, "IncreaseRatio": 1.5}, "_rewardsCoinsLimits": [300]})");
    ASSERT_TRUE(rewards) << rewards.Error();
    ASSERT_TRUE(rewards->_rewardIncreaseRatio);
    EXPECT_EQ(rewards->_rewardIncreaseRatio->WinsCount, 2);
    // The list holds one limit, so an argument of 8 lies well beyond it and still yields 300.
    EXPECT_EQ(rewards->GetDailyWinGoldLimit(8), 300);
}

} // namespace
} // namespace VT::MetaTest
