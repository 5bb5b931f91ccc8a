// A quest row by its state: texts, slider, buttons, reward order, the glow it asks of the pulse and how the
// pulse drives it; the placeholder that only comes and goes.
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/quests/items/QuestRowActions.h"

#include "menu/quests/test/QuestTesting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "profile/model/DailyQuestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using namespace MainMenuClasses::View::DailyQuestsWindowClasses;

// Builds quest rows by hand from scene objects and drives them through their public calls, with
// time moving only when a test runs frames. A test first writes quest records, then calls MakeRow,
// then hands the row a model through SetData; later changes to that same model reach the row
// without another SetData. The row's glow requests go through the fixture's handlers into a real
// pulse, so the count of requests and the pulse's own list can be checked separately. A second,
// smaller fixture runs the card playback as a task and watches whether it has ended.
constexpr const char* RewardTemplate = "Tests/QuestReward";

// Counts what the pulse is asked for, the way an owner window forwards it.
struct PulseLog {
    int plays = 0;
    int stops = 0;
};

// Tests work on `row` and `animator`, which point at the row made last; `rows` keeps them all for
// the destructor. `pulse` and `log` are shared by every row of a test.
struct QuestRowsTest : QuestFixture {
    QuestItem* row = nullptr;
    QuestItemAnimator* animator = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> rows;
    QuestCompletedAnimator* pulse = nullptr;
    PulseLog log;

    QuestRowsTest() {
        // Registered before a test can hand a row its rewards, since the row's reward list is
        // given this name and not an object. The destructor unregisters it, so the name does not
        // carry over into the next test.
        Engine::ObjectTemplates::Register(RewardTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto* reward = root.AddComponent<QuestReward>();
            reward->_rewardCount = Child<Engine::Text>(root, "Count");
        });
        // One record for each kind of reward the ordering test mixes: two cards that differ in
        // rarity, two prices that differ in PriceType, and points. The ids are what that test
        // compares.
        for (const auto& [id, members] : std::vector<std::pair<std::string, std::string>>{
                 {"card_common", "\"Type\": 0, \"CardRarity\": 0"},
                 {"card_epic", "\"Type\": 0, \"CardRarity\": 2"},
                 {"gold", "\"Type\": 1, \"PriceType\": 1"},
                 {"gems", "\"Type\": 1, \"PriceType\": 0"},
                 {"points", "\"Type\": 2"},
             }) {
            Asset("DataContainers/Server/DailyQuests/Rewards/" + id, "VT.DataContainers.DailyQuestRewardServerData",
                  "\"Id\": \"" + id + "\", " + members);
        }
        Engine::GameObject& pulseObject = Engine::GameObject::Create("Pulse");
        pulse = pulseObject.AddComponent<QuestCompletedAnimator>();
        // The pulse's range and pace, which later checks lean on: a glow above 0.2 has left the
        // lower end, and one sweep takes half a second.
        pulse->_glowAlphaFrom = 0.2F;
        pulse->_glowAlphaTo = 1.0F;
        pulse->_glowDuration = 0.5F;
    }
    // The rows go first: their glow stops on destruction and reaches this fixture's handlers.
    ~QuestRowsTest() override {
        for (const auto& made : rows) {
            if (Engine::GameObject* object = made.Get()) {
                Engine::Object::DestroyImmediate(object);
            }
        }
        Engine::ObjectTemplates::Unregister(RewardTemplate);
    }

    // A row built as its template is: widgets first, the row woken last. Some templates have no slider.
    void MakeRow(bool withSlider = true) {
        Engine::GameObject& object = Engine::GameObject::Create("Row");
        // Making a second row overwrites `row` and `animator`, so this list is what still reaches
        // the first one when the fixture is torn down.
        rows.emplace_back(&object);
        // Held inactive while it is wired, so that its components wake with their references set.
        // Adding them to an active object would wake them before the fields below are filled.
        object.SetActive(false);
        object.AddComponent<Engine::RectTransform>();
        animator = object.AddComponent<QuestItemAnimator>();
        Engine::GameObject* content = ChildObject(object, "Content");
        animator->_content = content->AddComponent<Engine::RectTransform>();
        animator->_contentCanvas = content->AddComponent<Engine::CanvasGroup>();
        animator->_glowables = Child<Engine::CanvasGroup>(*content, "Glow");
        row = object.AddComponent<QuestItem>();
        row->_questItemAnimator = animator;
        row->_nameText = Child<Engine::Text>(*content, "Name");
        row->_descText = Child<Engine::Text>(*content, "Description");
        row->_timeText = Child<Engine::Text>(*content, "Time");
        row->_progressText = Child<Engine::Text>(*content, "Progress");
        // Without the slider `_progressSlider` stays unset, and the row has to do the rest of its
        // work all the same.
        if (withSlider) {
            row->_progressSlider = Child<Engine::Slider>(*content, "Slider");
        }
        row->_itemContent = ChildObject(*content, "Running");
        row->_completeContent = ChildObject(*content, "Completed");
        row->_newContent = ChildObject(*content, "New");
        row->_retakeQuestBtn = Child<Engine::Button>(*content, "Retake");
        row->_infoBtn = Child<Engine::Button>(*content, "Info");
        row->_goBtn = Child<Engine::Button>(*content, "Go");
        row->_takeRewardBtn = Child<Engine::Button>(*content, "Claim");
        row->_disabledTakeRewardImage = Child<Engine::Image>(*content, "ClaimDisabled");
        Engine::GameObject* rewards = ChildObject(*content, "Rewards");
        auto* list = rewards->AddComponent<QuestItemRewards>();
        list->_rewardTemplate = RewardTemplate;
        row->_rewards = list;
        object.SetActive(true);
        // The handlers capture the fixture, and an earlier row's handlers stay subscribed after
        // another MakeRow. Both rows then count into the same log, which is why tests reset it
        // after making a new row.
        animator->OnPlayGlowAnimation().Subscribe([this](IGlowable* glowable) {
            ++log.plays;
            pulse->AddGlowable(glowable);
        });
        animator->OnStopGlowAnimation().Subscribe([this](IGlowable* glowable) {
            ++log.stops;
            pulse->RemoveGlowable(glowable);
        });
    }
    // A quest of the record with the progress, completed when it says so.
    std::shared_ptr<Models::DailyQuestModel> Quest(const std::string& id, int progress, bool completed = false,
                                                   bool received = true, const std::vector<std::string>& rewards = {}) {
        DataContainers::DailyQuestData data;
        data.GUID = "g_" + id;
        data.Id = id;
        data.DifficultyId = "easy";
        data.Progress = progress;
        data.Completed = completed;
        data.Received = received;
        // Engaged even when no rewards are passed, so the quest has an empty reward list and not
        // an absent one.
        data.RewardData.emplace();
        for (const auto& reward : rewards) {
            auto& entry = data.RewardData->emplace_back();
            entry.Id = reward;
            // The same amount for each reward, which the icons show as "x3".
            entry.Amount = 3;
        }
        auto quest = std::make_shared<Models::DailyQuestModel>();
        quest->UpdateFrom(data);
        return quest;
    }
    // The quest reaches its objective of 5 and completes, received.
    static void Complete(Models::DailyQuestModel& quest) {
        DataContainers::DailyQuestData done;
        done.GUID = quest.GUID;
        done.Id = quest.Id;
        done.DifficultyId = "easy";
        done.Progress = 5;
        done.Completed = true;
        done.Received = true;
        quest.UpdateFrom(done);
    }
    // Reads the object's own active flag, not that of its parents: a button counts as shown even
    // while the content above it is off. A missing component counts as not shown.
    static bool Shown(const Engine::Component* component) { return component && component->gameObject().activeSelf(); }
    // Plays the row's appearance out.
    void Appear() {
        // No delay and no end callback. Half a second is ten frames of 0.05, enough for the
        // appearance to finish before the test goes on.
        row->PlaySpawnAnimation(0.0F, nullptr);
        Seconds(0.5);
    }
};

TEST_F(QuestRowsTest, ProgressTextAndSliderFollowTheProgress) {
    QuestRecord("wins", "PLAY_FFA", 5);
    QuestRecord("alive", "SURVIVE", 120, "\"IsTime\": true");
    Localize(R"("TIME_MINUTE": "M", "TIME_SECOND": "S")");
    MakeRow();
    // At progress 0 the slider is hidden, though the text still reads "0/5". For the time quest 90
    // of 120 seconds becomes "1m 30s/2m 00s": the localized "M" and "S" come out in lower case and
    // the seconds keep two digits.
    const struct {
        const char* id;
        int progress;
        const char* text;
        bool slider;
    } cases[] = {
        {"wins", 0, "0/5", false},
        {"wins", 1, "1/5", true},
        {"wins", 4, "4/5", true},
        {"alive", 90, "1m 30s/2m 00s", true},
    };
    for (const auto& c : cases) {
        row->SetData(Quest(c.id, c.progress));
        EXPECT_EQ(row->_progressText->text(), c.text) << c.id << " " << c.progress;
        EXPECT_EQ(Shown(row->_progressSlider.Get()), c.slider) << c.id << " " << c.progress;
        if (c.slider) {
            // The slider holds the raw progress, 4 for "4/5", not a share between 0 and 1.
            EXPECT_FLOAT_EQ(row->_progressSlider->value(), static_cast<float>(c.progress));
            // Wrapped in a string because comparing two `const char*` would compare addresses. The
            // result is true for "wins" and false for "alive".
            EXPECT_EQ(row->_progressSlider->wholeNumbers(), std::string(c.id) != "alive")
                << "a time quest's slider moves in fractions";
        }
    }
}

TEST_F(QuestRowsTest, OnlyAnOpenStandardQuestOffersTheRerollAndOnlyAnActingTipTheGoButton) {
    QuestRecord("standard", "PLAY_FFA", 5, "\"BegginersTips\": {\"Type\": 20}");
    // QuestRecord already writes "Type": 2, so this record names Type twice; the expected results
    // hold only if the later value wins. "standard" keeps the 2.
    QuestRecord("special", "PLAY_FFA", 5, "\"Type\": 0, \"BegginersTips\": {\"Type\": 70}");
    QuestRecord("beginner", "PLAY_FFA", 5, "\"Type\": 1");
    MakeRow();
    // Completion takes away the re-roll but leaves the go button, as the two "standard" lines
    // show. "special" has a tip and "beginner" has none, and neither gets the go button.
    const struct {
        const char* id;
        bool completed;
        bool reroll;
        bool go;
    } cases[] = {
        {"standard", false, true, true},
        {"standard", true, false, true},
        {"special", false, false, false},
        {"beginner", false, false, false},
    };
    for (const auto& c : cases) {
        row->SetData(Quest(c.id, c.completed ? 5 : 2, c.completed));
        EXPECT_EQ(Shown(row->_retakeQuestBtn.Get()), c.reroll) << c.id << " completed " << c.completed;
        EXPECT_EQ(Shown(row->_goBtn.Get()), c.go) << c.id;
        EXPECT_NE(Shown(row->_infoBtn.Get()), Shown(row->_goBtn.Get())) << "exactly one of info and go";
        EXPECT_EQ(row->_itemContent->activeSelf(), !c.completed);
        EXPECT_EQ(row->_completeContent->activeSelf(), c.completed);
    }
    // Completing the open standard quest takes the re-roll away.
    auto quest = Quest("standard", 4);
    row->SetData(quest);
    ASSERT_TRUE(Shown(row->_retakeQuestBtn.Get()));
    Complete(*quest);
    EXPECT_FALSE(Shown(row->_retakeQuestBtn.Get()));
    EXPECT_EQ(row->_progressText->text(), "5/5");
}

TEST_F(QuestRowsTest, CompletingAfterTheAppearanceTakesTheRerollAndStartsTheGlowWithOrWithoutASlider) {
    QuestRecord("standard", "PLAY_FFA", 5);
    for (const bool withSlider : {true, false}) {
        MakeRow(withSlider);
        // On the second pass the first row is still alive and wired to the same log, so its count
        // must not be carried over.
        log = {};
        auto quest = Quest("standard", 4);
        row->SetData(quest);
        Appear();
        ASSERT_TRUE(Shown(row->_retakeQuestBtn.Get())) << "slider " << withSlider;
        // Asserted before completing, so that the requests counted below can only come from the
        // completion.
        ASSERT_EQ(log.plays, 0);
        Complete(*quest);
        EXPECT_EQ(row->_progressText->text(), "5/5") << "slider " << withSlider;
        EXPECT_FALSE(Shown(row->_retakeQuestBtn.Get())) << "slider " << withSlider;
        EXPECT_GE(log.plays, 1) << "slider " << withSlider;
        EXPECT_TRUE(animator->IsComplete()) << "slider " << withSlider;
        EXPECT_TRUE(row->_completeContent->activeSelf());
    }
}

TEST_F(QuestRowsTest, RewardIconsComeCardsByRarityThenGoldGemsAndPoints) {
    QuestRecord("wins", "PLAY_FFA", 5);
    MakeRow();
    // Handed over out of order on purpose. Among the cards the lower CardRarity comes first, so
    // "card_common" with 0 stands before "card_epic" with 2.
    row->SetData(Quest("wins", 0, false, true, {"points", "gems", "card_epic", "gold", "card_common"}));
    std::vector<std::string> order;
    for (QuestReward* icon : row->_rewards->Rewards()) {
        order.push_back(icon->RewardData->Id);
        EXPECT_EQ(icon->_rewardCount->text(), "x3");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"card_common", "card_epic", "gold", "gems", "points"}));
    // A new quest replaces the icons rather than adding to them.
    row->SetData(Quest("wins", 0, false, true, {"gold"}));
    Frames(1);
    EXPECT_EQ(row->_rewards->Rewards().size(), 1U);
}

TEST_F(QuestRowsTest, ACompletedGlowStartsOnlyOnceTheRowHasAppeared) {
    QuestRecord("wins", "PLAY_FFA", 5);
    MakeRow();
    row->SetData(Quest("wins", 5, true));
    EXPECT_EQ(log.plays, 0) << "completed before it appeared: no glow yet";
    // The glow is asked for by the end of the appearance, without another SetData: the row
    // remembers that its quest was complete.
    Appear();
    EXPECT_EQ(log.plays, 1);
    EXPECT_TRUE(animator->IsComplete());

    // Completing after the appearance starts it at once.
    MakeRow();
    log = {};
    auto quest = Quest("wins", 4);
    row->SetData(quest);
    Appear();
    EXPECT_EQ(log.plays, 0);
    Complete(*quest);
    EXPECT_GE(log.plays, 1);
    EXPECT_TRUE(animator->IsComplete());
}

TEST_F(QuestRowsTest, ANewCompletedRowIsRegisteredTwiceAndTheRerollDownDropsBoth) {
    QuestRecord("wins", "PLAY_FFA", 5);
    MakeRow();
    // Completed but not yet received, which is what makes the row new.
    row->SetData(Quest("wins", 5, true, false));
    EXPECT_TRUE(row->IsNew);
    Appear();
    // A completed row that was received asks for one glow, as the test above shows; this one is
    // listed twice. The pulse therefore keeps duplicates, and the row has to take back as many
    // entries as it added.
    EXPECT_EQ(pulse->Glowables().size(), 2U);
    EXPECT_TRUE(pulse->Pulsing());
    // Both entries must be gone as soon as the call returns, since no frame runs before the
    // checks.
    row->PlayRetakeAnimationDown(nullptr);
    EXPECT_TRUE(pulse->Glowables().empty());
    EXPECT_FALSE(pulse->Pulsing()) << "an empty pulse stops";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(animator->_content->localScale().x, 0.0F) << "shrunk away";
    bool grown = false;
    row->PlayRetakeAnimationUp([&grown] { grown = true; });
    Seconds(0.5);
    EXPECT_TRUE(grown);
    EXPECT_FLOAT_EQ(animator->_content->localScale().x, 1.0F);
}

TEST_F(QuestRowsTest, AnUnclaimableCompletedRowFadesOutOfThePulseAndComesBackWhenItMayBeClaimed) {
    QuestRecord("wins", "PLAY_FFA", 5);
    MakeRow();
    row->SetData(Quest("wins", 5, true));
    Appear();
    Seconds(1.0);
    // Above the pulse's lower end of 0.2, so the glow is moving with the pulse and not resting at
    // its start.
    ASSERT_GT(animator->CurrentGlow(), 0.2F) << "follows the pulse";
    row->SetCanClaim(false);
    EXPECT_TRUE(Shown(row->_disabledTakeRewardImage.Get()));
    // 2 alpha units a second: from at most 1 it is out within half a second (the pulse has turned by then).
    Seconds(0.6);
    EXPECT_FLOAT_EQ(animator->CurrentGlow(), 0.0F);
    // The canvas group has to follow the computed glow, as it is what appears on screen.
    EXPECT_FLOAT_EQ(animator->_glowables->alpha(), 0.0F);
    row->SetCanClaim(true);
    EXPECT_FALSE(Shown(row->_disabledTakeRewardImage.Get()));
    // Climbing from 0 at 2 units a second, the glow needs 0.1 seconds to reach the pulse's lowest
    // value of 0.2. After 0.3 seconds it is past 0.1 wherever the pulse stands.
    Seconds(0.3);
    EXPECT_GT(animator->CurrentGlow(), 0.1F);
}

TEST_F(QuestRowsTest, TheGlowMovesAtMostTwoAlphaUnitsASecond) {
    MakeRow();
    animator->InitGlow(0.9F);
    EXPECT_FLOAT_EQ(animator->CurrentGlow(), 0.0F) << "every glow starts dark";
    // One frame of 0.1 seconds sets the largest step: 2 x 0.1 = 0.2. The first call therefore gets
    // from 0 to 0.2 on its way to 1.0, while the second has only 0.05 to go and lands on 0.25.
    runtime.RunFrames(1, 0.1);
    animator->SetGlowAlpha(1.0F);
    EXPECT_NEAR(animator->CurrentGlow(), 0.2F, 1e-5);
    animator->SetGlowAlpha(0.25F);
    EXPECT_NEAR(animator->CurrentGlow(), 0.25F, 1e-5) << "a near target is reached, not passed";
}

TEST_F(QuestRowsTest, ButtonsReportTheRowOnlyWhileItShowsAQuest) {
    QuestRecord("wins", "PLAY_FFA", 5);
    MakeRow();
    int takes = 0;
    int retakes = 0;
    int infos = 0;
    // Adds one only when the row passed along is this row, so a report carrying another row would
    // leave the count at 0.
    row->OnTakeReward.Subscribe([&](QuestItem* r) { takes += r == row; });
    row->OnRetake.Subscribe([&](QuestItem* r) { retakes += r == row; });
    row->OnInfo.Subscribe([&](QuestItem* r, Engine::Vector3) { infos += r == row; });
    auto press = [this] {
        row->_takeRewardBtn->Press();
        row->_retakeQuestBtn->Press();
        row->_infoBtn->Press();
    };
    // The subscribers are already in place, so the silence comes from the row having no quest yet.
    press();
    EXPECT_EQ(takes + retakes + infos, 0);
    row->SetData(Quest("wins", 1));
    // With the quest at 1 of 5 the claim press is still reported, so a subscriber must not take
    // the report as proof of a completed quest.
    press();
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(retakes, 1);
    EXPECT_EQ(infos, 1);
    row->Loading(true);
    EXPECT_FALSE(row->_takeRewardBtn->interactable());
    row->Loading(false);
    EXPECT_TRUE(row->_takeRewardBtn->interactable());
}

TEST_F(QuestRowsTest, APlaceholderNotShownNeitherAnimatesNorEndsItsDisappearance) {
    Engine::GameObject& object = Engine::GameObject::Create("Placeholder");
    auto* placeholderAnimator = object.AddComponent<QuestItemAnimator>();
    // Only the content transform is wired; the canvas group and the glow stay unset, so the
    // animator has to manage without them here.
    placeholderAnimator->_content = ChildObject(object, "Content")->AddComponent<Engine::RectTransform>();
    auto* placeholder = object.AddComponent<QuestPlaceholder>();
    placeholder->_questItemAnimator = placeholderAnimator;
    int ended = 0;
    // The callback is dropped, not called at once: a caller must not wait for it on a placeholder
    // that was never shown.
    placeholder->PlayDestroyAnimation([&ended] { ++ended; });
    Seconds(0.5);
    EXPECT_EQ(ended, 0);
    EXPECT_FLOAT_EQ(placeholderAnimator->_content->localScale().x, 1.0F);
    placeholder->PlaySpawnAnimation(0.0F, nullptr);
    Seconds(0.5);
    placeholder->PlayDestroyAnimation([&ended] { ++ended; });
    Seconds(0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(placeholderAnimator->_content->localScale().x, 0.0F);
}

TEST_F(QuestRowsTest, ARowComesInFromItsOffsetAndFadesIn) {
    MakeRow();
    // Puts the content at its start, 180 to the side and fully transparent, before the animation
    // begins, so the row does not show at its final place while it waits.
    row->PrepareToSpawnAnimation();
    EXPECT_FLOAT_EQ(animator->_content->localPosition().x, 180.0F);
    EXPECT_FLOAT_EQ(animator->_contentCanvas->alpha(), 0.0F);
    bool ended = false;
    row->PlaySpawnAnimation(0.2F, [&ended] { ended = true; });
    // Three frames, 0.15 of the 0.2 second delay. The next eight bring the total to 0.55, which
    // leaves 0.35 seconds for the movement itself.
    Seconds(0.15);
    EXPECT_FLOAT_EQ(animator->_content->localPosition().x, 180.0F) << "still waiting out its delay";
    Seconds(0.4);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(row->Spawned());
    EXPECT_NEAR(animator->_content->localPosition().x, 0.0F, 1e-4);
    EXPECT_FLOAT_EQ(animator->_contentCanvas->alpha(), 1.0F);
}

TEST_F(QuestRowsTest, ARepeatingQuestsCountdownReadsHoursMinutesSeconds) {
    MakeRow();
    EXPECT_EQ(CountdownText(TimeSpan(5, 3, 9)), "05:03:09");
    // Called directly on a row that has no quest: the time text is shown and filled from the span
    // alone.
    row->OnTimeChanged(TimeSpan(23, 59, 58));
    EXPECT_TRUE(Shown(row->_timeText.Get()));
    EXPECT_EQ(row->_timeText->text(), "23:59:58");
}

// A claim's cards in the new-cards window: the playback goes on only once that window is closed.
struct QuestCardsPlaybackTest : QuestFixture {
    // Declared before `cards`, which is initialized from it. Two tests destroy this object, and
    // after that neither it nor `cards` may be touched.
    Engine::GameObject& cardsObject = Engine::GameObject::Create("NewCards");
    MainMenu::NewCardsWindow* cards = cardsObject.AddComponent<MainMenu::NewCardsWindow>();
    int opened = 0;
    bool ended = false;

    QuestCardsPlaybackTest() {
        Card("card_a", 0);
        cards->_onWindowOpened.Subscribe([this] { ++opened; });
    }
    // Repeats one reward `count` times, two copies each of the card written in the constructor; 0
    // gives an empty list.
    static QuestRewardList Rewards(int count) {
        QuestRewardList rewards;
        for (int i = 0; i < count; ++i) {
            auto reward = std::make_shared<Models::DailyQuestRewardModel>();
            reward->Id = "card_common";
            reward->ItemId = "card_a";
            reward->Amount = 2;
            rewards.push_back(reward);
        }
        return rewards;
    }
    // Takes the task by value so that it lives in this coroutine while it is awaited. `ended` must
    // outlive the task; Play passes the fixture's member.
    static Engine::Task<> Track(Engine::Task<> playback, bool* ended) {
        co_await std::move(playback);
        *ended = true;
    }
    void Play(int count) {
        runtime.Tasks().Start(Track(PlayQuestCards(Rewards(count)), &ended));
        // One frame lets a playback with nothing to wait for run to its end. `ended` is not reset
        // here, so a test that plays twice clears it in between.
        Frames(1);
    }
};

TEST_F(QuestCardsPlaybackTest, NoCardsOrNoWindowPlaysNothing) {
    Play(0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(cards->IsOpen) << "no cards open no window";
    // Cleared because the first playback left it true, which would satisfy the last check by
    // itself.
    ended = false;
    Engine::Object::DestroyImmediate(&cardsObject);
    Play(1);
    EXPECT_TRUE(ended) << "without a window the cards are not waited for";
}

TEST_F(QuestCardsPlaybackTest, TheCardsOpenTheWindowAndThePlaybackWaitsForItsClosing) {
    Play(1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(cards->IsOpen);
    // Forty frames with the window left open: no timeout may end the wait within them.
    Seconds(2.0);
    EXPECT_FALSE(ended) << "held while the window is open";
    cards->HideWindow();
    // The waiting task gets a frame to notice the closing and finish.
    Frames(1);
    EXPECT_TRUE(ended);
}

TEST_F(QuestCardsPlaybackTest, AnOpenWindowIsNotOpenedAgainAndItsDestructionEndsTheWait) {
    // Opens the window and accounts for the single opening counted below.
    cards->ShowWindow();
    Play(2);
    EXPECT_EQ(opened, 1) << "the cards join the window already open";
    EXPECT_FALSE(ended);
    // The window goes without HideWindow being called, so the wait has to end on the loss of the
    // window as well as on its closing.
    Engine::Object::DestroyImmediate(&cardsObject);
    Frames(1);
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace VT::QuestTest
