/*
 * Starts the real client against a test backend and checks the daily quests by pressing their
 * buttons, then comparing what the screen shows with what the backend has stored. The base setup
 * writes the game data, and a test may add or replace data before it calls Start, which stores the
 * profile and creates the first scene. From there the tests wait for the menu and its quest
 * triggers, act on the window, and poll the stored profile through the Saved helpers. Screen and
 * saved profile are checked separately, since one can change before the other. Where a payment or
 * a re-roll must happen once, extra frames are run after the expected value appears and the value
 * is read again.
 */
#include "core/scene/ExtendedButton.h"
#include "data/localization/Localization.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/DailyGifts.h"
#include "menu/quests/DailyQuestInstaller.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/triggers/MainMenuQuest.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/quests/window/QuestTipWindowView.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/home/MenuHints.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/home/QuestTipWindow.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::DailyQuestsWindow;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem;

// The same id stands as UserId in the profile that Start stores; the two have to stay equal.
constexpr const char* QuestingPlayer = "player-1";
// The step given to the fixture and to the RunFrames calls: 30 frames advance the client by 0.6,
// and 100 frames by 2.0.
constexpr double QuestFrameTime = 0.02;

// The client as its executable starts it, against the test backend, with two current quests: "win" completed,
// paying 50 gold and two copies of a card, and a new, open "play".
struct DailyQuestsStartupTest : Testing::ClientStartupFixture {
    DailyQuestsStartupTest() : ClientStartupFixture(QuestingPlayer, QuestFrameTime) {}

    // The base SetUp runs first and Install last, after the common data is written. Tests that
    // need more data write it after this, but before Start creates the scene.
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
        // Both quests have the goal 3 and listen to the same trigger. The stored "play" stands at
        // 1 and is still open, while "win" stands at 3 and is marked completed.
        for (const char* id : {"win", "play"}) {
            WriteAsset(std::string("DataContainers/Server/DailyQuests/Quests/") + id, "DailyQuestServerData",
                       R"("Id": ")" + std::string(id) + R"(", "Type": 2, "Name": "NAME_)" + id +
                           R"(", "TriggerName": "PLAY_FFA", "Easy": [3])");
        }
        // The default profile holds no quest of this kind, which leaves a definition for a re-roll
        // to bring in besides the two already held.
        WriteAsset("DataContainers/Server/DailyQuests/Quests/collect", "DailyQuestServerData",
                   R"("Id": "collect", "Type": 2, "Name": "NAME_collect", "TriggerName": "PLAY_FFA", "Easy": [3])");
        // The price of a paid re-roll: a balance of 30 gems goes to 20. The first re-roll of the
        // day doesn't take it.
        WriteAsset("DataContainers/Server/DailyQuests/Common", "DailyQuestCommonServerData",
                   R"("Id": "common", "RetakePrice": 10)");
        // One claim of this gift pays 5 gold and 2 quest points, so a test that starts with 1000
        // and 0 expects 1005 and 2.
        WriteAsset("DataContainers/Server/DailyQuests/Gifts/gift_gold", "DailyQuestGiftServerData",
                   R"("Id": "gift_gold", "Type": 1, "PriceType": 1, "QuestPoints": 2, "Amount": [5],)"
                   R"( "ItemId": "gold")");
        // The two reward definitions carry no amounts. Those stand with the quest in the stored
        // profile, which refers to the definitions by Id.
        WriteAsset("DataContainers/Server/DailyQuests/Rewards/r_gold", "DailyQuestRewardServerData",
                   R"("Id": "r_gold", "Type": 1, "PriceType": 1)");
        WriteAsset("DataContainers/Server/DailyQuests/Rewards/r_card", "DailyQuestRewardServerData",
                   R"("Id": "r_card", "Type": 0)");
        Install();
    }

    // extra: more members of the stored profile, each followed by a comma; moreQuests: more current quests,
    // each preceded by a comma; questsDay: when the current quests were drawn.
    void Start(const std::string& extra = "", const std::string& moreQuests = "",
               const std::string& questsDay = "2026-01-01T00:00:00.000Z") {
        // The text is joined as raw JSON, so a wrong comma in an argument spoils the whole
        // document. "q-play" is stored before "q-win" on purpose for the row check: the window has
        // to show them the other way round. The profile also owns one copy of card 200002, to
        // which the reward of "q-win" adds two.
        profiles->SetDocument(
            R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000,)" + extra +
                R"( "DailyQuestsGetDateTime": ")" + questsDay +
                R"(",)"
                R"( "CardsIds": [{"Id": "200002", "Level": 0, "Count": 1}],)"
                R"( "QuestChest": {"GUID": "chest-1", "Id": "quest_tome", "State": 1},)"
                R"( "CurrentDailyQuestList": [)"
                R"({"GUID": "q-play", "Id": "play", "DifficultyId": "easy", "Progress": 1, "IsNew": true, "Recieved": true},)"
                R"({"GUID": "q-win", "Id": "win", "DifficultyId": "easy", "Progress": 3, "Completed": true,)"
                R"( "Recieved": true, "Rewards": [{"Id": "r_gold", "Amount": 50, "ItemId": "gold"},)"
                R"( {"Id": "r_card", "Amount": 2, "ItemId": "200002"}]})" +
                moreQuests + "]}",
            3);
        // By now the profile is stored, so the start-up set off by the first scene finds it. Data
        // written or changed after this call may come too late for the client to load.
        Consent();
        CreateClientFirstScene();
    }

    // Parses the member's current text anew on each call, which is what lets it be polled inside
    // Until. The parse throws on text that isn't JSON, and a later get<int>() throws when the
    // value isn't a number.
    nlohmann::json Saved(const std::string& member) const { return nlohmann::json::parse(profiles->Member(member)); }
    // The saved quests' GUIDs, in order.
    std::vector<std::string> SavedQuests() const {
        // Gives an empty list when the member isn't an array, so a wait can go on polling instead
        // of failing on the loop.
        std::vector<std::string> guids;
        const nlohmann::json quests = Saved("CurrentDailyQuestList");
        for (const auto& quest : quests.is_array() ? quests : nlohmann::json::array()) {
            // Start writes the key as "GUID", but a saved quest may carry "guid"; either is
            // accepted, the lower-case one first. A quest with neither adds an empty string and so
            // still counts towards the size.
            guids.push_back(quest.value("guid", quest.value("GUID", std::string())));
        }
        return guids;
    }
    // A quest without the mark counts as not new. The starting profile therefore gives {true,
    // false}: "q-play" is marked and "q-win" has no such member.
    std::vector<bool> SavedNewMarks() const {
        std::vector<bool> marks;
        const nlohmann::json quests = Saved("CurrentDailyQuestList");
        for (const auto& quest : quests.is_array() ? quests : nlohmann::json::array()) {
            marks.push_back(quest.value("isNew", quest.value("IsNew", false)));
        }
        return marks;
    }
    // The copies of the one card these tests use. The result is -1 both when the card isn't in the
    // list and when its entry has no count, so it can't be mistaken for a real number of copies.
    std::int32_t SavedCopies() const {
        for (const auto& card : Saved("CardsIds")) {
            if (card.value("id", card.value("Id", std::string())) == "200002") {
                return card.value("count", card.value("Count", -1));
            }
        }
        return -1;
    }
    // The saved gifts' states, in order.
    std::vector<int> SavedGiftStates() const {
        // A gift without a state gives -1 and keeps its place, so the list still lines up with the
        // stored gifts.
        std::vector<int> states;
        const nlohmann::json gifts = Saved("CurrentDailyGiftList");
        for (const auto& gift : gifts.is_array() ? gifts : nlohmann::json::array()) {
            states.push_back(gift.value("state", gift.value("State", -1)));
        }
        return states;
    }
    // The start-up has reached the main menu.
    bool InMenu() {
        // The stage alone isn't enough: it has to be the main menu with no transition still
        // running. Current() may still be null in the first frames, hence the check before use.
        return Until([] {
            auto* stages = ApplicationStageController::Current();
            return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning();
        });
    }
    // The menu's quest triggers have started.
    bool QuestsStarted() {
        return Until([] {
            // The cast gives null both when nothing is registered yet and when the registered
            // object is of another type, and in both cases the wait goes on.
            auto* quests = dynamic_cast<MainMenu::MainMenuQuest*>(Shell::IMainMenuQuest::Current());
            return quests && quests->Started();
        });
    }
    // Through the hub's quests button, once the menu and its quest triggers are up.
    DailyQuestsWindow* OpenFromTheHub() {
        // The triggers are waited for once the menu is reached; if it isn't, the second wait is
        // skipped. Each failed step ends in a null result, so callers need one assertion before
        // they use the window.
        const bool started = InMenu() && QuestsStarted();
        Engine::GameObject* button = Engine::GameObject::Find("DailyQuestsButton");
        if (!started || !button || !DailyQuestsWindow::Instance()) {
            return nullptr;
        }
        button->GetComponent<Engine::Button>()->Press();
        // The press doesn't have to open the window at once; these frames give it time before
        // Opened() is read.
        runtime->RunFrames(30, QuestFrameTime);
        return DailyQuestsWindow::Instance()->Opened() ? DailyQuestsWindow::Instance() : nullptr;
    }
    // Returns the row, not its quest. The tests rely on that in a re-roll, where the same row
    // object stays and takes another quest. Rows that are gone or have no quest yet are passed
    // over.
    static QuestItem* RowOf(const DailyQuestsWindow& window, const std::string& guid) {
        for (const auto& row : window.Items()) {
            if (row.Get() && row->QuestItemData() && row->QuestItemData()->GUID == guid) {
                return row.Get();
            }
        }
        return nullptr;
    }
    // The GUIDs in the order shown. An empty row gives an empty string instead of being left out,
    // so the result has as many entries as the window has rows.
    static std::vector<std::string> RowQuests(const DailyQuestsWindow& window) {
        std::vector<std::string> guids;
        for (const auto& row : window.Items()) {
            guids.push_back(row.Get() && row->QuestItemData() ? row->QuestItemData()->GUID : "");
        }
        return guids;
    }
};

TEST_F(DailyQuestsStartupTest, TheHubsQuestsButtonOpensTheQuestsAndAClaimPaysItsRewardsOnce) {
    Start();
    ASSERT_TRUE(InMenu()) << "the start-up did not reach the main menu";
    DailyQuestsWindow* window = DailyQuestsWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QuestsStarted()) << "the menu's quest triggers did not start";

    Engine::GameObject* button = Engine::GameObject::Find("DailyQuestsButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(30, QuestFrameTime);
    ASSERT_TRUE(window->Opened()) << "the hub's button opens the real window";
    EXPECT_EQ(RowQuests(*window), (std::vector<std::string>{"q-win", "q-play"})) << "the completed quest first";
    // The marks are read from the stored profile, not from the rows, so this also proves that
    // opening the window leads to a save. Both quests must still be there for the two-entry list
    // to match.
    ASSERT_TRUE(Until(
        [this] {
            return SavedNewMarks() == std::vector<bool>{false, false};
        },
        20))
        << "opening clears the new marks: " << profiles->Member("CurrentDailyQuestList");

    // Row 0 is the completed quest, as the order check above has shown.
    QuestItem* claimed = window->Items()[0].Get();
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
    // Just two frames, so that the counter is read while it still stands at the old balance; after
    // a longer run it could have moved on from 1000.
    runtime->RunFrames(2, QuestFrameTime);
    // The gold counter starts from the balance before the claim.
    MainMenu::FakeCoinsPanelView* counter = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsShowing());
    EXPECT_EQ(counter->Text()->text(), "1000");
    // The claimed row goes some time after the cards window is hidden, so its removal is waited
    // for. The claiming flag is read after that, when the claim should be over.
    ASSERT_TRUE(Until([window] { return window->Items().size() == 1U; }, 20)) << "the claimed row does not go";
    EXPECT_EQ(RowQuests(*window), std::vector<std::string>{"q-play"});
    EXPECT_FALSE(window->IsRewardClaiming());

    // The quest list and the gold are waited for one after the other, since they need not reach
    // the backend in the same save.
    ASSERT_TRUE(Until([this] { return SavedQuests() == std::vector<std::string>{"q-play"}; }, 20))
        << profiles->Member("CurrentDailyQuestList");
    ASSERT_TRUE(Until([this] { return Saved("Monet").get<int>() == 1050; }, 20)) << profiles->Member("Monet");
    // The wait above stops at the first sight of 1050. These frames give a second payment time to
    // arrive, which would make it 1100.
    runtime->RunFrames(100, QuestFrameTime);
    EXPECT_EQ(Saved("Monet").get<int>(), 1050) << "paid once";
    // One copy in the starting profile and two from the reward.
    EXPECT_EQ(SavedCopies(), 3);
    // The client's own balance has to agree with the stored one, not just the save.
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->Monet().Value(), 1050);
}

TEST_F(DailyQuestsStartupTest, AFreeReRollThroughTheDialogAndAGiftClaimedFromTheGiftButtonAreEachSavedOnce) {
    // The first gift starts in the state that can be claimed (2) and the second behind it (0).
    // After the claim the list has to read {3, 2}.
    Start(R"( "QuestPoints": 0, "DailyGiftGetDateTime": "2026-01-01T00:00:00.000Z",)"
          R"( "CurrentDailyGiftList": [{"GUID": "g-1", "Id": "gift_gold", "ItemId": "gold", "State": 2},)"
          R"( {"GUID": "g-2", "Id": "gift_gold", "ItemId": "gold", "State": 0}],)");
    DailyQuestsWindow* window = OpenFromTheHub();
    ASSERT_NE(window, nullptr) << "the hub's button does not open the window";

    // The re-roll: the open standard quest's button, then yes in the dialog, which is free the first time.
    QuestItem* open = RowOf(*window, "q-play");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->_retakeQuestBtn->gameObject().activeSelf());
    open->_retakeQuestBtn->Press();
    using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
    // The dialog may not exist yet in the first frames, so the instance is checked before it is
    // asked whether it is open.
    ASSERT_TRUE(Until([] { return QuestRerollWindow::Instance() && QuestRerollWindow::Instance()->Opened(); }, 20))
        << "the re-roll dialog does not show";
    QuestRerollWindow* dialog = QuestRerollWindow::Instance();
    // The green button stands for the free re-roll; a paid one shows the yellow button in its
    // place.
    ASSERT_TRUE(dialog->_greenButton->gameObject().activeSelf()) << "the first re-roll of the day is free";
    dialog->_greenButton->Button()->Press();
    ASSERT_TRUE(Until(
        [this] {
            // The size is checked along with the missing GUID, because an empty or shortened list
            // would also lack "q-play".
            const auto saved = SavedQuests();
            return saved.size() == 2U && std::find(saved.begin(), saved.end(), "q-play") == saved.end();
        },
        20))
        << profiles->Member("CurrentDailyQuestList");
    // The saved order may change with later saves; the set of quests may not.
    const auto sortedSaved = [this] {
        std::vector<std::string> saved = SavedQuests();
        std::sort(saved.begin(), saved.end());
        return saved;
    };
    // Taken once the new quest is saved. A second re-roll would bring another GUID and make the
    // later comparison fail.
    const std::vector<std::string> afterReRoll = sortedSaved();
    // The save and the row are separate results of the re-roll, so the row gets a wait of its own.
    ASSERT_TRUE(Until([open] { return open->QuestItemData() && open->QuestItemData()->GUID != "q-play"; }, 20))
        << "the row does not take the new quest";
    EXPECT_EQ(window->Items().size(), 2U) << "the re-rolled quest adds no row";
    EXPECT_TRUE(open->_retakeQuestBtn->interactable()) << "the rows are given back";

    // The gift: the gift button holds the claimable gift.
    auto* gift = window->_giftButton.Get();
    // The button has to offer the first gift, as the second isn't ready until the first is
    // claimed.
    ASSERT_NE(gift->GiftObservation.Value(), nullptr);
    EXPECT_EQ(gift->GiftObservation.Value()->GUID, "g-1");
    gift->gameObject().GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(Until([this] { return Saved("Monet").get<int>() == 1005; }, 20)) << profiles->Member("Monet");
    ASSERT_TRUE(Until(
        [this] {
            return SavedGiftStates() == std::vector<int>{3, 2};
        },
        20))
        << "claimed, and the next gift, which waits no time, is ready: " << profiles->Member("CurrentDailyGiftList");

    // Time for a repeated re-roll or payment to show itself before the values are read for the
    // last time.
    runtime->RunFrames(100, QuestFrameTime);
    EXPECT_EQ(sortedSaved(), afterReRoll) << "re-rolled once";
    EXPECT_EQ(Saved("Gems").get<int>(), 0) << "the free re-roll costs nothing";
    EXPECT_EQ(Saved("Monet").get<int>(), 1005) << "the gift paid once";
    EXPECT_EQ(Saved("QuestPoints").get<int>(), 2);
}

TEST_F(DailyQuestsStartupTest, TheHubsQuestHintFollowsTheQuestsAndARowsSpellTipShowsTheTipWindow) {
    // Written before Start so that the client loads it. The tip names card 200002, the one card
    // the profile owns, which is why the tip window later shows exactly one card. The CAST trigger
    // keeps this quest apart from the PLAY_FFA event sent below.
    WriteAsset("DataContainers/Server/DailyQuests/Quests/tips", "DailyQuestServerData",
               R"("Id": "tips", "Type": 2, "Name": "NAME_tips", "TriggerName": "CAST", "Easy": [5],)"
               R"( "SpellTips": ["200002"])");
    Start("", R"(, {"GUID": "q-tips", "Id": "tips", "DifficultyId": "easy", "Progress": 0, "Recieved": true})");
    ASSERT_TRUE(InMenu()) << "the start-up did not reach the main menu";
    ASSERT_TRUE(QuestsStarted()) << "the menu's quest triggers did not start";
    Engine::GameObject* button = Engine::GameObject::Find("DailyQuestsButton");
    ASSERT_NE(button, nullptr);
    auto* hint = button->transform().Find("Hint")->gameObject().GetComponent<Shell::HintViewBase>();
    ASSERT_NE(hint, nullptr);
    // Requires full opacity as well as the right text, so a hint that is still fading in doesn't
    // count as shown.
    const auto shows = [hint](const char* textId) {
        return hint->_canvasGroup->alpha() == 1.0F && hint->_text->text() == Localization::GetText(textId);
    };

    auto* badge = button->GetComponentInChildren<Shell::MenuNotificationListener>(true);
    ASSERT_NE(badge, nullptr);
    // The count before the trigger is the base for the comparison, because the profile already
    // holds a completed quest and the badge need not start at zero.
    const std::size_t badges = badge->Count();

    // A trigger completes the open quest "play" (1 of 3).
    EXPECT_EQ(hint->_canvasGroup->alpha(), 0.0F);
    // Of the stored quests just "play" can be completed by this: "win" already is, and "tips"
    // listens to another trigger.
    MainMenu::DailyQuestTriggerSender::Send("PLAY_FFA", 3, true);
    ASSERT_TRUE(Until([&] { return shows("UI_BATTLE_QUEST_INFO_QUESTREWARD"); }, 30)) << "the completed quest";
    EXPECT_EQ(badge->Count(), badges + 1) << "a completed quest adds a quests badge";

    button->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(30, QuestFrameTime);
    DailyQuestsWindow* window = DailyQuestsWindow::Instance();
    ASSERT_TRUE(window && window->Opened());
    EXPECT_EQ(hint->_canvasGroup->alpha(), 0.0F) << "the hint hides as the quests window opens";

    QuestItem* tips = RowOf(*window, "q-tips");
    ASSERT_NE(tips, nullptr);
    // For a quest with spell tips the info button leads to the tip window; a quest with a text tip
    // shows a box inside the quests window instead.
    tips->_infoBtn->Press();
    runtime->RunFrames(30, QuestFrameTime);
    auto* tipWindow =
        dynamic_cast<MainMenu::DailyQuest::View::QuestTipWindowView*>(Shell::IQuestTipWindowView::Current());
    ASSERT_NE(tipWindow, nullptr);
    EXPECT_EQ(tipWindow->Cards().size(), 1U) << "the spell tip's owned card, in the quests unit's tip window";
    EXPECT_EQ(tipWindow->_nameText->text(), Localization::GetText("NAME_tips"));
}

TEST_F(DailyQuestsStartupTest, TheMenuReachesTheQuestsUnitThroughItsInstallerAndNoStandIn) {
    using MainMenu::DailyQuest::Installer::DailyQuestInstaller;
    Start();
    ASSERT_TRUE(InMenu()) << "the start-up did not reach the main menu";
    auto* installer = Engine::Object::FindObjectOfType<DailyQuestInstaller>(true);
    ASSERT_NE(installer, nullptr);
    // The installer's three references are compared with the objects that the rest of the menu
    // reaches by static access and through the container. Equal pointers prove that it is one
    // object each time, not a second one of the same type.
    auto* quests = installer->_mainMenuQuest.Get();
    auto* window = installer->_dailyQuestsWindow.Get();
    auto* tips = installer->_questTipWindowPresenter.Get();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests, Shell::IMainMenuQuest::Current());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, DailyQuestsWindow::Instance());
    ASSERT_NE(tips, nullptr);
    // The tip window's model, face and presenter stand on one object.
    EXPECT_NE(tips->GetComponent<Shell::QuestTipWindowModel>(), nullptr);
    auto* face = tips->GetComponent<MainMenu::DailyQuest::View::QuestTipWindowView>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, Shell::IQuestTipWindowView::Current());

    auto* menu = Engine::Object::FindObjectOfType<Engine::SceneContext>(true)->Container();
    ASSERT_NE(menu, nullptr);
    // Comparing with a list of one element fails when nothing is bound, when another object is
    // bound, and also when a second binding stands beside the right one.
    EXPECT_EQ(menu->ResolveAll<Shell::IMainMenuQuest>(), std::vector<Shell::IMainMenuQuest*>{quests});
    EXPECT_EQ(menu->ResolveAll<Shell::IDailyQuestWindowView>(), std::vector<Shell::IDailyQuestWindowView*>{window});
    EXPECT_EQ(menu->ResolveAll<Shell::IQuestTipWindowPresenter>(), std::vector<Shell::IQuestTipWindowPresenter*>{tips});
}

TEST_F(DailyQuestsStartupTest, AFingerDraggingTheQuestListMovesItAndClosesAnOpenTextTipUndimmingItsRow) {
    using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipHighlightPresenter;
    // A text tip in place of spell tips, so that the info button opens the text box and dims the
    // row.
    WriteAsset("DataContainers/Server/DailyQuests/Quests/hint", "DailyQuestServerData",
               R"("Id": "hint", "Type": 2, "Name": "NAME_hint", "TriggerName": "CAST", "Easy": [5],)"
               R"( "BegginersTips": {"Type": 70, "Text": "TIP_HINT"})");
    WriteAsset("DataContainers/Server/DailyQuests/Quests/gather", "DailyQuestServerData",
               R"("Id": "gather", "Type": 2, "Name": "NAME_gather", "TriggerName": "CAST", "Easy": [5])");
    // Five rows, more than the list shows at once.
    Start("", R"(, {"GUID": "q-hint", "Id": "hint", "DifficultyId": "easy", "Progress": 0, "Recieved": true})"
              R"(, {"GUID": "q-c1", "Id": "collect", "DifficultyId": "easy", "Progress": 0, "Recieved": true})"
              R"(, {"GUID": "q-c2", "Id": "gather", "DifficultyId": "easy", "Progress": 0, "Recieved": true})");
    DailyQuestsWindow* window = OpenFromTheHub();
    ASSERT_NE(window, nullptr) << "the hub's button does not open the window";
    // The two default quests and the three added ones. The drag needs this many, since a list that
    // fits its view has nowhere to scroll.
    ASSERT_EQ(window->Items().size(), 5U);
    QuestItem* hint = RowOf(*window, "q-hint");
    ASSERT_NE(hint, nullptr);
    hint->_infoBtn->Press();
    runtime->RunFrames(30, QuestFrameTime);
    // The text box belongs to the window, while the dimming overlay belongs to the row. Both are
    // asserted visible before the drag; otherwise the zero checks after it would also pass if the
    // tip had never opened.
    const auto* box = window->gameObject().GetComponent<QuestTipHighlightPresenter>()->_tipTextBox.Get();
    const auto* overlay = hint->gameObject().GetComponent<QuestTipOverlayView>();
    ASSERT_FLOAT_EQ(box->_canvasGroup->alpha(), 1.0F) << "the text tip shows";
    ASSERT_GT(overlay->_overlayImage->color().a, 0.0F) << "its row is dimmed";

    const Engine::RectTransform& content = *window->_questsScroll->content();
    // The position is copied before the drag, as content is a reference and will show the moved
    // value afterwards.
    const float before = content.anchoredPosition().y;
    // The finger starts on a row and not on empty space, so the drag has to work over the row's
    // own buttons. It moves 60 up, which raises the content's y.
    const Engine::Vector2 from = Engine::PointerDriver::ScreenPointOf(window->Items()[0]->gameObject());
    Engine::PointerDriver(*runtime, QuestFrameTime).Drag(from, from + Engine::Vector2{0.0F, 60.0F});
    runtime->RunFrames(30, QuestFrameTime);
    EXPECT_FLOAT_EQ(box->_canvasGroup->alpha(), 0.0F) << "the drag closes the tip";
    EXPECT_FLOAT_EQ(overlay->_overlayImage->color().a, 0.0F) << "and undims its row";
    EXPECT_GT(content.anchoredPosition().y, before) << "the list follows the finger up";
}

TEST_F(DailyQuestsStartupTest, AReRollAfterTheFreeOneIsPaidAndItsPriceIsSavedOnce) {
    Start(R"( "Gems": 30,)");
    DailyQuestsWindow* window = OpenFromTheHub();
    ASSERT_NE(window, nullptr) << "the hub's button does not open the window";
    using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
    // Runs one complete re-roll and checks that the dialog offers the free or the paid button, as
    // told by the argument. It returns void, as the ASSERT macros require; a failed one leaves
    // this lambda, and the lines after the call still run.
    const auto reRoll = [this, window](bool free) {
        QuestItem* open = nullptr;
        // The open quest is found by its state, because its GUID after the first re-roll isn't
        // known beforehand. Just one of the two rows is open here, the other being the completed
        // "q-win".
        for (const auto& row : window->Items()) {
            if (row.Get() && row->QuestItemData() && !row->QuestItemData()->Completed().Value()) {
                open = row.Get();
            }
        }
        ASSERT_NE(open, nullptr);
        // A copy of the GUID, since the row's quest is about to be exchanged and the waits below
        // compare against the old one.
        const std::string before = open->QuestItemData()->GUID;
        open->_retakeQuestBtn->Press();
        ASSERT_TRUE(Until([] { return QuestRerollWindow::Instance() && QuestRerollWindow::Instance()->Opened(); }, 20))
            << "the re-roll dialog does not show";
        QuestRerollWindow* dialog = QuestRerollWindow::Instance();
        ASSERT_EQ(dialog->_greenButton->gameObject().activeSelf(), free);
        ASSERT_EQ(dialog->_yellowButton->gameObject().activeSelf(), !free);
        (free ? dialog->_greenButton : dialog->_yellowButton)->Button()->Press();
        ASSERT_TRUE(
            Until([open, before] { return open->QuestItemData() && open->QuestItemData()->GUID != before; }, 20))
            << "the row does not take the new quest";
        ASSERT_TRUE(Until(
            [this, before] {
                const auto saved = SavedQuests();
                return std::find(saved.begin(), saved.end(), before) == saved.end();
            },
            20))
            << profiles->Member("CurrentDailyQuestList");
        // Lets the dialog settle before the next call, which waits for Opened(): a dialog still
        // open from this round would satisfy that wait at once.
        runtime->RunFrames(30, QuestFrameTime);
    };
    reRoll(true);
    EXPECT_EQ(Saved("Gems").get<int>(), 30) << "the first re-roll of the day is free";
    reRoll(false);
    // 30 gems less the price of 10. A second charge would bring the balance to 10, which the
    // frames below give time to appear.
    ASSERT_TRUE(Until([this] { return Saved("Gems").get<int>() == 20; }, 20)) << profiles->Member("Gems");
    runtime->RunFrames(100, QuestFrameTime);
    EXPECT_EQ(Saved("Gems").get<int>(), 20) << "the re-roll price, once";
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->Gems().Value(), 20);
    EXPECT_EQ(window->Items().size(), 2U) << "re-rolled quests add no row";
}

// The server's day changes while the menu runs: a synchronisation of the clock (as when the game comes back to
// the front) finds the new day, and the day's quest and gift chain are drawn and saved.
TEST_F(DailyQuestsStartupTest, AServerDayChangeDrawsAndSavesTheNewDaysQuestAndGifts) {
    // Replaces the common data from SetUp at the same path, so it repeats the price. With a count
    // of 3 and two quests held, the new day is expected to add one quest, along with a single
    // gift.
    WriteAsset("DataContainers/Server/DailyQuests/Common", "DailyQuestCommonServerData",
               R"("Id": "common", "RetakePrice": 10, "StandartQuestCount": 3, "GiftCount": 1)");
    // 2026-03-10 12:00:00 UTC, then 00:00:05 of the next day.
    auto serverTime = std::make_shared<std::atomic<long long>>(1773144000);
    // The handler reads the time on each request, so a later store changes the next answer. It
    // holds its own share of the value, and the atomic allows a read from another thread. The
    // route is set before Start, so the start-up already gets this time.
    backend.Route("GET", StartupRoutes::TimePath, [serverTime](const BackendRequest&) {
        return BackendResponse{200, {{"Content-Type", "text/plain"}}, std::to_string(serverTime->load())};
    });
    // Both dates lie on the server's current day, so nothing is due at the start. The later draw
    // can then be put down to the day change alone.
    Start(R"( "DailyGiftGetDateTime": "2026-03-10T08:00:00.000Z",)", "", "2026-03-10T08:00:00.000Z");
    ASSERT_TRUE(InMenu() && QuestsStarted());
    ASSERT_TRUE(Until([] { return MainMenu::DailyQuestManager::Instance() != nullptr; }));
    // Gives the client time in which a wrong draw could happen; without it the two checks below
    // might pass too early.
    Play(2);
    ASSERT_EQ(SavedQuests(), (std::vector<std::string>{"q-play", "q-win"})) << "nothing new on the same day";
    EXPECT_TRUE(SavedGiftStates().empty());

    // 43205 seconds later, that is 12 hours and 5 seconds, just past midnight. The value has to
    // change before the focus notice, or the synchronisation could still read the old day.
    serverTime->store(1773187205);
    Engine::Application::NotifyFocus(true);
    // Quests and gifts are required together, so the wait doesn't end on a save that holds just
    // one of them.
    ASSERT_TRUE(Until([&] { return SavedQuests().size() == 3 && SavedGiftStates().size() == 1; }))
        << profiles->Document();
    const std::vector<std::string> quests = SavedQuests();
    // The two old quests keep their places and the new one comes third. Its GUID isn't known
    // beforehand, so it is left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(quests.begin(), quests.begin() + 2),
              (std::vector<std::string>{"q-play", "q-win"}));
    // The first ten characters are the date; the time of day behind it isn't fixed by the test.
    EXPECT_EQ(Saved("DailyQuestsGetDateTime").get<std::string>().substr(0, 10), "2026-03-11");
}

} // namespace
} // namespace VT
