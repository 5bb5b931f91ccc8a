#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/triggers/MainMenuQuest.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "testing/client/ClientStartupFixture.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::DailyQuestsWindow;
using MainMenu::PlainQuestItem;

constexpr const char* QuestingPlayer = "player-1";
constexpr double QuestFrameTime = 0.02;

// The client as its executable starts it, against the test backend, with two current quests: "win" completed,
// paying 50 gold and two copies of a card, and a new, open "play".
struct DailyQuestsStartupTest : Testing::ClientStartupFixture {
    DailyQuestsStartupTest() : ClientStartupFixture(QuestingPlayer, QuestFrameTime) {}

    void SetUp() override {
        ClientStartupFixture::SetUp();
        WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
        WriteAsset("DataContainers/Server/Cards/200002", "CardServerData", R"("Id": "200002", "Rarity": 0)");
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 40, "CommonCardPrice": 20)");
        WriteAsset("DataContainers/Server/Chests/quest_tome", "ChestServerData",
                   R"("Id": "quest_tome", "QuestPointNeedCount": 50, "FriendlyName": "QUEST_TOME")");
        WriteAsset("DataContainers/Server/DailyQuests/Difficulties/easy", "DailyQuestDifficultyServerData",
                   R"("Id": "easy", "Difficulty": 1)");
        for (const char* id : {"win", "play"}) {
            WriteAsset(std::string("DataContainers/Server/DailyQuests/Quests/") + id, "DailyQuestServerData",
                       R"("Id": ")" + std::string(id) + R"(", "Type": 2, "Name": "NAME_)" + id +
                           R"(", "TriggerName": "PLAY_FFA", "Easy": [3])");
        }
        WriteAsset("DataContainers/Server/DailyQuests/Rewards/r_gold", "DailyQuestRewardServerData",
                   R"("Id": "r_gold", "Type": 1, "PriceType": 1)");
        WriteAsset("DataContainers/Server/DailyQuests/Rewards/r_card", "DailyQuestRewardServerData",
                   R"("Id": "r_card", "Type": 0)");
        Install();
    }

    void Start() {
        profiles->SetDocument(
            R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
            R"( "DailyQuestsGetDateTime": "2026-01-01T00:00:00.000Z",)"
            R"( "CardsIds": [{"Id": "200002", "Level": 0, "Count": 1}],)"
            R"( "QuestChest": {"GUID": "chest-1", "Id": "quest_tome", "State": 1},)"
            R"( "CurrentDailyQuestList": [)"
            R"({"GUID": "q-play", "Id": "play", "DifficultyId": "easy", "Progress": 1, "IsNew": true, "Recieved": true},)"
            R"({"GUID": "q-win", "Id": "win", "DifficultyId": "easy", "Progress": 3, "Completed": true,)"
            R"( "Recieved": true, "Rewards": [{"Id": "r_gold", "Amount": 50, "ItemId": "gold"},)"
            R"( {"Id": "r_card", "Amount": 2, "ItemId": "200002"}]}]})",
            3);
        Consent();
        CreateClientFirstScene();
    }

    nlohmann::json Saved(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)); }
    // The saved quests' GUIDs, in order.
    std::vector<std::string> SavedQuests() const {
        std::vector<std::string> guids;
        const nlohmann::json quests = Saved("CurrentDailyQuestList");
        for (const auto& quest : quests.is_array() ? quests : nlohmann::json::array()) {
            guids.push_back(quest.value("guid", quest.value("GUID", std::string())));
        }
        return guids;
    }
    std::vector<bool> SavedNewMarks() const {
        std::vector<bool> marks;
        const nlohmann::json quests = Saved("CurrentDailyQuestList");
        for (const auto& quest : quests.is_array() ? quests : nlohmann::json::array()) {
            marks.push_back(quest.value("isNew", quest.value("IsNew", false)));
        }
        return marks;
    }
    std::int32_t SavedCopies() const {
        for (const auto& card : Saved("CardsIds")) {
            if (card.value("id", card.value("Id", std::string())) == "200002") {
                return card.value("count", card.value("Count", -1));
            }
        }
        return -1;
    }
    static std::vector<std::string> RowQuests(const DailyQuestsWindow& window) {
        std::vector<std::string> guids;
        for (const auto& row : window.Items()) {
            guids.push_back(row.Get() && row->Quest() ? row->Quest()->GUID : "");
        }
        return guids;
    }
};

TEST_F(DailyQuestsStartupTest, TheHubsQuestsButtonOpensTheQuestsAndAClaimPaysItsRewardsOnce) {
    Start();
    ASSERT_TRUE(Until([] {
        auto* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
    })) << "the start-up did not reach the main menu";
    DailyQuestsWindow* window = DailyQuestsWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Until([] {
        auto* quests = dynamic_cast<MainMenu::MainMenuQuest*>(Shell::IMainMenuQuest::Current());
        return quests && quests->Started();
    })) << "the menu's quest triggers did not start";

    Engine::GameObject* button = Engine::GameObject::Find("DailyQuestsButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(30, QuestFrameTime);
    ASSERT_TRUE(window->Opened()) << "the hub's button opens the real window";
    EXPECT_EQ(RowQuests(*window), (std::vector<std::string>{"q-win", "q-play"})) << "the completed quest first";
    ASSERT_TRUE(Until(
        [this] {
            return SavedNewMarks() == std::vector<bool>{false, false};
        },
        20))
        << "opening clears the new marks: " << profiles->Member("CurrentDailyQuestList");

    auto* claimed = dynamic_cast<PlainQuestItem*>(window->Items()[0].Get());
    ASSERT_NE(claimed, nullptr);
    ASSERT_TRUE(claimed->_takeRewardBtn->interactable());
    claimed->_takeRewardBtn->Press();
    // The card comes first, in the new-cards window; the row stays until it is closed.
    MainMenu::NewCardsWindow* cards = MainMenu::NewCardsWindow::Instance();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(Until([cards] { return cards->IsOpen; }, 20)) << "the card reward is not shown";
    runtime->RunFrames(30, QuestFrameTime);
    EXPECT_EQ(window->Items().size(), 2U);
    cards->HideWindow();
    runtime->RunFrames(2, QuestFrameTime);
    // The gold counter starts from the balance before the claim.
    MainMenu::FakeCoinsPanelView* counter = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsShowing());
    EXPECT_EQ(counter->Text()->text(), "1000");
    ASSERT_TRUE(Until([window] { return window->Items().size() == 1U; }, 20)) << "the claimed row does not go";
    EXPECT_EQ(RowQuests(*window), std::vector<std::string>{"q-play"});
    EXPECT_FALSE(window->IsRewardClaiming());

    ASSERT_TRUE(Until([this] { return SavedQuests() == std::vector<std::string>{"q-play"}; }, 20))
        << profiles->Member("CurrentDailyQuestList");
    ASSERT_TRUE(Until([this] { return Saved("Monet").get<int>() == 1050; }, 20)) << profiles->Member("Monet");
    runtime->RunFrames(100, QuestFrameTime);
    EXPECT_EQ(Saved("Monet").get<int>(), 1050) << "paid once";
    EXPECT_EQ(SavedCopies(), 3);
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->Monet().Value(), 1050);
}

} // namespace
} // namespace VT
