// The quest progress window in the client as its executable starts it, against the test backend: a menu
// trigger's progress shows at once in the queued window, counting from the old progress to the new one, is
// saved, and a step that completes its quest can be claimed from its panel; progress a match made waits for
// the menu's start-up checks to reach the quests.
#include "app/ApplicationStageController.h"
#include "backend/push/ServerTimeInformer.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/friends/GiftsManagerController.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/items/QuestTimer.h"
#include "menu/quests/progress/QuestProgressWindow.h"
#include "menu/quests/triggers/MainMenuQuest.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelPresenter;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelState;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelView;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressWindowPresenter;

// The same id stands as a literal in the UserId of the document that Start() builds, so the two
// have to change together.
constexpr const char* ProgressingPlayer = "player-1";
// This is the time step of each frame. The 400 frames CounterTexts may run therefore cover 400 *
// 0.02 = 8.0, and the 100 frames closing the first test cover 2.0.
constexpr double ProgressFrameTime = 0.02;

// One open quest bound to no game mode, "collect" at 1 of 3, paying 40 gold; "wins" is a free-for-all quest.
struct QuestProgressStartupTest : Testing::ClientStartupFixture {
    QuestProgressStartupTest() : ClientStartupFixture(ProgressingPlayer, ProgressFrameTime) {}

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // The Ids written here are the keys the player document refers to: "gold" as a reward's
        // ItemId, "quest_tome" as the QuestChest Id, "easy" as a quest's DifficultyId. Renaming
        // one means renaming it in the test JSON as well.
        WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
        WriteAsset("DataContainers/Server/Chests/quest_tome", "ChestServerData",
                   R"("Id": "quest_tome", "QuestPointNeedCount": 50, "FriendlyName": "QUEST_TOME")");
        WriteAsset("DataContainers/Server/DailyQuests/Difficulties/easy", "DailyQuestDifficultyServerData",
                   R"("Id": "easy", "Difficulty": 1)");
        // The single "Easy" number is the target for a quest of that difficulty, hence the "1/3"
        // on the counter. TriggerName has to equal the string the first test hands to
        // ReceiveTrigger.
        WriteAsset("DataContainers/Server/DailyQuests/Quests/collect", "DailyQuestServerData",
                   R"("Id": "collect", "Type": 2, "Name": "NAME_collect", "TriggerName": "COLLECT_CARDS",)"
                   R"( "Easy": [3])");
        // The target of 5 is what the second test expects from GetTotalValue(). That test sends no
        // trigger; its progress comes from the stored document alone.
        WriteAsset("DataContainers/Server/DailyQuests/Quests/wins", "DailyQuestServerData",
                   R"("Id": "wins", "Type": 2, "GameMode": 2, "Name": "NAME_wins", "TriggerName": "PLAY_FFA",)"
                   R"( "Easy": [5])");
        // Only the kind of reward is defined here. The amount of 40 and the item "gold" come from
        // the Rewards entry of the player's own quest.
        WriteAsset("DataContainers/Server/DailyQuests/Rewards/r_gold", "DailyQuestRewardServerData",
                   R"("Id": "r_gold", "Type": 1, "PriceType": 1)");
        Install();
    }
    // The returning player with these quests starts the client.
    void Start(const std::string& quests) {
        // The quests text is pasted unchanged between the list's brackets, so it must be zero or
        // more JSON objects separated by commas. The Monet of 1000 is the balance the claim is
        // measured against: 1000 + 40 = 1040.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)"
                              R"( "DailyQuestsGetDateTime": "2026-01-01T00:00:00.000Z",)"
                              R"( "QuestChest": {"GUID": "chest-1", "Id": "quest_tome", "State": 1},)"
                              R"( "CurrentDailyQuestList": [)" +
                                  quests + "]}",
                              3);
        // The document is in place before the first scene is created, so the client starts with
        // these quests already stored.
        Consent();
        CreateClientFirstScene();
    }

    // The gift check's requests: the global gifts and the support inbox's targeted ones.
    std::size_t GiftChecks() const {
        // Counts over all requests the backend has recorded so far, not just those since the last
        // call. An inbox request without a type parameter, or with another type, is left out.
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            const bool global = request.Method == "GET" && request.Path == "/gifts/global/v1/";
            const bool targeted = request.Method == "GET" && request.Path == "/chat/v1/inbox/messages/" &&
                                  request.QueryParameter("type").value_or("") == "supportGift";
            count += global || targeted;
        }
        return count;
    }
    nlohmann::json SavedQuest(const std::string& guid = "q-collect") const {
        // The saved list is parsed afresh on each call, which lets a waiting test see a save as
        // soon as it lands.
        const nlohmann::json quests = nlohmann::json::parse(profiles->Member("CurrentDailyQuestList"));
        // A member that is not an array is treated as an empty list, so the lookup ends in the
        // empty object below instead of iterating over something else.
        for (const auto& quest : quests.is_array() ? quests : nlohmann::json::array()) {
            // Both spellings of the key are accepted: the tests seed "GUID", and "guid" takes
            // precedence where it is present.
            if (quest.value("guid", quest.value("GUID", std::string())) == guid) {
                return quest;
            }
        }
        return nlohmann::json::object();
    }
    // Reads the quest "q-collect" through SavedQuest's default. A quest that is missing or has no
    // progress gives -1, which equals no expected value, so a wait on it simply goes on.
    int SavedProgress() const {
        const nlohmann::json quest = SavedQuest();
        return quest.value("progress", quest.value("Progress", -1));
    }
    int SavedOldProgress(const std::string& guid) const {
        const nlohmann::json quest = SavedQuest(guid);
        return quest.value("oldProgress", quest.value("OldProgress", -1));
    }
    // The menu is up and its triggers taken.
    bool InTheMenu() {
        // The instances are looked up again on every poll because they may not exist yet while the
        // client starts. A null at any point makes the condition false, and dynamic_cast of a null
        // pointer is null as well. The trigger system must have started before a test calls
        // ReceiveTrigger.
        return Until([] {
            auto* stages = ApplicationStageController::Current();
            auto* triggers = MainMenu::DailyQuestTriggerSystem::Instance();
            auto* quests = dynamic_cast<MainMenu::MainMenuQuest*>(Shell::IMainMenuQuest::Current());
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning() && triggers &&
                   triggers->Started() && quests && quests->Started();
        });
    }
    static std::string FillText(QuestProgressPanelPresenter& panel) {
        return panel.transform().Find("Container/FillText")->gameObject().GetComponent<Engine::Text>()->text();
    }
    // Every text the first shown panel's counter shows until its bar has filled (the panel idle again).
    std::vector<std::string> CounterTexts(QuestProgressWindowPresenter& window) {
        // Samples the front panel after each frame and keeps a text only when it differs from the
        // last one kept: frames showing 1/3, 1/3, 2/3 give {"1/3", "2/3"}. The result is empty if
        // no panel was shown.
        std::vector<std::string> texts;
        bool filling = false;
        // The frame limit ends the loop even if the bar never fills, leaving the caller's
        // expectations to fail instead of hanging the test.
        for (int frame = 0; frame < 400; ++frame) {
            runtime->RunFrames(1, ProgressFrameTime);
            const auto& panels = window.CurrentPanels();
            // The pointer is fetched anew each frame, since the window's list of panels can change
            // between frames.
            QuestProgressPanelPresenter* panel = panels.empty() ? nullptr : panels.front().Get();
            if (!panel || !panel->IsShown) {
                continue;
            }
            const std::string text = FillText(*panel);
            if (texts.empty() || texts.back() != text) {
                texts.push_back(text);
            }
            // A shown panel can still be idle before its bar starts to move. Remembering that it
            // has once left Idle keeps the loop from stopping there: Idle, busy, Idle ends at the
            // second Idle, not the first.
            filling = filling || panel->State != QuestProgressPanelState::Idle;
            if (filling && panel->State == QuestProgressPanelState::Idle) {
                break;
            }
        }
        return texts;
    }
};

TEST_F(QuestProgressStartupTest, AMenuTriggerShowsItsProgressAtOnceAndACompletingStepIsClaimedFromItsPanel) {
    Start(R"({"GUID": "q-collect", "Id": "collect", "DifficultyId": "easy", "Progress": 1, "Recieved": true,)"
          R"( "Rewards": [{"Id": "r_gold", "Amount": 40, "ItemId": "gold"}]})");
    ASSERT_TRUE(InTheMenu()) << "the start-up did not reach the menu with its quest triggers";
    QuestProgressWindowPresenter* window = QuestProgressWindowPresenter::Instance();
    ASSERT_NE(window, nullptr) << "the running menu has the progress window";

    // One step takes the quest from 1 to 2 of 3, which leaves it incomplete.
    MainMenu::DailyQuestTriggerSystem::Instance()->ReceiveTrigger("COLLECT_CARDS", 1, false, false, -1);
    const std::vector<std::string> first = CounterTexts(*window);
    ASSERT_FALSE(first.empty()) << "the progress is not shown";
    EXPECT_EQ(first.front(), "1/3") << "the bar starts at the old progress";
    EXPECT_EQ(first.back(), "2/3");
    ASSERT_TRUE(Until([this] { return SavedProgress() == 2; }, 20)) << profiles->Member("CurrentDailyQuestList");
    // The first panel has to be gone before the next trigger, otherwise CounterTexts would start
    // sampling the old one. The empty check comes first because it guards the [0].
    ASSERT_TRUE(Until([window] { return window->CurrentPanels().empty() || !window->CurrentPanels()[0]->IsShown; }, 20))
        << "a step that completes nothing is not held for a claim";

    // This step goes from 2 to 3 of 3 and completes the quest, so the panel should now offer its
    // reward.
    MainMenu::DailyQuestTriggerSystem::Instance()->ReceiveTrigger("COLLECT_CARDS", 1, false, false, -1);
    const std::vector<std::string> second = CounterTexts(*window);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "2/3");
    // When CounterTexts stops at the idle panel, no frame has run since, so the front panel is
    // still the one it sampled.
    QuestProgressPanelPresenter* panel = window->CurrentPanels().front().Get();
    ASSERT_TRUE(panel && panel->CanClaimRewards) << "the completing step is claimable";
    panel->gameObject().GetComponent<QuestProgressPanelView>()->HandleClick();
    MainMenu::FakeCoinsPanelView* counter = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(Until([counter] { return counter->IsShowing(); }, 20)) << "the gold does not fly";
    // Read right after the wait sees the counter showing, while it still displays the starting
    // balance.
    EXPECT_EQ(counter->Text()->text(), "1000") << "counted up from the balance before the claim";
    EXPECT_FALSE(MainMenu::NewCardsWindow::Instance() && MainMenu::NewCardsWindow::Instance()->IsOpen)
        << "a claim without cards reveals none";
    ASSERT_TRUE(Until(
        [this] {
            // The type is checked before get<int>(), which throws on a value that is not a number.
            const nlohmann::json monet = nlohmann::json::parse(profiles->Member("Monet"));
            return monet.is_number() && monet.get<int>() == 1040;
        },
        20))
        << profiles->Member("Monet");
    // The extra frames give a repeated payment time to reach the profile; a second 40 would make
    // it 1080.
    runtime->RunFrames(100, ProgressFrameTime);
    EXPECT_EQ(nlohmann::json::parse(profiles->Member("Monet")).get<int>(), 1040) << "paid once";
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->Monet().Value(), 1040);
}

TEST_F(QuestProgressStartupTest, AMatchQuestsUnseenProgressShowsOnlyOnceTheStartUpChecksReachTheQuests) {
    // OldProgress 1 against Progress 3 leaves two steps the player has not seen.
    Start(R"({"GUID": "q-wins", "Id": "wins", "DifficultyId": "easy", "Progress": 3, "OldProgress": 1,)"
          R"( "Recieved": true})");
    // The manager and the quest timer subscribe to the server clock once, as they start: it is there before.
    bool menuWithoutClock = false;
    // The progress window's panels before the order has passed the gift check to the quests.
    bool shownEarly = false;
    Shell::ServicesOrderController* order = nullptr;
    // The condition also acts as an observer: it runs on each poll and the two flags stay set once
    // raised, so a state that lasts only briefly during start-up is still reported after the wait.
    ASSERT_TRUE(Until([&] {
        if ((MainMenu::DailyQuestManager::Instance() ||
             MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimer::Instance()) &&
            !ServerTimeInformer::Instance()) {
            menuWithoutClock = true;
        }
        order = Engine::Object::FindObjectOfType<Shell::ServicesOrderController>();
        const QuestProgressWindowPresenter* window = QuestProgressWindowPresenter::Instance();
        const bool shown = window && !window->Panels().empty();
        // A panel seen while there is no order controller, or while its step is 10 or lower,
        // counts as early; from step 11 on it is allowed.
        shownEarly = shownEarly || (shown && (!order || order->Step() < 11));
        // Waiting for pending I/O as well lets the requests of the checks finish before they are
        // counted below.
        return order && order->Step() == 12 && !IoPending();
    })) << "the start-up checks did not come to their end";
    EXPECT_FALSE(menuWithoutClock);
    EXPECT_FALSE(shownEarly) << "shown before the order reached the quests through the gift check";
    // The running menu's own gift check filled the order's slot and asked for both kinds of server gifts.
    ASSERT_NE(MainMenu::Friend::GiftsManagerController::Instance(), nullptr);
    EXPECT_EQ(Shell::MenuServiceInstances::GiftsManagerController.Get(),
              MainMenu::Friend::GiftsManagerController::Instance());
    EXPECT_EQ(GiftChecks(), 2) << "the global and the targeted gifts, once";
    for (const BackendRequest& request : backend.Requests()) {
        if (request.Path == "/gifts/global/v1/") {
            EXPECT_EQ(request.Header("deviceData").value_or(""), "cGxheWVyLTE=") << "the stored user id in Base64";
        }
    }
    QuestProgressWindowPresenter* window = QuestProgressWindowPresenter::Instance();
    ASSERT_NE(window, nullptr) << "the running menu has the progress window";
    // The shared pointer keeps the quest model alive until HasChanges() is read after the panel
    // has appeared.
    std::shared_ptr<Models::DailyQuestModel> quest;
    for (const auto& held : Profile::Current()->CurrentDailyQuestList().Value()) {
        // Null entries are skipped, and an entry that does not match leaves the earlier find in
        // place.
        quest = held && held->GUID == "q-wins" ? held : quest;
    }
    ASSERT_NE(quest, nullptr);
    QuestProgressPanelPresenter* panel = nullptr;
    ASSERT_TRUE(Until(
        [window, &panel] {
            const auto& panels = window->CurrentPanels();
            panel = panels.empty() ? nullptr : panels.front().Get();
            return panel && panel->IsShown;
        },
        20))
        << "the quest's progress is not shown";
    EXPECT_EQ(window->Panels().size(), 1U) << "one quest has unseen progress";
    ASSERT_NE(panel->Model(), nullptr);
    EXPECT_EQ(panel->Model()->GetId(), "q-wins");
    // The panel runs from the stored OldProgress of 1 to the Progress of 3, out of the 5 in the
    // quest's asset.
    EXPECT_EQ(panel->Model()->GetFromValue(), 1);
    EXPECT_EQ(panel->Model()->GetToValue(), 3);
    EXPECT_EQ(panel->Model()->GetTotalValue(), 5);
    EXPECT_FALSE(quest->HasChanges()) << "marked seen";
    // Being seen must also reach the saved profile: the stored old progress moves from 1 up to the
    // current 3.
    ASSERT_TRUE(Until([this] { return SavedOldProgress("q-wins") == 3; }, 20))
        << profiles->Member("CurrentDailyQuestList");
}

} // namespace
} // namespace VT
