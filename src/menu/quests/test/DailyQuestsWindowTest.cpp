// The daily quests window as the menu assembles it, over a held profile whose operations the test applies:
// the rows' order and the standard section, the new marks, claims (refused, failed, with a quest arriving
// meanwhile) and re-rolls (free, paid, short of gems, ended without an answer).
#include "menu/quests/window/DailyQuestsWindow.h"
#include "profile/daily/DailyQuestOperations.h"

#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/items/QuestTimer.h"
#include "menu/quests/window/DailyGiftViews.h"
#include "menu/quests/window/QuestChestViews.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/home/QuestTipWindow.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shop/store/StoreTileCompanions.h"

#include "menu/quests/test/QuestTesting.h"

#include "app/audio/UISound.h"
#include "core/scene/ExtendedButton.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "data/profile/ChestData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/QuestChestModel.h"
#include "menu/shell/WaitingDialogWindowsManager.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using DataContainers::GiftState;
using MainMenu::DailyQuestsWindow;
using MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD;
using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
using MainMenuClasses::View::DailyQuestsWindowClasses::DailyGiftView;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestSwapAnimation;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestUnlockAnimation;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestChestView;

// Writes down what it is asked to open; with `staysOpen` an opening stays on screen until the test clears `open`.
struct HarvestLog final : Shell::IChestHarvestWindow {
    // Each entry pairs the chest's GUID with the type it was opened as. A null chest is written
    // down with an empty GUID.
    std::vector<std::pair<std::string, DataContainers::ChestType>> opened;
    bool staysOpen = false;
    bool open = false;
    bool IsOpen() const override { return open; }
    void HarvestOpening() override {}
    void Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) override {
        opened.emplace_back(chest ? chest->GUID : "", type);
        // With `staysOpen` unset the window counts as closed again the moment it was asked to
        // open, so whatever waits for its closing goes on at once.
        open = staysOpen;
    }
};
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimer;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimerItem;
using MainMenuClasses::View::DailyQuestsWindowClasses::UnlockedAnimation;

// A test fills `record` with quests, gifts and a chest, assembles and opens the window, and
// presses its buttons. Operations pile up in the queue until ApplyAll, which lets a test step
// between a request and its answer. Tests that run several cases destroy the canvas and the
// profile holder after each and assemble again.
struct DailyQuestsWindowTest : QuestFixture {
    ManualServerClock serverClock;
    DailyQuestsWindow* window = nullptr;
    Shell::WarningWindow* warnings = nullptr;

    // The records every test relies on: a chest that costs 50 quest points, a re-roll price of 10
    // gems and the two texts the toasts are built from. The chest starts in the Acquired state,
    // which is the locked one and the one that allows claims.
    DailyQuestsWindowTest() {
        Localize(R"("ID_DAILY_QUEST_LOCKED_TXT": "Open {0} first", "NAME_tome": "the tome",)"
                 R"( "UI_SHOP_NOTIFY_TXT_NOGEMS_COUNT": "{0} gems short")");
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "QuestPointNeedCount": 50, "FriendlyName": "NAME_tome")");
        Asset("DataContainers/Server/DailyQuests/Difficulties/easy", "VT.DataContainers.DailyQuestDifficultyServerData",
              R"("Id": "easy", "Difficulty": 1)");
        Asset("DataContainers/Server/DailyQuests/Common", "VT.DataContainers.DailyQuestCommonServerData",
              R"("Id": "common", "RetakePrice": 10)");
        Requests::ServerClock::SetInformer(&serverClock);
        // The menu's dialog queue, which outlives the scenes.
        Engine::GameObject::Create("Dialogs").AddComponent<Shell::WaitingDialogWindowsManager>();
        auto& chest = record.QuestChest.emplace();
        chest.GUID = "chest-1";
        chest.Id = "tome";
        chest.State = ChestState::Acquired;
    }
    // The informer set in the constructor points at a member of this fixture, so it has to be
    // taken back before that member is gone.
    ~DailyQuestsWindowTest() override { Requests::ServerClock::SetInformer(nullptr); }

    // A gift paying 5 gold ("gift_gold") or 5 gems ("gift_gems") and 2 quest points, or the tome chest and 3 quest
    // points ("gift_chest").
    DataContainers::DailyQuestGiftData& Gift(const std::string& guid, GiftState state,
                                             const std::string& id = "gift_gold") {
        // All three gift records are written on each call, whichever gift is asked for, so a test
        // can use another kind later. Inside the loop the name `record` is the file name from the
        // pair and hides the fixture's record; after the loop it means the fixture's again.
        for (const auto& [record, members] : std::vector<std::pair<std::string, std::string>>{
                 {"gift_gold", R"("Type": 1, "PriceType": 1, "QuestPoints": 2, "Amount": [5], "ItemId": "gold")"},
                 {"gift_gems", R"("Type": 1, "PriceType": 0, "QuestPoints": 2, "Amount": [5], "ItemId": "gems")"},
                 {"gift_chest", R"("Type": 2, "QuestPoints": 3, "ItemId": "tome")"}}) {
            Asset("DataContainers/Server/DailyQuests/Gifts/" + record, "VT.DataContainers.DailyQuestGiftServerData",
                  "\"Id\": \"" + record + "\", " + members);
        }
        // Gold and gems are written but not the quest-point currency. A test that wants the points
        // to fly calls Currencies() itself beforehand; this call writes nothing over the record
        // made then.
        Currencies(false);
        if (!record.CurrentDailyGiftList) {
            record.CurrentDailyGiftList.emplace();
        }
        auto& gift = record.CurrentDailyGiftList->emplace_back();
        gift.GUID = guid;
        gift.Id = id;
        gift.ItemId = id == "gift_chest" ? "tome" : id == "gift_gems" ? "gems" : "gold";
        gift.State = state;
        return gift;
    }
    // Gold, gems and, unless left out, the quest-point currency.
    void Currencies(bool questPoints = true) const {
        for (const auto& [id, type] :
             std::vector<std::pair<std::string, int>>{{"gold", 1}, {"gems", 0}, {"quest_point_currency", 4}}) {
            // Type 4 is the quest-point entry of the list above, the one a caller can leave out.
            if (questPoints || type != 4) {
                Asset("DataContainers/Server/Currencies/" + id, "VT.DataContainers.CurrencyServerData",
                      "\"Id\": \"" + id + "\", \"PriceType\": " + std::to_string(type) + ", \"ShardCount\": 5");
            }
        }
    }
    // The counts each currency's counter lands on, in order.
    struct Landings {
        std::vector<int> gold, gems, points;
    };
    // The callbacks keep a reference to `landed`, so it has to live as long as the flights can
    // still land. The flights exist only after Assemble(true); without them there would be no
    // instance to subscribe to.
    static void FollowLandings(Landings& landed) {
        auto* flights = MainMenu::BuyCurrencyAnimation::Instance();
        flights->CoinFlyEnded.Subscribe([&landed](std::int32_t count, std::int32_t) { landed.gold.push_back(count); });
        flights->GemFlyEnded.Subscribe([&landed](std::int32_t count, std::int32_t) { landed.gems.push_back(count); });
        flights->QuestPointFlyEnded.Subscribe(
            [&landed](std::int32_t count, std::int32_t) { landed.points.push_back(count); });
    }
    void PressGiftButton() const { window->_giftButton->gameObject().GetComponent<Engine::Button>()->Press(); }
    // Opens the window with the flights and claims the gift button's gift, following the landings.
    void ClaimTheGift(Landings& landed) {
        // The landings are followed only after the window has opened and before the press, so what
        // is collected comes from the claim. ApplyAll then answers the claim, and the playback
        // still needs time to run afterwards.
        Assemble(true);
        Open();
        FollowLandings(landed);
        PressGiftButton();
        queue.ApplyAll();
    }
    void TearDownWindow() {
        // The window's parent is the canvas, so the toasts and the flights go with it. Destroy
        // takes effect at the end of a frame, and without the frame below the next Assemble would
        // meet the old window and profile.
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
    // The GUID each gift slot holds, "-" for an empty one.
    std::vector<std::string> Slots() const {
        std::vector<std::string> held;
        for (const auto& slot : window->_gifts) {
            const auto& gift = slot->GiftObservation.Value();
            held.push_back(gift ? gift->GUID : "-");
        }
        return held;
    }
    bool GiftTimerRuns() const { return window->_giftTimerItem->Activate; }
    // A quest of the type (Special 0, Beginner 1, Standart 2) with the objective 3.
    DataContainers::DailyQuestData& Quest(const std::string& guid, const std::string& id, int type,
                                          bool completed = false) {
        // The objective is 3 and a completed quest is stored with a progress of 3, so its state
        // and its progress agree. The reference returned points into the record's list and should
        // be used up before another quest is added.
        Asset("DataContainers/Server/DailyQuests/Quests/" + id, "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"" + id + "\", \"Type\": " + std::to_string(type) + ", \"Name\": \"NAME_" + id +
                  "\", \"TriggerName\": \"PLAY_FFA\", \"Easy\": [3]");
        auto& quest = AddQuest(guid, id, completed ? 3 : 0);
        quest.Completed = completed;
        quest.Received = true;
        return quest;
    }
    // With the flights, the flying currency and its counters come first, as in the menu.
    void Assemble(bool withFlights = false) {
        HoldProfile();
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIChild(canvas, "Warnings").AddComponent<Shell::WarningWindow>();
        // The order matters: the warning templates are registered before the warning window is
        // made, and the flights exist before the window is added.
        if (withFlights) {
            MainMenu::AddCurrencyFlights(canvas);
        }
        window = &MainMenu::AddDailyQuestsWindow(canvas);
        // The window and the quest timer each look up their clock through a function. Both are
        // pointed at the manual clock, so that they agree on when the day ends.
        window->_serverClock = [this] { return &serverClock; };
        QuestTimer::Instance()->_serverClock = [this] { return &serverClock; };
        Frames(2);
    }
    void Open() {
        // Two seconds are enough for the rows to appear, after which the window sends its request
        // about the new marks. ApplyAll clears that request away, but its name stays in
        // `queue.handed`, so tests that check what is sent empty that list after opening.
        window->Open();
        Seconds(2);
        queue.ApplyAll();
    }
    // What the list shows, in order: a row's quest GUID, or the name of the timer row or placeholder.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        Engine::Transform* holder = window->_itemHolder.Get();
        for (int i = 0; i < holder->childCount(); ++i) {
            Engine::Transform* child = holder->GetChild(i);
            auto* row = child->gameObject().GetComponent<QuestItem>();
            // A child with a QuestItem is a quest row; one without is the timer row or a
            // placeholder and is known by its object's name. A row that holds no quest yet shows
            // as "?".
            shown.push_back(row ? (row->QuestItemData() ? row->QuestItemData()->GUID : "?")
                                : child->gameObject().name());
        }
        return shown;
    }
    // Gives null when no row holds the quest, which several tests use as proof that a row has
    // gone. Rows without data are skipped on the way.
    QuestItem* Row(const std::string& guid) const {
        for (const auto& row : window->Items()) {
            if (row.Get() && row->QuestItemData() && row->QuestItemData()->GUID == guid) {
                return row.Get();
            }
        }
        return nullptr;
    }
    static bool IsLoading(const QuestItem& row) { return row._loadingContent->alpha() > 0.5F; }
    std::string Toast() const {
        Shell::WarningNotification* shown = warnings->Notification();
        return shown ? shown->NotificationText() : std::string();
    }
    static QuestRerollWindow& Dialog() { return *QuestRerollWindow::Instance(); }
    static bool DialogFree() { return Dialog()._greenButton->gameObject().activeSelf(); }
    // Yes is the green button of a free re-roll and the yellow one of a paid re-roll.
    static void Choose(bool yes) {
        // Only one of the green and yellow buttons is in use for a given dialog, so which of them
        // means yes is read from the dialog itself. The answer is pressed like a tap and goes
        // through the button's own handlers.
        Shell::TextButton* button = yes ? (DialogFree() ? Dialog()._greenButton.Get() : Dialog()._yellowButton.Get())
                                        : Dialog()._redButton.Get();
        button->Button()->Press();
    }
    std::vector<bool> Interactable() const {
        std::vector<bool> states;
        for (const auto& row : window->Items()) {
            states.push_back(row->_retakeQuestBtn->interactable());
        }
        return states;
    }
};

TEST_F(DailyQuestsWindowTest, TheStandardSectionAlwaysShowsThreeRowsBehindTheSortedQuests) {
    struct Case {
        int standard;
        std::vector<std::string> shown;
    };
    // The three rows of the section are filled with the standard quests, then the timer row, then
    // placeholders. With one quest that makes "s0", the timer and one placeholder; with three
    // there is room for neither.
    const Case cases[] = {
        {0, {"done", "special", "beginner", "QuestTimer", "Placeholder2", "Placeholder3"}},
        {1, {"done", "special", "beginner", "s0", "QuestTimer", "Placeholder2"}},
        {2, {"done", "special", "beginner", "s0", "s1", "QuestTimer"}},
        {3, {"done", "special", "beginner", "s0", "s1", "s2"}},
    };
    // Every record first: the game data is read once.
    for (int i = 0; i < 3; ++i) {
        Quest("s" + std::to_string(i), "std_" + std::to_string(i), 2);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        record.CurrentDailyQuestList->clear();
        // Stored out of order: the window sorts completed first, then Special, Beginner, Standart, then by id.
        for (int i = c.standard - 1; i >= 0; --i) {
            Quest("s" + std::to_string(i), "std_" + std::to_string(i), 2);
        }
        Quest("beginner", "b_quest", 1);
        Quest("special", "sp_quest", 0);
        // The completed quest has the record id that sorts last and is added last, so nothing but
        // its completion can bring it to the top.
        Quest("done", "zz_done", 0, true);
        Assemble();
        window->Open();
        // Checked before any time has passed, because the timer has to start with the opening and
        // not when the rows have finished appearing.
        EXPECT_EQ(window->_timerItem->Activate, c.standard < 3) << "as the window opens";
        Seconds(2);
        queue.ApplyAll();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(window->_timerItem->Activate, c.standard < 3);
        window->HideWindow();
        Seconds(2);
        EXPECT_TRUE(window->Items().empty());
        EXPECT_EQ(window->_itemHolder->childCount(), 0) << "the timer row and placeholders go back to the pool";
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, TheTimerRowGoesOnceQuestsArrivingWhileOpenMakeThreeStandardQuests) {
    // Open with two standard quests, then (2, 3, 4) in all.
    for (int total = 2; total <= 4; ++total) {
        SCOPED_TRACE(total);
        record.CurrentDailyQuestList->clear();
        for (int i = 0; i < 4; ++i) {
            Quest("s" + std::to_string(i), "std_" + std::to_string(i), 2);
        }
        // All four quests are created first, so that their records exist before the game data is
        // read. The list is then cut to two for the opening, and the copy supplies the later
        // arrivals.
        const auto all = *record.CurrentDailyQuestList;
        record.CurrentDailyQuestList->resize(2);
        Assemble();
        Open();
        ASSERT_TRUE(window->_timerItem->Activate);
        // The whole list is replaced, the two shown quests included. The window has to recognise
        // those and add rows only for the rest, which the row count below checks.
        record.CurrentDailyQuestList->assign(all.begin(), all.begin() + total);
        profile->UpdateFrom(record);
        Seconds(1);
        EXPECT_EQ(window->Items().size(), static_cast<std::size_t>(total));
        EXPECT_EQ(window->_timerItem->Activate, total < 3);
        EXPECT_EQ(window->_timerItem->Spawned(), total < 3);
        window->HideWindow();
        Seconds(2);
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, AnOutdatedQuestTakesOnlyItsOwnRowAwayAndLeavesTheStandardSectionAsItIs) {
    const struct {
        const char* outdated;
        std::vector<std::string> shown;
    } cases[] = {
        {"s1", {"s0", "s2"}},
        {"not shown", {"s0", "s1", "s2"}},
    };
    for (int i = 0; i < 3; ++i) {
        Quest("s" + std::to_string(i), "std_" + std::to_string(i), 2);
    }
    const auto quests = *record.CurrentDailyQuestList;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outdated);
        *record.CurrentDailyQuestList = quests;
        // Raised by hand: without a server clock the manager counts no day itself.
        MainMenu::DailyQuestManager& manager = MainMenu::AddDailyQuestManager(Engine::GameObject::Create("Manager"));
        // A manager without a clock raises nothing by itself, so the one outdated quest in the
        // test is the one invoked below.
        manager._serverClock = [] { return static_cast<IServerTimeInformer*>(nullptr); };
        Assemble();
        Open();
        ASSERT_EQ(Shown(), (std::vector<std::string>{"s0", "s1", "s2"}));
        // The second case names a GUID that no row holds. The event must then pass without
        // removing anything.
        DataContainers::DailyQuestData outdated;
        outdated.GUID = c.outdated;
        // As the day's operation does: out of the profile first, then told.
        std::erase_if(*record.CurrentDailyQuestList, [&c](const auto& quest) { return quest.GUID == c.outdated; });
        profile->UpdateFrom(record);
        manager.OnQuestOutdated.Invoke(outdated);
        Frames(2);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(window->Items().size(), c.shown.size());
        // Two standard quests remain after the first case, which would call for a timer row at an
        // opening. The event only removes the quest's own row.
        EXPECT_FALSE(window->_timerItem->Activate) << "the timer row is not rechecked for an outdated quest";
        window->HideWindow();
        Seconds(1);
        // Each case makes its own manager, so this one goes at once and cannot hear or raise
        // anything in the next case.
        Engine::Object::DestroyImmediate(&manager.gameObject());
        TearDownWindow();
    }
}

TEST_F(DailyQuestsWindowTest, OpeningClearsTheNewMarksOnceShownAndTheRowsAppearOneSpawnPeriodApart) {
    for (const char* guid : {"a", "b", "c"}) {
        // Only "a" and "c" are marked new, so the request can be checked for leaving "b" out.
        Quest(guid, std::string("q_") + guid, 2).IsNew = std::string(guid) != "b";
    }
    Assemble();
    window->Open();
    queue.ApplyAll();
    EXPECT_EQ(queue.handed, std::vector<std::string>{}) << "nothing is sent before the show has ended";
    // Frames of 0.01 s: the frame in which each row starts to fade in.
    std::vector<int> starts(3, -1);
    // Three hundred frames of 0.01 s cover the whole show. For each row the first frame with a
    // visible content is kept; -1 means it has not started yet.
    for (int frame = 0; frame < 300; ++frame) {
        runtime.RunFrames(1, 0.01);
        for (std::size_t i = 0; i < 3; ++i) {
            if (starts[i] < 0 && window->Items()[i]->_questItemAnimator->_contentCanvas->alpha() > 0.0F) {
                starts[i] = frame;
            }
        }
    }
    ASSERT_GE(starts[0], 0);
    // Five frames are 0.05 s between one row and the next, so the third starts ten frames after
    // the first. One frame either way allows for where the period falls within a frame.
    EXPECT_NEAR(starts[1] - starts[0], 5, 1);
    EXPECT_NEAR(starts[2] - starts[0], 10, 1);
    // The request about the marks appears when the show has ended and waits in the queue. It is
    // looked at there before ApplyAll carries it out, because its list of quests is part of the
    // request.
    ASSERT_EQ(queue.waiting.size(), 1U);
    const auto seen = std::dynamic_pointer_cast<Requests::DailyQuestChangeStatusRequest>(queue.waiting.front().Operation);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->QuestIds, (std::vector<std::string>{"a", "c"})) << "only the quests marked new";
    queue.ApplyAll();
    EXPECT_EQ(queue.handed, std::vector<std::string>{"DailyQuestChangeStatusRequest"});
    EXPECT_FALSE(Stored("a")->IsNew);
    EXPECT_FALSE(Stored("c")->IsNew);

    // No mark is left: the request still goes.
    window->HideWindow();
    Seconds(1);
    Open();
    EXPECT_EQ(queue.handed,
              (std::vector<std::string>{"DailyQuestChangeStatusRequest", "DailyQuestChangeStatusRequest"}));
}

TEST_F(DailyQuestsWindowTest, ASecondWindowIsRefusedAndOnlyTheInstancesEndEmptiesTheMenusWindowSlot) {
    Assemble();
    Engine::LogCapture log;
    // The second window is a bare component on its own object. It reports the error, leaves the
    // instance and the menu's slot to the first window, and gives up neither when it is destroyed.
    auto* second = Engine::GameObject::Create("Other").AddComponent<DailyQuestsWindow>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of DailyQuestsWindow singleton!"));
    Engine::Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(DailyQuestsWindow::Instance(), window) << "a duplicate's end leaves the instance";
    EXPECT_EQ(Shell::IDailyQuestWindowView::Current(), window);
    Engine::Object::DestroyImmediate(&window->gameObject());
    EXPECT_EQ(Shell::IDailyQuestWindowView::Current(), nullptr) << "the menu's slot holds no gone window";
}

TEST_F(DailyQuestsWindowTest, AClaimWhileTheChestStandsUnlockedIsRefusedWithTheChestsName) {
    record.QuestChest->State = ChestState::Unlocked;
    Quest("done", "q_done", 2, true);
    Assemble();
    Open();
    // The opening has already sent its request about the new marks. Clearing the list makes an
    // empty one below mean that the press sent nothing.
    queue.handed.clear();
    EXPECT_TRUE(Row("done")->_disabledTakeRewardImage->gameObject().activeSelf())
        << "the row shows that it cannot be claimed";
    Row("done")->_takeRewardBtn->Press();
    queue.ApplyAll();
    EXPECT_EQ(Toast(), "Open the tome first");
    EXPECT_TRUE(queue.handed.empty()) << "nothing is sent";
    EXPECT_FALSE(window->IsRewardClaiming());
    EXPECT_NE(Stored("done"), nullptr);
}

TEST_F(DailyQuestsWindowTest, AQuestArrivingDuringAClaimGetsItsSortedRowOnceTheClaimedRowHasGone) {
    // The quest is created before the others only to write its record while the game data can
    // still take it in. Its entry is then kept aside as a copy and put into the list once the
    // claim is running.
    Quest("special", "sp_new", 0).IsNew = true;
    const auto arriving = record.CurrentDailyQuestList->back();
    record.CurrentDailyQuestList->clear();
    Quest("done", "q_done", 2, true);
    Quest("s0", "std_0", 2);
    Assemble();
    Open();
    Row("done")->_takeRewardBtn->Press();
    EXPECT_TRUE(window->IsRewardClaiming());
    // The quest enters the record while the claim still waits, so applying the claim brings both
    // changes to the profile together: "done" leaves and "special" arrives.
    record.CurrentDailyQuestList->push_back(arriving);
    queue.ApplyAll();
    EXPECT_EQ(Stored("done"), nullptr) << "claimed";
    EXPECT_EQ(Row("special"), nullptr) << "no row while the claimed one is still there";
    Seconds(1);
    EXPECT_FALSE(window->IsRewardClaiming());
    // The late quest is not put at the end but sorted in: a Special quest stands before the
    // Standart "s0". One standard quest is left, so the timer and one placeholder fill the
    // section.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"special", "s0", "QuestTimer", "Placeholder2"}));
}

TEST_F(DailyQuestsWindowTest, AFailedClaimLetsLaterQuestsInAndAClosedWindowForgetsItsClaim) {
    Quest("later", "q_later", 0);
    const auto later = record.CurrentDailyQuestList->back();
    record.CurrentDailyQuestList->clear();
    Quest("done", "q_done", 2, true);
    Quest("gone", "q_gone", 2, true);
    Assemble();
    Open();
    // The profile no longer holds the quest: the claim fails.
    std::erase_if(*record.CurrentDailyQuestList, [](const auto& quest) { return quest.GUID == "gone"; });
    window->ClaimReward("gone");
    queue.ApplyAll();
    EXPECT_FALSE(window->IsRewardClaiming());
    // A failed claim has to release the window again. If it stayed in the claiming state, this
    // quest would wait for a playback that never ends and get no row.
    record.CurrentDailyQuestList->push_back(later);
    queue.model->UpdateFrom(record);
    Frames(2);
    EXPECT_NE(Row("later"), nullptr);

    window->ClaimReward("done");
    // The window closes while the claim is still waiting in the queue. The answer comes two
    // seconds later and finds no open window to play in.
    window->HideWindow();
    Seconds(2);
    queue.ApplyAll();
    EXPECT_FALSE(window->IsRewardClaiming()) << "a success after the closing plays nothing";
    EXPECT_EQ(Stored("done"), nullptr) << "the profile still gets the rewards";
}

TEST_F(DailyQuestsWindowTest, AClaimsAnswerPlaysOnlyWhileTheWindowIsOpenAndAHidingWindowEndsTheClaimAsItCloses) {
    GoldAndQuestPointRewards();
    const struct {
        const char* name;
        bool hiding;
    } cases[] = {{"still open", false}, {"hiding", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyQuestList->clear();
        // One reward of 5 gold, with the quest's holder at 100. Played back, it lands as five
        // coins that count 101 to 105.
        auto& gold = Quest("done", "q_done", 2, true).RewardData.emplace().emplace_back();
        gold.Id = "r_gold";
        gold.ItemId = "gold";
        gold.Amount = 5;
        record.Monet = 100;
        Assemble(true);
        Open();
        Landings landed;
        FollowLandings(landed);
        Row("done")->_takeRewardBtn->Press();
        // The record takes the claim now; its answer waits until the window is (or is not) hiding.
        ASSERT_EQ(queue.waiting.size(), 1U);
        // ApplyAll would apply and answer in one go. Here the entry is taken out of the queue,
        // applied to the record, and answered by hand further down, so the window can be closed in
        // between.
        Requests::ProfileOperationQueue::Entry held = std::move(queue.waiting.front());
        queue.waiting.clear();
        const bool done = queue.ApplyOnRecord(held);
        ASSERT_TRUE(done);
        ASSERT_NE(Row("done"), nullptr);
        const std::string coins = MainMenu::FakeCoinsPanelView::Instance()->_text->text();
        // The reference is taken before the window hides, since the row may no longer be listed
        // afterwards. The object itself is still there when the answer arrives, and its button
        // shows whether a playback took hold of it.
        const Engine::Ref<QuestItem> row(Row("done"));
        if (c.hiding) {
            window->HideWindow();
            ASSERT_TRUE(row.Get()) << "the closed window's row goes only at the frame's end";
        }
        queue.Answer(held, done);
        EXPECT_EQ(row->_takeRewardBtn->interactable(), c.hiding) << "only the open window's playback holds the row";
        Seconds(4);
        if (c.hiding) {
            EXPECT_TRUE(landed.gold.empty()) << "nothing flies";
            EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->_text->text(), coins);
        } else {
            // The currency record splits the amount into five pieces, so 5 gold arrive one by one
            // on top of 100.
            EXPECT_EQ(landed.gold, (std::vector<int>{101, 102, 103, 104, 105}));
            EXPECT_EQ(Row("done"), nullptr) << "the row played its removal";
            // In the other case the window was closed before the answer, so only this one still
            // has to be closed before its objects are taken down.
            window->HideWindow();
            Seconds(2);
        }
        EXPECT_FALSE(window->IsRewardClaiming());
        EXPECT_EQ(Stored("done"), nullptr) << "the profile gets the rewards either way";
        TearDownWindow();
    }
}

TEST_F(DailyQuestsWindowTest, ClaimingOneOfThreeStandardQuestsBringsTheTimerRowBackAtTheEnd) {
    Quest("done", "q_done", 2, true);
    Quest("s1", "std_1", 2);
    Quest("s2", "std_2", 2);
    Assemble();
    Open();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"done", "s1", "s2"}));
    // The claimed quest is itself one of the three standard ones. Its removal leaves two, which
    // makes room for the timer row but for no placeholder.
    Row("done")->_takeRewardBtn->Press();
    queue.ApplyAll();
    Seconds(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s1", "s2", "QuestTimer"}));
    EXPECT_TRUE(window->_timerItem->Activate);
    EXPECT_TRUE(window->_timerItem->Spawned());
}

TEST_F(DailyQuestsWindowTest, AClaimStartedBeforeTheChestWasUnlockedStillEndsAndTheNextClaimIsRefused) {
    GoldAndQuestPointRewards();
    const struct {
        const char* name;
        // Its own 5 quest points take the 48 to the threshold; otherwise the chest is unlocked before its answer.
        bool byItsPoints;
    } cases[] = {{"unlocked by its own points during the playback", true}, {"unlocked before its answer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyQuestList->clear();
        auto& first = Quest("a", "q_a", 2, true);
        if (c.byItsPoints) {
            // The points are given to the quest before the second one is added, while the
            // reference to it still holds.
            auto& points = first.RewardData.emplace().emplace_back();
            points.Id = "r_points";
            points.ItemId = "quest_point_currency";
            points.Amount = 5;
        }
        Quest("b", "q_b", 2, true);
        record.QuestChest->State = ChestState::Acquired;
        // With 48 points the reward of 5 gives 53, which passes the price of 50 and unlocks the
        // chest in the course of the claim. The second case gives no points and unlocks the chest
        // from outside while the claim waits.
        record.QuestPoints = 48;
        Assemble();
        Open();
        Row("a")->_takeRewardBtn->Press();
        if (!c.byItsPoints) {
            record.QuestChest->State = ChestState::Unlocked;
            profile->UpdateFrom(record);
        }
        queue.ApplyAll();
        // In both cases the chest is unlocked by now, although the claimed row is still on screen.
        // The lock applies to new claims and must not stop the playback that is already under way.
        ASSERT_EQ(profile->QuestChest().Value()->State().Value(), ChestState::Unlocked);
        ASSERT_NE(Row("a"), nullptr) << "its playback is still to end";
        Seconds(1);
        EXPECT_EQ(Row("a"), nullptr) << "the row went all the same";
        EXPECT_FALSE(window->IsRewardClaiming());
        EXPECT_EQ(Stored("a"), nullptr);

        queue.handed.clear();
        Row("b")->_takeRewardBtn->Press();
        queue.ApplyAll();
        EXPECT_EQ(Toast(), "Open the tome first");
        EXPECT_TRUE(queue.handed.empty());
        EXPECT_NE(Stored("b"), nullptr);
        window->HideWindow();
        Seconds(1);
        // The toast is removed by hand, so that the next case cannot pass on the text left by this
        // one.
        warnings->DestroyNotification();
        TearDownWindow();
    }
}

TEST_F(DailyQuestsWindowTest, WithoutAQuestChestEveryClaimIsRefusedAndTheClaimStateOfRowsAndGiftsIsLeftAsItWas) {
    // The second language exists only to set off the recomputing of the claim state; its refusal
    // text is not checked here. Reload is needed for the new file to be known.
    root.Write("Localization/Russian.json", R"({"Culture": "ru-RU", "ID_DAILY_QUEST_LOCKED_TXT": "Sperva {0}"})");
    Reload();
    const struct {
        const char* name;
        // The window opens on a locked chest, which is then taken from it.
        bool goneWhileOpen;
    } cases[] = {{"none from the start", false}, {"gone while open", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyQuestList->clear();
        record.CurrentDailyGiftList.reset();
        record.QuestChest.reset();
        if (c.goneWhileOpen) {
            auto& chest = record.QuestChest.emplace();
            chest.GUID = "chest-1";
            chest.Id = "tome";
            chest.State = ChestState::Acquired;
        }
        Quest("done", "q_done", 2, true);
        Gift("g", GiftState::Acquired);
        Assemble();
        Open();
        queue.handed.clear();
        // Whether the row, the gift's slot and the gift button look claimable.
        const auto claimable = [this] {
            return std::vector<bool>{
                !Row("done")->_disabledTakeRewardImage->gameObject().activeSelf(),
                !window->_gifts[0]->gameObject().GetComponent<DailyGiftView>()->_disabledImage->activeSelf(),
                !window->_giftButtonView->_disabledImage->activeSelf()};
        };
        if (c.goneWhileOpen) {
            // Before the chest is taken away everything looks claimable, so the comparison further
            // down shows that the looks are kept and not reset to locked.
            ASSERT_EQ(claimable(), (std::vector<bool>{true, true, true}));
            Engine::Object::DestroyImmediate(window->_questChestModel.Get());
        }
        const std::vector<bool> before = claimable();
        // The language change recomputes the claim state from the chest there is: none.
        Localization::SetLanguage("Russian");
        EXPECT_EQ(claimable(), before) << "left as it was";
        // What is shown and what is allowed part ways here. The covers stay as they were, but
        // without a chest the window allows no claim, whatever the covers say.
        EXPECT_FALSE(window->CanClaimRewards());
        Row("done")->_takeRewardBtn->Press();
        EXPECT_NE(warnings->Notification(), nullptr) << "a row's refusal";
        warnings->DestroyNotification();
        if (!c.goneWhileOpen) {
            PressGiftButton();
            EXPECT_NE(warnings->Notification(), nullptr) << "the gift's refusal";
            warnings->DestroyNotification();
        }
        queue.ApplyAll();
        Seconds(1);
        EXPECT_TRUE(queue.handed.empty());
        EXPECT_FALSE(window->IsRewardClaiming());
        EXPECT_NE(Row("done"), nullptr);
        // The gift is still there to be claimed, so the refusal has cost the player nothing.
        EXPECT_EQ(record.CurrentDailyGiftList->front().State, GiftState::Acquired);
        // The language is set statically, so it is put back before the window closes and the next
        // case begins.
        Localization::SetLanguage("English");
        window->HideWindow();
        Seconds(1);
        TearDownWindow();
    }
}

TEST_F(DailyQuestsWindowTest, TheDayRunningOutWhileTheWindowIsClosedPutsTheTimerRowInTheListForTheNextOpening) {
    Quest("s0", "std_0", 2);
    // Ten seconds before midnight.
    serverClock.Set(DateTime(2026, 3, 10, 23, 59, 50));
    Assemble();
    Open();
    window->HideWindow();
    Seconds(1);
    // The reference is taken while the window is closed and used across midnight and the next
    // opening, so it is the same timer row that is switched on and then shown.
    QuestTimerItem& timer = *window->_timerItem;
    ASSERT_FALSE(timer.Activate) << "stopped with the window";
    ASSERT_NE(timer.transform().parent(), window->_itemHolder.Get());
    // Two seconds went by while the window opened and one while it closed, so these eight lead
    // just past midnight, eleven seconds after the starting time.
    Seconds(8);
    EXPECT_TRUE(timer.Activate) << "started at midnight while closed";
    // The timer row is placed under the list by the day's end itself, although nobody sees it. The
    // next opening has to reuse it, as the list below holds a single timer row.
    EXPECT_EQ(timer.transform().parent(), window->_itemHolder.Get());
    Open();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s0", "QuestTimer", "Placeholder2"}));
    EXPECT_TRUE(timer.Activate);
    EXPECT_TRUE(timer.Spawned());
}

TEST_F(DailyQuestsWindowTest, AReRollAsksFirstSendsTheRetakenFlagOnlyWhenFreeAndAlwaysGivesTheRowsBack) {
    struct Case {
        const char* name;
        std::string lastReRoll;
        int gems;
        // The quest was completed meanwhile: the operation ends without an answer.
        bool completedMeanwhile;
        std::vector<std::string> handed;
        std::string toast;
        bool replaced;
    };
    // An empty date means the free re-roll is still to be had; with a date the price of 10 gems
    // applies. With 7 gems the request is sent all the same and ends in the toast, which names the
    // difference of 3.
    const Case cases[] = {
        {"free", "", 0, false, {"DailyQuestChangeRetakenRequest", "DailyQuestRetakeRequest"}, "", true},
        {"paid", "2026-03-10T08:00:00.000Z", 10, false, {"DailyQuestRetakeRequest"}, "", true},
        {"short of gems", "2026-03-10T08:00:00.000Z", 7, false, {"DailyQuestRetakeRequest"}, "3 gems short", false},
        {"no answer", "2026-03-10T08:00:00.000Z", 10, true, {"DailyQuestRetakeRequest"}, "", false},
    };
    Quest("s0", "std_0", 2);
    Quest("s1", "std_1", 2);
    // The shown quests wait in the pool: a re-roll draws the third record, a quest the list does not hold yet.
    QuestRecord("std_2", "PLAY_FFA", 3);
    auto& delayed = record.CurrentDailyQuestPool.DelayedItemsData.emplace();
    for (const char* id : {"std_0", "std_1"}) {
        delayed.emplace_back().Key = id;
    }
    // A re-roll changes both the list and the pool of the record, so each case starts from copies
    // taken before the first one.
    const auto quests = *record.CurrentDailyQuestList;
    const auto pool = record.CurrentDailyQuestPool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *record.CurrentDailyQuestList = quests;
        record.CurrentDailyQuestPool = pool;
        record.DailyQuestsRerollDateTime = c.lastReRoll;
        record.Gems = c.gems;
        Assemble();
        Open();
        queue.handed.clear();
        // The row is held by pointer for the whole case, because a re-roll gives the same row
        // another quest. Looking it up by "s1" would find nothing after a success.
        QuestItem* row = Row("s1");
        row->_retakeQuestBtn->Press();
        EXPECT_TRUE(IsLoading(*row));
        // Every row is blocked, not only the one pressed, so no second re-roll can be started
        // while the question is open.
        EXPECT_EQ(Interactable(), (std::vector<bool>{false, false}));
        Frames(2);
        ASSERT_TRUE(Dialog().Opened());
        EXPECT_EQ(DialogFree(), c.lastReRoll.empty());
        if (c.completedMeanwhile) {
            // The last quest is the one being re-rolled. It is completed in the record alone, so
            // the window still offers the re-roll and the operation finds out when it is applied.
            record.CurrentDailyQuestList->back().Completed = true;
        }
        Choose(true);
        EXPECT_FALSE(Dialog().Opened());
        EXPECT_FALSE(IsLoading(*row)) << "the dialog's closing ended the loading";
        // The dialog's closing gives the rows back and the request blocks them again at once. At
        // this point the loading look has gone while the buttons are still held.
        EXPECT_EQ(Interactable(), (std::vector<bool>{false, false})) << "held again for the request";
        Frames(1);
        queue.ApplyAll();
        Seconds(1);
        EXPECT_EQ(queue.handed, c.handed);
        EXPECT_EQ(Toast(), c.toast);
        // The buttons come back however the re-roll ended: replaced, refused for lack of gems or
        // left without an answer.
        EXPECT_EQ(Interactable(), (std::vector<bool>{true, true}));
        EXPECT_FALSE(IsLoading(*row));
        EXPECT_EQ(row->QuestItemData()->GUID != "s1", c.replaced);
        EXPECT_EQ(Shown()[1], row->QuestItemData()->GUID) << "the row keeps its place";
        EXPECT_EQ(window->Items().size(), 2U) << "the re-rolled quest adds no row";
        window->HideWindow();
        Seconds(2);
        warnings->DestroyNotification();
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, SayingNoOrTheBackKeyToTheReRollGivesTheRowsBackAndSendsNothing) {
    // The registry knows which window is on top. Hiding that window is what the back key does, so
    // the test goes through it and not straight to the dialog.
    auto* registry = Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    Quest("s0", "std_0", 2);
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "no");
        Assemble();
        Open();
        queue.handed.clear();
        Row("s0")->_retakeQuestBtn->Press();
        Frames(2);
        ASSERT_TRUE(Dialog().Opened());
        EXPECT_EQ(registry->CurrentWindow(), &Dialog()) << "the back key reaches the dialog";
        EXPECT_TRUE(Dialog()._canvasGroup->blocksRaycasts()) << "a finger reaches its buttons";
        if (backKey) {
            registry->CurrentWindow()->HideWindow();
        } else {
            Choose(false);
        }
        queue.ApplyAll();
        EXPECT_FALSE(Dialog().Opened());
        EXPECT_EQ(registry->CurrentWindow(), window) << "the quests window is on top again";
        // The closed dialog must let touches through again, or it would keep covering the quests
        // window beneath it.
        EXPECT_FALSE(Dialog()._canvasGroup->blocksRaycasts());
        EXPECT_TRUE(queue.handed.empty());
        EXPECT_EQ(Interactable(), std::vector<bool>{true});
        EXPECT_FALSE(IsLoading(*Row("s0")));
        window->HideWindow();
        Seconds(1);
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, GiftSlotsFillInTurnAcrossOpeningsAndTheGiftTimerRunsOnceEveryGiftIsClaimed) {
    Assemble();
    Open();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"-", "-", "-"}));
    // No gift at all leaves nothing to claim, the same situation as three claimed ones, and so the
    // wait for the next gifts is shown.
    EXPECT_TRUE(GiftTimerRuns()) << "three empty slots count as all claimed";
    window->HideWindow();
    Seconds(1);
    EXPECT_FALSE(GiftTimerRuns()) << "stopped with the window";

    Gift("a", GiftState::Claimed);
    Gift("b", GiftState::Acquired);
    profile->UpdateFrom(record);
    Open();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "-"}));
    EXPECT_FALSE(GiftTimerRuns());
    window->HideWindow();
    Seconds(1);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"-", "-", "-"})) << "emptied on closing";
    Open();
    // The first filling used slots 0 and 1, so the next one begins at slot 2: "a" goes there, and
    // "b" wraps around to slot 0. Code that looks for a gift must therefore not assume that its
    // slot follows its place in the list.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "-", "a"})) << "the filling goes on after slot 1";

    // Gift "b" is the last in the record's list. Claiming it leaves no open gift, but the
    // countdown waits for the next check.
    record.CurrentDailyGiftList->back().State = GiftState::Claimed;
    profile->UpdateFrom(record);
    Frames(2);
    EXPECT_FALSE(GiftTimerRuns()) << "the timer is checked after a claim, not on every change";
    window->CheckTimers();
    EXPECT_TRUE(GiftTimerRuns());
}

// The quest timer's running out checks both timers; without a profile or without the timer row the quest timer is
// left as it is and the gift timer is still checked.
TEST_F(DailyQuestsWindowTest, TheTimersCheckPassesOverTheQuestTimerWithoutAProfileOrATimerRowAndStillChecksGifts) {
    const struct {
        const char* name;
        bool profileHeld;
        bool rowKept;
        bool rowRuns;
    } cases[] = {
        {"both", true, true, true},
        {"no profile", false, true, false},
        {"no timer row", true, false, false},
    };
    Quest("s0", "std_0", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assemble();
        // Both timers have to be off at the start, so that a running one below can be put down to
        // the check.
        ASSERT_FALSE(window->_timerItem->Activate) << "closed: nothing started it";
        ASSERT_FALSE(GiftTimerRuns());
        if (!c.profileHeld) {
            // The holder goes at once and not at the frame's end, so the check that follows really
            // finds no profile.
            Engine::Object::DestroyImmediate(&Profile::Instance()->gameObject());
        }
        if (!c.rowKept) {
            Engine::Object::DestroyImmediate(&window->_timerItem->gameObject());
        }
        window->CheckTimers();
        // A destroyed timer row makes the reference test false, so it is read as "not running" and
        // its flag is not touched.
        EXPECT_EQ(window->_timerItem && window->_timerItem->Activate, c.rowRuns) << "one standard quest of three";
        EXPECT_TRUE(GiftTimerRuns()) << "no gift: every slot counts as claimed";
        window->CheckTimers();
        EXPECT_EQ(window->_timerItem && window->_timerItem->Activate, c.rowRuns) << "a second check changes nothing";
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        // One of the cases has already destroyed the profile holder, so it is looked up again and
        // may be missing.
        if (Profile* holder = Profile::Instance()) {
            Engine::Object::Destroy(&holder->gameObject());
        }
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, AGiftArrivingWhileTheWindowIsOpenTakesTheNextSlotOnce) {
    Gift("a", GiftState::Claimed);
    Assemble();
    Open();
    ASSERT_EQ(Slots(), (std::vector<std::string>{"a", "-", "-"}));
    // The only gift is claimed, so the countdown runs and the new gift has something to stop.
    ASSERT_TRUE(GiftTimerRuns());
    Gift("b", GiftState::Acquired);
    profile->UpdateFrom(record);
    Frames(2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "-"}));
    EXPECT_FALSE(GiftTimerRuns()) << "a gift to claim stops the countdown";
    // The same record is applied a second time. The window must know the gift by what its slots
    // hold, or "b" would also take the third slot.
    profile->UpdateFrom(record);
    Frames(2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "-"})) << "a gift already in a slot takes no other";
}

TEST_F(DailyQuestsWindowTest, TheGiftButtonClaimsTheCurrentGiftOnceAndIsLockedWhileTheChestStandsUnlocked) {
    Localize(R"("ID_DAILY_QUEST_LOCKED_TXT": "Open {0} first", "NAME_tome": "the tome")");
    struct Case {
        const char* name;
        // The states of the day's three gifts.
        std::vector<GiftState> gifts;
        ChestState chest;
        std::string current;
        std::vector<std::string> handed;
        std::string toast;
        int gold;
        // Every gift claimed: the button shows its checkmark.
        bool complete;
    };
    const Case cases[] = {
        {"claimable",
         {GiftState::Claimed, GiftState::Acquired, GiftState::NotAcquired},
         ChestState::Acquired,
         "b",
         {"DailyQuestGiftClaimRequest"},
         "",
         105,
         false},
        {"chest unlocked",
         {GiftState::Claimed, GiftState::Acquired, GiftState::NotAcquired},
         ChestState::Unlocked,
         "b",
         {},
         "Open the tome first",
         100,
         false},
        {"the last of three",
         {GiftState::Claimed, GiftState::Claimed, GiftState::Acquired},
         ChestState::Acquired,
         "c",
         {"DailyQuestGiftClaimRequest"},
         "",
         105,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyGiftList.reset();
        for (std::size_t i = 0; i < c.gifts.size(); ++i) {
            // The gifts get the GUIDs "a", "b" and "c" in the order of their states, so the
            // expected letter tells which place in the day the button shows.
            Gift(std::string(1, static_cast<char>('a' + i)), c.gifts[i]);
        }
        record.QuestChest->State = c.chest;
        record.Monet = 100;
        Assemble();
        Open();
        queue.handed.clear();
        DailyGiftModelOLD* button = window->_giftButton.Get();
        // The button keeps showing a gift when claims are locked. Only its cover and the outcome
        // of the press differ from the open case.
        ASSERT_NE(button->GiftObservation.Value(), nullptr);
        EXPECT_EQ(button->GiftObservation.Value()->GUID, c.current) << "the first unclaimed gift";
        EXPECT_EQ(button->gameObject().transform().Find("Disabled")->gameObject().activeSelf(),
                  c.chest == ChestState::Unlocked)
            << "the grey cover";
        auto* press = button->gameObject().GetComponent<Engine::Button>();
        press->Press();
        // The second press comes before the first claim has been applied. It has to be swallowed,
        // or two requests would be handed in and the 5 gold might be asked for twice.
        press->Press();
        queue.ApplyAll();
        Seconds(1);
        // A request to process the chest can be handed in along with the claim. It is taken out so
        // that the comparison covers the gift claims alone.
        std::erase(queue.handed, "DailyQuestProcessChestRequest");
        EXPECT_EQ(queue.handed, c.handed) << "one claim for two presses";
        EXPECT_EQ(Toast(), c.toast);
        // The holder starts at 100 and the gift pays 5. The refused claim leaves 100.
        EXPECT_EQ(profile->Monet().Value(), c.gold);
        EXPECT_EQ(button->gameObject().GetComponent<DailyGiftProxyView>()->CheckmarkShown(), c.complete);
        window->HideWindow();
        Seconds(1);
        warnings->DestroyNotification();
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, AClaimedChestGiftOpensInTheHarvestWindowAndItsQuestPointsFlyOnlyOnceThatWindowCloses) {
    HarvestLog harvest;
    harvest.staysOpen = true;
    // The harvest window is a static slot that now points at a local object, so it is emptied at
    // the end of the test.
    Shell::IChestHarvestWindow::Instance(&harvest);
    // Written first because Gift itself leaves the quest-point currency out, and without that
    // record no points would fly.
    Currencies();
    Gift("g", GiftState::Acquired, "gift_chest");
    auto& chest = record.DailyGiftChest.emplace();
    chest.GUID = "gift-chest";
    chest.Id = "tome";
    chest.State = ChestState::Unlocked;
    record.QuestPoints = 10;
    Landings landed;
    ClaimTheGift(landed);
    EXPECT_EQ(harvest.opened, (std::vector<std::pair<std::string, DataContainers::ChestType>>{
                                  {"gift-chest", DataContainers::ChestType::Gift}}));
    // Three seconds would be ample for the flight, so the empty list means that the points are
    // really waiting for the harvest window to close.
    Seconds(3);
    EXPECT_TRUE(landed.points.empty()) << "not while the chest is being opened";
    EXPECT_FALSE(GiftTimerRuns()) << "the playback has not ended";
    harvest.open = false;
    Seconds(3);
    // The gift gives 3 points on top of 10, and they are counted one at a time.
    EXPECT_EQ(landed.points, (std::vector<int>{11, 12, 13})) << "from the points before the gift";
    EXPECT_TRUE(GiftTimerRuns()) << "the only gift is claimed";
    Shell::IChestHarvestWindow::Instance(nullptr);
}

TEST_F(DailyQuestsWindowTest, AGiftsCurrencyCountsUpFromTheBalanceAsItIsAndItsQuestPointsFlyAfterIt) {
    Currencies();
    // Gold 100 and gems 20 before the gift. The claimed gift is told before the profile's balances change, so the
    // balance as it is then is the one before the gift.
    const struct {
        const char* gift;
        DataContainers::PriceType currency;
        std::string counter;
        Landings landed;
    } cases[] = {
        {"gift_gold", DataContainers::PriceType::Gold, "100", {{101, 102, 103, 104, 105}, {}, {11, 12}}},
        {"gift_gems", DataContainers::PriceType::Gem, "20", {{}, {21, 22, 23, 24, 25}, {11, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gift);
        record.CurrentDailyGiftList.reset();
        Gift("g", GiftState::Acquired, c.gift);
        record.Monet = 100;
        record.Gems = 20;
        record.QuestPoints = 10;
        Landings landed;
        ClaimTheGift(landed);
        Frames(1);
        // The counter is read a frame after the claim was applied, before any coin has landed. It
        // shows 100 or 20, the balance the flight starts from.
        EXPECT_EQ(MainMenu::FakeCurrencyPanelView::For(c.currency)->Text()->text(), c.counter)
            << "its temporary counter";
        Seconds(4);
        EXPECT_EQ(landed.gold, c.landed.gold);
        EXPECT_EQ(landed.gems, c.landed.gems);
        EXPECT_EQ(landed.points, c.landed.points);
        window->HideWindow();
        Seconds(1);
        TearDownWindow();
    }
}

TEST_F(DailyQuestsWindowTest, AGiftWithoutTheQuestPointCurrencyFliesOnlyItsGoldAndStillStartsTheGiftTimer) {
    // The quest-point currency has no record here, so the gift's 2 points have nothing to fly as.
    // The playback must skip that step and still reach its end, where the gift timer is started.
    Currencies(false);
    Gift("g", GiftState::Acquired);
    record.Monet = 100;
    Landings landed;
    ClaimTheGift(landed);
    Seconds(4);
    EXPECT_EQ(landed.gold, (std::vector<int>{101, 102, 103, 104, 105}));
    EXPECT_TRUE(landed.points.empty());
    EXPECT_TRUE(GiftTimerRuns());
}

TEST_F(DailyQuestsWindowTest, ClosedTheWindowsObjectsAreSwitchedOffSoTheyTakeNoTapOfTheMenu) {
    Gift("a", GiftState::Acquired);
    Assemble();
    // One object from each part of the window: the list, the chest panel, a gift slot, the gift
    // button and the gift timer. Each is asked through activeInHierarchy, so a parent that is
    // switched off counts too.
    const std::vector<Engine::GameObject*> objects = {
        &window->_itemHolder->gameObject(), &window->_questChestView->gameObject(),
        &window->_gifts.front()->gameObject(), &window->_giftButton->gameObject(),
        &window->_giftTimerItem->gameObject()};
    auto* group = window->gameObject().GetComponent<Engine::CanvasGroup>();
    const auto shown = [&objects, group] {
        std::vector<bool> active;
        for (Engine::GameObject* object : objects) {
            active.push_back(object->activeInHierarchy());
        }
        // The last entry is not an object but the window's own canvas group, which is why the
        // expected lists are one longer than the list of objects.
        active.push_back(group->blocksRaycasts());
        return active;
    };
    const std::vector<bool> off(objects.size() + 1, false);
    const std::vector<bool> on(objects.size() + 1, true);
    EXPECT_EQ(shown(), off) << "assembled closed";
    Open();
    EXPECT_EQ(shown(), on);
    EXPECT_EQ(window->_questChestView->_progressText->text(), "0/50") << "the panel woke before it was switched off";
    window->HideWindow();
    // Nothing runs between the closing and this check, so the objects must be off at once and not
    // when some closing animation has ended.
    EXPECT_EQ(shown(), off) << "closed again";
}

// Every tip presenter a quest's tip can call, writing down the call.
struct TipLog final : Shell::IQuestTipWindowPresenter,
                      Shell::ICollectionsTipPresenter,
                      Shell::IFriendTipPresenter,
                      Shell::IHomeScreenTipPresenter,
                      Shell::IProfileTipPresenter,
                      Shop::IStoreTipPresenter {
    std::vector<std::string> calls;
    // The spell tip writes down the quest's GUID as well, which shows that the row handed over its
    // own quest.
    void Show(std::shared_ptr<Models::DailyQuestModel> data) override { calls.push_back("spells " + data->GUID); }
    void HighlightUpgradableCard() override { calls.push_back("improve card"); }
    void OnWindowShown() override {}
    void ShowSearch() override { calls.push_back("friend search"); }
    void ShowFriends() override { calls.push_back("friends"); }
    void ShowPlayWithFriend() override { calls.push_back("play with friend"); }
    void ShowPlayTip() override { calls.push_back("play"); }
    void ShowTeamPlayTip() override { calls.push_back("team play"); }
    void ShowTomeTip() override { calls.push_back("tome"); }
    void ShowAvatarChange() override { calls.push_back("avatar"); }
    void ShowDailyOfferTip() override { calls.push_back("daily offer"); }
};

TEST_F(DailyQuestsWindowTest, ARowsTipShowsTheSpellsDimsTheRowForATextOrLeadsAwayByItsType) {
    using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipHighlightPresenter;
    using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipTextBox;
    Localize(R"("TIP_TEXT": "Win once")");
    struct Case {
        const char* name;
        std::string tips;
        std::vector<std::string> calls;
        bool dimmed;
        bool windowOpen;
    };
    // The first case has both kinds of tip, and the spells win over the text. Where the window
    // stays open the tip is shown in place; in the other cases the window closes and one presenter
    // is called, with the bookseller sharing the call of the play tip.
    const Case cases[] = {
        {"spell tips over a text tip",
         R"("SpellTips": ["card_a"], "BegginersTips": {"Type": 70, "Text": "TIP_TEXT"})",
         {"spells q"},
         false,
         true},
        {"text", R"("BegginersTips": {"Type": 70, "Text": "TIP_TEXT"})", {}, true, true},
        {"no tip", R"("BegginersTips": {"Type": 0})", {}, false, true},
        {"daily offer", R"("BegginersTips": {"Type": 10})", {"daily offer"}, false, false},
        {"play", R"("BegginersTips": {"Type": 20})", {"play"}, false, false},
        {"tome", R"("BegginersTips": {"Type": 30})", {"tome"}, false, false},
        {"improve card", R"("BegginersTips": {"Type": 40})", {"improve card"}, false, false},
        {"avatar", R"("BegginersTips": {"Type": 50})", {"avatar"}, false, false},
        {"add friend", R"("BegginersTips": {"Type": 60})", {"friend search"}, false, false},
        {"team battle", R"("BegginersTips": {"Type": 80})", {"team play"}, false, false},
        {"play with friend", R"("BegginersTips": {"Type": 90})", {"play with friend"}, false, false},
        {"bookseller", R"("BegginersTips": {"Type": 100})", {"play"}, false, false},
        {"show friends", R"("BegginersTips": {"Type": 110})", {"friends"}, false, false},
    };
    // Every record first: the game data is read once.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Asset("DataContainers/Server/DailyQuests/Quests/tip_" + std::to_string(i),
              "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"tip_" + std::to_string(i) + "\", \"Type\": 2, \"Name\": \"NAME\", \"Easy\": [3], " +
                  cases[i].tips);
    }
    TipLog log;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        log.calls.clear();
        record.CurrentDailyQuestList->clear();
        AddQuest("q", "tip_" + std::to_string(i), 0).Received = true;
        Assemble();
        auto* tips = window->gameObject().GetComponent<QuestTipHighlightPresenter>();
        // The one log takes the place of all six presenters, so the calls are kept in one list and
        // a call to a wrong presenter shows up there too.
        tips->Construct({&log, &log, &log, &log, &log, &log});
        Open();
        QuestItem* row = Row("q");
        auto* overlay = row->gameObject().GetComponent<QuestTipOverlayView>();
        // A lead-away tip shows the go button, any other the info button: both ask for the tip.
        (c.windowOpen ? row->_infoBtn : row->_goBtn)->Press();
        Seconds(0.5);
        // For a text tip or no tip the list is empty: those stay within the window and ask no
        // presenter for anything.
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(window->Opened(), c.windowOpen) << "a lead-away closes the window first";
        if (c.windowOpen) {
            EXPECT_FLOAT_EQ(overlay->_overlayImage->color().a, c.dimmed ? 0.6F : 0.0F) << "the row's dimming";
        }
        QuestTipTextBox* box = tips->_tipTextBox.Get();
        EXPECT_FLOAT_EQ(box->_canvasGroup->alpha(), c.dimmed ? 1.0F : 0.0F) << "the bubble";
        if (c.dimmed) {
            EXPECT_EQ(box->_text->text(), "Win once");
        }
        if (c.dimmed) {
            // A finger dragging the list up.
            ScrollRectEx& list = *window->_questsScroll;
            Engine::PointerEventData drag;
            drag.position = {0.0F, 0.0F};
            drag.delta = {0.0F, 10.0F};
            list.OnInitializePotentialDrag(drag);
            list.OnBeginDrag(drag);
            drag.position = {0.0F, 10.0F};
            list.OnDrag(drag);
            EXPECT_FLOAT_EQ(box->_canvasGroup->alpha(), 0.0F) << "the drag closes the bubble";
            list.OnEndDrag(drag);
            Seconds(0.5);
            EXPECT_FLOAT_EQ(overlay->_overlayImage->color().a, 0.0F) << "undimmed once the bubble closed";
            // With the bubble gone no row counts as the one being explained, so the next tip
            // starts from a clean state.
            EXPECT_EQ(tips->CurrentTipItem(), nullptr);
        }
        // A tip that leads away has already closed the window, so there is nothing left to hide.
        if (c.windowOpen) {
            window->HideWindow();
        }
        Seconds(0.5);
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, AGiftSlotLooksByItsStateAndPulsesOnlyWhenItMayBeClaimed) {
    struct Case {
        const char* name;
        GiftState state;
        // Six parts of the slot are compared in the order named above, the grey cover being the
        // one that depends on both the gift and the chest.
        ChestState chest;
        // count, grey cover, quest points, countdown, claimed mark, claim button
        std::vector<bool> shown;
        bool pulsed;
    };
    const Case cases[] = {
        {"not acquired", GiftState::NotAcquired, ChestState::Acquired, {true, true, true, false, false, false}, false},
        {"acquiring", GiftState::Acquiring, ChestState::Acquired, {true, true, true, true, false, false}, false},
        {"acquired", GiftState::Acquired, ChestState::Acquired, {false, false, true, false, false, true}, true},
        {"acquired, locked", GiftState::Acquired, ChestState::Unlocked, {false, true, true, false, false, true}, true},
        {"claimed", GiftState::Claimed, ChestState::Acquired, {false, true, false, false, true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyGiftList.reset();
        Gift("g", c.state);
        record.QuestChest->State = c.chest;
        Assemble();
        Open();
        auto* view = window->_gifts[0]->gameObject().GetComponent<DailyGiftView>();
        const auto shown = [](const auto& ref) { return ref->gameObject().activeSelf(); };
        EXPECT_EQ(
            (std::vector<bool>{shown(view->_count), view->_disabledImage->activeSelf(), view->_tokenGroup->activeSelf(),
                               shown(view->_countdown), view->_mark->activeSelf(), view->_claimButton->activeSelf()}),
            c.shown);
        // The count is the gift's amount of 5 and the token its 2 quest points. The texts are
        // filled in whatever the state, even where the parts showing them are switched off.
        EXPECT_EQ(view->_count->text(), "x5");
        EXPECT_EQ(view->_tokenCount->text(), "2");
        // A reference to the animator's own list, not a copy, so the count after closing sees the
        // view being removed.
        const auto& pulse = window->_questCompletedAnimator->Glowables();
        EXPECT_EQ(std::count(pulse.begin(), pulse.end(), view), c.pulsed ? 1 : 0);
        // Being in the pulse and glowing are two things. The locked gift stays in the list, and
        // after a second its glow has come down to nothing.
        Seconds(1);
        // A locked gift fades out of the pulse instead of following it.
        EXPECT_EQ(view->CurrentGlow() > 0.0F, c.pulsed && c.chest != ChestState::Unlocked);
        window->HideWindow();
        Seconds(1);
        EXPECT_EQ(std::count(pulse.begin(), pulse.end(), view), 0) << "let go when the slot is emptied";
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, AnAcquiringGiftsFillStartsFromOneSecondLeftAndFillsOverWhatIsLeft) {
    // The limit is checked to the tick, the smallest step of a time span: one tick more than a
    // second must not start the fill, and exactly a second must.
    const std::int64_t second = TimeSpan::FromSeconds(1.0).Ticks();
    const struct {
        const char* name;
        std::int64_t left;
        bool fills;
    } cases[] = {
        {"a tick over a second", second + 1, false},
        {"one second", second, true},
        {"a tick under a second", second - 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyGiftList.reset();
        Gift("g", GiftState::Acquiring);
        // Its countdown is told by hand: without a server clock the manager counts nothing itself.
        MainMenu::DailyQuestManager& manager = MainMenu::AddDailyQuestManager(Engine::GameObject::Create("Manager"));
        manager._serverClock = [] { return static_cast<IServerTimeInformer*>(nullptr); };
        Assemble();
        Open();
        auto* view = window->_gifts[0]->gameObject().GetComponent<DailyGiftView>();
        Engine::Image& fill = *view->_acquiredProgress;
        // The fill is hidden while more time is left, so its appearance below comes from the time
        // that is told by hand.
        ASSERT_FALSE(fill.gameObject().activeSelf());
        manager.GiftRemainedTimeChanged.Invoke(TimeSpan(c.left));
        EXPECT_EQ(fill.gameObject().activeSelf(), c.fills);
        if (c.fills) {
            EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0F);
            // Eighteen frames of 0.05 s are 0.9 s, short of the second that is left. Three more
            // make 1.05 s, and the fill must have arrived at full by then.
            runtime.RunFrames(18, 0.05);
            EXPECT_LT(fill.fillAmount(), 1.0F) << "filled over the time left";
            runtime.RunFrames(3, 0.05);
            EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0F);
        }
        Engine::Object::DestroyImmediate(&manager.gameObject());
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

TEST_F(DailyQuestsWindowTest, AGiftsCoverGoesAtOnceWhenClaimsAreAllowedAgainWhileItIsAcquired) {
    Gift("g", GiftState::Acquired);
    record.QuestChest->State = ChestState::Unlocked;
    Assemble();
    Open();
    auto* view = window->_gifts[0]->gameObject().GetComponent<DailyGiftView>();
    ASSERT_TRUE(view->_disabledImage->activeSelf()) << "covered while the chest stands unlocked";
    record.QuestChest->State = ChestState::Acquired;
    // No frame runs between the update and the checks. The cover has to react to the chest's
    // change itself, although the gift's own state stays the same.
    profile->UpdateFrom(record);
    EXPECT_FALSE(view->_disabledImage->activeSelf());
    EXPECT_TRUE(view->_claimButton->activeSelf());
}

TEST_F(DailyQuestsWindowTest, TheGiftCountdownFadesInWithItsFirstTimeAfterEachStartAndOutWhenPutAway) {
    using MainMenuClasses::View::DailyQuestsWindowClasses::GiftTimerItem;
    Localize(R"("ID_DAILY_QUEST_GIFTS_TIMER": "New gifts in {0}")");
    Assemble();
    GiftTimerItem& timer = *window->_giftTimerItem;
    // Two formats are nested: the time goes into "[{0}]" and the result into the localized text.
    // The expected string is put together the same way, with the duration from the same helper the
    // game uses.
    timer._timeFontFormat = "[{0}]";
    Engine::Text& text = *timer._timeText;
    const auto alpha = [&text] { return text.color().a; };
    QuestTimer& day = *QuestTimer::Instance();
    const TimeSpan left(3, 7, 9);
    const std::string shown = "New gifts in [" + TimeHelper::FormatDuration(left, false, true) + "]";
    EXPECT_FLOAT_EQ(alpha(), 0.0F) << "unseen before its first time";

    // Without gifts every slot counts as claimed: the opening starts the countdown, whose time arrives each second.
    Open();
    ASSERT_TRUE(timer.Activate);
    // Opening took two seconds, in which the first time arrived and the fade ran to its end.
    EXPECT_FLOAT_EQ(alpha(), 1.0F) << "faded in";
    day.OnTimeChanged.Invoke(left);
    EXPECT_EQ(text.text(), shown);
    // The alpha is set to a half by hand as a marker. A second fade-in would carry it to 1 within
    // the half second below, so the marker staying put shows that none was started.
    text.setColor(Engine::Color(1, 1, 1, 0.5F));
    day.OnTimeChanged.Invoke(left);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(alpha(), 0.5F) << "only the first time fades in";

    // Putting the countdown away does two things: it fades the text out and stops following the
    // day. The time told below no longer changes the text.
    timer.Deactivate();
    EXPECT_FALSE(timer.Activate);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(alpha(), 0.0F) << "faded out";
    day.OnTimeChanged.Invoke(TimeSpan(1, 0, 0));
    EXPECT_EQ(text.text(), shown) << "no longer following the day";

    timer.Init();
    // The new start leaves the text unseen, although it still holds the old time. Showing it at
    // once would display a value that is out of date.
    EXPECT_FLOAT_EQ(alpha(), 0.0F) << "nothing shown before a time";
    day.OnTimeChanged.Invoke(left);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(alpha(), 1.0F) << "the first time after the start fades in again";

    // Started twice it follows the day once, so one stop ends it.
    timer.Init();
    timer.Stop();
    day.OnTimeChanged.Invoke(TimeSpan(1, 0, 0));
    EXPECT_EQ(text.text(), shown);
}

TEST_F(DailyQuestsWindowTest, TheGiftButtonsSwapCallsBackOnceAtItsMidpointBeforeTheNextGiftGrows) {
    Assemble();
    Open();
    auto* proxy = window->_giftButton->gameObject().GetComponent<DailyGiftProxyView>();
    ASSERT_NE(proxy, nullptr);
    Engine::RectTransform& icon = *proxy->_giftIcon;
    Engine::RectTransform& button = *proxy->_claimButton;
    std::vector<float> iconAtSwap;
    int ended = 0;
    proxy->_onShowSwap.Subscribe([&ended] { ++ended; });
    // The callback writes down the icon's scale at the moment it is called, so the list holds both
    // how often it came and what the button looked like then.
    proxy->ShowSwap([&] { iconAtSwap.push_back(icon.localScale().x); });
    // Grows 0.1 s, shrinks 0.15 s: the midpoint is at 0.25 s.
    runtime.RunFrames(4, 0.05);
    EXPECT_TRUE(iconAtSwap.empty()) << "not before the old gift has shrunk away";
    runtime.RunFrames(2, 0.05);
    ASSERT_EQ(iconAtSwap.size(), 1U);
    EXPECT_FLOAT_EQ(iconAtSwap[0], 0.0F) << "the old gift is gone and the next one not yet growing";
    EXPECT_FALSE(button.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(button.localScale().x, 1.0F);
    EXPECT_EQ(button.anchoredPosition(), Engine::Vector2(0.0F, 20.0F)) << "ready to slide in from above";
    EXPECT_EQ(ended, 0);
    // The next gift grows 0.15 s and settles 0.05 s.
    runtime.RunFrames(6, 0.05);
    EXPECT_EQ(iconAtSwap.size(), 1U) << "called back once";
    EXPECT_FLOAT_EQ(icon.localScale().x, 1.0F);
    EXPECT_EQ(ended, 1);
}

TEST_F(DailyQuestsWindowTest, ALanguageChangeRewritesTheRefusalOfRowsAndGiftsUntilTheWindowGoes) {
    root.Write("Localization/Russian.json",
               R"({"Culture": "ru-RU", "ID_DAILY_QUEST_LOCKED_TXT": "Sperva {0}", "NAME_tome": "tom"})");
    Reload();
    record.QuestChest->State = ChestState::Unlocked;
    Quest("done", "q_done", 2, true);
    Gift("g", GiftState::Acquired);
    // The number of followers is taken before the window exists. Comparing with it at the end
    // finds a subscription that the window or one of its parts left behind, without knowing how
    // many there are while it is open.
    const std::size_t followers = Localization::OnLanguageChange().Count();
    Assemble();
    Open();
    // The language changes while the window is open, with its refusal text already made. Rows and
    // gift slots must both show the new text, made from the translated sentence and the translated
    // chest name.
    Localization::SetLanguage("Russian");
    EXPECT_EQ(window->ChestLockedText(), "Sperva tom");
    Row("done")->_takeRewardBtn->Press();
    EXPECT_EQ(Toast(), "Sperva tom") << "a row's refused claim";
    warnings->DestroyNotification();
    window->_gifts[0]->gameObject().GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(Toast(), "Sperva tom") << "a gift's refused claim";
    window->HideWindow();
    Seconds(1);
    Engine::Object::Destroy(&window->transform().parent()->gameObject());
    Frames(1);
    EXPECT_EQ(Localization::OnLanguageChange().Count(), followers) << "let go with the window";
    // The language outlives the window, so it is set back for the tests that follow.
    Localization::SetLanguage("English");
}

TEST_F(DailyQuestsWindowTest, TheChestPanelShowsLockedProgressOrTheUnlockedEndLookAndATapOpensAnUnlockedChest) {
    HarvestLog harvest;
    Shell::IChestHarvestWindow::Instance(&harvest);
    struct Case {
        const char* name;
        ChestState state;
        int points;
        std::string progress;
        bool chains;
        bool claimButton;
        bool pulsed;
        std::vector<std::pair<std::string, DataContainers::ChestType>> opened;
        bool content;
    };
    // Points past the price are shown as the price: 51 reads "50/50" but the chest stays chained,
    // because its state and not the number decides. The unlocked chest reads "50/50" with 0 points
    // for the same reason.
    const Case cases[] = {
        {"below the threshold", ChestState::Acquired, 49, "49/50", true, false, false, {}, true},
        {"above the threshold", ChestState::Acquired, 51, "50/50", true, false, false, {}, true},
        {"unlocked",
         ChestState::Unlocked,
         0,
         "50/50",
         false,
         true,
         true,
         {{"chest-1", DataContainers::ChestType::Quest}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harvest.opened.clear();
        record.QuestChest->State = c.state;
        record.QuestChest->SoftCurrencyAmount = 120;
        record.QuestPoints = c.points;
        Assemble();
        Open();
        QuestChestView* view = window->_questChestView.Get();
        auto* tome = view->gameObject().GetComponent<UnlockedAnimation>();
        EXPECT_EQ(tome->_unlockedGlowImage->gameObject().activeSelf(), c.pulsed) << "an unlocked tome glows";
        EXPECT_EQ(view->_progressText->text(), c.progress);
        EXPECT_EQ(view->_chains->gameObject().activeSelf(), c.chains);
        EXPECT_EQ(view->_claimButton->gameObject().activeSelf(), c.claimButton);
        // The list is the animator's own, so the same reference serves for the check after
        // closing.
        const auto& pulse = window->_questCompletedAnimator->Glowables();
        EXPECT_EQ(std::count(pulse.begin(), pulse.end(), view) > 0, c.pulsed);
        auto* content = view->_infoBox->_canvasGroup.Get();
        // A tap means two different things: on a locked chest it shows the content pop-up and
        // opens nothing, on an unlocked one it asks the harvest window to open the chest.
        view->_icon->gameObject().GetComponent<Engine::Button>()->Press();
        Seconds(0.2);
        EXPECT_EQ(harvest.opened, c.opened) << "a tap on the chest";
        EXPECT_FLOAT_EQ(content->alpha(), c.content ? 1.0F : 0.0F) << "the content pop-up of a locked chest";
        EXPECT_EQ(content->blocksRaycasts(), c.content);
        auto* rewards = content->gameObject().GetComponentInChildren<MainMenu::Lootbox::LootboxRewardsView>(true);
        // The gold amount is written only when the pop-up is shown. For the unlocked chest the
        // text is still empty, so the pop-up was not filled behind the scenes.
        EXPECT_EQ(rewards->_goldText->text(), c.content ? "120" : "") << "the pop-up lists the chest's content";
        if (c.state == ChestState::Unlocked) {
            // The log is emptied, so that the entry found below comes from the button and not from
            // the tap on the chest.
            harvest.opened.clear();
            view->_claimButton->gameObject().GetComponent<Engine::Button>()->Press();
            EXPECT_EQ(harvest.opened, c.opened) << "its open button";
        }
        window->HideWindow();
        EXPECT_FLOAT_EQ(content->alpha(), 0.0F) << "hidden with the window";
        Seconds(1);
        // Closing has to take the panel out of the pulse, or the animator would keep a view that
        // is destroyed right after.
        EXPECT_EQ(std::count(pulse.begin(), pulse.end(), view), 0) << "let go on closing";
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
    Shell::IChestHarvestWindow::Instance(nullptr);
}

TEST_F(DailyQuestsWindowTest, AClaimFliesEachCurrencyFromTheBalanceLessItsRewardAndQuestPointsFromBeforeAnUnlock) {
    for (const auto& [id, type] :
         std::vector<std::pair<std::string, int>>{{"gold", 1}, {"gems", 0}, {"quest_point_currency", 4}}) {
        Asset("DataContainers/Server/Currencies/" + id, "VT.DataContainers.CurrencyServerData",
              "\"Id\": \"" + id + "\", \"PriceType\": " + std::to_string(type) + ", \"ShardCount\": 5");
    }
    for (const auto& [id, members] :
         std::vector<std::pair<std::string, std::string>>{{"r_gold", "\"Type\": 1, \"PriceType\": 1"},
                                                          {"r_gems", "\"Type\": 1, \"PriceType\": 0"},
                                                          {"r_points", "\"Type\": 2"}}) {
        Asset("DataContainers/Server/DailyQuests/Rewards/" + id, "VT.DataContainers.DailyQuestRewardServerData",
              "\"Id\": \"" + id + "\", " + members);
    }
    // Both claims give 5 points, one far below the price of 50 and one across it. From 48 the
    // flight counts on to 53, although the chest is unlocked at 50 and the panel's text stops
    // there.
    const struct {
        const char* name;
        int pointsBefore;
        // The quest-point counter's landings: from the points before the claim, an unlock's threshold included.
        std::vector<int> points;
        std::string tokensText;
    } cases[] = {
        {"below the threshold", 10, {11, 12, 13, 14, 15}, "15/50"},
        {"reaching it unlocks the chest", 48, {49, 50, 51, 52, 53}, "50/50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.CurrentDailyQuestList->clear();
        auto& quest = Quest("done", "q_done", 2, true);
        quest.RewardData.emplace();
        // The quest carries all three rewards with 5 of each, so the three flights can be told
        // apart only by their counters.
        for (const auto& [reward, item] : std::vector<std::pair<std::string, std::string>>{
                 {"r_gold", "gold"}, {"r_gems", "gems"}, {"r_points", "quest_point_currency"}}) {
            auto& entry = quest.RewardData->emplace_back();
            entry.Id = reward;
            entry.ItemId = item;
            entry.Amount = 5;
        }
        record.QuestChest->State = ChestState::Acquired;
        record.QuestPoints = c.pointsBefore;
        record.Monet = 100;
        record.Gems = 20;
        Assemble(true);
        Open();
        auto* flights = MainMenu::BuyCurrencyAnimation::Instance();
        std::vector<int> gold, gems, points;
        flights->CoinFlyEnded.Subscribe([&gold](std::int32_t count, std::int32_t) { gold.push_back(count); });
        flights->GemFlyEnded.Subscribe([&gems](std::int32_t count, std::int32_t) { gems.push_back(count); });
        flights->QuestPointFlyEnded.Subscribe([&points](std::int32_t count, std::int32_t) { points.push_back(count); });
        auto* tokens = MainMenu::TokensPanelView::Instance();
        ASSERT_NE(tokens, nullptr);

        Row("done")->_takeRewardBtn->Press();
        EXPECT_TRUE(tokens->IsShowing()) << "the claim holds the quest-point counter up";
        // The counter is up before the claim has been applied, so it shows the old points: "10/50"
        // or "48/50".
        EXPECT_EQ(tokens->_text->text(), std::to_string(std::min(c.pointsBefore, 50)) + "/50");
        queue.ApplyAll();
        Frames(1);
        EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->_text->text(), "100")
            << "gold counts up from the new 105 less 5";
        EXPECT_EQ(MainMenu::FakeGemsPanelView::Instance()->_text->text(), "20");
        // Enough time for all three flights to land. ApplyAll afterwards carries out whatever the
        // window asked for in the course of the playback.
        Seconds(4);
        queue.ApplyAll();
        EXPECT_EQ(gold, (std::vector<int>{101, 102, 103, 104, 105}));
        EXPECT_EQ(gems, (std::vector<int>{21, 22, 23, 24, 25}));
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(tokens->_text->text(), c.tokensText) << "never more than the threshold";
        // The last landing decides the fill: 15 of 50 gives 0.3, and 53 of 50 is held at 1.
        EXPECT_EQ(tokens->_progressFillImage->fillAmount(), std::min(c.points.back() / 50.0F, 1.0F));
        // The counter is shown again on purpose, so that its disappearance below is the work of
        // the closing window and not of a wait that ran out.
        tokens->Show(0);
        window->HideWindow();
        EXPECT_FALSE(tokens->IsShowing()) << "gone with the window";
        Engine::Object::Destroy(&window->transform().parent()->gameObject());
        Engine::Object::Destroy(&Profile::Instance()->gameObject());
        Frames(1);
    }
}

// The chest panel's two animations and their sounds, in the window the menu assembles, with the flights.
struct QuestChestAnimationsTest : DailyQuestsWindowTest {
    HarvestLog harvest;
    QuestChestAnimationsTest() {
        // The audio system is static and keeps its recording of played sounds. It is reset before
        // and after each test, because the tests count how often a sound was played.
        Engine::AudioSystem::Reset();
        auto* sounds = Engine::GameObject::Create("Sounds").AddComponent<UISound>();
        for (const char* id : {QuestChestSwapAnimation::AppearSound, QuestChestUnlockAnimation::UnlockSound}) {
            Engine::AudioSystem::RegisterEvent({.path = Path(id), .length = 0.1F});
            // A sound needs both halves: the event known to the audio system and the entry that
            // leads from the sound's id to it. Both use the same path, which Played also asks for.
            sounds->_audioEvents.push_back({id, AudioEvent(Path(id))});
        }
        Shell::IChestHarvestWindow::Instance(&harvest);
    }
    ~QuestChestAnimationsTest() override {
        Shell::IChestHarvestWindow::Instance(nullptr);
        Engine::AudioSystem::Reset();
    }
    static std::string Path(const std::string& id) { return "event:/quests/" + id; }
    static int Played(const std::string& id) { return Engine::AudioSystem::Recorder().Played(Path(id)); }
    QuestChestView& Panel() const { return *window->_questChestView.Get(); }
    QuestChestUnlockAnimation& Unlock() const {
        return *Panel().gameObject().GetComponent<QuestChestUnlockAnimation>();
    }
    QuestChestSwapAnimation& Swap() const { return *Panel().gameObject().GetComponent<QuestChestSwapAnimation>(); }
    Engine::RectTransform& ClaimButton() const { return *Panel()._claimButton.Get(); }
    // The points the panel's progress text shows.
    int Counted() const { return std::stoi(Panel()._progressText->text()); }
    bool ChainsShown() const { return Panel()._chains->gameObject().activeSelf(); }
    // The break has begun: the open button waits 20 units above its place.
    bool BreakBegun() const { return ClaimButton().anchoredPosition().y == 20.0F; }
    // Tells whether the chest panel is in the window's pulse, which is how the tests see that it
    // has taken on the unlocked look.
    bool Pulsed() const {
        const auto& pulse = window->_questCompletedAnimator->Glowables();
        return std::count(pulse.begin(), pulse.end(), &Panel()) > 0;
    }
    // The window open on a locked chest at 45 of 50 points, the quest-point counter held up.
    MainMenu::TokensPanelView& OpenLocked() {
        record.QuestChest->State = ChestState::Acquired;
        record.QuestPoints = 45;
        Assemble(true);
        Open();
        Seconds(1);
        auto* tokens = MainMenu::TokensPanelView::Instance();
        // The counter is set up by hand as a claim would leave it: a target of 50, held in place,
        // showing 45. While it is up, the breaking of the chains waits for a landing.
        tokens->TargetAmount = 50;
        tokens->ForceWait();
        tokens->Show(45);
        return *tokens;
    }
    void Unlocked() {
        // Only the profile changes here, as if the claim had gone through. The panel learns of the
        // unlocking, while no points have landed yet.
        record.QuestChest->State = ChestState::Unlocked;
        record.QuestPoints = 50;
        profile->UpdateFrom(record);
        Frames(1);
    }
    // No frame runs in here, so a caller can decide how much time passes before it looks at the
    // swap.
    void NextChest(const std::string& guid, int points) {
        auto& chest = record.QuestChest.emplace();
        chest.GUID = guid;
        chest.Id = "tome";
        chest.State = ChestState::Acquired;
        record.QuestPoints = points;
        profile->UpdateFrom(record);
    }
    // A landing is told directly through the event, so the tests choose its number and its moment
    // without any flight taking place.
    static void Land(std::int32_t counter) {
        MainMenu::BuyCurrencyAnimation::Instance()->QuestPointFlyEnded.Invoke(counter, 0);
    }
};

TEST_F(QuestChestAnimationsTest, TheChainsBreakOnlyAPauseAfterTheLastLandingThatReachedTheTarget) {
    constexpr float Pause = QuestChestUnlockAnimation::LandingPause;
    const struct {
        int counter;
        float after;
        bool breaks;
    } cases[] = {
        {49, 1.0F, false},          {50, 1.0F, true},  {51, 1.0F, true},
        {50, Pause - 0.01F, false}, {50, Pause, true}, {50, Pause + 0.01F, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "landing at " << c.counter << ", " << c.after << " s later");
        MainMenu::TokensPanelView& tokens = OpenLocked();
        Unlocked();
        ASSERT_TRUE(Unlock().IsAnimating()) << "unlocked in view: the break waits";
        Seconds(1);
        EXPECT_FALSE(BreakBegun()) << "no landing yet";
        Land(c.counter);
        // A single frame as long as the wait is used, so the time since the landing is exact and
        // is not made up of many small steps.
        runtime.RunFrames(1, c.after);
        EXPECT_EQ(BreakBegun(), c.breaks);
        EXPECT_FALSE(ClaimButton().gameObject().activeSelf());
        // With the counter released and hidden there is no landing left to wait for. The chains
        // must then break even in the cases where they did not before, or the chest would stay
        // chained for good.
        tokens.ForceWaitOff();
        tokens.Hide(true);
        Frames(1);
        EXPECT_TRUE(BreakBegun() || ClaimButton().gameObject().activeSelf()) << "the counter gone, the break runs";
        TearDownWindow();
    }
}

TEST_F(QuestChestAnimationsTest, TheBreakShrinksTheChestShowsTheOpenButtonWithItsSoundThenDropsTheChains) {
    OpenLocked();
    Unlocked();
    Land(50);
    // The pause after the landing is waited out frame by frame, so that the times below are
    // counted from the beginning of the break. Ten frames are the limit.
    for (int frame = 0; frame < 10 && !BreakBegun(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(BreakBegun());
    auto& icon = *Unlock()._icon.Get();
    Seconds(0.35);
    // 0.35 s into the ease-in quadratic shrink to 0.8 over 0.4 s: 1 - 0.2 * (0.35 / 0.4)^2.
    EXPECT_NEAR(icon.localScale().x, 0.846875F, 0.001F);
    EXPECT_FALSE(ClaimButton().gameObject().activeSelf());
    EXPECT_EQ(Played(QuestChestUnlockAnimation::UnlockSound), 0);
    EXPECT_FALSE(Pulsed());
    // Now 0.45 s have passed and the 0.4 s shrink is over. The button, the sound and the pulse
    // come together at that step, while the chains are still there.
    Seconds(0.1);
    EXPECT_TRUE(ClaimButton().gameObject().activeSelf()) << "the unlocked step";
    EXPECT_EQ(Played(QuestChestUnlockAnimation::UnlockSound), 1);
    EXPECT_TRUE(Pulsed()) << "the panel pulses once unlocked";
    EXPECT_TRUE(ChainsShown());
    // At 0.75 s the 0.25 s of the chains, which began at 0.4 s, are over too, and the button has
    // slid down to its place.
    Seconds(0.3);
    EXPECT_FALSE(ChainsShown()) << "faded and grown in 0.25 s, then hidden";
    EXPECT_FLOAT_EQ(Panel()._chains->color().a, 0.0F);
    EXPECT_FLOAT_EQ(Panel()._chains->transform().localScale().x, 2.0F);
    EXPECT_EQ(ClaimButton().anchoredPosition().y, 0.0F);
    EXPECT_FLOAT_EQ(icon.localScale().x, 1.0F);
    EXPECT_FALSE(Unlock().IsAnimating());
    EXPECT_EQ(Played(QuestChestUnlockAnimation::UnlockSound), 1) << "once";
}

TEST_F(QuestChestAnimationsTest, TappingTheChestDuringTheBreakStopsItAndOpensTheChest) {
    OpenLocked();
    Unlocked();
    Land(50);
    // Half a second after the landing the break is still on its way, so the tap falls into the
    // middle of it.
    Seconds(0.5);
    ASSERT_TRUE(Unlock().IsAnimating());
    Panel()._icon->gameObject().GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(harvest.opened, (std::vector<std::pair<std::string, DataContainers::ChestType>>{
                                  {"chest-1", DataContainers::ChestType::Quest}}));
    // The tap does not have to wait: the animation is cut off and the panel jumps to what it would
    // have looked like at its end, the button in its place included.
    EXPECT_FALSE(Unlock().IsAnimating());
    EXPECT_FALSE(ChainsShown()) << "the end look at once";
    EXPECT_TRUE(ClaimButton().gameObject().activeSelf());
    EXPECT_EQ(ClaimButton().anchoredPosition().y, 0.0F);
}

TEST_F(QuestChestAnimationsTest, TheNextChestSwapsInCountingDownFromItsThresholdToThePointsCarriedOver) {
    const auto normal = Engine::Sprite::Create("Normal", {10.0F, 10.0F});
    record.QuestChest->State = ChestState::Unlocked;
    record.QuestPoints = 55;
    Assemble(true);
    // The sprite is set before the window opens, so that the swap can put it on at its end. It is
    // the mark by which the last line sees that the normal fill has returned.
    Swap()._normalFillSprite = normal;
    Open();
    ASSERT_FALSE(ChainsShown()) << "an unlocked chest";
    EXPECT_EQ(Played(QuestChestSwapAnimation::AppearSound), 0);

    auto* tome = Panel().gameObject().GetComponent<UnlockedAnimation>();
    ASSERT_TRUE(tome->_unlockedGlowImage->gameObject().activeSelf()) << "the unlocked tome glows";
    // A chest with another GUID in the locked state is what starts the swap. It brings 5 points,
    // the 55 less the price of 50.
    NextChest("chest-2", 5);
    Frames(1);
    EXPECT_FALSE(tome->_unlockedGlowImage->gameObject().activeSelf()) << "the next chest is locked: the tome rests";
    EXPECT_TRUE(Swap().IsAnimating());
    EXPECT_EQ(Played(QuestChestSwapAnimation::AppearSound), 1);
    EXPECT_TRUE(ChainsShown());
    EXPECT_FALSE(ClaimButton().gameObject().activeSelf());
    // One frame into the count the number is still near the top, so the count begins at the price
    // of 50 and not at the points.
    EXPECT_GT(Counted(), 40) << "the counter starts full: " << Panel()._progressText->text();
    Seconds(0.2);
    // The points change in the middle of the count. The text must go on counting, so it reads
    // neither the new points nor the start value.
    record.QuestPoints = 6;
    profile->UpdateFrom(record);
    const std::string counting = Panel()._progressText->text();
    EXPECT_NE(counting, "6/50") << "a points update does not overwrite the count";
    EXPECT_NE(counting, "50/50");
    Seconds(0.4);
    // The count ends at 5, the points that came with the chest, although the profile holds 6 by
    // now.
    EXPECT_EQ(Panel()._progressText->text(), "5/50");
    EXPECT_FLOAT_EQ(Panel()._progressFillImage->fillAmount(), 0.1F) << "5 of 50";
    EXPECT_TRUE(Swap().IsAnimating()) << "the light is still up";
    Seconds(0.5);
    EXPECT_FALSE(Swap().IsAnimating());
    EXPECT_EQ(Panel()._progressFillImage->sprite(), normal);
}

TEST_F(QuestChestAnimationsTest, ASecondChestDuringTheSwapRestartsItWithItsOwnValues) {
    record.QuestChest->State = ChestState::Unlocked;
    record.QuestPoints = 55;
    Assemble(true);
    Open();
    NextChest("chest-2", 5);
    // A quarter of a second is in the middle of the first count, so the second chest meets a
    // number that is partly down.
    Seconds(0.25);
    NextChest("chest-3", 20);
    Frames(1);
    // The second swap is a full one with its own sound. Going on from the first one's number would
    // show less than 40 in the next check.
    EXPECT_EQ(Played(QuestChestSwapAnimation::AppearSound), 2);
    EXPECT_GT(Counted(), 40) << "counting again from the top: " << Panel()._progressText->text();
    Seconds(0.6);
    EXPECT_EQ(Panel()._progressText->text(), "20/50");
    // The values are those of the third chest, 20 of 50, and nothing of the interrupted count
    // towards 5 comes through.
    EXPECT_FLOAT_EQ(Panel()._progressFillImage->fillAmount(), 0.4F);
}

TEST_F(QuestChestAnimationsTest, TheFillShowsTheFullSpriteFromExactlyTheThreshold) {
    const auto normal = Engine::Sprite::Create("Normal", {10.0F, 10.0F});
    const auto full = Engine::Sprite::Create("Full", {10.0F, 10.0F});
    record.QuestPoints = 0;
    Assemble();
    // The two sprites are different objects, set before the opening, so the comparison below tells
    // which of them the fill shows.
    Panel()._normalFillSprite = normal;
    Panel()._fullFillSprite = full;
    Open();
    const struct {
        int points;
        const char* text;
        // At 49 the normal sprite is still in use, at 50 it changes, and at 51 the text stays at
        // the price. The chest is locked in all three cases, so the change depends on the points
        // and not on the state.
        bool full;
    } cases[] = {{49, "49/50", false}, {50, "50/50", true}, {51, "50/50", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        record.QuestPoints = c.points;
        profile->UpdateFrom(record);
        Frames(1);
        EXPECT_EQ(Panel()._progressText->text(), c.text);
        EXPECT_EQ(Panel()._progressFillImage->sprite(), c.full ? full : normal);
    }
}

} // namespace
} // namespace VT::QuestTest
