// The quest receiving window as the menu puts it together: whether a quest fetch queues it, the rows in
// display order flying in from the last to the first, the scroll for more rows than fit, its claims and
// re-rolls, all through the real rows and their buttons.
#include "core/scene/ExtendedButton.h"
#include "menu/quests/progress/QuestReceivingWindow.h"
#include "menu/shell/DialogWindowSystem.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/localization/Localization.h"
#include "data/profile/ChestData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/quests/window/QuestChestViews.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/shell/WaitingDialogWindowsManager.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestCompletedAnimator;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestReceivingWindow;

// Takes the place of the window queue and counts what is handed to it without opening anything, so
// a test decides when the window opens by calling Open().
struct CountingQueue final : Engine::MonoBehaviour, Shell::IWaitingWindowsManager {
    int added = 0;
    void AddWindow(Shell::IWaitingWindow&) override { ++added; }
    // Follows the counter, so it turns false again when a test sets added back to 0.
    bool IsHaveWindows() const override { return added > 0; }
};

// Holds what each test starts from: a profile record with an acquired chest, and a counting queue
// in the shared slot. Tests add quests to the record, call Assemble, then drive the window through
// TryShow and Open.
struct QuestReceivingWindowTest : QuestFixture {
    CountingQueue* waiting = nullptr;
    QuestReceivingWindow* window = nullptr;

    QuestReceivingWindowTest() {
        // The threshold of 50 is what the chest bar test counts against.
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "QuestPointNeedCount": 50, "FriendlyName": "NAME_tome")");
        waiting = Engine::GameObject::Create("Queue").AddComponent<CountingQueue>();
        Shell::WaitingWindowsManager::Instance(waiting);
        auto& chest = record.QuestChest.emplace();
        chest.GUID = "chest-1";
        chest.Id = "tome";
        chest.State = ChestState::Acquired;
    }
    // The shared slot outlives the fixture, so it is emptied here; otherwise it would still point
    // at this test's queue when the next one runs.
    ~QuestReceivingWindowTest() override { Shell::WaitingWindowsManager::Instance(nullptr); }

    // Registers the game data for a quest and adds that quest to the record. Call it before
    // Assemble, because the game data is read once. A completed quest gets progress 3, equal to
    // its single Easy goal, and an open one gets 0. The id is the guid with "q_" in front, so
    // "done" becomes "q_done".
    DataContainers::DailyQuestData& Quest(const std::string& guid, int type, bool received, bool completed = false) {
        const std::string id = "q_" + guid;
        Asset("DataContainers/Server/DailyQuests/Quests/" + id, "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"" + id + "\", \"Type\": " + std::to_string(type) + ", \"Name\": \"NAME_" + id +
                  "\", \"TriggerName\": \"PLAY_FFA\", \"Easy\": [3]");
        auto& quest = AddQuest(guid, id, completed ? 3 : 0);
        quest.Completed = completed;
        quest.Received = received;
        return quest;
    }
    // With the daily quests window, the re-roll dialog comes too, as in the menu.
    // With the flights, the flying currency and its counters come first, as in the menu.
    void Assemble(bool withQuestsWindow = false, bool withFlights = false) {
        HoldProfile();
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas", nullptr);
        if (withFlights) {
            MainMenu::AddCurrencyFlights(canvas);
        }
        if (withQuestsWindow) {
            MainMenu::AddDailyQuestsWindow(canvas);
        }
        window = &MainMenu::AddQuestReceivingWindow(canvas);
        // Gives the new objects two frames to start up before a test touches them.
        Frames(2);
    }
    // Index 0 is the first row in display order; at() throws when the row does not exist.
    QuestItem& Row(std::size_t index) const { return *window->Items().at(index); }
    // Reads the state the player sees: the disabled image is shown over the reward exactly when it
    // cannot be claimed.
    static bool CanClaim(const QuestItem& row) { return !row._disabledTakeRewardImage->gameObject().activeSelf(); }
    // A row waiting for its turn to fly in has alpha 0, so the first frame with any alpha above
    // that marks the start of its fade.
    static bool Faded(const QuestItem& row) { return row._questItemAnimator->_contentCanvas->alpha() <= 0.0F; }
    const QuestCompletedAnimator& Pulse() const { return *window->gameObject().GetComponent<QuestCompletedAnimator>(); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> guids;
        for (const auto& item : window->Items()) {
            guids.push_back(item->QuestItemData()->GUID);
        }
        return guids;
    }
    // Does by hand what the counting queue leaves undone: it marks the window open and then shows
    // it. TryShow comes first in the tests, so that the rows are there to animate.
    void Open() {
        window->Opened(true);
        window->ShowWindow();
    }
};

TEST_F(QuestReceivingWindowTest, OnlyANewUnreceivedOpenQuestQueuesTheWindowWithEveryQuestInDisplayOrder) {
    // Either flag alone is enough to keep the window out of the queue. The queuing case comes last
    // because the checks after the loop build on its count of 1.
    const struct {
        bool received, completed;
        int queued;
    } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 0}, {false, false, 1}};
    Quest("done", 2, true, true);
    Quest("special", 0, true);
    Quest("std", 2, true);
    Assemble();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "received " << c.received << " completed " << c.completed);
        waiting->added = 0;
        // The last quest, "std", is the one that varies. The other two are received throughout and
        // so cannot queue the window themselves.
        record.CurrentDailyQuestList->back().Received = c.received;
        record.CurrentDailyQuestList->back().Completed = c.completed;
        profile->UpdateFrom(record);
        window->TryShow();
        EXPECT_EQ(waiting->added, c.queued);
    }
    // The rows are there although the window has not been opened yet, and they include the quests
    // that are already received or completed.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"done", "special", "std"}));

    // The one new quest is of type 2 and the special one is already received, so the filter finds
    // nothing and the count stays at 1.
    window->SetType(DataContainers::DailyQuestType::Special);
    window->TryShow();
    EXPECT_EQ(waiting->added, 1) << "the filter asks for a new special quest";
    window->SetType(std::nullopt);
    // With the filter gone, "std" would queue the window again, so being open is the one thing
    // left to hold it back.
    Open();
    window->TryShow();
    EXPECT_EQ(waiting->added, 1) << "nothing while open";
}

TEST_F(QuestReceivingWindowTest, RowsFlyInFromTheLastAndMoreThanFitScrollUpFromTheBottom) {
    // Three rows still fit and four are the first count that scrolls; five shows that the timing
    // grows with the number of rows.
    const struct {
        int rows;
        bool scrolls;
    } cases[] = {{3, false}, {4, true}, {5, true}};
    // Every record first: the game data is read once.
    for (int i = 0; i < 5; ++i) {
        Quest("s" + std::to_string(i), 2, false);
    }
    // A copy of the full list, since each case overwrites the record's list with the first rows of
    // this one.
    const auto quests = *record.CurrentDailyQuestList;
    Assemble();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows");
        record.CurrentDailyQuestList->assign(quests.begin(), quests.begin() + c.rows);
        profile->UpdateFrom(record);
        window->TryShow();
        Open();
        ScrollRectEx& scroll = *window->_scrollRect;
        // Lets the list settle before its position is read. A normalized position of 0 is the
        // bottom and 1 is the top.
        Frames(2);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0F) << "starts at the bottom";
        }
        // The list is unrestricted just while it scrolls by itself; the elastic type must be back
        // once it has arrived, as checked below.
        EXPECT_EQ(scroll.movementType(), c.scrolls ? Engine::ScrollRect::MovementType::Unrestricted
                                                   : Engine::ScrollRect::MovementType::Elastic);
        // Frames of 0.01 s: the frame in which each row starts to fade in.
        std::vector<int> starts(static_cast<std::size_t>(c.rows), -1);
        // Fifty frames make 0.5 s, enough for five rows whose starts spread over 24 frames. One
        // frame is run at a time so that each start is caught exactly, and -1 means not seen yet.
        for (int frame = 0; frame < 50; ++frame) {
            runtime.RunFrames(1, 0.01);
            for (std::size_t i = 0; i < starts.size(); ++i) {
                if (starts[i] < 0 && !Faded(Row(i))) {
                    starts[i] = frame;
                }
            }
        }
        // Row 0 comes in last, so once it has a start the rows below it have one too.
        ASSERT_GE(starts.front(), 0) << "every row has come in";
        for (int i = 0; i < c.rows; ++i) {
            // Each row starts 6 frames, or 0.06 s, after the one below it. With five rows, row 3
            // starts 6 frames after row 4 and row 0 starts 24 after it. One frame of rounding is
            // allowed.
            EXPECT_NEAR(starts[static_cast<std::size_t>(i)] - starts.back(), 6 * (c.rows - 1 - i), 1) << "row " << i;
        }
        EXPECT_EQ(Pulse().Glowables().size(), static_cast<std::size_t>(c.rows)) << "every new row glows";
        if (c.scrolls) {
            EXPECT_LT(scroll.verticalNormalizedPosition(), 0.5F) << "still scrolling up";
        }
        // Together with the 0.5 s above this makes 1.2 s, longer than the 0.18 s wait and 0.6 s
        // scroll that the timing test below measures for four rows.
        Seconds(0.7);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0F) << "at the top";
        }
        EXPECT_EQ(scroll.movementType(), Engine::ScrollRect::MovementType::Elastic);
        EXPECT_TRUE(window->_backgroundButton->interactable());
        window->HideWindow();
        // The closing takes time, and the rows are removed in the course of it. The next case
        // needs the window closed and empty, or TryShow would do nothing.
        Seconds(0.5);
        EXPECT_FALSE(window->Opened());
        EXPECT_TRUE(window->Items().empty());
        EXPECT_TRUE(Pulse().Glowables().empty()) << "no glow outlives its row";
    }
}

TEST_F(QuestReceivingWindowTest, ClaimsRunOneAtATimeAndNoneWhileTheChestStandsUnlocked) {
    Quest("done", 2, true, true);
    Quest("also", 2, true, true);
    Quest("new", 2, false);
    Assemble();
    window->TryShow();
    Open();
    Seconds(1.0);

    record.QuestChest->State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    EXPECT_FALSE(CanClaim(Row(0)));
    // Pressed although it looks disabled, to show that the claim itself is refused and not just
    // drawn as unavailable.
    Row(0)._takeRewardBtn->Press();
    EXPECT_TRUE(queue.handed.empty());
    EXPECT_EQ(window->Items().size(), 3U) << "the row stays";

    // The open window follows the profile: the claim becomes possible again without reopening.
    record.QuestChest->State = ChestState::Acquired;
    profile->UpdateFrom(record);
    EXPECT_TRUE(CanClaim(Row(0)));
    Row(0)._takeRewardBtn->Press();
    // Pressed while the first request is still unanswered. The tap is dropped and not kept for
    // later: "also" is still listed after the first claim ends and needs a new press.
    Row(1)._takeRewardBtn->Press();
    EXPECT_EQ(queue.handed, std::vector<std::string>{"DailyQuestClaimRewardsRequest"}) << "the second tap waits";
    queue.ApplyAll();
    Frames(2);
    EXPECT_FALSE(Row(0)._takeRewardBtn->interactable());
    EXPECT_EQ(window->Items().size(), 3U) << "the row goes once its removal has played";
    // The claim lasts until the row's removal has played, not just until the request is applied,
    // so the list does not change under a second claim.
    EXPECT_TRUE(window->TakingRewards());
    Seconds(0.5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"also", "new"}));
    EXPECT_FALSE(window->TakingRewards());

    // The profile no longer holds the quest: the claim fails and frees the next one.
    std::erase_if(*record.CurrentDailyQuestList, [](const auto& quest) { return quest.GUID == "also"; });
    // The quest was erased from the record without an UpdateFrom, so its row is still shown and
    // can be pressed.
    Row(0)._takeRewardBtn->Press();
    queue.ApplyAll();
    // A failed claim must clear the flag as well, or each later claim in this window would be
    // blocked.
    EXPECT_FALSE(window->TakingRewards());
}

TEST_F(QuestReceivingWindowTest, AReRollAsksTheDialogAndGivesTheRowsBackWhetherDeclinedOrDone) {
    const struct {
        const char* name;
        bool yes;
        std::vector<std::string> handed;
        bool replaced;
    } cases[] = {
        {"declined", false, {}, false},
        {"confirmed", true, {"DailyQuestRetakeRequest"}, true},
    };
    ManualServerClock serverClock;
    Requests::ServerClock::SetInformer(&serverClock);
    // The menu's dialog queue, which outlives the scenes.
    Engine::GameObject::Create("Dialogs").AddComponent<Shell::WaitingDialogWindowsManager>();
    Asset("DataContainers/Server/DailyQuests/Difficulties/easy", "VT.DataContainers.DailyQuestDifficultyServerData",
          R"("Id": "easy", "Difficulty": 1)");
    Asset("DataContainers/Server/DailyQuests/Common", "VT.DataContainers.DailyQuestCommonServerData",
          R"("Id": "common", "RetakePrice": 10)");
    // A standard quest the re-roll can draw.
    Quest("spare", 2, true);
    // Clearing the list drops "spare" from the player's quests but leaves its game data
    // registered, which makes it a candidate to draw.
    record.CurrentDailyQuestList->clear();
    Quest("s0", 2, false);
    Quest("s1", 2, false);
    // Each case starts from this copy, because a confirmed re-roll replaces a quest in the record.
    const auto quests = *record.CurrentDailyQuestList;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *record.CurrentDailyQuestList = quests;
        Assemble(true);
        window->_serverClock = [&serverClock] { return &serverClock; };
        window->TryShow();
        Open();
        Seconds(1.5);
        // The list of handed requests keeps its entries after ApplyAll, so it is emptied here to
        // leave just what the re-roll hands over.
        queue.handed.clear();
        QuestItem& row = Row(1);
        row._retakeQuestBtn->Press();
        // The row shows its loading state from the press on, before the dialog has been answered.
        EXPECT_GT(row._loadingContent->alpha(), 0.5F) << "loading";
        EXPECT_FALSE(Row(0)._retakeQuestBtn->interactable()) << "every row waits";
        Frames(2);
        QuestRerollWindow& dialog = *QuestRerollWindow::Instance();
        ASSERT_TRUE(dialog.Opened());
        (c.yes ? dialog._greenButton : dialog._redButton)->Button()->Press();
        // When declined there is nothing to apply, and the rows must still be given back.
        Frames(1);
        queue.ApplyAll();
        Seconds(1);
        EXPECT_FALSE(dialog.Opened());
        EXPECT_EQ(queue.handed, c.handed);
        EXPECT_FLOAT_EQ(row._loadingContent->alpha(), 0.0F) << "loading ended";
        EXPECT_TRUE(Row(0)._retakeQuestBtn->interactable());
        EXPECT_TRUE(row._retakeQuestBtn->interactable());
        // The new quest appears in the same row object, so the reference stays usable: its guid is
        // still "s1" after declining and a different one after confirming.
        EXPECT_EQ(row.QuestItemData()->GUID != "s1", c.replaced);
        EXPECT_EQ(window->Items().size(), 2U);
        window->HideWindow();
        Seconds(1);
        // Removes the canvas with its windows, and then the profile, because the next case
        // assembles both anew. The dialog queue stays.
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        // Destroyed objects go at the end of a frame, so one must run before the next case builds
        // its own.
        Frames(1);
    }
    // The clock is a local of this test, so the shared pointer to it is cleared before it goes out
    // of scope.
    Requests::ServerClock::SetInformer(nullptr);
}

TEST_F(QuestReceivingWindowTest, ALongPressOnAnIconOpensTheDescriptionInItsRowUntilATapADragOrTheClosing) {
    Quest("a", 2, false);
    Quest("b", 2, false);
    Assemble();
    window->TryShow();
    Open();
    Seconds(1);
    Engine::CanvasGroup& popup = *window->_descriptionPopup;
    Engine::GameObject& block = *window->_descriptionPopupBlock;
    // Raises the long tap event directly, so no holding time has to be simulated.
    const auto press = [this](std::size_t row) { Row(row)._button3DTouch->OnLongTap.Invoke(); };

    press(1);
    EXPECT_EQ(popup.transform().parent(), &Row(1).transform()) << "it sits in the pressed row";
    EXPECT_FLOAT_EQ(popup.transform().position().x, Row(1).transform().position().x);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_TRUE(block.activeSelf());
    EXPECT_FLOAT_EQ(popup.alpha(), 0.0F);
    Seconds(0.25);
    // The fade goes to 0.9, so halfway through it a steady one would stand at 0.45. The wide
    // bounds leave room for easing.
    EXPECT_GT(popup.alpha(), 0.1F);
    EXPECT_LT(popup.alpha(), 0.8F) << "fading in over half a second";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(popup.alpha(), 0.9F);
    block.GetComponent<Engine::Button>()->Press();
    EXPECT_FALSE(popup.gameObject().activeSelf()) << "a tap beside it closes it";
    EXPECT_FALSE(block.activeSelf());

    Engine::PointerEventData drag;
    press(0);
    // Raises the list's own drag event; the position in the event data plays no part in this
    // check.
    window->_scrollRect->BeginDrag.Invoke(drag);
    EXPECT_FALSE(popup.gameObject().activeSelf()) << "a drag of the list closes it";
    EXPECT_FALSE(block.activeSelf());

    auto& tips = *window->gameObject()
                      .GetComponent<MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipHighlightPresenter>();
    Engine::CanvasGroup& bubble = *tips._tipTextBox->_canvasGroup;
    // Shows the tip bubble directly, without going through a tap on a quest. It has reached full
    // alpha after 0.2 s.
    tips._tipTextBox->Show(Row(0).transform().position(), std::string_view("TIP"));
    Seconds(0.2);
    ASSERT_FLOAT_EQ(bubble.alpha(), 1.0F);
    window->_scrollRect->Drag.Invoke(drag);
    EXPECT_FLOAT_EQ(bubble.alpha(), 0.0F) << "each drag step hides the tip";

    press(0);
    // Closes with the popup still inside row 0. It has to move back at once, because the rows are
    // destroyed during the closing and would take their children with them.
    window->HideWindow();
    EXPECT_EQ(popup.transform().parent(), &window->transform()) << "back under the window, outliving the rows";
    EXPECT_FALSE(popup.gameObject().activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(window->Items().empty());
    ASSERT_NE(window->_descriptionPopup.Get(), nullptr);
}

TEST_F(QuestReceivingWindowTest, TheChestBarCountsPointsToTheThresholdAndThenShowsTheReadyText) {
    Localize(R"("ID_DAILY_QUEST_CHEST_READY_TXT": "Ready")");
    // 49 of 50 points fill 0.98 of the bar. From 50 on the text replaces the count, and 51 does
    // not push the fill past 1. An unlocked chest counts as full even with 0 points.
    const struct {
        ChestState state;
        int points;
        std::string text;
        float fill;
        bool full;
    } cases[] = {
        {ChestState::Acquired, 49, "49/50", 0.98F, false},
        {ChestState::Acquired, 50, "Ready", 1.0F, true},
        {ChestState::Acquired, 51, "Ready", 1.0F, true},
        {ChestState::Unlocked, 0, "Ready", 1.0F, true},
    };
    Assemble();
    using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestProgressView;
    // The argument true includes inactive objects, which matters because the window has not been
    // opened in this test.
    auto* bar = window->gameObject().GetComponentInChildren<QuestChestProgressView>(true);
    ASSERT_NE(bar, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points");
        record.QuestChest->State = c.state;
        record.QuestPoints = c.points;
        profile->UpdateFrom(record);
        Frames(1);
        EXPECT_EQ(bar->_progressText->text(), c.text);
        EXPECT_FLOAT_EQ(bar->_progressFillImage->fillAmount(), c.fill);
        EXPECT_EQ(bar->IsFull(), c.full);
    }
    // Blanked so that the text can come back just through the language change. The last case left
    // the bar full, which is why "Ready" is expected.
    bar->_progressText->setText("");
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(bar->_progressText->text(), "Ready") << "a full bar takes its text again in the new language";
}

TEST_F(QuestReceivingWindowTest, MoreRowsThanFitScrollUpAfterThreeTenthsOfTheScrollTimeOverThatTime) {
    for (int i = 0; i < 4; ++i) {
        Quest("s" + std::to_string(i), 2, false);
    }
    Assemble();
    window->TryShow();
    Open();
    ScrollRectEx& scroll = *window->_scrollRect;
    // Frames of 0.01 s: the first row to come in (the last one), the scroll's first move up and its arrival.
    int rowsStart = -1;
    int moves = -1;
    int arrives = -1;
    // Stops at the arrival, or after 300 frames (3 s) if the list does not get there, in which
    // case arrives stays -1 and the assertion below fails.
    for (int frame = 0; frame < 300 && arrives < 0; ++frame) {
        runtime.RunFrames(1, 0.01);
        if (rowsStart < 0 && !Faded(Row(3))) {
            rowsStart = frame;
        }
        // Looked for only once a row has started, so the difference below measures the wait from
        // the rows' start and not from the opening.
        if (rowsStart >= 0 && moves < 0 && scroll.verticalNormalizedPosition() > 0.0F) {
            moves = frame;
        }
        if (moves >= 0 && scroll.verticalNormalizedPosition() >= 1.0F) {
            arrives = frame;
        }
    }
    ASSERT_GE(arrives, 0) << "the list never reaches its top";
    // The scroll time is 0.5 x 1.2 s = 0.6 s: it waits 0.18 s after the rows start, then moves for 0.6 s.
    EXPECT_NEAR(moves - rowsStart, 18, 1);
    // At 0.01 s a frame, 0.6 s of movement is 60 frames, give or take one.
    EXPECT_NEAR(arrives - moves, 60, 1);
}

TEST_F(QuestReceivingWindowTest, AClaimHereFliesItsCurrenciesFromTheBalanceLessTheRewardButNoQuestPoints) {
    GoldAndQuestPointRewards();
    auto& quest = Quest("done", 2, true, true);
    // The reward list is optional and has to be created before entries are added. The quest is
    // filled in before the next one is added to the list.
    quest.RewardData.emplace();
    for (const auto& [reward, item] :
         std::vector<std::pair<std::string, std::string>>{{"r_gold", "gold"}, {"r_points", "quest_point_currency"}}) {
        auto& entry = quest.RewardData->emplace_back();
        entry.Id = reward;
        entry.ItemId = item;
        entry.Amount = 5;
    }
    Quest("new", 2, false);
    record.Monet = 100;
    record.QuestPoints = 10;
    Assemble(true, true);
    window->TryShow();
    Open();
    Seconds(1.0);
    auto* flights = MainMenu::BuyCurrencyAnimation::Instance();
    // Each landing adds the counter value it reports, so both the number of flights and their
    // order can be checked. Subscribed before the press so that none is missed.
    std::vector<int> gold, points;
    flights->CoinFlyEnded.Subscribe([&gold](std::int32_t count, std::int32_t) { gold.push_back(count); });
    flights->QuestPointFlyEnded.Subscribe([&points](std::int32_t count, std::int32_t) { points.push_back(count); });

    Row(0)._takeRewardBtn->Press();
    queue.ApplyAll();
    Frames(1);
    // The balance is already 105 once the request is applied. The panel starts 5 lower, so that
    // the arriving coins can count it up.
    EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->_text->text(), "100") << "from the new 105 less 5";
    Seconds(4);
    // Applies whatever was handed over while the coins were flying.
    queue.ApplyAll();
    // Five gold arrive one by one, each raising the counter from 100 by 1 until it meets the real
    // balance.
    EXPECT_EQ(gold, (std::vector<int>{101, 102, 103, 104, 105}));
    EXPECT_TRUE(points.empty()) << "the receiving window flies no quest points";
    // The record started at 10 points and the reward adds 5, with or without a flight.
    EXPECT_EQ(record.QuestPoints, 15) << "they are paid all the same";
    EXPECT_EQ(Rows(), std::vector<std::string>{"new"});
}

} // namespace
} // namespace VT::QuestTest
