// Kept apart from the match fixtures: the bot records bring the data's own mode numbering.
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/testing/WorldHarness.h"
#include "match/session/AvatarSetupData.h"
#include "match/session/PlayerAIController.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

TEST(BotDifficultyTest, TheFirstSettingOfTheBotsDifficultyAndNoneWhenNoSettingListsIt) {
    Engine::Testing::WorldHarness harness;
    Engine::Testing::Peer& server = harness.StartServer();
    server.Run([] {
        auto* bot = Engine::GameObject::Create("bot").AddComponent<PlayerAIController>();
        bot->BotDifficulty = 3;
        EXPECT_EQ(bot->GetDifficultySetting(), nullptr) << "no rating data";
        auto data = std::make_shared<DataContainers::AI::BotRatingData>();
        // Two settings share difficulty 3 but add 2 and 9 levels, so the number read back tells
        // which of them was picked.
        std::vector<DataContainers::AI::BotDifficultySetting> settings(3);
        settings[0].Difficulty = 1;
        settings[1].Difficulty = 3;
        settings[1].CardsAdditionalLevels = 2;
        settings[2].Difficulty = 3;
        settings[2].CardsAdditionalLevels = 9;
        data->BotDifficultySettings = settings;
        // The rating data belongs to the class, not to this bot, so it is visible to whatever bot
        // asks next.
        PlayerAIController::RatingData() = data;
        ASSERT_NE(bot->GetDifficultySetting(), nullptr);
        EXPECT_EQ(AvatarSetupData::CardsAdditionalLevels(*bot), 2) << "the first that has it";
        // Difficulty 2 lies between the listed 1 and 3: no nearest setting is taken, and the
        // additional levels fall back to 0.
        bot->BotDifficulty = 2;
        EXPECT_EQ(bot->GetDifficultySetting(), nullptr);
        EXPECT_EQ(AvatarSetupData::CardsAdditionalLevels(*bot), 0);
        // Put back to null because the shared data would otherwise outlive this test and its
        // world.
        PlayerAIController::RatingData() = nullptr;
    });
}

} // namespace
} // namespace VT
