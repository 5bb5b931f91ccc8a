// The quest progress window as the menu puts it together: batches of panels held by their count, bars that
// count from the old progress to the new one, the claim of a panel whose step completed its quest, the
// records pushed while a batch shows, the close, and the fly to the window's target.
#include "menu/quests/progress/QuestProgressWindow.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/profile/ChestData.h"
#include "data/profile/DailyQuestData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestRowActions.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/shell/GlobalAnimationController.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/HomeScreenHub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressFlyAnimation;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelModel;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelPresenter;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelState;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelView;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressWindowPresenter;
using MainMenuClasses::QuestProgressWindowClasses::QuestProgressWindowView;
using MainMenuClasses::QuestProgressWindowClasses::RewardList;

// Opens what is queued at once, one at a time, as the menu's queue does once the menu is idle.
struct OpeningQueue final : Engine::MonoBehaviour, Shell::IWaitingWindowsManager {
    // Plain pointers in opening order, not owned. The same window can stand here more than once,
    // one entry for each time it was added.
    std::vector<Shell::IWaitingWindow*> queued;
    // Counts every entry ever added and is not lowered when one is dropped, so a test can tell how
    // often a window was queued.
    int added = 0;
    void AddWindow(Shell::IWaitingWindow& window) override {
        queued.push_back(&window);
        ++added;
    }
    bool IsHaveWindows() const override { return !queued.empty(); }
    // True from the moment the head is opened until it is dropped. It tells a head that was shown
    // and closed from one that still waits, since both read as not opened.
    bool headShown = false;
    // Opens the head when nothing is open.
    void Pump() {
        if (queued.empty() || headShown) {
            return;
        }
        headShown = true;
        // The window is marked as opened before it is shown. DropClosed takes a shown head that is
        // not marked as opened for a closed one and would drop it.
        queued.front()->Opened(true);
        queued.front()->ShowWindow();
    }
    // Drops the head once it has been shown and closed.
    void DropClosed() {
        // A shown head means the queue is not empty, so the flag is tested first and reading the
        // front is valid.
        if (headShown && !queued.front()->Opened()) {
            // Only the head goes. A second entry of the same window stays and opens it once more.
            queued.erase(queued.begin());
            headShown = false;
        }
    }
};

// The window is built by the menu's own function, not by hand. The queue and a profile with an
// acquired chest are in place before that, and each test then pushes records and runs frames
// through RunUntil.
struct QuestProgressWindowTest : QuestFixture {
    OpeningQueue* waiting = nullptr;
    QuestProgressWindowPresenter* presenter = nullptr;
    QuestProgressWindowView* view = nullptr;
    QuestProgressFlyAnimation* fly = nullptr;

    QuestProgressWindowTest() {
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "QuestPointNeedCount": 5, "FriendlyName": "NAME_tome")");
        waiting = Engine::GameObject::Create("Queue").AddComponent<OpeningQueue>();
        // Registered before the window is built. The destructor takes it out again, because the
        // instance is static and would outlive this test's queue.
        Shell::WaitingWindowsManager::Instance(waiting);
        auto& chest = record.QuestChest.emplace();
        chest.GUID = "chest-1";
        chest.Id = "tome";
        // The chest must not be unlocked here: an unlocked one makes the window refuse claims,
        // which only one test wants.
        chest.State = ChestState::Acquired;
        HoldProfile();
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas", nullptr);
        presenter = &MainMenu::AddQuestProgressWindow(canvas);
        view = presenter->gameObject().GetComponent<QuestProgressWindowView>();
        fly = presenter->gameObject().GetComponent<QuestProgressFlyAnimation>();
    }
    ~QuestProgressWindowTest() override { Shell::WaitingWindowsManager::Instance(nullptr); }

    // Pushes a progress record without rewards. It is only stored for the window; ShowView is what
    // puts the window into the queue.
    void Push(const std::string& guid, int from, int to, int total = 5) {
        MainMenu::QuestProgressData data;
        data.GUID = guid;
        data.Name = "Quest " + guid;
        data.From = from;
        data.To = to;
        data.Total = total;
        presenter->PushData(data);
    }
    // Frames of 0.05 s, the queue opening what waits, until the condition holds; the seconds it took.
    double RunUntil(const std::function<bool()>& condition, double limit = 30.0) {
        double passed = 0.0;
        // The condition is tested before the first frame, so one that already holds costs no time
        // and returns 0. Running into the limit is no failure by itself: callers have to check the
        // condition or the time afterwards.
        while (!condition() && passed < limit) {
            // Closed heads are dropped before the next one is opened, so an entry behind a closed
            // window opens in the same round and not a frame later.
            waiting->DropClosed();
            waiting->Pump();
            Frames(1);
            // Must match the length of one frame, because the hold times in the tests are measured
            // with this sum.
            passed += 0.05;
        }
        return passed;
    }
    // A reference to a destroyed panel gives null here, which is why the callers below test each
    // pointer before using it.
    std::vector<QuestProgressPanelPresenter*> Current() const {
        std::vector<QuestProgressPanelPresenter*> panels;
        for (const auto& panel : presenter->CurrentPanels()) {
            panels.push_back(panel.Get());
        }
        return panels;
    }
    // The batch's bars have filled: the panels are claimable and idle.
    bool AllIdle() const {
        // No panels counts as not idle. Otherwise waiting for a batch would end at once, before
        // its first panel is made.
        const auto panels = Current();
        return !panels.empty() && std::all_of(panels.begin(), panels.end(), [](auto* panel) {
            return panel && panel->IsShown && panel->CanClaimRewards && panel->State == QuestProgressPanelState::Idle;
        });
    }
    // True as well when there are no panels at all, so waiting on it measures something only after
    // AllIdle has seen the batch.
    bool NoneShown() const {
        const auto panels = Current();
        return std::none_of(panels.begin(), panels.end(), [](auto* panel) { return panel && panel->IsShown; });
    }
    // The only current quest "q" of "q_rec", completed, paying the rewards (record id, item id, amount); the profile
    // follows the record. The record of its last step, 4 to 5 of 5.
    MainMenu::QuestProgressData CompletedQuestPaying(
        const std::vector<std::tuple<std::string, std::string, int>>& rewards) {
        // The quest is the only one left, so a claim cannot meet quests from an earlier case.
        record.CurrentDailyQuestList->clear();
        auto& quest = AddQuest("q", "q_rec", 5);
        quest.Completed = true;
        quest.RewardData.emplace();
        MainMenu::QuestProgressData data;
        data.GUID = "q";
        data.From = 4;
        data.To = 5;
        data.Total = 5;
        for (const auto& [reward, item, amount] : rewards) {
            auto& entry = quest.RewardData->emplace_back();
            entry.Id = reward;
            entry.ItemId = item;
            entry.Amount = amount;
            // Each reward is written twice, into the quest's record for the claim and as a model
            // into the pushed data for the window, so both sides agree on what is paid.
            auto model = std::make_shared<Models::DailyQuestRewardModel>();
            model->UpdateFrom(entry);
            data.Rewards.push_back(model);
        }
        // Only after the last reward is in, so the profile takes the quest over complete.
        profile->UpdateFrom(record);
        return data;
    }
    // Reads the counter from the built panel by its path, so renaming "Container" or "FillText" in
    // the window's layout breaks these tests.
    static std::string FillText(QuestProgressPanelPresenter& panel) {
        return panel.gameObject()
            .transform()
            .Find("Container/FillText")
            ->gameObject()
            .GetComponent<Engine::Text>()
            ->text();
    }
};

TEST_F(QuestProgressWindowTest, FourQuestsShowAsThreeThenOneEachBatchHeldByItsPanelCount) {
    for (const char* guid : {"a", "b", "c", "d"}) {
        Push(guid, 1, 2);
    }
    presenter->ShowView();
    // Four records and one ShowView make a single queue entry; both batches run within that one
    // opening.
    EXPECT_EQ(waiting->added, 1);

    RunUntil([&] { return AllIdle(); });
    ASSERT_EQ(Current().size(), 3U);
    EXPECT_EQ(Current()[0]->Model()->GetId(), "a");
    // Timing starts when the bars are full and ends when the panels are hidden, so this is the
    // hold alone, without the bars' own time.
    const double firstHold = RunUntil([&] { return NoneShown(); });
    // Three panels at 1.5 seconds each give 4.5. The tolerance of 0.11 allows for two frames of
    // 0.05 seconds.
    EXPECT_NEAR(firstHold, 4.5, 0.11) << "1.5 s per panel of the batch";

    RunUntil([&] { return AllIdle(); });
    ASSERT_EQ(Current().size(), 1U);
    EXPECT_EQ(Current()[0]->Model()->GetId(), "d");
    // The same rule with one panel gives 1.5 seconds: the hold follows the size of the batch, not
    // the number of records pushed.
    const double secondHold = RunUntil([&] { return NoneShown(); });
    EXPECT_NEAR(secondHold, 1.5, 0.11);

    RunUntil([&] { return !view->Opened(); });
    EXPECT_FALSE(view->Opened()) << "the window fades out after the last batch";
    EXPECT_TRUE(presenter->Panels().empty()) << "its panels go with it";
}

TEST_F(QuestProgressWindowTest, NothingPushedFadesOutRightAfterTheShow) {
    presenter->ShowView();
    RunUntil([&] { return view->Opened(); }, 1.0);
    ASSERT_TRUE(view->Opened());
    // No panels means no hold, so only the fade is left, in less than a second. The limit of 3
    // seconds leaves room for a late close to be measured and to fail the comparison.
    EXPECT_LT(RunUntil([&] { return !view->Opened(); }, 3.0), 1.0);
    EXPECT_FALSE(view->Opened());
    EXPECT_TRUE(presenter->Panels().empty());
}

TEST_F(QuestProgressWindowTest, TheCounterCountsToTheNewProgressAndOnlyACompletingStepIsClaimable) {
    const struct {
        int from, to;
        std::vector<std::string> texts;
        bool completed;
        // The bar's full-fill cue, raised as a bar that ends on the total starts; the full-bar picture, taken
        // from a fill of exactly 1 on (4 of 5 is one step below it).
        bool fullFill;
    } cases[] = {
        {2, 5, {"2/5", "3/5", "4/5", "ID_DAILY_QUEST_PROGRESS_COMPLETED"}, true, true},
        {1, 4, {"1/5", "2/5", "3/5", "4/5"}, false, false},
        {1, 3, {"1/5", "2/5", "3/5"}, false, false},
        // A record without change still plays its bar, which ends on the total.
        {5, 5, {"5/5", "ID_DAILY_QUEST_PROGRESS_COMPLETED"}, false, true},
    };
    const auto full = Engine::Sprite::Create("Full", {10.0F, 10.0F});
    const auto partial = Engine::Sprite::Create("Partial", {10.0F, 10.0F});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Push("q", c.from, c.to);
        presenter->ShowView();
        // Stops at the first frame that has a panel, before its bar has run. The pictures and
        // handlers set below must be in place for the whole fill.
        RunUntil([&] { return !Current().empty(); });
        ASSERT_EQ(Current().size(), 1U);
        QuestProgressPanelPresenter& panel = *Current()[0];
        auto* panelView = panel.gameObject().GetComponent<QuestProgressPanelView>();
        panelView->_fullFillSprite = full;
        panelView->_notFullFillSprite = partial;
        // Seeded with the text the panel starts with, for example "2/5", because the handler only
        // sees the texts after it.
        std::vector<std::string> texts{FillText(panel)};
        int fullFills = 0;
        panelView->_onPlayFullFill.Subscribe([&fullFills] { ++fullFills; });
        panelView->_onFillProgress.Subscribe([&] {
            // A text is added only when it differs from the last one, so the list holds the
            // counter's steps however often the bar reports progress.
            if (texts.back() != FillText(panel)) {
                texts.push_back(FillText(panel));
            }
        });
        RunUntil([&] { return AllIdle(); });
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(fullFills, c.fullFill ? 1 : 0);
        EXPECT_EQ(panelView->_fillImage->sprite(), c.fullFill ? full : partial) << "the bar's picture";
        EXPECT_EQ(panel.Model()->IsCompleted(), c.completed);
        EXPECT_TRUE(panel.CanClaimRewards) << "the window lets the batch be claimed while it is held";

        // The list of handed requests keeps growing over the cases, so each one compares against
        // its own starting size.
        const std::size_t before = queue.handed.size();
        panelView->HandleClick();
        // From 5 to 5 the bar ends on the completed text, yet the click hands in nothing: the text
        // follows the bar, the claim follows whether this step completed the quest.
        EXPECT_EQ(queue.handed.size() - before, c.completed ? 1U : 0U);
        if (c.completed) {
            EXPECT_EQ(queue.handed.back(), "DailyQuestClaimRewardsRequest");
            EXPECT_FALSE(panel.CanClaimRewards) << "claimed at most once";
            panelView->HandleClick();
            EXPECT_EQ(queue.handed.size() - before, 1U);
        }
        // Closes by the button so that no case has to wait out the hold.
        view->HandleCloseButton();
        RunUntil([&] { return !view->Opened(); });
        // RunUntil stops as soon as the window is closed, before it would drop the entry. Dropping
        // it here leaves the queue clean for the next case.
        waiting->DropClosed();
    }
}

TEST_F(QuestProgressWindowTest, OnlyTheStepThatReachesTheObjectiveCompletesThePanel) {
    // A step completes the quest when it starts below the total and ends on or above it. 4 to 6 of
    // 5 counts although it overshoots; 5 to 5 does not, because the objective was already reached
    // before the step.
    const struct {
        int from, to, total;
        bool completed;
    } cases[] = {
        {3, 4, 5, false}, {4, 5, 5, true}, {4, 6, 5, true}, {5, 5, 5, false}, {6, 6, 5, false}, {0, 1, 1, true},
    };
    auto* model = Engine::GameObject::Create("Panel")
                      .AddComponent<MainMenuClasses::QuestProgressWindowClasses::QuestProgressPanelModel>();
    for (const auto& c : cases) {
        auto data = std::make_shared<MainMenu::QuestProgressData>();
        data->From = c.from;
        data->To = c.to;
        data->Total = c.total;
        model->SetData(data, {});
        EXPECT_EQ(model->IsCompleted(), c.completed) << c.from << " to " << c.to << " of " << c.total;
    }
}

TEST_F(QuestProgressWindowTest, ATapWhileTheChestStandsUnlockedToastsTheLockAndClaimsNothing) {
    // The templates are registered before the warning window is made, so that it can build its
    // toast from them.
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
    record.QuestChest->State = ChestState::Unlocked;
    // The window is already built when the chest changes, so the lock has to come from the
    // profile's present state at the tap, not from the state at the start.
    profile->UpdateFrom(record);
    Push("q", 4, 5);
    presenter->ShowView();
    RunUntil([&] { return AllIdle(); });
    QuestProgressPanelPresenter& panel = *Current()[0];
    const std::size_t before = queue.handed.size();
    panel.gameObject().GetComponent<QuestProgressPanelView>()->HandleClick();
    EXPECT_EQ(queue.handed.size(), before);
    // A refused tap does not use up the panel's one claim: it can still be claimed once the chest
    // is out of the way.
    EXPECT_TRUE(panel.CanClaimRewards);
    ASSERT_NE(warnings->Notification(), nullptr) << "the lock is told";
    // Without translations a text is its key.
    EXPECT_EQ(warnings->Notification()->NotificationText(), "ID_DAILY_QUEST_LOCKED_TXT");
}

TEST_F(QuestProgressWindowTest, ARecordPushedDuringABatchShowsInALaterBatchAndItsEntryOpensTheWindowAgain) {
    Push("a", 1, 2);
    presenter->ShowView();
    RunUntil([&] { return AllIdle(); });
    // Pushed while the first batch is idle and held. It must not join that batch, only follow it.
    Push("late", 2, 3);
    presenter->ShowView();
    EXPECT_EQ(waiting->added, 2) << "queued once more while open";
    RunUntil([&] { return !Current().empty() && Current()[0]->Model()->GetId() == "late"; });
    ASSERT_EQ(Current().size(), 1U);
    // The first panel is still listed although its batch is over: panels are removed when the
    // window closes, not after each batch.
    EXPECT_EQ(presenter->Panels().size(), 2U) << "behind the panel already made";
    RunUntil([&] { return !view->Opened(); });
    // Two entries were queued for one window and only the first is dropped. The remaining one
    // opens the window again with nothing left to show.
    waiting->DropClosed();
    EXPECT_EQ(waiting->queued.size(), 1U) << "the extra entry waits";
    RunUntil([&] { return view->Opened(); }, 1.0);
    EXPECT_TRUE(presenter->Panels().empty());
    RunUntil([&] { return !view->Opened(); }, 2.0);
    EXPECT_FALSE(view->Opened()) << "nothing pending: it fades out after its show";
}

TEST_F(QuestProgressWindowTest, ClosingDuringTheFirstBatchDropsTheSecondBatchsPanels) {
    for (const char* guid : {"a", "b", "c", "d"}) {
        Push(guid, 1, 2);
    }
    presenter->ShowView();
    RunUntil([&] { return AllIdle(); });
    // The fourth panel exists already, hidden behind the three of the first batch, so closing has
    // to remove panels that were never shown.
    EXPECT_EQ(presenter->Panels().size(), 4U);
    view->HideWindow();
    // Everything is checked right after the call: hiding from outside closes the window and drops
    // its panels without a fade or a frame.
    EXPECT_FALSE(view->Opened());
    EXPECT_TRUE(presenter->Panels().empty());
    EXPECT_TRUE(presenter->CurrentPanels().empty());
    // Gives whatever the cut-off batch still had running a chance to end before the window is
    // queued again.
    Frames(2);
    presenter->ShowView();
    RunUntil([&] { return view->Opened(); }, 1.0);
    RunUntil([&] { return !view->Opened(); }, 2.0);
    EXPECT_TRUE(presenter->Panels().empty()) << "those records are not shown again";
}

TEST_F(QuestProgressWindowTest, TheFlyUsesTheFirstLightsAndBurstsAtTheTargetEvenWithNoPosition) {
    // No position, one, and three: the number decides how many lights and circles take part, not
    // whether the burst at the target plays.
    const struct { std::size_t positions; } cases[] = {{0}, {1}, {3}};
    int started = 0;
    fly->_onFlyStarted.Subscribe([&started] { ++started; });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.positions << " positions");
        std::vector<Engine::Vector3> positions(c.positions, Engine::Vector3{10.0F, 20.0F, 0.0F});
        started = 0;
        auto sequence = fly->PlayAnimation(positions);
        // The length is the same for every number of positions, even none, so code that waits for
        // the sequence can count on it.
        EXPECT_NEAR(sequence->Duration(), 1.2F, 0.001F);
        // One frame starts the sequence: the fly's start is announced and the lights in use are
        // switched on. Those beyond the number of positions stay off.
        Frames(1);
        EXPECT_EQ(started, 1);
        for (std::size_t i = 0; i < fly->_lights.size(); ++i) {
            EXPECT_EQ(fly->_lights[i]->gameObject().activeSelf(), i < c.positions) << "light " << i;
        }
        // About half a second in, the circles have appeared, again one for each position.
        Seconds(0.45);
        for (std::size_t i = 0; i < fly->_circles.size(); ++i) {
            EXPECT_EQ(fly->_circles[i]->gameObject().activeSelf(), i < c.positions) << "circle " << i;
        }
        // At about 1.15 seconds, shortly before the end at 1.2, the big circle stands at the
        // target.
        Seconds(0.65);
        EXPECT_TRUE(fly->_bigCircle->gameObject().activeSelf());
        EXPECT_EQ(fly->_bigCircle->transform().position(), fly->_circleTarget->position());
        // Past the end the big circle has grown to a scale of 4 and faded out completely.
        Seconds(0.2);
        EXPECT_NEAR(fly->_bigCircle->transform().localScale().x, 4.0F, 0.001F);
        EXPECT_NEAR(fly->_bigCircle->color().a, 0.0F, 0.001F);
        // The lights are switched off by hand so that those of this case are not taken for lights
        // of the next.
        for (const auto& light : fly->_lights) {
            light->gameObject().SetActive(false);
        }
    }
}

// Where the home screen says its quest button is.
struct QuestButtonAt final : Shell::IHomeScreenPresenter, Shell::IHomeScreenAnimationPresenter {
    // Away from the origin, so an element found there must have been sent to the button and not
    // merely left at its default place.
    Engine::Vector3 at{300.0F, 40.0F, 0.0F};
    Engine::Event<void()> shown;
    Engine::Vector3 GetQuestButtonPosition() override { return at; }
    bool IsAnimationComplete() const override { return true; }
    Engine::Event<void()>& OnShowAnimationComplete() override { return shown; }
};

TEST_F(QuestProgressWindowTest, AClaimedPanelFliesGoldFromBeforeTheClaimAndQuestPointsToTheQuestButton) {
    GoldAndQuestPointRewards();
    QuestRecord("q_rec", "T", 5);
    QuestButtonAt home;
    auto* access = Engine::GameObject::Create("Home").AddComponent<Shell::HomeScreenAccess>();
    access->Construct(home, home);
    Engine::GameObject& canvas = presenter->transform().parent()->gameObject();
    // The flights are put on the canvas the window is on. Without them there would be no instance
    // to subscribe to.
    MainMenu::AddCurrencyFlights(canvas);
    auto* flights = MainMenu::BuyCurrencyAnimation::Instance();
    ASSERT_NE(flights, nullptr);
    std::vector<int> gold, points;
    // Where the elements are as each quest point lands: the one landing is at the quest button.
    std::vector<bool> atButton;
    flights->CoinFlyEnded.Subscribe([&gold](std::int32_t count, std::int32_t) { gold.push_back(count); });
    flights->QuestPointFlyEnded.Subscribe([&](std::int32_t count, std::int32_t) {
        points.push_back(count);
        bool found = false;
        // The event says how many points have landed but not with which element, so all children
        // are searched for one within 0.01 of the button.
        for (int i = 0; i < flights->transform().childCount(); ++i) {
            const Engine::Vector3 at = flights->transform().GetChild(i)->position();
            found = found || (std::abs(at.x - home.at.x) < 0.01F && std::abs(at.y - home.at.y) < 0.01F);
        }
        atButton.push_back(found);
    });
    const struct {
        const char* name;
        int pointsBefore;
        ChestState after;
    } cases[] = {
        // The threshold is 5 and the claim brings 2: one short of it, on it, and one past it.
        {"one short of the threshold", 2, ChestState::Acquired},
        {"reaching it unlocks the chest", 3, ChestState::Unlocked},
        {"passing it keeps the surplus", 4, ChestState::Unlocked},
    };
    // One window and one set of flights serve all cases, so the balance, the points and the chest
    // are set anew each time and the recorded lists are cleared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.QuestChest->State = ChestState::Acquired;
        record.QuestPoints = c.pointsBefore;
        record.Monet = 100;
        const MainMenu::QuestProgressData data =
            CompletedQuestPaying({{"r_gold", "gold", 20}, {"r_points", "quest_point_currency", 2}});
        gold.clear();
        points.clear();
        atButton.clear();
        presenter->PushData(data);
        presenter->ShowView();
        RunUntil([&] { return AllIdle(); });
        // The points and gold the flight counts from belong to the moment before this click, while
        // the record is changed behind its back just below.
        Current()[0]->gameObject().GetComponent<QuestProgressPanelView>()->HandleClick();
        if (c.after == ChestState::Unlocked) {
            // The chest's processing may come first: it takes the threshold from the points the claim brings.
            record.QuestPoints -= 5;
            record.QuestChest->State = ChestState::Unlocked;
        }
        queue.ApplyAll();
        ASSERT_EQ(profile->QuestChest().Value()->State().Value(), c.after);
        // With 2 points the claim gives 2 + 2 = 4 and the chest stays. With 3 the unlock takes 5
        // and the claim adds 2, leaving 0; with 4 it leaves 1, so an unlock leaves the old points
        // minus 3.
        EXPECT_EQ(profile->QuestPoints().Value(), c.after == ChestState::Unlocked ? c.pointsBefore - 3 : 4);
        Frames(1);
        // The balance is 120 after the claim, and the counter shown during the flight starts at
        // 120 - 20 = 100.
        EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->_text->text(), "100") << "from the balance less 20";
        RunUntil([&] { return points.size() == 2U && gold.size() == 5U; }, 5.0);
        // The 20 gold fly as five coins of 4, and each landing reports the new count, from 104 up
        // to 120.
        EXPECT_EQ(gold, (std::vector<int>{104, 108, 112, 116, 120}));
        std::vector<int> expected;
        // Quest points land one by one: from 3 points the counter goes to 4 and 5, although the
        // profile itself stands at 0 by then.
        for (int i = 1; i <= 2; ++i) {
            expected.push_back(c.pointsBefore + i);
        }
        EXPECT_EQ(points, expected) << "from the points before the claim, whatever the unlock took";
        EXPECT_EQ(atButton, std::vector<bool>(2, true)) << "the quest points land on the quest button";
        view->HandleCloseButton();
        RunUntil([&] { return !view->Opened(); });
        waiting->DropClosed();
    }
    // The handlers above and the home screen's stand-in end with this test.
    flights->CoinFlyEnded.Clear();
    flights->QuestPointFlyEnded.Clear();
    Engine::Object::DestroyImmediate(&access->gameObject());
}

// A card of the new-cards window that writes down what it is given.
struct ShownCard final : Engine::MonoBehaviour, MainMenu::ICardsRewardItem {
    // The cards window creates the cards from a template, so the test cannot hand a list to one of
    // them and reaches them through this static instead. It must be set before a card is
    // initialized and is cleared when the test ends.
    static inline std::vector<std::string>* Shown = nullptr;
    void Initialize(std::int32_t amount, std::shared_ptr<DataContainers::CardServerData> card, bool) override {
        Shown->push_back(card->Id + " x" + std::to_string(amount));
    }
    // Finishes at once, so the cards window is not kept waiting for a card's animation.
    Engine::Task<> Show() override { co_return; }
    void Skip() override {}
    void Hide() override {}
};

TEST_F(QuestProgressWindowTest, AClaimsCardShowsFirstThenThePanelShrinksAndItsGoldFliesUnlessTheBatchHidItMeanwhile) {
    GoldAndQuestPointRewards();
    Card("card_a", 0);
    Asset("DataContainers/Server/DailyQuests/Rewards/r_card", "VT.DataContainers.DailyQuestRewardServerData",
          R"("Id": "r_card", "Type": 0)");
    QuestRecord("q_rec", "T", 5);
    MainMenu::AddCurrencyFlights(presenter->transform().parent()->gameObject());
    auto* flights = MainMenu::BuyCurrencyAnimation::Instance();
    ASSERT_NE(flights, nullptr);
    std::vector<int> gold;
    flights->CoinFlyEnded.Subscribe([&gold](std::int32_t count, std::int32_t) { gold.push_back(count); });
    std::vector<std::string> shown;
    ShownCard::Shown = &shown;
    // The cards window is given the name of a template, not an object. This registers one whose
    // only content is the recording card.
    Engine::ObjectTemplates::Register("Test/ShownCard",
                                      [](Engine::GameObject& root) { root.AddComponent<ShownCard>(); });
    auto* cards = Engine::GameObject::Create("NewCards").AddComponent<MainMenu::NewCardsWindow>();
    cards->_cardsItemTemplate = "Test/ShownCard";
    cards->_cardsHolder = &Engine::GameObject::Create("CardsHolder").transform();
    // The two cases differ only in when the player closes the cards: while the panel is still
    // held, or after the batch has hidden it.
    const struct {
        const char* name;
        bool closedWhileShown;
        std::vector<int> gold;
    } cases[] = {
        {"cards closed while the panel shows", true, {104, 108, 112, 116, 120}},
        {"cards closed after the batch hid the panel", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.Monet = 100;
        const MainMenu::QuestProgressData data = CompletedQuestPaying({{"r_card", "card_a", 1}, {"r_gold", "gold", 20}});
        gold.clear();
        shown.clear();
        presenter->PushData(data);
        presenter->ShowView();
        RunUntil([&] { return AllIdle(); });
        // A checked reference and not a plain pointer: the panel may be destroyed with its batch
        // while the test still asks about it.
        const Engine::Ref<QuestProgressPanelPresenter> panel(Current()[0]);
        panel->gameObject().GetComponent<QuestProgressPanelView>()->HandleClick();
        queue.ApplyAll();
        // The claim is applied first; the two frames then let the cards window open and fill in
        // its card.
        Frames(2);
        EXPECT_TRUE(cards->IsOpen);
        EXPECT_EQ(shown, std::vector<std::string>{"card_a x1"});
        // The claim is done, but neither the shrinking nor the gold may start while the cards are
        // open.
        EXPECT_TRUE(panel->IsShown) << "the panel waits for the cards";
        EXPECT_TRUE(gold.empty());
        if (c.closedWhileShown) {
            cards->HideWindow();
            Frames(1);
            EXPECT_FALSE(panel->IsShown) << "shrinking away";
            EXPECT_EQ(MainMenu::FakeCoinsPanelView::Instance()->_text->text(), "100") << "from the balance less 20";
        } else {
            // The cards are left open until the hold runs out and the batch takes the panel away.
            // Closing them after that must not start a flight from a panel that is no longer
            // there.
            RunUntil([&] { return !panel.Get() || !panel->gameObject().activeInHierarchy(); });
            cards->HideWindow();
        }
        // In the second case no gold comes, so this runs to its limit of 5 seconds. The empty list
        // after that shows that the flight was left out and not merely late.
        RunUntil([&] { return gold.size() == 5U; }, 5.0);
        EXPECT_EQ(gold, c.gold);
        view->HandleCloseButton();
        RunUntil([&] { return !view->Opened(); });
        waiting->DropClosed();
    }
    flights->CoinFlyEnded.Clear();
    // The template and the static list refer to things that end with this test, so both are taken
    // back.
    Engine::ObjectTemplates::Unregister("Test/ShownCard");
    ShownCard::Shown = nullptr;
}

TEST_F(QuestProgressWindowTest, ATapWhileTheQuestsWindowIsOpenLeavesTheClaimToItAndThePanelStaysUntilTheBatchHidesIt) {
    GoldAndQuestPointRewards();
    QuestRecord("q_rec", "T", 5);
    Engine::GameObject& canvas = presenter->transform().parent()->gameObject();
    MainMenu::AddCurrencyFlights(canvas);
    // Both windows show the same completed quest now, and only one of them may claim it.
    MainMenu::DailyQuestsWindow& quests = MainMenu::AddDailyQuestsWindow(canvas);
    record.Monet = 100;
    const MainMenu::QuestProgressData data = CompletedQuestPaying({{"r_gold", "gold", 20}});
    quests.Open();
    // Time for the window to open and build its rows; the queue is applied afterwards so that
    // requests made by the opening are finished before the tap.
    Seconds(2);
    queue.ApplyAll();
    ASSERT_EQ(quests.Items().size(), 1U);
    // The row is destroyed once its claim has played, and the reference turning null is how the
    // test sees that.
    const Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem> row(quests.Items()[0].Get());
    std::vector<int> gold;
    MainMenu::BuyCurrencyAnimation::Instance()->CoinFlyEnded.Subscribe(
        [&gold](std::int32_t count, std::int32_t) { gold.push_back(count); });
    presenter->PushData(data);
    presenter->ShowView();
    RunUntil([&] { return AllIdle(); });
    QuestProgressPanelPresenter* panel = Current()[0];
    // Cleared after the opening's own requests, so the count below covers the tap alone.
    queue.handed.clear();

    panel->gameObject().GetComponent<QuestProgressPanelView>()->HandleClick();
    EXPECT_TRUE(quests.IsRewardClaiming()) << "the quests window claims";
    EXPECT_FALSE(panel->CanClaimRewards);
    queue.ApplyAll();
    // One request although two windows show the quest: the tap is passed on to the quests window,
    // and the panel does not hand in a second one.
    EXPECT_EQ(std::count(queue.handed.begin(), queue.handed.end(), "DailyQuestClaimRewardsRequest"), 1);
    Seconds(1);
    EXPECT_EQ(row.Get(), nullptr) << "the window's row played the claim and went";
    EXPECT_TRUE(panel->IsShown) << "the panel stays";
    RunUntil([&] { return gold.size() == 5U; }, 5.0);
    EXPECT_EQ(gold, (std::vector<int>{104, 108, 112, 116, 120})) << "flown by the window, once";
    // The panel neither shrinks nor flies by itself in this case, so only the end of the batch's
    // hold takes it off the screen.
    RunUntil([&] { return NoneShown(); }, 3.0);
    EXPECT_TRUE(NoneShown()) << "hidden by the batch";
    quests.HideWindow();
    // Lets the closing of the quests window run to its end before the fixture is taken down.
    Seconds(1);
}

TEST_F(QuestProgressWindowTest, APanelsCardRewardsGoToTheCardsAndItsGoldAndQuestPointsToTheCurrencies) {
    GoldAndQuestPointRewards();
    Card("card_a", 0);
    Asset("DataContainers/Server/DailyQuests/Rewards/r_card", "VT.DataContainers.DailyQuestRewardServerData",
          R"("Id": "r_card", "Type": 0)");
    RewardList rewards;
    // "r_none" has no reward record: it belongs to neither list.
    for (const auto& [reward, item] : std::vector<std::pair<std::string, std::string>>{
             {"r_gold", "gold"}, {"r_card", "card_a"}, {"r_none", "gold"}, {"r_points", "quest_point_currency"}}) {
        // The models are filled by hand with no quest behind them, because the split looks at the
        // rewards' own records and not at the quest.
        auto model = std::make_shared<Models::DailyQuestRewardModel>();
        model->Id = reward;
        model->ItemId = item;
        model->Amount = 3;
        rewards.push_back(model);
    }
    // An empty entry must be skipped by both lists; the helper below reads each reward's Id
    // without a check.
    rewards.push_back(nullptr);
    auto* panel = Engine::GameObject::Create("Panel").AddComponent<QuestProgressPanelModel>();
    panel->SetData(std::make_shared<MainMenu::QuestProgressData>(), rewards);
    const auto ids = [](const RewardList& list) {
        std::vector<std::string> found;
        for (const auto& reward : list) {
            found.push_back(reward->Id);
        }
        return found;
    };
    EXPECT_EQ(ids(panel->GetCardRewards()), (std::vector<std::string>{"r_card"}));
    // The order of the rewards is kept within the list, gold before the points, although a card
    // and an unknown reward stand between them.
    EXPECT_EQ(ids(panel->GetCurrencyRewards()), (std::vector<std::string>{"r_gold", "r_points"}));
}

// The record of "quest_point_currency" (none, or with a price type) and whether quest points fly with it. The
// game data is read once a test, so each record is a test of its own.
struct QuestPointCurrencyCase {
    const char* name;
    // Empty means that no currency record is written at all, which is a different case from a
    // record with another price type.
    std::optional<int> priceType;
    bool flies;
};

// Built on the window's fixture for its canvas and held profile; the cases come in as parameters.
struct QuestPointCurrencyTest : QuestProgressWindowTest, testing::WithParamInterface<QuestPointCurrencyCase> {};

TEST_P(QuestPointCurrencyTest, QuestPointsFlyOnlyWithTheQuestPointCurrency) {
    const QuestPointCurrencyCase& c = GetParam();
    // Written before the flights are added and before anything here asks for the currency, so the
    // record is there when it is looked up.
    if (c.priceType) {
        Asset("DataContainers/Server/Currencies/quest_point_currency", "VT.DataContainers.CurrencyServerData",
              "\"Id\": \"quest_point_currency\", \"PriceType\": " + std::to_string(*c.priceType));
    }
    MainMenu::AddCurrencyFlights(presenter->transform().parent()->gameObject());
    auto* flights = MainMenu::BuyCurrencyAnimation::Instance();
    ASSERT_NE(flights, nullptr);
    // The flight is only prepared and not played. An empty result means that quest points do not
    // fly.
    const auto flight =
        MainMenuClasses::View::DailyQuestsWindowClasses::PrepareTokenAnimation(*flights, *profile, {0.0F, 0.0F}, 2);
    EXPECT_EQ(flight.has_value(), c.flies);
}

// The case names become part of the test names, and GoogleTest accepts only letters, digits and
// underscores there, so they are written without spaces.
INSTANTIATE_TEST_SUITE_P(Records, QuestPointCurrencyTest,
                         testing::Values(QuestPointCurrencyCase{"none", std::nullopt, false},
                                         QuestPointCurrencyCase{"gold", 1, false},
                                         QuestPointCurrencyCase{"questPoints", 4, true}),
                         [](const testing::TestParamInfo<QuestPointCurrencyCase>& param) { return param.param.name; });

} // namespace
} // namespace VT::QuestTest
