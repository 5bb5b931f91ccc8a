// The re-roll dialog by its texts, buttons and the order of its actions; the day countdown on a manual
// server clock; the tip bubble's side, the quest looks by type and the unlocked tome's rest state.
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/items/QuestTimer.h"

#include "menu/quests/test/QuestTesting.h"

#include "core/scene/ExtendedButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/IWindowAnimator.h"
#include "profile/model/DailyQuestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
using MainMenuClasses::View::DailyQuestsWindowClasses::CountdownText;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimer;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimerItem;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTipTextBox;
using MainMenuClasses::View::DailyQuestsWindowClasses::UnlockedAnimation;

// Stands in for the dialog's animation: nothing moves and the calls are only counted. Both ways of
// showing add to the same counter, so a test cannot tell them apart by it.
struct CountingAnimator final : Engine::MonoBehaviour, Shell::IWindowAnimator {
    int shown = 0;
    int hidden = 0;
    void ShowWindow() override { ++shown; }
    void ShowWindowImmediately() override { ++shown; }
    void HideWindow() override { ++hidden; }
};

// Wires a text button by hand: the pressable button sits on the same object, the caption on a
// child that is assigned to the field. Tests press the former and read the latter.
Shell::TextButton* MakeButton(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.transform().SetParent(&parent.transform(), false);
    object.AddComponent<ExtendedButton>();
    auto* button = object.AddComponent<Shell::TextButton>();
    Engine::GameObject& caption = Engine::GameObject::Create(name + "Caption");
    caption.transform().SetParent(&object.transform(), false);
    button->_caption = caption.AddComponent<Engine::Text>();
    return button;
}

// The dialog is put together from bare components, one for each field it uses, and its three
// callbacks write a word into one list. That list shows which callbacks ran and in which order.
struct QuestRerollWindowTest : QuestFixture {
    QuestRerollWindow* window = nullptr;
    CountingAnimator* animator = nullptr;
    std::vector<std::string> actions;
    std::shared_ptr<Models::DailyQuestModel> quest = std::make_shared<Models::DailyQuestModel>();

    QuestRerollWindowTest() {
        // The price of 20 is what the "{0}" of the paid button's text is filled with, giving "Yes
        // for 20".
        Asset("DataContainers/Server/DailyQuests/Common", "VT.DataContainers.DailyQuestCommonServerData",
              R"("Id": "common", "RetakePrice": 20)");
        QuestRecord("wins", "PLAY_FFA", 5, R"("Description": "DESC_wins")");
        Localize(R"("ID_DAILY_QUEST_REROLL_INFO": "Free", "ID_DAILY_QUEST_REROLL_TWICE_INFO": "Paid",
                    "ID_DAILY_QUEST_REROLL_TWICE_YES": "Yes for {0}", "NAME_wins": "Wins")");
        quest->Id = "wins";
        quest->DifficultyId = "easy";
        Engine::GameObject& object = Engine::GameObject::Create("QuestRerollWindow");
        // The object stays inactive until every field is assigned, so the dialog becomes active
        // only with its texts and buttons in place.
        object.SetActive(false);
        animator = object.AddComponent<CountingAnimator>();
        window = object.AddComponent<QuestRerollWindow>();
        window->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
        window->_descriptionText = Child<Engine::Text>(object, "Description");
        window->_nameText = Child<Engine::Text>(object, "Name");
        window->_targetText = Child<Engine::Text>(object, "Target");
        window->_yellowButton = MakeButton(object, "Yellow");
        window->_greenButton = MakeButton(object, "Green");
        window->_redButton = MakeButton(object, "Red");
        object.SetActive(true);
    }
    // Data goes in before the window is shown. The quest is passed with three callbacks, and
    // calling this again on the same window asks a new question with fresh ones.
    void Ask(bool free) {
        window->SetData(
            *quest, free, [this] { actions.push_back("yes"); }, [this] { actions.push_back("no"); },
            [this] { actions.push_back("close"); });
        window->ShowWindow();
    }
    static bool Shown(const Shell::TextButton* button) { return button->gameObject().activeSelf(); }
    // Presses the button component itself, so the path from a press to the dialog's handler is
    // tested along with the handler.
    static void Click(Shell::TextButton* button) { button->Button()->Press(); }
};

TEST_F(QuestRerollWindowTest, AFreeRerollShowsTheGreenButtonAndAPaidOneThePrice) {
    const struct {
        bool free;
        const char* description;
    } cases[] = {{true, "Free"}, {false, "Paid"}};
    // The same dialog is asked twice without a choice in between, so the second question must undo
    // the first one's button visibility.
    for (const auto& c : cases) {
        Ask(c.free);
        EXPECT_EQ(window->_descriptionText->text(), c.description);
        EXPECT_EQ(Shown(window->_greenButton.Get()), c.free);
        EXPECT_EQ(Shown(window->_yellowButton.Get()), !c.free);
        EXPECT_TRUE(Shown(window->_redButton.Get()));
        // Checked in both cases: the price is filled in even while a free re-roll keeps the yellow
        // button hidden.
        EXPECT_EQ(window->_yellowButton->Caption()->text(), "Yes for 20");
        EXPECT_EQ(window->_nameText->text(), "Wins");
        EXPECT_EQ(window->_targetText->text(), quest->GetLocalizedDescription());
    }
}

TEST_F(QuestRerollWindowTest, AChoiceClosesFirstThenActsAndASecondQuestionTakesInputAgain) {
    Ask(true);
    ASSERT_TRUE(window->Opened());
    Click(window->_greenButton.Get());
    // The close action must have run before the choice's own action, so whatever "yes" does finds
    // the dialog already closed.
    EXPECT_EQ(actions, (std::vector<std::string>{"close", "yes"}));
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(window->_canvasGroup->interactable()) << "no input after a choice";
    EXPECT_FALSE(window->Prepared());

    actions.clear();
    Ask(false);
    // The choice before switched input off on the canvas group. Unless a new question switched it
    // on again, the dialog would show but take no press.
    EXPECT_TRUE(window->_canvasGroup->interactable());
    Click(window->_redButton.Get());
    EXPECT_EQ(actions, (std::vector<std::string>{"close", "no"}));

    actions.clear();
    Ask(false);
    Click(window->_yellowButton.Get());
    EXPECT_EQ(actions, (std::vector<std::string>{"close", "yes"}));
    // Green, red and yellow were pressed once each, which makes three hides, and the red one adds
    // a second of its own: 4 in all.
    EXPECT_EQ(animator->hidden, 3 + 1) << "the red button also closes the window itself";
}

TEST_F(QuestRerollWindowTest, TheBackKeyRunsOnlyTheCloseActionAndButtonsThenDoNothing) {
    Ask(false);
    window->HideWindow();
    EXPECT_EQ(actions, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(window->Opened());
    // The handlers are called directly and not through the buttons, so it is the dialog's own
    // state that has to stop them, not the canvas group's missing input.
    window->OnYellowClick();
    window->OnGreenClick();
    window->OnRedClick();
    EXPECT_EQ(actions, (std::vector<std::string>{"close"}));
}

TEST_F(QuestRerollWindowTest, ASecondDialogLogsAndGoesAway) {
    Engine::GameObject& second = Engine::GameObject::Create("SecondReroll");
    second.AddComponent<QuestRerollWindow>();
    // The second dialog gets a frame to notice that an instance exists. The static instance must
    // still be the fixture's dialog afterwards.
    Frames(1);
    EXPECT_EQ(QuestRerollWindow::Instance(), window);
}

// Both of the timer's events end up in one list, with -1 as the mark of a time-over, so the order
// between a tick of zero and the time-over can be checked.
struct QuestTimerTest : QuestFixture {
    ManualServerClock serverClock;
    QuestTimer* timer = nullptr;
    // The remaining times in whole seconds (fractions cut), and -1 for a time-over.
    std::vector<long long> reports;
    std::vector<std::string> texts;

    // The timer lets go of the clock before the clock goes.
    ~QuestTimerTest() override {
        // The timer is null when a test has not called StartAt.
        if (timer) {
            // The clock is a member, and members are destroyed after this body. Destroying the
            // timer immediately makes sure it is gone by then; a destroy put off to a later frame
            // would come too late.
            Engine::Object::DestroyImmediate(&timer->gameObject());
        }
    }
    // The object is switched on last, after the clock is set, the source of the time assigned and
    // both events subscribed. The first report comes at the start and would otherwise be missed.
    void StartAt(DateTime now) {
        serverClock.Set(now);
        Engine::GameObject& object = Engine::GameObject::Create("QuestTimer");
        object.SetActive(false);
        timer = object.AddComponent<QuestTimer>();
        timer->_serverClock = [this] { return static_cast<IServerTimeInformer*>(&serverClock); };
        timer->OnTimeChanged.Subscribe([this](TimeSpan left) {
            reports.push_back(static_cast<long long>(left.TotalSeconds()));
            texts.push_back(CountdownText(left));
        });
        timer->OnTimeOver.Subscribe([this] { reports.push_back(-1); });
        object.SetActive(true);
    }
};

TEST_F(QuestTimerTest, TheLastSecondReadsOneThenZeroWithTimeOverThenAFreshDay) {
    StartAt(DateTime(2026, 3, 10, 23, 59, 59));
    Seconds(2.0, 0.25);
    // At 23:59:59 one second is left. After it come 0 and the time-over, then the whole next day
    // of 86400 seconds straight away, and the second second brings 86399.
    EXPECT_EQ(reports, (std::vector<long long>{1, 0, -1, 86400, 86399}));
    ASSERT_GE(texts.size(), 2U);
    EXPECT_EQ(texts[0], "00:00:01");
    EXPECT_EQ(texts[1], "00:00:00");
}

TEST_F(QuestTimerTest, AResyncRestartsFromTheInformersTimeAndNeverReportsMoreThanADay) {
    StartAt(DateTime(2026, 3, 10, 12, 0, 0));
    Seconds(2.0, 0.25);
    // Noon leaves 12 hours, 12 x 3600 = 43200. The steps are quarters of a second, yet only a
    // change of the whole second is reported: three entries for two seconds.
    EXPECT_EQ(reports, (std::vector<long long>{43200, 43199, 43198}));
    reports.clear();
    serverClock.Set(DateTime(2026, 3, 10, 20, 30, 0));
    // The new time is set first and announced second, so the timer reads it when told. 20:30
    // leaves three and a half hours, 12600 seconds, with no trace of the old count.
    serverClock.updated.Invoke();
    Seconds(1.0, 0.25);
    EXPECT_EQ(reports, (std::vector<long long>{12600, 12599}));
    reports.clear();
    // Midnight itself belongs to the new day: it reads as 86400 left, not as zero, and brings no
    // time-over.
    serverClock.Set(DateTime(2026, 3, 11, 0, 0, 0));
    serverClock.updated.Invoke();
    Frames(1);
    EXPECT_EQ(reports, (std::vector<long long>{86400})) << "a whole day at most";
}

TEST_F(QuestTimerTest, ItWaitsForTheServerTimeAndTheTimerRowShowsItsTicks) {
    // This must come before StartAt, because the timer is activated there and would otherwise
    // start counting at once.
    serverClock.initialized = false;
    StartAt(DateTime(2026, 3, 10, 20, 0, 0));
    Seconds(2.0);
    EXPECT_TRUE(reports.empty()) << "nothing before the server time is known";
    Engine::GameObject& rowObject = Engine::GameObject::Create("TimerRow");
    auto* row = rowObject.AddComponent<QuestTimerItem>();
    row->_timeText = Child<Engine::Text>(rowObject, "Time");
    row->Init();
    // Activate tells whether the row follows the timer: Init turns it on and Stop turns it off.
    EXPECT_TRUE(row->Activate);
    serverClock.Set(DateTime(2026, 3, 10, 20, 0, 1));
    serverClock.initialized = true;
    Frames(1);
    EXPECT_EQ(row->_timeText->text(), "03:59:58");
    row->Stop();
    EXPECT_FALSE(row->Activate);
    // More than a second passes on the running timer, enough for a tick that a row still listening
    // would show.
    Seconds(1.5);
    EXPECT_EQ(row->_timeText->text(), "03:59:58") << "a stopped row no longer follows";
}

struct QuestLooksTest : QuestFixture {};

TEST_F(QuestLooksTest, TheBubbleOpensAwayFromTheRightHalfOfTheScreen) {
    // An overlay canvas of 1920 x 1080: its world is in pixels, the screen's centre at (960, 540).
    Engine::Screen::SetResolution(1920, 1080);
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    // The tip is placed by world positions, so the canvas decides what the coordinates in the
    // cases mean.
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& object = Engine::CreateUIChild(canvas, "Tip");
    auto* rect = object.GetComponent<Engine::RectTransform>();
    auto* box = object.AddComponent<QuestTipTextBox>();
    box->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
    // Starts invisible, so the full alpha checked further down can only come from Show.
    box->_canvasGroup->setAlpha(0.0F);
    box->_leftArrow = &Child<Engine::RectTransform>(object, "Left")->gameObject();
    box->_rightArrow = &Child<Engine::RectTransform>(object, "Right")->gameObject();
    box->_text = Child<Engine::Text>(object, "Text");
    const struct {
        Engine::Vector3 at;
        bool left;
    } cases[] = {{{957.0F, 542.0F, 0.0F}, true},
                 {{957.0F, 538.0F, 0.0F}, true},
                 {{963.0F, 542.0F, 0.0F}, false},
                 {{963.0F, 538.0F, 0.0F}, false},
                 // Either side of the centre line and on it: a point on it opens to the left.
                 {{959.0F, 541.0F, 0.0F}, true},
                 {{960.0F, 541.0F, 0.0F}, false},
                 {{961.0F, 541.0F, 0.0F}, false},
                 // Left of the centre on its row counts as the right half.
                 {{959.0F, 540.0F, 0.0F}, false},
                 {{959.0F, 539.0F, 0.0F}, true},
                 // A point right of the world's origin yet left of the screen's centre.
                 {{3.0F, 2.0F, 0.0F}, true}};
    // One bubble goes through all cases without being hidden in between, so each Show has to set
    // both arrows and the pivot again, whatever the one before left.
    for (const auto& c : cases) {
        box->Show(c.at, std::string_view("ID_DAILY_QUEST_DAILYGIFT_INFO"));
        EXPECT_EQ(box->_leftArrow->activeSelf(), c.left) << c.at.x << "," << c.at.y;
        EXPECT_EQ(box->_rightArrow->activeSelf(), !c.left);
        // A pivot of 0 puts the box to the right of its point, with the arrow on its left edge; a
        // pivot of 1 mirrors that. The position stays on the given point either way.
        EXPECT_FLOAT_EQ(rect->pivot().x, c.left ? 0.0F : 1.0F);
        EXPECT_FLOAT_EQ(object.transform().position().x, c.at.x);
    }
    EXPECT_EQ(box->_text->text(), "ID_DAILY_QUEST_DAILYGIFT_INFO") << "a missing text shows its key";
    // Showing fades in, so the alpha is read after 0.2 seconds. Hiding is checked right after the
    // call and must have taken effect without a frame.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(box->_canvasGroup->alpha(), 1.0F);
    EXPECT_TRUE(box->_canvasGroup->blocksRaycasts());
    int closed = 0;
    // Subscribed only now, so the count covers the Hide below and nothing the earlier shows did.
    box->OnTipClosed.Subscribe([&closed] { ++closed; });
    box->Hide();
    EXPECT_FLOAT_EQ(box->_canvasGroup->alpha(), 0.0F);
    EXPECT_FALSE(box->_canvasGroup->blocksRaycasts());
    EXPECT_EQ(closed, 1);
}

TEST_F(QuestLooksTest, EachQuestTypeTakesItsSetAndAnyOtherValueTheStandardOne) {
    auto resources = std::make_shared<DataContainers::QuestViewResources>();
    // Each set gets a pure colour of its own, so the background's colour alone tells which set was
    // taken.
    resources->BeginnerQuestResources.QuestBgColor = Engine::Color(1, 0, 0, 1);
    resources->StandartQuestResources.QuestBgColor = Engine::Color(0, 1, 0, 1);
    resources->SpecialQuestResources.QuestBgColor = Engine::Color(0, 0, 1, 1);
    Engine::GameObject& object = Engine::GameObject::Create("Row");
    auto* view = object.AddComponent<QuestBackgroundView>();
    view->_resources = resources;
    view->_background = Child<Engine::Image>(object, "Background");
    const struct {
        DataContainers::DailyQuestType type;
        Engine::Color color;
    } cases[] = {
        {DataContainers::DailyQuestType::Beginner, {1, 0, 0, 1}},
        {DataContainers::DailyQuestType::Special, {0, 0, 1, 1}},
        {DataContainers::DailyQuestType::Standart, {0, 1, 0, 1}},
        {static_cast<DataContainers::DailyQuestType>(7), {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        view->UpdateView(c.type);
        EXPECT_EQ(view->_background->color(), c.color) << static_cast<int>(c.type);
    }
}

TEST_F(QuestLooksTest, StoppingAnUnplayedTomePutsItAtRest) {
    Engine::GameObject& object = Engine::GameObject::Create("Tome");
    auto* tome = object.AddComponent<UnlockedAnimation>();
    tome->_image = Child<Engine::RectTransform>(object, "Image");
    // Both coordinates start away from zero: coming to rest sets y back to 0 and must leave x at
    // 5.
    tome->_image->setLocalPosition({5.0F, 7.0F, 0.0F});
    tome->_unlockedGlowImage = Child<Engine::Image>(object, "Glow");
    // The animation was never played, so stopping it cannot rely on anything playing would have
    // set up. The rest state is checked without a frame in between.
    tome->StopAnimation();
    EXPECT_FLOAT_EQ(tome->_image->localPosition().y, 0.0F);
    EXPECT_FLOAT_EQ(tome->_image->localPosition().x, 5.0F);
    EXPECT_FLOAT_EQ(tome->_unlockedGlowImage->color().a, 0.0F);
    EXPECT_FALSE(tome->_unlockedGlowImage->gameObject().activeSelf());
}

} // namespace
} // namespace VT::QuestTest
